#pragma once
// The desktop main loop: real time drives the clock, SDL events become pointer, key and lifecycle
// events, and the window is redrawn only when the frame changed.
#include <SDL.h>

#include <functional>
#include <optional>

#include "ActivityTracker.h"
#include "EventWait.h"
#include "LaunchOptions.h"
#include "NetworkWatch.h"
#include "PointerArbiter.h"
#include "Window.h"
#include "platform/Store.h"

namespace rt {
class Runtime;
}

namespace rt::desktop {

class App {
public:
    // Opens the window for the runtime's loaded content; throws std::runtime_error.
    // `afterFirstFrame` runs once the first frame is on screen: what that frame need not wait for.
    App(Runtime& runtime, const LaunchOptions& options, std::function<void()> afterFirstFrame = {});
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
    // The stage's cursor, but never the hand over a band.
    void showCursor();
    // Where a pointer event at a window point reaches the stage; nothing on a band, except for
    // a pointer held down.
    std::optional<Point> stagePoint(Point window, bool held);
    void lifecycle(std::optional<EventType> change);
    void keyDown(const SDL_Keysym& key);
    void pollNetwork();
    // Sleeps until `realMs` or until an event comes, which is then handled. False when the time
    // ran out with no event.
    bool waitUntil(double realMs);
    // When the clock next has something to do, in real milliseconds.
    double nextClockWork(double nowMs);
    double nextTickIn() const;  // real milliseconds to the clock's next tick
    // Real time since the last advance reaches the clock.
    void advanceClock(double nowMs);
    // After a sleep past ticks, the ticks that passed, before an event is handled.
    void catchUpToLastTick(double nowMs);
    bool writeScreenshot();
    void finish();

    Runtime& runtime_;
    LaunchOptions options_;
    std::function<void()> afterFirstFrame_;
    Store windowStore_;
    Window window_;
    EventWait events_;
    PointerArbiter pointer_;
    ActivityTracker activity_;
    std::optional<NetworkWatch> network_;
    bool quit_ = false;
    bool visible_ = true;
    bool overBand_ = false;  // the mouse is over a band: no hand cursor there
    double lastAdvance_ = 0;  // real time the clock last advanced to
    double plannedWake_ = 0;
    bool sleepsPastTicks_ = false;  // the current wait was planned past the next tick
};

}  // namespace rt::desktop
