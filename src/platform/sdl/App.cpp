#include "App.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "KeyMap.h"
#include "platform/Runtime.h"

namespace rt::desktop {

namespace {

// A stall (a debugger, a slow disk) must not fast-forward the game.
constexpr double longestStepMs = 100;
constexpr double networkPollMs = 2000;

double nowMs() { return 1000.0 * double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

App::App(Runtime& runtime, const LaunchOptions& options, std::function<void()> afterFirstFrame)
    : runtime_(runtime),
      options_(options),
      afterFirstFrame_(std::move(afterFirstFrame)),
      windowStore_(runtime.dataDir, kWindowStore, &runtime.log),
      window_(runtime.library, runtime.log, options.windowSize, recallWindow(windowStore_, runtime.log)),
      events_(window_.handle()) {
    if (runtime_.services.device) network_.emplace(runtime_.services.device->networkInterfaces());
}

int App::run() {
    // The app was launched: the desktop's one invocation.
    runtime_.dispatchAppEvent(EventType::Invoke);
    const double started = nowMs();
    lastAdvance_ = started;
    double nextNetworkPoll = started + networkPollMs;
    double nextFrameAt = started;
    // With vsync the present itself waits for the display; the gap only bounds a renderer that lies.
    const double frameGapMs = 1000.0 / window_.refreshRate() / (window_.vsync() ? 2 : 1);
    int status = 0;
    bool firstFrame = true;
    bool eventsMayWait = true;
    while (!quit_ && !runtime_.exitRequested) {
        SDL_Event event;
        // A pointer resting over the window at launch would hit-test, and so parse, pictures
        // before the first frame: events wait for it. A wait that ran out found no event a moment
        // ago; the next wait looks again first.
        if (!firstFrame && eventsMayWait)
            while (!quit_ && SDL_PollEvent(&event)) handle(event);
        firstFrame = false;
        if (quit_ || runtime_.exitRequested) break;

        double now = nowMs();
        advanceClock(now);
        if (now >= nextNetworkPoll) {
            pollNetwork();
            nextNetworkPoll = now + networkPollMs;
        }
        if (runtime_.exitRequested) break;

        bool presented = false;
        if (visible_ && now >= nextFrameAt) {
            presented = window_.show(runtime_.stage());
            if (presented) nextFrameAt = now + frameGapMs;
        }
        if (presented && options_.firstFrameOnly) break;
        if (presented && afterFirstFrame_) std::exchange(afterFirstFrame_, nullptr)();
        runtime_.stage().refreshCursorIfChanged();
        showCursor();

        if (options_.screenshot && now - started >= options_.screenshotAfterMs) {
            status = writeScreenshot() ? 0 : 1;
            break;
        }
        // A change held back by the frame gap shows when the gap ends; after a present nothing new
        // can show before the clock's next work or an event.
        double wake = !presented && now < nextFrameAt ? nextFrameAt : nextClockWork(now);
        if (presented) wake = std::max(wake, nextFrameAt);
        wake = std::min(wake, nextNetworkPoll);
        if (options_.screenshot) wake = std::min(wake, started + options_.screenshotAfterMs);
        sleepsPastTicks_ = wake > now + nextTickIn();
        plannedWake_ = wake;
        eventsMayWait = waitUntil(wake);
    }
    finish();
    return status;
}

double App::nextClockWork(double now) {
    const Clock& clock = runtime_.clock;
    // Ticks that change nothing are slept past, to the next timer or event. Pictures waiting to be
    // rasterised ahead take a frame each, and only a window in view draws frames.
    constexpr double never = std::numeric_limits<double>::infinity();
    bool idle = runtime_.ticksIdle() && !(visible_ && runtime_.library.rasterisingAhead());
    double due = idle ? never : clock.now() + nextTickIn();
    if (auto timer = clock.timers.nextDue()) due = std::min(due, *timer);
    return now + std::max(0.0, due - clock.now());
}

double App::nextTickIn() const {
    const Clock& clock = runtime_.clock;
    return std::max(0.0, clock.tickTime(clock.ticks() + 1) - clock.now());
}

void App::advanceClock(double now) {
    // A sleep past ticks is caught up in full; a longer stall does not fast-forward the game.
    double longest = longestStepMs + (sleepsPastTicks_ ? plannedWake_ - lastAdvance_ : 0);
    runtime_.advance(std::min(now - lastAdvance_, longest));
    lastAdvance_ = now;
}

void App::catchUpToLastTick(double now) {
    // An event then meets the clock where ticking all along would have left it: at the last tick.
    const Clock& clock = runtime_.clock;
    double lastTick = clock.tickTime(clock.lastTickBy(clock.now() + (now - lastAdvance_)));
    if (lastTick <= clock.now()) return;
    double step = lastTick - clock.now();
    runtime_.advance(step);
    lastAdvance_ += step;
}

bool App::waitUntil(double realMs) {
    double timeout = std::ceil(realMs - nowMs());
    if (timeout < 1) return true;
    SDL_Event event;
    if (!events_.next(event, int(timeout))) return false;
    if (sleepsPastTicks_) catchUpToLastTick(nowMs());
    handle(event);
    return true;
}

void App::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:  // also SIGINT and SIGTERM, through SDL's own handlers
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        window_.texturesLost();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A touch also arrives as a mouse event of the touch mouse: the finger event counts.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            pointerDown({}, {double(event.button.x), double(event.button.y)});
        else
            pointerUp({}, {double(event.button.x), double(event.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) pointerMove({}, {double(event.motion.x), double(event.motion.y)});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // And a mouse click may come back as a touch of the mouse's own device.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        PointerSource finger{PointerSource::Kind::Finger, int64_t(event.tfinger.fingerId)};
        Size size = window_.sizeInPoints();
        Point at{event.tfinger.x * size.width, event.tfinger.y * size.height};
        if (event.type == SDL_FINGERDOWN) pointerDown(finger, at);
        else if (event.type == SDL_FINGERUP) pointerUp(finger, at);
        else pointerMove(finger, at);
        break;
    }
    case SDL_KEYDOWN:
        if (!event.key.repeat) keyDown(event.key.keysym);
        break;
    default:
        break;
    }
}

void App::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        window_.outputResized();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        window_.exposed();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        lifecycle(activity_.focus(true));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A press that the window will never see end is ended here, where the pointer last was.
        releasePointer();
        lifecycle(activity_.focus(false));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        visible_ = false;
        lifecycle(activity_.minimised(true));
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        visible_ = true;
        window_.exposed();
        lifecycle(activity_.minimised(false));
        break;
    default:
        break;
    }
}

