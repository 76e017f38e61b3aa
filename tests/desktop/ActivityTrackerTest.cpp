/*
 * Feeds one tracker a run of focus and minimise changes and compares what each call reports. The
 * window counts as active while it has the focus and is not minimised, and an event comes back
 * only when that combined state flips. The steps share the tracker, so each row builds on the ones
 * before it.
 */
#include <gtest/gtest.h>

#include "platform/sdl/ActivityTracker.h"

using rt::EventType;
using rt::desktop::ActivityTracker;

TEST(ActivityTracker, ReportsOnlyRealChangesOfState) {
    enum class What { Focus, Minimised };
    struct Step {
        What what;
        bool value;
        std::optional<EventType> reported;
    } steps[] = {
        {What::Focus, true, EventType::Activate},  // the first focus is the launch's activation
        {What::Focus, true, std::nullopt},
        {What::Focus, false, EventType::Deactivate},
        {What::Minimised, true, std::nullopt},     // already inactive: no second deactivation
        {What::Focus, true, std::nullopt},         // focused but still minimised
        {What::Minimised, false, EventType::Activate},
        {What::Minimised, true, EventType::Deactivate},
        {What::Focus, false, std::nullopt},
        {What::Minimised, false, std::nullopt},    // restored without the focus
        {What::Focus, true, EventType::Activate},
    };
    ActivityTracker tracker;
    int n = 0;
    for (const Step& s : steps) {
        auto got = s.what == What::Focus ? tracker.focus(s.value) : tracker.minimised(s.value);
        EXPECT_EQ(got, s.reported) << "step " << n;
        ++n;
    }
}
