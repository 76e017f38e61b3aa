// Frames that change a little, drawn over the kept frame, against the same frames drawn whole, at
// 1600x960 on the real game. Each reports both times and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "GameBoot.h"
#include "inventory/Panel.h"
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
    // few a frame; in the game that is over during the splash, long before these scenes. What the
    // game asked to have rasterised ahead (the bar's items after their flights) is over within a
    // few frames of the asking.
    for (size_t i = 0; i <= runtime.library.stage().prepare.size(); ++i) {
        rt::DisplayObject::invalidateAllPixels();
        canvas.render(runtime.stage());
    }
    while (runtime.library.rasterisingAhead()) canvas.render(runtime.stage());
    while (runtime.library.parseAhead(std::chrono::seconds(1))) {
    }
    double changed = 0, whole = 0, pixels = 0;
    int frames = 0, unchanged = 0;
    for (auto _ : state) {
        bool drawn = false;
        for (int tries = 0; !drawn && tries < 600; ++tries) {
            step();
            changed += timedRender(canvas, runtime.stage(), drawn);
        }
        unchanged += drawn ? 0 : 1;
        for (const auto& r : canvas.damage()) pixels += double(r.width) * r.height;
        rt::DisplayObject::invalidateAllPixels();
        whole += timedRender(canvas, runtime.stage(), drawn);
        ++frames;
    }
    state.counters["changed_frame_ms"] = changed / frames;
    state.counters["whole_frame_ms"] = whole / frames;
    state.counters["ratio"] = whole > 0 ? changed / whole : 0;
    state.counters["drawn_share"] = pixels / frames / (1600.0 * 960);
    // Ten seconds of frames that all showed what the last did time nothing worth a ratio.
    if (unchanged > 0) state.SkipWithError("a step brought no change to the frame in 600 frames");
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
    if (!bench::enterTheFirstRoom(runtime, ads)) {
        state.SkipWithError("the first room was not reached, or its clock does not run");
        return;
    }
    compare(state, runtime, [&] {
        // The timed ad break, another scene, stays away however long the benchmark runs.
        ads->timeCnt = std::max(ads->timeCnt, 60.0);
        runtime.advance(kStepMs);
    });
}
BENCHMARK(BM_RoomClock)->Unit(benchmark::kMillisecond);

// An item dragged from the bar across the busiest room (the study) with twenty items in the bar.
void BM_DragAcrossBusiestRoom(benchmark::State& state) {
    rt::Runtime runtime;
    Ads* ads = boot(runtime);
    bench::enterTheStudyWithAFullBar(runtime, ads);
    rt::Stage& stage = runtime.stage();
    // The first item the bar shows that a press picks up: one that can be examined opens the
    // close-up panel instead.
    auto examined = [](int id) {
        auto all = examinableItems();
        return std::any_of(all.begin(), all.end(), [id](const Examinable& e) { return e.item == id; });
    };
    auto dragged = std::find_if(ads->array.begin(), ads->array.end(), [&](int id) { return !examined(id); });
    rt::DisplayObject* item = dragged == ads->array.end() ? nullptr : ads->barItem(*dragged);
    if (!item) {
        state.SkipWithError("no item in the bar is picked up by a press");
        return;
    }
    const rt::Point start = item->getBounds(nullptr).centre();
    int along = 0;
    bool draggedAll = true;
    compare(state, runtime, [&] {
        if (along == 0) {
            stage.pointerDown(start);
            draggedAll = draggedAll && stage.dragged();
        }
        // Out across the room and back to the bar, where the drop sends the item back; then a
        // rest longer than the drop's settling before the next press.
        along = (along + 1) % 120;
        if (along <= 100) {
            int out = along <= 50 ? along : 100 - along;
            stage.pointerMove({start.x + out * 12, start.y + out * 4});
        }
        if (along == 100) stage.pointerUp(stage.pointer());
        runtime.advance(kStepMs);
    });
    if (!draggedAll) state.SkipWithError("a press started no drag");
}
BENCHMARK(BM_DragAcrossBusiestRoom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
