/*
 * Plays the real game by taps and checks how the rooms' close-ups open, close and survive a save,
 * and how loose items leave a room. A test enters a view by its label, taps a hotspot, waits out
 * the short delay and reads the result from the hotspot's frame (1 closed, 2 open) and from the
 * shared MyVar state. MyVar::TopCount holds the number of the open close-up, or 0, and its flags
 * decide which hotspots get armed on entry. So flags are set before the jump into a view, and f6,
 * which has no close-ups, is the place to wait between entries.
 */
#include "SceneFixture.h"

namespace {

using Scene = SceneFixture;

TEST_F(Scene, WithNoFlagsEveryHotspotOpensACloseUpThatCoversTheView) {
    enter("main");
    for (const View& v : kViews) {
        ads().gotoAndStop(v.label);
        for (int k = 1; k <= v.hotspots; ++k) {
            SCOPED_TRACE(std::string(v.label) + " m" + std::to_string(k));
            if (std::string(v.label) == "f2" && k == 3) continue;  // the sink waits for its pipe
            EXPECT_TRUE(handCursor(hotspot(k)));
            ASSERT_TRUE(open(k));
            // Measured in the view's own coordinates. Edges may spill over but not fall short: x
            // -5 with width 730 ends at 725 and passes, while x 0 with width 719 fails.
            rt::Rect covered = hotspot(k)->getBounds(&view());
            EXPECT_TRUE(covered.x <= 0 && covered.y <= 0 && covered.right() >= 720 && covered.bottom() >= 480)
                << covered.x << "," << covered.y << " " << covered.width << "x" << covered.height;
            // Stops the test on failure, since a close-up left open would lie over the hotspots of
            // the following rounds.
            ASSERT_TRUE(back());
            EXPECT_EQ(hotspot(k)->currentFrame(), 1);
        }
    }
    // f6 is not in kViews, so wrapper() would throw here; the wrappers are looked up by their
    // literal names instead.
    ads().gotoAndStop("f6");
    for (const char* wrapper : {"dor1", "dor2", "dor3", "dor4", "dor5", "dor6"})
        EXPECT_EQ(find(wrapper), nullptr) << "f6 has no close-ups";
}

TEST_F(Scene, ACloseUpOpensTenMillisecondsAfterTheTap) {
    enter("main");
    ASSERT_TRUE(arrowsShown(true, true, true));
    EXPECT_FALSE(find(backPath())->visible());
    ASSERT_TRUE(tap(spot(3)));
    EXPECT_FALSE(ads().mouseChildren) << "the opening holds the input lock";
    // HitClip goes up with the tap, but TopCount gets its number only when the close-up opens, so
    // for these 10 ms the pair reads true and 0.
    EXPECT_TRUE(MyVar::HitClip);
    EXPECT_EQ(MyVar::TopCount, 0);
    EXPECT_EQ(hotspot(3)->currentFrame(), 1);
    EXPECT_FALSE(handCursor(hotspot(3)));

    wait(20);
    EXPECT_EQ(hotspot(3)->currentFrame(), 2);
    EXPECT_EQ(view().getChildIndex(hotspot(3)), view().numChildren() - 1) << "on top of the view";
    EXPECT_EQ(MyVar::TopCount, 3);
    EXPECT_TRUE(MyVar::HitClip);
    EXPECT_TRUE(arrowsShown(false, false, false));
    EXPECT_TRUE(find(backPath())->visible());
    EXPECT_TRUE(ads().mouseEnabled && ads().mouseChildren);
    EXPECT_FALSE(tap("bowl")) << "the loose items lie under the close-up";
}

TEST_F(Scene, BackClosesTheCloseUpTenMillisecondsLater) {
    enter("f1");
    // The pointers serve only as identities. They are collected before opening, because opening
    // moves the hotspot to the top of the list.
    std::vector<rt::DisplayObject*> order;
    for (auto& c : view().children()) order.push_back(c.get());
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(tap(backPath()));
    EXPECT_EQ(hotspot(2)->currentFrame(), 2) << "not before the delay";
    EXPECT_TRUE(ads().mouseChildren) << "going back takes no lock";

    wait(20);
    std::vector<rt::DisplayObject*> after;
    for (auto& c : view().children()) after.push_back(c.get());
    EXPECT_EQ(after, order) << "every hotspot is back at its place in the display order";
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(hotspot(k)->currentFrame(), 1) << "m" << k;
    EXPECT_EQ(MyVar::TopCount, 0);
    EXPECT_FALSE(MyVar::HitClip);
    EXPECT_TRUE(arrowsShown(true, true, true));
    EXPECT_FALSE(find(backPath())->visible());
    EXPECT_TRUE(open(2)) << "the hotspot is armed again";
}

// f3 is entered without its up arrow, and closing a close-up brings back all three, so the way on
// to f4 appears only after the first visit to one.
TEST_F(Scene, AfterACloseUpTheUpArrowShowsAndLeadsOnFromTheHobbyRoom) {
    enter("f3");
    ASSERT_TRUE(arrowsShown(true, true, false));
    ASSERT_TRUE(open(7));
    ASSERT_TRUE(back());
    EXPECT_TRUE(arrowsShown(true, true, true));
    ASSERT_TRUE(tap("Up_btn"));
    wait(20);
    EXPECT_EQ(ads().currentLabel(), "f4");
}

TEST_F(Scene, AContinuedGameReopensTheSavedCloseUp) {
    enter("f1");
    ASSERT_TRUE(open(3));
    ads().saveFun();
    boot();
    // Goes through the title and the load button rather than enter(), which can start a new game
    // and would then bypass the save.
    toTitle();
    ASSERT_TRUE(tap("loadbtn"));
    wait(250);
    ASSERT_EQ(ads().currentLabel(), "f1");
    EXPECT_EQ(hotspot(3)->currentFrame(), 2);
    EXPECT_EQ(view().getChildIndex(hotspot(3)), view().numChildren() - 1);
    EXPECT_TRUE(MyVar::HitClip);
    EXPECT_TRUE(arrowsShown(false, false, false));
    EXPECT_TRUE(find(backPath())->visible());
    for (int k = 1; k <= 8; ++k) EXPECT_FALSE(handCursor(hotspot(k))) << "m" << k << " waits for the back button";

    ASSERT_TRUE(back());
    EXPECT_EQ(MyVar::TopCount, 0);
    EXPECT_EQ(hotspot(3)->currentFrame(), 1);
    EXPECT_TRUE(open(5)) << "the hotspots are armed once the close-up is closed";
}

TEST_F(Scene, ASavedCloseUpThatTheViewDoesNotHaveShowsTheRoom) {
    enter("f6");
    // f5 has hotspots 1 to 4: 9 is past the end, while 2.5 lies inside the range but names no
    // hotspot, so a range check alone would let it through.
    for (double saved : {9.0, 2.5}) {
        SCOPED_TRACE(saved);
        MyVar::TopCount = saved;
        MyVar::HitClip = true;
        // Taken before the jump, so that the lines examined below come from this entry.
        runtime->log.take();
        ads().gotoAndStop("f5");
        EXPECT_EQ(MyVar::TopCount, 0);
        EXPECT_FALSE(MyVar::HitClip);
        EXPECT_TRUE(arrowsShown(true, true, false));
        auto lines = runtime->log.take();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.find("no close-up") != std::string::npos; }));
        EXPECT_TRUE(open(1));
        ASSERT_TRUE(back());
        ads().gotoAndStop("f6");
    }
}

