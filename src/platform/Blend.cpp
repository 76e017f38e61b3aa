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

// The parts of both images a blend touches, of the same size.
struct Rows {
    Pixels target;
    ConstPixels source;
};

// A small rectangle is mostly rows far apart, each starting on a line of memory that a frame
// drawn a while ago left out of the caches: asked for all at once, the rows come side by side
// instead of in turn, and within a row the processor's own prefetching follows.
constexpr int kPrefetchedPixels = 16384;

void prefetch(const Rows& rows) {
    if (rows.target.width * rows.target.height > kPrefetchedPixels) return;
    const int last = rows.target.width - 1;
    for (int r = 0; r < rows.target.height; ++r) {
        const uint32_t* target = rows.target.row(r);
        const uint32_t* source = rows.source.row(r);
        __builtin_prefetch(target, 0, 2);
        __builtin_prefetch(source, 0, 2);
        __builtin_prefetch(target + last, 0, 2);
        __builtin_prefetch(source + last, 0, 2);
    }
}

void overRowPortable(uint32_t* d, const uint32_t* s, int n, uint32_t mask) {
    for (int i = 0; i < n; ++i) {
        uint32_t pixel = s[i];
        if (!pixel) continue;
        if (mask != 0xff) pixel = mul(pixel, mask);
        d[i] = add(pixel, mul(d[i], 0xff - (pixel >> 24)));
    }
}

void overPortable(const Rows& rows, uint32_t mask) {
    for (int r = 0; r < rows.target.height; ++r)
        overRowPortable(rows.target.row(r), rows.source.row(r), rows.target.width, mask);
}

#if defined(__x86_64__)
// Eight pixels a step, their channels widened to 16 bits, the same rounding as above.
__attribute__((target("avx2"))) inline __m256i mul16(__m256i x, __m256i a) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x101));
}

__attribute__((target("avx2"))) void overAvx2(const Rows& rows, uint32_t mask) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mask16 = _mm256_set1_epi16(static_cast<short>(mask));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000));
    const __m256i ones = _mm256_set1_epi32(-1);
    // 255 - alpha, from the inverted pixels' top bytes, on every channel of the pixels that
    // unpacking puts in the low and the high half.
    const __m256i lowAlphas = _mm256_setr_epi8(3, -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128,
                                               3, -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128);
    const __m256i highAlphas = _mm256_add_epi8(lowAlphas, _mm256_set1_epi16(8));
    const int width = rows.target.width;
    // One step over eight pixels, or over those of `lanes` at a row's end, where the masked loads
    // read nothing beyond it.
    auto step = [&](uint32_t* d, const uint32_t* s, const __m256i* lanes) __attribute__((target("avx2"))) {
        auto load = [lanes](const uint32_t* p) __attribute__((target("avx2"))) {
            return lanes ? _mm256_maskload_epi32(reinterpret_cast<const int*>(p), *lanes)
                         : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        };
        auto store = [lanes](uint32_t* p, __m256i v) __attribute__((target("avx2"))) {
            if (lanes) _mm256_maskstore_epi32(reinterpret_cast<int*>(p), *lanes, v);
            else _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
        };
        __m256i src = load(s);
        if (_mm256_testz_si256(src, src)) return;
        if (mask != 0xff) {
            src = _mm256_packus_epi16(mul16(_mm256_unpacklo_epi8(src, zero), mask16),
                                      mul16(_mm256_unpackhi_epi8(src, zero), mask16));
        } else if (!lanes && _mm256_testc_si256(src, opaque)) {
            store(d, src);
            return;
        }
        __m256i inverted = _mm256_xor_si256(src, ones);
        __m256i dst = load(d);
        __m256i low = mul16(_mm256_unpacklo_epi8(dst, zero), _mm256_shuffle_epi8(inverted, lowAlphas));
        __m256i high = mul16(_mm256_unpackhi_epi8(dst, zero), _mm256_shuffle_epi8(inverted, highAlphas));
        store(d, _mm256_adds_epu8(src, _mm256_packus_epi16(low, high)));
    };
    for (int r = 0; r < rows.target.height; ++r) {
        uint32_t* d = rows.target.row(r);
        const uint32_t* s = rows.source.row(r);
        int i = 0;
        for (; i + 8 <= width; i += 8) step(d + i, s + i, nullptr);
        if (i == width) continue;
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(width - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        step(d + i, s + i, &lanes);
    }
}

