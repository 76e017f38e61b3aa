// The rating prompt, the rate buttons and push registration, with and without the services.
#include "ServicesFixture.h"

namespace {

using Rating = ServicesFixture;
using Push = ServicesFixture;
using RatingEvent = rt::RatingService::EventType;

TEST_F(Rating, ThePromptIsCreatedWithItsTextsAndConditions) {
    // Set-up creates the prompt once, at the start, before any page is reached.
    ASSERT_EQ(fake.rating->prompts.size(), 1u);
    const auto& p = fake.rating->prompts[0];
    EXPECT_EQ(p.appId, "123456");
    EXPECT_EQ(p.title, "Rate This App");
    EXPECT_EQ(p.message, "If you like this app, please rate it!");
    EXPECT_EQ(p.rateLabel, "Rate Now");
    EXPECT_EQ(p.laterLabel, "Ask Me Later");
    EXPECT_EQ(p.neverLabel, "Don't ask again");
    // Both day counts are zero, which leaves the three launches as the one condition that is not
    // zero.
    EXPECT_EQ(p.daysUntilPrompt, 0);
    EXPECT_EQ(p.launchesUntilPrompt, 3);
    EXPECT_EQ(p.daysBeforeReminding, 0);
    EXPECT_EQ(p.storePage, settings::ratingsPage);
    EXPECT_TRUE(logged(tagged("Rate prompt version fake-rating 1.0")));
}

TEST_F(Rating, EachInvokeTellsThePromptTheAppWasLaunched) {
    // Starting the game does not count as a launch by itself; the Invoke event does, once for each
    // time it arrives.
    EXPECT_EQ(made(*fake.rating, "appLaunched()"), 0);
    runtime->dispatchAppEvent(rt::EventType::Invoke);
    runtime->dispatchAppEvent(rt::EventType::Invoke);
    EXPECT_EQ(made(*fake.rating, "appLaunched()"), 2);
}

TEST_F(Rating, PromptEventsAreLogged) {
    const std::pair<RatingEvent, const char*> cases[] = {
        {RatingEvent::Rate, "User did rate!"},
        {RatingEvent::Later, "user declined to rate."},
        {RatingEvent::Never, "user will never rate!"},
        {RatingEvent::NoNetwork, "Prompt could not be shown (internet connection?)"},
        {RatingEvent::Shown, "Prompt is showing"},
    };
    for (auto [type, line] : cases) {
        // Cleared in each round, so the exact comparison sees the line of this event alone.
        clearLog();
        fake.rating->fire(type);
        EXPECT_EQ(lines(), std::vector<std::string>{tagged(line)});
    }
}

TEST_F(Rating, RateButtonsOpenTheRatingsPageOnEveryPageThatHasOne) {
    toTitle();
    ASSERT_TRUE(tap("rateBtn"));
    ASSERT_TRUE(tap("play_btn"));
    ASSERT_TRUE(tap("rateBtn"));
    ASSERT_TRUE(tap("next_btns"));
    // Gives the new game time to open its first view, which has a rate button of its own.
    wait(20);
    ASSERT_TRUE(tap("rateBtn"));
    ads().gotoAndStop("finalpages");
    ASSERT_TRUE(tap("rateBtn"));
    // Four presses on four pages, the title, the instructions, the first view and the end page,
    // give four calls and four log lines.
    EXPECT_EQ(made(*fake.rating, "openRatingsPageNow()"), 4);
    EXPECT_EQ(countLogged(tagged("Showing ratings page now...")), 4);
}

TEST_F(Rating, WithoutThePromptServiceSetUpLogsOnceAndRateButtonsOpenNothing) {
    // The answer has to be in place before boot(), as support is checked during set-up. The calls
    // recorded by the fixture's own start are cleared first, so the list can be expected to stay
    // empty.
    fake.rating->supportedAnswer = false;
    fake.rating->calls.clear();
    boot();
    EXPECT_TRUE(logged(tagged("Rate prompt is not supported on this platform (neither Android nor iOS).")));
    // With no prompt created, an Invoke must not reach the service either.
    runtime->dispatchAppEvent(rt::EventType::Invoke);
    toTitle();
    ASSERT_TRUE(tap("rateBtn"));
    EXPECT_TRUE(fake.rating->calls.empty());
    // There is no fallback to the browser: without the service a rate button opens nothing at all.
    EXPECT_TRUE(fake.web->opened.empty());
}

TEST_F(Push, SetUpInitialisesAndSubscribes) {
    // The full list is compared, so the order is fixed too: the service is initialised first and
    // the events are subscribed after it.
    EXPECT_EQ(fake.push->calls, (std::vector<std::string>{
                                    "initialise(" + std::string(settings::PUSH_APP_ID) + ", " +
                                        settings::GCM_PROJECT_NUMBER + ", true)",
                                    "setEvents()"}));
    EXPECT_TRUE(logged(tagged("Initializing push service...")));
    EXPECT_TRUE(logged(tagged("Push service initialized.")));
}

TEST_F(Push, EventsAreLoggedWithoutTheToken) {
    using E = rt::PushService::Events;
    // The log line takes these fields as first=second,fourth,third, which gives
    // alert={"door":1},3,New rooms for both notification events.
    rt::PushService::Notification n{"alert", "{\"door\":1}", "New rooms", 3};
    struct Case {
        std::function<void()> fire;
        std::string line;
    };
    // For the registered token the expected line ends at its colon. As the comparison is exact, a
    // log line that carried the token would fail.
    const Case cases[] = {
        {[&] { fake.push->fire(&E::alertDismissed, "Hello"); }, "dismissed alert Hello"},
        {[&] { fake.push->fire(&E::foregroundNotification, n); }, "alert={\"door\":1},3,New rooms"},
        {[&] { fake.push->fire(&E::resumedFromNotification, n); }, "alert={\"door\":1},3,New rooms"},
        {[&] { fake.push->fire(&E::tokenRegistered, "secret-token"); }, "token registered:"},
        {[&] { fake.push->fire(&E::tokenFailed, "7", "no sender"); }, "reg failed: 7=no sender"},
    };
    for (const Case& c : cases) {
        clearLog();
        // The calls are stored and run here one at a time, so that each event meets an empty log;
        // they capture the notification by reference, which lives as long as the table.
        c.fire();
        EXPECT_EQ(lines(), std::vector<std::string>{tagged(c.line)});
    }
}

TEST_F(Push, WithoutPushOrNotificationsSetUpOnlyLogs) {
    struct Case {
        bool supported, available;
        std::string line;
    };
    // Each row fails one of the two conditions and meets the other, so the message shows which
    // check stopped the set-up.
    const Case cases[] = {
        {false, true, "Push notifications are not supported on this platform (neither Android nor iOS)."},
        {true, false, "Notifications are not available!"},
    };
    for (const Case& c : cases) {
        fake.push->supportedAnswer = c.supported;
        fake.push->notificationsAvailableAnswer = c.available;
        // Cleared after the previous start and before the next, or the initialise call of a
        // supported start would still be found.
        fake.push->calls.clear();
        boot();
        EXPECT_TRUE(logged(tagged(c.line))) << c.line;
        EXPECT_TRUE(fake.push->calls.empty()) << c.line;
    }
}

}  // namespace