std::optional<Point> App::stagePoint(Point window, bool held) {
    return pointerOnStage(window_.canvas().placement(), window_.toOutput(window), held);
}

void App::pointerDown(PointerSource source, Point window) {
    auto at = stagePoint(window, false);
    if (!at || !pointer_.press(source)) return;
    runtime_.stage().pointerDown(*at);
}

void App::pointerMove(PointerSource source, Point window) {
    if (!pointer_.motion(source)) return;
    Stage& stage = runtime_.stage();
    auto at = stagePoint(window, pointer_.pressed());
    overBand_ = !at;
    if (at) stage.pointerMove(*at);
    showCursor();
}

void App::pointerUp(PointerSource source, Point window) {
    if (!pointer_.release(source)) return;
    if (auto at = stagePoint(window, true)) runtime_.stage().pointerUp(*at);
}

void App::showCursor() {
    const Stage& stage = runtime_.stage();
    window_.setCursor(stage.handCursor() && !overBand_, stage.pointerHidden());
}

void App::releasePointer() {
    if (!pointer_.pressed()) return;
    pointer_.reset();
    runtime_.stage().pointerUp(runtime_.stage().pointer());
}

void App::lifecycle(std::optional<EventType> change) {
    if (!change) return;
    runtime_.dispatchAppEvent(*change);
    runtime_.stage().dispatchStageEvent(*change);
}

void App::keyDown(const SDL_Keysym& keysym) {
    if (togglesFullscreen(keysym)) {
        window_.toggleFullscreen();
        return;
    }
    Key key = runtimeKey(keysym.scancode);
    runtime_.stage().keyDown(key);
    runtime_.dispatchAppEvent(EventType::KeyDown, key);
}

void App::pollNetwork() {
    if (network_ && network_->update(runtime_.services.device->networkInterfaces()))
        runtime_.dispatchAppEvent(EventType::NetworkChange);
}

bool App::writeScreenshot() {
    window_.canvas().render(runtime_.stage());
    if (window_.canvas().writePng(*options_.screenshot)) return true;
    runtime_.log.line("desktop: cannot write the screenshot " + options_.screenshot->string());
    return false;
}

void App::finish() {
    rememberWindow(windowStore_, window_.state());
    runtime_.dispatchAppEvent(EventType::Exiting);
    runtime_.shutdown();
}

}  // namespace rt::desktop
