#include "foundations/interruptcleanup.h"

#ifndef _WIN32
// std
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

// POSIX
#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif
#endif

namespace pictavo {

#ifdef _WIN32
// Windows ends a console program at Ctrl-C without a POSIX signal to catch.
InterruptEntry RemoveOnInterrupt(const std::filesystem::path& /*file*/)
{
    return kNoEntry;
}

InterruptEntry EmptyOnInterrupt(const std::filesystem::path& /*folder*/)
{
    return kNoEntry;
}

void ForgetOnInterrupt(InterruptEntry /*entry*/)
{
}
#else
namespace {
// Room for every file the program writes at once (one or two) and its
// temporary folder, many times over.
constexpr std::size_t kEntries = 32;
constexpr std::size_t kLongestPath = 4096;

enum SlotState : int { kFree, kFilling, kListed };

// Filled and read without a lock: the handler reads a slot only once its
// state says the path is complete, and the state is a lock-free atomic.
struct Slot {
    std::atomic<int> state { kFree };
    bool folder = false;
    std::array<char, kLongestPath> path {};
};

std::array<Slot, kEntries> slots;
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSignals[] = { SIGINT, SIGTERM };

#ifdef __linux__
// readdir is not safe in a signal handler; the system call under it is.
void RemoveEntriesOf(int folder)
{
    alignas(8) char buffer[4096];
    for (;;) {
        const long count = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (count <= 0)
            return;
        for (long at = 0; at < count;) {
            // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
            unsigned short length = 0;
            std::memcpy(&length, buffer + at + 16, sizeof length);
            const char* name = buffer + at + 19;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && ::unlinkat(folder, name, 0) != 0)
                ::unlinkat(folder, name, AT_REMOVEDIR);
            at += length;
        }
    }
}
#else
void RemoveEntriesOf(int /*folder*/)
{
}
#endif

void RemoveListed()
{
    for (Slot& slot : slots) {
        if (slot.state.load() != kListed)
            continue;
        if (!slot.folder) {
            ::unlink(slot.path.data());
            continue;
        }
        const int folder = ::open(slot.path.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0) {
            RemoveEntriesOf(folder);
            ::close(folder);
        }
        ::rmdir(slot.path.data());
    }
}

extern "C" void RemoveListedAndEnd(int signal)
{
    const int savedErrno = errno;
    RemoveListed();
    // SA_RESETHAND gave the signal its default action back; raised again, it
    // ends the process as soon as this handler returns.
    ::raise(signal);
    errno = savedErrno;
}

void InstallHandlers()
{
    for (const int signal : kSignals) {
        struct sigaction current { };
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler { };
        handler.sa_handler = RemoveListedAndEnd;
        handler.sa_flags = SA_RESETHAND;
        sigemptyset(&handler.sa_mask);
        for (const int other : kSignals)
            sigaddset(&handler.sa_mask, other);
        ::sigaction(signal, &handler, nullptr);
    }
}

InterruptEntry List(const std::filesystem::path& path, bool folder)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    const std::string& text = path.native();
    if (text.empty() || text.size() >= kLongestPath)
        return kNoEntry;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        Slot& slot = slots[index];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling))
            continue;
        slot.folder = folder;
        std::memcpy(slot.path.data(), text.c_str(), text.size() + 1);
        slot.state.store(kListed);
        return static_cast<InterruptEntry>(index);
    }
    return kNoEntry;
}
} // namespace

InterruptEntry RemoveOnInterrupt(const std::filesystem::path& file)
{
    return List(file, false);
}

InterruptEntry EmptyOnInterrupt(const std::filesystem::path& folder)
{
    return List(folder, true);
}

void ForgetOnInterrupt(InterruptEntry entry)
{
    if (entry >= 0 && static_cast<std::size_t>(entry) < slots.size())
        slots[static_cast<std::size_t>(entry)].state.store(kFree);
}
#endif

} // namespace pictavo
