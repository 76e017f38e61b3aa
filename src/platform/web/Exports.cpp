// The entry points the page's script calls (bridge.js names them with a leading underscore).
#include "Exports.h"

#include <emscripten.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "WebApp.h"
#include "WebRunner.h"
#include "platform/Architecture.h"

namespace rt::web {

namespace {

std::optional<headless::Boot>& boot() {
    static std::optional<headless::Boot> b;
    return b;
}
std::unique_ptr<WebApp>& app() {
    static std::unique_ptr<WebApp> a;
    return a;
}
std::unique_ptr<WebRunner>& runner() {
    static std::unique_ptr<WebRunner> r;
    return r;
}
std::string& lastText() {
    static std::string text;
    return text;
}

}  // namespace

void setBoot(headless::Boot b) { boot() = std::move(b); }

}  // namespace rt::web

using namespace rt::web;

extern "C" {

// 0 when the game started; 1 when its content could not load (the reason in eh_text).
EMSCRIPTEN_KEEPALIVE int eh_start(int width, int height) {
    try {
        app() = std::make_unique<WebApp>(*boot());
        app()->start(width, height);
        return 0;
    } catch (const std::exception& e) {
        lastText() = e.what();
        app().reset();
        return 1;
    }
}

EMSCRIPTEN_KEEPALIVE int eh_frame(double nowMs) { return app() && app()->frame(nowMs) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void eh_pointer(int action, double fx, double fy) {
    if (app() && action >= 0 && action <= 3) app()->pointer(static_cast<PointerAction>(action), fx, fy);
}

EMSCRIPTEN_KEEPALIVE void eh_resize(int width, int height) {
    if (app()) app()->resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void eh_visible(int visible) {
    if (app()) app()->setVisible(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void eh_network_changed() {
    if (app()) app()->networkChanged();
}

// A key by the page's name for it (KeyboardEvent.key); keys the game has no use for are ignored.
EMSCRIPTEN_KEEPALIVE void eh_key(const char* name) {
    static const std::map<std::string, rt::Key> keys{{"Escape", rt::Key::Escape},   {"ArrowLeft", rt::Key::Left},
                                                     {"ArrowRight", rt::Key::Right}, {"ArrowUp", rt::Key::Up},
                                                     {"GoBack", rt::Key::Back},      {"BrowserBack", rt::Key::Back}};
    auto it = keys.find(name);
    if (app() && it != keys.end()) app()->key(it->second);
}

EMSCRIPTEN_KEEPALIVE void eh_picture_ready() { rt::DisplayObject::invalidateAllPixels(); }

EMSCRIPTEN_KEEPALIVE const char* eh_text() { return lastText().c_str(); }

EMSCRIPTEN_KEEPALIVE const char* eh_inspect(const char* question) {
    lastText() = app() ? app()->inspect(question) : "{\"running\": false}";
    return lastText().c_str();
}

// The number of faulty lines of a script, each said in eh_text; nothing runs.
EMSCRIPTEN_KEEPALIVE int eh_runner_check(const char* name, const char* text) {
    auto script = rt::headless::parseScript(name, text);
    lastText() = rt::headless::describeFaults(script);
    return static_cast<int>(script.faults.size());
}

// Runner: 0 a snapshot is on the page, 1 the script held, 2 a line failed, 3 the script or the
// content is at fault. The runner's messages since the last call are in eh_text afterwards.
EMSCRIPTEN_KEEPALIVE int eh_runner_begin(const char* name, const char* text, int fill, const char* architecture,
                                         double scale) {
    if (!runner()) {
        rt::headless::AppSettings settings;
        settings.dataDir = "/data";
        settings.architecture = *architecture ? architecture : rt::processorArchitecture();
        settings.ads = fill ? rt::headless::AdFill::Fill : rt::headless::AdFill::NoFill;
        settings.scale = scale;
        settings.quietLog = true;
        runner() = std::make_unique<WebRunner>(*boot(), settings);
    }
    auto status = runner()->begin(name, text);
    lastText() = runner()->takeOutput();
    return static_cast<int>(status);
}

EMSCRIPTEN_KEEPALIVE int eh_runner_step() {
    if (!runner()) return static_cast<int>(WebRunner::Status::Faulty);
    auto status = runner()->step();
    lastText() = runner()->takeOutput();
    return static_cast<int>(status);
}

EMSCRIPTEN_KEEPALIVE const char* eh_runner_snap() {
    lastText() = runner() ? runner()->snapName() : "";
    return lastText().c_str();
}
}
