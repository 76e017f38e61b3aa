// The puzzles of several working parts: the study's two-lock chest, the living room's chest of
// three drawers and the bath taps, each through its stages and reopened at each of them.
#include <initializer_list>

#include "InventoryFixture.h"

namespace {

// Drives the puzzles by drops and taps on a running game and reads the outcome from the object
// clips, the MyVar flags and the item bar. The reopening tests set flags first and let `show`
// build the close-up from them; the others play on from a shown close-up, stepping the runtime a
// tick at a time so that the input lock can be checked along an animation. The flags are static
// and outlive a close-up, so tests that loop over cases reset them before each. Expected frames
// and labels are those of the content's timelines and have to change with them.
constexpr double kTick = 1000.0 / 60;

// `show` has to come first: it stores the paths of the hotspot and its object, and helpers such as
// `box` and `part` look the clip up by path on each call. They therefore follow the close-up
// opened last, while a pointer kept from an earlier `show` still means the earlier clip.
struct Compound : InventoryFixture {
    // Enters the view and opens the close-up with a tap, so its object clip is made anew.
    rt::MovieClip* show(const std::string& view, int hotspot, std::initializer_list<bool*> flags = {}) {
        // Set before the view is entered, because the object takes its starting stage from the
        // flags. Flags are only turned on here, so those set earlier in a test still hold unless
        // it resets them.
        for (bool* f : flags) *f = true;
        enterView(view);
        spot_ = house::hotspot(wrapperOf(view), hotspot);
        box_ = house::closeUpObject(wrapperOf(view), hotspot);
        tap(spot_);
        wait(20);
        // A hotspot the flags made inert opens only as a continued game reopens its close-up.
        if (clip(spot_)->currentFrame() != 2) openCloseUp(spot_);
        return box();
    }
    // The wrapper's number is the view's place in the list plus one: "main" gives "dor1" and "f5"
    // gives "dor6". An unknown view gives an empty string.
    static std::string wrapperOf(const std::string& view) {
        const char* views[] = {"main", "f1", "f2", "f3", "f4", "f5"};
        for (int i = 0; i < 6; ++i)
            if (view == views[i]) return "dor" + std::to_string(i + 1);
        return "";
    }
    const std::string& boxPath() const { return box_; }
    rt::MovieClip* box() { return clip(boxPath()); }
    rt::MovieClip* part(const std::string& name) { return clip(boxPath() + "." + name); }
    bool partShown(const std::string& name) { return shown(boxPath() + "." + name); }
    // A child of the object clip that the content leaves unnamed, by its class.
    rt::MovieClip* unnamed(const std::string& className) {
        for (auto& c : box()->children())
            if (c->className == className) return dynamic_cast<rt::MovieClip*>(c.get());
        return nullptr;
    }
    // Presses the centre of the object's bounds, but first asks the stage what lies there. Unless
    // the hit falls on the object or inside it, nothing is pressed and the result is false, so a
    // missing or covered object reads as not tappable and the press reaches nothing else.
    bool tapOn(rt::DisplayObject* o) {
        if (!o) return false;
        rt::Point p = o->getBounds(nullptr).centre();
        if (!o->contains(stage().hitTarget(p))) return false;
        stage().pointerDown(p);
        stage().pointerUp(p);
        return true;
    }
    // Advances display steps until the clip shows the frame; false if it never does.
    bool until(rt::MovieClip& c, int frame) {
        // At 60 steps a second, 600 steps are ten seconds of play; the limit makes an animation
        // that never arrives fail instead of hanging the test.
        for (int step = 0; step < 600 && c.currentFrame() != frame; ++step) runtime->advance(kTick);
        return c.currentFrame() == frame;
    }
    // Steps through an animation from its current frame to `last`, checking the input lock is on
    // at every frame before `last`.
    void expectLockedBefore(rt::MovieClip& c, int last) {
        // The lock is read before each step, so frame `last` itself is not covered. The loop also
        // ends when the clip stops early, and the frame check after it then fails.
        for (int step = 0; step < 600 && c.isPlaying() && c.currentFrame() < last; ++step) {
            EXPECT_FALSE(inputOn()) << "input is free on frame " << c.currentFrame();
            runtime->advance(kTick);
        }
        EXPECT_EQ(c.currentFrame(), last);
    }
    // ... and off again at `last`.
    void expectLockedUntil(rt::MovieClip& c, int last) {
        expectLockedBefore(c, last);
        EXPECT_TRUE(inputOn()) << "input still locked on frame " << last;
    }
    // All three properties must be set, so a false answer does not tell which one is missing; a
    // null object counts as not armed.
    bool armed(rt::DisplayObject* o) { return o && o->buttonMode && o->useHandCursor && !o->tabEnabled; }

