// Dropping items from the bar onto the objects that use them.
#include <cctype>
#include <functional>

#include "InventoryFixture.h"
#include "shell/InputLock.h"

namespace {

// What becomes of the dropped item. UsedUp takes it out of the bar, Stays hides its picture in the
// bar while it still counts as held, and Battery depends on how many are held.
enum class Use { UsedUp, Stays, Battery };

// One row is played twice by the first test: with the target in its state, where the drop must
// work, and in another state, where it must not.
struct RuleCase {
    int rule;
    int item;
    const char* view;    // "" for a panel page
    // Decides how arrange reaches the target: any value but 0 opens that panel page and leaves
    // view unread.
    int page;            // the panel page, 0 for a view
    std::string target;  // the object the item is dropped on
    const char* state;   // the target's frame number or label for the rule to hold
    const char* preset;  // a flag that is already set, or null
    // Name of the flag the rule turns on, looked up through MyVar::flag.
    const char* sets;
    const char* then;    // frame number, label or shown slot d<k> of the target afterwards
    // Whether input is free right after the drop; compared only for UsedUp rows.
    bool unlocks;
    Use use;
};

constexpr Use U = Use::UsedUp;

// Rows must stay in rule order without gaps, because ARuleTestsEveryConditionOfItsRow finds rule n
// at index n - 1. Rules that share a target, such as 9 and 10, each name their own slot, d1 and
// d2, so one can be checked without the other.
const RuleCase kRules[] = {
    {1, 70, "main", 0, house::closeUpObject("dor1", 1), "1", nullptr, "wood_hit", "2", true, U},
    {2, 55, "main", 0, house::closeUpObject("dor1", 1), "2", nullptr, "fire_hit", "3", false, U},
    {3, 48, "main", 0, house::closeUpObject("dor1", 1), "a3", nullptr, "pot_hit", "a4", false, U},
    {4, 4, "main", 0, house::closeUpObject("dor1", 5), "1", nullptr, "key_hit", "2", true, U},  // the turning key frees input
    {5, 26, "main", 0, house::closeUpObject("dor1", 6), "1", nullptr, "net_hit", "2", false, U},
    {6, 64, "f1", 0, house::closeUpObject("dor2", 2), "1", nullptr, "icon_hit", "2", false, U},
    {7, 52, "f1", 0, house::closeUpObject("dor2", 5), "1", nullptr, "gross_hit", "2", false, U},
    {8, 18, "f1", 0, house::closeUpObject("dor2", 7), "1", nullptr, "hook_hit", "2", false, Use::Stays},
    {9, 25, "f1", 0, house::closeUpObject("dor2", 7), "a3", nullptr, "lock1_hit", "d1", true, U},
    {10, 2, "f1", 0, house::closeUpObject("dor2", 7), "a3", nullptr, "lock2_hit", "d2", true, U},
    {11, 11, "f2", 0, house::closeUpObject("dor3", 1), "1", nullptr, "stick_hit", "2", false, U},
    {12, 18, "f2", 0, house::closeUpObject("dor3", 4), "1", nullptr, "hook1_hit", "2", false, Use::Stays},
    {13, 61, "f2", 0, house::closeUpObject("dor3", 5), "1", nullptr, "mug_hit", "2", false, U},
    {14, 68, "f2", 0, house::roomObject("dor3", "water"), "1", nullptr, "waters_hit", "2", false, U},
    {15, 67, "f3", 0, house::closeUpObject("dor4", 3), "1", nullptr, "ropemag_hit", "2", false, U},
    {16, 9, "f3", 0, house::closeUpObject("dor4", 4), "3", nullptr, "battery1_hit", "d1", false, Use::Battery},
    {17, 9, "f3", 0, house::closeUpObject("dor4", 4), "3", "battery1_hit", "battery2_hit", "d2", false, Use::Battery},
    {18, 16, "f3", 0, house::closeUpObject("dor4", 5), "2", nullptr, "news_hit", "3", true, U},
    {19, 19, "f3", 0, house::closeUpObject("dor4", 5), "3", nullptr, "lens_hit", "4", true, U},
    {20, 29, "f4", 0, house::closeUpObject("dor5", 1), "1", nullptr, "locks_hit", "2", false, U},
    {21, 46, "f4", 0, house::closeUpObject("dor5", 4), "1", nullptr, "hairdry_hit", "2", false, U},
    {22, 50, "f4", 0, house::closeUpObject("dor5", 4), "a3", nullptr, "paper_hit", "a4", false, U},
    {23, 12, "f4", 0, house::closeUpObject("dor5", 6), "2", nullptr, "printer_hit", "3", true, U},
    {24, 49, "f5", 0, house::closeUpObject("dor6", 1), "a3", nullptr, "soap1_hit", "b1", false, U},
    {25, 41, "f5", 0, house::closeUpObject("dor6", 1), "a3", nullptr, "soap2_hit", "b2", false, U},
    {26, 42, "f5", 0, house::closeUpObject("dor6", 1), "a3", nullptr, "samboo1_hit", "b3", false, U},
    {27, 28, "f5", 0, house::closeUpObject("dor6", 1), "a3", nullptr, "samboo2_hit", "b4", false, U},
    {28, 54, "", 3, house::kPanelObject, "1", nullptr, "spary_hit", "2", false, U},
    {29, 31, "", 4, house::kPanelObject, "1", nullptr, "zip_hit", "2", false, U},
    {30, 53, "", 5, house::kPanelObject, "1", nullptr, "wheel_hit", "2", false, U},
    {31, 3, "", 6, house::kPanelObject, "3", nullptr, "blade_hit", "4", true, U},
    {32, 38, "", 10, house::kPanelObject, "1", nullptr, "siranj_hit", "2", false, U},
    {33, 56, "", 13, house::kPanelObject, "1", nullptr, "stone1_hit", "d1", true, U},
    {34, 57, "", 13, house::kPanelObject, "1", nullptr, "stone2_hit", "d2", true, U},
    {35, 58, "", 13, house::kPanelObject, "1", nullptr, "stone3_hit", "d3", true, U},
    {36, 6, "", 13, house::kPanelObject, "2", nullptr, "hotwater_hit", "3", false, U},
    {37, 59, "", 13, house::kPanelObject, "a3", nullptr, "usi_hit", "a4", false, U},
    {38, 65, "", 14, house::kPanelObject, "2", nullptr, "shape_hit", "3", false, U},
    {39, 62, "", 14, house::kPanelObject, "a3", nullptr, "usi1_hit", "a4", false, U},
    {40, 47, "", 15, house::kPanelObject, "1", "hint5", "marker_hit", "2", false, U},
    {41, 60, "", 15, house::kPanelObject, "a3", nullptr, "pin_hit", "a4", false, U},
    {42, 32, "", 17, house::kPanelObject, "1", nullptr, "weight_hit", "2", false, U},
    {43, 40, "", 18, house::kPanelObject, "1", nullptr, "watertape_hit", "2", false, U},
    {44, 15, "", 11, house::kPanelObject, "1", nullptr, "click31", "2", false, U},
    {45, 23, "", 19, house::kPanelObject, "1", nullptr, "piece1_hit", "d1", true, U},
    {46, 13, "", 19, house::kPanelObject, "1", nullptr, "piece2_hit", "d2", true, U},
    {47, 45, "", 19, house::kPanelObject, "1", nullptr, "piece3_hit", "d3", true, U},
    {48, 33, "", 19, house::kPanelObject, "1", nullptr, "piece4_hit", "d4", true, U},
};

// Looks at the first character only, which is enough to tell frame "2" from label "a3". The cast
// is needed because isdigit is undefined for negative char values.
bool isNumber(const std::string& s) { return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0])); }

