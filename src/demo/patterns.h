#pragma once
// The patterns the demonstration pictures are drawn with.

#include "picture/picturebuffer.h"

namespace pictavo {

enum class Pattern {
    GradientH,
    GradientV,
    Rings,
    Checker,
    MarkedCircle,
    Stripes,
    Squares,
    Waves,
    AlphaFade,
    AlphaRing
};

struct PictureSpec {
    int typeCode;
    Pattern pattern;
    int width;
    int height;
};

// Colours of the drawn patterns; the circle and ring patterns leave the
// outside transparent (the marker colour, or alpha for the alpha patterns).
[[nodiscard]] Pixel PatternPixel(Pattern pattern, int x, int y, int width, int height);

// The described picture's pattern in a buffer; only a 24-bit picture keeps the alpha
// patterns' alpha.
[[nodiscard]] PictureBuffer DrawPattern(const PictureSpec& spec);

} // namespace pictavo
