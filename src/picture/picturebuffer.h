#pragma once
// The one picture the program holds: a fixed 241 x 321 grid of pixels and
// what the last decode or load said about it.

// std
#include <cstdint>
#include <vector>

namespace pictavo {

struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Pixel&, const Pixel&) = default;
};

inline constexpr int kBufferColumns = 241;
inline constexpr int kBufferRows = 321;

// In a picture without alpha this colour stands for a transparent pixel.
inline constexpr Pixel kTransparencyMarker { 169, 171, 169, 0 };

[[nodiscard]] inline bool IsTransparencyMarker(const Pixel& p)
{
    return p.r == kTransparencyMarker.r && p.g == kTransparencyMarker.g && p.b == kTransparencyMarker.b;
}

struct PictureBuffer {
    std::vector<Pixel> pixels = std::vector<Pixel>(static_cast<std::size_t>(kBufferColumns) * kBufferRows);
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t number = 0;
    std::int64_t dataSize = 0; // bytes of picture data the last decode read
    bool alpha = false;

    [[nodiscard]] static std::size_t index(int x, int y)
    {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(kBufferColumns) * static_cast<std::size_t>(y);
    }
    [[nodiscard]] static bool inGrid(int x, int y) { return x >= 0 && x < kBufferColumns && y >= 0 && y < kBufferRows; }
    // Callers keep 0 <= x <= 240 and 0 <= y <= 320.
    [[nodiscard]] Pixel& at(int x, int y) { return pixels[index(x, y)]; }
    [[nodiscard]] const Pixel& at(int x, int y) const { return pixels[index(x, y)]; }
};

} // namespace pictavo
