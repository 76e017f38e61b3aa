#pragma once
// A lock of symbol wheels: it opens once every wheel shows its symbol and all its gates are set.
#include <array>
#include <cstddef>
#include <span>

#include "objects/ObjectClip.h"

namespace objects {

// One wheel lock of the house. Frames: 1 closed, 2 the wheels, 3 to rest - 1 the opening under
// the input lock, `rest` ("a3") open with its items.
struct WheelLockRow {
    static constexpr int kMaxWheels = 5;

    const char* className;
    std::array<int, kMaxWheels> targets;  // the frame wheel d<k> must show; 0 past the last wheel
    std::array<const bool*, 3> gates;     // all must be set; null-padded
    bool* solved;
    int rest;
    std::array<ItemOffer, 2> items;  // empty picture past the last
    // Runs right after the solved flag is set, before the wheels let go.
    void (Ads::*onSolve)() = nullptr;
    // The open lock closes its close-up: the view clip is its object clip's hotspot's parent.
    bool restClosesCloseUp = false;

    int wheelCount() const;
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
    void releaseWheels();

    const WheelLockRow& row_;
};

}  // namespace objects
