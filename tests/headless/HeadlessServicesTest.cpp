/*
 * Exercises the headless services through the interfaces that a runtime hands to the game. The
 * fixture connects services to runtime both ways: forRuntime fills runtime.services, and calls
 * such as exit and open act back on that same runtime. Tests then read the outcome from the
 * runtime's flags and log, or from the services object itself.
 */
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/headless/HeadlessServices.h"

using rt::headless::HeadlessServices;

struct HeadlessServicesTest : ::testing::Test {
    rt::Runtime runtime;
    HeadlessServices services{"ARM"};

    HeadlessServicesTest() {
        runtime.log.setQuiet(true);
        runtime.services = services.forRuntime(runtime);
    }
};

TEST_F(HeadlessServicesTest, DeviceStartsOnlineWithOneInterfaceAndReportsTheGivenArchitecture) {
    auto& device = *runtime.services.device;
    ASSERT_EQ(device.networkInterfaces().size(), 1u);
    EXPECT_EQ(device.networkInterfaces()[0].name, "eth0");
    EXPECT_TRUE(device.networkInterfaces()[0].active);
    EXPECT_EQ(device.processorArchitecture(), "ARM");
    // The interface stays in the list when offline; only its active mark changes.
    services.device().setOnline(false);
    EXPECT_FALSE(device.networkInterfaces()[0].active);
}

TEST_F(HeadlessServicesTest, ExitAsksTheCurrentGameToEnd) {
    runtime.services.device->exit();
    EXPECT_TRUE(runtime.exitRequested);
}

TEST_F(HeadlessServicesTest, RequestsFailOnTheNextClockAdvanceNotBefore) {
    int answers = 0;
    bool ok = true;
    runtime.services.web->getVariables("http://example.com/score", [&](bool success, const auto& vars) {
        ++answers;
        ok = success;
        EXPECT_TRUE(vars.empty());
    });
    // The callback must not run inside getVariables; it waits for the clock, and 1 ms is enough.
    EXPECT_EQ(answers, 0);
    runtime.advance(1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ok);
}

TEST_F(HeadlessServicesTest, OpeningAnAddressIsRecordedAndLogged) {
    runtime.services.web->open("https://example.com/more-games");
    EXPECT_EQ(services.web().opened(), std::vector<std::string>{"https://example.com/more-games"});
    // Quiet mode, set by the fixture, still leaves the lines available to take.
    auto lines = runtime.log.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("https://example.com/more-games"), std::string::npos);
}

TEST_F(HeadlessServicesTest, AdsAndRatingAreTheHouseOnesAndPushIsUnsupported) {
    EXPECT_TRUE(runtime.services.ads->supported());
    EXPECT_TRUE(runtime.services.video->supported());
    EXPECT_TRUE(runtime.services.rating->supported());
    EXPECT_FALSE(runtime.services.push->supported());
}
