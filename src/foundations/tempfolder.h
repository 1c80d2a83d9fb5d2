#pragma once
// The temporary folder: the converter's work files, replacement pictures and
// the pending PNG patch live here.

// std
#include <filesystem>
#include <optional>

namespace pictavo {

// $TMP when it is set; otherwise a private per-user folder (mode 0700, owned by
// this user), never a shared folder with predictable names in it. nullopt when
// no such folder can be made.
[[nodiscard]] std::optional<std::filesystem::path> TemporaryFolder();

} // namespace pictavo
