/*
 * Checks the desktop's command line parser: options land in their fields, an empty command line
 * gives the defaults, and a faulty one leaves a message that names the trouble. Faults come back
 * through the error string, which is empty on success.
 */
#include <gtest/gtest.h>

#include "platform/sdl/LaunchOptions.h"

using rt::desktop::parseLaunchOptions;
using rt::desktop::Size;

namespace {

// Passes /content as the fallback folder, so a test can tell the default from a folder given with
// --content.
rt::desktop::LaunchOptions parse(std::vector<std::string> args, std::string& error) {
    return parseLaunchOptions(args, "/content", error);
}

}  // namespace

TEST(LaunchOptions, ReadsEveryOptionAndLaterOnesWin) {
    std::string error;
    auto o = parse({"--content", "c1", "--data-dir", "/tmp/d", "--size", "1024x600", "--screenshot", "out.png",
                    "--after", "6000", "--verbose", "--first-frame", "--content", "c2"},
                   error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(o.contentDir, "c2");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.windowSize, (Size{1024, 600}));
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.screenshotAfterMs, 6000);
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.firstFrameOnly);
}

TEST(LaunchOptions, NothingGivenMeansTheDefaults) {
    // The parser must clear the string it is handed, or an old message would pass for a fault in
    // this command line.
    std::string error = "stale";
    auto o = parse({}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.contentDir, "/content");
    EXPECT_FALSE(o.dataDir || o.windowSize || o.screenshot || o.help || o.verbose || o.firstFrameOnly);
}

TEST(LaunchOptions, FaultsNameTheArgument) {
    struct Case {
        std::vector<std::string> args;
        const char* errorMentions;
    } cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"--size"}, "needs a value"},
        {{"--size", "1200"}, "1200"},
        {{"--size", "0x720"}, "0x720"},
        {{"--size", "1200x-5"}, "1200x-5"},
        {{"--size", "1200x720px"}, "1200x720px"},
        {{"--size", "99999x720"}, "99999x720"},
        {{"--screenshot", "a.png", "--after", "soon"}, "soon"},
        {{"--screenshot", "a.png", "--after", "-1"}, "-1"},
        {{"--after", "100"}, "--screenshot"},
    };
    // A size needs two positive whole numbers within an upper limit and nothing after them.
    // --after needs --screenshot beside it, so that message names an option that was not given.
    for (const auto& c : cases) {
        std::string error;
        parse(c.args, error);
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << "got \"" << error << "\" for " << c.args[0];
    }
}
