// The connectivity guard: armed from the start of a game, it holds play while the device is
// offline and shows the offline screen two seconds later.
#include "ServicesFixture.h"

namespace {

// Both helpers change the fake device first and dispatch NetworkChange second, because the handler
// scans the interfaces when the event arrives; the other way round it would still find the old
// state.
struct Guard : ServicesFixture {
    void goOffline() {
        fake.device->setOnline(false);
        runtime->dispatchAppEvent(rt::EventType::NetworkChange);
    }
    void goOnline() {
        fake.device->setOnline(true);
        runtime->dispatchAppEvent(rt::EventType::NetworkChange);
    }
    bool screenShown() { return find("popUp")->visible(); }
};

TEST_F(Guard, OfflineInAGameHoldsAtOnceAndShowsTheScreenTwoSecondsLater) {
    toNewGame();
    // Two seconds of play come first, so that the counts compared below belong to a clock that has
    // been running.
    wait(2000);
    int seconds = ads().timerunss;
    double countdown = ads().timeCnt;
    fake.sound->calls.clear();
    goOffline();
    EXPECT_TRUE(MyVar::monVal);
    // 1990 ms and then 20 ms bracket the two-second delay: at 1990 ms neither the screen nor the
    // stop of all sounds has come, at 2010 ms both have.
    wait(1990);
    EXPECT_FALSE(screenShown());
    EXPECT_EQ(made(*fake.sound, "stopAll()"), 0);
    wait(20);
    EXPECT_TRUE(screenShown());
    EXPECT_EQ(made(*fake.sound, "stopAll()"), 1);
    wait(5000);
    EXPECT_EQ(ads().timerunss, seconds);
    EXPECT_EQ(ads().timeCnt, countdown);
    // A further offline change keeps the hold and the screen.
    goOffline();
    // Longer than the delay, so a screen timer started by the second event would have run out too.
    wait(3000);
    EXPECT_TRUE(MyVar::monVal);
    EXPECT_TRUE(screenShown());
}

TEST_F(Guard, BackOnlineHidesTheScreenAtOnceAndAsksForTheBannerAgain) {
    toNewGame();
    goOffline();
    wait(2500);
    ASSERT_TRUE(screenShown());
    int seconds = ads().timerunss;
    int banners = made(*fake.ads, "showBanner(Smart)");
    goOnline();
    EXPECT_FALSE(screenShown());
    EXPECT_FALSE(MyVar::monVal);
    EXPECT_EQ(made(*fake.ads, "showBanner(Smart)"), banners + 1);
    // One second brings exactly one tick, so the clock goes on from the count at which it was
    // held.
    wait(1000);
    EXPECT_EQ(ads().timerunss, seconds + 1);
}

TEST_F(Guard, OfflineAndBackWithinTwoSecondsShowsNothing) {
    toNewGame();
    goOffline();
    wait(1500);
    goOnline();
    // The screen would have been due 500 ms after the return; waiting well past that shows the
    // pending timer was cancelled.
    wait(5000);
    EXPECT_FALSE(screenShown());
    EXPECT_FALSE(MyVar::monVal);
}

TEST_F(Guard, OfflineOnTheTitlePageDoesNothingUntilANewGameStarts) {
    toTitle();
    goOffline();
    // Past the two-second delay, so neither a hold nor a late screen comes from a guard that is
    // not armed.
    wait(3000);
    EXPECT_FALSE(MyVar::monVal);
    ASSERT_TRUE(tap("play_btn"));
    ASSERT_TRUE(tap("next_btns"));
    wait(20);
    EXPECT_TRUE(MyVar::monVal) << "a new game is armed before its set-up of play";
    wait(2000);
    EXPECT_TRUE(screenShown());
    // The hold came before the first tick, so 2020 ms into the game no second has been counted.
    EXPECT_EQ(ads().timerunss, 0);
}

TEST_F(Guard, AContinuedGameIsHeldOnlyByTheNextNetworkChange) {
    toNewGame();
    ads().saveFun();
    // No event is dispatched here: the new start finds the device already offline, and only the
    // NetworkChange further down makes the armed guard look again.
    fake.device->setOnline(false);
    boot();
    toTitle();
    ASSERT_TRUE(tap("loadbtn"));
    wait(300);
    ASSERT_EQ(ads().currentLabel(), "main");
    EXPECT_FALSE(MyVar::monVal) << "its first check runs before it is armed";
    runtime->dispatchAppEvent(rt::EventType::NetworkChange);
    EXPECT_TRUE(MyVar::monVal);
}

TEST_F(Guard, TheScanTakesTheFirstActiveInterfaceAndNoListKeepsTheLastResult) {
    toNewGame();
    struct Case {
        const char* what;
        std::vector<rt::Device::NetworkInterface> interfaces;
        bool held;
    };
    // The order of the rows matters, as each starts from the result of the one before: the first
    // empty list keeps the hold of "none active", the second keeps the release of "active again".
    const Case cases[] = {
        {"one active of several", {{"lo", false}, {"wlan0", true}, {"eth0", false}}, false},
        {"none active", {{"lo", false}, {"wlan0", false}}, true},
        {"an empty list keeps offline", {}, true},
        {"active again", {{"wlan0", true}}, false},
        {"an empty list keeps online", {}, false},
    };
    for (const Case& c : cases) {
        fake.device->interfaces = c.interfaces;
        runtime->dispatchAppEvent(rt::EventType::NetworkChange);
        EXPECT_EQ(MyVar::monVal, c.held) << c.what;
    }
    fake.device->interfaces = {{"lo", false}, {"wlan0", true}};
    clearLog();
    runtime->dispatchAppEvent(rt::EventType::NetworkChange);
    // The line is "Came" joined to the interface's name; "lo" is inactive and passed over, which
    // leaves "wlan0".
    EXPECT_TRUE(logged("Camewlan0"));
}

TEST_F(Guard, AfterTheAgainButtonTheGuardIsDisarmed) {
    toNewGame();
    ads().gotoAndStop("finalpages");
    ASSERT_TRUE(tap("again_btn"));
    goOffline();
    // Longer than the screen delay, so a guard still armed from the finished game would show
    // itself by now.
    wait(3000);
    EXPECT_FALSE(MyVar::monVal);
}

}  // namespace
