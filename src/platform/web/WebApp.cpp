/*
 * Runs one game in a browser page, turning the page's frames, input and visibility changes into
 * calls on the runtime and its stage, and drawn frames into pixels on the page. start must come
 * first, since it builds the runtime the rest works on; without one, events are ignored. Handlers
 * that let the game act finish with settle, which saves new disk writes, closes the game if it
 * asked to exit, and updates the cursor. Closing destroys the runtime, so code that runs after
 * settle must check runtime_ again.
 */
#include "WebApp.h"

#include <algorithm>
#include <cmath>

#include "JsBridge.h"
#include "WebServices.h"
#include "platform/HouseAds.h"
#include "platform/Runtime.h"
#include "platform/headless/StageQuery.h"

#include <nlohmann/json.hpp>

namespace rt::web {

namespace {

// A tab in the background gets no frames; coming back must not fast-forward the game.
constexpr double kLongestStepMs = 100;

}  // namespace

WebApp::WebApp(headless::Boot boot) : boot_(std::move(boot)) {}

// Does nothing if the game already closed itself. If start threw after creating the runtime, that
// runtime is shut down here.
WebApp::~WebApp() { finish(); }

// The order matters: the install hook gets a runtime that has its data folder and services but no
// content yet, and the canvas is built on the library after loading. Exceptions from loading pass
// to the caller.
void WebApp::start(int width, int height) {
    runtime_ = std::make_unique<Runtime>();
    runtime_->dataDir = "/data";
    runtime_->services = makeServices(*runtime_);
    if (boot_.install) boot_.install(*runtime_);
    runtime_->loadContent(boot_.contentDir);
    canvas_ = std::make_unique<Canvas>(runtime_->library, width, height);
    runtime_->start();
    if (boot_.makeProbe) probe_ = boot_.makeProbe();
    runtime_->dispatchAppEvent(EventType::Invoke);
    persistedWrites_ = Store::diskWrites();
    settle();
}

bool WebApp::frame(double nowMs) {
    if (!runtime_) return false;
    // The first frame, and the first after a visibility change, has no predecessor and advances by
    // 0. From 1000, a frame at 1016 steps 16 ms, one at 6000 steps 100, and a clock that ran
    // backwards steps 0.
    double step = lastFrameMs_ ? std::clamp(nowMs - *lastFrameMs_, 0.0, kLongestStepMs) : 0;
    lastFrameMs_ = nowMs;
    runtime_->advance(step);
    bool presented = false;
    // A hidden page still advances the game when a frame comes, but draws nothing.
    if (visible_ && canvas_->render(runtime_->stage())) {
        presenter_.present(*canvas_);
        presented = true;
    }
    // Comes before settle, which passes the stage's cursor state on to the page.
    runtime_->stage().refreshCursorIfChanged();
    settle();
    return presented;
}

void WebApp::pointer(PointerAction action, double fx, double fy) {
    if (!runtime_) return;
    Stage& stage = runtime_->stage();
    const StagePlacement& placement = canvas_->placement();
    // fx and fy are fractions of the canvas: 0.5 on a canvas 800 wide is 400.
    Point output{fx * canvas_->width(), fy * canvas_->height()};
    Point at = placement.toStageClamped(output);
    switch (action) {
    case PointerAction::Down:
        // The bands beside the stage take no press.
        if (!placement.onStage(output) || pressed_) break;
        // Only an accepted press sets this. Further presses are ignored until it is released, and
        // a release without it is dropped below.
        pressed_ = true;
        stage.pointerDown(at);
        break;
    case PointerAction::Move:
        // A hover over a band reaches nothing; a held pointer stays on the stage's edge.
        if (pressed_ || placement.onStage(output)) stage.pointerMove(at);
        break;
    case PointerAction::Up:
    case PointerAction::Cancel:
        if (!pressed_) break;
        pressed_ = false;
        // A cancel releases where the stage last had the pointer, because its coordinates may mean
        // nothing: setVisible passes 0, 0.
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
    // A repeated report of the same state is dropped, so the game gets Activate and Deactivate
    // only on a real change.
    if (!runtime_ || visible == visible_) return;
    visible_ = visible;
    // The held press ends before the game hears Deactivate, so it is not left down while the page
    // is hidden.
    if (!visible && pressed_) pointer(PointerAction::Cancel, 0, 0);
    // The cancelled press may have closed the game.
    if (!runtime_) return;
    EventType type = visible ? EventType::Activate : EventType::Deactivate;
    runtime_->dispatchAppEvent(type);
    runtime_->stage().dispatchStageEvent(type);
    // The game hears of time that passed while hidden as of one short step, not a leap.
    lastFrameMs_.reset();
    // Nothing was rendered while hidden, so everything is marked for redrawing.
    if (visible) DisplayObject::invalidateAllPixels();
    settle();
}

void WebApp::networkChanged() {
    if (!runtime_) return;
    runtime_->dispatchAppEvent(EventType::NetworkChange);
    settle();
}

void WebApp::key(Key key) {
    if (!runtime_) return;
    runtime_->stage().keyDown(key);
    runtime_->dispatchAppEvent(EventType::KeyDown, key);
    settle();
}

// Answers in JSON, with failures under "problem". "state" and "advertisement" are matched whole;
// other questions are a verb, one space and an argument.
std::string WebApp::inspect(const std::string& question) {
    using json = nlohmann::json;
    if (!runtime_) return json{{"running", false}}.dump();
    // rfind from position 0 tests the beginning only: for the verb "flag", "flag lamp" gives
    // "lamp", while a bare "flag" gives nothing and ends as an unknown question.
    auto argument = [&](const std::string& verb) {
        return question.rfind(verb + " ", 0) == 0 ? std::optional(question.substr(verb.size() + 1)) : std::nullopt;
    };
    if (question == "advertisement") {
        auto ad = advertisementOnScreen(runtime_->stage());
        json answer{{"shown", ad.has_value()}};
        // "close" is left out unless the button is visible and a touch point for it was found, so
        // "shown" can be true without it.
        if (ad && ad->close && ad->close->visible()) {
            auto touch = headless::findTouchPoint(runtime_->stage(), *ad->close);
            if (touch.at) answer["close"] = {{"x", touch.at->x}, {"y", touch.at->y}};
        }
        return answer.dump();
    }
    if (question == "state") {
        const MovieClip* root = runtime_->rootClip();
        json state{{"running", true}, {"label", root ? root->currentLabel() : ""},
                   {"input", root && root->mouseEnabled && root->mouseChildren}};
        // Without a probe, or before it has a state, the answer keeps just the running, label and
        // input entries.
        if (const GameState* game = probe_ ? probe_->state() : nullptr)
            state.update({{"inventory", game->inventory()}, {"score", game->score()}, {"clock", game->clockText()}});
        return state.dump();
    }
    if (auto name = argument("flag")) {
        const GameState* game = probe_ ? probe_->state() : nullptr;
        auto value = game ? game->flag(*name) : std::nullopt;
        if (!value) return json{{"problem", "no such flag"}}.dump();
        // A bool stays true or false in the answer; other values are given as numbers.
        if (auto* b = std::get_if<bool>(&value->v)) return json{{"value", *b}}.dump();
        return json{{"value", value->asNumber()}}.dump();
    }
    for (const char* verb : {"touch", "centre", "frame", "visible"}) {
        auto text = argument(verb);
        if (!text) continue;
        std::string error;
        auto path = headless::parsePath(*text, &error);
        if (!path || !runtime_->rootClip()) return json{{"problem", error}}.dump();
        auto found = headless::resolve(*runtime_->rootClip(), *path);
        if (!found.object) return json{{"problem", found.problem}}.dump();
        if (std::string(verb) == "frame") {
            auto* clip = dynamic_cast<MovieClip*>(found.object);
            if (!clip) return json{{"problem", "not a clip"}}.dump();
            return json{{"frame", clip->currentFrame()}}.dump();
        }
        if (std::string(verb) == "visible")
            return json{{"visible", headless::whyHidden(*found.object, runtime_->stage()).empty()}}.dump();
        if (std::string(verb) == "centre") {
            Point c = found.object->getBounds(nullptr).centre();
            return json{{"x", c.x}, {"y", c.y}}.dump();
        }
        // Only "touch" gets this far. It needs a point found by search and can fail, where
        // "centre" just takes the middle of the bounds.
        auto touch = headless::findTouchPoint(runtime_->stage(), *found.object);
        if (!touch.at) return json{{"problem", touch.problem}}.dump();
        return json{{"x", touch.at->x}, {"y", touch.at->y}}.dump();
    }
    return json{{"problem", "unknown question"}}.dump();
}

void WebApp::settle() {
    if (!runtime_) return;
    // Comparing counts makes several writes in one event cost a single copy of the data folder,
    // and none when nothing was written.
    if (Store::diskWrites() != persistedWrites_) {
        persistedWrites_ = Store::diskWrites();
        eh_js_persist();
    }
    if (runtime_->exitRequested) {
        // finish destroys the runtime, so the stage must not be read after it.
        finish();
        return;
    }
    const Stage& stage = runtime_->stage();
    // Bit 0 is the hand and bit 1 the hidden pointer, so both together are 3 and go out as (1, 1).
    // The page is called only when the value changes.
    int cursor = (stage.handCursor() ? 1 : 0) | (stage.pointerHidden() ? 2 : 0);
    if (cursor != cursor_) {
        cursor_ = cursor;
        eh_js_set_cursor(cursor & 1, cursor >> 1);
    }
}

// Safe to reach twice, from settle and then the destructor, as a null runtime_ ends the second
// call. The game may still write during Exiting and shutdown, so the count is compared once more
// afterwards, before the page is told that the game has ended.
void WebApp::finish() {
    if (!runtime_) return;
    runtime_->dispatchAppEvent(EventType::Exiting);
    runtime_->shutdown();
    probe_.reset();
    runtime_.reset();
    if (Store::diskWrites() != persistedWrites_) eh_js_persist();
    eh_js_exited();
}

}  // namespace rt::web
