// Banners, interstitials and the ad break every 600 counted seconds, on fake ad services.
#include "ServicesFixture.h"

namespace {

using Advertising = ServicesFixture;
using rt::AdService;

TEST_F(Advertising, SetUpInitialisesASupportedServiceAndSubscribesItsEvents) {
    EXPECT_EQ(fake.ads->calls.at(0), "initialise(" + std::string(settings::bta) + ")");
    EXPECT_EQ(fake.ads->count("setEvents"), 1);
    EXPECT_TRUE(logged(tagged("Banner ads are supported on this platform.")));
    EXPECT_TRUE(logged(tagged("Banner ads version fake-ads 1.0 initialized.")));
    // Each event reaches its handler.
    clearLog();
    fake.ads->fire(&AdService::Events::screenPresented);
    fake.ads->fire(&AdService::Events::leftApplication);
    EXPECT_EQ(lines(), (std::vector<std::string>{tagged("Screen Presented."), tagged("Leave Application.")}));
}

TEST_F(Advertising, WithoutAServiceEveryOperationDoesNothing) {
    fake.ads->supportedAnswer = false;
    fake.video->supportedAnswer = false;
    fake.ads->calls.clear();
    fake.video->calls.clear();
    boot();
    EXPECT_TRUE(logged(tagged("Banner ads are not supported on this platform.")));
    toNewGame();
    ads().showAdBottomCenter();
    ads().showInterstitialAd();
    ads().showPendingInterstitial();
    ads().gotoAndStop("finalpages");
    EXPECT_TRUE(fake.ads->calls.empty());
    EXPECT_TRUE(fake.video->calls.empty());
}

TEST_F(Advertising, BannerDuringAGame) {
    toNewGame();
    // The next button and the set-up of play each ask for a smart banner; each replaces the last.
    EXPECT_EQ(made(*fake.ads, "showBanner(Smart)"), 2);
    EXPECT_EQ(fake.ads->count("destroyBanner"), 2);
    EXPECT_TRUE(ads().smartVis1);
    clearLog();
    fake.ads->fire(&AdService::Events::received, false, "420x40");
    EXPECT_TRUE(logged(tagged("Received ad:false:420x40")));
    EXPECT_EQ(text("ftxt")->text(), "success");
    // Once a smart banner was asked for, a failed banner gets no fallback.
    fake.ads->fire(&AdService::Events::failedToReceive, "no fill", false);
    EXPECT_TRUE(logged(tagged("ERROR receiving ad, reason: 'no fill'")));
    EXPECT_EQ(made(*fake.ads, "showBanner(Standard)"), 0);
    ads().gotoAndStop("finalpages");
    EXPECT_EQ(fake.ads->count("destroyBanner"), 3);
}

// The countdown and the banner's status serve the code only; no native banner hides them on the
// desktop or in the browser, so they are never drawn.
TEST_F(Advertising, CountdownAndBannerStatusChangeOutOfSight) {
    toNewGame();
    fake.ads->fire(&AdService::Events::received, false, "420x40");
    wait(1000);
    EXPECT_EQ(text("txt1")->text(), "599");
    EXPECT_EQ(text("ftxt")->text(), "success");
    for (const char* name : {"txt1", "ftxt"}) {
        bool drawn = true;
        for (const rt::DisplayObject* o = find(name); o; o = o->parent()) drawn = drawn && o->visible() && o->alpha() > 0;
        EXPECT_FALSE(drawn) << name;
    }
}

TEST_F(Advertising, FallbackBannerOnlyBeforeAnySmartBanner) {
    toTitle();
    ads().gametimeStart = true;  // a game in play that has not asked for a smart banner yet
    fake.ads->fire(&AdService::Events::failedToReceive, "no fill", false);
    EXPECT_EQ(made(*fake.ads, "showBanner(Standard)"), 1);
    EXPECT_TRUE(ads().smartVis2);
    EXPECT_TRUE(logged(tagged("->display ad bottom center...")));
    // While the fallback is up, smart banners are refused.
    ads().showSmartBanner();
    EXPECT_EQ(made(*fake.ads, "showBanner(Smart)"), 0);
    ads().destroyAd();
    ads().showSmartBanner();
    EXPECT_EQ(made(*fake.ads, "showBanner(Smart)"), 1);
    ads().showAdBottomCenter();
    EXPECT_EQ(made(*fake.ads, "showBanner(Standard)"), 1) << "refused once a smart banner was asked for";
    // A banner received after a smart request clears the fallback flag.
    ads().smartVis2 = true;
    fake.ads->fire(&AdService::Events::received, false, "420x40");
    EXPECT_FALSE(ads().smartVis2);
}

TEST_F(Advertising, NoFallbackBannerOutsideAGame) {
    toTitle();
    fake.ads->fire(&AdService::Events::failedToReceive, "no fill", false);
    EXPECT_EQ(fake.ads->count("showBanner"), 0);
}

TEST_F(Advertising, InterstitialsFromTheSplashOnwards) {
    const std::string preload = "loadInterstitial(" + std::string(settings::ita) + ", false)";
    EXPECT_EQ(fake.ads->calls.back(), preload) << "the splash preloads one at its first frame";
    // A failed interstitial is asked for again at once; a dismissed one is followed by the next.
    fake.ads->fire(&AdService::Events::failedToReceive, "no fill", true);
    EXPECT_EQ(made(*fake.ads, preload), 2);
    fake.ads->fire(&AdService::Events::screenDismissed);
    EXPECT_EQ(fake.ads->count("loadInterstitial"), 3);
    EXPECT_TRUE(logged(tagged("Waiting for interstitial to preload.")));
    // A refused request is logged and dropped.
    fake.ads->loadInterstitialAnswer = false;
    clearLog();
    ads().preloadInterstitialAd();
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           tagged("Preoading interstitial.."),
                           tagged("Can't load right now- did you wait for the old interstitial to finish?")}));
    // At the splash's frame 256 a ready interstitial is shown; one not ready is only logged.
    fake.ads->interstitialReadyAnswer = true;
    toTitle();
    EXPECT_EQ(fake.ads->count("showInterstitial"), 1);
    ads().showPendingInterstitial();
    fake.ads->interstitialReadyAnswer = false;
    clearLog();
    ads().showPendingInterstitial();
    EXPECT_EQ(lines(), std::vector<std::string>{tagged("The interstitial is not yet preloaded!")});
    EXPECT_EQ(fake.ads->count("showInterstitial"), 2);
}

