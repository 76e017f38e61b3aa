// The house ad services and the house rating prompt: fill and no fill, what they draw above
// the game, and closing as a player does.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "RuntimeFixture.h"
#include "fakes/FakeServices.h"
#include "platform/HouseAds.h"
#include "platform/HouseRating.h"

namespace {

using rt::HouseFill;
using VideoType = rt::VideoAdService::EventType;

// Just enough to draw with: click areas, texts and the named children the services use.
const char* const kHouseClips[] = {
    R"({"class": "Root", "frames": 1, "layers": [
        {"spans": [{"frames": [1, 1], "name": "floor", "area": {"x": 0, "y": 0, "w": 800, "h": 480}}]}]})",
    R"({"class": "HouseAdClose", "frames": 1, "layers": [
        {"spans": [{"frames": [1, 1], "area": {"x": -20, "y": -20, "w": 40, "h": 40}}]}]})",
    R"({"class": "HouseAdBanner", "frames": 2, "labels": {"smart": 1, "standard": 2}, "stops": [1, 2],
        "layers": [{"spans": [{"frames": [1, 1], "area": {"x": -210, "y": -40, "w": 420, "h": 40}},
                              {"frames": [2, 2], "area": {"x": -160, "y": -50, "w": 320, "h": 50}}]}]})",
    R"({"class": "HouseAdInterstitial", "frames": 1, "layers": [
        {"spans": [{"frames": [1, 1], "name": "blocker", "area": {"x": 0, "y": 0, "w": 800, "h": 480}}]},
        {"spans": [{"frames": [1, 1], "name": "close", "clip": "HouseAdClose", "x": 766, "y": 34}]}]})",
    R"({"class": "HouseAdVideo", "frames": 30, "layers": [
        {"spans": [{"frames": [1, 30], "name": "blocker", "area": {"x": 0, "y": 0, "w": 800, "h": 480}}]},
        {"spans": [{"frames": [1, 30], "name": "countdown", "text": {"text": "", "width": 40, "height": 26}}]},
        {"spans": [{"frames": [1, 30], "name": "close", "clip": "HouseAdClose", "x": 766, "y": 34}]}]})",
    R"({"class": "HouseRateButton", "frames": 1, "layers": [
        {"spans": [{"frames": [1, 1], "area": {"x": -60, "y": -20, "w": 120, "h": 40}}]},
        {"spans": [{"frames": [1, 1], "name": "label", "text": {"text": "", "width": 120, "height": 20}}]}]})",
    R"({"class": "HouseRatePrompt", "frames": 1, "layers": [
        {"spans": [{"frames": [1, 1], "name": "blocker", "area": {"x": 0, "y": 0, "w": 800, "h": 480}}]},
        {"spans": [{"frames": [1, 1], "name": "title_txt", "text": {"text": "", "width": 400, "height": 30}}]},
        {"spans": [{"frames": [1, 1], "name": "message_txt", "text": {"text": "", "width": 400, "height": 30}}]},
        {"spans": [{"frames": [1, 1], "name": "rate", "clip": "HouseRateButton", "x": 260, "y": 300}]},
        {"spans": [{"frames": [1, 1], "name": "later", "clip": "HouseRateButton", "x": 400, "y": 300}]},
        {"spans": [{"frames": [1, 1], "name": "never", "clip": "HouseRateButton", "x": 540, "y": 300}]}]})",
};

// Puts a root clip the size of the screen on the stage to stand for the game, and records each
// press that reaches it, so a test can tell whether something drawn above let the press through.
struct House : RuntimeFixture {
    std::shared_ptr<rt::MovieClip> root;
    std::vector<std::string> rootTaps;

    House() {
        // The definitions go in before the root is made, because clips are made by class name.
        for (const char* json : kHouseClips) clip(json);
        root = onStage("Root");
        root->addEventListener(rt::EventType::PointerDown, this, &House::rootTapped);
    }
    void rootTapped(rt::Event&) { rootTaps.push_back("root"); }

