#pragma once
// Qt's image I/O for the outside formats the program does not parse itself:
// the general decoder of BMP, GIF and JPEG files, and the in-process stand-in
// for the converter of PNG files to BMP.

// Qt
#include <QImage>

// std
#include <filesystem>
#include <optional>

#include "interchange/sizelimit.h"

namespace pictavo {

struct DecodedImage {
    enum class Status { Decoded, Unreadable, TooLarge };
    Status status = Status::Unreadable;
    QImage image; // null unless decoded
};

// The first image of the file, its format told by its content: Unreadable
// when no Qt image plugin can read it, TooLarge (nothing decoded) when the
// size its header declares is beyond the limit.
[[nodiscard]] DecodedImage DecodeFirstImage(const std::filesystem::path& path, SizeLimit limit);

enum class ImageConversion { Written, InputUnreadable, OutputNotWritten };

// A PNG (read by libpng, keeping the colour of transparent pixels) or anything
// else Qt reads as a 32-bit BMP with alpha, or a 24-bit one without; a picture
// beyond the limit is unreadable input, refused before its pixels are decoded.
[[nodiscard]] ImageConversion ConvertToBmpFile(
    const std::filesystem::path& input, const std::filesystem::path& bmp, bool withAlpha, SizeLimit limit);

} // namespace pictavo