// One set of flags and whether it disarms the hotspot. Rows with inert false show that one flag of
// a pair is not enough: f1 hotspot 2 stays live with piece1_taken or box_taken alone and goes
// inert with both.
struct InertCase {
    const char* view;
    int hotspot;
    std::vector<const char*> flags;
    bool inert;
};

TEST_F(Scene, FlagsMakeHotspotsInert) {
    // f2 hotspot 3 runs the other way: inert with no flags, live once waters_hit is set, and inert
    // again when colordone joins it.
    const InertCase cases[] = {
        {"main", 1, {"hotpot_taken"}, true},   {"main", 2, {"lock1_taken"}, true},  {"main", 3, {"blade_taken"}, true},
        {"main", 4, {"key_taken"}, true},      {"main", 5, {"key_hit"}, true},      {"main", 6, {"symboldone"}, true},
        {"main", 7, {"smileydone"}, true},     {"f1", 1, {"blade1_taken"}, true},   {"f1", 2, {"piece1_taken"}, false},
        {"f1", 2, {"box_taken"}, false},       {"f1", 2, {"piece1_taken", "box_taken"}, true},
        {"f1", 3, {"bag_taken"}, true},        {"f1", 4, {"smileydone"}, true},     {"f1", 5, {"symboldone"}, true},
        {"f1", 6, {"stick_taken"}, true},      {"f1", 7, {"lock1"}, false},         {"f1", 7, {"lock1", "lock2"}, true},
        {"f1", 8, {"tupe_taken"}, true},       {"f2", 1, {"lens_taken"}, true},     {"f2", 2, {"sheet_taken"}, false},
        {"f2", 2, {"piece2_taken", "sheet_taken"}, true},
        {"f2", 3, {}, true},                   {"f2", 3, {"waters_hit", "water1_hit"}, false},
        {"f2", 3, {"waters_hit", "colordone"}, true},
        {"f2", 3, {"colordone"}, true},        {"f2", 4, {"lock2_taken"}, true},    {"f2", 5, {"mug_taken"}, true},
        {"f3", 1, {"dryer_taken"}, false},     {"f3", 1, {"dryer_taken", "marker_taken"}, true},
        {"f3", 2, {"colorbox_taken"}, true},   {"f3", 3, {"locks_taken"}, true},    {"f3", 4, {"zip_taken"}, true},
        {"f3", 5, {"sun"}, true},              {"f3", 6, {"smileydone"}, true},     {"f3", 7, {"mag_taken"}, true},
        {"f4", 1, {"locks_hit"}, true},        {"f4", 2, {"piece3_taken"}, true},   {"f4", 3, {"handdone"}, true},
        {"f4", 4, {"hairdone"}, true},         {"f4", 5, {"tip2_taken"}, false},    {"f4", 5, {"tip1_taken", "tip2_taken"}, true},
        {"f4", 6, {"hand_taken"}, true},       {"f5", 1, {"num1937"}, true},        {"f5", 2, {"clue_taken"}, false},
        {"f5", 2, {"clue_taken", "piece4_taken"}, true},
        {"f5", 3, {"towel_taken"}, true},      {"f5", 4, {"pin_taken"}, false},     {"f5", 4, {"tap_taken", "pin_taken"}, true},
    };
    enter("f6");
    for (const InertCase& c : cases) {
        std::string what = std::string(c.view) + " m" + std::to_string(c.hotspot);
        for (const char* f : c.flags) what += std::string(" ") + f;
        SCOPED_TRACE(what);
        // Clears what the previous case set, or its flags would count in this one too. It runs
        // while the game stands in f6, before the entry that reads the flags.
        MyVar::reset_fun();
        for (const char* f : c.flags) *MyVar::flag(f) = true;
        ads().gotoAndStop(c.view);
        // Cursor and tap are checked apart, since a hotspot could show the hand yet not open, or
        // open without showing it.
        EXPECT_EQ(handCursor(hotspot(c.hotspot)), !c.inert);
        EXPECT_EQ(open(c.hotspot), !c.inert);
        if (!c.inert) {
            // Only a live hotspot has opened something to close; for an inert one the back button
            // is not on show.
            ASSERT_TRUE(back());
        }
        ads().gotoAndStop("f6");
    }
}

