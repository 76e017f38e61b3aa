#pragma once
// One clock drives timers, tweens and the timeline ticks, in milliseconds of virtual or real time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

class DisplayObject;

using TimerId = uint32_t;  // 0 is never a timer

class Timers {
public:
    // A timer with an owner does nothing once the owner is gone.
    TimerId setTimeout(double ms, std::function<void()> fn, std::weak_ptr<const void> owner = {});
    TimerId setInterval(double ms, std::function<void()> fn, std::weak_ptr<const void> owner = {});
    void clear(TimerId id);
    bool active(TimerId id) const;
    size_t count() const;
    void clearAll() { timers_.clear(); }
    std::optional<double> nextDue() const;
    // Fires every timer due at or before `now`, in time order (equal times: start order).
    void fireDue(double now);
    void setNow(double now) { now_ = now; }

private:
    struct Timer {
        TimerId id;
        double due, period;  // period 0: one-shot
        uint64_t order;
        std::function<void()> fn;
        std::weak_ptr<const void> owner;
        bool owned;
    };
    TimerId start(double ms, double period, std::function<void()> fn, std::weak_ptr<const void> owner);
    double now_ = 0;
    uint64_t nextOrder_ = 0;
    TimerId nextId_ = 1;
    std::vector<Timer> timers_;
};

enum class Ease { QuadOut, SineIn, BackOut, Linear };
double ease(Ease e, double t);  // t in [0, 1]

struct TweenProps {
    std::optional<double> x = {}, y = {}, scaleX = {}, scaleY = {};
};

class Tweens {
public:
    // A new tween of a property on the same target takes that property from the running one.
    void start(const std::shared_ptr<DisplayObject>& target, TweenProps to, double seconds,
               Ease e = Ease::QuadOut, std::function<void()> onComplete = {});
    void stopAll(const DisplayObject* target);
    bool running(const DisplayObject* target) const;
    bool any() const { return !tweens_.empty(); }
    void clearAll() { tweens_.clear(); }
    void step(double now);
    void setNow(double now) { now_ = now; }

private:
    struct Channel {
        int property;  // 0 x, 1 y, 2 scaleX, 3 scaleY
        double from, to;
    };
    struct Tween {
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* key;
        std::vector<Channel> channels;
        double start, duration;
        Ease ease;
        std::function<void()> onComplete;
    };
    double now_ = 0;
    std::vector<std::shared_ptr<Tween>> tweens_;
};

// Advances time: fires timers, steps tweens and calls the tick hook at the timeline rate.
class Clock {
public:
    explicit Clock(double fps = 30) : fps_(fps) {}
    void setFps(double fps) { fps_ = fps; }
    Timers timers;
    Tweens tweens;
    std::function<void(uint64_t tick)> onTick;

    double now() const { return now_; }
    uint64_t ticks() const { return tick_; }
    // When a tick comes, and the last tick at or before a time.
    double tickTime(uint64_t tick) const { return double(tick) * 1000.0 / fps_; }
    uint64_t lastTickBy(double time) const;
    void advance(double ms);

private:
    double fps_;
    double now_ = 0;
    uint64_t tick_ = 0;
};

}  // namespace rt
