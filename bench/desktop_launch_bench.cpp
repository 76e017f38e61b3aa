// The desktop game from its launch to its first frame on screen, in the real SDL window, and the
// steps of that path one by one. Needs a display (a desktop, xvfb-run, or an SDL_VIDEODRIVER that
// opens windows); without one every case is skipped, saying so.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Game.h"
#include "platform/Runtime.h"
#include "platform/sdl/App.h"
#include "platform/sdl/AudioOutput.h"
#include "platform/sdl/DesktopServices.h"
#include "platform/sdl/Mp3.h"
#include "platform/sdl/Window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The video driver SDL opens windows with here, and why none is on a screen when not.
struct Video {
    std::string driver, unusable;
};

Video probeVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return {"", std::string("no display to open a window on (") + SDL_GetError() +
                        "): run under xvfb-run or with an SDL_VIDEODRIVER that has one"};
    Video video{SDL_GetCurrentVideoDriver(), ""};
    SDL_Quit();
    // Without a display SDL falls back to drivers that show nothing; asked for by name, they are timed.
    bool offScreen = video.driver == "offscreen" || video.driver == "dummy";
    if (offScreen && !std::getenv("SDL_VIDEODRIVER"))
        video.unusable = "no display: SDL fell back to its " + video.driver +
                         " driver; run under xvfb-run, or set SDL_VIDEODRIVER to time that one";
    return video;
}

bool skippedWithoutDisplay(benchmark::State& state) {
    static const Video video = probeVideo();
    if (video.unusable.empty()) {
        state.SetLabel(video.driver);
        return false;
    }
    state.SkipWithError(video.unusable.c_str());
    return true;
}

fs::path dataFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A desktop runtime as the program makes one, its content loaded.
std::unique_ptr<rt::Runtime> loadedGame(const fs::path& data) {
    auto runtime = std::make_unique<rt::Runtime>();
    runtime->log.setQuiet(true);
    runtime->dataDir = data;
    runtime->services = rt::desktop::makeServices(*runtime, std::make_unique<rt::desktop::AudioOutput>(runtime->log));
    game::install(*runtime);
    runtime->loadContent(ESCAPE_HOUSE_CONTENT);
    return runtime;
}

// The program itself, from exec to its exit after the first present; the data folder is the one
// a first launch left.
void LaunchToFirstFrameOnScreen(benchmark::State& state) {
    if (skippedWithoutDisplay(state)) return;
    fs::path data = dataFolder("escape-house-launch-bench");
    std::string binary = ESCAPE_HOUSE_BINARY, dataArg = data.string();
    char firstFrame[] = "--first-frame", dataDir[] = "--data-dir";
    char* argv[] = {binary.data(), firstFrame, dataDir, dataArg.data(), nullptr};
    auto launch = [&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return false;
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    if (!launch()) {
        state.SkipWithError("the game did not launch and quit cleanly");
        return;
    }
    for (auto _ : state)
        if (!launch()) {
            state.SkipWithError("the game did not launch and quit cleanly");
            break;
        }
    fs::remove_all(data);
}
BENCHMARK(LaunchToFirstFrameOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same path within this process: no exec, no dynamic linking.
void AppToFirstFrameOnScreen(benchmark::State& state) {
    if (skippedWithoutDisplay(state)) return;
    fs::path data = dataFolder("escape-house-app-bench");
    rt::desktop::LaunchOptions options;
    options.firstFrameOnly = true;
    for (auto _ : state) {
        auto runtime = loadedGame(data);
        rt::desktop::App app(*runtime, options);
        runtime->start();
        benchmark::DoNotOptimize(app.run());
    }
    fs::remove_all(data);
}
BENCHMARK(AppToFirstFrameOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The desktop's runtime with its services, the content loaded.
void Load(benchmark::State& state) {
    fs::path data = dataFolder("escape-house-load-bench");
    for (auto _ : state) benchmark::DoNotOptimize(loadedGame(data));
    fs::remove_all(data);
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->UseRealTime();

// The audio device opened, as the desktop does once its first frame is on screen.
void OpenAudio(benchmark::State& state) {
    rt::Log log;
    log.setQuiet(true);
    for (auto _ : state) {
        rt::desktop::AudioOutput output(log);
        output.open();
        benchmark::DoNotOptimize(output.silent());
    }
}
BENCHMARK(OpenAudio)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sound of the content decoded, as the audio output does on its own thread.
void DecodeSounds(benchmark::State& state) {
    rt::Library library;
    library.load(ESCAPE_HOUSE_CONTENT);
    for (auto _ : state)
        for (const auto& [name, sound] : library.sounds()) {
            std::string error;
            benchmark::DoNotOptimize(rt::desktop::decodeMp3(sound.file, rt::desktop::AudioOutput::kRate, error));
        }
}
BENCHMARK(DecodeSounds)->Unit(benchmark::kMillisecond);

// SDL's video, the window, its renderer, the canvas and its texture.
void OpenWindow(benchmark::State& state) {
    if (skippedWithoutDisplay(state)) return;
    fs::path data = dataFolder("escape-house-window-bench");
    auto runtime = loadedGame(data);
    for (auto _ : state) {
        auto window = std::make_unique<rt::desktop::Window>(runtime->library, runtime->log, std::nullopt, std::nullopt);
        benchmark::DoNotOptimize(window->canvas().width());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    runtime.reset();
    fs::remove_all(data);
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame of a started game: drawn, uploaded and presented.
void FirstPresent(benchmark::State& state) {
    if (skippedWithoutDisplay(state)) return;
    fs::path data = dataFolder("escape-house-present-bench");
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = loadedGame(data);
        auto window = std::make_unique<rt::desktop::Window>(runtime->library, runtime->log, std::nullopt, std::nullopt);
        runtime->start();
        state.ResumeTiming();
        benchmark::DoNotOptimize(window->show(runtime->stage()));
        state.PauseTiming();
        window.reset();
        runtime.reset();
        state.ResumeTiming();
    }
    fs::remove_all(data);
}
BENCHMARK(FirstPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
