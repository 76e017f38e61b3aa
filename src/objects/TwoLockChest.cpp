#include "objects/TwoLockChest.h"

#include "Ads.h"
#include "shell/Sounds.h"

namespace objects {

TwoLockChest::TwoLockChest() {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kOpeningFirst, [] { lockInput(); });
    addFrameScript(kOpeningLast, [this] { openingDone(); });
    addFrameScript(kSlotsFrame, [this] { slotsFrame(); });
    addFrameScript(kLocksFrame, [this] { locksFrame(); });
}

// The hook's drop plays the lid open from frame 2.
void TwoLockChest::closedFrame() {
    stop();
    if (MyVar::hook_hit) gotoAndStop("a3");
}

// The hook goes back to the bar, or is used up once it has opened the kitchen cupboard too.
void TwoLockChest::openingDone() {
    unlockInput();
    if (auto* ads = Ads::instance()) ads->toyfun();
}

// The lock parts' drops show their slot pictures and, with both in, send the chest to "a4".
void TwoLockChest::slotsFrame() {
    stop();
    if (MyVar::lock1_hit && MyVar::lock2_hit) {
        gotoAndStop("a4");
        return;
    }
    if (auto* d1 = getChildByName("d1")) d1->setVisible(MyVar::lock1_hit);
    if (auto* d2 = getChildByName("d2")) d2->setVisible(MyVar::lock2_hit);
}

void TwoLockChest::locksFrame() {
    stop();
    armClick("c1", [this] { mcc1(); });
    armClick("c2", [this] { mcc2(); });
}

void TwoLockChest::mcc1() { openLock("c1", MyVar::lock1); }
void TwoLockChest::mcc2() { openLock("c2", MyVar::lock2); }

void TwoLockChest::openLock(const char* lock, bool& openFlag) {
    auto* clip = getChild<rt::MovieClip>(lock);
    if (!clip || clip->currentFrame() != 1) return;
    Ads::playSound(sounds::kLockSolved);
    clip->gotoAndPlay(ChestLock::kOpeningFirst);
    openFlag = true;
}

ChestLock::ChestLock(const bool& openFlag) : open_(openFlag) {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kOpeningFirst, [] { lockInput(); });
    addFrameScript(kOpeningLast, [] { unlockInput(); });
    addFrameScript(kOpenFrame, [this] { stop(); });
}

void ChestLock::closedFrame() {
    stop();
    if (open_) gotoAndStop("a3");
}

}  // namespace objects
