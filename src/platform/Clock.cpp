/*
 * Moves time forward in stops, each at a due timer, a tick or the end of the requested span. At a
 * stop the tweens move first, then due timers fire, then the tick hook runs, so later callbacks
 * see what earlier ones did. Timers and tweens each keep their own copy of the current time, which
 * the clock sets at every stop and from which new delays and durations count.
 */
#include "Clock.h"

#include <algorithm>
#include <cmath>

#include "DisplayObject.h"

namespace rt {

TimerId Timers::start(double ms, double period, std::function<void()> fn, std::weak_ptr<const void> owner) {
    TimerId id = nextId_++;
    // When the counter wraps, 0 is skipped because it never names a timer.
    if (nextId_ == 0) nextId_ = 1;
    // An empty weak_ptr also reads as expired, so this flag is what tells a timer without an owner
    // from one whose owner has gone.
    bool owned = !owner.expired();
    timers_.push_back({id, now_ + std::max(0.0, ms), period, nextOrder_++, std::move(fn), std::move(owner), owned});
    return id;
}

TimerId Timers::setTimeout(double ms, std::function<void()> fn, std::weak_ptr<const void> owner) {
    return start(ms, 0, std::move(fn), std::move(owner));
}

TimerId Timers::setInterval(double ms, std::function<void()> fn, std::weak_ptr<const void> owner) {
    // An interval shorter than a millisecond would spin; runtimes clamp it likewise.
    double period = std::max(1.0, ms);
    return start(period, period, std::move(fn), std::move(owner));
}

void Timers::clear(TimerId id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                  timers_.end());
}

bool Timers::active(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

size_t Timers::count() const { return timers_.size(); }

std::optional<double> Timers::nextDue() const {
    std::optional<double> due;
    for (auto& t : timers_)
        if (!due || t.due < *due) due = t.due;
    return due;
}

void Timers::fireDue(double now) {
    now_ = std::max(now_, now);
    // One at a time, earliest first: a callback may start or clear timers. A timer started by a
    // callback is due no earlier than now_ + its delay, and is taken only in a later round.
    for (;;) {
        auto it = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (it == timers_.end() || it->due > now) return;
        // A copy, because the callback may add or clear timers and so move or remove the element
        // behind the iterator.
        Timer fired = *it;
        if (fired.owned && fired.owner.expired()) {
            timers_.erase(it);
            continue;
        }
        double before = now_;
        now_ = std::max(now_, fired.due);
        if (fired.period > 0) {
            // The next due time builds on the last one, not on the current time, so a late call
            // does not shift the rhythm: an interval of 10 first due at 10 runs for 10 and 20 in
            // fireDue(25), then waits for 30. This happens before the callback, which can
            // therefore clear its own interval.
            it->due += fired.period;
            // A fresh order number puts it behind other timers already waiting for the same
            // moment.
            it->order = nextOrder_++;
        } else {
            timers_.erase(it);
        }
        fired.fn();
        now_ = std::max(before, now_);
    }
}

double ease(Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Ease::QuadOut: return 1 - (1 - t) * (1 - t);
        case Ease::SineIn: return 1 - std::cos(t * M_PI / 2);
        // Overshoots the target and comes back: t 0.5 gives about 1.09, while t 0 gives 0 and t 1
        // gives 1.
        case Ease::BackOut: {
            const double s = 1.70158;
            double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::Linear: return t;
    }
    return t;
}

namespace {
double property(const DisplayObject& o, int p) {
    switch (p) {
        case 0: return o.x();
        case 1: return o.y();
        case 2: return o.scaleX();
        default: return o.scaleY();
    }
}
void setProperty(DisplayObject& o, int p, double v) {
    switch (p) {
        case 0: o.setX(v); break;
        case 1: o.setY(v); break;
        case 2: o.setScaleX(v); break;
        default: o.setScaleY(v); break;
    }
}
}  // namespace

void Tweens::start(const std::shared_ptr<DisplayObject>& target, TweenProps to, double seconds, Ease e,
                   std::function<void()> onComplete) {
    if (!target) return;
    auto tw = std::make_shared<Tween>();
    tw->target = target;
    // The raw address serves only for comparison, so tweens can be matched without locking the
    // target.
    tw->key = target.get();
    const std::optional<double>* values[4] = {&to.x, &to.y, &to.scaleX, &to.scaleY};
    for (int p = 0; p < 4; ++p)
        if (*values[p]) tw->channels.push_back({p, property(*target, p), **values[p]});
    // Take the properties from tweens already running on this target.
    for (auto& other : tweens_) {
        if (other->key != tw->key) continue;
        auto& ch = other->channels;
        // Only the shared properties are taken: if x and y are running and a new tween asks for x,
        // the old one carries on with y.
        ch.erase(std::remove_if(ch.begin(), ch.end(),
                                [&](const Channel& c) {
                                    return std::any_of(tw->channels.begin(), tw->channels.end(),
                                                       [&](const Channel& n) { return n.property == c.property; });
                                }),
                 ch.end());
    }
    // A tween that lost its last channel goes without its onComplete being called.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->channels.empty(); }),
                  tweens_.end());
    tw->start = now_;
    tw->duration = std::max(0.0, seconds * 1000.0);
    tw->ease = e;
    tw->onComplete = std::move(onComplete);
    tweens_.push_back(tw);
}

