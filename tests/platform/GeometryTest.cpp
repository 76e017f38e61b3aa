/*
 * Runs joinRects on a table of rectangle lists and compares the results, order included; the
 * second argument limits how many rectangles may remain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

namespace {

using R = rt::PixelRect;

TEST(JoinRects, JoinsWhatOverlapsAndPastTheMostTheCheapest) {
    struct Case {
        const char* what;
        std::vector<R> rects;
        size_t most;
        std::vector<R> joined;
    };
    // Shared edges are no overlap. In the case with a third, the first join gives 15 by 15, which
    // only then reaches the rectangle at x 12, so joining has to repeat and ends at 18 by 15.
    const Case cases[] = {
        {"apart, under the most", {{0, 0, 10, 10}, {20, 0, 10, 10}}, 4, {{0, 0, 10, 10}, {20, 0, 10, 10}}},
        {"side by side stay two", {{0, 0, 10, 10}, {10, 0, 10, 20}}, 4, {{0, 0, 10, 10}, {10, 0, 10, 20}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 4, {{0, 0, 15, 15}}},
        {"a join that overlaps a third", {{0, 0, 10, 10}, {5, 5, 10, 10}, {12, 0, 6, 3}}, 4, {{0, 0, 18, 15}}},
        {"past the most, the nearest pair", {{0, 0, 10, 10}, {12, 0, 10, 10}, {100, 100, 10, 10}}, 2,
         {{0, 0, 22, 10}, {100, 100, 10, 10}}},
        {"down to one", {{0, 0, 1, 1}, {50, 0, 1, 1}, {0, 50, 1, 1}}, 1, {{0, 0, 51, 51}}},
    };
    for (const Case& c : cases) {
        std::vector<R> rects = c.rects;
        rt::joinRects(rects, c.most);
        EXPECT_EQ(rects, c.joined) << c.what;
    }
}

}  // namespace
