#include <gtest/gtest.h>

#include "platform/sdl/StageMapping.h"

using rt::Point;
using rt::desktop::Size;

TEST(StageMapping, WindowPointsScaleToTheStageOnEachAxis) {
    struct Case {
        Point window;
        Size windowSize;
        Point stage;
    } cases[] = {
        {{600, 360}, {1200, 720}, {400, 240}},   // same aspect: centre to centre
        {{0, 0}, {1200, 720}, {0, 0}},
        {{1200, 720}, {1200, 720}, {800, 480}},  // far corner
        {{500, 240}, {1000, 480}, {400, 240}},   // wider window: only x squeezes
        {{400, 480}, {800, 960}, {400, 240}},    // taller window: only y squeezes
        {{-30, 900}, {1200, 720}, {-20, 600}},   // a captured pointer outside the window stays outside
        {{10, 10}, {0, 0}, {0, 0}},              // shrunk to nothing: no division by zero
    };
    for (const auto& c : cases) {
        Point p = rt::desktop::windowToStage(c.window, c.windowSize, 800, 480);
        EXPECT_DOUBLE_EQ(p.x, c.stage.x) << c.window.x << "," << c.window.y;
        EXPECT_DOUBLE_EQ(p.y, c.stage.y) << c.window.x << "," << c.window.y;
    }
}

TEST(StageMapping, OpeningSizeKeepsItsAspectWhenShrunkToTheDisplay) {
    struct Case {
        Size wanted, usable, expected;
    } cases[] = {
        {{1200, 720}, {1920, 1080}, {1200, 720}},  // fits: unchanged, never grown
        {{1200, 720}, {1000, 1080}, {1000, 600}},  // too wide
        {{1200, 720}, {1920, 540}, {900, 540}},    // too tall
        {{1200, 720}, {600, 300}, {500, 300}},     // both: the tighter side wins
        {{1200, 720}, {0, 0}, {1200, 720}},        // no display information
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::desktop::fitInside(c.wanted, c.usable), c.expected)
            << c.usable.width << "x" << c.usable.height;
}
