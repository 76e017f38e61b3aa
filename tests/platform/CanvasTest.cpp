#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasText.h"
#include "platform/Leaves.h"
#include "platform/Library.h"
#include "platform/Stage.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWhite = 0xffffff, kRed = 0xff0000, kBlue = 0x0000ff, kGreen = 0x00ff00;

std::string data(const std::string& name) { return std::string(TEST_DATA_DIR) + "/platform/data/" + name; }

// A content folder with only a manifest: white stage, the game's font.
struct CanvasTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("eh-canvas-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    rt::Library library;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(800, 480);
    std::shared_ptr<const rt::PictureAsset> target = std::make_shared<rt::PictureAsset>(data("target.svg"));

    CanvasTest() { load("#ffffff"); }
    ~CanvasTest() override { fs::remove_all(dir); }

    void load(const std::string& background) {
        fs::create_directories(dir);
        std::string font = fs::absolute(std::string(TEST_DATA_DIR) + "/../content/fonts/font2.ttf").string();
        std::ofstream(dir / "manifest.json") << R"({"stage":{"width":800,"height":480,"background":")" << background
                                             << R"("},"fonts":{"font2":")" << font << R"("}})";
        library = rt::Library();
        library.load(dir);
    }

    std::shared_ptr<rt::Picture> add(std::shared_ptr<const rt::PictureAsset> asset, double x, double y,
                                     rt::DisplayObject* parent = nullptr) {
        auto p = std::make_shared<rt::Picture>(std::move(asset));
        p->setPosition(x, y);
        (parent ? parent : stage.get())->addChild(p);
        return p;
    }
    std::shared_ptr<rt::TextField> addText(const std::string& text, double x, double y, double w, double h) {
        auto t = std::make_shared<rt::TextField>(w, h);
        rt::TextFormat f;
        f.size = 20;
        t->setTextFormat(f);
        t->setText(text);
        t->setPosition(x, y);
        stage->addChild(t);
        return t;
    }

    // Pixels, alpha included, where `canvas` differs from the stage drawn whole at its size.
    int differingFromWhole(const rt::Canvas& canvas) {
        rt::Canvas whole(library, canvas.width(), canvas.height());
        whole.render(*stage);
        int differing = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                differing += canvas.pixels()[y * canvas.stride() / 4 + x] != whole.pixels()[y * whole.stride() / 4 + x];
        return differing;
    }
};

uint32_t pixel(const rt::Canvas& c, int x, int y) {
    return c.pixels()[static_cast<size_t>(y) * (c.stride() / 4) + x] & 0xffffff;
}

// Channel by channel, within a few levels of rounding.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift : {16, 8, 0}) {
        int a = (actual >> shift) & 0xff, e = (expected >> shift) & 0xff;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Pixels in the rectangle darker than mid grey.
int darkPixels(const rt::Canvas& c, int x0, int y0, int x1, int y1) {
    int dark = 0;
    for (int y = std::max(0, y0); y < std::min(c.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.width(), x1); ++x) dark += (pixel(c, x, y) & 0xff) < 0x80;
    return dark;
}

TEST_F(CanvasTest, PlacesPicturesAtTheOutputScale) {
    add(target, 200, 100);  // red 150..250 x 50..150, blue 180..220 x 80..120 on the stage
    struct Size {
        int w, h;
    };
    for (Size size : {Size{800, 480}, Size{1600, 960}, Size{1000, 480}}) {
        rt::Canvas canvas(library, size.w, size.h);
        ASSERT_TRUE(canvas.render(*stage));
        rt::Matrix toOutput = canvas.placement().toOutput();
        auto at = [&](double x, double y) {
            rt::Point p = toOutput.apply({x, y});
            return pixel(canvas, int(p.x), int(p.y));
        };
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        EXPECT_TRUE(near(at(160, 60), kRed));
        EXPECT_TRUE(near(at(249, 149), kRed));
        EXPECT_TRUE(near(at(200, 100), kBlue));
        EXPECT_TRUE(near(at(181, 81), kBlue));
        EXPECT_TRUE(near(at(178, 100), kRed));
        EXPECT_TRUE(near(at(148, 100), kWhite));
        EXPECT_TRUE(near(at(251, 100), kWhite));
        EXPECT_TRUE(near(at(200, 48), kWhite));
        EXPECT_TRUE(near(at(200, 152), kWhite));
    }
}

