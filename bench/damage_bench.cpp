// Frames that change a little, drawn over the kept frame, against the same frames drawn whole, at
// 1600x960 on the real game. Each reports both times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "GameBoot.h"
#include "platform/Canvas.h"

namespace {

constexpr double kStepMs = 1000.0 / 60;

Ads* boot(rt::Runtime& runtime) { return bench::bootGame(runtime, "eh-damage-bench"); }

double timedRender(rt::Canvas& canvas, const rt::Stage& stage, bool& drawn) {
    auto start = std::chrono::steady_clock::now();
    drawn = canvas.render(stage);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration: `step` until a frame changes, that frame drawn as it changed, then drawn whole.
void compare(benchmark::State& state, rt::Runtime& runtime, const std::function<void()>& step) {
    rt::Canvas canvas(runtime.library, 1600, 960);
    // The first frames also prepare the stage's pictures, one a frame, and then parse the rest a
    // few a frame; in the game that is over during the splash, long before these scenes.
    for (size_t i = 0; i <= runtime.library.stage().prepare.size(); ++i) {
        rt::DisplayObject::invalidateAllPixels();
        canvas.render(runtime.stage());
    }
    while (runtime.library.parseAhead(std::chrono::seconds(1))) {
    }
    double changed = 0, whole = 0, pixels = 0;
    int frames = 0;
    for (auto _ : state) {
        bool drawn = false;
        for (int tries = 0; !drawn && tries < 600; ++tries) {
            step();
            changed += timedRender(canvas, runtime.stage(), drawn);
        }
        for (const auto& r : canvas.damage()) pixels += double(r.width) * r.height;
        rt::DisplayObject::invalidateAllPixels();
        whole += timedRender(canvas, runtime.stage(), drawn);
        ++frames;
    }
    state.counters["changed_frame_ms"] = changed / frames;
    state.counters["whole_frame_ms"] = whole / frames;
    state.counters["ratio"] = whole > 0 ? changed / whole : 0;
    state.counters["drawn_share"] = pixels / frames / (1600.0 * 960);
}

// The title page: the Play button's halo pulses.
void BM_TitleHalo(benchmark::State& state) {
    rt::Runtime runtime;
    boot(runtime);
    runtime.advance(15000);
    compare(state, runtime, [&] { runtime.advance(kStepMs); });
}
BENCHMARK(BM_TitleHalo)->Unit(benchmark::kMillisecond);

// A room with nothing moving: the clock's text changes once a second.
void BM_RoomClock(benchmark::State& state) {
    rt::Runtime runtime;
    Ads* ads = boot(runtime);
    ads->gotoAndStop("main");
    runtime.advance(3000);
    compare(state, runtime, [&] { runtime.advance(kStepMs); });
}
BENCHMARK(BM_RoomClock)->Unit(benchmark::kMillisecond);

// An item dragged from the bar across the busiest room (the study) with twenty items in the bar.
void BM_DragAcrossBusiestRoom(benchmark::State& state) {
    rt::Runtime runtime;
    Ads* ads = boot(runtime);
    bench::enterTheStudyWithAFullBar(runtime, ads);
    rt::Stage& stage = runtime.stage();
    const rt::Point start{40, 110};
    int along = 0;
    compare(state, runtime, [&] {
        if (along == 0) stage.pointerDown(start);
        along = (along + 1) % 120;
        stage.pointerMove({start.x + along * 6, start.y + along * 2});
        if (along == 0) stage.pointerUp(stage.pointer());
        runtime.advance(kStepMs);
    });
}
BENCHMARK(BM_DragAcrossBusiestRoom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
