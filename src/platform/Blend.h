#pragma once
// Images copied pixel for pixel onto another with pixman's own arithmetic: the bytes are those
// cairo gives for the same paint, without cairo's long way to them for each small rectangle.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Geometry.h"

namespace rt {

// Premultiplied ARGB32 pixels, one uint32_t each, rows `stride` bytes apart, as in a cairo image.
template <class Pixel>
struct PixelsOf {
    Pixel* pixels = nullptr;
    int width = 0, height = 0, stride = 0;

    Pixel* row(int y) const {
        using Byte = std::conditional_t<std::is_const_v<Pixel>, const unsigned char, unsigned char>;
        return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(pixels) + static_cast<std::ptrdiff_t>(y) * stride);
    }
};
using Pixels = PixelsOf<uint32_t>;
using ConstPixels = PixelsOf<const uint32_t>;

enum class BlendOp {
    // The source's pixels replace those under them: cairo's SOURCE where the source covers the clip
    // (beyond the source cairo's clears the clip).
    Copy,
    Over,  // the source, faded by the mask, over what is under it
};

enum class BlendPath { Portable, Avx2, Avx512 };

// Whether this CPU runs the path; the portable code runs everywhere.
bool canRun(BlendPath path);
// The widest path this CPU runs; every path gives the same bytes.
BlendPath fastestBlendPath();

// The 8-bit mask cairo paints with for a paint's alpha; 0 leaves every pixel as it is.
uint8_t maskOfAlpha(double alpha);

// Draws `source` with its pixel (0, 0) at (x, y) on `target`, within `clip` (target pixels), and
// returns the rectangle it drew: `clip` cut to both images. Copy ignores the mask.
PixelRect blend(BlendOp op, const ConstPixels& source, int x, int y, uint8_t mask, const Pixels& target,
                const PixelRect& clip, BlendPath path = fastestBlendPath());

}  // namespace rt
