#pragma once
// The PNG writer: the buffer's picture as an RGBA or RGB PNG file made in
// memory, with exactly the pixels the BMP writer stores.

// std
#include <memory>
#include <optional>
#include <vector>

#include "foundations/bytestring.h"
#include "picture/channelflags.h"
#include "picture/picturebuffer.h"

namespace pictavo {

// A picture as a PNG stores it: the saved pixels row after row from the top,
// 4 bytes a pixel (RGBA) with alpha, else 3 (RGB).
struct PngRows {
    int width = 0;
    int height = 0;
    bool alpha = false;
    std::vector<std::uint8_t> bytes;
};

// The buffer's picture into rows, whose memory is kept. With any channel flag
// set, only the chosen channels keep their values and the others are zero.
void TakeSavedRows(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels, PngRows& rows);

// Writes picture after picture, keeping the memory of one for the next: every
// block libpng and zlib ask for is handed out again to the next picture, so a
// folder export of thousands of pictures does not grow and shrink the heap
// for each.
class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The whole file of the rows in file, which is emptied first; false for a
    // picture without pixels, which no PNG can hold, or when libpng gives up.
    [[nodiscard]] bool encode(const PngRows& rows, Bytes& file);

    struct RecycledBlocks;

private:
    std::unique_ptr<RecycledBlocks> blocks_;
};

// The whole file of the buffer's picture, RGBA with withAlpha, else RGB;
// nullopt for a picture without pixels.
[[nodiscard]] std::optional<Bytes> PngFileBytes(
    const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels);

} // namespace pictavo
