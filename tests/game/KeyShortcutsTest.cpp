// Keys press the buttons on screen: Escape the panel's close, the close-up's back and the pause
// button; the arrow keys the view arrows. A key reaches a button only where a tap would.
#include "SceneFixture.h"
#include "inventory/HousePaths.h"
#include "shell/InputLock.h"

namespace {

// Sends keys to a running scene and reads the outcome from the game's own state, so a test can
// tell which layer a key closed.
struct KeyShortcuts : SceneFixture {
    // As the desktop delivers a key: to the stage, then to the app.
    void press(rt::Key key) {
        stage().keyDown(key);
        runtime->dispatchAppEvent(rt::EventType::KeyDown, key);
        wait(20);
    }
    bool closeUpOpen() { return MyVar::TopCount > 0; }
    // The panel rests on frame 1 when closed; each of its pages is another frame.
    bool panelOpen() { return clip("panel")->currentFrame() != 1; }
    // Opens the panel as a player does: the item is picked up, given time to settle in the bar,
    // then pressed and released at the same point. Without movement this counts as a click on the
    // item, not as a drag to some target.
    void openPanelOn(int item) {
        ads().subtakeInv(item);
        wait(1500);
        auto p = hitPoint(house::barItem(item));
        ASSERT_TRUE(p);
        stage().pointerDown(*p);
        stage().pointerUp(*p);
        wait(50);
        ASSERT_TRUE(panelOpen());
    }
};

TEST_F(KeyShortcuts, ArrowKeysMoveAsTheArrowsDo) {
    struct Case {
        const char* from;
        rt::Key key;
        const char* to;
    } cases[] = {
        {"main", rt::Key::Right, "f1"}, {"f1", rt::Key::Left, "main"}, {"f1", rt::Key::Up, "f3"},
        {"f3", rt::Key::Left, "main"},  {"f5", rt::Key::Right, "f6"},  {"f6", rt::Key::Left, "f5"},
        {"main", rt::Key::Up, "main"},  // shown, but no move leaves the hall upwards
        {"f6", rt::Key::Right, "f6"},   // no move from the last view
        {"f3", rt::Key::Up, "f3"},      // hidden on entry
    };
    enter("main");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // The view is set directly, so a case does not depend on where the previous one ended.
        ads().gotoAndStop(c.from);
        press(c.key);
        EXPECT_EQ(ads().currentLabel(), c.to);
        EXPECT_TRUE(ads().mouseChildren) << "the move's lock is released";
    }
}

TEST_F(KeyShortcuts, ArrowKeysDoNothingWhereATapCouldNotReachTheArrow) {
    struct Case {
        const char* what;
        std::function<void()> hold;
    } cases[] = {
        {"a close-up is open", [this] { ASSERT_TRUE(open(3)); }},
        {"input is locked", [this] { InputLock(ads()).take(); }},
        {"the pause screen covers the view", [this] { ASSERT_TRUE(tap("pause_btn")); }},
        {"the offline screen is up", [this] { ads().setChildVisible("popUp", true); }},
        {"the escape has begun", [this] { ads().allremovedfuns(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // None of the holds is undone, so each case needs a newly booted game.
        boot();
        enter("f1");
        c.hold();
        for (rt::Key key : {rt::Key::Left, rt::Key::Right, rt::Key::Up}) press(key);
        EXPECT_EQ(ads().currentLabel(), "f1");
    }
}

// The layers close from the top down: the panel lies over the close-up, and only with both gone
// does Escape reach the pause button. The same key then resumes, since it presses whatever button
// applies at that moment.
TEST_F(KeyShortcuts, EscapeClosesThePanelThenTheCloseUpThenPauses) {
    enter("main");
    ASSERT_TRUE(open(1));
    openPanelOn(7);

    press(rt::Key::Escape);
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(ads().DragClip);
    EXPECT_TRUE(closeUpOpen()) << "one key, one thing closed";

    press(rt::Key::Escape);
    EXPECT_FALSE(closeUpOpen());
    EXPECT_EQ(hotspot(1)->currentFrame(), 1);
    EXPECT_TRUE(arrowsShown(true, true, true));
    EXPECT_FALSE(ads().gametimePause);

    press(rt::Key::Escape);
    EXPECT_TRUE(ads().gametimePause);
    EXPECT_TRUE(find("pauseBg")->visible());
    press(rt::Key::Escape);
    EXPECT_FALSE(ads().gametimePause);
    EXPECT_FALSE(find("pauseBg")->visible());
}

// The pause screen goes before the close-up, although the close-up was opened first and is still
// open beneath it.
TEST_F(KeyShortcuts, EscapeOnThePauseScreenResumesAndLeavesTheCloseUpUnderIt) {
    enter("f1");
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(tap("pause_btn"));
    press(rt::Key::Escape);
    EXPECT_FALSE(ads().gametimePause);
    EXPECT_TRUE(closeUpOpen());
}

TEST_F(KeyShortcuts, KeysOutsideTheViewsDoNothing) {
    toTitle();
    for (rt::Key key : {rt::Key::Escape, rt::Key::Left, rt::Key::Right, rt::Key::Up}) press(key);
    EXPECT_EQ(ads().currentLabel(), "playpage");
}

TEST_F(KeyShortcuts, TheBackKeyClosesNothingAndOnArmEveryKeyIsStillLogged) {
    // The architecture is set before boot, so the game starts up with it in place.
    fake.device->architecture = "ARM";
    boot();
    // Empties the log, so the count at the end covers only the two keys pressed below.
    runtime->log.take();
    enter("main");
    ASSERT_TRUE(open(1));
    press(rt::Key::Back);
    EXPECT_TRUE(closeUpOpen()) << "the back key is left to the platform";
    press(rt::Key::Escape);
    EXPECT_FALSE(closeUpOpen());
    auto lines = runtime->log.take();
    // One line for Back and one for Escape: Back is logged even though it closes nothing.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "exit................"), 2);
}

}  // namespace
