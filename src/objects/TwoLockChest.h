#pragma once
// The study's chest: the hook lifts its lid, two lock parts go into its slots, then its two
// locks open by a click each. Opening both lets the safe in the living room open.
#include <array>

#include "MyVar.h"
#include "objects/ObjectClip.h"

namespace objects {

// One lock on the chest's front: its class, its instance in the chest, and the flag that says it
// is open.
struct ChestLockRow {
    const char* className;
    const char* instance;
    bool* open;
};
inline constexpr std::array<ChestLockRow, 2> kChestLocks{{
    {"Symbol140_294", "c1", &MyVar::lock1},
    {"Symbol141_296", "c2", &MyVar::lock2},
}};

// Frames: 1 closed, 2 to 23 the lid opening under the input lock, 24 ("a3") the slots,
// 25 ("a4") the locks.
class TwoLockChest : public ObjectClip {
public:
    static constexpr const char* kClassName = "Symbol30_292";
    static constexpr int kOpeningFirst = 2, kOpeningLast = 23;
    static constexpr int kSlotsFrame = 24, kLocksFrame = 25;
    // The hook's use lifts the lid; the two lock parts' uses fill the slots d1 and d2.
    static constexpr const bool* kLidOpen = &MyVar::hook_hit;
    static constexpr std::array<const bool*, 2> kPartsIn{&MyVar::lock1_hit, &MyVar::lock2_hit};

    TwoLockChest();

    void mcc1();
    void mcc2();

private:
    void closedFrame();
    void openingDone();
    void slotsFrame();
    void locksFrame();
    // A lock opens only from its closed frame; once open a click does nothing.
    void openLock(const ChestLockRow& lock);
};

// One lock on the chest's front: frame 1 closed, 2 to 7 clicking open, 8 ("a3") open.
class ChestLock : public ObjectClip {
public:
    static constexpr int kOpeningFirst = 2, kOpeningLast = 7, kOpenFrame = 8;

    explicit ChestLock(const ChestLockRow& row);

private:
    void closedFrame();

    const bool& open_;
};

}  // namespace objects