void goTo(rt::MovieClip& clip, const std::string& frameOrLabel) {
    if (isNumber(frameOrLabel)) clip.gotoAndStop(std::stoi(frameOrLabel));
    else clip.gotoAndStop(frameOrLabel);
}

// The slot test comes first, so any text starting with d is taken as a child's name and never as a
// label. A slot that does not exist counts as not shown.
bool shows(rt::MovieClip& clip, const std::string& frameOrLabel) {
    if (frameOrLabel[0] == 'd') {
        auto* slot = clip.getChildByName(frameOrLabel);
        return slot && slot->visible();
    }
    if (isNumber(frameOrLabel)) return clip.currentFrame() == std::stoi(frameOrLabel);
    return clip.currentLabel() == frameOrLabel;
}

// Returns a reference so that callers can set the flag as well as read it. An unknown name fails
// the test and yields a shared dummy, which keeps the caller from following a null pointer.
bool& flag(const std::string& name) {
    bool* f = MyVar::flag(name);
    EXPECT_NE(f, nullptr) << name;
    static bool none = false;
    return f ? *f : none;
}

struct UseRules : InventoryFixture {
    // Every case starts from a fresh house with the item held, the target shown and the input free.
    void freshCase() {
        // Lets the previous case run out before anything is reset: the 100 ms debounce after a
        // drop, and delayed steps such as the board's pause, which ends within 250 ms. Otherwise
        // they could reach into the new case.
        wait(400);
        MyVar::reset_fun();
        ads().drag().reset();
        InputLock(ads()).release();
        closePanel();
        emptyBar();
    }

