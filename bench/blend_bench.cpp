// One picture blended over a frame as a changed frame does it: cairo's paint against our own
// blend on each path. The picture is a soft ring, mostly clear inside, as a button's halo is.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

#include "platform/Blend.h"

namespace {

constexpr int kWidth = 512, kHeight = 220;

struct Images {
    cairo_surface_t* ring = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    // The frame is 64 pixels larger each way, so a ring drawn at (32, 32) keeps a 32-pixel margin
    // and no edge clips it.
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth + 64, kHeight + 64);

    Images() {
        cairo_t* cr = cairo_create(frame);
        cairo_set_source_rgb(cr, 0.5, 0.7, 0.9);
        cairo_paint(cr);
        cairo_destroy(cr);
        cr = cairo_create(ring);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 12);
        // The radius is 220 / 2 - 8 = 102; with half the pen, 6, the stroke reaches 108 of the 110
        // rows above and below the centre.
        cairo_arc(cr, kWidth / 2.0, kHeight / 2.0, kHeight / 2.0 - 8, 0, 2 * M_PI);
        // The arc is already fixed in the path, so this scale shapes only the pen: the stroke is
        // 26.4 wide at the sides and 12 at top and bottom.
        cairo_scale(cr, 2.2, 1);
        cairo_stroke(cr);
        cairo_destroy(cr);
        // Cairo must finish pending drawing before the pixels are read directly through their data
        // pointer.
        cairo_surface_flush(ring);
        cairo_surface_flush(frame);
    }
    ~Images() {
        cairo_surface_destroy(ring);
        cairo_surface_destroy(frame);
    }
};

constexpr double kAlpha = 0.6;

void BM_CairoPaintWithAlpha(benchmark::State& state) {
    Images images;
    for (auto _ : state) {
        cairo_t* cr = cairo_create(images.frame);
        cairo_rectangle(cr, 32, 32, kWidth, kHeight);
        cairo_clip(cr);
        cairo_set_source_surface(cr, images.ring, 32, 32);
        // At a whole-pixel offset each source pixel falls on one frame pixel, so nothing needs
        // smoothing.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, kAlpha);
        cairo_destroy(cr);
    }
}
BENCHMARK(BM_CairoPaintWithAlpha);

void BM_BlendOverWithAlpha(benchmark::State& state) {
    Images images;
    auto path = static_cast<rt::BlendPath>(state.range(0));
    // Checked before the loop, since running instructions the CPU lacks would end the whole
    // process.
    if (!rt::canRun(path)) return state.SkipWithError("this CPU cannot run the path");
    auto pixels = [](cairo_surface_t* s) {
        return rt::Pixels{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_width(s),
                          cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
    };
    // These views borrow the surfaces' memory, so `images` must outlive them.
    rt::Pixels ring = pixels(images.ring), frame = pixels(images.frame);
    rt::ConstPixels source{ring.pixels, ring.width, ring.height, ring.stride};
    for (auto _ : state) {
        // Same offset, alpha and rectangle as the cairo case, so the two times compare.
        rt::blend(rt::BlendOp::Over, source, 32, 32, rt::maskOfAlpha(kAlpha), frame, {32, 32, kWidth, kHeight}, path);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendOverWithAlpha)
    ->Arg(static_cast<int>(rt::BlendPath::Portable))
    ->Arg(static_cast<int>(rt::BlendPath::Avx2))
    ->Arg(static_cast<int>(rt::BlendPath::Avx512))
    ->ArgName("path");

}  // namespace

BENCHMARK_MAIN();
