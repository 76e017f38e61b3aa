#pragma once
// The app is active while its window has the focus and is not minimised; reports real changes only.
#include <optional>

#include "platform/Events.h"

namespace rt::desktop {

class ActivityTracker {
public:
    // Each returns Activate or Deactivate when the app's state flips, nothing otherwise.
    std::optional<EventType> focus(bool has);
    std::optional<EventType> minimised(bool is);
    bool active() const { return focused_ && !minimised_; }

private:
    std::optional<EventType> change(bool wasActive) const;

    // The app starts inactive, so the first focus of the window is its activation.
    bool focused_ = false;
    bool minimised_ = false;
};

}  // namespace rt::desktop