// The same, sixteen pixels a step. Unpacking and packing work within 128-bit lanes, as above.
#define EH_AVX512 __attribute__((target("avx512f,avx512bw")))
EH_AVX512 inline __m512i mul16(__m512i x, __m512i a) {
    return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(x, a), _mm512_set1_epi16(0x80)),
                              _mm512_set1_epi16(0x101));
}

EH_AVX512 void overAvx512(const Rows& rows, uint32_t mask) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i mask16 = _mm512_set1_epi16(static_cast<short>(mask));
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xff000000));
    const __m512i ones = _mm512_set1_epi32(-1);
    // The AVX2 shuffle's bytes in every lane: 3, -128 four times, then 7, -128 four times.
    const __m512i lowAlphas = _mm512_set4_epi32(int(0x80078007), int(0x80078007), int(0x80038003), int(0x80038003));
    const __m512i highAlphas = _mm512_add_epi8(lowAlphas, _mm512_set1_epi16(8));
    const int width = rows.target.width;
    // One step over the pixels the lanes pick: all sixteen within a row, fewer at its end, where
    // the masked loads read nothing beyond it.
    auto step = [&](uint32_t* d, const uint32_t* s, __mmask16 lanes) EH_AVX512 {
        __m512i src = _mm512_maskz_loadu_epi32(lanes, s);
        if (!_mm512_test_epi32_mask(src, src)) return;
        if (mask != 0xff) {
            src = _mm512_packus_epi16(mul16(_mm512_unpacklo_epi8(src, zero), mask16),
                                      mul16(_mm512_unpackhi_epi8(src, zero), mask16));
        } else if (!_mm512_mask_cmpneq_epi32_mask(lanes, _mm512_and_si512(src, opaque), opaque)) {
            _mm512_mask_storeu_epi32(d, lanes, src);
            return;
        }
        __m512i inverted = _mm512_xor_si512(src, ones);
        __m512i dst = _mm512_maskz_loadu_epi32(lanes, d);
        __m512i low = mul16(_mm512_unpacklo_epi8(dst, zero), _mm512_shuffle_epi8(inverted, lowAlphas));
        __m512i high = mul16(_mm512_unpackhi_epi8(dst, zero), _mm512_shuffle_epi8(inverted, highAlphas));
        _mm512_mask_storeu_epi32(d, lanes, _mm512_adds_epu8(src, _mm512_packus_epi16(low, high)));
    };
    for (int r = 0; r < rows.target.height; ++r) {
        uint32_t* d = rows.target.row(r);
        const uint32_t* s = rows.source.row(r);
        int i = 0;
        for (; i + 16 <= width; i += 16) step(d + i, s + i, 0xffff);
        if (i < width) step(d + i, s + i, static_cast<__mmask16>((1u << (width - i)) - 1));
    }
}
#undef EH_AVX512
#endif

}  // namespace

bool canRun(BlendPath path) {
#if defined(__x86_64__)
    switch (path) {
    case BlendPath::Avx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    case BlendPath::Avx2: return __builtin_cpu_supports("avx2");
    case BlendPath::Portable: return true;
    }
    return false;
#else
    return path == BlendPath::Portable;
#endif
}

BlendPath fastestBlendPath() {
    static const BlendPath fastest = canRun(BlendPath::Avx512) ? BlendPath::Avx512
                                     : canRun(BlendPath::Avx2) ? BlendPath::Avx2
                                                               : BlendPath::Portable;
    return fastest;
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
    Rows rows{{target.row(drawn.y) + drawn.x, drawn.width, drawn.height, target.stride},
              {source.row(drawn.y - y) + (drawn.x - x), drawn.width, drawn.height, source.stride}};
    prefetch(rows);
    if (op == BlendOp::Copy) {
        for (int r = 0; r < drawn.height; ++r)
            std::memcpy(rows.target.row(r), rows.source.row(r), static_cast<size_t>(drawn.width) * sizeof(uint32_t));
#if defined(__x86_64__)
    } else if (path == BlendPath::Avx512) {
        overAvx512(rows, mask);
    } else if (path == BlendPath::Avx2) {
        overAvx2(rows, mask);
#endif
    } else {
        overPortable(rows, mask);
    }
    return drawn;
}

}  // namespace rt