TEST_F(Scene, TheCoatRackIsNeverInert) {
    enter("f6");
    for (auto& f : MyVar::puzzleFlags()) *f.boolean = true;
    ads().gotoAndStop("f4");
    EXPECT_TRUE(open(7));
}

TEST_F(Scene, AHotspotThatBecomesInertDuringAVisitKeepsItsHandler) {
    enter("main");
    // Set after the entry that armed hotspot 1, so the flag can act only through the re-arming
    // when hotspot 2 closes.
    MyVar::hotpot_taken = true;
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(back());  // re-arms by the flags, but takes nothing away
    EXPECT_TRUE(open(1));
    ASSERT_TRUE(back());
    ads().gotoAndStop("f1");
    ads().gotoAndStop("main");
    EXPECT_FALSE(open(1)) << "inert from the next entry on";
}

TEST_F(Scene, TheSinkWakesUpWhenThePipeIsMendedWithoutLeavingTheKitchen) {
    enter("f2");
    ASSERT_FALSE(open(3));
    // Has to come before clipFun1, which arms the hotspots by the flags as they stand at the call.
    MyVar::waters_hit = true;
    view().clipFun1();  // what the mended pipe does at the end of its animation
    EXPECT_TRUE(open(3));
}

TEST_F(Scene, InTheHallEveryCloseStartsTheFrontDoorOnceTheLastLockIsSolved) {
    enter("f4");
    auto* door = clip(house::roomObject(wrapper(), "dors"));
    ASSERT_TRUE(open(7));
    ASSERT_TRUE(back());
    EXPECT_EQ(door->currentFrame(), 1) << "a shut door stays shut";

    MyVar::handdone = true;
    // A different hotspot from the one before, as the door hangs on the act of closing and not on
    // which close-up it was. Hotspot 3 would not do, because handdone makes it inert.
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(back());
    EXPECT_TRUE(door->isPlaying());
    // A lower bound, because the door already plays during the 20 ms wait inside back().
    EXPECT_GE(door->currentFrame(), 2);
}

