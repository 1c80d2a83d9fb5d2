#pragma once
// The one way the program writes a file. The new content goes to a fresh
// sibling that this process alone created, and replaces the target only once
// every byte and the close have succeeded: a failure at any point leaves the
// old file exactly as it was. A link in the way is replaced itself, never
// followed; a folder, FIFO or device in the way is left alone.

// std
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "foundations/bytesource.h"
#include "foundations/fileinfo.h"
#include "foundations/interruptcleanup.h"

namespace pictavo {

enum class WriteStatus {
    Written,
    NotAFile, // a folder, FIFO, device or socket stands at the path
    IsAnInput, // the path names a file the same command reads
    Failed, // creating, writing, closing or renaming failed
};

class FileWriter {
public:
    // Creates the sibling at once; status() tells whether that worked. The
    // inputs are files the target must not be.
    explicit FileWriter(std::filesystem::path target, std::span<const FileIdentity> inputs = {});
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // False once anything failed; later appends do nothing.
    bool append(std::string_view bytes);
    // Closes the sibling and opens it again as the disk holds it, so that a
    // caller can check the new content while the target is still the old
    // file; nullopt, with the sibling gone, once anything failed. The reader
    // copies only what is asked of it, so checking a file of a hundred
    // megabytes costs the checker's buffers, not the file in memory. It must
    // be gone before commit(), which renames the file it reads. A writer that
    // is destroyed without commit() leaves the target alone.
    [[nodiscard]] std::optional<FileReader> readBack();
    // Closes the sibling unless readBack() did, and renames it over the
    // target.
    [[nodiscard]] WriteStatus commit();
    [[nodiscard]] WriteStatus status() const { return status_; }

private:
    // The fresh sibling, created exclusively; false when none could be.
    bool createSibling();
    // False, with the sibling gone, when the close failed.
    bool closeSibling();
    [[nodiscard]] bool renameSibling();
    void discard();

    std::filesystem::path target_;
    std::filesystem::path sibling_;
    WriteStatus status_ = WriteStatus::Written;
    bool open_ = false;
    bool closed_ = false; // the sibling is complete and waits for the rename
    InterruptEntry interruptEntry_ = kNoEntry; // the sibling, removed if a signal ends the process
#ifdef _WIN32
    struct Stream;
    Stream* stream_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};

// Removes from the folder the siblings that writers of processes no longer
// running left there (a crash, a kill the handlers could not see): regular
// files whose names are of the writer's own pattern, with a dead process's id.
void RemovePartsOfEndedProcesses(const std::filesystem::path& folder);

// The whole content in one go.
[[nodiscard]] WriteStatus WriteFileSafely(
    const std::filesystem::path& target, std::string_view bytes, std::span<const FileIdentity> inputs = {});

} // namespace pictavo
