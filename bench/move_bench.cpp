// A move between two views, press to the new view shown, rendered frame by frame at 1600x960.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "GameBoot.h"
#include "platform/Canvas.h"

namespace {

Ads* boot(rt::Runtime& runtime) { return bench::bootGame(runtime, "eh-move-bench"); }

void BM_MoveBetweenViews(benchmark::State& state) {
    rt::Runtime runtime;
    Ads* ads = boot(runtime);
    ads->gotoAndStop("main");
    rt::Canvas canvas(runtime.library, 1600, 960);
    canvas.render(runtime.stage());
    double worst = 0, frames = 0, total = 0;
    for (auto _ : state) {
        auto* arrow = ads->getChildByName(ads->currentLabel() == "main" ? "Right_btn" : "Left_btn");
        rt::Point p = arrow->getBounds(nullptr).centre();
        runtime.stage().pointerDown(p);
        runtime.stage().pointerUp(p);
        // Half a second of display frames covers the 10 ms deferral and the fade.
        for (int i = 0; i < 30; ++i) {
            runtime.advance(1000.0 / 60);
            auto start = std::chrono::steady_clock::now();
            bool drawn = canvas.render(runtime.stage());
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (drawn) {
                worst = std::max(worst, ms);
                total += ms;
                ++frames;
            }
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
    state.counters["frames_drawn"] = frames;
}
BENCHMARK(BM_MoveBetweenViews)->Unit(benchmark::kMillisecond);

// One full frame of the busiest room (the study, eight hotspots) with twenty items in the bar.
void BM_BusiestRoomWithAFullBar(benchmark::State& state) {
    rt::Runtime runtime;
    Ads* ads = boot(runtime);
    bench::enterTheStudyWithAFullBar(runtime, ads);
    rt::Canvas canvas(runtime.library, 1600, 960);
    canvas.render(runtime.stage());
    for (auto _ : state) {
        rt::DisplayObject::invalidateAllPixels();
        canvas.render(runtime.stage());
    }
    state.counters["bar_items"] = static_cast<double>(ads->array.size());
}
BENCHMARK(BM_BusiestRoomWithAFullBar)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
