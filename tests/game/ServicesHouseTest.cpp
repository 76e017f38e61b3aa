// The game with its own house advertisements, played by the headless runner with --ads fill
// and --ads nofill, as a player would: ads come up above the game and are closed with their "x".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Game.h"
#include "platform/HouseAds.h"
#include "platform/headless/CommandLine.h"

namespace {

namespace fs = std::filesystem;

// Runs a play script through the headless runner in a directory named after the test. The
// directory is emptied on construction, so neither saved data nor snapshots of an earlier run can
// satisfy a check.
struct HouseAdsInTheGame : ::testing::Test {
    fs::path dir;

    HouseAdsInTheGame() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(TEST_OUTPUT_DIR) / "house-ads" / test->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // The code is 0 when every step of the script held and 1 when a step failed; the output names
    // the failing step.
    struct Run {
        int code;
        std::string output;
    };
    Run play(const std::string& fill, const std::string& script) {
        fs::path file = dir / "test.play";
        // The stream is a temporary, destroyed at the end of this statement, so the script is
        // flushed and closed before the runner opens it.
        std::ofstream(file) << script;
        rt::headless::Boot boot{ESCAPE_HOUSE_CONTENT, game::install, game::makeProbe};
        std::ostringstream out;
        int code = rt::headless::runHeadless({"--data-dir", (dir / "data").string(), "--snap-dir",
                                              (dir / "snaps").string(), "--quiet", "--fresh", "--ads", fill,
                                              file.string()},
                                             boot, out);
        return {code, out.str()};
    }
};

// From the splash, whose interstitial is up by its frame 256, into the first view.
const std::string kToTheGame = R"(
wait 14000
log "[BannerAdsExample] Screen Presented."
ad close
log "[BannerAdsExample] Screen Dismissed."
settle
expect label playpage
tap play_btn
tap next_btns
wait 1000
expect label main
log "[BannerAdsExample] Received ad:false:420x40"
)";

TEST(HouseAdsContent, HasEverythingTheHouseServicesDrawWith) {
    rt::Runtime runtime;
    runtime.log.setQuiet(true);
    ASSERT_NO_THROW(runtime.library.load(ESCAPE_HOUSE_CONTENT));
    rt::ContentNeeds needs;
    rt::declareHouseNeeds(needs);
    std::string gaps;
    // The gaps are gathered into one string, so a single failure lists all the missing content at
    // once.
    for (const auto& gap : needs.check(runtime.library)) gaps += "\n  " + gap;
    EXPECT_TRUE(gaps.empty()) << gaps;
}

TEST_F(HouseAdsInTheGame, FilledAdsAreClosedAndTheOfferPlaysItsVideoBeforeThePage) {
    // The page's address is looked for after "ad close", since the offer stays up until the video
    // is closed and only then opens the page.
    Run run = play("fill", kToTheGame + R"(
snap banner
tap walk_btn
tap watch_vid.vid_Btn
log "Ad Opened: house-video-zone"
expect visible watch_vid
snap video
ad close
log "/content/walkthrough/index.html#step-1"
expect hidden watch_vid
expect flag screenDismiss true
settle
)");
    EXPECT_EQ(run.code, 0) << run.output;
    // The picture comes from the "snap video" step, taken while the advertisement was still up.
    EXPECT_TRUE(fs::exists(dir / "snaps" / "video.png"));
}

TEST_F(HouseAdsInTheGame, TheBreakEndsWithAnInterstitialAboveTheGame) {
    // 600000 ms are the 600 seconds a new game's countdown starts from, on top of the second
    // already waited in kToTheGame. The clip then stands at "adv", and within five more seconds at
    // "ends" with the interstitial above it.
    Run run = play("fill", kToTheGame + R"(
wait 600000
expect clip-label nMc adv
wait 5000
log "[BannerAdsExample] Screen Presented."
expect clip-label nMc ends
ad close
settle
)");
    EXPECT_EQ(run.code, 0) << run.output;
}

TEST_F(HouseAdsInTheGame, AScreenWithAnAdvertisementOnItDoesNotSettle) {
    // After 14 seconds the splash's interstitial is up and nothing closes it, so the settle step
    // has to fail.
    Run run = play("fill", "wait 14000\nsettle\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("an ad break or an advertisement on screen"), std::string::npos) << run.output;
}

TEST_F(HouseAdsInTheGame, WithNoFillNothingComesAndTheOfferOpensThePageAtOnce) {
    Run run = play("nofill", R"(
wait 1500
log "Request Not Filled: house-video-zone"
wait 13200
log "[BannerAdsExample] The interstitial is not yet preloaded!"
settle
tap play_btn
tap next_btns
wait 2000
log "[BannerAdsExample] ERROR receiving ad, reason: 'no fill'"
tap walk_btn
tap watch_vid.vid_Btn
log "/content/walkthrough/index.html#step-1"
expect hidden watch_vid
ad close
)");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("test.play:15: ad close: expected an advertisement on screen to close, found no "
                              "advertisement on screen"),
              std::string::npos)
        << run.output;
}

}  // namespace
