#include "foundations/filemapping.h"

#ifdef _WIN32
namespace pictavo {

// Windows builds read their inputs instead: a file mapped there cannot be
// shortened by another program at all, but nothing here needs the speed.
std::unique_ptr<FileMapping> FileMapping::map(const FileReader&, MappingStatus& status)
{
    status = MappingStatus::Unavailable;
    return nullptr;
}

FileMapping::FileMapping(const std::uint8_t* start, std::size_t size, std::size_t reserved, int slot)
    : start_(start), size_(size), reserved_(reserved), slot_(slot)
{
}

FileMapping::~FileMapping() = default;

} // namespace pictavo
#else
// POSIX
#include <sys/mman.h>
#include <unistd.h>

// std
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace pictavo {

namespace {
// The address ranges of the live mappings, read by the fault handler. A slot
// is free while its start is zero; it is filled and emptied under the lock,
// its end written before its start is published.
struct Region {
    std::atomic<std::uintptr_t> start { 0 };
    std::atomic<std::uintptr_t> end { 0 };
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free, "the fault handler cannot take a lock");

constexpr int kRegionSlots = 64;
std::array<Region, kRegionSlots> gRegions;
std::mutex gRegionsLock;
struct sigaction gPreviousAction { };
std::uintptr_t gPageSize = 0;

std::uintptr_t RegionEndAround(std::uintptr_t address)
{
    for (const Region& region : gRegions) {
        const std::uintptr_t start = region.start.load(std::memory_order_acquire);
        if (start != 0 && address >= start && address < region.end.load(std::memory_order_relaxed))
            return region.end.load(std::memory_order_relaxed);
    }
    return 0;
}

// The rest of the mapping from the faulting page on lies past the file's new
// end too: one anonymous mapping of zero pages covers it, so a reader walking
// on faults only once.
bool ZeroFrom(void* faulting)
{
    const auto address = reinterpret_cast<std::uintptr_t>(faulting);
    const std::uintptr_t end = RegionEndAround(address);
    if (end == 0)
        return false;
    const std::uintptr_t intoPage = address & (gPageSize - 1);
    void* page = static_cast<std::uint8_t*>(faulting) - intoPage;
    void* zeros = ::mmap(page, end - (address - intoPage), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    return zeros != MAP_FAILED;
}

void PassOn(int number, siginfo_t* info, void* context)
{
    if ((gPreviousAction.sa_flags & SA_SIGINFO) != 0) {
        gPreviousAction.sa_sigaction(number, info, context);
        return;
    }
    if (gPreviousAction.sa_handler != SIG_DFL && gPreviousAction.sa_handler != SIG_IGN) {
        gPreviousAction.sa_handler(number);
        return;
    }
    // The default action: the faulting access runs again on return and
    // ends the process; a signal sent by kill() is raised again.
    ::signal(number, SIG_DFL);
    if (info->si_code <= 0)
        ::raise(number);
}

void OnBusError(int number, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const bool answered = info->si_code > 0 && ZeroFrom(info->si_addr);
    errno = savedErrno;
    if (!answered)
        PassOn(number, info, context);
}

void InstallFaultHandler()
{
    gPageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action { };
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &gPreviousAction);
}

int TakeSlot(std::uintptr_t start, std::uintptr_t end)
{
    static std::once_flag installed;
    std::call_once(installed, InstallFaultHandler);
    const std::lock_guard lock(gRegionsLock);
    for (int slot = 0; slot < kRegionSlots; ++slot) {
        Region& region = gRegions[static_cast<std::size_t>(slot)];
        if (region.start.load(std::memory_order_relaxed) == 0) {
            region.end.store(end, std::memory_order_relaxed);
            region.start.store(start, std::memory_order_release);
            return slot;
        }
    }
    return -1;
}

void FreeSlot(int slot)
{
    const std::lock_guard lock(gRegionsLock);
    Region& region = gRegions[static_cast<std::size_t>(slot)];
    region.start.store(0, std::memory_order_release);
    region.end.store(0, std::memory_order_relaxed);
}
} // namespace

std::unique_ptr<FileMapping> FileMapping::map(const FileReader& reader, MappingStatus& status)
{
    status = MappingStatus::Unavailable;
    const auto size = static_cast<std::uint64_t>(reader.size());
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    const auto length = static_cast<std::size_t>(size);
    void* start = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, reader.descriptor(), 0);
    if (start == MAP_FAILED) {
        if (errno == ENOMEM)
            status = MappingStatus::NoMemory;
        return nullptr;
    }
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t reserved = (length + page - 1) / page * page;
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const int slot = TakeSlot(first, first + reserved);
    if (slot < 0) {
        ::munmap(start, reserved);
        return nullptr;
    }
    status = MappingStatus::Mapped;
    return std::unique_ptr<FileMapping>(
        new FileMapping(static_cast<const std::uint8_t*>(start), length, reserved, slot));
}

FileMapping::FileMapping(const std::uint8_t* start, std::size_t size, std::size_t reserved, int slot)
    : start_(start), size_(size), reserved_(reserved), slot_(slot)
{
}

FileMapping::~FileMapping()
{
    FreeSlot(slot_);
    ::munmap(const_cast<std::uint8_t*>(start_), reserved_);
}

} // namespace pictavo
#endif
