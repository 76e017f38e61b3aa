#include "objects/TwoLockChest.h"

#include "Ads.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace objects {

TwoLockChest::TwoLockChest() {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kOpeningFirst, [] { InputLock::ofGame().take(); });
    addFrameScript(kOpeningLast, [this] { openingDone(); });
    addFrameScript(kSlotsFrame, [this] { slotsFrame(); });
    addFrameScript(kLocksFrame, [this] { locksFrame(); });
}

// The hook's drop plays the lid open from frame 2.
void TwoLockChest::closedFrame() {
    stop();
    if (*kLidOpen) gotoAndStop("a3");
}

// The hook goes back to the bar, or is used up once it has opened the kitchen cupboard too.
void TwoLockChest::openingDone() {
    InputLock::ofGame().release();
    if (auto* ads = Ads::instance()) ads->toyfun();
}

// The lock parts' drops show their slot pictures and, with both in, send the chest to "a4".
void TwoLockChest::slotsFrame() {
    stop();
    if (*kPartsIn[0] && *kPartsIn[1]) {
        gotoAndStop("a4");
        return;
    }
    if (auto* d1 = getChildByName("d1")) d1->setVisible(*kPartsIn[0]);
    if (auto* d2 = getChildByName("d2")) d2->setVisible(*kPartsIn[1]);
}

void TwoLockChest::locksFrame() {
    stop();
    armClick(kChestLocks[0].instance, [this] { mcc1(); });
    armClick(kChestLocks[1].instance, [this] { mcc2(); });
}

void TwoLockChest::mcc1() { openLock(kChestLocks[0]); }
void TwoLockChest::mcc2() { openLock(kChestLocks[1]); }

void TwoLockChest::openLock(const ChestLockRow& lock) {
    auto* clip = getChild<rt::MovieClip>(lock.instance);
    if (!clip || clip->currentFrame() != 1) return;
    sounds::play(sounds::kLockSolved);
    clip->gotoAndPlay(ChestLock::kOpeningFirst);
    *lock.open = true;
}

ChestLock::ChestLock(const ChestLockRow& row) : open_(*row.open) {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kOpeningFirst, [] { InputLock::ofGame().take(); });
    addFrameScript(kOpeningLast, [] { InputLock::ofGame().release(); });
    addFrameScript(kOpenFrame, [this] { stop(); });
}

void ChestLock::closedFrame() {
    stop();
    if (open_) gotoAndStop("a3");
}

}  // namespace objects
