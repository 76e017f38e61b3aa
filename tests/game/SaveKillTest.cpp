// A game that takes items, uses them and saves as fast as it can, killed with SIGKILL at random
// moments: every time, continuing gives a game whose bar and house agree.
#include <unistd.h>

#include <random>
#include <string_view>

#include "GameFixture.h"
#include "ItemWhereabouts.h"
#include "KilledChild.h"

namespace {

constexpr int kKills = 1000;
constexpr int kMostDelayMicros = 20000;

// The items a handing clip gives by setting one flag, still in the house.
std::vector<const ItemWhereabouts*> inTheHouse() {
    std::vector<const ItemWhereabouts*> found;
    for (const ItemWhereabouts& w : itemWhereabouts())
        if (bool* taken = MyVar::flag(w.handedOut); taken && !*taken) found.push_back(&w);
    return found;
}

// Items in the bar that one use of theirs retires, with the flag that use sets.
std::vector<std::pair<int, bool*>> usableInTheBar(const Ads& ads) {
    std::vector<std::pair<int, bool*>> found;
    for (const ItemWhereabouts& w : itemWhereabouts()) {
        const char* use = w.usedUpWhen[0];
        bool oneUse = use && !w.usedUpWhen[1] && std::string_view(use).ends_with("_hit");
        bool held = std::find(ads.array.begin(), ads.array.end(), w.item) != ads.array.end();
        if (oneUse && held) found.emplace_back(w.item, MyVar::flag(use));
    }
    return found;
}

// Takes items as their clips do (the flag, then the pickup), uses them as a rule does (the flag,
// then out of the bar) and saves the whole game as leaving the app does, in random order and with
// no pause; a house emptied starts a new game as the end page's button does. Never returns.
[[noreturn]] void playForever(GameFixture& game, std::mt19937& random) {
    Ads& ads = game.ads();
    for (;;) {
        auto house = inTheHouse();
        auto usable = usableInTheBar(ads);
        int choice = std::uniform_int_distribution(0, 3)(random);
        if (choice <= 1 && !house.empty()) {
            const ItemWhereabouts* w = house[std::uniform_int_distribution<size_t>(0, house.size() - 1)(random)];
            *MyVar::flag(w->handedOut) = true;
            ads.subtakeInv(w->item);
        } else if (choice == 2 && !usable.empty()) {
            auto [item, use] = usable[std::uniform_int_distribution<size_t>(0, usable.size() - 1)(random)];
            *use = true;
            ads.takeOutOfArray(item);
        } else if (house.empty() && usable.empty()) {
            rt::Event press{rt::EventType::PointerDown, nullptr, nullptr};
            ads.playNow(press);
            ads.nxtpage(press);
        } else {
            ads.saveFun();
        }
        game.runtime->advance(1);
    }
}

// What a freshly started process does: to the title page, Continue when it is offered (else a new
// game), then one line to `report` on the game it continued, then play until it is killed.
[[noreturn]] void startAndPlay(GameFixture& game, uint32_t seed, int report) {
    std::mt19937 random(seed);
    game.wait(5000 + 274 * 1000.0 / 30 + 500);
    auto* load = game.clip("loadbtn");
    std::string verdict = "new game\n";
    if (load && load->currentFrame() == 2) {
        game.tap("loadbtn");
        game.wait(250);
        auto fault = whereaboutsFault(game.ads().array);
        verdict = !game.ads().once ? "fault: the continued game is not in play\n"
                  : fault          ? "fault: " + *fault + "\n"
                                   : "continued\n";
    } else if (!game.tap("play_btn") || !game.tap("next_btns")) {
        verdict = "fault: no way into a new game\n";
    }
    game.wait(20);
    if (::write(report, verdict.data(), verdict.size()) != ssize_t(verdict.size())) _exit(3);
    playForever(game, random);
}

struct SaveKill : GameFixture {};

// Each process is forked from one freshly booted game that has not yet read its store, so that it
// starts as a new process would, without loading the content a thousand times.
TEST_F(SaveKill, AGameKilledAtAnyMomentContinuesWithItsBarAndHouseAgreeing) {
    std::random_device seed;
    const unsigned seedValue = seed();
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<int> delayMicros(0, kMostDelayMicros);
    int continued = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seedValue));
        const uint32_t playSeed = random();
        KilledChild child = killWhileWorking([&](int report) { startAndPlay(*this, playSeed, report); },
                                             std::chrono::microseconds(delayMicros(random)));
        ASSERT_TRUE(child.told == "continued" || child.told == "new game") << child.told;
        ASSERT_TRUE(child.killed()) << "the player failed, status " << child.status;
        ASSERT_FALSE(std::filesystem::exists(dataDir / "castles11.json.damaged-1")) << "a record on disk was not whole";
        continued += child.told == "continued";
    }
    EXPECT_GT(continued, kKills / 2) << "most kills should leave a game to continue";
    RecordProperty("continued", continued);
}

}  // namespace