    // Finds the services' views as children of the stage, beside the root and not inside it. Null
    // means that nothing of that name is up.
    rt::DisplayObject* view(const std::string& name) { return runtime.stage().getChildByName(name); }
    // A player's tap at the middle of an object.
    void tap(const rt::DisplayObject* o) {
        // Bounds taken against null are in stage coordinates, as the pointer calls expect, so this
        // also works for nested objects such as a close control. The stage picks what is hit by
        // position, so a hidden object is not pressed.
        rt::Point p = o->getBounds(nullptr).centre();
        runtime.stage().pointerDown(p);
        runtime.stage().pointerUp(p);
    }
    void tapAt(double x, double y) {
        runtime.stage().pointerDown({x, y});
        runtime.stage().pointerUp({x, y});
    }
};

// Runs each of its tests once with fill and once without. Every callback is written as a string
// into one list, so a single comparison checks the order of the events and their arguments.
struct HouseAdService : House, ::testing::WithParamInterface<HouseFill> {
    std::shared_ptr<rt::HouseAds> ads = std::make_shared<rt::HouseAds>(runtime, GetParam());
    std::vector<std::string> events;

    HouseAdService() {
        rt::AdService::Events e;
        e.failedToReceive = [this](const std::string& reason, bool interstitial) {
            events.push_back("failed " + reason + (interstitial ? " interstitial" : " banner"));
        };
        e.received = [this](bool interstitial, const std::string& size) {
            events.push_back(std::string("received ") + (interstitial ? "interstitial " : "banner ") + size);
        };
        e.screenPresented = [this] { events.push_back("presented"); };
        e.screenDismissed = [this] { events.push_back("dismissed"); };
        ads->setEvents(std::move(e));
    }
    bool fills() const { return GetParam() == HouseFill::Fill; }
};

