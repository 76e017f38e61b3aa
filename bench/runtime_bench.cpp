// One timeline tick, one tween step and one hit test on a tree the size of a room.
#include <benchmark/benchmark.h>

#include "platform/Runtime.h"

namespace {

// Sixty Hotspots are laid out ten to a row, 70 apart across and 75 apart down, so m0 sits at (80,
// 20) and m59 at (710, 395). Each is a layer of its own and carries two Spinners, the second one
// hidden.
void buildRoom(rt::Runtime& runtime) {
    runtime.library.addClipJson(R"({"class":"Spinner","frames":12})");
    std::string layers;
    for (int i = 0; i < 60; ++i) {
        if (i) layers += ",";
        layers += R"([{"frames":[1,1],"name":"m)" + std::to_string(i) + R"(","clip":"Hotspot","x":)" +
                 std::to_string(80 + (i % 10) * 70) + R"(,"y":)" + std::to_string(20 + (i / 10) * 75) + "}]";
    }
    runtime.library.addClipJson(R"({"class":"Hotspot","frames":2,"stops":[1],"layers":[
        [{"frames":[1,2],"area":{"w":60,"h":60}}],
        [{"frames":[1,2],"name":"a","clip":"Spinner"}],
        [{"frames":[1,2],"name":"b","area":{"w":10,"h":10}}],
        [{"frames":[1,2],"name":"c","clip":"Spinner","visible":false}]]})");
    runtime.library.addClipJson(R"({"class":"Room","frames":1,"layers":[)" + layers + "]}");
}

void BM_TickTweenHit(benchmark::State& state) {
    rt::Runtime runtime;
    runtime.log.setQuiet(true);
    buildRoom(runtime);
    runtime.start("Room");
    int objects = 0;
    // The lambda is held in a std::function so that it can call itself; the total includes the
    // root.
    std::function<void(rt::DisplayObject&)> count = [&](rt::DisplayObject& o) {
        ++objects;
        for (auto& c : o.children()) count(*c);
    };
    count(*runtime.rootClip());
    auto mover = runtime.rootClip()->getChildAt(0)->shared_from_this();
    double t = 0;
    for (auto _ : state) {
        // The tween lasts 10 seconds and a pass advances about 33 ms, so it is still under way
        // when it is stepped.
        runtime.clock.tweens.start(mover, {.x = t}, 10.0);
        runtime.advance(1000.0 / 30);  // one tick and one tween step
        // The point lies 15 right of and 15 below m35's position, (430, 245).
        benchmark::DoNotOptimize(runtime.stage().hitTarget({445, 260}));
        t += 1;
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_TickTweenHit);

}  // namespace

BENCHMARK_MAIN();
