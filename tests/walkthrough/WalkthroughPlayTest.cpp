// tests/scripts/walkthrough.play played on the real game, looked at along the way: every state it
// settles in still has a way out, and the records saved at points of it name its next step or one
// that leads out as fast.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "House.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/ScriptPlayer.h"
#include "services/walkthrough/GameStates.h"
#include "services/walkthrough/RunnerScript.h"

namespace {

namespace fs = std::filesystem;
using namespace walkthrough;

// Points to save the game at: before the walkthrough line given, after the settling that ends
// the step before it. `onAShortestWay`: the walkthrough's next step there leads out as fast as
// the solver's; where it does not, the walkthrough takes one of the house's detours.
struct Cut {
    const char* nextLine;
    bool onAShortestWay;
};
const Cut kCuts[] = {
    {"tap dor1.dor.wheel", false},                 // the toy wheel only builds the bike for the key's door
    {"tap dor2.dor.m6.box.stick", true},
    {"drag 11 dor3.dor.m1.box.hit", true},
    {"tap dor4.dor.m5.box.cc1", true},
    {"drag 41 dor6.dor.m1.box.hit", true},
    {"drag 68 dor3.dor.water.hit", true},
    {"tap dor5.dor.m6.box.fg.cc2", true},
    {"tap dor5.dor.m3.box.lock.cc", true},
};

struct Played {
    std::string failure;                      // empty when every line held
    std::vector<HouseState> settled;          // after each settle
    std::map<std::string, RecordReading> records;  // by cut
    std::map<std::string, HouseState> live;        // the game at each cut
    RecordReading finished;
};

RecordReading savedGame(rt::headless::HeadlessApp& app, const fs::path& dataDir) {
    app.setActive(false);  // on an ARM device the game saves as it goes to the background
    rt::Store::Reading reading = rt::Store::readFile(dataDir / "castles11.json");
    app.setActive(true);
    if (!reading.damage.empty() || reading.absent) return {{}, "no record: " + reading.damage};
    return stateFromRecord(House::model(), reading.entries);
}

const Played& played() {
    static std::optional<Played> result;
    if (result) return *result;
    result.emplace();
    Played& p = *result;
    // Each test runs in a process of its own, each playing in a folder of its own.
    const fs::path dataDir = fs::path(TEST_OUTPUT_DIR) / "walkthrough-play" /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dataDir);
    rt::headless::AppSettings settings;
    settings.dataDir = dataDir;
    settings.architecture = "ARM";
    settings.quietLog = true;
    rt::headless::HeadlessApp app({ESCAPE_HOUSE_CONTENT, game::install, game::makeProbe}, settings);
    app.boot();
    std::ifstream file(fs::path(TEST_DATA_DIR) / "scripts" / "walkthrough.play");
    std::stringstream text;
    text << file.rdbuf();
    rt::headless::Script script = rt::headless::parseScript("walkthrough.play", text.str());
    std::ostringstream out;
    rt::headless::ScriptPlayer player(app, dataDir / "snaps", out);
    // Each cut comes after the settle that ends the step before its line.
    std::map<size_t, std::string> cutAfter;
    for (const Cut& cut : kCuts)
        for (size_t i = 0; i < script.lines.size(); ++i) {
            if (script.lines[i].text != cut.nextLine) continue;
            size_t settle = i;
            while (settle > 0 && script.lines[settle - 1].text != "settle") --settle;
            cutAfter[settle - 1] = cut.nextLine;
            break;
        }
    for (size_t i = 0; i < script.lines.size(); ++i) {
        const rt::headless::ScriptLine& line = script.lines[i];
        if (!player.play({script.name, {line}, {}})) {
            p.failure = out.str();
            return p;
        }
        if (line.text == "settle") p.settled.push_back(liveState(House::model()));
        // The app closed on the end page: the record it left is the finished game's.
        if (line.text == "relaunch") p.finished = savedGame(app, dataDir);
        if (auto cut = cutAfter.find(i); cut != cutAfter.end()) {
            p.records[cut->second] = savedGame(app, dataDir);
            p.live[cut->second] = liveState(House::model());
        }
    }
    return p;
}