TEST_P(HouseAdService, BannerAtTheBottomCentreOrNoFill) {
    ads->showBanner(rt::AdService::BannerType::Smart);
    EXPECT_TRUE(events.empty()) << "the answer comes later, as a real one does";
    // The first answer to a request takes one second, whether it is filled or not.
    runtime.advance(1000);
    if (!fills()) {
        EXPECT_EQ(events, std::vector<std::string>{"failed no fill banner"});
        EXPECT_EQ(view("houseBanner"), nullptr);
        return;
    }
    EXPECT_EQ(events, std::vector<std::string>{"received banner 420x40"});
    auto* banner = dynamic_cast<rt::MovieClip*>(view("houseBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->currentLabel(), "smart");
    // The smart frame's area runs from -210 to 210 across and from -40 to 0 down. Placed at 400,
    // 480 it covers 190 to 610 and ends at the bottom edge.
    rt::Rect b = banner->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(b.x + b.width / 2, 400);
    EXPECT_DOUBLE_EQ(b.bottom(), 480);
    // A new request replaces it; one banner at a time.
    ads->showBanner(rt::AdService::BannerType::Standard);
    runtime.advance(1000);
    // The two are the root and one banner; a third child would mean that the replaced banner had
    // stayed.
    ASSERT_EQ(runtime.stage().numChildren(), 2);
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(view("houseBanner"))->currentLabel(), "standard");
    EXPECT_EQ(events.back(), "received banner 320x50");
    ads->destroyBanner();
    EXPECT_EQ(view("houseBanner"), nullptr);
}

TEST_P(HouseAdService, DestroyingABannerOnItsWayCancelsIt) {
    ads->showBanner(rt::AdService::BannerType::Smart);
    ads->destroyBanner();
    // Well past the one second an answer takes. With no fill, the failure must not be reported
    // either.
    runtime.advance(5000);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(view("houseBanner"), nullptr);
}

TEST_P(HouseAdService, InterstitialIsClosedByItsXEvenWithTheGameLocked) {
    EXPECT_TRUE(ads->loadInterstitial("unit", false));
    EXPECT_FALSE(ads->loadInterstitial("unit", false)) << "refused while one is in progress";
    runtime.advance(1000);
    if (!fills()) {
        EXPECT_EQ(events, std::vector<std::string>{"failed no fill interstitial"});
        EXPECT_FALSE(ads->interstitialReady());
        // The refusal lasts only while a request is open, so a failure has to free the place for
        // the next one.
        EXPECT_TRUE(ads->loadInterstitial("unit", false)) << "a failed one is no longer in progress";
        return;
    }
    EXPECT_EQ(events, std::vector<std::string>{"received interstitial 800x480"});
    ASSERT_TRUE(ads->interstitialReady());
    // The lock is on the root alone. The advertisement is the root's sibling on the stage, so its
    // close control still takes input.
    root->mouseEnabled = root->mouseChildren = false;  // the game's input lock
    ads->showInterstitial();
    EXPECT_EQ(events.back(), "presented");
    // Showing uses up the loaded interstitial; another has to be loaded before it can be shown
    // again.
    EXPECT_FALSE(ads->interstitialReady());
    EXPECT_FALSE(ads->loadInterstitial("unit", false)) << "refused while one is on screen";
    auto shown = rt::advertisementOnScreen(runtime.stage());
    ASSERT_TRUE(shown);
    // The last child is drawn on top and is hit first, which is what lets it cover the game.
    EXPECT_EQ(runtime.stage().getChildIndex(shown->view), runtime.stage().numChildren() - 1);
    // Unlocked for this one tap: a locked root would ignore the press anyway, and an empty
    // rootTaps would then prove nothing about the cover.
    root->mouseEnabled = root->mouseChildren = true;
    tapAt(400, 240);
    EXPECT_TRUE(rootTaps.empty()) << "the advertisement covers the game";
    root->mouseEnabled = root->mouseChildren = false;
    tap(shown->close);
    EXPECT_EQ(events.back(), "dismissed");
    EXPECT_FALSE(rt::advertisementOnScreen(runtime.stage()));
    // Closing ends the refusal that held while the interstitial was on screen.
    EXPECT_TRUE(ads->loadInterstitial("unit", false));
}

TEST_P(HouseAdService, AnInterstitialAskedToShowItselfComesUpWhenLoaded) {
    // With true as the second argument, presenting follows directly on receiving, with no call to
    // showInterstitial.
    ASSERT_TRUE(ads->loadInterstitial("unit", true));
    runtime.advance(1000);
    if (fills()) {
        EXPECT_EQ(events, (std::vector<std::string>{"received interstitial 800x480", "presented"}));
        EXPECT_TRUE(rt::advertisementOnScreen(runtime.stage()));
    } else {
        EXPECT_FALSE(rt::advertisementOnScreen(runtime.stage()));
    }
}

// The lambda names the two runs, so a failure report says which fill it happened with.
INSTANTIATE_TEST_SUITE_P(Fill, HouseAdService, ::testing::Values(HouseFill::Fill, HouseFill::NoFill),
                         [](const auto& info) { return info.param == HouseFill::Fill ? "Fill" : "NoFill"; });

TEST_F(House, NoFillAnswersToRequestsAskedAgainAtOnceComeEverMoreSlowly) {
    auto ads = std::make_shared<rt::HouseAds>(runtime, HouseFill::NoFill);
    // The game asks again from inside the failure, as it does for interstitials.
    std::vector<double> answeredAt;
    rt::AdService::Events e;
    e.failedToReceive = [&](const std::string&, bool) {
        answeredAt.push_back(runtime.clock.now());
        // Runs inside the failure callback, so the failed request must already be closed by then.
        // Were it still in progress, this call would be refused and the chain would stop after one
        // answer.
        ads->loadInterstitial("unit", false);
    };
    ads->setEvents(std::move(e));
    ads->loadInterstitial("unit", false);
    // Waits that go on doubling from 1 second reach 32 after 63 seconds in all, and the next would
    // be 64, above the limit of 60. Ten minutes leaves time for several waits at the limit, so the
    // last gap is one of them.
    runtime.advance(600000);
    ASSERT_GE(answeredAt.size(), 5u);
    EXPECT_DOUBLE_EQ(answeredAt[0], 1000);
    EXPECT_DOUBLE_EQ(answeredAt[1] - answeredAt[0], 2000);
    EXPECT_DOUBLE_EQ(answeredAt[2] - answeredAt[1], 4000);
    EXPECT_DOUBLE_EQ(answeredAt.back() - answeredAt[answeredAt.size() - 2], 60000) << "at most a minute apart";
}

TEST_F(House, AFullScreenAdvertisementSilencesTheGameWhileItShows) {
    auto sound = std::make_shared<fakes::FakeSound>();
    runtime.services.sound = sound;
    auto ads = std::make_shared<rt::HouseAds>(runtime, HouseFill::Fill);
    auto video = std::make_shared<rt::HouseVideoAds>(runtime, HouseFill::Fill);
    std::shared_ptr<rt::VideoAdService::Ad> delivered;
    // Keeps the object that came with the event, because show accepts only a delivered
    // advertisement.
    video->setListener([&](const rt::VideoAdService::Event& e) {
        if (e.type == VideoType::RequestFilled) delivered = e.ad;
    });
    ads->showBanner(rt::AdService::BannerType::Smart);
    // This one shows itself when it arrives, in the same second as the banner and the video's
    // answer. Only it may cause a silence, so one call is expected.
    ads->loadInterstitial("unit", true);
    video->request("zone");
    runtime.advance(1000);
    EXPECT_EQ(sound->calls, std::vector<std::string>{"silence()"}) << "the interstitial, not the banner";
    tap(rt::advertisementOnScreen(runtime.stage())->close);
    EXPECT_EQ(sound->calls.back(), "silenceEnds()");
    video->show(delivered);
    EXPECT_EQ(sound->calls.back(), "silence()");
    // The video's close control stays hidden until the countdown has run out, so a tap before that
    // would not end the silence.
    runtime.advance(rt::HouseVideoAds::countdownSeconds * 1000);
    tap(rt::advertisementOnScreen(runtime.stage())->close);
    EXPECT_EQ(sound->calls.back(), "silenceEnds()");
    // One silence and one end for each of the two full-screen advertisements, and nothing from the
    // banner.
    EXPECT_EQ(sound->calls.size(), 4u);
}

struct HouseVideo : House {
    std::shared_ptr<rt::HouseVideoAds> video;
    std::vector<rt::VideoAdService::Event> events;

    // Kept apart from construction so that each test chooses its own fill. Events are stored
    // whole, since the tests also compare the advertisement each one carries.
    void start(HouseFill fill) {
        video = std::make_shared<rt::HouseVideoAds>(runtime, fill);
        video->setListener([this](const rt::VideoAdService::Event& e) { events.push_back(e); });
    }
};

TEST_F(HouseVideo, NoFillAnswersRequestNotFilled) {
    start(HouseFill::NoFill);
    video->request("zone");
    runtime.advance(1000);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, VideoType::RequestNotFilled);
    EXPECT_EQ(events[0].ad, nullptr);
    EXPECT_EQ(events[0].zone, "zone");
}

