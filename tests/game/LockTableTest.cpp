// The locks' table as the game reads it with the content: every fault of content/locks.json
// fails the load with the file, the lock and what is wrong, and the game never starts on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Game.h"
#include "MyVar.h"
#include "objects/LockTable.h"
#include "platform/Leaves.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Parses the file anew on each call, so a test may change its copy without affecting another.
json committedTable() {
    std::ifstream in(fs::path(ESCAPE_HOUSE_CONTENT) / objects::LockTable::kFile);
    return json::parse(in);
}

// The error parsing `text` fails with; empty when it reads.
std::string faultOf(const std::string& text) {
    // Only ContentError is caught. Any other exception leaves this function and fails the test, so
    // a fault reported in the wrong way is noticed too.
    try {
        objects::LockTable::parse(text, "locks.json");
    } catch (const rt::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(LockTable, TheCommittedTableReadsWithAnEntryForEveryLock) {
    const objects::LockTable table = objects::LockTable::read(ESCAPE_HOUSE_CONTENT);
    ASSERT_NE(table.wheel("Symbol2_71"), nullptr);
    // The file gives flags by name and the table holds the addresses of the MyVar members, so
    // comparing pointers proves that the name was resolved to the right flag.
    EXPECT_EQ(table.wheel("Symbol2_71")->solved, &MyVar::symboldone);
    ASSERT_NE(table.letterLock(), nullptr);
    EXPECT_EQ(table.letterLock()->gates, std::vector<const bool*>{&MyVar::piece_hit});
}

TEST(LockTable, EachBrokenEntryIsAContentErrorNamingTheFault) {
    // One way to break the table, and a part of the message it must lead to.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* fault;
    };
    // The return type has to be written out. With plain auto the lambda would return a copy, the
    // change would be made to that copy, and the table would stay intact.
    auto wheel = [](json& t) -> json& { return t["wheels"]["Symbol2_71"]; };
    auto letters = [](json& t) -> json& { return t["letters"]["fg_430"]; };
    // Each case changes one thing in a table that otherwise reads. A code has 1 to 5 frames for a
    // wheel lock and 1 to 7 for the letter lock, and cases stand on both sides of the wheel range.
    // In the frames cases, a braced pair that starts with a string becomes an object with that
    // key, while a plain braced list of numbers becomes an array.
    const Case cases[] = {
        {"not an object of sections", [](json& t) { t = json::array(); }, "locks.json: must be an object"},
        {"no wheel locks", [](json& t) { t.erase("wheels"); }, "locks.json: \"wheels\" must be an object"},
        {"an unknown section", [](json& t) { t["doors"] = json::object(); }, "unknown section \"doors\""},
        {"a lock without entry", [](json& t) { t["wheels"].erase("Symbol2_71"); },
         "\"wheels\": lock \"Symbol2_71\" has no entry"},
        {"a class that is no lock", [](json& t) { t["wheels"]["Symbol9_99"] = t["wheels"]["Symbol2_71"]; },
         "\"Symbol9_99\" is no lock of the game"},
        {"the letter lock among the wheels", [](json& t) { t["wheels"]["fg_430"] = t["wheels"]["Symbol2_71"]; },
         "\"fg_430\" is no lock of the game"},
        {"an entry that is a list", [&](json& t) { wheel(t) = json::array(); }, "Symbol2_71: must be an object"},
        {"a misspelt key", [&](json& t) { wheel(t)["gate"] = wheel(t)["gates"]; }, "Symbol2_71: unknown key \"gate\""},
        {"no code", [&](json& t) { wheel(t).erase("code"); }, "Symbol2_71: \"code\" is missing"},
        {"a code as text", [&](json& t) { wheel(t)["code"] = "64118"; }, "Symbol2_71: \"code\" must be a list"},
        {"an empty code", [&](json& t) { wheel(t)["code"] = json::array(); }, "\"code\" has 0 frames, not 1 to 5"},
        {"more wheels than a lock has", [&](json& t) { wheel(t)["code"] = {1, 2, 3, 4, 5, 6}; },
         "\"code\" has 6 frames, not 1 to 5"},
        {"a frame 0", [&](json& t) { wheel(t)["code"][2] = 0; }, "a frame of \"code\" is 0, not a whole number"},
        {"a frame between two", [&](json& t) { wheel(t)["code"][2] = 1.5; }, "a frame of \"code\" is 1.5"},
        {"a frame as text", [&](json& t) { wheel(t)["code"][2] = "1"; }, "a frame of \"code\" is \"1\""},
        {"a letter past Z", [&](json& t) { letters(t)["code"][0] = 27; },
         "fg_430: a frame of \"code\" is 27, not a whole number from 1 to 26"},
        {"more letters than cells", [&](json& t) { letters(t)["code"] = {1, 2, 3, 4, 5, 6, 7, 8}; },
         "fg_430: \"code\" has 8 frames, not 1 to 7"},
        {"gates not a list", [&](json& t) { wheel(t)["gates"] = "click5"; }, "\"gates\" must be a list"},
        {"a gate that is no flag", [&](json& t) { wheel(t)["gates"][0] = "clik5"; },
         "Symbol2_71: a gate names no flag of the game: \"clik5\""},
        {"a gate as a number", [&](json& t) { wheel(t)["gates"][0] = 5; }, "a gate must be the name of a flag"},
        {"no solved flag", [&](json& t) { wheel(t).erase("solved"); }, "\"solved\" is missing"},
        {"a solved flag that is a counter", [&](json& t) { wheel(t)["solved"] = "RoundCount"; },
         "\"solved\" names no flag of the game: \"RoundCount\""},
        {"no frames", [&](json& t) { wheel(t).erase("frames"); }, "\"frames\" is missing"},
        {"no open frame", [&](json& t) { wheel(t)["frames"] = {{"opne", 7}}; },
         "\"frames\" names an unknown frame \"opne\""},
        {"the open frame left out", [&](json& t) { wheel(t)["frames"] = json::object(); }, "\"frames\" lacks \"open\""},
        {"open with no frame to open on", [&](json& t) { wheel(t)["frames"]["open"] = 3; },
         "Symbol2_71: frame \"open\" is 3, not a whole number from 4"},
        {"the letter frames out of order", [&](json& t) { letters(t)["frames"]["keypad"] = 40; },
         "fg_430: frame \"keypad\" is 40, not a whole number from 41"},
        {"the message on the first frame", [&](json& t) { letters(t)["frames"]["message"] = 2; },
         "fg_430: frame \"message\" is 2, not a whole number from 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one break cannot hide behind the one before it.
        json table = committedTable();
        c.breakIt(table);
        // The changed table is turned back into text, so it passes through the same parser as a
        // file would.
        const std::string fault = faultOf(table.dump());
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        // rfind with position 0 can match only at the start, so this asks that the message begin
        // with the file name.
        EXPECT_EQ(fault.rfind("locks.json: ", 0), 0u) << fault;
    }
    EXPECT_NE(faultOf("{\"wheels\": ").find("locks.json: malformed JSON"), std::string::npos);
    // The control for the loop above: the same round trip without a break gives no fault, so the
    // faults found there come from the breaks.
    EXPECT_EQ(faultOf(committedTable().dump()), "") << "the committed table itself reads";
}

// The frames of the wheel pictures (objects/wheels/<row>-<k>.svg) a clip shows, bottom layer first.
std::vector<int> wheelSymbolsOf(const std::string& className) {
    std::ifstream in(fs::path(ESCAPE_HOUSE_CONTENT) / "clips" / (className + ".json"));
    const json clip = json::parse(in);
    std::vector<int> frames;
    for (const json& layer : clip.at("layers"))
        for (const json& span : layer.at("spans")) {
            // A span without a picture yields an empty string, which the prefix test below drops.
            const std::string picture = span.value("picture", "");
            // The frame is the number after the last hyphen. For objects/wheels/2-4.svg the rest
            // is "4.svg", and stoi stops at the dot and gives 4. The row before the hyphen is not
            // compared.
            if (picture.rfind("objects/wheels/", 0) == 0)
                frames.push_back(std::stoi(picture.substr(picture.rfind('-') + 1)));
        }
    return frames;
}

// Ties the drawings to the codes: whoever changes a code in the table must redraw its clue as
// well, or this test fails. Order counts, because the layers are read from the bottom up and
// compared with the code from left to right.
TEST(LockTable, TheDrawnCluesShowTheCodesOfTheTable) {
    struct Clue {
        const char* className;
        const char* lock;
        size_t from, count;  // the part of the lock's code it shows
    };
    // A code may be split over several clues. For Symbol2_71, the first clue shows positions 0 to
    // 2 and the second 3 to 4, which together make up its five frames.
    const Clue clues[] = {
        {"TileBackClue", "Symbol2_71", 0, 3},
        {"ToyBikeWithFlag", "Symbol2_71", 3, 2},
        {"ProjectionClue", "Symbol71_469", 0, 3},
        {"PaperClue", "Symbol34copy_340", 0, 4},
    };
    const json table = committedTable();
    for (const Clue& c : clues) {
        SCOPED_TRACE(c.className);
        const auto code = table["wheels"][c.lock]["code"].get<std::vector<int>>();
        // Must hold before the iterators below are formed, since a shorter code would put them
        // past its end. ASSERT ends the test here instead.
        ASSERT_LE(c.from + c.count, code.size());
        EXPECT_EQ(wheelSymbolsOf(c.className), std::vector<int>(code.begin() + c.from, code.begin() + c.from + c.count));
    }
}

// A content folder that is the real one but for its lock table.
struct ContentWithLocks : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("locktable-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir);
        // All entries but the lock table are linked, not copied. The table is left out so that a
        // test can write its own locks.json as a plain file; through a link, the write would land
        // in the real content.
        for (const auto& entry : fs::directory_iterator(ESCAPE_HOUSE_CONTENT))
            if (entry.path().filename() != objects::LockTable::kFile)
                fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    // remove_all deletes the links themselves and does not follow them, so the real content stays.
    void TearDown() override { fs::remove_all(dir); }
    std::string loadFault() {
        // A new runtime for each call, so the second load in a test does not build on the failed
        // first one.
        rt::Runtime runtime;
        runtime.log.setQuiet(true);
        // The game is installed before the content is loaded, so that its own reading of the lock
        // table is part of the load.
        game::install(runtime);
        try {
            runtime.loadContent(dir);
        } catch (const rt::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ContentWithLocks, ABrokenOrMissingTableFailsTheGamesLoad) {
    // SetUp left the table out, so this first load meets a folder without the file. The message
    // must give its full path.
    EXPECT_NE(loadFault().find((dir / "locks.json").string() + ": cannot be read"), std::string::npos);
    json table = committedTable();
    // hint1 is accepted and the fault names hint9, which shows that the check goes on past the
    // first gate.
    table["wheels"]["Symbol62_395"]["gates"] = {"hint1", "hint9"};
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete on disk before the next load reads it.
    std::ofstream(dir / "locks.json") << table.dump();
    EXPECT_NE(loadFault().find("locks.json: Symbol62_395: a gate names no flag of the game: \"hint9\""), std::string::npos);
}

}  // namespace
