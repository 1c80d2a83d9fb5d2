#pragma once
// The temporary folder: the converter's work files, replacement pictures and
// the pending PNG patch live here. Every process has its own, so two runs
// never share one of the fixed names the work files have.

// std
#include <filesystem>
#include <optional>
#include <utility>

namespace pictavo {

// The folder the process folders are made in: $TMP when it is a folder of
// this user's that nobody else may write to, else a private per-user folder.
struct TemporaryBase {
    std::filesystem::path path; // the folder tried, shown when nothing could be made
    bool usable = false;
};

[[nodiscard]] TemporaryBase ChooseTemporaryBase();

// A fresh folder (mode 0700, an unpredictable name that holds the process
// id) inside base; nullopt when none can be made.
[[nodiscard]] std::optional<std::filesystem::path> MakeProcessFolder(const std::filesystem::path& base);

// The base this process makes its folder in, chosen on the first call.
[[nodiscard]] const TemporaryBase& ThisProcessTemporaryBase();

// This process's folder, made on the first call and removed with its content
// when the process ends; an interrupt empties and removes it too.
struct ProcessTemporaryFolder {
    TemporaryBase base;
    std::optional<std::filesystem::path> folder;
};

[[nodiscard]] const ProcessTemporaryFolder& ThisProcessTemporaryFolder();
// This process's folder once the call above has made it; nullopt before.
[[nodiscard]] std::optional<std::filesystem::path> ThisProcessTemporaryFolderIfMade();

// Where a program keeps its temporary files: this process's folder, made
// only once something is to be written there (most runs of the command line
// write nothing), or a folder given, as a test gives its own.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    // folder nullopt: there is none; base is the folder named in the message
    // that says so.
    TemporaryFolder(std::optional<std::filesystem::path> folder, std::filesystem::path base)
        : given_(Given { std::move(folder), std::move(base) })
    {
    }

    // The folder, made on the first call; nullopt when none can be made.
    [[nodiscard]] std::optional<std::filesystem::path> folder() const;
    // The folder when it exists already; nothing is in a folder not made yet,
    // so what only reads or removes asks this one.
    [[nodiscard]] std::optional<std::filesystem::path> madeFolder() const;
    // Where the process folders are made.
    [[nodiscard]] std::filesystem::path base() const;

private:
    struct Given {
        std::optional<std::filesystem::path> folder;
        std::filesystem::path base;
    };
    std::optional<Given> given_;
};

// Removes the folders in base left by processes that no longer run.
void RemoveFoldersOfEndedProcesses(const std::filesystem::path& base);

} // namespace pictavo
