/*
 * Runs a child program through QProcess, blocking the caller until it has ended.
 */
#include "foundations/processstart.h"

// Qt
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pictavo {

namespace {
bool SplitProgram(const std::vector<std::string>& arguments, QString& program, QStringList& rest)
{
    if (arguments.empty() || arguments.front().empty())
        return false;
    program = QString::fromStdString(arguments.front());
    for (std::size_t i = 1; i < arguments.size(); ++i)
        rest << QString::fromStdString(arguments[i]);
    return true;
}
} // namespace

bool RunAndWait(const std::vector<std::string>& arguments)
{
    QString program;
    QStringList rest;
    if (!SplitProgram(arguments, program, rest))
        return false;
    QProcess process;
    // The child's output and error text go straight to this process's own, so nothing has to be
    // read here.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, rest);
    if (!process.waitForStarted(-1))
        return false;
    // -1 waits without a limit, where the default gives up after 30 seconds. The result tells only
    // that the program started, not how it exited.
    process.waitForFinished(-1);
    return true;
}

} // namespace pictavo
