/*
 * Owns at most one Runtime at a time and drives it from outside. boot builds it and quit tears it
 * down, while the settings, the services and the unchecked log lines live on in the app across
 * relaunches. Time moves only through wait, and the canvas is made on the first render after a
 * boot.
 */
#include "HeadlessApp.h"

#include <algorithm>
#include <cmath>

namespace rt::headless {

// services_ is built from settings_, so settings_ has to stay declared before it in the class.
HeadlessApp::HeadlessApp(Boot boot, AppSettings settings)
    : boot_(std::move(boot)), settings_(std::move(settings)), services_(settings_.architecture, settings_.ads) {
    if (settings_.contentDir.empty()) settings_.contentDir = boot_.contentDir;
}

HeadlessApp::~HeadlessApp() { quit(); }

void HeadlessApp::boot() {
    quit();
    runtime_ = std::make_unique<Runtime>();
    // The order matters: install declares the needs, loadContent fills the library they are
    // checked against, and start runs only when there are no gaps. On any exception the app is
    // left not running.
    try {
        runtime_->log.setQuiet(settings_.quietLog);
        runtime_->dataDir = settings_.dataDir;
        runtime_->services = services_.forRuntime(*runtime_);
        if (boot_.install) boot_.install(*runtime_);
        runtime_->loadContent(settings_.contentDir);
        auto gaps = runtime_->needs.check(runtime_->library);
        if (!gaps.empty()) {
            std::string message = settings_.contentDir.string() + ": the content lacks what the code needs:";
            for (auto& gap : gaps) message += "\n  " + gap;
            throw ContentError(message);
        }
        runtime_->start();
        if (boot_.makeProbe) probe_ = boot_.makeProbe();
    } catch (...) {
        probe_.reset();
        runtime_.reset();
        throw;
    }
}

// Does nothing when no game runs, so boot and the destructor can call it freely. The log is
// collected after shutdown to include its lines, and the canvas, built on the runtime's library,
// goes before the runtime.
void HeadlessApp::quit() {
    if (!runtime_) return;
    runtime_->dispatchAppEvent(EventType::Exiting);
    runtime_->shutdown();
    collectLog();
    canvas_.reset();
    probe_.reset();
    runtime_.reset();
}

void HeadlessApp::relaunch() {
    quit();
    boot();
}

void HeadlessApp::wait(double ms) {
    if (!runtime_) return;
    // Whole steps, then the remainder, so that a long wait lands exactly where it was asked.
    double left = std::max(0.0, ms);
    // A wait of 40 ms takes two steps of about 16.67 and one of about 6.67. The small threshold
    // keeps rounding residue from adding a step. afterStep must not quit the app, since the loop
    // goes on using runtime_.
    while (left > 1e-9) {
        double dt = std::min(frameMs, left);
        runtime_->advance(dt);
        left -= dt;
        if (settings_.afterStep) settings_.afterStep();
    }
}

void HeadlessApp::setActive(bool active) {
    if (!runtime_) return;
    EventType type = active ? EventType::Activate : EventType::Deactivate;
    runtime_->dispatchAppEvent(type);
    runtime_->stage().dispatchStageEvent(type);
}

void HeadlessApp::setOnline(bool online) {
    // The device changes first, so that listeners to the event find the new state; it also changes
    // while no game runs.
    device().setOnline(online);
    if (runtime_) runtime_->dispatchAppEvent(EventType::NetworkChange);
}

bool HeadlessApp::inputOn() const {
    const MovieClip* root = runtime_ ? runtime_->rootClip() : nullptr;
    return root && root->mouseEnabled && root->mouseChildren;
}

const Canvas* HeadlessApp::render() {
    if (!runtime_) return nullptr;
    // The size is fixed here until the next quit: a 550 by 400 stage at scale 1.5 gives 825 by 600
    // pixels.
    if (!canvas_) {
        const Stage& stage = runtime_->stage();
        canvas_ = std::make_unique<Canvas>(runtime_->library,
                                           static_cast<int>(std::lround(stage.stageWidth() * settings_.scale)),
                                           static_cast<int>(std::lround(stage.stageHeight() * settings_.scale)));
    }
    canvas_->render(runtime_->stage());
    return canvas_.get();
}

bool HeadlessApp::snap(const std::filesystem::path& file) {
    const Canvas* canvas = render();
    if (!canvas) return false;
    return settings_.writeSnapshot ? settings_.writeSnapshot(*canvas, file) : canvas->writePng(file);
}

const std::vector<std::string>& HeadlessApp::uncheckedLog() {
    collectLog();
    return uncheckedLog_;
}

void HeadlessApp::collectLog() {
    if (!runtime_) return;
    for (auto& line : runtime_->log.take()) uncheckedLog_.push_back(std::move(line));
    // A script that never checks the log must not grow it without bound.
    constexpr size_t keep = 10000;
    if (uncheckedLog_.size() > keep) uncheckedLog_.erase(uncheckedLog_.begin(), uncheckedLog_.end() - keep);
}

}  // namespace rt::headless
