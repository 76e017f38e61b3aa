// The room pictures that show how far each object was opened and which items it still holds.
#include "SceneFixture.h"

namespace {

// One marker clip and the flags that move it. A chain of n stages has n + 1 frames, since frame 1
// stands for the untouched object.
struct MarkerChain {
    const char* marker;
    const char* view;
    int hotspot;                                 // the hotspot whose room picture holds it
    std::vector<std::vector<const char*>> stages;  // stage k: the flags that lead from frame k to k + 1
    std::vector<std::pair<const char*, const char*>> items;  // item picture, its taken flag
};

// For example Symbol246_423 has four stages: with click15 and printer_hit set it rests on frame 3,
// and with all four flags on frame 5. Where a stage names two flags, as for Symbol247_450, both
// are needed.
const MarkerChain kChains[] = {
    {"Symbol230_69", "main", 2, {{"symboldone"}}, {{"lock1", "lock1_taken"}}},
    {"Symbol231_56", "main", 3, {{"click4"}}, {}},
    {"Marker_main_m4", "main", 4, {{"reach"}}, {{"key", "key_taken"}}},
    {"Symbol233_271", "f1", 1, {{"click6"}, {"purse_taken"}, {"blade1_taken"}}, {}},
    {"Symbol234_277", "f1", 2, {{"icon_hit"}}, {{"box", "box_taken"}, {"piece1", "piece1_taken"}}},
    {"Symbol235_304", "f1", 3, {{"num1937"}}, {{"bag", "bag_taken"}}},
    {"Symbol236_283", "f1", 8, {{"click7"}}, {{"tupe", "tupe_taken"}}},
    {"Symbol238_314", "f2", 1, {{"stick_hit"}}, {{"lens", "lens_taken"}}},
    {"Symbol239_337", "f2", 2, {{"hairdone"}}, {{"sheet", "sheet_taken"}, {"piece2", "piece2_taken"}}},
    {"Symbol240_373", "f3", 1, {{"click9"}}, {{"dryer", "dryer_taken"}, {"marker", "marker_taken"}}},
    {"Symbol241_379", "f3", 2, {{"colordone"}}, {{"colorbox", "colorbox_taken"}}},
    {"Symbol242_358", "f3", 5, {{"click10"}}, {}},
    {"Symbol244_409", "f4", 2, {{"click13"}}, {{"piece3", "piece3_taken"}}},
    {"Symbol245_392", "f4", 5, {{"smileydone"}}, {{"tip1", "tip1_taken"}, {"tip2", "tip2_taken"}}},
    {"Symbol246_423", "f4", 6, {{"click15"}, {"printer_hit"}, {"letterdone"}, {"click17"}}, {}},
    {"Symbol247_450", "f5", 1, {{"tapclick", "tapclick1"}}, {}},
    {"Symbol248_465", "f5", 2, {{"sun"}}, {{"clue", "clue_taken"}, {"piece4", "piece4_taken"}}},
    {"Symbol249_445", "f5", 4, {{"click22"}}, {{"tap", "tap_taken"}, {"pin", "pin_taken"}}},
};

// Throws on an unknown name, so a misspelt marker ends the test instead of checking some other
// chain.
const MarkerChain& chainOf(const std::string& marker) {
    for (const MarkerChain& c : kChains)
        if (c.marker == marker) return c;
    throw std::invalid_argument("no marker " + marker);
}

struct Markers : SceneFixture {
    // Starts in a view that no chain uses; visit() passes through it as well.
    void SetUp() override { enter("f6"); }

