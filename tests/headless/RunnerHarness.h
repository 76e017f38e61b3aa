#pragma once
// Runs scripts through the runner's command-line code on the demo room, in a folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/DemoClasses.h"
#include "platform/headless/CommandLine.h"

struct RunResult {
    int code;
    std::string output;
};

class RunnerHarness {
public:
    RunnerHarness() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(TEST_OUTPUT_DIR) / "runner" / (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    static std::filesystem::path demoContent() { return std::filesystem::path(TEST_DATA_DIR) / "demo" / "content"; }
    std::filesystem::path dataDir() const { return dir_ / "data"; }
    std::filesystem::path snapDir() const { return dir_ / "snaps"; }

    std::string write(const std::string& file, const std::string& text) const {
        std::filesystem::path path = dir_ / file;
        std::ofstream(path) << text;
        return path.string();
    }

    // The runner with the data and snapshot folders of this test, then `args`.
    RunResult run(const std::vector<std::string>& args,
                  const rt::headless::Boot& boot = demoBoot(demoContent())) const {
        std::vector<std::string> all = {"--data-dir", dataDir().string(), "--snap-dir", snapDir().string(), "--quiet"};
        all.insert(all.end(), args.begin(), args.end());
        std::ostringstream out;
        int code = rt::headless::runHeadless(all, boot, out);
        return {code, out.str()};
    }

    // One script, named test.play, on a fresh data folder.
    RunResult play(const std::string& script) const { return run({"--fresh", write("test.play", script)}); }

private:
    std::filesystem::path dir_;
};
