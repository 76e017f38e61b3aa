#include "WebApp.h"

#include <algorithm>
#include <cmath>

#include "JsBridge.h"
#include "WebServices.h"
#include "platform/Runtime.h"

namespace rt::web {

namespace {

// A tab in the background gets no frames; coming back must not fast-forward the game.
constexpr double kLongestStepMs = 100;

}  // namespace

WebApp::WebApp(headless::Boot boot) : boot_(std::move(boot)) {}

WebApp::~WebApp() { finish(); }

void WebApp::start(int width, int height) {
    runtime_ = std::make_unique<Runtime>();
    runtime_->dataDir = "/data";
    runtime_->services = makeServices(*runtime_);
    if (boot_.install) boot_.install(*runtime_);
    runtime_->loadContent(boot_.contentDir);
    canvas_ = std::make_unique<Canvas>(runtime_->library, width, height);
    runtime_->start();
    runtime_->dispatchAppEvent(EventType::Invoke);
    persistedWrites_ = Store::diskWrites();
    settle();
}

bool WebApp::frame(double nowMs) {
    if (!runtime_) return false;
    double step = lastFrameMs_ ? std::clamp(nowMs - *lastFrameMs_, 0.0, kLongestStepMs) : 0;
    lastFrameMs_ = nowMs;
    runtime_->advance(step);
    bool presented = false;
    if (runtime_ && visible_ && canvas_->render(runtime_->stage())) {
        presenter_.present(*canvas_);
        presented = true;
    }
    if (runtime_) runtime_->stage().refreshCursor();
    settle();
    return presented;
}

void WebApp::pointer(PointerAction action, double fx, double fy) {
    if (!runtime_) return;
    Stage& stage = runtime_->stage();
    Point at{std::clamp(fx, 0.0, 1.0) * stage.stageWidth(), std::clamp(fy, 0.0, 1.0) * stage.stageHeight()};
    bool onStage = fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1;
    switch (action) {
    case PointerAction::Down:
        // The bands beside the stage hit nothing.
        if (!onStage || pressed_) break;
        pressed_ = true;
        stage.pointerDown(at);
        break;
    case PointerAction::Move:
        stage.pointerMove(at);
        break;
    case PointerAction::Up:
    case PointerAction::Cancel:
        if (!pressed_) break;
        pressed_ = false;
        stage.pointerUp(action == PointerAction::Up ? at : stage.pointer());
        break;
    }
    settle();
}

void WebApp::resize(int width, int height) {
    if (canvas_) canvas_->resize(width, height);
    DisplayObject::invalidateDisplay();
}

void WebApp::setVisible(bool visible) {
    if (!runtime_ || visible == visible_) return;
    visible_ = visible;
    if (!visible && pressed_) pointer(PointerAction::Cancel, 0, 0);
    EventType type = visible ? EventType::Activate : EventType::Deactivate;
    runtime_->dispatchAppEvent(type);
    if (runtime_) runtime_->stage().dispatchStageEvent(type);
    // The game hears of time that passed while hidden as of one short step, not a leap.
    lastFrameMs_.reset();
    if (visible) DisplayObject::invalidateDisplay();
    settle();
}

void WebApp::networkChanged() {
    if (!runtime_) return;
    runtime_->dispatchAppEvent(EventType::NetworkChange);
    settle();
}

void WebApp::backKey() {
    if (!runtime_) return;
    runtime_->stage().keyDown(Key::Back);
    if (runtime_) runtime_->dispatchAppEvent(EventType::KeyDown, Key::Back);
    settle();
}

void WebApp::pictureReady() { DisplayObject::invalidateDisplay(); }

void WebApp::settle() {
    if (!runtime_) return;
    if (Store::diskWrites() != persistedWrites_) {
        persistedWrites_ = Store::diskWrites();
        eh_js_persist();
    }
    if (runtime_->exitRequested) {
        finish();
        return;
    }
    const Stage& stage = runtime_->stage();
    int cursor = (stage.handCursor() ? 1 : 0) | (stage.pointerHidden() ? 2 : 0);
    if (cursor != cursor_) {
        cursor_ = cursor;
        eh_js_set_cursor(cursor & 1, cursor >> 1);
    }
}

void WebApp::finish() {
    if (!runtime_) return;
    runtime_->dispatchAppEvent(EventType::Exiting);
    runtime_->shutdown();
    runtime_.reset();
    if (Store::diskWrites() != persistedWrites_) eh_js_persist();
    eh_js_exited();
}

}  // namespace rt::web
