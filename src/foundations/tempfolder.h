#pragma once
// The temporary folder: the converter's work files, replacement pictures and
// the pending PNG patch live here. Every process has its own, so two runs
// never share one of the fixed names the work files have.

// std
#include <filesystem>
#include <optional>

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

// This process's folder, made on the first call and removed with its content
// when the process ends.
struct ProcessTemporaryFolder {
    TemporaryBase base;
    std::optional<std::filesystem::path> folder;
};

[[nodiscard]] const ProcessTemporaryFolder& ThisProcessTemporaryFolder();

// Removes the folders in base left by processes that no longer run.
void RemoveFoldersOfEndedProcesses(const std::filesystem::path& base);

} // namespace pictavo