TEST_F(CanvasTest, TheStageKeepsItsShapeBetweenBandsOfTheBackground) {
    load("#123456");
    add(std::make_shared<rt::PictureAsset>(data("room.svg")), 0, 0);  // opaque green over the stage
    auto disc = add(std::make_shared<rt::PictureAsset>(data("disc.svg")), 350, 190);  // radius 40 at (400, 240)
    constexpr uint32_t kDisc = 0x336699, kBackground = 0x123456;
    struct Size {
        int w, h;
    };
    for (Size size : {Size{900, 900}, Size{1600, 600}, Size{800, 480}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        rt::Canvas canvas(library, size.w, size.h);
        // Two frames at one scale: the pictures get their exact rasters, as in play.
        for (double x : {351, 350}) {
            disc->setX(x);
            canvas.render(*stage);
        }
        const rt::StagePlacement& placement = canvas.placement();
        const rt::Rect& area = placement.area;
        int midX = size.w / 2, midY = size.h / 2;
        // The room replaces the stage's background; the bands still get theirs.
        if (area.y > 0) {
            EXPECT_TRUE(near(pixel(canvas, midX, int(area.y) - 1), kBackground));
            EXPECT_TRUE(near(pixel(canvas, midX, int(area.bottom())), kBackground));
        }
        if (area.x > 0) {
            EXPECT_TRUE(near(pixel(canvas, int(area.x) - 1, midY), kBackground));
            EXPECT_TRUE(near(pixel(canvas, int(area.right()), midY), kBackground));
        }
        EXPECT_TRUE(near(pixel(canvas, int(area.x), int(area.y)), kGreen));
        EXPECT_TRUE(near(pixel(canvas, int(area.right()) - 1, int(area.bottom()) - 1), kGreen));
        // A circle stays round: as wide as it is tall, at the stage's scale.
        rt::Point centre = placement.toOutput().apply({400, 240});
        int across = 0, down = 0;
        for (int x = 0; x < size.w; ++x) across += near(pixel(canvas, x, int(centre.y)), kDisc, 40);
        for (int y = 0; y < size.h; ++y) down += near(pixel(canvas, int(centre.x), y), kDisc, 40);
        EXPECT_NEAR(across, 80 * placement.scale, 2);
        EXPECT_NEAR(down, 80 * placement.scale, 2);
    }
}

TEST_F(CanvasTest, FollowsScaleRotationAndNesting) {
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setPosition(400, 240);
    clip->setScale(2);
    stage->addChild(clip);
    auto p = add(target, 0, 0, clip.get());
    p->setRotation(45);  // a diamond reaching 141 stage pixels from the centre
    auto mirrored = add(target, 700, 240);
    mirrored->setScaleX(-0.5);  // red 675..725, blue 690..710
    rt::Canvas canvas(library, 800, 480);
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 689, 240), kRed));
    EXPECT_TRUE(near(pixel(canvas, 691, 240), kBlue));
    EXPECT_TRUE(near(pixel(canvas, 709, 240), kBlue));
    EXPECT_TRUE(near(pixel(canvas, 711, 240), kRed));
    EXPECT_TRUE(near(pixel(canvas, 726, 240), kWhite));
    EXPECT_TRUE(near(pixel(canvas, 400, 240), kBlue));
    EXPECT_TRUE(near(pixel(canvas, 400 + 120, 240), kRed));   // along an axis, inside the diamond
    EXPECT_TRUE(near(pixel(canvas, 400 + 90, 240 + 90), kWhite));  // a corner of the unrotated square
}

TEST_F(CanvasTest, AlphaMultipliesDownAndHiddenObjectsDrawNothing) {
    auto fade = std::make_shared<rt::MovieClip>();
    stage->addChild(fade);
    auto half = add(target, 200, 100, fade.get());
    auto hidden = add(target, 500, 100);
    hidden->setVisible(false);
    auto clear = add(target, 500, 300);
    clear->setAlpha(0);
    fade->setAlpha(0.5);
    half->setAlpha(0.5);
    rt::Canvas canvas(library, 800, 480);
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 160, 60), 0xffbfbf));  // red at a quarter over white
    EXPECT_TRUE(near(pixel(canvas, 500, 100), kWhite));
    EXPECT_TRUE(near(pixel(canvas, 500, 300), kWhite));
}

