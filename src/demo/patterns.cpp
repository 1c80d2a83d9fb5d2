/*
 * Computes pictures pixel by pixel from formulas, with nothing random and no state kept between
 * pixels, so equal specs give equal pictures. DrawPattern walks the rows and asks PatternPixel for
 * each colour. PatternPixel first turns the position into fractions of the width and height and a
 * distance from the centre, then picks the formula by pattern; Clamp brings computed channels back
 * into a byte.
 */
#include "demo/patterns.h"

// std
#include <algorithm>
#include <cmath>

#include "picture/pixelformat.h"

namespace pictavo {

namespace {
// Rounds before limiting, so a formula may overshoot: 260 becomes 255 instead of wrapping to 4.
std::uint8_t Clamp(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Runs from 0 at the first pixel to exactly 1 at the last; a size of 1 gives 0 instead of dividing
// by zero.
double Fraction(int value, int size)
{
    return size > 1 ? static_cast<double>(value) / (size - 1) : 0.0;
}

// The centre of an even size falls between two pixels: 1.5 for a width of 4.
double DistanceFromCentre(int x, int y, int width, int height)
{
    const double dx = x - (width - 1) / 2.0;
    const double dy = y - (height - 1) / 2.0;
    return std::sqrt(dx * dx + dy * dy);
}

bool HasAlpha(Pattern pattern)
{
    return pattern == Pattern::AlphaFade || pattern == Pattern::AlphaRing;
}

} // namespace

Pixel PatternPixel(Pattern pattern, int x, int y, int width, int height)
{
    const double fx = Fraction(x, width);
    const double fy = Fraction(y, height);
    const double radius = std::min(width, height) / 2.0;
    const double distance = DistanceFromCentre(x, y, width, height);
    switch (pattern) {
    case Pattern::GradientH:
        return { Clamp(255 * fx), Clamp(255 * (1 - fx)), Clamp(128 + 127 * fy), 255 };
    case Pattern::GradientV:
        return { Clamp(255 * fy), Clamp(200 * fx), Clamp(255 * (1 - fy)), 255 };
    case Pattern::Rings: {
        const bool light = static_cast<int>(distance / 4) % 2 == 0;
        return light ? Pixel { 250, 220, 40, 255 } : Pixel { 30, 60, 160, 255 };
    }
    case Pattern::Checker:
        return ((x / 4) + (y / 4)) % 2 == 0 ? Pixel { 255, 255, 255, 255 } : Pixel { 0, 0, 0, 255 };
    case Pattern::MarkedCircle:
        // Leaving here also keeps distance / radius from exceeding 1 below.
        if (distance > radius - 0.5)
            return kTransparencyMarker;
        return { Clamp(255 * (1 - distance / radius)), 40, Clamp(255 * distance / radius), 255 };
    case Pattern::Stripes:
        return (x + y) / 3 % 3 == 0 ? Pixel { 200, 0, 0, 255 }
            : (x + y) / 3 % 3 == 1  ? Pixel { 0, 160, 0, 255 }
                                    : Pixel { 255, 255, 255, 255 };
    case Pattern::Squares: {
        // Counts frames 3 pixels thick from the nearest edge. Odd frames brighten inwards: ring 1
        // gives 100, ring 3 gives 180, and ring 5 reaches 260, cut to 255.
        const int ring = std::min({ x, y, width - 1 - x, height - 1 - y }) / 3;
        return ring % 2 == 0 ? Pixel { 20, 20, 20, 255 } : Pixel { Clamp(60 + 40 * ring), 200, 230, 255 };
    }
    case Pattern::Waves: {
        // Three sines stay within -3 to 3, so 128 + 42 * wave stays within 2 to 254.
        const double wave = std::sin(x / 5.0) + std::sin(y / 7.0) + std::sin((x + y) / 9.0);
        return { Clamp(128 + 42 * wave), Clamp(128 + 42 * std::sin(wave)), Clamp(128 - 42 * wave), 255 };
    }
    case Pattern::AlphaFade:
        return { Clamp(255 * fx), 128, Clamp(255 * fy), Clamp(255 * std::max(0.0, 1 - distance / radius)) };
    case Pattern::AlphaRing: {
        // 0 on the circle at 0.6 of the radius and 1 at 0.2 and 1.0 of it: with radius 10, opaque
        // at 6 and fully transparent at 2 and 10.
        const double band = std::abs(distance - radius * 0.6) / (radius * 0.4);
        return { 255, Clamp(255 * fy), 0, Clamp(255 * std::max(0.0, 1 - band)) };
    }
    }
    return {};
}

PictureBuffer DrawPattern(const PictureSpec& spec)
{
    PictureBuffer buffer;
    buffer.width = static_cast<std::int16_t>(spec.width);
    buffer.height = static_cast<std::int16_t>(spec.height);
    buffer.alpha = HasAlpha(spec.pattern) && TypeInfoFromCode(spec.typeCode).depth == 24;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            buffer.at(x, y) = PatternPixel(spec.pattern, x, y, spec.width, spec.height);
    return buffer;
}

} // namespace pictavo
