/*
 * Drives the game from its splash to its end page on fake services, pressing controls with tap and
 * moving the game's clock with wait. Most tests start from toTitle or toNewGame, then read back
 * the page label, the flags on ads() and MyVar, and the saved data. A press on an arrow or on
 * continue acts after a short delay, so a wait has to come between the press and the check of the
 * label. Tests of saving start the game again with boot or relaunch over the same data directory,
 * which is what lets a saved game be found.
 */
#include <functional>

#include "GameFixture.h"
#include "inventory/HousePaths.h"
#include "shell/InputLock.h"

namespace {

using Shell = GameFixture;

TEST_F(Shell, SplashHoldsFiveSecondsThenPlaysToTheTitle) {
    auto* splash = ads().getChild<rt::MovieClip>("splash");
    ASSERT_NE(splash, nullptr);
    // 4900 ms is just short of the five-second hold and the 300 ms further on just past it, so the
    // two checks bracket the moment the splash starts to play.
    wait(4900);
    EXPECT_EQ(splash->currentFrame(), 1);
    EXPECT_EQ(fake.ads->count("loadInterstitial"), 1);  // preloaded at its first frame
    wait(300);
    EXPECT_GT(splash->currentFrame(), 1);
    toTitle();
}

TEST_F(Shell, TapOnSplashAfterTheWaitSkipsToItsEnd) {
    // The press is delivered, hence the true result, but has no effect during the hold.
    ASSERT_TRUE(tap("splash"));
    EXPECT_EQ(clip("splash")->currentFrame(), 1);  // not before the wait
    wait(5100);
    ASSERT_TRUE(tap("splash"));
    // 19 frames at 30 a second take about 633 ms; 50 ms more leaves room for the last one.
    wait(19 * 1000.0 / 30 + 50);
    EXPECT_EQ(ads().currentLabel(), "playpage");
}

TEST_F(Shell, FirstStartOffersNoContinue) {
    toTitle();
    // Frame 1 of the button means there is no saved game and frame 2 that there is one.
    EXPECT_EQ(clip("loadbtn")->currentFrame(), 1);
    // The result of the tap is not checked, since what matters is that the page stays the same
    // well after the time continue needs.
    tap("loadbtn");
    wait(500);
    EXPECT_EQ(ads().currentLabel(), "playpage");
}

// Play deletes the saved game; with one to lose it asks first, and only yes goes on.
TEST_F(Shell, PlayAsksBeforeItDeletesASavedGame) {
    toTitle();
    ASSERT_TRUE(tap("play_btn"));
    EXPECT_EQ(ads().currentLabel(), "instrcutionpage") << "with nothing saved it goes straight on";
    ASSERT_TRUE(tap("next_btns"));
    wait(20);
    relaunch();  // closing the window saves the game
    toTitle();
    ASSERT_EQ(clip("loadbtn")->currentFrame(), 2);
    auto* card = find("confirm_new");
    EXPECT_FALSE(card->visible());

    ASSERT_TRUE(tap("play_btn"));
    EXPECT_EQ(ads().currentLabel(), "playpage");
    EXPECT_TRUE(card->visible());
    EXPECT_FALSE(tap("loadbtn")) << "the card holds the page";
    ASSERT_TRUE(tap("confirm_new.confirm_no"));
    EXPECT_FALSE(card->visible());
    EXPECT_GT(MyVar::so().size(), 0u);
    // Answering no leaves the save as it was: 4 is the frame stored for the first view, and a
    // missing value would read as 0.
    EXPECT_EQ(MyVar::so().read("lastFrame")->asNumber(0), 4);

    ASSERT_TRUE(tap("play_btn"));
    ASSERT_TRUE(tap("confirm_new.confirm_yes"));
    EXPECT_EQ(ads().currentLabel(), "instrcutionpage");
    // The saved game is deleted at yes, before the instructions, and not when the new game begins.
    EXPECT_EQ(MyVar::so().size(), 0u);
}

TEST_F(Shell, NewGameRunsTheSetUpOfPlayOnce) {
    toNewGame();
    EXPECT_TRUE(ads().gametimeStart);
    EXPECT_TRUE(ads().once);
    EXPECT_TRUE(MyVar::monopen);
    EXPECT_EQ(ads().timeCnt, 600);
    EXPECT_EQ(MyVar::lastFrame, 4);
    // The timer's id is kept for comparison; a second set-up would start another timer, and each
    // second would then be counted twice.
    rt::TimerId clock = ads().gid;
    ASSERT_TRUE(tap("Right_btn"));
    wait(20);
    ASSERT_TRUE(tap("Left_btn"));
    wait(20);
    EXPECT_EQ(ads().currentLabel(), "main");
    EXPECT_EQ(ads().gid, clock);  // entering "main" again does not start a second clock
}

struct MoveCase {
    const char* from;
    const char* arrow;
    const char* to;  // the same as from: no move
};

TEST_F(Shell, ArrowsFollowTheMoveTable) {
    toNewGame();
    // The arrows are not mirror images: right leads from f2 to f3, but left from f3 leads to main,
    // and up from f1 skips to f3. Rows with equal labels press an arrow that is shown but leads
    // nowhere.
    const MoveCase cases[] = {
        {"main", "Right_btn", "f1"}, {"f1", "Right_btn", "f2"}, {"f2", "Right_btn", "f3"}, {"f3", "Right_btn", "f4"},
        {"f4", "Right_btn", "f5"},   {"f5", "Right_btn", "f6"}, {"f6", "Right_btn", "f6"}, {"f1", "Left_btn", "main"},
        {"f2", "Left_btn", "f1"},    {"f3", "Left_btn", "main"}, {"f4", "Left_btn", "f3"}, {"f5", "Left_btn", "f4"},
        {"f6", "Left_btn", "f5"},    {"main", "Left_btn", "main"}, {"f1", "Up_btn", "f3"}, {"main", "Up_btn", "main"},
        {"f2", "Up_btn", "f2"},
    };
    for (const MoveCase& c : cases) {
        // Jumps straight to the starting view, so no row depends on the move before it.
        ads().gotoAndStop(c.from);
        clip("BlackTween")->gotoAndStop(1);  // let the last move's fade finish
        ASSERT_TRUE(tap(c.arrow)) << c.from << " " << c.arrow;
        // One side is made a std::string so that the texts are compared; two plain character
        // pointers would be compared by address.
        bool moves = std::string(c.from) != c.to;
        // Checked right after the press and before any wait, because the lock lasts only until the
        // move is carried out.
        EXPECT_EQ(ads().mouseChildren, !moves) << c.from << " " << c.arrow << ": the lock is held for the move";
        wait(20);
        EXPECT_EQ(ads().currentLabel(), c.to) << c.from << " " << c.arrow;
        EXPECT_TRUE(ads().mouseEnabled && ads().mouseChildren);
        if (moves) {
            EXPECT_GT(clip("BlackTween")->currentFrame(), 1) << "a move restarts the fade";
        } else {
            EXPECT_EQ(clip("BlackTween")->currentFrame(), 1) << "no move restarts no fade";
        }
    }
}

TEST_F(Shell, ArrowsShownOnEachViewAndUpAfterACloseUp) {
    toNewGame();
    struct Case { const char* view; bool up; };
    // Up is shown on main, f1 and f2 and hidden on the other four views, while left and right stay
    // visible even where they lead nowhere, such as right on f6.
    for (Case c : {Case{"main", true}, {"f1", true}, {"f2", true}, {"f3", false}, {"f4", false}, {"f5", false}, {"f6", false}}) {
        ads().gotoAndStop(c.view);
        EXPECT_TRUE(find("Right_btn")->visible()) << c.view;
        EXPECT_TRUE(find("Left_btn")->visible()) << c.view;
        EXPECT_EQ(find("Up_btn")->visible(), c.up) << c.view;
        EXPECT_FALSE(find("Down_btn")->visible()) << c.view;
    }
}

TEST_F(Shell, SecondPressWithinTheMoveIsNotDelivered) {
    toNewGame();
    ASSERT_TRUE(tap("Right_btn"));
    EXPECT_FALSE(tap("Right_btn"));  // locked for 10 ms
    wait(20);
    EXPECT_EQ(ads().currentLabel(), "f1");
}

TEST_F(Shell, TheLockIsOneSwitchNotACount) {
    toNewGame();
    InputLock(ads()).take();
    InputLock(ads()).take();
    InputLock(ads()).release();
    // Two takes and one release leave the page open, so code that takes the lock while it is
    // already held will lose it at the first release.
    EXPECT_TRUE(tap("Right_btn"));
}

TEST_F(Shell, ClockTextAndScore) {
    struct Case { int seconds; const char* text; };
    // 754 seconds are 12 minutes and 34 seconds; 6000 are 100 minutes, for which the minutes grow
    // to three digits instead of starting again.
    for (Case c : {Case{0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {754, "12:34"}, {6000, "100:00"}})
        EXPECT_EQ(Ads::clockText(c.seconds), c.text);
    toNewGame();
    // Until the first tick the field shows the text it was drawn with, which is not in the clock's
    // own format.
    EXPECT_EQ(dynamic_cast<rt::TextField*>(find("timer_txt"))->text(), "0:0");
    ads().timeCnt = 100000;  // no ad break to hold the clock
    // The 10 ms carry the wait just beyond the 754th tick.
    wait(754 * 1000 + 10);
    EXPECT_EQ(ads().timerunss, 754);
    // 5278 is 754 times 7, so each counted second adds seven points.
    EXPECT_EQ(ads().score, 5278);
    EXPECT_EQ(dynamic_cast<rt::TextField*>(find("timer_txt"))->text(), "12:34");
}

TEST_F(Shell, TicksDoNotCountWhileTheGameIsHeld) {
    toNewGame();
    // Each reason for a hold is set alone and released again, so one that failed to stop the clock
    // cannot hide behind another.
    for (const Hold& c : holds()) {
        c.set(true);
        int before = ads().timerunss, score = ads().score;
        wait(3000);
        EXPECT_EQ(ads().timerunss, before) << c.what;
        EXPECT_EQ(ads().score, score) << c.what;
        c.set(false);
        // One second after the release exactly one second is counted; those that passed under the
        // hold are not made up.
        wait(1000);
        EXPECT_EQ(ads().timerunss, before + 1) << c.what;
    }
}

TEST_F(Shell, PauseToggles) {
    toNewGame();
    ASSERT_TRUE(tap("pause_btn"));
    EXPECT_TRUE(ads().gametimePause);
    EXPECT_TRUE(find("pauseBg")->visible());
    // Frame 2 of the button stands for a paused game and frame 1 for a running one.
    EXPECT_EQ(clip("pause_btn")->currentFrame(), 2);
    EXPECT_TRUE(ads().mouseChildren) << "pausing takes no lock";
    ASSERT_TRUE(tap("pause_btn"));
    EXPECT_FALSE(ads().gametimePause);
    EXPECT_FALSE(find("pauseBg")->visible());
    EXPECT_EQ(clip("pause_btn")->currentFrame(), 1);
}

// The pause screen resumes from its own big button as from the corner one, and its quit button
// leaves at once, saving nothing.
TEST_F(Shell, ThePauseScreensOwnButtonsResumeAndQuit) {
    toNewGame();
    ASSERT_TRUE(tap("pause_btn"));
    ASSERT_TRUE(tap("pauseBg.pause_btn"));
    EXPECT_FALSE(ads().gametimePause);
    EXPECT_FALSE(find("pauseBg")->visible());
    EXPECT_EQ(clip("pause_btn")->currentFrame(), 1);
    ASSERT_TRUE(tap("pause_btn"));
    ASSERT_TRUE(tap("pauseBg.quitNow.okBtn"));
    EXPECT_EQ(fake.device->count("exit"), 1);
    runtime->dispatchAppEvent(rt::EventType::Exiting);  // the window closes
    // The full save writes timeCnt, so its absence shows that closing the window after quit did
    // not run that save.
    EXPECT_FALSE(MyVar::so().has("timeCnt")) << "no full save";
}

// On the cards and pages that hold several controls, each takes a tap where it is drawn.
TEST_F(Shell, NoControlLiesOverAnotherOnTheCardsAndPages) {
    struct Screen {
        const char* what;
        std::function<void()> show;
        const char* holder;  // whose controls; null for the whole page
    };
    const Screen screens[] = {
        {"the question over a saved game",
         [this] {
             toNewGame();
             relaunch();
             toTitle();
             ASSERT_TRUE(tap("play_btn"));
         },
         "confirm_new"},
        {"the pause screen", [this] { toNewGame(); ASSERT_TRUE(tap("pause_btn")); }, "pauseBg"},
        {"the end page", [this] { toNewGame(); ads().gotoAndStop("finalpages"); }, nullptr},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.what);
        // The screens before may have left a saved game, which would put the question card in the
        // way of the next one's play button, so each starts from empty data.
        std::filesystem::remove_all(dataDir);
        boot();
        s.show();
        std::vector<rt::DisplayObject*> controls = armedControls(s.holder ? *find(s.holder) : ads());
        // Without a minimum, a screen whose controls were not found would pass with an empty loop.
        EXPECT_GE(controls.size(), 2u);
        for (rt::DisplayObject* c : controls) {
            rt::Point centre = c->getBounds(nullptr).centre();
            // The hit may land on artwork inside the control, so the control is asked whether it
            // contains the target rather than whether it is the target.
            EXPECT_TRUE(c->contains(stage().hitTarget(centre))) << c->name << " is covered at its centre";
        }
    }
}

TEST_F(Shell, ContinueReopensTheSavedViewWithTheBar) {
    toNewGame();
    ads().gotoAndStop("f2");
    ads().subtakeInv(5);
    wait(2000);
    ads().saveFun();
    boot();
    toTitle();
    EXPECT_EQ(clip("loadbtn")->currentFrame(), 2);
    ASSERT_TRUE(tap("loadbtn"));
    // The saved view opens between 150 and 250 ms after the press; until then the title page stays
    // up.
    wait(150);
    EXPECT_EQ(ads().currentLabel(), "playpage");
    wait(100);
    EXPECT_EQ(ads().currentLabel(), "f2");
    EXPECT_EQ(ads().array, std::vector<int>{5});
    auto* item = find(house::barItem(5));
    auto* slot = find(house::slotMarker(0));
    // The picked-up item is the only one in the bar, so it has to lie exactly on the first slot's
    // marker after loading.
    EXPECT_DOUBLE_EQ(item->x(), slot->x());
    EXPECT_DOUBLE_EQ(item->y(), slot->y());
}

TEST_F(Shell, AgainButtonStartsAfresh) {
    toNewGame();
    ads().subtakeInv(70);
    MyVar::wood_taken = true;
    wait(5000);
    ads().gotoAndStop("finalpages");
    // Compared before the again button is pressed, while the score of the five seconds played is
    // still there.
    EXPECT_EQ(dynamic_cast<rt::TextField*>(find("total_txt"))->text(), std::to_string(ads().score));
    ASSERT_TRUE(tap("again_btn"));
    EXPECT_EQ(ads().currentLabel(), "playpage");
    EXPECT_EQ(MyVar::so().size(), 0u);
    // MyVar's flags are static and outlive the page, so starting again has to reset them one by
    // one or the new game would begin with the wood already taken.
    EXPECT_FALSE(MyVar::wood_taken);
    EXPECT_EQ(ads().score, 0);
    EXPECT_EQ(ads().timerunss, 0);
    EXPECT_TRUE(ads().array.empty());
    EXPECT_FALSE(ads().once);
    EXPECT_EQ(clip("loadbtn")->currentFrame(), 1);
}

TEST_F(Shell, BarScrollsInPagesBetweenItsEnds) {
    toNewGame();
    const auto [up, down] = house::barArrows();
    auto* content = find(std::string(house::kBar) + ".content");
    // A page is 347 high and the content stops four pages up, at -1388; a fifth press leaves it
    // there, as a fifth press does at 0 on the way back.
    const double ups[] = {-347, -694, -1041, -1388, -1388};
    for (double y : ups) {
        tap(up);
        // Lets the scroll finish, so that the exact resting place is compared.
        wait(600);
        EXPECT_DOUBLE_EQ(content->y(), y);
    }
    for (double y : {-1041.0, -694.0, -347.0, 0.0, 0.0}) {
        tap(down);
        wait(600);
        EXPECT_DOUBLE_EQ(content->y(), y);
    }
}

TEST_F(Shell, BackgroundOnlyHoldsTheGameOnArm) {
    toNewGame();
    runtime->dispatchAppEvent(rt::EventType::Deactivate);
    EXPECT_FALSE(ads().timedeactive) << "the fake device reports x86";
    // Neither the hold nor the save happens, as the two go together in the handler.
    EXPECT_FALSE(MyVar::so().has("timeCnt"));
}

TEST_F(Shell, OnArmTheBackgroundSavesAndStopsTheClock) {
    // The fixture has already started the game on the fake's default architecture, so it is
    // changed and the game booted again before play.
    fake.device->architecture = "ARM";
    boot();
    toNewGame();
    runtime->dispatchAppEvent(rt::EventType::Deactivate);
    EXPECT_TRUE(ads().timedeactive);
    EXPECT_TRUE(MyVar::so().has("timeCnt"));
    // The way back is dispatched on the stage, while Deactivate above went to the application.
    stage().dispatchStageEvent(rt::EventType::Activate);
    EXPECT_FALSE(ads().timedeactive);
}

}  // namespace
