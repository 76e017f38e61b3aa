/*
 * Runs the demo script through the runner harness with a fresh start, then reads the snapshots it
 * left and checks that each stage has one and that no two stages look alike.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "headless/RunnerHarness.h"

namespace {

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(DemoWalkthrough, PlaysThroughAndSnapshotsEachStage) {
    RunnerHarness harness;
    RunResult r = harness.run({"--fresh", (std::filesystem::path(TEST_DATA_DIR) / "demo" / "demo.play").string()});
    ASSERT_EQ(r.code, 0) << r.output;

    const char* stages[] = {"start", "moved", "done"};
    std::vector<std::string> images;
    for (const char* stage : stages) {
        auto file = harness.snapDir() / (std::string(stage) + ".png");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        images.push_back(fileBytes(file));
        // A PNG file begins with the byte 0x89 followed by the letters PNG, so the check skips one
        // byte.
        EXPECT_EQ(images.back().substr(1, 3), "PNG") << file;
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    EXPECT_NE(images[0], images[2]);
}
