// The blend against cairo itself: every byte of the same paint, drawn through the same clip.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/Blend.h"

namespace rt {
const char* nameOf(BlendPath path) {
    switch (path) {
    case BlendPath::Avx512: return "Avx512";
    case BlendPath::Avx2: return "Avx2";
    case BlendPath::Portable: return "Portable";
    }
    return "?";
}
// GoogleTest finds PrintTo through the namespace of its argument, which is why it stands in rt and
// not beside the tests.
void PrintTo(BlendPath path, std::ostream* out) { *out << nameOf(path); }
}  // namespace rt

namespace {

using rt::BlendOp;
using rt::BlendPath;
using rt::PixelRect;

// Premultiplied pixels in runs: fully transparent, fully opaque and partly covered ones.
void fillRandom(uint32_t* pixels, size_t count, std::mt19937& random) {
    // Runs of 1 to 19 pixels can end inside a step of eight or fill a whole one, so both mixed and
    // uniform steps turn up.
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 2), runLength(1, 19);
    for (size_t i = 0; i < count;) {
        int k = kind(random);
        for (size_t end = std::min(count, i + runLength(random)); i < end; ++i) {
            uint32_t a = k == 0 ? 0 : k == 1 ? 255 : byte(random);
            // A channel above its alpha would not be premultiplied. With a = 0 the whole pixel is
            // 0; with a = 100 each channel lies between 0 and 100.
            auto channel = [&] { return std::uniform_int_distribution<uint32_t>(0, a)(random); };
            pixels[i] = a << 24 | channel() << 16 | channel() << 8 | channel();
        }
    }
}

// The caller owns the surface and must destroy it. Cairo asks for the flush before direct writes
// and the mark_dirty after them, and rows are filled one by one because the stride may be wider
// than the pixels.
cairo_surface_t* randomSurface(int width, int height, std::mt19937& random) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        fillRandom(reinterpret_cast<uint32_t*>(data + y * stride), static_cast<size_t>(width), random);
    cairo_surface_mark_dirty(s);
    return s;
}