TEST_F(HouseVideo, AFilledVideoCountsDownBeforeItCanBeClosed) {
    start(HouseFill::Fill);
    video->request("zone");
    // The repeat is neither queued nor answered, so one event is expected below.
    video->request("zone");  // one request at a time
    runtime.advance(1000);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, VideoType::RequestFilled);
    ASSERT_NE(events[0].ad, nullptr);
    EXPECT_EQ(events[0].ad->zone, "zone");
    // Held as a copy because later events may move the vector's elements.
    auto ad = events[0].ad;

    video->show(ad);
    // Opened is reported from within show itself; the clock has not moved.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, VideoType::Opened);
    auto shown = rt::advertisementOnScreen(runtime.stage());
    ASSERT_TRUE(shown);
    auto* countdown = shown->view->getChild<rt::TextField>("countdown");
    // Each turn begins on a whole second, reads the number left, taps where the close control will
    // be and lets a second pass. The last turn starts at 1, so after it the text is empty and the
    // control can be seen.
    for (int left = rt::HouseVideoAds::countdownSeconds; left >= 1; --left) {
        EXPECT_EQ(countdown->text(), std::to_string(left));
        EXPECT_FALSE(shown->close->visible()) << left;
        tap(shown->close);
        runtime.advance(1000);
    }
    EXPECT_EQ(events.size(), 2u) << "a hidden close control cannot be pressed";
    EXPECT_TRUE(shown->close->visible());
    EXPECT_EQ(countdown->text(), "");
    tap(shown->close);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].type, VideoType::Closed);
    EXPECT_EQ(events[2].ad, ad);
    EXPECT_FALSE(rt::advertisementOnScreen(runtime.stage()));
    // An advertisement is good for one showing, so this adds no second Opened.
    video->show(ad);
    EXPECT_EQ(events.size(), 3u) << "a closed advertisement does not show again";
}

