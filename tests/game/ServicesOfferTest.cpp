// The walkthrough offer and the video-ad service's events, on fake services.
#include "ServicesFixture.h"
#include "services/walkthrough/WalkthroughPage.h"

namespace {

using Offer = ServicesFixture;
using Type = rt::VideoAdService::EventType;

const std::string kZone = settings::android_video_zone;
// A new game's next step is the page's first; the fake web serves the content beside the game.
const std::string kPage = walkthrough::pageAddress("", 1);

// Starts each test inside a new game. Requests are counted from the start of the game, including
// the splash's own, so the tests compare with a count taken beforehand.
struct OfferInPlay : ServicesFixture {
    OfferInPlay() { toNewGame(); }
    bool offerShown() { return find("watch_vid")->visible(); }
    // A failed ASSERT returns from this helper only and not from the test that called it, as in
    // any void function under GoogleTest.
    void openOffer() {
        ASSERT_TRUE(tap("walk_btn"));
        ASSERT_TRUE(offerShown());
        ASSERT_TRUE(MyVar::Hint_clicked);
    }
    void yes() { ASSERT_TRUE(tap("watch_vid.vid_Btn")); }
    void no() { ASSERT_TRUE(tap("watch_vid.vidNo_Btn")); }
    int requests() { return made(*fake.video, "request(" + kZone + ")"); }
};

TEST_F(Offer, SetUpConfiguresASupportedService) {
    // The test takes no step of its own, so the calls seen here come from starting the game and
    // its splash.
    EXPECT_EQ(made(*fake.video, "configure(" + std::string(settings::android_app_id) + ", " + kZone + ")"), 1);
    EXPECT_EQ(ads().cur_app_id, settings::android_app_id);
    EXPECT_EQ(ads().cur_video_zone, kZone);
    EXPECT_EQ(made(*fake.video, "request(" + kZone + ")"), 1) << "the splash asks for the first one";
}

TEST_F(OfferInPlay, FirstYesWithAnAdvertisementReadyShowsItAndTheCloseOpensThePage) {
    // The advertisement has to be delivered before the press, because yes looks at what is ready
    // at that moment and does not wait for one.
    deliverVideoAd();
    openOffer();
    yes();
    ASSERT_EQ(fake.video->shown.size(), 1u);
    EXPECT_EQ(fake.video->shown[0]->zone, kZone);
    EXPECT_TRUE(offerShown()) << "the offer waits for the advertisement";
    EXPECT_TRUE(fake.web->opened.empty());
    int before = requests();
    // The Closed event does the rest of the work of yes: it hides the offer, lifts the hold, opens
    // the page and asks for the next advertisement.
    fake.video->fire(Type::Closed, kZone);
    EXPECT_FALSE(offerShown());
    EXPECT_FALSE(MyVar::Hint_clicked);
    EXPECT_TRUE(MyVar::screenDismiss);
    EXPECT_EQ(fake.web->opened, std::vector<std::string>{kPage});
    EXPECT_EQ(requests(), before + 1) << "a new advertisement is asked for";
    // The flag drops with the close and stays down until the new request is filled.
    EXPECT_FALSE(ads().RequestFilled);
}

TEST_F(OfferInPlay, AfterOneAdvertisementEveryYesOpensThePageAtOnce) {
    deliverVideoAd();
    openOffer();
    yes();
    fake.video->fire(Type::Closed, kZone);
    // A second advertisement is made ready, so the page opening at once below cannot be put down
    // to having none.
    deliverVideoAd();
    for (int i = 0; i < 2; ++i) {
        openOffer();
        yes();
        EXPECT_FALSE(offerShown());
        EXPECT_FALSE(MyVar::Hint_clicked);
    }
    EXPECT_EQ(fake.video->shown.size(), 1u) << "no second advertisement in this game";
    // One page comes from the Closed event and two from the loop.
    EXPECT_EQ(fake.web->opened, (std::vector<std::string>{kPage, kPage, kPage}));
}

TEST_F(OfferInPlay, YesWithNoAdvertisementReadyOpensThePageAndTheNextYesTriesAgain) {
    openOffer();
    yes();
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(fake.web->opened, std::vector<std::string>{kPage});
    EXPECT_TRUE(fake.video->shown.empty());
    // This flag is set by the close of an advertisement, and here none was shown.
    EXPECT_FALSE(MyVar::screenDismiss);
    // A yes that found nothing ready does not use up the game's one advertisement, so the next yes
    // shows it.
    deliverVideoAd();
    openOffer();
    yes();
    EXPECT_EQ(fake.video->shown.size(), 1u);
    EXPECT_TRUE(offerShown());
}

TEST_F(OfferInPlay, OfflineTheYesButtonWaitsAndNoStillCloses) {
    deliverVideoAd();
    openOffer();
    // The hold is set directly instead of through a network change, so no offline screen comes
    // into it and the button's own check is what is tested.
    MyVar::monVal = true;
    yes();
    EXPECT_TRUE(fake.video->shown.empty());
    EXPECT_TRUE(fake.web->opened.empty());
    EXPECT_TRUE(offerShown());
    no();
    EXPECT_FALSE(offerShown());
}

TEST_F(OfferInPlay, NoClosesTheOfferAndTheClockCountsOnItsNextTick) {
    openOffer();
    int seconds = ads().timerunss;
    double countdown = ads().timeCnt;
    // Three ticks pass under the offer, and neither the seconds nor the countdown may move.
    wait(3000);
    EXPECT_EQ(ads().timerunss, seconds) << "the offer holds the clock";
    EXPECT_EQ(ads().timeCnt, countdown) << "and the countdown";
    no();
    EXPECT_FALSE(offerShown());
    EXPECT_FALSE(MyVar::Hint_clicked);
    // The flag is already back to false after the press, so it cannot hold the clock afterwards.
    EXPECT_FALSE(MyVar::no_Clicked);
    // One second after the close the clock has counted once, without making up for the three it
    // missed.
    wait(1000);
    EXPECT_EQ(ads().timerunss, seconds + 1);
    EXPECT_TRUE(fake.web->opened.empty());
}

TEST_F(OfferInPlay, OpeningTheOfferStopsAllSounds) {
    // Clears the calls made on the way into the game, so the single stopAll belongs to the offer.
    fake.sound->calls.clear();
    openOffer();
    EXPECT_EQ(made(*fake.sound, "stopAll()"), 1);
}

TEST_F(OfferInPlay, VideoEventsByType) {
    struct Case {
        Type type;
        std::string line;  // "" for none
        bool filledAfter;  // RequestFilled after the event, which starts true
        int newRequests;
    };
    // Closed and RequestNotFilled are the two events that drop the advertisement and ask for
    // another; the rest leave it in place. RequestFilled is the one event that logs nothing.
    const Case cases[] = {
        {Type::Clicked, "Ad Clicked: " + kZone, true, 0},
        {Type::Expiring, "Ad Expiring: " + kZone, true, 0},
        {Type::InAppPurchase, "On IAP: " + kZone, true, 0},
        {Type::LeftApplication, "Left App: " + kZone, true, 0},
        {Type::Opened, "Ad Opened: " + kZone, true, 0},
        {Type::RequestFilled, "", true, 0},
        {Type::Closed, "Ad Closing: " + kZone, false, 1},
        {Type::RequestNotFilled, "Request Not Filled: " + kZone, false, 1},
    };
    for (const Case& c : cases) {
        // Each round delivers afresh, because the last two rows leave RequestFilled false and the
        // event must start from true.
        deliverVideoAd();
        ASSERT_TRUE(ads().RequestFilled);
        int before = requests();
        // The count is taken and the log cleared after the delivery, so that what follows is the
        // event's own effect.
        clearLog();
        fake.video->fire(c.type, kZone);
        std::vector<std::string> expected;
        if (!c.line.empty()) expected.push_back(c.line);
        // The whole log is compared, so an extra line fails as well as a missing one.
        EXPECT_EQ(lines(), expected) << c.line;
        EXPECT_EQ(ads().RequestFilled, c.filledAfter) << c.line;
        EXPECT_EQ(requests(), before + c.newRequests) << c.line;
    }
}

TEST_F(OfferInPlay, EventsKeepOnlyTheGamesZone) {
    fake.video->fire(Type::RequestFilled, "another-zone");
    EXPECT_EQ(ads().interstitialVideoAd, nullptr);
    EXPECT_FALSE(ads().RequestFilled) << "no advertisement of the game's zone was delivered";
    // An event without an advertisement still names its zone in the log.
    clearLog();
    // The advertisement pointer is null here, so the zone in the log line has to come from the
    // event's own field.
    fake.video->fire({Type::Clicked, nullptr, "zone-only"});
    EXPECT_EQ(lines(), std::vector<std::string>{"Ad Clicked: zone-only"});
}

TEST_F(Offer, WithoutAVideoServiceYesOpensThePageAtOnce) {
    // The answer is changed before the second boot because support is asked for during set-up. The
    // calls of the first boot are cleared, or its configure and request would still be in the
    // list.
    fake.video->supportedAnswer = false;
    fake.video->calls.clear();
    boot();
    toNewGame();
    ASSERT_TRUE(tap("walk_btn"));
    ASSERT_TRUE(tap("watch_vid.vid_Btn"));
    EXPECT_EQ(fake.web->opened, std::vector<std::string>{kPage});
    EXPECT_FALSE(find("watch_vid")->visible());
    EXPECT_TRUE(fake.video->calls.empty());
}

}  // namespace
