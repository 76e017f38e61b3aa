#include "Blend.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace rt {

namespace {

// Pixman's rounding of x * a / 255 and its saturating sum, on the two channels of each half
// of a pixel at once.
constexpr uint32_t kPair = 0x00ff00ff;

uint32_t mulPair(uint32_t x, uint32_t a) {
    uint32_t t = (x & kPair) * a + 0x00800080;
    return ((t + ((t >> 8) & kPair)) >> 8) & kPair;
}

uint32_t mul(uint32_t pixel, uint32_t a) { return mulPair(pixel, a) | (mulPair(pixel >> 8, a) << 8); }

uint32_t addPair(uint32_t x, uint32_t y) {
    uint32_t t = x + y;
    t |= 0x10000100 - ((t >> 8) & kPair);
    return t & kPair;
}

uint32_t add(uint32_t x, uint32_t y) {
    return addPair(x & kPair, y & kPair) | (addPair((x >> 8) & kPair, (y >> 8) & kPair) << 8);
}

void overRowPortable(uint32_t* d, const uint32_t* s, int n, uint32_t mask) {
    for (int i = 0; i < n; ++i) {
        uint32_t pixel = s[i];
        if (!pixel) continue;
        if (mask != 0xff) pixel = mul(pixel, mask);
        d[i] = add(pixel, mul(d[i], 0xff - (pixel >> 24)));
    }
}

#if defined(__x86_64__)
// Eight pixels a step, each channel widened to 16 bits, the same rounding as above.
__attribute__((target("avx2"))) inline __m256i mul16(__m256i x, __m256i a) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x101));
}

__attribute__((target("avx2"))) inline __m256i inverseAlpha16(__m256i widened) {
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(widened, 0xff), 0xff);
    return _mm256_xor_si256(alpha, _mm256_set1_epi16(0xff));
}

__attribute__((target("avx2"))) void overRowAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t mask) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mask16 = _mm256_set1_epi16(static_cast<short>(mask));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(src, src)) continue;
        __m256i srcLo = _mm256_unpacklo_epi8(src, zero), srcHi = _mm256_unpackhi_epi8(src, zero);
        if (mask != 0xff) {
            srcLo = mul16(srcLo, mask16);
            srcHi = mul16(srcHi, mask16);
            src = _mm256_packus_epi16(srcLo, srcHi);
        } else if (_mm256_testc_si256(src, opaque)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), src);
            continue;
        }
        __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i dstLo = mul16(_mm256_unpacklo_epi8(dst, zero), inverseAlpha16(srcLo));
        __m256i dstHi = mul16(_mm256_unpackhi_epi8(dst, zero), inverseAlpha16(srcHi));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_adds_epu8(src, _mm256_packus_epi16(dstLo, dstHi)));
    }
    overRowPortable(d + i, s + i, n - i, mask);
}
#endif

}  // namespace

BlendPath fastestBlendPath() {
#if defined(__x86_64__)
    static const BlendPath fastest = __builtin_cpu_supports("avx2") ? BlendPath::Avx2 : BlendPath::Portable;
    return fastest;
#else
    return BlendPath::Portable;
#endif
}

// As cairo makes it: an alpha from 0xff00 / 0xffff up paints opaque, one that rounds below 1 / 256
// paints nothing, the rest is the high byte of the alpha in 16 bits.
uint8_t maskOfAlpha(double alpha) {
    if (!(alpha > 0)) return 0;
    return static_cast<uint8_t>(static_cast<uint16_t>(std::min(alpha, 1.0) * 65535.0 + 0.5) >> 8);
}

PixelRect blend(BlendOp op, const ConstPixels& source, int x, int y, uint8_t mask, const Pixels& target,
                const PixelRect& clip, [[maybe_unused]] BlendPath path) {
    PixelRect drawn = intersection(intersection(clip, PixelRect{x, y, source.width, source.height}),
                                   PixelRect{0, 0, target.width, target.height});
    if (drawn.width <= 0 || (op == BlendOp::Over && mask == 0)) return {};
    for (int r = drawn.y; r < drawn.y + drawn.height; ++r) {
        uint32_t* d = target.row(r) + drawn.x;
        const uint32_t* s = source.row(r - y) + (drawn.x - x);
        if (op == BlendOp::Copy) std::memcpy(d, s, static_cast<size_t>(drawn.width) * sizeof(uint32_t));
#if defined(__x86_64__)
        else if (path == BlendPath::Avx2) overRowAvx2(d, s, drawn.width, mask);
#endif
        else overRowPortable(d, s, drawn.width, mask);
    }
    return drawn;
}

}  // namespace rt
