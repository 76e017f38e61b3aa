// escape-house-solve as a player's tool runs it: the steps in words or as JSON, and its exit status
// for a sound, a lost, a damaged and a contradictory record.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The tool's exit status, or -1 when it did not exit normally, and all it wrote to each stream.
struct Outcome {
    int status;
    std::string out, err;
};

struct SolveTool : ::testing::Test {
    fs::path dir;

    // GoogleTest builds the fixture for the test about to run, so its name is known here. A folder
    // per test keeps tests run side by side from overwriting each other's files, and emptying it
    // first removes what an earlier run left.
    SolveTool() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(TEST_OUTPUT_DIR) / "solve-tool" / test->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The shell splits the arguments as on a command line. Each run overwrites the files out and
    // err, so their text is copied into the Outcome and stays valid after the next run.
    Outcome run(const std::string& args) {
        std::string command = std::string(SOLVE_TOOL) + " " + args + " > " + (dir / "out").string() + " 2> " +
                              (dir / "err").string();
        // system() returns a wait status, not the exit code, so the code has to be unpacked, and
        // it means something only after a normal exit. The -1 given otherwise matches none of the
        // statuses the tests expect.
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(dir / "out"), read(dir / "err")};
    }
    // A record file with these entries, as the game's store writes them.
    std::string record(const std::string& entriesJson) {
        // The entries are pasted between the outer brackets: ["lastFrame", 8] becomes {"entries":
        // [["lastFrame", 8]]}. The temporary stream closes at the end of its statement, so the
        // file is complete before the tool opens it.
        fs::path file = dir / "castles11.json";
        std::ofstream(file) << "{\"entries\": [" << entriesJson << "]}\n";
        return file.string();
    }
};

TEST_F(SolveTool, FromANewGameItNumbersEveryStepInWordsOrGivesThemAsJson) {
    Outcome words = run("");
    ASSERT_EQ(words.status, 0) << words.err;
    std::istringstream lines(words.out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        // Searching backwards from position 0 can match only at the start of the line, so the
        // third line has to begin with "3. ".
        EXPECT_EQ(line.rfind(std::to_string(n) + ". ", 0), 0u) << line;
    }
    EXPECT_NE(words.out.find("Living room: Pick up the firewood."), std::string::npos);

    Outcome json = run("--json");
    // Only standard output is parsed. Notes on standard error go to a file of their own and cannot
    // break the JSON.
    ASSERT_EQ(json.status, 0) << json.err;
    auto steps = nlohmann::json::parse(json.out);
    ASSERT_TRUE(steps.is_array());
    // Both forms must describe the same route, so the array is as long as the number of lines
    // counted above.
    ASSERT_EQ(static_cast<int>(steps.size()), n);
    for (const auto& step : steps)
        for (const char* key : {"step", "key", "room", "nudge", "answer"}) EXPECT_TRUE(step.contains(key)) << key;
}

TEST_F(SolveTool, ARecordIsSolvedFromWhereItStands) {
    // The firewood is on the grate and the bar holds the bowl: its first step is not the firewood.
    Outcome r = run("--record " + record(R"(["lastFrame", 4], ["array", [5]], ["bowl_taken", true],
                                        ["wood_taken", true], ["wood_hit", true])"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The excerpt keeps a failure message short, as a route can run to many lines.
    EXPECT_EQ(r.out.find("firewood"), std::string::npos) << r.out.substr(0, 400);
    EXPECT_EQ(r.out.find("Pick up the bowl"), std::string::npos);
}

TEST_F(SolveTool, AFinishedGameHasNoStepsLeft) {
    Outcome r = run("--record " + record(R"(["lastFrame", 8], ["handdone", true])"));
    // An escaped game is a success with an empty route, not a failure to find one.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("no steps are left"), std::string::npos) << r.out;
}

TEST_F(SolveTool, AGameThatLostWhatItNeedsCannotBeSolved) {
    // The firewood was taken, but is neither in the bar nor on the grate.
    Outcome r = run("--record " + record(R"(["lastFrame", 4], ["array", []], ["wood_taken", true])"));
    // Status 1, not 2: the record reads well and agrees with itself, and it is the solver that
    // finds no way out.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot be reached"), std::string::npos) << r.err;
}

TEST_F(SolveTool, ADamagedOrContradictoryRecordIsBadInput) {
    // Whole file texts, since the first cases break the structure that record() would supply. Some
    // fail as the file is read and others as its entries are turned into a state of the house, but
    // every one must end in status 2.
    struct Case {
        const char* what;
        std::string file;  // whole file text
        // A fragment to be found in standard error, not the whole message.
        const char* says;
    } cases[] = {
        {"not JSON", "{\"entries\": [", "not JSON"},
        {"no list of entries", "{\"entries\": 5}", "no entries list"},
        {"a flag of the wrong kind", R"({"entries": [["lastFrame", 4], ["wood_taken", 3]]})", "\"wood_taken\" holds an integer"},
        {"a bar that is no list", R"({"entries": [["lastFrame", 4], ["array", "wood"]]})", "not the list of the bar"},
        {"a bar naming no item", R"({"entries": [["lastFrame", 4], ["array", [71]]]})", "no item id"},
        {"an item twice in the bar", R"({"entries": [["lastFrame", 4], ["array", [5, 5]], ["bowl_taken", true]]})", "twice"},
        {"no view to continue in", R"({"entries": [["wood_taken", true]]})", "no game to continue"},
        {"a view that is none", R"({"entries": [["lastFrame", 2]]})", "names no view"},
        {"an item in the bar and in the house", R"({"entries": [["lastFrame", 4], ["array", [70]]]})",
         "item 70 is in the bar and still in the house"},
        {"an item in the bar after its use",
         R"({"entries": [["lastFrame", 4], ["array", [70]], ["wood_taken", true], ["wood_hit", true]]})",
         "item 70 is in the bar though wood_hit says it is used up"},
        {"a battery count with no battery in the bar", R"({"entries": [["lastFrame", 7], ["RoundCount", {"real": 1.0}]]})",
         "item 9 is not in the bar with a count of 1"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so it is written again before every run.
        fs::path file = dir / "castles11.json";
        std::ofstream(file) << c.file;
        Outcome r = run("--record " + file.string());
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        // Reading a bad record must not repair, rewrite or remove it.
        EXPECT_EQ(read(file), c.file) << c.what << ": the player's file is left as it was";
    }
    // The constructor emptied the folder and nothing here writes this name.
    EXPECT_EQ(run("--record " + (dir / "none.json").string()).status, 2) << "a missing file";
    EXPECT_EQ(run("--frobnicate").status, 2) << "an unknown option";
}

}  // namespace
