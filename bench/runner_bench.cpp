// The headless runner from nothing to its first frame: runtime, content, start, one 800x480 render.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Game.h"
#include "demo/DemoClasses.h"
#include "platform/headless/HeadlessApp.h"

namespace {

// The game's content once it exists; the demo room until then.
rt::headless::Boot bootUnderTest() {
    if (std::filesystem::exists(std::filesystem::path(ESCAPE_HOUSE_CONTENT) / "manifest.json"))
        return {ESCAPE_HOUSE_CONTENT, game::install, game::makeProbe};
    return demoBoot(DEMO_CONTENT);
}

void StartToFirstFrame(benchmark::State& state) {
    rt::headless::Boot boot = bootUnderTest();
    rt::headless::AppSettings settings;
    settings.dataDir = std::filesystem::temp_directory_path() / "escape-house-runner-bench";
    settings.architecture = "x86";
    settings.quietLog = true;
    std::filesystem::create_directories(settings.dataDir);
    state.SetLabel(boot.contentDir.string());
    for (auto _ : state) {
        rt::headless::HeadlessApp app(boot, settings);
        app.boot();
        benchmark::DoNotOptimize(app.render());
    }
    std::filesystem::remove_all(settings.dataDir);
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