    // Shows the case's target on the given frame or label, with the item alone in the bar.
    rt::MovieClip* arrange(const RuleCase& c, const std::string& state) {
        freshCase();
        // The preset and the battery count are set after freshCase so that its reset cannot undo
        // them.
        if (c.preset) flag(c.preset) = true;
        // One battery held means that a single drop spends the last one, which is what the
        // Use::Battery check expects.
        if (c.item == 9) MyVar::RoundCount = 1;
        give(c.item);
        std::string target = c.target;
        if (c.page) {
            // Panel rows are played in f6, a view that no row of the table names.
            enterView("f6");
            openPanelPage(c.page);
        } else {
            enterView(c.view);
            // The part of the path before the last ".box" is the hotspot that opens the close-up.
            // A target without ".box" is reached in the room itself, so nothing is opened for it.
            auto hotspot = target.rfind(".box");
            if (hotspot != std::string::npos) openCloseUp(target.substr(0, hotspot));
        }
        rt::MovieClip* box = clip(target);
        // Null means the target is not on screen; callers assert on it before they drop anything.
        if (!box) return nullptr;
        goTo(*box, state);
        InputLock(ads()).release();  // an object's animation frame may have taken the lock
        return box;
    }

    // Gives a frame that differs from the row's state: "1" becomes "2", while "3" or "a3" becomes
    // "1".
    static std::string wrongState(const RuleCase& c) { return std::string(c.state) == "1" ? "2" : "1"; }
};

TEST_F(UseRules, EachRuleFiresOnItsTargetInItsStateAndOnlyThere) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE("rule " + std::to_string(c.rule));
        std::string target = c.target;

        // First pass: the target is in the row's state and the rule has to fire.
        rt::MovieClip* box = arrange(c, c.state);
        ASSERT_NE(box, nullptr) << target;
        ASSERT_TRUE(drop(c.item, target + ".hit"));
        EXPECT_TRUE(flag(c.sets));
        // The target is looked up again by its path instead of through box, so the check sees
        // whatever clip stands there after the drop.
        EXPECT_TRUE(shows(*clip(target), c.then)) << "after the drop the target should show " << c.then;
        switch (c.use) {
            case Use::UsedUp:
                EXPECT_FALSE(holds(c.item));
                // A spent item is parked off to the left as well as hidden.
                EXPECT_DOUBLE_EQ(bar(c.item)->x(), -500);
                EXPECT_FALSE(bar(c.item)->visible());
                EXPECT_EQ(inputOn(), c.unlocks);
                break;
            case Use::Stays:
                EXPECT_TRUE(holds(c.item));
                EXPECT_FALSE(bar(c.item)->visible());
                // The item is still held, so its flying copy must have been made transparent.
                EXPECT_DOUBLE_EQ(flying().alpha(), 0);
                EXPECT_FALSE(inputOn()) << "the hook's target animation holds the lock";
                break;
            case Use::Battery:
                EXPECT_FALSE(holds(9)) << "the only battery held is spent";
                break;
        }

        // Second pass: arrange resets everything, so the flag raised by the first pass is down
        // again and must stay down.
        box = arrange(c, wrongState(c));
        ASSERT_NE(box, nullptr);
        // The result of drop says only that the item was picked up and released; it is true here
        // although no rule fires.
        ASSERT_TRUE(drop(c.item, target + ".hit"));
        EXPECT_FALSE(flag(c.sets)) << "the target on " << wrongState(c) << " takes nothing";
        // Gives the refused item time to return to the bar, after which the flying copy must be
        // back at x 1500.
        wait(50);
        EXPECT_TRUE(holds(c.item));
        EXPECT_TRUE(bar(c.item)->visible());
        EXPECT_TRUE(inputOn());
        EXPECT_DOUBLE_EQ(flying().x(), 1500);
    }
}