bool sameProgress(const HouseState& a, const HouseState& b) {
    return a.flags == b.flags && a.bar == b.bar && a.counters == b.counters;
}

struct Walkthrough : House {
    void SetUp() override { ASSERT_EQ(played().failure, ""); }
};

TEST_F(Walkthrough, EveryStateItSettlesInStillHasAWayOut) {
    Solver solver(model());
    auto fromNewGame = solver.needsFrom(model().newGame());
    std::vector<HouseState> looked;
    for (const HouseState& s : played().settled) {
        bool seen = false;
        for (const HouseState& t : looked) seen = seen || sameProgress(s, t);
        if (seen) continue;
        looked.push_back(s);
        EXPECT_TRUE(solver.anyRoute(s, fromNewGame.get())) << "no way out after settle " << looked.size();
    }
    EXPECT_GT(looked.size(), 100u) << "the walkthrough's progress, state by state";
}

TEST_F(Walkthrough, RecordsAlongItNameItsNextStepOrOneThatLeadsOutAsFast) {
    Solver solver(model());
    for (const Cut& cut : kCuts) {
        SCOPED_TRACE(cut.nextLine);
        const RecordReading& record = played().records.at(cut.nextLine);
        ASSERT_EQ(record.fault, "");
        EXPECT_TRUE(sameProgress(record.state, played().live.at(cut.nextLine))) << "the record is the game";
        auto route = solver.solve(record.state);
        ASSERT_TRUE(route && !route->steps.empty());
        ASSERT_TRUE(route->shortest);
        const int shortest = static_cast<int>(route->steps.size());
        // The walkthrough's next step, as the house offers it.
        std::optional<HouseModel::Next> theirs;
        for (const HouseModel::Next& n : model().next(record.state))
            for (const std::string& command : stepCommands(model(), n.step, record.state))
                if (command == cut.nextLine) theirs = n;
        ASSERT_TRUE(theirs);
        auto afterTheirs = solver.solve(theirs->state);
        ASSERT_TRUE(afterTheirs && afterTheirs->shortest);
        const int byTheirs = 1 + static_cast<int>(afterTheirs->steps.size());
        if (!cut.onAShortestWay) {
            EXPECT_LT(shortest, byTheirs);
            continue;
        }
        EXPECT_EQ(shortest, byTheirs);
        if (route->steps.front() == theirs->step) continue;
        auto afterOurs = solver.solve(route->states.front());
        ASSERT_TRUE(afterOurs);
        EXPECT_EQ(1 + static_cast<int>(afterOurs->steps.size()), shortest) << "the solver's own step is as short";
    }
}

TEST_F(Walkthrough, ItsFinishedGamesRecordHasNoStepsLeft) {
    const RecordReading& record = played().finished;
    ASSERT_EQ(record.fault, "");
    auto route = Solver(model()).solve(record.state);
    ASSERT_TRUE(route);
    EXPECT_TRUE(route->steps.empty());
}

TEST_F(House, TheOfferOpensThePageAtTheStepAPlayerOnItsWayTakesNext) {
    // The page's first twenty steps played in the game, then the walkthrough asked for.
    std::string script = runnerScript(model(), newGameRoute(), false);
    script.resize(script.find("# step 21\n"));
    script += "tap walk_btn\ntap watch_vid.vid_Btn\nsettle\nlog \"/content/walkthrough/index.html#step-21\"\n";
    const fs::path dir = fs::path(TEST_OUTPUT_DIR) / "offer-on-the-way";
    fs::create_directories(dir);
    std::ofstream(dir / "offer.play") << script;
    std::ostringstream out;
    rt::headless::Boot boot{ESCAPE_HOUSE_CONTENT, game::install, game::makeProbe};
    EXPECT_EQ(rt::headless::runHeadless({"--data-dir", (dir / "data").string(), "--fresh", "--quiet",
                                         (dir / "offer.play").string()},
                                        boot, out),
              0)
        << out.str();
}

}  // namespace
