/*
 * Runs a combination lock: a click on the closed frame shows the wheels, a wheel click advances
 * that wheel if it can and rechecks the code, and a match sets the solved flag and plays the
 * opening after a delay. The lock table must be loaded before a lock is built, as the constructor
 * copies its entry. The flag lives outside the clip, so a solved lock goes straight to "a3" when
 * entered again.
 */
#include "objects/WheelLock.h"

#include <iterator>
#include <string>

#include "Ads.h"
#include "MyVar.h"
#include "platform/Runtime.h"
#include "scenes/ViewClip.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace objects {

namespace {

using V = MyVar;

ItemOffer item(const char* picture, bool& taken, int id) { return {picture, &taken, id}; }

const WheelLockRow kWheelLocks[] = {
    {"Symbol2_71", {item("lock1", V::lock1_taken, 2)}},
    {"Symbol22copy_306", {item("bag", V::bag_taken, 17)}},
    {"Symbol34copy_340", {item("sheet", V::sheet_taken, 22), item("piece2", V::piece2_taken, 23)}},
    {"Symbol51_381", {item("colorbox", V::colorbox_taken, 30)}},
    {"Symbol62_395", {item("tip1", V::tip1_taken, 37), item("tip2", V::tip2_taken, 38)}},
    {"Symbol71_469", {item("clue", V::clue_taken, 44), item("piece4", V::piece4_taken, 45)}},
    {"Symbol98_417", {}, &Ads::handfuns, true},
};

}  // namespace

std::span<const WheelLockRow> wheelLocks() { return kWheelLocks; }

WheelLock::WheelLock(const WheelLockRow& row) : row_(row) {
    if (const LockEntry* lock = loadedLocks().wheel(row.className)) lock_ = *lock;
    if (!lock_) {
        // Loading the content checks every lock has an entry; without one the lock stays shut.
        rt::log(std::string(row.className) + ": no entry in the lock table; the lock stays closed");
        // Frame 1 arms no click here, so play does not go on to the frames whose code reads the
        // empty lock_.
        addFrameScript(1, [this] { stop(); });
        return;
    }
    const int open = lock_->frame("open");
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kWheelsFrame, [this] { wheelsFrame(); });
    addFrameScript(kOpeningFrame, [] { InputLock::ofGame().take(); });
    // Input comes back one frame before the rest frame: with "open" at 20, on frame 19.
    addFrameScript(open - 1, [] { InputLock::ofGame().release(); });
    addFrameScript(open, [this] { restFrame(); });
}

int WheelLock::wheelCount() const { return static_cast<int>(lock_->code.size()); }

void WheelLock::closedFrame() {
    stop();
    if (*lock_->solved) {
        gotoAndStop("a3");
        return;
    }
    clickfun1();
}

void WheelLock::clickfun1() { armClick("cc", [this] { cc_fun1(); }); }

void WheelLock::cc_fun1() {
    sounds::play(sounds::kTap);
    gotoAndStop(kWheelsFrame);
}

void WheelLock::wheelsFrame() {
    stop();
    if (*lock_->solved) {
        gotoAndStop("a3");
        return;
    }
    NumberFun();
}

rt::MovieClip* WheelLock::wheel(int k) const { return getChild<rt::MovieClip>("d" + std::to_string(k)); }

void WheelLock::NumberFun() {
    for (int k = 1; k <= wheelCount(); ++k) rt::armButton(wheel(k), rt::EventType::Click, this, &WheelLock::FunCall);
}

void WheelLock::FunCall(rt::Event& e) {
    auto* w = dynamic_cast<rt::MovieClip*>(e.currentTarget);
    if (!w) return;
    sounds::play(sounds::kLockWheel);
    // Wheels do not wrap: the last symbol stays until the close-up opens again.
    if (w->currentFrame() < w->totalFrames()) w->gotoAndStop(w->currentFrame() + 1);
    NumberFunDone();
}

// A code of 2, 1, 3 needs d1 on frame 2, d2 on frame 1 and d3 on frame 3; a missing wheel keeps
// the lock shut. A gate set while the wheels already match counts only at the next wheel click.
void WheelLock::NumberFunDone() {
    for (int k = 1; k <= wheelCount(); ++k) {
        auto* w = wheel(k);
        if (!w || w->currentFrame() != lock_->code[k - 1]) return;
    }
    for (const bool* gate : lock_->gates)
        if (!*gate) return;
    // The opening frame takes input only after the delay, so it is taken here to cover the wait.
    InputLock::ofGame().take();
    sounds::play(sounds::kLockSolved);
    *lock_->solved = true;
    if (row_.onSolve)
        if (auto* ads = Ads::instance()) (ads->*row_.onSolve)();
    // A click handled during the delay could otherwise match again from a wheel on its last frame
    // and schedule a second opening.
    releaseWheels();
    rt::after(kOpeningDelayMs, this, &WheelLock::playOpening);
}

void WheelLock::releaseWheels() {
    for (int k = 1; k <= wheelCount(); ++k) rt::disarmButton(wheel(k), rt::EventType::Click, this, &WheelLock::FunCall);
}

void WheelLock::playOpening() { gotoAndPlay(kOpeningFrame); }

void WheelLock::restFrame() {
    stop();
    for (const ItemOffer& offered : row_.items)
        if (offered.taken) offer(offered);
    if (!row_.restClosesCloseUp) return;
    // The climb goes from object clip to hotspot to view; a null at any step ends in the log line.
    rt::DisplayObject* up = parent() ? parent()->parent() : nullptr;
    if (auto* view = dynamic_cast<ViewClip*>(up ? up->parent() : nullptr)) view->endFun();
    else rt::log(className + ": no view clip three levels up to close the close-up");
}

}  // namespace objects
