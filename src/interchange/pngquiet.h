#pragma once
// The error and warning handlers of the program's libpng readers and writers.
// A refused or unwritable picture is an ordinary outcome, reported by their
// results; libpng's own texts on stderr would only confuse the person.

// libpng
#include <png.h>

namespace pictavo {

inline void IgnorePngWarning(png_structp, png_const_charp)
{
}

// Lands in the setjmp of the function that called libpng.
inline void FailPngQuietly(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

} // namespace pictavo
