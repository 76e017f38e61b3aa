#pragma once
// The study's chest: the hook lifts its lid, two lock parts go into its slots, then its two
// locks open by a click each. Opening both lets the safe in the living room open.
#include "MyVar.h"
#include "objects/ObjectClip.h"

namespace objects {

// Frames: 1 closed, 2 to 23 the lid opening under the input lock, 24 ("a3") the slots,
// 25 ("a4") the locks.
class TwoLockChest : public ObjectClip {
public:
    static constexpr int kOpeningFirst = 2, kOpeningLast = 23;
    static constexpr int kSlotsFrame = 24, kLocksFrame = 25;

    TwoLockChest();

    void mcc1();
    void mcc2();

private:
    void closedFrame();
    void openingDone();
    void slotsFrame();
    void locksFrame();
    // A lock opens only from its closed frame; once open a click does nothing.
    void openLock(const char* lock, bool& openFlag);
};

// One lock on the chest's front: frame 1 closed, 2 to 7 clicking open, 8 ("a3") open.
class ChestLock : public ObjectClip {
public:
    static constexpr int kOpeningFirst = 2, kOpeningLast = 7, kOpenFrame = 8;

protected:
    explicit ChestLock(const bool& openFlag);

private:
    void closedFrame();

    const bool& open_;
};

template <bool& OpenFlag>
class ChestLockOf : public ChestLock {
public:
    ChestLockOf() : ChestLock(OpenFlag) {}
};

using LeftChestLock = ChestLockOf<MyVar::lock1>;   // c1
using RightChestLock = ChestLockOf<MyVar::lock2>;  // c2

}  // namespace objects
