#pragma once
// Everything a game talks to: the content, the stage, the clock, the app's lifecycle, the store
// folder and the outside services. One runtime is current at a time.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Clock.h"
#include "HttpClient.h"
#include "Library.h"
#include "Log.h"
#include "Services.h"
#include "Stage.h"
#include "Store.h"

namespace rt {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();  // aborts when there is none
    static bool exists();

    Library library;
    Registry registry;
    ContentNeeds needs;
    Clock clock;
    Log log;
    Services services;
    // Web requests of this run; their answers come in as the clock advances.
    HttpClient http;
    // Lifecycle events of the app itself: activate, deactivate, invoke, key down, network change.
    EventDispatcher app;
    std::filesystem::path dataDir;

    Stage& stage() { return *stage_; }
    MovieClip* rootClip() const { return root_.get(); }

    // Loads the content folder, hands its sounds to the sound service and makes the stage;
    // throws ContentError.
    void loadContent(const std::filesystem::path& contentDir);
    // Creates the root class of the content (or `rootClass`), puts it on the stage and runs
    // its frame 1.
    void start(const std::string& rootClass = "");
    // Ends the game: the root leaves the stage, timers and tweens are dropped.
    void shutdown();
    // Hands over the web answers that have come in, then advances the clock; timeline ticks
    // reach the stage.
    void advance(double ms) {
        http.deliverFinished();
        clock.advance(ms);
    }

    // The ticks to come change nothing until an event or a timer does: no clip plays, no tween
    // runs and no web answer is awaited, so a backend may sleep past them.
    bool ticksIdle() { return !clock.tweens.any() && http.pending() == 0 && !stage_->clipsMove(); }

    // A store opened by name in the data folder; the same object for the same name.
    Store& store(const std::string& name);
    void dispatchAppEvent(EventType type, Key key = Key::Other);

    // Set by the backend when the game asks to quit.
    bool exitRequested = false;

private:
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<MovieClip> root_;
    std::map<std::string, std::unique_ptr<Store>> stores_;
    Runtime* previous_;
};

// Short forms for game code.
inline Runtime& runtime() { return Runtime::current(); }
inline Timers& timers() { return Runtime::current().clock.timers; }
inline Tweens& tweens() { return Runtime::current().clock.tweens; }
inline void log(const std::string& text) { Runtime::current().log.line(text); }

// Timer bound weakly to a display object: it does nothing once the object is gone.
template <class T>
TimerId after(double ms, T* owner, void (T::*method)()) {
    std::weak_ptr<DisplayObject> weak = owner->weak_from_this();
    return timers().setTimeout(ms, [weak, owner, method] { if (weak.lock()) (owner->*method)(); }, weak);
}
template <class T>
TimerId every(double ms, T* owner, void (T::*method)()) {
    std::weak_ptr<DisplayObject> weak = owner->weak_from_this();
    return timers().setInterval(ms, [weak, owner, method] { if (weak.lock()) (owner->*method)(); }, weak);
}

}  // namespace rt