// A row that would fire as it stands, with one condition broken by change or by where the item is
// released.
struct RefusedCase {
    const char* why;
    int rule;  // the row of the table that would hold but for the change
    std::function<void(UseRules&)> change;
    bool besideTarget = false;
};

TEST_F(UseRules, ARuleTestsEveryConditionOfItsRow) {
    const RefusedCase cases[] = {
        {"close-up not open", 1, [](UseRules& t) { t.clip(house::hotspot("dor1", 1))->gotoAndStop(1); }},
        {"panel open over the room", 5, [](UseRules& t) { t.openPanelPage(2); }},
        {"a close-up is open over the water", 14, [](UseRules&) { MyVar::HitClip = true; }},
        {"the clue was not seen", 40, [](UseRules&) { MyVar::hint5 = false; }},
        {"both batteries already in", 17, [](UseRules&) { MyVar::battery2_hit = true; }},
        {"panel on another page", 28, [](UseRules& t) { t.openPanelPage(4); }},
        {"another view shown", 11, [](UseRules& t) { t.ads().gotoAndStop("f3"); }},
        {"dropped beside the target", 30, [](UseRules&) {}, true},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Rule numbers start at 1 and the table at 0, so rule 40 is kRules[39].
        const RuleCase& r = kRules[c.rule - 1];
        ASSERT_NE(arrange(r, r.state), nullptr);
        // Taken before the change, because the change may close the panel page or swap the view,
        // and the path might then lead nowhere.
        rt::Point at = centreOf(r.target + "." + house::kDropArea);
        if (c.besideTarget) at.y = 470;
        c.change(*this);
        // Compared with its earlier value and not with false: in the case with both batteries in,
        // the change itself raises battery2_hit, the flag that rule 17 sets. There only the check
        // that the item is still held can show that the rule did not fire.
        bool before = flag(r.sets);
        ASSERT_TRUE(press(r.item));
        releaseAt(at);
        EXPECT_EQ(flag(r.sets), before);
        wait(50);
        EXPECT_TRUE(holds(r.item));
    }
}

// Items 25 and 2 are those of rules 9 and 10, which both need label a3. The first part must
// therefore leave the label alone, and the second moves it on to a4.
TEST_F(UseRules, TheLockPartsOpenTheChestInEitherOrder) {
    for (auto order : {std::array{25, 2}, std::array{2, 25}}) {
        freshCase();
        enterView("f1");
        // Items given later stand nearer the front of the bar, so the part to be dropped first is
        // given last.
        give(order[1]);
        give(order[0]);
        openCloseUp(house::hotspot("dor2", 7));
        ASSERT_NE(clip(house::closeUpObject("dor2", 7)), nullptr);
        clip(house::closeUpObject("dor2", 7))->gotoAndStop("a3");
        ASSERT_TRUE(drop(order[0], house::closeUpObject("dor2", 7) + "." + house::kDropArea));
        EXPECT_EQ(clip(house::closeUpObject("dor2", 7))->currentLabel(), "a3") << "one part waits for the other";
        // Gets past the debounce, inside which the second drop would be ignored.
        wait(400);
        ASSERT_TRUE(drop(order[1], house::closeUpObject("dor2", 7) + "." + house::kDropArea));
        EXPECT_EQ(clip(house::closeUpObject("dor2", 7))->currentLabel(), "a4");
        EXPECT_FALSE(clip(house::closeUpObject("dor2", 7))->isPlaying());
        EXPECT_TRUE(MyVar::lock1_hit && MyVar::lock2_hit);
    }
}

// Stones 56, 57 and 58 belong to rules 33 to 35, which work on frame 1. The bowl stays there for
// two stones, and the third moves it at once to frame 2, the state in which rule 36 takes item 6.
TEST_F(UseRules, TheThirdStoneFinishesTheBowlAtOnce) {
    enterView("main");
    for (int stone : {58, 57, 56}) give(stone);
    openPanelPage(13);
    ASSERT_TRUE(drop(56, std::string(house::kPanelObject) + "." + house::kDropArea));
    wait(400);
    ASSERT_TRUE(drop(57, std::string(house::kPanelObject) + "." + house::kDropArea));
    EXPECT_FALSE(MyVar::stone_hit);
    EXPECT_EQ(clip(house::kPanelObject)->currentFrame(), 1);
    wait(400);
    // No wait follows this drop, so the flag and the new frame must both be there when it returns.
    ASSERT_TRUE(drop(58, std::string(house::kPanelObject) + "." + house::kDropArea));
    EXPECT_TRUE(MyVar::stone_hit);
    EXPECT_EQ(clip(house::kPanelObject)->currentFrame(), 2);
}

