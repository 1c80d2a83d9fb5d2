#pragma once
// Finds files of one kind embedded in any input. The result is that of a
// search through a 255-byte window that moves along the input: it decides
// which start marker counts (a start cut by a window edge is found in the
// next window; a start that follows an open one within the open window is
// not seen; a later one replaces it) and where each file ends (at the first
// end marker from its start on). The search itself jumps from marker to
// marker instead of reading the input window after window.

// std
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "extraction/embeddedkind.h"
#include "foundations/fileinfo.h"

namespace pictavo {

inline constexpr int kScanWindow = 255;
// What each marker search reads at a time; bounds the scan's memory.
inline constexpr std::size_t kScanBuffer = std::size_t { 1 } << 18;

struct EmbeddedFile {
    std::int64_t offset = 0;
    std::int64_t length = 0; // cut at the end of the input when the file's end lies past it

    friend bool operator==(const EmbeddedFile&, const EmbeddedFile&) = default;
};

struct ScanCallbacks {
    std::function<bool(const EmbeddedFile&)> found; // false ends the scan
    std::function<void(int percent)> progress; // may be empty
};

// Calls found for each embedded file in input order. The markers of a kind
// must not be empty and must be shorter than the window; a buffer smaller
// than the window is taken as the window's size.
void ScanEmbeddedFiles(const RandomAccessBytes& input, const EmbeddedKindInfo& kind, const ScanCallbacks& callbacks,
    std::size_t bufferSize = kScanBuffer);
void ScanEmbeddedFiles(
    std::span<const std::uint8_t> input, const EmbeddedKindInfo& kind, const ScanCallbacks& callbacks);

[[nodiscard]] std::vector<EmbeddedFile> FindEmbeddedFiles(
    const RandomAccessBytes& input, const EmbeddedKindInfo& kind, std::size_t bufferSize = kScanBuffer);
[[nodiscard]] std::vector<EmbeddedFile> FindEmbeddedFiles(
    std::span<const std::uint8_t> input, const EmbeddedKindInfo& kind);

// The 0-based offset as 8 upper-case hex digits + the kind's extension.
[[nodiscard]] std::string EmbeddedFileName(const EmbeddedFile& file, const EmbeddedKindInfo& kind);

} // namespace pictavo
