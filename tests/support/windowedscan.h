/*
 * Walks the input in overlapping windows and returns the offset and length of each embedded file
 * it can close. At most one open file is carried from window to window, in open and S; one still
 * open when the input runs out is not returned.
 */
#pragma once
// The embedded-file search written the slow way, one 255-byte window after
// the other, as the reference the fast scanner must agree with on every
// input. Header-only, so the fuzz targets compare against it too.

// std
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "extraction/embeddedscanner.h"

namespace pictavo::test {

inline std::vector<EmbeddedFile> WindowedScan(std::string_view input, const EmbeddedKindInfo& kind)
{
    constexpr std::int64_t W = 255;
    const auto n = static_cast<std::int64_t>(input.size());
    const auto Ls = static_cast<std::int64_t>(kind.startMarker.size());
    const auto Le = static_cast<std::int64_t>(kind.endMarker.size());
    const auto windowAt = [&](std::int64_t offset) {
        return input.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(std::min(W, n - offset)));
    };
    std::vector<EmbeddedFile> files;
    bool open = false;
    std::int64_t S = 0;
    const auto close = [&](std::int64_t E) {
        // The extra bytes can carry E past the input, so it is cut to n: with S = 10, E = 50 and n
        // = 45 the length is 35.
        files.push_back({ S, std::max<std::int64_t>(std::min(E, n) - S, 0) });
        open = false;
    };
    std::int64_t offset = 0;
    for (;;) {
        std::string_view window = windowAt(offset);
        const std::size_t s = window.find(kind.startMarker);
        std::size_t e = window.find(kind.endMarker);
        std::int64_t next = 0;
        // An end marker ahead of the start marker can only close a file opened in an earlier
        // window.
        if (s != std::string_view::npos && e != std::string_view::npos && e < s) {
            if (open)
                close(offset + static_cast<std::int64_t>(e) + Le + kind.extra);
            next = offset + static_cast<std::int64_t>(e) + Le;
            if (next >= n)
                break;
        } else {
            if (s != std::string_view::npos) {
                // A newer start marker replaces S even if a file is open. The window then moves to
                // S, so the end marker is sought in the 255 bytes from there.
                S = offset + static_cast<std::int64_t>(s);
                open = true;
                offset = S;
                window = windowAt(offset);
                e = window.find(kind.endMarker);
            }
            if (e != std::string_view::npos && open) {
                const std::int64_t E = offset + static_cast<std::int64_t>(e) + Le + kind.extra;
                close(E);
                // The extra bytes belong to the file but are still searched for markers.
                next = E - kind.extra;
                if (next >= n)
                    break;
            } else {
                if (offset + W >= n)
                    break;
                // Neighbouring windows share Ls + 1 bytes, so a start marker cut by the edge is
                // whole in the next one: with Ls = 3 the step is 251 and 4 bytes are seen twice.
                next = offset + 254 - Ls;
            }
        }
        offset = next;
    }
    return files;
}

} // namespace pictavo::test