TEST_F(UseRules, TheFourthPieceFinishesTheBoardAfterAPause) {
    enterView("main");
    for (int piece : {33, 45, 13, 23}) give(piece);
    openPanelPage(19);
    for (int piece : {23, 13, 45}) {
        ASSERT_TRUE(drop(piece, std::string(house::kPanelObject) + "." + house::kDropArea));
        wait(400);
    }
    EXPECT_FALSE(MyVar::piece_hit);
    ASSERT_TRUE(drop(33, std::string(house::kPanelObject) + "." + house::kDropArea));
    // The flag is raised by the drop itself; only the change of frame is delayed.
    EXPECT_TRUE(MyVar::piece_hit);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(shown(std::string(house::kPanelObject) + ".d" + std::to_string(k))) << "d" << k;
    // Brackets the pause: still frame 1 at 150 ms, frame 2 by 250 ms.
    wait(150);
    EXPECT_EQ(clip(house::kPanelObject)->currentFrame(), 1);
    wait(100);
    EXPECT_EQ(clip(house::kPanelObject)->currentFrame(), 2);
}

TEST_F(UseRules, TheBoardsPauseSkipsAPanelClosedMeanwhile) {
    enterView("main");
    // Setting three flags by hand stands in for three drops, so the one drop below completes the
    // board and starts the pause.
    MyVar::piece1_hit = MyVar::piece2_hit = MyVar::piece3_hit = true;
    give(33);
    openPanelPage(19);
    ASSERT_TRUE(drop(33, std::string(house::kPanelObject) + "." + house::kDropArea));
    closePanel();
    openPanelPage(13);
    // Longer than the pause, which ends within 250 ms, so the delayed step has come due with page
    // 13 open. Frame 1 shows that it left the bowl alone.
    wait(300);
    EXPECT_TRUE(MyVar::piece_hit);
    EXPECT_EQ(clip(house::kPanelObject)->currentFrame(), 1) << "another page's object is not the board";
}

TEST_F(UseRules, ADropInsideTheDebounceIsIgnoredAndTheNextOneCounts) {
    enterView("main");
    give(4);
    give(70);
    ASSERT_TRUE(drop(4, "pannals"));  // no rule: sent back, debounce starts
    // Short enough that the release of item 70 still falls inside the 100 ms that began with the
    // refused drop.
    wait(30);
    ASSERT_TRUE(press(70));
    // The close-up is opened while the item is already held, so the target is there and the
    // debounce alone can refuse the drop.
    openCloseUp(house::hotspot("dor1", 1));
    releaseAt(centreOf(house::closeUpObject("dor1", 1) + "." + house::kDropArea));
    EXPECT_FALSE(MyVar::wood_hit) << "inside the 100 ms window";
    EXPECT_EQ(stage().dragged(), &flying()) << "the item still follows the pointer";
    // Brings the time since the first drop to at least 130 ms. The item was never let go, so it
    // can be released again without another press.
    wait(100);
    releaseAt(centreOf(house::closeUpObject("dor1", 1) + "." + house::kDropArea));
    EXPECT_TRUE(MyVar::wood_hit);
}

TEST_F(UseRules, AUsedUpItemLeavesAGapThatTheOthersClose) {
    enterView("main");
    for (int id : {1, 70, 5}) give(id);  // bar: 5, 70, 1
    openCloseUp(house::hotspot("dor1", 1));
    ASSERT_TRUE(drop(70, house::closeUpObject("dor1", 1) + "." + house::kDropArea));
    // The list closes up at once, while the pictures take time to slide, so their places are
    // checked only after the wait.
    EXPECT_EQ(ads().array, (std::vector<int>{5, 1}));
    wait(350);
    // Item 5 keeps the first place and item 1 moves up to the second, which item 70 had held.
    EXPECT_DOUBLE_EQ(bar(5)->y(), clip("pannals.content.nn0")->y());
    EXPECT_DOUBLE_EQ(bar(1)->y(), clip("pannals.content.nn1")->y());
}

}  // namespace
