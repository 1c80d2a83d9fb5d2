#pragma once
// What the fuzz targets share: a private folder for the files a target must
// hand to the code by path (the Prompter that answers nothing is
// SilentPrompter).

// std
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "foundations/prompter.h"

namespace pictavo::fuzz {

// A private folder of this process; the target stops when it cannot be made.
[[nodiscard]] const std::filesystem::path& WorkFolder();

// Writes the bytes as the whole content of the file, or stops the target.
void PutFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A failed check: a real crash, so that libFuzzer keeps the input.
[[noreturn]] inline void Fail()
{
    __builtin_trap();
}

} // namespace pictavo::fuzz
