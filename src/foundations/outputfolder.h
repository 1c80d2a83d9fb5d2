#pragma once
// Names for the files written for the user: every name is checked to be a
// plain file name, so what is written stays directly inside the folder the
// user chose, whatever text an input file supplied for the name.

// std
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pictavo {

// Not empty, no folder separator ('/' or '\'), no drive or stream colon, no
// control character, and nothing else Windows cannot store: none of < > " | ?
// *, no trailing dot or space (which also refuses "." and ".."), and no device
// name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension).
[[nodiscard]] bool IsPlainFileName(std::string_view name);

class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path folder);

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

    // The path of the file of that name inside the folder; nullopt when the
    // name is not a plain file name.
    [[nodiscard]] std::optional<std::filesystem::path> fileNamed(std::string_view name) const;

private:
    std::filesystem::path folder_;
};

} // namespace pictavo
