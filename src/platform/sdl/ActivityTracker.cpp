/*
 * Each setter reads active() before storing its flag, and change compares that with the new state.
 */
#include "ActivityTracker.h"

namespace rt::desktop {

std::optional<EventType> ActivityTracker::focus(bool has) {
    bool was = active();
    focused_ = has;
    return change(was);
}

// Minimising a window that already lost focus yields no second Deactivate.
std::optional<EventType> ActivityTracker::minimised(bool is) {
    bool was = active();
    minimised_ = is;
    return change(was);
}

std::optional<EventType> ActivityTracker::change(bool wasActive) const {
    if (active() == wasActive) return std::nullopt;
    return active() ? EventType::Activate : EventType::Deactivate;
}

}  // namespace rt::desktop
