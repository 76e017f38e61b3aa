// The walkthrough drawn as the backends draw it, only what changed over the kept frame, against
// the same walkthrough drawn whole at the compared frames. Two plays rather than two canvases at
// once: the raster cache serves every canvas and would tell them apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Game.h"
#include "platform/DisplayObject.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/Script.h"
#include "platform/headless/ScriptPlayer.h"

namespace {

using namespace rt;
using namespace rt::headless;

struct Frame {
    std::string where;
    uint64_t hash;
    bool operator==(const Frame&) const = default;
};

uint64_t pixelHash(const Canvas& c) {
    uint64_t h = 0;
    for (int y = 0; y < c.height(); ++y) {
        const char* row = reinterpret_cast<const char*>(c.pixels()) + static_cast<size_t>(y) * c.stride();
        h = h * 1099511628211ull ^ std::hash<std::string_view>{}({row, static_cast<size_t>(c.width()) * 4});
    }
    return h;
}

struct Case {
    const char* name;
    double scale;  // output pixels per stage pixel; a fraction puts pictures between pixels
    int every;     // steps between compared frames, besides every snapshot
};

// The frames of one walkthrough at `c`'s compared points; `whole` draws those whole.
std::vector<Frame> play(const Case& c, bool whole) {
    auto dir = std::filesystem::temp_directory_path() /
               ("eh-damage-" + std::to_string(::getpid()) + "-" + c.name + (whole ? "-whole" : "-damage"));
    std::filesystem::remove_all(dir);
    std::vector<Frame> frames;
    HeadlessApp* app = nullptr;
    int steps = 0;
    auto draw = [&](const std::string& where) {
        if (whole && !where.empty()) DisplayObject::invalidateAllPixels();
        const Canvas* canvas = app->render();
        if (canvas && !where.empty()) frames.push_back({where, pixelHash(*canvas)});
    };
    AppSettings settings;
    settings.dataDir = dir / "data";
    settings.scale = c.scale;
    settings.quietLog = true;
    settings.writeSnapshot = [&](const Canvas&, const std::filesystem::path& file) {
        draw("snapshot " + file.filename().string());
        return true;
    };
    settings.afterStep = [&] {
        ++steps;
        draw(steps % c.every == 0 ? "step " + std::to_string(steps) : "");
    };
    HeadlessApp running(Boot{ESCAPE_HOUSE_CONTENT, game::install, game::makeProbe}, settings);
    app = &running;
    running.boot();
    std::filesystem::path file = std::filesystem::path(TEST_DATA_DIR) / "scripts" / "walkthrough.play";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::ostringstream out;
    ScriptPlayer player(running, dir / "snaps", out);
    EXPECT_TRUE(player.play(parseScript(file.string(), text.str()))) << out.str();
    running.quit();
    std::filesystem::remove_all(dir);
    return frames;
}

class DamageWalkthrough : public ::testing::TestWithParam<Case> {};

TEST_P(DamageWalkthrough, MatchesWholeFrames) {
    std::vector<Frame> drawnWhole = play(GetParam(), true), drawnDamaged = play(GetParam(), false);
    ASSERT_EQ(drawnWhole.size(), drawnDamaged.size());
    EXPECT_GT(drawnWhole.size(), 100u);
    std::string differing;
    for (size_t i = 0; i < drawnWhole.size(); ++i)
        if (!(drawnWhole[i] == drawnDamaged[i]) && differing.size() < 2000) differing += drawnWhole[i].where + "\n";
    EXPECT_EQ(differing, "");
}

INSTANTIATE_TEST_SUITE_P(Scales, DamageWalkthrough,
                         ::testing::Values(Case{"stage", 1, 5}, Case{"between", 1.37, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
