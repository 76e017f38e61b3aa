#pragma once
// The game as a headless process: boots it, relaunches and quits it, and runs its virtual time.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Boot.h"
#include "HeadlessServices.h"
#include "platform/Canvas.h"

namespace rt::headless {

struct AppSettings {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;  // empty: the boot's own
    std::string architecture;
    AdFill ads = AdFill::NoFill;
    double scale = 1;  // snapshot pixels per stage pixel
    bool quietLog = false;
    // Where a snapshot goes; empty: a PNG of the canvas at the file.
    std::function<bool(const Canvas&, const std::filesystem::path&)> writeSnapshot;
    // Called after every display step, for a caller that watches each frame.
    std::function<void()> afterStep;
};

class HeadlessApp {
public:
    // One display refresh at 60 Hz: the longest step virtual time takes.
    static constexpr double frameMs = 1000.0 / 60.0;

    HeadlessApp(Boot boot, AppSettings settings);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // Makes a runtime on the data folder, loads the content and starts it. Throws ContentError.
    void boot();
    // Ends the game as a process ends: the Exiting event, then shutdown.
    void quit();
    void relaunch();
    bool running() const { return runtime_ != nullptr; }

    Runtime& runtime() { return *runtime_; }
    GameProbe* probe() const { return probe_.get(); }
    const AppSettings& settings() const { return settings_; }
    HeadlessDevice& device() { return services_.device(); }

    // Advances virtual time in display steps.
    void wait(double ms);
    void step() { wait(frameMs); }

    void setActive(bool active);
    void setOnline(bool online);
    // Both pointer switches of the root clip are on.
    bool inputOn() const;

    // Draws the stage at the snapshot scale; null when the game is not running.
    const Canvas* render();
    bool snap(const std::filesystem::path& file);

    // Debug-log lines not yet checked, kept across relaunches.
    const std::vector<std::string>& uncheckedLog();
    void markLogChecked() { uncheckedLog_.clear(); }

private:
    void collectLog();

    Boot boot_;
    AppSettings settings_;
    HeadlessServices services_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<GameProbe> probe_;
    std::unique_ptr<Canvas> canvas_;
    std::vector<std::string> uncheckedLog_;
};

}  // namespace rt::headless
