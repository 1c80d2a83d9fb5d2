#pragma once
// What the fuzz targets share: a Prompter that answers nothing and a
// private folder for the files a target must hand to the code by path.

// std
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "foundations/prompter.h"

namespace pictavo::fuzz {

class SilentPrompter final : public Prompter {
public:
    std::string openFile(const FileDialogRequest&) override { return {}; }
    std::string saveFile(const FileDialogRequest&) override { return {}; }
    std::string chooseFolder(const std::string&, int) override { return {}; }
    void message(const std::string&, const std::string&, MessageTone) override { }
    bool question(Question, const std::string&, const std::string&) override { return false; }
    void status(const std::string&) override { }
    bool showDocument(const std::string&) override { return false; }
    PictureCommand choosePictureCommand() override { return PictureCommand::None; }
};

// This process's temporary folder; the target stops when there is none.
[[nodiscard]] const std::filesystem::path& WorkFolder();

// Writes the bytes as the whole content of the file, or stops the target.
void PutFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A failed check: a real crash, so that libFuzzer keeps the input.
[[noreturn]] inline void Fail()
{
    __builtin_trap();
}

} // namespace pictavo::fuzz