TEST_F(CanvasTest, AFadingContainerFadesItsChildrenAsOne) {
    auto fade = std::make_shared<rt::MovieClip>();
    stage->addChild(fade);
    auto room = std::make_shared<rt::PictureAsset>(data("room.svg"));
    add(target, 200, 100, fade.get());
    add(room, 0, 0, fade.get())->setScale(0.1);  // green 0..80 x 0..48, not over the target
    add(target, 220, 100, fade.get());          // over the first: its blue must not show through
    fade->setAlpha(0.5);
    rt::Canvas canvas(library, 800, 480);
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 190, 100), 0xff8080));  // the top target's red at half, no blue beneath
    EXPECT_TRUE(near(pixel(canvas, 230, 100), 0x8080ff));
    EXPECT_TRUE(near(pixel(canvas, 40, 24), 0x80ff80));
}

TEST_F(CanvasTest, ClipRectCutsTheSubtree) {
    auto window = std::make_shared<rt::MovieClip>();
    window->setPosition(100, 0);
    window->setClipRect(rt::Rect{0, 0, 100, 480});  // stage x 100..200
    stage->addChild(window);
    add(target, 100, 100, window.get());  // red 150..250 on the stage
    rt::Canvas canvas(library, 1600, 960);
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 2 * 160, 2 * 60), kRed));
    EXPECT_TRUE(near(pixel(canvas, 2 * 199, 2 * 60), kRed));
    EXPECT_TRUE(near(pixel(canvas, 2 * 201, 2 * 60), kWhite));
    EXPECT_TRUE(near(pixel(canvas, 2 * 240, 2 * 60), kWhite));
}

TEST_F(CanvasTest, AnOpaqueRoomReplacesTheBackgroundAndTheFrameBefore) {
    load("#123456");
    rt::Canvas canvas(library, 800, 480);
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 10, 10), 0x123456));
    auto room = add(std::make_shared<rt::PictureAsset>(data("room.svg")), 0, 0);
    auto item = add(target, 200, 100);
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 10, 10), kGreen));
    EXPECT_TRUE(near(pixel(canvas, 200, 100), kBlue));
    stage->removeChild(item.get());
    room->setX(400);  // now half the stage shows the background again
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 200, 100), 0x123456));
    EXPECT_TRUE(near(pixel(canvas, 500, 100), kGreen));
}

// An opaque picture over part of the stage, as a room beside the bar: a picture moving over it,
// then across its edge, then off it, is drawn again over the room alone where the room holds
// the damage, and over the background where it does not.
TEST_F(CanvasTest, AMoveOverAnOpaqueRoomBesideTheStagesEdgeComesOutAsAWholeFrame) {
    load("#123456");
    add(std::make_shared<rt::PictureAsset>(data("room.svg")), 100, 0);  // x 100..800 of the stage
    auto item = add(target, 400, 200);
    rt::Canvas canvas(library, 1600, 960);  // the room's image fills whole pixels: it is opaque
    ASSERT_TRUE(canvas.render(*stage));
    for (double x : {300.0, 120.0, 60.0, 300.0}) {
        SCOPED_TRACE(x);
        item->setX(x);
        ASSERT_TRUE(canvas.render(*stage));
        EXPECT_EQ(differingFromWhole(canvas), 0);
    }
}

TEST_F(CanvasTest, GlowLightsANarrowRingUntilFiltersAreCleared) {
    load("#000000");
    auto p = add(target, 200, 100);  // red up to x 250
    p->setFilters({"glow"});
    rt::Canvas canvas(library, 800, 480);
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 200, 100), kBlue));
    EXPECT_GT(pixel(canvas, 251, 100) & 0xff, 0x20u);
    EXPECT_TRUE(near(pixel(canvas, 260, 100), 0));
    p->setFilters({});
    canvas.render(*stage);
    EXPECT_TRUE(near(pixel(canvas, 251, 100), 0));
}