void Tweens::stopAll(const DisplayObject* target) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](auto& t) { return t->key == target; }),
                  tweens_.end());
}

bool Tweens::running(const DisplayObject* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return t->key == target; });
}

void Tweens::step(double now) {
    now_ = std::max(now_, now);
    // Iterates over a copy, since tweens whose target is gone are erased from the list on the way.
    auto snapshot = tweens_;
    std::vector<std::shared_ptr<Tween>> finished;
    for (auto& tw : snapshot) {
        auto target = tw->target.lock();
        if (!target) {
            tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), tw), tweens_.end());
            continue;
        }
        if (std::find(tweens_.begin(), tweens_.end(), tw) == tweens_.end()) continue;
        // A zero duration counts as finished at once and avoids the division. A late step can give
        // t above 1, which ease clamps.
        double t = tw->duration <= 0 ? 1 : (now_ - tw->start) / tw->duration;
        double k = ease(tw->ease, t);
        for (auto& c : tw->channels) setProperty(*target, c.property, c.from + (c.to - c.from) * k);
        if (t >= 1) finished.push_back(tw);
    }
    // Completions run after all tweens have moved. A callback may stop a tween that is still
    // waiting here, so each is looked up again, and it is removed before its own callback so that
    // the callback can start a new one.
    for (auto& tw : finished) {
        auto it = std::find(tweens_.begin(), tweens_.end(), tw);
        if (it == tweens_.end()) continue;
        tweens_.erase(it);
        if (tw->onComplete) tw->onComplete();
    }
}

uint64_t Clock::lastTickBy(double time) const {
    auto tick = uint64_t(std::max(0.0, std::floor(time * fps_ / 1000.0)));
    // The division may round across a tick; the tick times themselves decide.
    while (tick > 0 && tickTime(tick) > time) --tick;
    while (tickTime(tick + 1) <= time) ++tick;
    return tick;
}

// At 30 fps from time 0, advance(50) with a timer due at 40 stops at 33.3 for the tick, at 40 for
// the timer and at 50.
void Clock::advance(double ms) {
    double end = now_ + std::max(0.0, ms);
    for (;;) {
        double nextTick = tickTime(tick_ + 1);
        double next = end;
        // An overdue timer is handled at the current time, so the clock never runs backwards.
        if (auto due = timers.nextDue()) next = std::min(next, std::max(*due, now_));
        if (nextTick <= next) next = nextTick;
        now_ = next;
        // Set before the tweens step, so that a timer started by an onComplete counts its delay
        // from this stop.
        timers.setNow(now_);
        tweens.step(now_);
        timers.fireDue(now_);
        if (now_ >= nextTick) {
            ++tick_;
            if (onTick) onTick(tick_);
        }
        // A callback at the last stop may have started a timer due by the end; another round fires
        // it within this call.
        if (now_ >= end && !(timers.nextDue() && *timers.nextDue() <= end)) break;
    }
}

}  // namespace rt
