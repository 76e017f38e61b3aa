/*
 * Exercises vector pictures, click shapes and text fields, with the pictures read from files in
 * the test data folder. A picture knows its bounds once constructed, usually without parsing; the
 * first draw or hit parses it, and its raster cache then hands out images by scale and frame
 * number. The cache tests move the frame number on by hand to imitate drawing over time, and
 * compare surface pointers to tell a reused image from a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "platform/Leaves.h"
#include "platform/RasterCache.h"

namespace {

std::string data(const std::string& name) { return std::string(TEST_DATA_DIR) + "/platform/data/" + name; }

void expectRect(const rt::Rect& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, w);
    EXPECT_DOUBLE_EQ(r.height, h);
}

TEST(PictureAsset, BoundsAreTheViewBoxElseTheSize) {
    // The view box puts the origin at the picture's centre, so code that took only the size would
    // answer 0, 0 for the corner.
    expectRect(rt::PictureAsset(data("target.svg")).bounds(), -50, -50, 100, 100);
    expectRect(rt::PictureAsset(data("sized.svg")).bounds(), 0, 0, 120, 40);
}

TEST(PictureAsset, HitsOnlyWhereItPaintsVisibly) {
    rt::PictureAsset disc(data("disc.svg"));
    struct Case {
        rt::Point p;
        bool hit;
        const char* where;
    };
    // Being inside the bounds is not enough: the corner and the faint strip both lie within them
    // and still miss. The right edge is exclusive, so x = 100 is already outside.
    const Case cases[] = {
        {{50, 50}, true, "centre of the disc"},
        {{50, 12}, true, "inside near the top edge"},
        {{5, 5}, false, "transparent corner"},
        {{50, 95}, false, "a faint strip under 10% coverage"},
        {{-1, 50}, false, "left of the bounds"},
        {{100, 50}, false, "at the right edge, outside"},
    };
    for (auto& c : cases) EXPECT_EQ(disc.hits(c.p), c.hit) << c.where;
}

// A file without a plain size on its root element is parsed at once; a broken document behind a
// plain root is found when it is parsed, and then draws and hits nothing.
TEST(PictureAsset, UnusableFilesAreContentErrorsNamingTheFile) {
    struct Case {
        const char* name;
        bool foundAtOpen;
    };
    for (const Case& c : {Case{"missing.svg", true}, Case{"unsized.svg", true}, Case{"broken.svg", false}}) {
        std::string path = data(c.name), fault;
        try {
            rt::PictureAsset asset(path);
            EXPECT_FALSE(c.foundAtOpen) << c.name << " was accepted";
            // A late fault comes back as a value instead of an exception. If there were none, the
            // empty text would fail the search for the path below.
            fault = asset.parse().value_or("");
            EXPECT_TRUE(asset.parsed());
            EXPECT_FALSE(asset.hits({5, 5}));
            // A picture that failed to parse still yields an image, so drawing code needs no
            // special case for it.
            EXPECT_FALSE(asset.raster().image({1, 1}, 1).opaque);
        } catch (const rt::ContentError& e) {
            EXPECT_TRUE(c.foundAtOpen) << c.name << " failed at open: " << e.what();
            fault = e.what();
        }
        EXPECT_NE(fault.find(path), std::string::npos) << c.name << ": " << fault;
    }
}

TEST(PictureAsset, IsParsedWhenFirstDrawnOrHit) {
    rt::PictureAsset drawn(data("target.svg")), hit(data("disc.svg"));
    EXPECT_FALSE(drawn.parsed() || hit.parsed());
    // One picture is only drawn and the other only hit, so each route has to trigger the parse by
    // itself.
    drawn.raster().image({1, 1}, 1);
    EXPECT_TRUE(hit.hits({50, 50}));
    EXPECT_TRUE(drawn.parsed() && hit.parsed());
    // A size in inches is read by the parser only.
    rt::PictureAsset inches(data("inches.svg"));
    EXPECT_TRUE(inches.parsed());
    // At 96 units to the inch, these bounds are those of a picture 1 inch by half an inch.
    expectRect(inches.bounds(), 0, 0, 96, 48);
}

TEST(PictureAsset, ImagesAreKeptPerScale) {
    rt::PictureAsset asset(data("target.svg"));
    auto& raster = asset.raster();
    uint64_t frame = 1;
    const auto& first = raster.image({2, 2}, frame);
    // The bounds are 100 units square, so scale 2 gives 200 pixels a side.
    EXPECT_EQ(first.width, 200);
    EXPECT_EQ(first.height, 200);
    EXPECT_TRUE(first.opaque);
    // The pointer is copied out so that the later comparisons do not depend on the reference
    // staying valid while the cache gains images.
    cairo_surface_t* surface = first.surface;
    EXPECT_EQ(raster.image({2, 2}, ++frame).surface, surface);  // a hit, not a new rasterisation
    // Two instances at their own scales in one frame each get an exact image.
    ++frame;
    EXPECT_EQ(raster.image({1.5, 1.5}, frame).scale, (rt::RasterScale{1.5, 1.5}));
    EXPECT_EQ(raster.image({0.6, 0.7}, frame).scale, (rt::RasterScale{0.6, 0.7}));
    // The image at scale 2 has to survive two other scales being asked for in the same frame.
    EXPECT_EQ(raster.image({2, 2}, frame).surface, surface);
}

// Every pixel with any coverage lies in one of the ink rectangles, which leave out the ring's
// inside; an image that is ink all over has none.
TEST(PictureAsset, InkRectanglesHoldEveryPixelThatShows) {
    rt::PictureAsset ring(data("ring.svg"));
    for (double scale : {1.0, 1.37, 2.0}) {
        SCOPED_TRACE(scale);
        const auto& image = ring.raster().image({scale, scale}, 1);
        ASSERT_TRUE(image.ink);
        EXPECT_LE(image.ink->size(), 12u);
        auto inked = [&](double x, double y) {
            return std::any_of(image.ink->begin(), image.ink->end(), [&](const rt::Rect& r) { return r.contains({x, y}); });
        };
        // Inside this loop the name hides the data() helper, which is usable again after the loop.
        const unsigned char* data = cairo_image_surface_get_data(image.surface);
        int stride = cairo_image_surface_get_stride(image.surface), outside = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Cairo keeps a 32-bit ARGB pixel as one native-endian word, so alpha is the top
                // byte on any machine. The stride is in bytes and may exceed four times the width,
                // so the row offset is added before the cast.
                uint32_t argb = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
                // Testing the pixel's centre keeps a point off the whole-pixel edges, where it
                // would be unclear which side owns it.
                outside += (argb >> 24) != 0 && !inked(x + 0.5, y + 0.5);
            }
        EXPECT_EQ(outside, 0);
        EXPECT_FALSE(inked(image.width / 2.0, image.height / 2.0));
        double area = 0;
        for (const auto& r : *image.ink) area += r.width * r.height;
        // One rectangle over the whole image would pass the pixel check, so the centre check and
        // this limit demand a closer fit. Overlaps count twice in the sum, which makes the limit
        // stricter, not looser.
        EXPECT_LT(area, 0.6 * image.width * image.height);
    }
    rt::PictureAsset target(data("target.svg"));
    EXPECT_FALSE(target.raster().image({1, 1}, 1).ink);
}

TEST(PictureAsset, AScaleTweenDrawsFromAFewStandInsThenSettles) {
    rt::PictureAsset asset(data("target.svg"));
    auto& raster = asset.raster();
    uint64_t frame = 1;
    raster.image({1, 1}, frame);
    std::set<std::pair<double, double>> rasterised;
    double scale = 1;
    for (int step = 1; step <= 30; ++step) {
        scale = 1 + step * 0.03;
        const auto& img = raster.image({scale, scale}, ++frame);
        // The first change of scale is not held to this range. From the second on, the image must
        // be at least as large as asked, so drawing only shrinks it, and at most the square root
        // of 2 larger: at scale 1.5, between 1.5 and about 2.12.
        if (step > 1) {
            EXPECT_GE(img.scale.x, scale);
            EXPECT_LE(img.scale.x, scale * std::sqrt(2.0));
        }
        // Distinct asked scales count the rasterisations: the 30 steps from 1.03 to 1.9 may use at
        // most three.
        rasterised.insert({img.asked.x, img.asked.y});
        EXPECT_LE(raster.imageCount(), 4u);
    }
    EXPECT_LE(rasterised.size(), 3u);
    // Asking for 1.9 again on the next frame means the tween has stopped, and then the image must
    // be exact.
    EXPECT_EQ(raster.image({scale, scale}, ++frame).scale, (rt::RasterScale{scale, scale}));
}

TEST(PictureAsset, OversizedImagesShrinkAndAreStillReused) {
    rt::PictureAsset asset(data("target.svg"));
    const auto& huge = asset.raster().image({1000, 1000}, 1);  // 100000 pixels square
    // With 100 units a side, a limit of 8192 pixels holds the scale to about 81.92, the same on
    // both axes so that the picture keeps its shape.
    EXPECT_LE(huge.width, 8192);
    EXPECT_LT(huge.scale.x, 1000);
    EXPECT_DOUBLE_EQ(huge.scale.x, huge.scale.y);
    cairo_surface_t* surface = huge.surface;
    // The image's own scale is far below 1000, so the lookup has to match the scale asked for;
    // matching the real one would rasterise again on every frame.
    EXPECT_EQ(asset.raster().image({1000, 1000}, 2).surface, surface);
}

TEST(ClickArea, HitsItsShape) {
    rt::ClickArea rect({10, 10, 40, 20}, rt::ClickArea::Shape::Rectangle);
    rt::ClickArea ellipse({10, 10, 40, 20}, rt::ClickArea::Shape::Ellipse);
    struct Case {
        rt::Point p;
        bool inRect, inEllipse;
    };
    // The ellipse is centred on 30, 20 with half axes 20 and 10. For 11, 11 the sum is (19/20)² +
    // (9/10)² = 1.71, above 1 and so outside; for 49, 20 it is 0.90, inside.
    const Case cases[] = {
        {{30, 20}, true, true},    // centre
        {{11, 11}, true, false},   // corner: inside the box, outside the ellipse
        {{49, 20}, true, true},    // near the right end of the long axis
        {{30, 31}, false, false},  // below
    };
    for (auto& c : cases) {
        EXPECT_EQ(rect.hitsContent(c.p), c.inRect) << c.p.x << "," << c.p.y;
        EXPECT_EQ(ellipse.hitsContent(c.p), c.inEllipse) << c.p.x << "," << c.p.y;
    }
}

TEST(TextField, ChangesMoveTheDisplayRevisionOnlyWhenTheyChangeSomething) {
    rt::TextField field(100, 20);
    field.setText("1:00");
    rt::TextFormat format;
    format.size = 20;
    field.setTextFormat(format);

    // The revision is one counter shared by all display objects, so the change passed in must
    // touch nothing but the field under test.
    auto moved = [](auto&& change) {
        uint64_t before = rt::DisplayObject::displayRevision();
        change();
        return rt::DisplayObject::displayRevision() != before;
    };
    EXPECT_FALSE(moved([&] { field.setText("1:00"); }));
    EXPECT_TRUE(moved([&] { field.setText("0:59"); }));
    EXPECT_EQ(field.text(), "0:59");
    EXPECT_FALSE(moved([&] { field.setTextFormat(format); }));
    format.align = rt::TextFormat::Align::Center;
    // Only the alignment differs from the format set before, so the comparison has to cover more
    // than the size.
    EXPECT_TRUE(moved([&] { field.setTextFormat(format); }));
    EXPECT_EQ(field.format().align, rt::TextFormat::Align::Center);
}

}  // namespace