TEST_F(CanvasTest, RendersOnlyWhenSomethingChanged) {
    auto p = add(target, 200, 100);
    rt::Canvas canvas(library, 800, 480);
    EXPECT_TRUE(canvas.render(*stage));
    EXPECT_FALSE(canvas.render(*stage));
    p->setX(300);
    EXPECT_TRUE(canvas.render(*stage));
    EXPECT_TRUE(near(pixel(canvas, 300, 100), kBlue));
    EXPECT_FALSE(canvas.render(*stage));
    canvas.resize(400, 240);
    EXPECT_EQ(canvas.width(), 400);
    EXPECT_TRUE(canvas.render(*stage));
    EXPECT_TRUE(near(pixel(canvas, 150, 50), kBlue));
}

// Frames drawn only where something changed pass over the subtrees where nothing did. Each step
// changes the tree at another depth or in another way, with the other subtrees left standing;
// every frame must come out as one drawn whole.
TEST_F(CanvasTest, AChangeAnywhereInANestedTreeReachesTheFrame) {
    auto makeBox = [](rt::DisplayObject& parent, double x, double y) {
        auto box = std::make_shared<rt::MovieClip>();
        box->setPosition(x, y);
        parent.addChild(box);
        return box;
    };
    auto outer = makeBox(*stage, 100, 50);
    auto inner = makeBox(*outer, 50, 50);
    auto deep = add(target, 0, 0, inner.get());
    auto beside = add(target, 150, 0, inner.get());
    auto other = makeBox(*stage, 500, 200);
    auto lone = add(target, 0, 0, other.get());
    auto label = std::make_shared<rt::TextField>(200, 30);
    label->setText("Deep");
    inner->addChild(label);
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Step> steps{
        {"a picture two containers down moves", [&] { deep->setX(30); }},
        {"the outer container moves its subtree", [&] { outer->setY(120); }},
        {"the inner container turns", [&] { inner->setRotation(20); }},
        {"a text two containers down changes", [&] { label->setText("Deeper"); }},
        // Turned pictures drawn through a fade come out of cairo a level apart wherever the
        // fade's group begins, and that follows the damage.
        {"it turns back", [&] { inner->setRotation(0); }},
        {"two pictures in a container change places", [&] { inner->moveToTop(deep.get()); }},
        {"the outer container fades", [&] { outer->setAlpha(0.5); }},
        {"the outer container is cut", [&] { outer->setClipRect(rt::Rect{0, 0, 120, 400}); }},
        {"a picture goes to another container", [&] { other->addChild(beside); }},
        {"the two top containers change places", [&] { stage->moveToTop(outer.get()); }},
        {"a picture deep down is hidden", [&] { deep->setVisible(false); }},
        {"a picture leaves its container", [&] { other->removeChild(lone.get()); }},
        {"a container is hidden", [&] { other->setVisible(false); }},
        {"it shows again", [&] { other->setVisible(true); }},
    };
    rt::Canvas canvas(library, 1096, 658);
    ASSERT_TRUE(canvas.render(*stage));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        ASSERT_TRUE(canvas.render(*stage));
        EXPECT_FALSE(canvas.damage().empty());
        EXPECT_EQ(differingFromWhole(canvas), 0);
    }
}

// A ring fading over a picture, with a text in its hole whose box reaches the ring: the frame
// draws again only around the ring's ink, neither its hole nor the text's glyphs, and comes out
// as a frame drawn whole, at the stage's scale and between pixels.
TEST_F(CanvasTest, AFadingRingDrawsOnlyAroundItsInk) {
    auto ring = std::make_shared<rt::PictureAsset>(data("ring.svg"));
    add(target, 300, 150);  // red 250..350 x 100..200 on the stage
    auto halo = add(ring, 200, 100);  // its stroke 6..14 in from the edges of 200..400 x 100..200
    auto text = addText("Hi", 205, 135, 190, 30);
    rt::TextFormat centred = text->format();
    centred.align = rt::TextFormat::Align::Center;
    text->setTextFormat(centred);
    struct Size {
        int w, h;
    };
    for (Size size : {Size{800, 480}, Size{1096, 658}}) {
        SCOPED_TRACE(size.w);
        // The first frame makes the ring's image; what it drew is known from the second on.
        rt::Canvas canvas(library, size.w, size.h);
        for (double alpha : {1.0, 0.8, 0.5}) {
            halo->setAlpha(alpha);
            ASSERT_TRUE(canvas.render(*stage));
        }
        const auto& place = canvas.placement();
        auto onOutput = [&](double x, double y) {
            return std::pair<int, int>(int(place.area.x + x * place.scale), int(place.area.y + y * place.scale));
        };
        auto damaged = [&](double x, double y) {
            auto [px, py] = onOutput(x, y);
            return std::any_of(canvas.damage().begin(), canvas.damage().end(), [&](const rt::PixelRect& r) {
                return px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height;
            });
        };
        EXPECT_TRUE(damaged(210, 150));   // on the ring's left stroke
        EXPECT_TRUE(damaged(300, 110));   // on its top stroke
        EXPECT_FALSE(damaged(240, 150));  // its hole
        for (double x = 285; x <= 315; x += 5)  // the glyphs
            for (double y = 140; y <= 160; y += 5) EXPECT_FALSE(damaged(x, y)) << x << ", " << y;
        EXPECT_EQ(differingFromWhole(canvas), 0);
    }
}