    std::string spot_;  // the hotspot whose close-up `show` opened
    std::string box_;   // its object
};

// ---- The two-lock chest of the study -------------------------------------------------------

struct ChestCase {
    const char* state;
    // An initializer_list does not own its elements: they live as long as the row whose braces
    // wrote them. Rows therefore have to be initialised in place, as the case tables do.
    std::initializer_list<bool*> flags;
    const char* shows;  // frame or label the chest rests on
    bool d1, d2;        // slot pictures, on "a3"
    int c1, c2;         // the locks' frames, on "a4"
};

TEST_F(Compound, TheChestReopensOnTheFurthestStageReached) {
    using V = MyVar;
    // Either part may go in first, and only both together bring the chest to "a4". There a lock
    // whose flag is set rests on frame 8, past its opening, and the other on frame 1.
    const ChestCase cases[] = {
        {"closed", {}, "1", false, false, 1, 1},
        {"opened", {&V::hook_hit}, "a3", false, false, 1, 1},
        {"first part in", {&V::hook_hit, &V::lock1_hit}, "a3", true, false, 1, 1},
        {"second part in", {&V::hook_hit, &V::lock2_hit}, "a3", false, true, 1, 1},
        {"both parts in", {&V::hook_hit, &V::lock1_hit, &V::lock2_hit}, "a4", false, false, 1, 1},
        {"left lock open", {&V::hook_hit, &V::lock1_hit, &V::lock2_hit, &V::lock1}, "a4", false, false, 8, 1},
        {"right lock open", {&V::hook_hit, &V::lock1_hit, &V::lock2_hit, &V::lock2}, "a4", false, false, 1, 8},
        {"both open", {&V::hook_hit, &V::lock1_hit, &V::lock2_hit, &V::lock1, &V::lock2}, "a4", false, false, 8, 8},
    };
    for (const ChestCase& c : cases) {
        SCOPED_TRACE(c.state);
        MyVar::reset_fun();
        rt::MovieClip* chest = show("f1", 7, c.flags);
        ASSERT_NE(chest, nullptr);
        // Made a std::string so that the comparisons below compare text and not pointers. "1"
        // stands for a frame number; the other values are labels.
        std::string shows = c.shows;
        if (shows == "1") EXPECT_EQ(chest->currentFrame(), 1);
        else EXPECT_EQ(chest->currentLabel(), shows);
        EXPECT_FALSE(chest->isPlaying());
        EXPECT_TRUE(inputOn()) << "a restore plays no animation";
        if (shows == "a3") {
            EXPECT_EQ(partShown("d1"), c.d1);
            EXPECT_EQ(partShown("d2"), c.d2);
        }
        // The locks exist on the earlier stages too, so they are read in every case: until "a4"
        // they stay on frame 1 and unarmed.
        EXPECT_EQ(part("c1")->currentFrame(), c.c1);
        EXPECT_EQ(part("c2")->currentFrame(), c.c2);
        bool locksShown = shows == "a4";
        EXPECT_EQ(armed(part("c1")), locksShown);
        EXPECT_EQ(armed(part("c2")), locksShown);
    }
}

TEST_F(Compound, TheChestOpensWithTheHookTakesBothPartsAndItsLocksClickOpen) {
    // Item 18 is the hook, 25 fills slot d1 and 2 fills slot d2; they are used in that order, not
    // in the order given.
    give(2);
    give(25);
    give(18);
    rt::MovieClip* chest = show("f1", 7);
    ASSERT_TRUE(drop(18, boxPath() + ".hit"));
    EXPECT_TRUE(MyVar::hook_hit);
    EXPECT_EQ(chest->currentFrame(), 2);
    // Only the lock is checked here. Whether input is free again is asked further down, once the
    // hook has had time to return to the bar.
    expectLockedBefore(*chest, 23);
    wait(kFlightAndLayout);
    EXPECT_TRUE(holds(18)) << "the hook comes back for the kitchen cupboard";
    EXPECT_TRUE(bar(18)->visible());
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(chest->currentLabel(), "a3");
    EXPECT_FALSE(chest->isPlaying());

    wait(400);
    ASSERT_TRUE(drop(25, boxPath() + ".hit"));
    EXPECT_TRUE(partShown("d1"));
    EXPECT_FALSE(partShown("d2"));
    wait(400);
    ASSERT_TRUE(drop(2, boxPath() + ".hit"));
    EXPECT_EQ(chest->currentLabel(), "a4");
    EXPECT_FALSE(holds(25) || holds(2));

    for (auto [lock, flag] : {std::pair{"c1", &MyVar::lock1}, std::pair{"c2", &MyVar::lock2}}) {
        SCOPED_TRACE(lock);
        wait(400);
        ASSERT_TRUE(tap(boxPath() + "." + lock));
        EXPECT_TRUE(*flag);
        EXPECT_EQ(part(lock)->currentFrame(), 2);
        expectLockedUntil(*part(lock), 7);
        runtime->advance(kTick * 2);
        // This "a3" is a label on the lock's own timeline; the chest stays on its "a4", as the
        // last check confirms.
        EXPECT_EQ(part(lock)->currentLabel(), "a3");
        EXPECT_FALSE(part(lock)->isPlaying());
    }
    EXPECT_EQ(chest->currentLabel(), "a4");
}

TEST_F(Compound, AClickOnAnOpenLockDoesNothing) {
    using V = MyVar;
    show("f1", 7, {&V::hook_hit, &V::lock1_hit, &V::lock2_hit, &V::lock1});
    ASSERT_EQ(part("c1")->currentFrame(), 8);
    // The open lock still takes the tap, so the checks after it carry the test: a restarted
    // opening would show frame 2.
    ASSERT_TRUE(tap(boxPath() + ".c1"));
    EXPECT_EQ(part("c1")->currentFrame(), 8);
    EXPECT_TRUE(inputOn());
    wait(300);
    EXPECT_EQ(part("c1")->currentFrame(), 8);
    EXPECT_FALSE(MyVar::lock2);
    EXPECT_EQ(part("c2")->currentFrame(), 1);
}

TEST_F(Compound, TheHookIsUsedUpByWhicheverOfItsTwoTargetsOpensSecond) {
    struct Order {
        const char* why;
        bool kitchenFirst;
    };
    for (const Order& order : {Order{"chest first", false}, Order{"kitchen first", true}}) {
        SCOPED_TRACE(order.why);
        MyVar::reset_fun();
        // The first round ends with the hook still held, so the bar is emptied for the second to
        // start without it.
        emptyBar();
        // Stands for the kitchen cupboard having been opened already, without playing that part.
        // When it is false the chest is the hook's first use and item 18 is still held afterwards;
        // when it is true the chest is the second use and the hook is gone.
        MyVar::hook1_hit = order.kitchenFirst;
        give(18);
        rt::MovieClip* chest = show("f1", 7);
        ASSERT_TRUE(drop(18, boxPath() + ".hit"));
        ASSERT_TRUE(until(*chest, 24));
        EXPECT_EQ(holds(18), !order.kitchenFirst);
        EXPECT_TRUE(inputOn());
        wait(400);
    }
}

// ---- The chest of three drawers in the living room -----------------------------------------

const char* const kDrawers[] = {"Tween3_64", "Tween2_61", "Tween1_58"};

// Drawers and flags share one order: index 0 is `Tween3_64`, the top drawer, with click1, and
// index 2 is `Tween1_58`, the bottom one, with click3.
struct DrawersCase {
    const char* state;
    std::initializer_list<bool*> flags;
    std::array<bool, 3> open;  // in the order of kDrawers
    int chestFrame;
};

TEST_F(Compound, TheDrawersReopenAsTheyWereLeft) {
    using V = MyVar;
    // The last row also sets click4, which play sets once the third drawer has opened; with it the
    // chest rests on frame 2, where the blade lies.
    const DrawersCase cases[] = {
        {"all closed", {}, {false, false, false}, 1},
        {"top open", {&V::click1}, {true, false, false}, 1},
        {"bottom open", {&V::click3}, {false, false, true}, 1},
        {"two of three", {&V::click1, &V::click2}, {true, true, false}, 1},
        {"all open", {&V::click1, &V::click2, &V::click3, &V::click4}, {true, true, true}, 2},
    };
    for (const DrawersCase& c : cases) {
        SCOPED_TRACE(c.state);
        MyVar::reset_fun();
        rt::MovieClip* chest = show("main", 3, c.flags);
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->currentFrame(), c.chestFrame);
        EXPECT_TRUE(inputOn());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(kDrawers[i]);
            rt::MovieClip* drawer = unnamed(kDrawers[i]);
            ASSERT_NE(drawer, nullptr);
            EXPECT_EQ(drawer->currentFrame(), c.open[i] ? 14 : 1);
            EXPECT_FALSE(drawer->isPlaying());
            auto* cc = drawer->getChildByName("cc");
            // An open drawer may lack the area or merely have it unarmed, and both pass; a closed
            // one must have it and have it armed.
            EXPECT_EQ(cc && armed(cc), !c.open[i]) << "only a closed drawer is armed";
        }
        EXPECT_EQ(partShown("blade") && armed(find(boxPath() + ".blade")), c.chestFrame == 2);
    }
}

