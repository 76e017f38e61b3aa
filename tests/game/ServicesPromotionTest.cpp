// The cross-promotion panel against a real HTTP server on 127.0.0.1, the links out of the app
// and the more-games panel.
#include <chrono>
#include <thread>

#include "ServicesFixture.h"
#include "platform/HttpTestServer.h"

namespace {

using Reply = HttpTestServer::Reply;
// Kept as a std::string so that its length can be used to cut the site off an address.
const std::string kSite = settings::makerSite;

// The real web stack, with the maker's site served by the test's own server.
class RoutedWeb : public rt::WebService {
public:
    explicit RoutedWeb(std::string base) : base_(std::move(base)) {}
    std::vector<std::string> opened;

    // Only records the address, so the tests can compare what would have been opened.
    void open(const std::string& url) override { opened.push_back(url); }
    void getVariables(const std::string& url, std::function<void(bool, const Variables&)> done) override {
        // rfind with position 0 tests for a prefix: a request to any address outside the maker's
        // site fails the test.
        EXPECT_EQ(url.rfind(kSite, 0), 0u) << url;
        // Swaps the site for the test server and keeps the path, so kSite + "/myfile.php" becomes
        // base_ + "/myfile.php". The request then goes through the runtime's real HTTP queue.
        rt::getUrlVariables(rt::runtime().http, base_ + url.substr(kSite.size()), std::move(done));
    }

private:
    std::string base_;
};

struct Promotion : ServicesFixture {
    // Declared before web, whose initialiser takes the server's address; members are built in the
    // order of their declaration.
    HttpTestServer server;
    std::shared_ptr<RoutedWeb> web = std::make_shared<RoutedWeb>(server.base());

    // The service is replaced after the game has booted but before a view is entered, which is
    // when the panel sends its requests. From here on links land in web->opened and not in the
    // fake's list.
    Promotion() { runtime->services.web = web; }

