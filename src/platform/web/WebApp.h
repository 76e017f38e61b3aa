#pragma once
// The browser's main loop: the page's animation frames drive the clock, its pointer and
// visibility events become the game's, and the canvas goes to the page only when it changed.
#include <memory>
#include <optional>
#include <string>

#include "Presenter.h"
#include "platform/Canvas.h"
#include "platform/headless/Boot.h"

namespace rt::web {

enum class PointerAction { Down, Move, Up, Cancel };

class WebApp {
public:
    explicit WebApp(headless::Boot boot);
    ~WebApp();

    // Loads the content from the page's file system and starts the game. Throws ContentError.
    void start(int width, int height);
    // One animation frame at the page's time `nowMs`: true when a new frame went to the page.
    bool frame(double nowMs);
    // (fx, fy) is the pointer on the stage's canvas as fractions of its width and height.
    void pointer(PointerAction action, double fx, double fy);
    void resize(int width, int height);
    void setVisible(bool visible);
    void networkChanged();
    void key(Key key);
    bool running() const { return runtime_ != nullptr; }
    // For the page's tests, as JSON: "state" (label, inventory, input, score, clock), "flag NAME",
    // "frame PATH", "visible PATH", "centre PATH" (of its stage bounds) or "touch PATH" (the stage point a finger
    // would press on that object).
    std::string inspect(const std::string& question);

private:
    // After every call from the page: storage, the exit, the cursor.
    void settle();
    void finish();

    headless::Boot boot_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<GameProbe> probe_;
    std::unique_ptr<Canvas> canvas_;
    Presenter presenter_;
    std::optional<double> lastFrameMs_;
    bool visible_ = true;
    bool pressed_ = false;
    uint64_t persistedWrites_ = 0;
    int cursor_ = -1;
};

}  // namespace rt::web
