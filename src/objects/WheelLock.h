#pragma once
// A lock of symbol wheels: it opens once every wheel shows its symbol and all its gates are set.
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "objects/LockTable.h"
#include "objects/ObjectClip.h"

namespace objects {

// One wheel lock of the house; its code, gates, solved flag and resting frame "open" are its entry
// in content/locks.json. Frames: 1 closed, 2 the wheels, 3 to open - 1 the opening under the input
// lock, open ("a3") with its items.
struct WheelLockRow {
    static constexpr int kMaxWheels = 5;

    const char* className;
    std::array<ItemOffer, 2> items;  // empty picture past the last
    // Runs right after the solved flag is set, before the wheels let go.
    void (Ads::*onSolve)() = nullptr;
    // The open lock closes its close-up: the view clip is its object clip's hotspot's parent.
    bool restClosesCloseUp = false;
};

std::span<const WheelLockRow> wheelLocks();

class WheelLock : public ObjectClip {
public:
    static constexpr int kWheelsFrame = 2;
    static constexpr int kOpeningFrame = 3;
    static constexpr double kOpeningDelayMs = 300;

    explicit WheelLock(const WheelLockRow& row);

    void clickfun1();
    void cc_fun1();
    void NumberFun();
    void FunCall(rt::Event& e);
    void NumberFunDone();

private:
    void closedFrame();
    void wheelsFrame();
    void restFrame();
    void playOpening();
    rt::MovieClip* wheel(int k) const;  // d<k>, 1-based
    int wheelCount() const;
    void releaseWheels();

    const WheelLockRow& row_;
    std::optional<LockEntry> lock_;  // none when the loaded table lacks the class
};

}  // namespace objects
