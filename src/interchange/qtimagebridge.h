#pragma once
// Qt's image I/O for the outside formats the program does not parse itself:
// the general decoder of BMP, GIF and JPEG files, and the in-process stand-in
// for the converter of PNG files to BMP.

// Qt
#include <QImage>

// std
#include <filesystem>
#include <optional>

namespace pictavo {

// The first image of the file, its format told by its content; nullopt when
// no Qt image plugin can read it.
[[nodiscard]] std::optional<QImage> DecodeFirstImage(const std::filesystem::path& path);

enum class ImageConversion { Written, InputUnreadable, OutputNotWritten };

// A PNG (read by libpng, keeping the colour of transparent pixels) or anything
// else Qt reads as a 32-bit BMP with alpha, or a 24-bit one without.
[[nodiscard]] ImageConversion ConvertToBmpFile(
    const std::filesystem::path& input, const std::filesystem::path& bmp, bool withAlpha);

} // namespace pictavo
