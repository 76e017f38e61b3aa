// The headless runner from nothing to its first frame: runtime, content, start, one 800x480 render;
// and the steps of that path one by one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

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

rt::headless::AppSettings benchSettings() {
    rt::headless::AppSettings settings;
    settings.dataDir = std::filesystem::temp_directory_path() / "escape-house-runner-bench";
    settings.architecture = "x86";
    settings.quietLog = true;
    std::filesystem::create_directories(settings.dataDir);
    return settings;
}

void StartToFirstFrame(benchmark::State& state) {
    rt::headless::Boot boot = bootUnderTest();
    rt::headless::AppSettings settings = benchSettings();
    state.SetLabel(boot.contentDir.string());
    for (auto _ : state) {
        rt::headless::HeadlessApp app(boot, settings);
        app.boot();
        benchmark::DoNotOptimize(app.render());
    }
    std::filesystem::remove_all(settings.dataDir);
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

// The first step alone: the manifest, the clips, the pictures they name and the sounds' index.
void LoadContent(benchmark::State& state) {
    rt::headless::Boot boot = bootUnderTest();
    for (auto _ : state) {
        rt::Runtime runtime;
        runtime.log.setQuiet(true);
        runtime.library.load(boot.contentDir);
        benchmark::DoNotOptimize(runtime.library.clips().size());
    }
}
BENCHMARK(LoadContent)->Unit(benchmark::kMillisecond);

// What the first frame no longer waits for: parsing every picture, done during the splash's wait.
void ParseEveryPicture(benchmark::State& state) {
    rt::headless::Boot boot = bootUnderTest();
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<rt::Runtime>();
        runtime->log.setQuiet(true);
        runtime->library.load(boot.contentDir);
        state.ResumeTiming();
        benchmark::DoNotOptimize(runtime->library.pictureFaults());
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ParseEveryPicture)->Unit(benchmark::kMillisecond);

// The last step alone: the first frame drawn on a runner that has just booted.
void FirstRender(benchmark::State& state) {
    rt::headless::Boot boot = bootUnderTest();
    rt::headless::AppSettings settings = benchSettings();
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<rt::headless::HeadlessApp>(boot, settings);
        app->boot();
        state.ResumeTiming();
        benchmark::DoNotOptimize(app->render());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(settings.dataDir);
}
BENCHMARK(FirstRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