    void serve(const std::string& body) { server.answer("/myfile.php", Reply::with(200, body)); }
    // Hands over the answers as they come in, in real time, without moving the game's clock.
    void awaitAnswers() {
        // The limit is real time, because the server answers in real time while the game's clock
        // stands still. A server that stays silent fails the check after five seconds instead of
        // hanging the test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (runtime->http.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            runtime->advance(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(runtime->http.pending(), 0u) << "the server did not answer";
    }
    bool shown(const char* child) { return find(std::string("link.") + child)->visible(); }
    std::string title(const char* field) { return text(std::string("link.") + field)->text(); }
    void enterMainAndAnswer() {
        toNewGame();
        // All four children are hidden on entry, before an answer has been handed over, so nothing
        // from the page's drawing shows through early.
        for (const char* child : {"imds1", "imds2", "title_txt1", "title_txt2"}) EXPECT_FALSE(shown(child)) << child;
        awaitAnswers();
    }
};

TEST_F(Promotion, TwoTitlesShowTheFirstAfterFiveSeconds) {
    serve("gtle=Blue+Door+Room&gtlea=Lighthouse+Escape");
    enterMainAndAnswer();
    // Entering the view sends two requests to the same address, one for each title.
    EXPECT_EQ(server.requested(), (std::vector<std::string>{"/myfile.php", "/myfile.php"}));
    // The plus signs of the form-encoded answer come back as spaces.
    EXPECT_EQ(ads().gtle, "Blue Door Room");
    EXPECT_EQ(ads().gtlea, "Lighthouse Escape");
    EXPECT_EQ(title("title_txt1"), "Blue Door Room");
    EXPECT_EQ(title("title_txt2"), "Lighthouse Escape");
    EXPECT_FALSE(shown("imds1")) << "nothing is shown before the five seconds are over";
    // The five seconds are counted by the game's clock, which awaitAnswers did not move.
    wait(5000);
    EXPECT_TRUE(shown("imds1"));
    EXPECT_TRUE(shown("title_txt1"));
    EXPECT_FALSE(shown("imds2"));
    EXPECT_FALSE(shown("title_txt2"));
    ASSERT_TRUE(tap("link.imds1"));
    // The page address is made from the title with hyphens for spaces: "Blue Door Room" gives
    // "Blue-Door-Room.html".
    EXPECT_EQ(web->opened, std::vector<std::string>{kSite + "/game/Blue-Door-Room.html"});
}

TEST_F(Promotion, TheExcludedTitleGivesWayToTheSecond) {
    // The first title equals the excluded one, so after five seconds the second picture and title
    // are shown in place of the first pair.
    serve("gtle=" + std::string(settings::excludedTitle) + "&gtlea=Lighthouse+Escape");
    enterMainAndAnswer();
    wait(5000);
    EXPECT_FALSE(shown("imds1"));
    EXPECT_FALSE(shown("title_txt1"));
    EXPECT_TRUE(shown("imds2"));
    EXPECT_TRUE(shown("title_txt2"));
    EXPECT_EQ(ads().someString, settings::excludedTitle);
    ASSERT_TRUE(tap("link.imds2"));
    EXPECT_EQ(web->opened, std::vector<std::string>{kSite + "/game/Lighthouse-Escape.html"});
}

TEST_F(Promotion, AFailedRequestLeavesAnEmptySlotWhosePictureDoesNothing) {
    // The body holds a title although the status is 500; the empty text below shows that the body
    // of a failed answer is not used.
    server.answer("/myfile.php", Reply::with(500, "gtle=Never+Read"));
    enterMainAndAnswer();
    EXPECT_TRUE(logged(tagged("The first promotion request failed.")));
    wait(5000);
    EXPECT_TRUE(shown("imds1"));
    EXPECT_EQ(title("title_txt1"), "");
    ASSERT_TRUE(tap("link.imds1"));
    // The picture is shown and takes the tap, but with no title there is no address to open.
    EXPECT_TRUE(web->opened.empty());
}

TEST_F(Promotion, AHostileTitleStaysOneSegmentUnderTheGamePages) {
    // "../../admin?x=1#top y" as the endpoint would send it.
    serve("gtle=..%2F..%2Fadmin%3Fx%3D1%23top+y&gtlea=%2F%2Fother.example%2Fpage");
    enterMainAndAnswer();
    wait(5000);
    EXPECT_EQ(title("title_txt1"), "../../admin?x=1#top y") << "the title itself is shown as sent";
    ASSERT_TRUE(tap("link.imds1"));
    ASSERT_EQ(web->opened.size(), 1u);
    // The decoded title is encoded again for the address: each slash becomes %2F, the question
    // mark %3F, the equals sign %3D and the hash %23, while the space becomes a hyphen and the
    // dots stay. No raw slash is left to split the segment.
    EXPECT_EQ(web->opened[0], kSite + "/game/..%2F..%2Fadmin%3Fx%3D1%23top-y.html");
    // The second address is read from its field, since the second picture is not shown when the
    // first title is not excluded.
    EXPECT_EQ(ads().promoPage2, kSite + "/game/%2F%2Fother.example%2Fpage.html");
}

TEST_F(Promotion, AnAnswerWithoutATitleLeavesThePictureWithoutATarget) {
    // Only the second title is sent; the missing first one is treated as empty and does not move
    // the second into its place.
    serve("gtlea=Lighthouse+Escape");
    enterMainAndAnswer();
    wait(5000);
    EXPECT_EQ(title("title_txt1"), "");
    ASSERT_TRUE(tap("link.imds1"));
    EXPECT_TRUE(web->opened.empty());
}

TEST_F(Promotion, ThreeEntriesIntoMainThenOnePressOpensOneWindow) {
    serve("gtle=Blue+Door+Room&gtlea=Lighthouse+Escape");
    toNewGame();
    // toNewGame made the first entry and the loop makes the second and third; with two requests
    // each that gives the six counted below.
    for (int entry = 2; entry <= 3; ++entry) {
        ASSERT_TRUE(tap("Right_btn"));
        wait(20);
        ASSERT_TRUE(tap("Left_btn"));
        wait(20);
        ASSERT_EQ(ads().currentLabel(), "main");
    }
    awaitAnswers();
    EXPECT_EQ(server.requested().size(), 6u) << "the panel is loaded afresh on every entry";
    wait(5000);
    ASSERT_TRUE(tap("link.imds1"));
    // Three entries must not leave three listeners on the picture, or one press would open three
    // windows.
    EXPECT_EQ(web->opened.size(), 1u);
}

TEST_F(Promotion, AnAnswerAfterLeavingTheViewsIsHarmless) {
    serve("gtle=Blue+Door+Room&gtlea=Lighthouse+Escape");
    toNewGame();
    // The requests are still under way when the view is left, so their answers arrive on a page
    // that has no panel.
    ads().gotoAndStop("finalpages");
    awaitAnswers();
    // Lets the panel's five seconds run out as well; the titles are stored, and the page stays
    // where it is.
    wait(5000);
    EXPECT_EQ(ads().gtle, "Blue Door Room");
    EXPECT_EQ(ads().currentLabel(), "finalpages");
}

using Links = ServicesFixture;

TEST_F(Links, PrivacyAndDeveloperPagesOpenFromTheTitlePage) {
    toTitle();
    ASSERT_TRUE(tap("privacy_mc"));
    ASSERT_TRUE(tap("developer_mc"));
    EXPECT_EQ(fake.web->opened,
              (std::vector<std::string>{kSite + "/m/privacy-policy.html", settings::developerPage}));
}

// The panel is part of the end page, as a game ends.
struct MoreGames : ServicesFixture {
    // Jumps to the end page by its frame label, without playing the game through.
    MoreGames() {
        toNewGame();
        ads().gotoAndStop("finalpages");
    }
};

TEST_F(MoreGames, AGameButtonSpringsBackAndOpensItsStorePage) {
    auto* b3 = find("moreGames.b3");
    double scale = b3->scaleX();
    ASSERT_TRUE(tap("moreGames.b3"));
    // The shrink of 0.3 is applied within the press itself, before any time passes. Comparisons
    // with the starting scale allow for rounding in the subtraction.
    EXPECT_NEAR(b3->scaleX(), scale - 0.3, 1e-9);
    EXPECT_NEAR(b3->scaleY(), scale - 0.3, 1e-9);
    // Button names count from 1 and the list from 0, so b3 opens entry 2.
    EXPECT_EQ(fake.web->opened,
              std::vector<std::string>{std::string(settings::storeDetailsPattern) + settings::moreGames[2]});
    wait(150);
    EXPECT_GT(b3->scaleX(), scale) << "the spring overshoots before it settles";
    // At 250 ms the spring has ended and must restore the exact starting scale; a remainder would
    // add up from press to press.
    wait(100);
    EXPECT_DOUBLE_EQ(b3->scaleX(), scale);
    EXPECT_DOUBLE_EQ(b3->scaleY(), scale);
}

TEST_F(MoreGames, EachGameButtonOpensItsOwnGame) {
    for (int k = 1; k <= 4; ++k) ASSERT_TRUE(tap("moreGames.b" + std::to_string(k)));
    std::vector<std::string> pages;
    for (const char* id : settings::moreGames) pages.push_back(std::string(settings::storeDetailsPattern) + id);
    // The whole list is compared in order, which also ties the number of entries in
    // settings::moreGames to the four buttons.
    EXPECT_EQ(fake.web->opened, pages);
}

TEST_F(MoreGames, YesAndNoOnlySpringAndRateOpensTheRatingsPage) {
    for (const char* name : {"yes", "no", "rateBtn"}) {
        auto* button = find(std::string("moreGames.") + name);
        double scale = button->scaleX();
        ASSERT_TRUE(tap(std::string("moreGames.") + name)) << name;
        EXPECT_NEAR(button->scaleX(), scale - 0.3, 1e-9) << name;
        // Waits out the spring, so the next button is pressed on a panel at rest.
        wait(300);
        EXPECT_DOUBLE_EQ(button->scaleX(), scale) << name;
    }
    EXPECT_TRUE(fake.web->opened.empty());
    EXPECT_EQ(made(*fake.rating, "openRatingsPageNow()"), 1);
    // Nothing closes the panel, so nothing of the page may wait for it.
    ASSERT_TRUE(tap("again_btn"));
    EXPECT_EQ(ads().currentLabel(), "playpage");
}

TEST_F(MoreGames, ButtonsTakeThePointerForTheirWholeSelves) {
    for (const char* name : {"b1", "b2", "b3", "b4", "yes", "no", "rateBtn"}) {
        auto* button = find(std::string("moreGames.") + name);
        // With mouseChildren off, a press on the artwork inside a button is reported for the
        // button itself, which is where its name and listener are.
        EXPECT_FALSE(button->mouseChildren) << name;
        EXPECT_TRUE(button->filters().empty()) << name;
    }
}

}  // namespace