// A glow lights the damage from ink outside it: a picture fading just past a glowing ring's ink,
// at a few distances, comes out as in a frame drawn whole.
TEST_F(CanvasTest, AGlowReachesTheDamageFromInkOutsideIt) {
    auto ring = std::make_shared<rt::PictureAsset>(data("ring.svg"));
    add(ring, 200, 100)->setFilters({"glow"});  // its stroke from about 105.5 on the stage
    auto fading = add(target, 300, 0);
    for (double bottom = 100; bottom <= 106; bottom += 0.5) {
        SCOPED_TRACE(bottom);
        fading->setY(bottom - 50);
        rt::Canvas canvas(library, 800, 480);
        for (double alpha : {1.0, 0.8, 0.5}) {
            fading->setAlpha(alpha);
            ASSERT_TRUE(canvas.render(*stage));
        }
        EXPECT_EQ(differingFromWhole(canvas), 0);
    }
}

// A text that changes, as the game's clock does, draws again where its glyphs were and are, not
// over its whole box; each frame still comes out as one drawn whole.
TEST_F(CanvasTest, AChangingTextDrawsAgainOnlyWhereItsGlyphsWereAndAre) {
    add(target, 80, 90);  // under the text's box, so that what is drawn again shows
    auto clock = addText("00:09", 100, 100, 300, 40);
    rt::TextFormat format = clock->format();
    format.align = rt::TextFormat::Align::Right;
    clock->setTextFormat(format);
    struct Step {
        const char* text;
        bool short_;  // it and the text before it fill well under half of the box
    };
    const Step steps[] = {{"00:10", true}, {"00:11", true}, {"", true},           {"1:00:00", true},
                          {"A much wider line of text", false}, {"00:12", false}};
    for (auto [w, h] : {std::pair{800, 480}, std::pair{1096, 658}}) {
        SCOPED_TRACE(w);
        rt::Canvas canvas(library, w, h);
        ASSERT_TRUE(canvas.render(*stage));
        clock->setText("00:09");
        canvas.render(*stage);
        double boxPixels = 300 * 40 * canvas.placement().scale * canvas.placement().scale;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.text);
            clock->setText(step.text);
            ASSERT_TRUE(canvas.render(*stage));
            double drawn = 0;
            for (const auto& r : canvas.damage()) drawn += double(r.width) * r.height;
            if (step.short_) {
                EXPECT_LT(drawn, boxPixels / 2);
            }
            EXPECT_EQ(differingFromWhole(canvas), 0);
        }
    }
}

TEST_F(CanvasTest, TextStaysInsideItsBox) {
    addText("Hello 42", 100, 100, 200, 40);
    rt::Canvas canvas(library, 800, 480);
    canvas.render(*stage);
    EXPECT_GT(darkPixels(canvas, 100, 100, 300, 140), 50);
    EXPECT_EQ(darkPixels(canvas, 0, 0, 800, 100), 0);
    EXPECT_EQ(darkPixels(canvas, 0, 140, 800, 480), 0);
    EXPECT_EQ(darkPixels(canvas, 0, 0, 100, 480), 0);
    EXPECT_EQ(darkPixels(canvas, 300, 0, 800, 480), 0);
}

