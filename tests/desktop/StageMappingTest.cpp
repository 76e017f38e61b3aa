/*
 * Checks the two steps that bring a pointer to the stage: window points become output pixels by
 * the ratio of the two sizes, and output pixels become stage coordinates through the stage's
 * placement in the output.
 */
#include <gtest/gtest.h>

#include "platform/sdl/StageMapping.h"

using rt::Point;
using rt::desktop::Size;

TEST(StageMapping, WindowPointsBecomeOutputPixels) {
    struct Case {
        Point window;
        Size windowSize, outputSize;
        Point output;
    } cases[] = {
        {{600, 360}, {1200, 720}, {1200, 720}, {600, 360}},
        {{600, 360}, {1200, 720}, {2400, 1440}, {1200, 720}},  // a dense display: two pixels a point
        {{10, 10}, {0, 0}, {1, 1}, {0, 0}},                    // shrunk to nothing: no division by zero
    };
    for (const auto& c : cases) {
        Point p = rt::desktop::windowToOutput(c.window, c.windowSize, c.outputSize);
        EXPECT_DOUBLE_EQ(p.x, c.output.x) << c.window.x << "," << c.window.y;
        EXPECT_DOUBLE_EQ(p.y, c.output.y) << c.window.x << "," << c.window.y;
    }
}

TEST(StageMapping, ABandTakesNoPressButAHeldPointerKeepsToTheEdge) {
    // The scale is 900 / 800 = 1.125, so the stage is 540 high with bands of 180. The output point
    // 450,450 becomes 450 / 1.125 = 400 and (450 - 180) / 1.125 = 240.
    auto square = rt::StagePlacement::fit(800, 480, 900, 900);  // stage at y 180..720
    struct Case {
        const char* what;
        Point output;
        bool held;
        std::optional<Point> stage;
    } cases[] = {
        {"press on the stage", {450, 450}, false, Point{400, 240}},
        {"press on the band above", {450, 100}, false, std::nullopt},
        {"hover on the band below", {450, 850}, false, std::nullopt},
        {"drag over the band above", {450, 100}, true, Point{400, 0}},
        {"drag past the window's corner", {-50, 1000}, true, Point{0, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A held pointer is clamped to the stage, so -50,1000 becomes 0,480; one that is not held
        // gets no point on a band.
        auto p = rt::desktop::pointerOnStage(square, c.output, c.held);
        ASSERT_EQ(p.has_value(), c.stage.has_value());
        if (!p) continue;
        EXPECT_DOUBLE_EQ(p->x, c.stage->x);
        EXPECT_DOUBLE_EQ(p->y, c.stage->y);
    }
}
