/*
 * Checks the desktop's log files in a folder of the test's own. Starting a log file moves the
 * earlier runs one age up, so age 1 is the latest run, and from then on the log writes its lines
 * there as well as keeping them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/sdl/LogFile.h"

namespace {

namespace fs = std::filesystem;
using rt::desktop::runLogFile;

struct LogFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("eh-logfile-" + std::to_string(::getpid()));

    // A folder left behind by an earlier process with the same id would add runs of its own.
    LogFile() { fs::remove_all(dir); }
    ~LogFile() override { fs::remove_all(dir); }

    // One run of the game: its log file is started and takes one line.
    void run(const std::string& line) {
        rt::Log log;
        log.setQuiet(true);
        std::string error;
        ASSERT_TRUE(rt::desktop::startLogFile(dir, log, error)) << error;
        log.line(line);
    }
    static std::string read(const fs::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }
};

TEST_F(LogFile, EachRunWritesItsOwnFileAndTheLastFiveAreKept) {
    for (int n = 1; n <= 7; ++n) run("run " + std::to_string(n));
    // With five runs kept out of seven, age 1 holds run 7 and age 5 holds run 3, as 8 - age gives.
    for (int age = 1; age <= rt::desktop::kLogRunsKept; ++age)
        EXPECT_EQ(read(runLogFile(dir, age)), "run " + std::to_string(8 - age) + "\n") << age;
    EXPECT_FALSE(fs::exists(runLogFile(dir, rt::desktop::kLogRunsKept + 1)));
}

TEST_F(LogFile, LinesReachTheFileAsTheyAreLogged) {
    rt::Log log;
    log.setQuiet(true);
    std::string error;
    ASSERT_TRUE(rt::desktop::startLogFile(dir, log, error));
    log.line("first");
    EXPECT_EQ(read(runLogFile(dir, 1)), "first\n") << "not held back until the log ends";
    EXPECT_EQ(log.take(), std::vector<std::string>{"first"}) << "the log keeps its own lines too";
}

TEST_F(LogFile, AFolderThatCannotBeMadeIsReported) {
    // A plain file stands where the parent folder would be, so no folder can be made below it. It
    // lies beside dir, out of the fixture's reach, so the test removes it itself.
    std::ofstream(dir.string() + "-file") << "in the way";
    rt::Log log;
    std::string error;
    EXPECT_FALSE(rt::desktop::startLogFile(fs::path(dir.string() + "-file") / "log", log, error));
    EXPECT_NE(error, "");
    fs::remove(dir.string() + "-file");
}

}  // namespace