TEST_F(Advertising, CountdownLeadsToTheBreakAndStartsAgainWithOneTimer) {
    toNewGame();
    for (int left = 599; left >= 1; --left) {
        wait(1000);
        ASSERT_EQ(text("txt1")->text(), std::to_string(left));
        ASSERT_FALSE(inBreak()) << left;
    }
    rt::TimerId before = ads().tInt;
    wait(1000);
    EXPECT_EQ(text("txt1")->text(), "0");
    EXPECT_TRUE(inBreak());
    EXPECT_EQ(ads().timeCnt, 600);
    EXPECT_NE(ads().tInt, before);
    EXPECT_FALSE(runtime->clock.timers.active(before)) << "the old countdown timer is stopped";
    // During the break neither clock counts.
    int seconds = ads().timerunss;
    wait(3000);
    EXPECT_EQ(ads().timerunss, seconds);
    EXPECT_EQ(ads().timeCnt, 600);
    // The break animation ends with a self-showing interstitial and a restarted countdown.
    wait(2000);
    EXPECT_FALSE(inBreak());
    EXPECT_EQ(fake.ads->calls.back(), "loadInterstitial(" + std::string(settings::ita) + ", true)");
    rt::TimerId restarted = ads().tInt;
    double left = ads().timeCnt;
    wait(10000);
    EXPECT_EQ(ads().timeCnt, left - 10) << "one step a second: a single countdown timer";
    EXPECT_EQ(ads().tInt, restarted);
}

TEST_F(Advertising, CountdownHoldsWhileTheGameIsHeld) {
    toNewGame();
    auto cases = holds();  // and the escape, which stops the countdown for good
    cases.push_back({"escaping", [this](bool on) { ads().gameStatus = on; }});
    for (const Hold& c : cases) {
        c.set(true);
        double left = ads().timeCnt;
        std::string shown = text("txt1")->text();
        wait(3000);
        EXPECT_EQ(ads().timeCnt, left) << c.what;
        EXPECT_EQ(text("txt1")->text(), shown) << c.what;
        c.set(false);
        wait(1000);
        EXPECT_EQ(ads().timeCnt, left - 1) << c.what;
    }
}

TEST_F(Advertising, AgainButtonStopsTheCountdownAndTheEndPageRemovesTheBanner) {
    toNewGame();
    rt::TimerId countdown = ads().tInt;
    int destroyed = fake.ads->count("destroyBanner");
    ads().gotoAndStop("finalpages");
    EXPECT_EQ(fake.ads->count("destroyBanner"), destroyed + 1);
    ASSERT_TRUE(tap("again_btn"));
    EXPECT_FALSE(runtime->clock.timers.active(countdown));
}

TEST_F(Advertising, BreakFreezesInTheBackgroundOnItsMiddleFrames) {
    fake.device->architecture = "ARM";
    boot();
    toNewGame();
    ads().timeCnt = 1;
    wait(1000);
    ASSERT_TRUE(inBreak());
    wait(1000);
    auto* ins = clip("nMc.ins");
    int frame = ins->currentFrame();
    ASSERT_GE(frame, 2);
    ASSERT_LE(frame, 88);
    runtime->dispatchAppEvent(rt::EventType::Deactivate);
    wait(10000);
    EXPECT_EQ(ins->currentFrame(), frame);
    EXPECT_TRUE(inBreak());
    stage().dispatchStageEvent(rt::EventType::Activate);
    wait(500);
    EXPECT_GT(ins->currentFrame(), frame);
    wait(5000);
    EXPECT_FALSE(inBreak());
}

TEST_F(Advertising, VideoBreakShowsADeliveredVideoOnlyWhenOnline) {
    toNewGame();
    ads().VideoAdFun();
    EXPECT_EQ(fake.video->count("show"), 0) << "nothing delivered yet";
    deliverVideoAd();
    MyVar::monVal = true;
    ads().VideoAdFun();
    EXPECT_EQ(fake.video->count("show"), 0) << "offline";
    MyVar::monVal = false;
    ads().VideoAdFun();
    EXPECT_EQ(fake.video->shown.size(), 1u);
    EXPECT_EQ(fake.video->shown[0], ads().interstitialVideoAd);
}

TEST_F(Advertising, TheGameIsBusyWhileAnAdvertisementCoversIt) {
    toNewGame();
    auto probe = game::makeProbe();
    struct Step {
        std::function<void()> action;
        bool busy;
    };
    const Step steps[] = {
        {[&] { fake.ads->fire(&AdService::Events::screenPresented); }, true},
        {[&] { fake.ads->fire(&AdService::Events::screenDismissed); }, false},
        {[&] { fake.video->fire(rt::VideoAdService::EventType::Opened, settings::android_video_zone); }, true},
        {[&] { fake.video->fire(rt::VideoAdService::EventType::Closed, settings::android_video_zone); }, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].action();
        EXPECT_EQ(probe->state()->busy(), steps[i].busy) << "step " << i;
    }
}

}  // namespace