TEST_F(HouseVideo, OnlyTheDeliveredAdvertisementShows) {
    start(HouseFill::Fill);
    // Nothing was requested, so an advertisement made here is not a delivered one, whatever its
    // zone says. It and null are both ignored without an event.
    video->show(std::make_shared<rt::VideoAdService::Ad>(rt::VideoAdService::Ad{"zone"}));
    video->show(nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(rt::advertisementOnScreen(runtime.stage()));
}

TEST(HouseContent, WithoutItsClassAnAdvertisementIsNotFilled) {
    // A bare runtime in place of the fixture, so that no clip classes are registered. Even with
    // fill chosen, the request must then come back as not filled.
    rt::Runtime runtime;
    // Quiet still keeps the lines, which take() hands over below.
    runtime.log.setQuiet(true);
    auto video = std::make_shared<rt::HouseVideoAds>(runtime, HouseFill::Fill);
    std::vector<VideoType> types;
    video->setListener([&](const rt::VideoAdService::Event& e) { types.push_back(e.type); });
    video->request("zone");
    runtime.advance(5000);
    EXPECT_EQ(types, std::vector<VideoType>{VideoType::RequestNotFilled});
    auto lines = runtime.log.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "house services: the content has no HouseAdVideo to draw");
}

// Tests the rating prompt over several launches of the app. Each launch is a new service object,
// so the launch count and the player's answer have to come back from the runtime's store.
struct HousePrompt : House {
    using Type = rt::RatingService::EventType;
    fakes::FakeServices fake;
    std::filesystem::path dataDir;
    std::shared_ptr<rt::HouseRating> rating;
    std::vector<Type> events;

    HousePrompt() {
        // The test is already the current one when its fixture is built, so its name can be used
        // here.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name give each test its own directory, so tests running side by
        // side do not add to each other's launch counts.
        dataDir = std::filesystem::temp_directory_path() /
                  ("eh-house-rating-" + std::to_string(::getpid()) + "-" + test->name());
        // A directory left by a run that never reached the destructor would bring its old launch
        // count along.
        std::filesystem::remove_all(dataDir);
        runtime.dataDir = dataDir;
        runtime.services = fake.services();
        // Comes after the data directory and the services are set, because it already counts a
        // launch. Every test therefore starts with one launch made.
        relaunch();
    }
    ~HousePrompt() override { std::filesystem::remove_all(dataDir); }

    // A new rating service, as a new run of the app makes, told that the app was launched.
    void relaunch() {
        rating = std::make_shared<rt::HouseRating>(runtime);
        rt::RatingService::Prompt p{"123456", "Rate This App", "If you like it", "Rate Now", "Later", "Never",
                                    0, 3, 0, "https://store.example/app"};
        rating->create(p);
        // Set before appLaunched, which may show the prompt and report it during the call.
        rating->setListener([this](Type t) { events.push_back(t); });
        rating->appLaunched();
    }
    rt::DisplayObject* prompt() { return view("houseRatePrompt"); }
    // Needs the prompt on screen, since prompt() is null otherwise.
    rt::DisplayObject* button(const char* name) { return prompt()->getChildByName(name); }
    static std::string text(const rt::DisplayObject* o, const char* field) {
        // A missing field gives a text that names it, so the comparison fails with a readable
        // message and no null is followed.
        auto* t = o->getChild<rt::TextField>(field);
        return t ? t->text() : "(no " + std::string(field) + ")";
    }
};

