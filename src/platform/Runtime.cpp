/*
 * Ties one game run together: clock ticks drive the stage, the library supplies the root clip, and
 * the parts share this object's lifetime. loadContent() replaces the stage, so it belongs before
 * start(), which adds the root to the stage of that moment. The current runtime is a process-wide
 * pointer that each instance saves and later puts back, so nested instances must end in reverse
 * order.
 */
#include "Runtime.h"

#include <cstdio>
#include <cstdlib>

namespace rt {

namespace {
Runtime* currentRuntime = nullptr;
}

Runtime::Runtime() : previous_(currentRuntime) {
    currentRuntime = this;
    stage_ = std::make_shared<Stage>(800, 480);
    // Reads stage_ at each tick, so the stage that loadContent() swaps in gets ticks without
    // rewiring.
    clock.onTick = [this](uint64_t tick) { stage_->tick(tick); };
}

Runtime::~Runtime() {
    // Runs while this runtime is still current, so teardown code can still call
    // Runtime::current().
    shutdown();
    currentRuntime = previous_;
}

Runtime& Runtime::current() {
    if (!currentRuntime) {
        std::fprintf(stderr, "no runtime is running\n");
        std::abort();
    }
    return *currentRuntime;
}

bool Runtime::exists() { return currentRuntime != nullptr; }

void Runtime::loadContent(const std::filesystem::path& contentDir) {
    library.load(contentDir);
    if (services.sound) services.sound->load(library);
    const StageSettings& s = library.stage();
    clock.setFps(s.fps);
    stage_ = std::make_shared<Stage>(s.width, s.height);
}

void Runtime::start(const std::string& rootClass) {
    std::string cls = rootClass.empty() ? library.stage().rootClass : rootClass;
    if (cls.empty()) throw ContentError("the content names no root class");
    root_ = library.create(cls, registry);
    stage_->addChild(root_);
    root_->runPendingScripts();
}

void Runtime::shutdown() {
    if (root_) {
        stage_->stopDrag();
        stage_->removeChild(root_.get());
        root_.reset();
    }
    stage_->removeAllListeners();
    app.removeAllListeners();
    http.cancelAll();
    clock.timers.clearAll();
    clock.tweens.clearAll();
}

Store& Runtime::store(const std::string& name) {
    auto it = stores_.find(name);
    if (it != stores_.end()) return *it->second;
    // Built before the map slot exists, so a throwing constructor leaves no null entry for the
    // next lookup.
    auto s = std::make_unique<Store>(dataDir, name, &log);
    return *(stores_[name] = std::move(s));
}

void Runtime::dispatchAppEvent(EventType type, Key key) {
    Event e{type, nullptr, nullptr};
    e.key = key;
    app.dispatchHere(e);
}

}  // namespace rt
