// Frame cost of the canvas on a room-like tree, from cached rasters, and the cost of a cold raster.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/Leaves.h"
#include "platform/Library.h"
#include "platform/RasterCache.h"
#include "platform/Stage.h"

namespace fs = std::filesystem;

namespace {

std::string picturePath(const std::string& name) { return std::string(BENCH_DATA_DIR) + "/render/" + name + ".svg"; }

std::shared_ptr<const rt::PictureAsset> picture(const std::string& name) {
    return std::make_shared<rt::PictureAsset>(picturePath(name));
}

template <class T>
std::shared_ptr<T> add(rt::DisplayObject& parent, std::shared_ptr<T> child, double x, double y) {
    child->setPosition(x, y);
    parent.addChild(child);
    return child;
}

// A library with only the stage settings and the game's font.
struct BenchContent {
    fs::path dir = fs::temp_directory_path() / ("eh-render-bench-" + std::to_string(::getpid()));
    rt::Library library;
    BenchContent() {
        fs::create_directories(dir);
        std::string font = fs::absolute(std::string(BENCH_DATA_DIR) + "/../../content/fonts/font2.ttf").string();
        std::ofstream(dir / "manifest.json") << R"({"fonts":{"font2":")" << font << R"("}})";
        library.load(dir);
    }
    ~BenchContent() { fs::remove_all(dir); }
};

// About 340 objects: an opaque room, 40 pieces of furniture, a clipped bar of 20 slots with
// items, 200 hidden, transparent or invisible objects (hotspots, closed panels), 4 text fields.
std::shared_ptr<rt::Stage> roomStage() {
    auto stage = std::make_shared<rt::Stage>(800, 480);
    auto root = add(*stage, std::make_shared<rt::MovieClip>(), 0, 0);
    add(*root, std::make_shared<rt::Picture>(picture("room")), 0, 0);

    auto furniture = add(*root, std::make_shared<rt::MovieClip>(), 0, 0);
    const char* pieces[] = {"table", "plant", "lamp", "box", "key"};
    for (int i = 0; i < 40; ++i) {
        auto p = add(*furniture, std::make_shared<rt::Picture>(picture(pieces[i % 5])), 120 + (i % 10) * 66,
                     90 + (i / 10) * 95);
        p->setScale(0.6 + 0.1 * (i % 4));
    }

    auto bar = add(*root, std::make_shared<rt::MovieClip>(), 0, 30);
    bar->setClipRect(rt::Rect{0, 0, 80, 420});
    auto slot = picture("slot");
    for (int i = 0; i < 20; ++i) {
        auto cell = add(*bar, std::make_shared<rt::MovieClip>(), 0, i * 84);
        add(*cell, std::make_shared<rt::Picture>(slot), 0, 0);
        add(*cell, std::make_shared<rt::Picture>(picture(i % 2 ? "key" : "box")), 40, 40);
    }

    for (int i = 0; i < 120; ++i)
        add(*root, std::make_shared<rt::ClickArea>(rt::Rect{0, 0, 60, 40}, rt::ClickArea::Shape::Rectangle),
            100 + (i % 12) * 55, 20 + (i / 12) * 44);
    for (int i = 0; i < 50; ++i)
        add(*root, std::make_shared<rt::Picture>(picture(pieces[i % 5])), 200 + i * 10, 200)->setVisible(false);
    for (int i = 0; i < 30; ++i) {
        auto closed = add(*root, std::make_shared<rt::MovieClip>(), 440, 240);
        closed->setAlpha(0);
        add(*closed, std::make_shared<rt::Picture>(picture(pieces[i % 5])), 0, 0);
    }

    const char* texts[] = {"00:59", "Score 1200", "Find the key under the rug", "Level 3"};
    for (int i = 0; i < 4; ++i) {
        auto t = add(*root, std::make_shared<rt::TextField>(220, 30), 560, 10 + i * 34);
        rt::TextFormat f;
        f.size = 20;
        f.color = 0x222222;
        f.align = rt::TextFormat::Align::Right;
        t->setTextFormat(f);
        t->setText(texts[i]);
    }
    return stage;
}

void drawFrames(benchmark::State& state, const rt::Stage& stage, const rt::Library& library) {
    rt::Canvas canvas(library, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    canvas.render(stage);  // rasterises every picture once
    for (auto _ : state) {
        rt::DisplayObject::invalidateAllPixels();
        benchmark::DoNotOptimize(canvas.render(stage));
    }
}

void BM_RoomFrame(benchmark::State& state) {
    BenchContent content;
    auto stage = roomStage();
    drawFrames(state, *stage, content.library);
}
// The last two give the stage bands: a wide window and a square one.
BENCHMARK(BM_RoomFrame)
    ->Args({1600, 960})
    ->Args({1000, 600})
    ->Args({800, 480})
    ->Args({1600, 600})
    ->Args({900, 900})
    ->Unit(benchmark::kMillisecond);

// The same room under a close-up panel fading in: a faded group of several pictures.
void BM_RoomFrameWithFadingPanel(benchmark::State& state) {
    BenchContent content;
    auto stage = roomStage();
    auto panel = add(*stage, std::make_shared<rt::MovieClip>(), 440, 240);
    add(*panel, std::make_shared<rt::Picture>(picture("slot")), -160, -160)->setScale(4);
    add(*panel, std::make_shared<rt::Picture>(picture("box")), -40, 0)->setScale(2);
    add(*panel, std::make_shared<rt::Picture>(picture("key")), 60, 0)->setScale(2);
    panel->setAlpha(0.6);
    drawFrames(state, *stage, content.library);
}
BENCHMARK(BM_RoomFrameWithFadingPanel)->Args({1600, 960})->Unit(benchmark::kMillisecond);

// The room while a close-up picture zooms in over 20 frames, again and again: a new scale each
// frame, drawn from stand-in rasters.
void BM_RoomFrameDuringZoom(benchmark::State& state) {
    BenchContent content;
    auto stage = roomStage();
    auto closeUp = add(*stage, std::make_shared<rt::Picture>(picture("table")), 440, 240);
    rt::Canvas canvas(content.library, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int step = 0;
    for (auto _ : state) {
        closeUp->setScale(0.2 + 0.15 * (step++ % 20));
        benchmark::DoNotOptimize(canvas.render(*stage));
    }
}
BENCHMARK(BM_RoomFrameDuringZoom)->Args({1600, 960})->Unit(benchmark::kMillisecond);

// What a window resize costs per room picture: parse and rasterise at the new scale.
void BM_RasteriseRoom(benchmark::State& state) {
    for (auto _ : state) {
        rt::PictureAsset room(picturePath("room"));
        benchmark::DoNotOptimize(room.raster().image({2, 2}, 1).surface);
    }
}
BENCHMARK(BM_RasteriseRoom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