rt::ConstPixels pixelsOf(cairo_surface_t* s) {
    return {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
}

struct Shape {
    const char* name;
    int sourceWidth, sourceHeight;
    int x, y;                        // where the source's pixel (0, 0) lands
    PixelRect area;                  // always clipped to
    // These must not overlap: check blends once for each rectangle while cairo paints their union
    // once, so with Over a shared pixel would be blended twice on our side.
    std::vector<PixelRect> rects;    // narrowed to, when any
};

constexpr int kTargetWidth = 64, kTargetHeight = 12;

// Widths 1 to 24 take every tail length after no, one and two whole steps of eight.
std::vector<Shape> shapes() {
    std::vector<Shape> all;
    for (int width = 1; width <= 24; ++width)
        all.push_back({"width", width, 3, 5, 2, {0, 0, kTargetWidth, kTargetHeight}, {}});
    const PixelRect whole{0, 0, kTargetWidth, kTargetHeight};
    // At x = -11 the source's columns 11 to 29 land on target columns 0 to 18.
    all.push_back({"left of the target", 30, 6, -11, 1, whole, {}});
    all.push_back({"right of the target", 30, 6, 45, 3, whole, {}});
    all.push_back({"above and below the target", 21, 20, 7, -4, whole, {}});
    all.push_back({"past the area", 50, 10, 1, 0, {6, 2, 37, 7}, {}});
    all.push_back({"cut by rectangles", 60, 11, 2, 1, {1, 1, 62, 10}, {{0, 0, 9, 4}, {12, 3, 17, 5}, {40, 6, 30, 9}}});
    // The second rectangle starts at column 50, just past the picture's last column 49, so it must
    // draw nothing.
    all.push_back({"rectangles outside the target", 40, 8, 10, 2, whole, {{-5, -5, 20, 8}, {50, 9, 40, 40}}});
    all.push_back({"rectangle missing the picture", 10, 4, 0, 0, whole, {{30, 6, 10, 3}}});
    return all;
}

// The edges of what cairo paints: nothing at 0 and below a 16-bit step, opaque from 0xff00 / 0xffff,
// and each step of the 8-bit mask, on either side of where the alpha in 16 bits rounds to it.
std::vector<double> alphas() {
    std::vector<double> all = {-0.5, 0, 1e-9, 0.4 / 65535, 0.6 / 65535, 255.4 / 65535, 256.6 / 65535, 0.5, 1};
    double opaqueFrom = double(0xff00) / 0xffff;
    all.insert(all.end(), {std::nextafter(opaqueFrom, 0.0), opaqueFrom, std::nextafter(opaqueFrom, 1.0)});
    for (int step = 1; step < 256; ++step) {
        // For step 1 the edge is 255.5 / 65535. Just below it the alpha rounds to 255 in 16 bits,
        // whose high byte is 0; just above it rounds to 256, whose high byte is 1. The last step,
        // 255, has its edge at 65279.5, where rounding reaches 0xff00.
        double edge = (256 * step - 0.5) / 65535;
        all.insert(all.end(), {edge - 1e-9, edge + 1e-9});
    }
    for (int i = 1; i < 100; ++i) all.push_back(i / 100.0);
    return all;
}

struct BlendTest : ::testing::TestWithParam<BlendPath> {
    // GoogleTest builds a new fixture for each test, so the fixed seed gives each one the same
    // pixels on each run and a failure can be repeated.
    std::mt19937 random{20261225};

    void SetUp() override {
        if (!rt::canRun(GetParam())) GTEST_SKIP() << "this CPU cannot run " << nameOf(GetParam());
    }

    // Draws the source onto a random target both ways and compares every byte.
    void check(const Shape& shape, BlendOp op, double alpha) {
        SCOPED_TRACE(std::string(shape.name) + ", source " + std::to_string(shape.sourceWidth) + "x" +
                     std::to_string(shape.sourceHeight) + (op == BlendOp::Copy ? ", copy" : ", over") +
                     ", alpha " + std::to_string(alpha));
        cairo_surface_t* source = randomSurface(shape.sourceWidth, shape.sourceHeight, random);
        cairo_surface_t* expected = randomSurface(kTargetWidth, kTargetHeight, random);
        rt::ConstPixels before = pixelsOf(expected);
        // Our own copy, with rows farther apart than cairo's.
        int stride = before.stride + 12;
        // The 12 extra bytes are three pixels, which keeps rows aligned for uint32_t and shows up
        // a blend that steps the target by the wrong stride.
        std::vector<unsigned char> ours(static_cast<size_t>(stride) * kTargetHeight);
        // This copy has to come before cairo paints, since before looks straight into the surface
        // that is about to change.
        for (int y = 0; y < kTargetHeight; ++y) std::memcpy(&ours[y * stride], before.row(y), before.stride);

        cairo_t* cr = cairo_create(expected);
        cairo_rectangle(cr, shape.area.x, shape.area.y, shape.area.width, shape.area.height);
        cairo_clip(cr);
        if (!shape.rects.empty()) {
            // The rectangles go into one path and are clipped together, which gives their union. A
            // clip after each would leave just their intersection.
            for (const auto& r : shape.rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_clip(cr);
        }
        // The translation follows the clips above because area and rects are in target
        // coordinates; the source rectangle below is in the picture's own.
        cairo_translate(cr, shape.x, shape.y);
        // Where the canvas copies, the picture covers the clip.
        if (op == BlendOp::Copy) {
            // Without this clip the SOURCE operator would also clear the pixels around the
            // picture, since outside its surface the source is transparent.
            cairo_rectangle(cr, 0, 0, shape.sourceWidth, shape.sourceHeight);
            cairo_clip(cr);
        }
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        if (op == BlendOp::Copy) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        if (alpha >= 1) cairo_paint(cr);
        else cairo_paint_with_alpha(cr, alpha);
        cairo_destroy(cr);
        cairo_surface_flush(expected);

        rt::Pixels target{reinterpret_cast<uint32_t*>(ours.data()), kTargetWidth, kTargetHeight, stride};
        std::vector<PixelRect> clips = shape.rects;
        if (clips.empty()) clips.push_back(shape.area);
        for (const auto& clip : clips)
            rt::blend(op, pixelsOf(source), shape.x, shape.y, rt::maskOfAlpha(alpha), target,
                      rt::intersection(clip, shape.area), GetParam());

        rt::ConstPixels want = pixelsOf(expected);
        // The whole target is compared, so pixels outside the clip must still be what they were.
        for (int y = 0; y < kTargetHeight; ++y)
            for (int x = 0; x < kTargetWidth; ++x)
                ASSERT_EQ(target.row(y)[x], want.row(y)[x]) << "at (" << x << ", " << y << ")";
        cairo_surface_destroy(expected);
        cairo_surface_destroy(source);
    }
};

TEST_P(BlendTest, EveryShapeGivesCairosBytes) {
    for (const Shape& shape : shapes()) {
        check(shape, BlendOp::Copy, 1);
        // The smallest alpha, 0.003, is about 197 in 16 bits, under 256, so it falls below the
        // first step of the 8-bit mask.
        for (double alpha : {1.0, 0.8, 0.25, 0.003})
            check(shape, BlendOp::Over, alpha);
    }
}

TEST_P(BlendTest, EveryAlphaGivesCairosBytes) {
    // A width of 29 gives three whole steps of eight and a tail of five, so each alpha goes
    // through both.
    const Shape shape{"alpha", 29, 4, 3, 5, {0, 0, kTargetWidth, kTargetHeight}, {}};
    for (double alpha : alphas()) check(shape, BlendOp::Over, alpha);
}

INSTANTIATE_TEST_SUITE_P(Paths, BlendTest, ::testing::Values(BlendPath::Portable, BlendPath::Avx2, BlendPath::Avx512),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
