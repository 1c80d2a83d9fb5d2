#pragma once
// A whole input file mapped read-only into memory, so that opening a large
// file costs neither a copy nor the time to read it: only the pages a reader
// touches are ever read from the disk.
//
// A file that shrinks while it is mapped would make a read of a page past its
// new end raise SIGBUS. A handler answers that fault by putting zero bytes in
// place of the vanished pages, which is what a read past the end means to every
// reader of the program. A fault anywhere else goes on to the handler that was
// there before, so it still ends the process as it would have.

// std
#include <cstdint>
#include <memory>
#include <span>

#include "foundations/fileinfo.h"

namespace pictavo {

enum class MappingStatus {
    Mapped,
    NoMemory, // no room in the address space for the whole file
    Unavailable, // this system or this file cannot be mapped; read it instead
};

class FileMapping {
public:
    // The whole file the reader has open, reader.size() bytes of it; null with
    // the reason in status when it cannot be mapped.
    [[nodiscard]] static std::unique_ptr<FileMapping> map(const FileReader& reader, MappingStatus& status);

    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    ~FileMapping();

    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return { start_, size_ }; }

private:
    FileMapping(const std::uint8_t* start, std::size_t size, std::size_t reserved, int slot);

    const std::uint8_t* start_;
    std::size_t size_;
    std::size_t reserved_; // the mapped length, whole pages
    int slot_; // where the fault handler finds this mapping
};

} // namespace pictavo
