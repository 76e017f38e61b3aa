/*
 * Pins how a stage of 800 by 480 is fitted into an output and how output points are mapped back
 * onto it. One test checks the scale and the placed area, another sends points through a single
 * placement with bands above and below, and the last covers an output of no size.
 */
#include <gtest/gtest.h>

#include "platform/StagePlacement.h"

namespace {

TEST(StagePlacement, TheStageKeepsItsShapeCentredOnWholePixels) {
    struct Case {
        double width, height;
        double scale;
        rt::Rect area;
    } cases[] = {
        {800, 480, 1, {0, 0, 800, 480}},
        {1600, 960, 2, {0, 0, 1600, 960}},     // the stage's shape: filled exactly
        {900, 900, 1.125, {0, 180, 900, 540}},  // square: bands above and below
        {1600, 600, 1.25, {300, 0, 1000, 600}}, // wide: bands left and right
        {801, 480, 1, {1, 0, 800, 480}},        // a band of one pixel, not two halves
        {1001, 599, 599 / 480.0, {2, 0, 998, 599}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto p = rt::StagePlacement::fit(800, 480, c.width, c.height);
        // The scale is the smaller of the two ratios and is not rounded: for 900 by 900, 900/800 =
        // 1.125 wins over 900/480 = 1.875. Only the area is brought to whole pixels, so 1001 by
        // 599 keeps 599/480 while its width of 998.33 becomes 998.
        EXPECT_DOUBLE_EQ(p.scale, c.scale);
        EXPECT_DOUBLE_EQ(p.area.x, c.area.x);
        EXPECT_DOUBLE_EQ(p.area.y, c.area.y);
        EXPECT_DOUBLE_EQ(p.area.width, c.area.width);
        EXPECT_DOUBLE_EQ(p.area.height, c.area.height);
    }
}

TEST(StagePlacement, OutputPointsMapToTheStageAndBandsLieOutsideIt) {
    auto p = rt::StagePlacement::fit(800, 480, 900, 900);  // stage at y 180..720, 1.125 times
    struct Case {
        rt::Point output;
        bool onStage;
        rt::Point stage, clamped;
    } cases[] = {
        {{450, 450}, true, {400, 240}, {400, 240}},
        {{0, 180}, true, {0, 0}, {0, 0}},
        {{450, 100}, false, {400, -80 / 1.125}, {400, 0}},  // the band above
        {{450, 850}, false, {400, 670 / 1.125}, {400, 480}},
        {{-90, 720}, false, {-80, 480}, {0, 480}},  // a captured pointer outside the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.output.x) + "," + std::to_string(c.output.y));
        EXPECT_EQ(p.onStage(c.output), c.onStage);
        EXPECT_DOUBLE_EQ(p.toStage(c.output).x, c.stage.x);
        EXPECT_DOUBLE_EQ(p.toStage(c.output).y, c.stage.y);
        // The clamped point stops at the stage's edges, ends included: y 850 maps to about 595.6
        // and is held at 480.
        EXPECT_DOUBLE_EQ(p.toStageClamped(c.output).x, c.clamped.x);
        EXPECT_DOUBLE_EQ(p.toStageClamped(c.output).y, c.clamped.y);
    }
}

TEST(StagePlacement, NoOutputPlacesNothing) {
    auto p = rt::StagePlacement::fit(800, 480, 0, 0);
    EXPECT_TRUE(p.area.empty());
    EXPECT_FALSE(p.onStage({0, 0}));
    // Dividing by a scale of zero would give infinity here, so the mapping has to answer 0 itself.
    EXPECT_DOUBLE_EQ(p.toStage({10, 10}).x, 0);
}

}  // namespace