// The name serves twice: as the object's name in the room and, with _taken added, as its flag, so
// bowl goes with bowl_taken. The id is what ads().array receives.
struct LooseCase {
    const char* view;
    const char* name;
    int id;
};

TEST_F(Scene, LooseItemsAreTakenOnceAndStayGone) {
    const LooseCase cases[] = {
        {"main", "bowl", 5},  {"main", "soap", 7},  {"main", "wood", 70},    {"main", "wheel", 1},
        {"f1", "hook", 18},   {"f1", "news", 16},   {"f2", "green", 24},     {"f2", "net", 26},
        {"f2", "rope", 27},   {"f2", "lighter", 20}, {"f3", "liquid", 28},   {"f4", "juck", 34},
        {"f4", "remote", 35}, {"f5", "soap2", 41},  {"f5", "shamboo", 42},
    };
    enter("main");
    for (const LooseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ads().gotoAndStop(c.view);
        // Built after the jump, because wrapper() follows the current label.
        std::string path = house::roomObject(wrapper(), c.name);
        EXPECT_TRUE(handCursor(find(path)));
        ASSERT_TRUE(tap(path));
        EXPECT_TRUE(*MyVar::flag(std::string(c.name) + "_taken"));
        EXPECT_FALSE(find(path)->visible());
        EXPECT_FALSE(handCursor(find(path)));
        ASSERT_FALSE(ads().array.empty());
        // The newest item goes to the front: after bowl and soap the array starts 7, 5.
        EXPECT_EQ(ads().array.front(), c.id);
        wait(1500);  // the flight into the bar
        EXPECT_FALSE(tap(path));
    }
    EXPECT_EQ(ads().array.size(), std::size(cases)) << "each taken exactly once";
    for (const LooseCase& c : cases) {
        // Passing through f6 makes each check a new entry, even for neighbours in the same view
        // such as bowl and soap.
        ads().gotoAndStop("f6");
        ads().gotoAndStop(c.view);
        EXPECT_FALSE(find(house::roomObject(wrapper(), c.name))->visible()) << c.name << " on the next entry";
    }
}

}  // namespace
