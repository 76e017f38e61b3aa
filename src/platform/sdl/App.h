#pragma once
// The desktop main loop: real time drives the clock, SDL events become pointer, key and lifecycle
// events, and the window is redrawn only when the frame changed.
#include <SDL.h>

#include <optional>

#include "ActivityTracker.h"
#include "LaunchOptions.h"
#include "NetworkWatch.h"
#include "PointerArbiter.h"
#include "Window.h"

namespace rt {
class Runtime;
}

namespace rt::desktop {

class App {
public:
    // Opens the window for the runtime's loaded content; throws std::runtime_error.
    App(Runtime& runtime, const LaunchOptions& options);
    // Runs until the window closes, the process is told to end or the game asks to exit; then the
    // game hears Exiting and the runtime shuts down. Returns the process's exit status.
    int run();

private:
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void pointerDown(PointerSource source, Point window);
    void pointerMove(PointerSource source, Point window);
    void pointerUp(PointerSource source, Point window);
    void releasePointer();
    void lifecycle(std::optional<EventType> change);
    void keyDown(SDL_Scancode scancode);
    void pollNetwork();
    // Sleeps until `realMs` or until an event comes, which is then handled.
    void waitUntil(double realMs);
    // When the clock next has something to do, in real milliseconds.
    double nextClockWork(double nowMs) const;
    bool writeScreenshot();
    void finish();

    Runtime& runtime_;
    LaunchOptions options_;
    Window window_;
    PointerArbiter pointer_;
    ActivityTracker activity_;
    std::optional<NetworkWatch> network_;
    bool quit_ = false;
    bool visible_ = true;
};

}  // namespace rt::desktop
