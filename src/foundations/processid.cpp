/*
 * Tells this process's id and whether a given id is still in use.
 */
#include "foundations/processid.h"

#ifdef _WIN32
#include <process.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace pictavo {

#ifdef _WIN32
long long ThisProcess()
{
    return _getpid();
}

bool ProcessRuns(long long /*pid*/)
{
    return true;
}
#else
long long ThisProcess()
{
    return static_cast<long long>(::getpid());
}

bool ProcessRuns(long long pid)
{
    // Signal 0 delivers nothing and only checks; a failure such as EPERM still means the process
    // exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}
#endif

} // namespace pictavo
