/*
 * Checks that a log hands its lines over once per take, and that what it keeps stays bounded and
 * in order over a long run.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"

namespace {

TEST(Log, TakeReturnsTheLinesSinceTheLastTake) {
    rt::Log log;
    log.setQuiet(true);
    log.line("one");
    log.line("two");
    EXPECT_EQ(log.take(), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(log.recent().empty());
    log.line("three");
    EXPECT_EQ(log.take(), (std::vector<std::string>{"three"}));
}

TEST(Log, KeepsOnlyTheNewestLinesOfALongRun) {
    rt::Log log;
    log.setQuiet(true);
    const int written = 25000;
    for (int i = 0; i < written; ++i) log.line(std::to_string(i));
    const std::vector<std::string>& kept = log.recent();
    // After 25000 writes between 9000 and 10000 lines may remain, which leaves room for dropping
    // old ones in batches.
    ASSERT_LE(kept.size(), 10000u);
    ASSERT_GE(kept.size(), 9000u);
    // The newest lines, contiguous and in order.
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], std::to_string(written - int(kept.size()) + int(i)));
}

}  // namespace
