// The desktop game: the content, the game's classes and the desktop backend in one window.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <exception>
#include <string>
#include <vector>

#include "Game.h"
#include "platform/Runtime.h"
#include "platform/sdl/App.h"
#include "platform/sdl/DesktopServices.h"
#include "platform/sdl/LaunchOptions.h"
#include "platform/sdl/LogFile.h"
#include "services/Settings.h"

namespace {

std::filesystem::path preferenceFolder() {
    char* path = SDL_GetPrefPath("escape-house", "escape-house");
    if (!path) return "data";
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "escape-house: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = rt::desktop::parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc),
                                                   ESCAPE_HOUSE_CONTENT, error);
    if (!error.empty()) {
        std::fprintf(stderr, "escape-house: %s\n%s", error.c_str(), rt::desktop::launchUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(rt::desktop::launchUsage, stdout);
        return 0;
    }

    rt::Runtime runtime;
    runtime.dataDir = options.dataDir ? *options.dataDir : preferenceFolder();
    std::error_code ignored;  // a folder that cannot be made shows up as the store's own failure
    std::filesystem::create_directories(runtime.dataDir, ignored);
    // The terminal stays quiet unless asked; without a log file the log has nowhere else to go.
    std::string logError;
    bool logFile = rt::desktop::startLogFile(runtime.dataDir / "log", runtime.log, logError);
    if (!logFile) std::fprintf(stderr, "escape-house: no log file (%s); logging here\n", logError.c_str());
    runtime.log.setQuiet(logFile && !options.verbose);
    auto audio = std::make_unique<rt::desktop::AudioOutput>(runtime.log);
    rt::desktop::AudioOutput& sound = *audio;
    // The walkthrough page is shipped in the content; the web opens it as a file and no other.
    runtime.services = rt::desktop::makeServices(runtime, std::move(audio), {options.contentDir / settings::my_VIDEO_ID});
    game::install(runtime);
    try {
        runtime.loadContent(options.contentDir);
        rt::desktop::App app(runtime, options, [&sound] { sound.open(); });
        runtime.start();
        return app.run();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
