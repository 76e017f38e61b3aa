// What the saved game costs: opening a store file at the size a store reads and one far past it
// (set aside unread), and a pickup, which writes and syncs the whole record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Ads.h"
#include "Game.h"
#include "MyVar.h"
#include "platform/Store.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("eh-store-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A record of one list of numbers, `bytes` long or a little less.
std::string recordOf(size_t bytes) {
    std::string text = "{\"entries\": [[\"backArray\", [";
    while (text.size() + 16 < bytes) text += "1234567,";
    return text + "0]]]}\n";
}

void BM_OpenStore(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0));
    const fs::path dir = scratch("open");
    const fs::path file = dir / "castles11.json", aside = dir / "castles11.json.damaged-1";
    std::ofstream(file, std::ios::binary) << recordOf(bytes);
    rt::Log log;
    log.setQuiet(true);
    for (auto _ : state) {
        rt::Store store(dir, "castles11", &log);
        benchmark::DoNotOptimize(store.size());
        state.PauseTiming();
        if (fs::exists(aside)) fs::rename(aside, file);
        log.take();
        state.ResumeTiming();
    }
    state.SetLabel(bytes > rt::Store::kMostBytes ? "set aside unread" : "read");
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenStore)->Arg(rt::Store::kMostBytes - 64)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

// The real game in its first view; each pickup writes the record and syncs it to the disk.
void BM_Pickup(benchmark::State& state) {
    rt::Runtime runtime;
    runtime.log.setQuiet(true);
    runtime.dataDir = scratch("pickup");
    game::install(runtime);
    runtime.loadContent(ESCAPE_HOUSE_CONTENT);
    runtime.start();
    Ads* ads = Ads::instance();
    ads->gotoAndStop("main");
    for (auto _ : state) {
        MyVar::wood_taken = true;
        ads->subtakeInv(70);
        state.PauseTiming();
        ads->array.clear();
        runtime.advance(1500);
        state.ResumeTiming();
    }
    fs::remove_all(runtime.dataDir);
}
BENCHMARK(BM_Pickup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
