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
    {"Symbol2_71", {6, 4, 1, 1, 8}, {&V::click5, &V::gross_hit}, &V::symboldone, 7, {item("lock1", V::lock1_taken, 2)}},
    {"Symbol22copy_306", {10, 4, 2, 8}, {&V::allhit}, &V::num1937, 6, {item("bag", V::bag_taken, 17)}},
    {"Symbol34copy_340", {9, 2, 11, 6}, {&V::paper_hit}, &V::hairdone, 6,
     {item("sheet", V::sheet_taken, 22), item("piece2", V::piece2_taken, 23)}},
    {"Symbol51_381", {2, 5, 3, 4}, {&V::water1_hit}, &V::colordone, 6, {item("colorbox", V::colorbox_taken, 30)}},
    {"Symbol62_395", {2, 1, 8}, {&V::hint1, &V::hint2, &V::hint3}, &V::smileydone, 6,
     {item("tip1", V::tip1_taken, 37), item("tip2", V::tip2_taken, 38)}},
    {"Symbol71_469", {1, 9, 5}, {&V::click11}, &V::sun, 6,
     {item("clue", V::clue_taken, 44), item("piece4", V::piece4_taken, 45)}},
    {"Symbol98_417", {4, 2, 6}, {&V::hint4}, &V::handdone, 60, {}, &Ads::handfuns, true},
};

static_assert(std::size(kWheelLocks) == kWheelLockCount);

}  // namespace

int WheelLockRow::wheelCount() const {
    int n = 0;
    while (n < kMaxWheels && targets[n] > 0) ++n;
    return n;
}

std::span<const WheelLockRow> wheelLocks() { return kWheelLocks; }

WheelLock::WheelLock(const WheelLockRow& row) : row_(row) {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kWheelsFrame, [this] { wheelsFrame(); });
    addFrameScript(kOpeningFrame, [] { InputLock::ofGame().take(); });
    addFrameScript(row.rest - 1, [] { InputLock::ofGame().release(); });
    addFrameScript(row.rest, [this] { restFrame(); });
}

void WheelLock::closedFrame() {
    stop();
    if (*row_.solved) {
        gotoAndStop("a3");
        return;
    }
    clickfun1();
}

void WheelLock::clickfun1() { armClick("cc", [this] { cc_fun1(); }); }

void WheelLock::cc_fun1() {
    Ads::playSound(sounds::kTap);
    gotoAndStop(kWheelsFrame);
}

void WheelLock::wheelsFrame() {
    stop();
    if (*row_.solved) {
        gotoAndStop("a3");
        return;
    }
    NumberFun();
}

rt::MovieClip* WheelLock::wheel(int k) const { return getChild<rt::MovieClip>("d" + std::to_string(k)); }

void WheelLock::NumberFun() {
    auto* ads = Ads::instance();
    if (!ads) return;
    for (int k = 1; k <= row_.wheelCount(); ++k) ads->arm(wheel(k), rt::EventType::Click, this, &WheelLock::FunCall);
}

void WheelLock::FunCall(rt::Event& e) {
    auto* w = dynamic_cast<rt::MovieClip*>(e.currentTarget);
    if (!w) return;
    Ads::playSound(sounds::kLockWheel);
    // Wheels do not wrap: the last symbol stays until the close-up opens again.
    if (w->currentFrame() < w->totalFrames()) w->gotoAndStop(w->currentFrame() + 1);
    NumberFunDone();
}

void WheelLock::NumberFunDone() {
    for (int k = 1; k <= row_.wheelCount(); ++k) {
        auto* w = wheel(k);
        if (!w || w->currentFrame() != row_.targets[k - 1]) return;
    }
    for (const bool* gate : row_.gates)
        if (gate && !*gate) return;
    InputLock::ofGame().take();
    Ads::playSound(sounds::kLockSolved);
    *row_.solved = true;
    if (row_.onSolve)
        if (auto* ads = Ads::instance()) (ads->*row_.onSolve)();
    releaseWheels();
    rt::after(kOpeningDelayMs, this, &WheelLock::playOpening);
}

void WheelLock::releaseWheels() {
    for (int k = 1; k <= row_.wheelCount(); ++k) {
        auto* w = wheel(k);
        if (!w) continue;
        w->buttonMode = false;
        w->removeEventListener(rt::EventType::Click, this, &WheelLock::FunCall);
    }
}

void WheelLock::playOpening() { gotoAndPlay(kOpeningFrame); }

void WheelLock::restFrame() {
    stop();
    for (const ItemOffer& offered : row_.items)
        if (offered.taken) offer(offered);
    if (!row_.restClosesCloseUp) return;
    rt::DisplayObject* up = parent() ? parent()->parent() : nullptr;
    if (auto* view = dynamic_cast<ViewClip*>(up ? up->parent() : nullptr)) view->endFun();
    else rt::log(className + ": no view clip three levels up to close the close-up");
}

}  // namespace objects