TEST_F(Compound, TheThirdDrawerToOpenSendsTheChestToTheBladeAtTheEndOfItsOpening) {
    rt::MovieClip* chest = show("main", 3);
    const bool* flags[] = {&MyVar::click1, &MyVar::click2, &MyVar::click3};
    // The top drawer goes last, so the one that moves the chest on is not the last in the array.
    // `last` below tests for index 0 and has to follow if this order changes.
    for (int i : {1, 2, 0}) {
        SCOPED_TRACE(kDrawers[i]);
        rt::MovieClip* drawer = unnamed(kDrawers[i]);
        ASSERT_TRUE(tapOn(drawer->getChildByName("cc")));
        EXPECT_TRUE(*flags[i]);
        EXPECT_EQ(drawer->currentFrame(), 2);
        bool last = i == 0;
        // The drawer's own flag is set at the tap, but the rest waits for frame 13. Until then the
        // chest holds on frame 1 under the lock; on it input is freed and, for the third drawer,
        // click4 is set and the chest moves to frame 2. The drawer itself rests one frame later,
        // on 14.
        while (drawer->currentFrame() < 13) {
            EXPECT_EQ(chest->currentFrame(), 1);
            EXPECT_FALSE(inputOn());
            runtime->advance(kTick);
        }
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(chest->currentFrame(), last ? 2 : 1);
        EXPECT_EQ(MyVar::click4, last);
        ASSERT_TRUE(until(*drawer, 14));
        runtime->advance(kTick * 4);
        EXPECT_EQ(drawer->currentFrame(), 14) << "the drawer rests open, also once the chest moved on";
        EXPECT_FALSE(tapOn(drawer->getChildByName("cc"))) << "an open drawer has no click area";
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(unnamed(kDrawers[i])->currentFrame(), 14);
}

TEST_F(Compound, TheBladeIsTakenOnce) {
    using V = MyVar;
    show("main", 3, {&V::click1, &V::click2, &V::click3, &V::click4});
    ASSERT_TRUE(tap(boxPath() + ".blade"));
    EXPECT_TRUE(MyVar::blade_taken);
    EXPECT_EQ(ads().array.front(), 3);
    EXPECT_FALSE(partShown("blade"));
    EXPECT_FALSE(tap(boxPath() + ".blade"));
    wait(kFlightAndLayout);
    // No flags are passed, so those of the first showing and blade_taken decide: the chest returns
    // on frame 2 without its blade, and the bar must still hold item 3 just once.
    show("main", 3);
    EXPECT_EQ(box()->currentFrame(), 2);
    EXPECT_FALSE(partShown("blade"));
    EXPECT_EQ(std::count(ads().array.begin(), ads().array.end(), 3), 1);
}

// ---- The bath taps -----------------------------------------------------------------------

struct TapsCase {
    const char* state;
    std::initializer_list<bool*> flags;
    int tap, tap1;  // the taps' frames on frame 1; 0 when the clip rests on "a3"
};

TEST_F(Compound, TheTapsReopenAsTheyWereLeft) {
    using V = MyVar;
    const TapsCase cases[] = {
        {"both off", {}, 1, 1},
        {"left on", {&V::tapclick}, 2, 1},
        {"right on", {&V::tapclick1}, 1, 2},
        {"both on", {&V::tapclick, &V::tapclick1}, 0, 0},
    };
    for (const TapsCase& c : cases) {
        SCOPED_TRACE(c.state);
        MyVar::reset_fun();
        rt::MovieClip* bath = show("f5", 1, c.flags);
        ASSERT_NE(bath, nullptr);
        EXPECT_FALSE(bath->isPlaying());
        EXPECT_TRUE(inputOn());
        // Frames count from 1, so 0 can mark the row where the bath has left its first frame and
        // the taps are not looked at.
        if (c.tap == 0) {
            EXPECT_EQ(bath->currentLabel(), "a3");
            continue;
        }
        EXPECT_EQ(bath->currentFrame(), 1);
        EXPECT_EQ(part("tap")->currentFrame(), c.tap);
        EXPECT_EQ(part("tap1")->currentFrame(), c.tap1);
        EXPECT_EQ(armed(part("cc")), c.tap == 1) << "a tap already on is not armed again";
        EXPECT_EQ(armed(part("cc1")), c.tap1 == 1);
    }
}

struct TapOrder {
    const char* first;  // area, its tap and its flag
    const char* firstTap;
    bool* firstOn;
    // No tap clip is named for the second area, because turning it sends the bath itself to frame
    // 2, and that is what gets checked.
    const char* second;
    bool* secondOn;
};

TEST_F(Compound, BothTapsOnInEitherOrderFillTheTubUnderTheInputLock) {
    const TapOrder orders[] = {
        {"cc1", "tap1", &MyVar::tapclick1, "cc", &MyVar::tapclick},
        {"cc", "tap", &MyVar::tapclick, "cc1", &MyVar::tapclick1},
    };
    for (const TapOrder& o : orders) {
        SCOPED_TRACE(o.first);
        MyVar::reset_fun();
        rt::MovieClip* bath = show("f5", 1);
        ASSERT_TRUE(tap(boxPath() + "." + o.first));
        EXPECT_TRUE(*o.firstOn);
        EXPECT_EQ(part(o.firstTap)->currentFrame(), 2);
        EXPECT_EQ(bath->currentFrame(), 1) << "one tap is not enough";
        // A reopened close-up differs: there the area of a tap already on is not armed. Here it
        // can still be pressed, hence the second tap below, which must not count as the other tap.
        EXPECT_TRUE(armed(part(o.first))) << "a turned tap stays a button";
        ASSERT_TRUE(tap(boxPath() + "." + o.first));
        wait(300);
        EXPECT_EQ(bath->currentFrame(), 1) << "turning it again changes nothing";

        ASSERT_TRUE(tap(boxPath() + "." + o.second));
        EXPECT_TRUE(*o.secondOn);
        EXPECT_EQ(bath->currentFrame(), 2);
        expectLockedUntil(*bath, 74);
        runtime->advance(kTick * 2);
        EXPECT_EQ(bath->currentLabel(), "a3");
        EXPECT_FALSE(bath->isPlaying());
        // A full tub alone does not solve the puzzle; the soaps are still to come.
        EXPECT_FALSE(MyVar::allhit);
    }
}

// Dropping `item` sets `used` and plays `segment`, after which `foam` shows on "a3". The segments
// lie end to end on the bath's timeline, 76 to 84, 85 to 94, 95 to 110 and 111 to 122, so a bath
// that failed to leave one at its end would run into the next.
struct Soap {
    int item;
    bool* used;
    const char* segment;
    int first, last;
    const char* foam;
};

TEST_F(Compound, FourSoapsInAnyOrderEachPlayTheirSegmentAndTheLastRaisesTheCode) {
    // The order of use differs from the order on the timeline, which shows that the segment
    // depends on the soap and not on how many are in.
    const Soap soaps[] = {
        {42, &MyVar::samboo1_hit, "b3", 95, 110, "foam3"},
        {49, &MyVar::soap1_hit, "b1", 76, 84, "foam1"},
        {28, &MyVar::samboo2_hit, "b4", 111, 122, "foam4"},
        {41, &MyVar::soap2_hit, "b2", 85, 94, "foam2"},
    };
    for (const Soap& s : soaps) give(s.item);
    rt::MovieClip* bath = show("f5", 1, {&MyVar::tapclick, &MyVar::tapclick1});
    ASSERT_EQ(bath->currentLabel(), "a3");
    for (size_t n = 0; n < std::size(soaps); ++n) {
        const Soap& s = soaps[n];
        SCOPED_TRACE(s.segment);
        wait(400);
        ASSERT_TRUE(drop(s.item, boxPath() + ".hit"));
        EXPECT_TRUE(*s.used);
        EXPECT_EQ(bath->currentFrame(), s.first);
        EXPECT_EQ(bath->currentLabel(), s.segment);
        // Input is freed one frame before the segment ends: for "b3" it is locked from 95 and free
        // on 109. The two ticks after that take the bath past 110.
        expectLockedUntil(*bath, s.last - 1);
        runtime->advance(kTick * 2);
        if (n + 1 < std::size(soaps)) {
            EXPECT_EQ(bath->currentLabel(), "a3");
            EXPECT_FALSE(bath->isPlaying());
            EXPECT_FALSE(MyVar::allhit);
            // Soaps go in by row, so `k <= n` picks those already used: after the second, n is 1,
            // and foam3 and foam1 show while foam4 and foam2 do not.
            for (size_t k = 0; k < std::size(soaps); ++k)
                EXPECT_EQ(partShown(soaps[k].foam), k <= n)
                    << soaps[k].foam << " shows once its soap is in";
        }
    }
    EXPECT_TRUE(MyVar::allhit) << "the fourth soap's return to a3 sets it";
    // A lower bound, since the two ticks may already have carried the bath beyond the first frame
    // of its ending.
    EXPECT_GE(bath->currentFrame(), 123);
    EXPECT_FALSE(inputOn());
    expectLockedUntil(*bath, 189);
    ASSERT_TRUE(until(*bath, 190));
    runtime->advance(kTick * 4);
    EXPECT_EQ(bath->currentFrame(), 190);
    EXPECT_TRUE(inputOn());
}

TEST_F(Compound, AfterTheCodeEveryShowingReplaysTheFoamUnderTheInputLock) {
    using V = MyVar;
    struct Case {
        const char* why;
        std::initializer_list<bool*> flags;
    };
    const Case cases[] = {
        {"allhit set", {&V::tapclick, &V::tapclick1, &V::allhit}},
        {"four soaps in, allhit not yet set", {&V::tapclick, &V::tapclick1, &V::soap1_hit, &V::soap2_hit,
                                                 &V::samboo1_hit, &V::samboo2_hit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            // Resetting inside the inner loop gives both showings the same start. In the second
            // case `allhit` is therefore off each time, and the showing itself has to set it from
            // the four soap flags.
            MyVar::reset_fun();
            rt::MovieClip* bath = show("f5", 1, c.flags);
            EXPECT_TRUE(MyVar::allhit);
            EXPECT_EQ(bath->currentLabel(), "end");
            // The other stages come back at rest with input free; this one comes back playing, and
            // locked until frame 189.
            EXPECT_TRUE(bath->isPlaying());
            expectLockedUntil(*bath, 189);
            ASSERT_TRUE(until(*bath, 190));
        }
    }
}

TEST_F(Compound, ASoapUsedBeforeTheTubIsFullGoesBack) {
    give(49);
    rt::MovieClip* bath = show("f5", 1, {&MyVar::tapclick});
    // Only the left tap is on, so the bath is still on frame 1. The drop itself succeeds; that the
    // soap is refused shows in its flag staying off and in the item being held again after the
    // wait.
    ASSERT_TRUE(drop(49, boxPath() + ".hit"));
    EXPECT_FALSE(MyVar::soap1_hit);
    EXPECT_EQ(bath->currentFrame(), 1);
    wait(50);
    EXPECT_TRUE(holds(49));
}

}  // namespace
