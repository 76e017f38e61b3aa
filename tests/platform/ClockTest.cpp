/*
 * Moves a clock forward by hand and checks what timers, tweens and frame ticks have done by then.
 * The timers and tweens belong to the fixture's one runtime, so a single advance call drives both,
 * and callbacks leave marks in the shared trace or a local counter. Timers and advance count in
 * milliseconds, while tween lengths are in seconds. The last test makes bare clocks of its own and
 * checks that two tick calculations agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RuntimeFixture.h"

namespace {

struct ClockSuite : RuntimeFixture {
    // The base fixture is built first, so the runtime already exists when these references bind to
    // it.
    rt::Timers& timers = runtime.clock.timers;
    rt::Tweens& tweens = runtime.clock.tweens;
    void note(const std::string& s) { trace.push_back(s); }
};

TEST_F(ClockSuite, TimersFireInTimeOrderThenStartOrder) {
    timers.setTimeout(30, [&] { note("b30"); });
    timers.setTimeout(10, [&] { note("a10"); });
    timers.setTimeout(30, [&] { note("c30"); });
    // Stops one millisecond short of both 30 ms timers, so the next call has to fire them on the
    // exact boundary.
    runtime.advance(29);
    EXPECT_EQ(trace, (std::vector<std::string>{"a10"}));
    runtime.advance(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a10", "b30", "c30"}));
    EXPECT_EQ(timers.count(), 0u);
}

TEST_F(ClockSuite, TimerStartedByACallbackNeverFiresInsideIt) {
    timers.setTimeout(10, [&] {
        note("outer in");
        // A delay of 0 is due at the same 10 ms, so the advance that runs the outer callback also
        // runs this one, after the outer has returned.
        timers.setTimeout(0, [&] { note("inner"); });
        note("outer out");
    });
    runtime.advance(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer in", "outer out", "inner"}));
}

TEST_F(ClockSuite, IntervalRepeatsUntilClearedAndLongAdvancesCatchUp) {
    int n = 0;
    rt::TimerId id = timers.setInterval(1000, [&] { ++n; });
    // Whole periods end at 1000, 2000 and 3000, so one call must fire three times; the remaining
    // 500 ms fires nothing.
    runtime.advance(3500);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(timers.active(id));
    timers.clear(id);
    runtime.advance(5000);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(timers.active(id));
}

TEST_F(ClockSuite, TimerOwnedByAGoneObjectDoesNothing) {
    auto owner = std::make_shared<rt::MovieClip>();
    int n = 0;
    timers.setTimeout(10, [&] { ++n; }, owner);
    // This drops the last strong reference only if the timer kept none of its own; otherwise the
    // callback would still run.
    owner.reset();
    runtime.advance(20);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(timers.count(), 0u);
}

TEST_F(ClockSuite, EasingsStartAtZeroEndAtOneAndBackOutOvershoots) {
    for (rt::Ease e : {rt::Ease::QuadOut, rt::Ease::SineIn, rt::Ease::BackOut, rt::Ease::Linear}) {
        EXPECT_NEAR(rt::ease(e, 0), 0, 1e-9);
        EXPECT_NEAR(rt::ease(e, 1), 1, 1e-9);
    }
    EXPECT_GT(rt::ease(rt::Ease::BackOut, 0.7), 1.0);
    EXPECT_GT(rt::ease(rt::Ease::QuadOut, 0.5), 0.5);  // fast start
    EXPECT_LT(rt::ease(rt::Ease::SineIn, 0.5), 0.5);   // slow start
}

TEST_F(ClockSuite, TweenStepsOnEveryAdvanceAndCompletesOnce) {
    auto o = std::make_shared<rt::MovieClip>();
    int done = 0;
    tweens.start(o, {.x = 100}, 0.5, rt::Ease::Linear, [&] { ++done; });
    runtime.advance(250);
    EXPECT_NEAR(o->x(), 50, 1e-6);
    // At 100 units in 500 ms, 5 ms is worth 1 unit. That is far shorter than a tick, so tweens
    // must move on advances, not on ticks.
    runtime.advance(5);
    EXPECT_NEAR(o->x(), 51, 1e-6);
    runtime.advance(1000);
    EXPECT_DOUBLE_EQ(o->x(), 100);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tweens.any());
}

TEST_F(ClockSuite, NewTweenTakesOnlyItsOwnPropertiesFromTheRunningOne) {
    auto o = std::make_shared<rt::MovieClip>();
    int firstDone = 0, secondDone = 0;
    tweens.start(o, {.x = 100, .y = 100}, 1.0, rt::Ease::Linear, [&] { ++firstDone; });
    runtime.advance(500);
    // Takes y over at 50, half way, and ends at 1000 ms together with the first tween's x.
    tweens.start(o, {.y = 0}, 0.5, rt::Ease::Linear, [&] { ++secondDone; });
    runtime.advance(500);
    EXPECT_DOUBLE_EQ(o->x(), 100);  // the first tween still owned x
    EXPECT_DOUBLE_EQ(o->y(), 0);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);
    // A tween that loses all its properties is dropped without completing.
    int lost = 0;
    tweens.start(o, {.scaleX = 2}, 1.0, rt::Ease::Linear, [&] { ++lost; });
    tweens.start(o, {.scaleX = 3}, 1.0);
    runtime.advance(2000);
    EXPECT_EQ(lost, 0);
    EXPECT_DOUBLE_EQ(o->scaleX(), 3);
}

TEST_F(ClockSuite, TweenOfAGoneTargetIsDropped) {
    auto o = std::make_shared<rt::MovieClip>();
    int done = 0;
    tweens.start(o, {.x = 10}, 0.1, rt::Ease::QuadOut, [&] { ++done; });
    o.reset();
    runtime.advance(500);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tweens.any());
}

TEST_F(ClockSuite, TicksAtTheTimelineRate) {
    runtime.advance(1000);
    EXPECT_EQ(runtime.clock.ticks(), 30u);
}

}  // namespace

// A backend that slept past ticks catches up to the last tick before an event: one tick short
// or over would move a clip a frame early or late.
TEST(ClockTicks, LastTickByAgreesWithTheTickTimesAtEveryRate) {
    for (double fps : {24.0, 30.0, 60.0}) {
        rt::Clock clock(fps);
        for (uint64_t tick = 1; tick <= 20000; ++tick) {
            double at = clock.tickTime(tick);
            ASSERT_EQ(clock.lastTickBy(at), tick) << fps << " fps";
            // The nearest double below the tick time must still give the tick before, so no
            // rounding error is tolerated.
            ASSERT_EQ(clock.lastTickBy(std::nextafter(at, 0.0)), tick - 1) << fps << " fps";
        }
        clock.advance(clock.tickTime(clock.lastTickBy(1000.0)));
        EXPECT_EQ(clock.ticks(), uint64_t(fps)) << fps << " fps";
    }
}