TEST_F(HousePrompt, ComesAtTheThirdLaunchAndRateOpensTheStorePage) {
    // The second launch, as the fixture made the first.
    relaunch();
    EXPECT_EQ(prompt(), nullptr);
    relaunch();
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(events, std::vector<Type>{Type::Shown});
    EXPECT_EQ(text(prompt(), "title_txt"), "Rate This App");
    EXPECT_EQ(text(button("never"), "label"), "Never");
    tap(button("rate"));
    EXPECT_EQ(events.back(), Type::Rate);
    EXPECT_EQ(fake.web->opened, std::vector<std::string>{"https://store.example/app"});
    EXPECT_EQ(prompt(), nullptr);
    // More than the three launches that bring the prompt up for a player who has not answered.
    for (int i = 0; i < 5; ++i) relaunch();
    EXPECT_EQ(prompt(), nullptr) << "a player who rated is not asked again";
}

TEST_F(HousePrompt, LaterAsksAgainThreeLaunchesOnAndNeverAsksNoMore) {
    relaunch();
    relaunch();
    ASSERT_NE(prompt(), nullptr);
    tap(button("later"));
    EXPECT_EQ(events.back(), Type::Later);
    EXPECT_TRUE(fake.web->opened.empty());
    // Later starts a new count: two launches bring nothing and the third asks again.
    relaunch();
    relaunch();
    EXPECT_EQ(prompt(), nullptr);
    relaunch();
    ASSERT_NE(prompt(), nullptr);
    tap(button("never"));
    EXPECT_EQ(events.back(), Type::Never);
    for (int i = 0; i < 5; ++i) relaunch();
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(HousePrompt, OfflineThePromptIsNotShown) {
    // The first launch has already been made online. Going offline now changes the third, which
    // reports NoNetwork in place of Shown.
    fake.device->setOnline(false);
    relaunch();
    relaunch();
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(events, std::vector<Type>{Type::NoNetwork});
}

TEST_F(HousePrompt, WhatItCountedIsReadBackWithinReach) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        const char* key;
        rt::Value value;
        int launchesUntilShown;
    };
    // Each value is written after one launch. Too large a count is due at the next launch; NaN or
    // a negative one starts again from nothing and needs three. The other keys leave the count at
    // 1, so two more launches are needed, and a bad date must not hold the prompt back.
    const Case cases[] = {
        {"launches at the int limit", "launches", std::numeric_limits<int32_t>::max(), 1},
        {"launches of 1e300", "launches", 1e300, 1},
        {"launches not a number", "launches", NaN, 3},
        {"launches negative", "launches", -5, 3},
        {"a first launch not a number", "firstLaunch", NaN, 2},
        {"a first launch in the far future", "firstLaunch", 1e300, 2},
        {"a reminder not a number", "remindAfter", NaN, 2},
        {"a reminder beyond any later", "remindAfter", 1e300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Store& memory = runtime.store("house-rating");
        // Each case starts as a new installation; without this, the Later chosen at the end of the
        // case before would still count.
        memory.clear();
        relaunch();  // the first launch
        memory.write(c.key, c.value);
        int launched = 0;
        // The limit ends the loop if the prompt never comes. No case expects more than 3, so
        // reaching 5 shows up as a failure.
        while (!prompt() && launched < 5) {
            relaunch();
            ++launched;
        }
        EXPECT_EQ(launched, c.launchesUntilShown);
        std::optional<rt::Value> launches = memory.read("launches");
        ASSERT_TRUE(launches);
        // Even after starting from 1e300 or the int limit, the count written back has to be small
        // again.
        EXPECT_LE(launches->asNumber(), 3);
        // A prompt left up would end the next case's loop before its first launch.
        if (prompt()) tap(button("later"));
    }
}

TEST_F(HousePrompt, TheRatingsPageOpensAtOnce) {
    // Only one launch has been made and no prompt is up, so the page does not depend on the count
    // or on a button.
    rating->openRatingsPageNow();
    EXPECT_EQ(fake.web->opened, std::vector<std::string>{"https://store.example/app"});
}

}  // namespace
