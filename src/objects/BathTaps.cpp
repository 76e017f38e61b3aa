/*
 * Runs the bathtub as a timeline whose frame scripts read and write flags in MyVar. Two tap clicks
 * start the filling, which ends on the waiting frame "a3". From there each soap's use rule sets
 * its flag and plays that soap's segment, which returns to "a3", where the flags are counted
 * again. Because progress lives in the flags, a newly built clip picks up where the player left
 * off.
 */
#include "objects/BathTaps.h"

#include "MyVar.h"
#include "platform/Runtime.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace objects {

namespace {
constexpr int kTapOn = 2;
}  // namespace

// The segments follow one another from frame 76 to 122, right before "end" at 123. Labels and
// flags must match use rules 24 to 27, which set the flag and play from the label.
const std::array<BathTaps::Segment, 4>& BathTaps::segments() {
    static const std::array<Segment, 4> kSegments{{
        {"b1", 76, 84, &MyVar::soap1_hit, "foam1"},
        {"b2", 85, 94, &MyVar::soap2_hit, "foam2"},
        {"b3", 95, 110, &MyVar::samboo1_hit, "foam3"},
        {"b4", 111, 122, &MyVar::samboo2_hit, "foam4"},
    }};
    return kSegments;
}

const std::array<BathTaps::Tap, 2>& BathTaps::taps() {
    static const std::array<Tap, 2> kTaps{{{"cc", "tap", &MyVar::tapclick}, {"cc1", "tap1", &MyVar::tapclick1}}};
    return kTaps;
}

bool& BathTaps::allSoapsFlag() { return MyVar::allhit; }

BathTaps::BathTaps() {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kFillingFirst, [] { InputLock::ofGame().take(); });
    addFrameScript(kFillingLast, [] { InputLock::ofGame().release(); });
    addFrameScript(kFillingLast + 1, [this] { waitingFrame(); });
    for (const Segment& s : segments()) {
        addFrameScript(s.first, [] { InputLock::ofGame().take(); });
        // The lock is released one frame early because the last frame jumps away to "a3". For "b1"
        // it is taken at 76 and released at 83, and 84 leaves.
        addFrameScript(s.last - 1, [] { InputLock::ofGame().release(); });
        addFrameScript(s.last, [this] { segmentDone(); });
    }
    addFrameScript(kEndFirst, [] { InputLock::ofGame().take(); });
    addFrameScript(kEndLast - 1, [] { InputLock::ofGame().release(); });
    addFrameScript(kEndLast, [this] { stop(); });
}

// With both taps already on, the filling is skipped. With one on, that tap is shown turned and
// only the other is armed.
void BathTaps::closedFrame() {
    stop();
    const Tap& hot = taps()[0];
    const Tap& cold = taps()[1];
    if (*hot.on && *cold.on) {
        gotoAndStop("a3");
        return;
    }
    if (*hot.on) {
        if (auto* tap = getChild<rt::MovieClip>(hot.clip)) tap->gotoAndStop(kTapOn);
    } else {
        clickfun1();
    }
    if (*cold.on) {
        if (auto* tap = getChild<rt::MovieClip>(cold.clip)) tap->gotoAndStop(kTapOn);
    } else {
        clickfun11();
    }
}

// A turned tap stays a button: its area is never disarmed.
void BathTaps::clickfun1() { armClick(taps()[0].area, [this] { cc_fun1(); }); }
void BathTaps::clickfun11() { armClick(taps()[1].area, [this] { cc_fun11(); }); }

void BathTaps::cc_fun1() {
    clickfun1();
    turnOn(taps()[0]);
}

void BathTaps::cc_fun11() {
    clickfun11();
    turnOn(taps()[1]);
}

// Clicking a tap that is already on repeats the sound but changes nothing while the other is off.
void BathTaps::turnOn(const Tap& tap) {
    sounds::play(sounds::kLockWheel);
    *tap.on = true;
    if (auto* clip = getChild<rt::MovieClip>(tap.clip)) clip->gotoAndStop(kTapOn);
    checkfun();
}

void BathTaps::checkfun() {
    if (*taps()[0].on && *taps()[1].on) gotoAndPlay(kFillingFirst);
}

bool BathTaps::allSoapsIn() const {
    for (const Segment& s : segments())
        if (!*s.used) return false;
    return true;
}

// After the fourth soap this frame sets the total flag and goes on to "end"; before that, each
// heap of foam follows its soap's flag.
void BathTaps::waitingFrame() {
    stop();
    bool& allIn = allSoapsFlag();
    if (!allIn && allSoapsIn()) allIn = true;
    if (allIn) {
        gotoAndPlay("end");
        return;
    }
    for (const Segment& s : segments())
        if (auto* foam = getChildByName(s.foam)) foam->setVisible(*s.used);
}

void BathTaps::segmentDone() {
    stop();
    gotoAndStop("a3");
}

}  // namespace objects
