// Random play of the real game under the sanitizers, and the watch that judges it. A failure
// names its seed; `chaos_tests --gtest_filter='*seedN'` plays the same game again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "MyVar.h"
#include "chaos/InvariantWatch.h"
#include "game/ItemWhereabouts.h"
#include "chaos/RandomPlayer.h"
#include "platform/HouseAds.h"
#include "platform/HouseRating.h"

namespace {

// --- The watch itself: each rule must fire on its fault and stay quiet otherwise. ---

struct Watch : ::testing::Test {
    Watch() { MyVar::reset_fun(); }
    ~Watch() override { MyVar::reset_fun(); }
    std::vector<int> inventory;
};

TEST_F(Watch, APuzzleFlagGoingBackIsReportedByName) {
    InvariantWatch watch;
    MyVar::wood_taken = MyVar::click35 = true;
    MyVar::HitClip = true;
    EXPECT_FALSE(watch.check({0, inventory}));
    MyVar::HitClip = false;  // a shell flag may go back
    EXPECT_FALSE(watch.check({0, inventory}));
    MyVar::click35 = false;
    auto fault = watch.check({0, inventory});
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("click35"), std::string::npos) << *fault;
}

TEST_F(Watch, TheInventoryHoldsKnownIdsOnce) {
    struct Case {
        std::vector<int> ids;
        bool sound;
    };
    const Case cases[] = {
        {{}, true}, {{70, 1, 9, 35}, true}, {{0}, false}, {{12, 71}, false}, {{-3}, false}, {{5, 7, 5}, false},
    };
    for (const Case& c : cases) {
        InvariantWatch watch;
        EXPECT_EQ(!watch.check({0, c.ids}), c.sound) << ::testing::PrintToString(c.ids);
    }
}

TEST_F(Watch, InputLockedWhileNothingMovesForOverTenSecondsIsReported) {
    struct Step {
        double at;
        bool locked, tween;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool reported;
    };
    const Case cases[] = {
        {"locked and quiet just over the limit", {{1000, true, false}, {11001, true, false}}, true},
        {"locked and quiet up to the limit", {{1000, true, false}, {11000, true, false}}, false},
        {"locked for long while a tween runs", {{0, true, true}, {30000, true, true}}, false},
        {"a tween's end starts the quiet", {{0, true, true}, {15000, true, false}, {25000, true, false}}, false},
        {"released between two long locks", {{0, true, false}, {8000, false, false}, {8100, true, false},
                                              {16000, true, false}}, false},
        {"input on for long", {{0, false, false}, {60000, false, false}}, false},
    };
    for (const Case& c : cases) {
        InvariantWatch watch;
        bool reported = false;
        for (const Step& s : c.steps) reported = reported || watch.check({s.at, inventory, s.locked, s.tween});
        EXPECT_EQ(reported, c.reported) << c.what;
    }
}

TEST_F(Watch, EachItemIsInTheHouseInTheBarOrUsedUp) {
    struct Case {
        const char* what;
        std::function<void()> play;
        std::vector<int> bar;
        bool sound;
    };
    const Case cases[] = {
        {"a new game", [] {}, {}, true},
        {"the wood taken, in the bar", [] { MyVar::wood_taken = true; }, {70}, true},
        {"the wood taken and burnt", [] { MyVar::wood_taken = MyVar::wood_hit = true; }, {}, true},
        {"the wood in the bar and in the room", [] {}, {70}, false},
        {"the wood taken, then lost", [] { MyVar::wood_taken = true; }, {}, false},
        {"the soap case given up for its sliver", [] { MyVar::soap_taken = MyVar::soap1_taken = true; }, {49}, true},
        {"the hook after one of its two uses, gone", [] { MyVar::hook_taken = MyVar::hook_hit = true; }, {}, false},
        {"the board made, in the bar", [] { MyVar::obj40Num = 1; }, {69}, true},
        {"an item nothing hands out", [] {}, {21}, false},
        {"one battery held of one taken", [] { MyVar::round1 = MyVar::RoundCount = 1; }, {9}, true},
        {"one held and one placed of two", [] {
             MyVar::round1 = MyVar::round2 = MyVar::RoundCount = 1;
             MyVar::battery1_hit = MyVar::remote_taken = true;
         }, {9}, true},
        {"two taken, one held, none placed", [] { MyVar::round1 = MyVar::round2 = MyVar::RoundCount = 1; }, {9}, false},
        {"batteries held, none in the bar", [] { MyVar::round1 = MyVar::RoundCount = 1; }, {}, false},
    };
    for (const Case& c : cases) {
        MyVar::reset_fun();
        c.play();
        EXPECT_EQ(!whereaboutsFault(c.bar), c.sound) << c.what << ": " << whereaboutsFault(c.bar).value_or("sound");
    }
}

// --- Random play of the real game. ---

// How much is played: seeds 1 to RANDOM_PLAY_SEEDS, RANDOM_PLAY_ACTIONS actions each; CI plays
// the defaults.
int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}
const int kSeeds = fromEnvironment("RANDOM_PLAY_SEEDS", 8);
const int kActionsPerSeed = fromEnvironment("RANDOM_PLAY_ACTIONS", 5000);

// Odd seeds play on an ARM device, where the game also hears deactivation and the back key.
// Seeds 2, 3, 6 and 7 (and so on, every other pair) meet the house's own ads and rating prompt,
// which fill, cover the game and wait for their close; the others meet fake ad services that never
// answer. Seeds 4 to 7 (every other four) are killed at half of their relaunches.
struct RandomPlay : GameFixture, ::testing::WithParamInterface<uint32_t> {
    bool onArm() const { return GetParam() % 2 == 1; }
    bool withHouseServices() const { return GetParam() / 2 % 2 == 1; }
    bool withKills() const { return GetParam() / 4 % 2 == 1; }

    RandomPlay() {
        if (!onArm() && !withHouseServices()) return;
        if (onArm()) fake.device->architecture = "ARM";
        boot();
    }
    rt::Services services(rt::Runtime& r) override {
        rt::Services s = fake.services();
        if (withHouseServices()) {
            s.ads = std::make_shared<rt::HouseAds>(r, rt::HouseFill::Fill);
            s.video = std::make_shared<rt::HouseVideoAds>(r, rt::HouseFill::Fill);
            s.rating = std::make_shared<rt::HouseRating>(r);
        }
        return s;
    }
};

TEST_P(RandomPlay, KeepsTheGameSound) {
    RandomPlayer player(*this, GetParam(), withKills());
    std::optional<std::string> fault = player.play(kActionsPerSeed);
    EXPECT_FALSE(fault) << *fault;
    RecordProperty("actions", player.actionsPlayed());
    RecordProperty("kills", player.kills());
    RecordProperty("continues", player.continues());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Range(1u, uint32_t(kSeeds) + 1),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