TEST_F(CanvasTest, TextAlignsInItsWidth) {
    struct Case {
        rt::TextFormat::Align align;
        int leftThird, middleThird, rightThird;  // 1: ink expected there, 0: none
    };
    const Case cases[] = {
        {rt::TextFormat::Align::Left, 1, 0, 0},
        {rt::TextFormat::Align::Center, 0, 1, 0},
        {rt::TextFormat::Align::Right, 0, 0, 1},
    };
    for (auto& c : cases) {
        stage = std::make_shared<rt::Stage>(800, 480);
        auto t = addText("ab", 0, 0, 600, 40);
        auto f = t->format();
        f.align = c.align;
        t->setTextFormat(f);
        rt::Canvas canvas(library, 800, 480);
        canvas.render(*stage);
        SCOPED_TRACE(int(c.align));
        EXPECT_EQ(darkPixels(canvas, 0, 0, 200, 40) > 0, bool(c.leftThird));
        EXPECT_EQ(darkPixels(canvas, 200, 0, 400, 40) > 0, bool(c.middleThird));
        EXPECT_EQ(darkPixels(canvas, 400, 0, 600, 40) > 0, bool(c.rightThird));
    }
}

TEST_F(CanvasTest, MultilineTextWrapsAndSingleLineDoesNot) {
    const std::string words = "one two three four five six seven eight";
    auto single = addText(words, 0, 0, 120, 200);
    auto wrapped = addText(words, 400, 0, 120, 200);
    wrapped->multiline = true;
    rt::Canvas canvas(library, 800, 480);
    canvas.render(*stage);
    EXPECT_GT(darkPixels(canvas, 0, 0, 120, 30), 0);
    EXPECT_EQ(darkPixels(canvas, 0, 30, 120, 200), 0);
    EXPECT_GT(darkPixels(canvas, 400, 60, 520, 200), 0);  // third line and beyond
}

TEST_F(CanvasTest, TextWithoutAUsableFontDrawsNothing) {
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / "fonts" / "bad.ttf") << "not a font";
    std::ofstream(dir / "manifest.json") << R"({"fonts":{"font2":"fonts/bad.ttf"}})";
    library = rt::Library();
    library.load(dir);
    addText("Hello", 0, 0, 200, 40);
    rt::Library empty;
    for (const rt::Library* lib : {&library, &empty}) {
        rt::Canvas canvas(*lib, 800, 480);
        EXPECT_TRUE(canvas.render(*stage));
        EXPECT_EQ(darkPixels(canvas, 0, 0, 800, 480), 0);
    }
}

TEST_F(CanvasTest, WritesAReadablePng) {
    add(target, 200, 100);
    rt::Canvas canvas(library, 400, 240);
    canvas.render(*stage);
    fs::path file = dir / "snaps" / "deeper" / "frame.png";
    ASSERT_TRUE(canvas.writePng(file));
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 400);
    EXPECT_EQ(cairo_image_surface_get_height(png), 240);
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) +
                                                  50 * cairo_image_surface_get_stride(png));
    EXPECT_TRUE(near(row[100] & 0xffffff, kBlue));
    cairo_surface_destroy(png);
}

TEST(TextLayout, BreaksLinesAndWraps) {
    auto tenPerChar = [](const std::string& s) { return 10.0 * s.size(); };
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        double width;
        bool multiline;
        Lines lines;
    };
    const Case cases[] = {
        {"one two three", 60, false, {"one two three"}},
        {"one\ntwo", 60, false, {"one two"}},
        {"one two three", 70, true, {"one two", "three"}},
        {"one two three", 130, true, {"one two three"}},
        {"a\r\nb\rc\n\nd", 100, true, {"a", "b", "c", "", "d"}},
        {"extraordinary x", 50, true, {"extraordinary", "x"}},
        {"", 50, true, {""}},
    };
    for (auto& c : cases) EXPECT_EQ(rt::layoutLines(c.text, c.width, c.multiline, tenPerChar), c.lines) << c.text;
}

TEST(TextLayout, KeepsValidUtf8AndReplacesTheRest) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain 0:59", "plain 0:59"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x91", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x91"},
        {"cut \xe2\x82", "cut ??"},
        {"stray \x80 byte", "stray ? byte"},
        {"overlong \xc0\xaf", "overlong ??"},
        {"surrogate \xed\xa0\x80", "surrogate ???"},
    };
    for (auto& c : cases) EXPECT_EQ(rt::validUtf8(c.in), c.out) << c.in;
}

}  // namespace