    // A fresh house with these flags set, standing in the view (so its markers are made anew).
    void visit(const std::string& view, const std::vector<const char*>& flags) {
        // Flags are cleared and set before the view is entered, because a marker reads them once,
        // when it is made.
        MyVar::reset_fun();
        for (const char* f : flags) {
            bool* flag = MyVar::flag(f);
            ASSERT_NE(flag, nullptr) << f;
            *flag = true;
        }
        // The detour through f6 takes the old view down. Two chains in a row often share a view,
        // and going straight to a view already shown would leave the old markers standing.
        ads().gotoAndStop("f6");
        ads().gotoAndStop(view);
    }
    // Searches the hotspot's children by class name. Gives null when the hotspot or the marker is
    // missing. The pointer belongs to the current room picture, so it has to be fetched again
    // after each visit.
    rt::MovieClip* marker(const MarkerChain& c) {
        auto* spot = hotspot(c.hotspot);
        if (!spot) return nullptr;
        for (auto& child : spot->children())
            if (child->className == c.marker) return dynamic_cast<rt::MovieClip*>(child.get());
        return nullptr;
    }
    // Collects the flags of all stages but one, counted from 0. A value of stages.size() matches
    // no stage and so skips none. For Symbol233_271, skipping 1 gives click6 and blade1_taken.
    static std::vector<const char*> stageFlags(const MarkerChain& c, size_t skipped) {
        std::vector<const char*> flags;
        for (size_t s = 0; s < c.stages.size(); ++s)
            if (s != skipped) flags.insert(flags.end(), c.stages[s].begin(), c.stages[s].end());
        return flags;
    }
};

TEST_F(Markers, EachChainStopsAtTheFirstStageWhoseFlagIsUnset) {
    for (const MarkerChain& c : kChains) {
        // Runs one past the last stage on purpose: in that round nothing is missing and the marker
        // must reach its last frame.
        for (size_t missing = 0; missing <= c.stages.size(); ++missing) {
            SCOPED_TRACE(std::string(c.marker) + " without stage " + std::to_string(missing + 1));
            visit(c.view, stageFlags(c, missing));
            rt::MovieClip* m = marker(c);
            ASSERT_NE(m, nullptr) << "in the room picture of m" << c.hotspot;
            // The stages after the gap are set too and must not help. Symbol233_271 without stage
            // index 1 stops on frame 2, even though blade1_taken is set.
            EXPECT_EQ(m->currentFrame(), static_cast<int>(missing) + 1);
            EXPECT_FALSE(m->isPlaying());
        }
    }
}

struct PartialCase {
    const char* marker;
    std::vector<const char*> flags;
    int frame;
};

TEST_F(Markers, AStageNeedsAllItsFlagsAndALaterFlagSkipsNoStage) {
    // The first two rows each set half of a double stage. The others leave out an early flag and
    // set later ones, so the marker must wait at the gap.
    const PartialCase cases[] = {
        {"Symbol247_450", {"tapclick"}, 1},
        {"Symbol247_450", {"tapclick1"}, 1},
        {"Symbol233_271", {"click6", "blade1_taken"}, 2},
        {"Symbol246_423", {"printer_hit", "letterdone", "click17"}, 1},
    };
    for (const PartialCase& p : cases) {
        const MarkerChain& chain = chainOf(p.marker);
        SCOPED_TRACE(p.marker);
        visit(chain.view, p.flags);
        ASSERT_NE(marker(chain), nullptr);
        EXPECT_EQ(marker(chain)->currentFrame(), p.frame);
    }
}

TEST_F(Markers, TheItemsAnOpenedObjectHoldsShowUntilEachIsTaken) {
    for (const MarkerChain& c : kChains) {
        if (c.items.empty()) continue;
        SCOPED_TRACE(c.marker);
        // Skips no stage, so the object is fully opened and its items can show.
        visit(c.view, stageFlags(c, c.stages.size()));
        ASSERT_NE(marker(c), nullptr);
        for (auto& [picture, taken] : c.items) {
            ASSERT_NE(marker(c)->getChildByName(picture), nullptr) << picture;
            EXPECT_TRUE(marker(c)->getChildByName(picture)->visible()) << picture;
        }
        // Takes one item at a time with all stages done, so just that picture may vanish while the
        // others stay.
        for (auto& [picture, taken] : c.items) {
            std::vector<const char*> flags = stageFlags(c, c.stages.size());
            flags.push_back(taken);
            visit(c.view, flags);
            // Wrapping one side in a string compares the text; two plain char pointers would
            // compare addresses.
            for (auto& [other, otherTaken] : c.items)
                EXPECT_EQ(marker(c)->getChildByName(other)->visible(), other != std::string(picture))
                    << other << " with " << taken;
        }
    }
}

TEST_F(Markers, AMarkerOnScreenChangesOnlyWhenItIsMadeAgain) {
    const MarkerChain& projector = chainOf("Symbol242_358");
    visit("f3", {});
    EXPECT_EQ(marker(projector)->currentFrame(), 1);
    // Changing the flag under a marker on screen has no effect, even after a while, as nothing
    // reads it again.
    MyVar::click10 = true;
    wait(200);
    EXPECT_EQ(marker(projector)->currentFrame(), 1);
    // Opening the close-up removes the room picture and going back makes a new one, whose marker
    // then reads click10.
    ASSERT_TRUE(open(projector.hotspot));
    ASSERT_TRUE(back());
    EXPECT_EQ(marker(projector)->currentFrame(), 2) << "made again when the room picture returns";
}

TEST_F(Markers, ATapOnAnItemInTheRoomOpensTheCloseUpThatHandsItOut) {
    const MarkerChain& sideboard = chainOf("Symbol230_69");
    visit("main", {"symboldone"});
    auto* lock = marker(sideboard)->getChildByName("lock1");
    ASSERT_TRUE(lock && lock->visible());
    // Taps a point on the stage instead of naming the clip, so the normal hit test has to pass the
    // press from the item's picture to the hotspot that holds it.
    rt::Point p = lock->getBounds(nullptr).centre();
    stage().pointerDown(p);
    stage().pointerUp(p);
    wait(20);
    EXPECT_EQ(hotspot(sideboard.hotspot)->currentFrame(), 2);
}

}  // namespace
