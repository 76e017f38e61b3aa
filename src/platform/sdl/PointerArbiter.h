#pragma once
// Mouse and fingers share one pointer: whoever pressed first owns it until it lifts.
#include <cstdint>
#include <optional>

namespace rt::desktop {

struct PointerSource {
    enum class Kind { Mouse, Finger } kind = Kind::Mouse;
    int64_t id = 0;  // the finger's id; 0 for the mouse
    bool operator==(const PointerSource&) const = default;
};

class PointerArbiter {
public:
    // Each returns whether the event reaches the stage.
    bool press(PointerSource source);
    bool release(PointerSource source);
    // A moving mouse hovers while nobody presses; otherwise only the owner moves the pointer.
    bool motion(PointerSource source) const;
    // The window lost the pointer (focus gone): nobody holds it any more.
    void reset() { owner_.reset(); }
    bool pressed() const { return owner_.has_value(); }

private:
    std::optional<PointerSource> owner_;
};

}  // namespace rt::desktop
