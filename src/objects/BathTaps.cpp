#include "objects/BathTaps.h"

#include "Ads.h"
#include "MyVar.h"
#include "shell/Sounds.h"

namespace objects {

namespace {
constexpr int kTapOn = 2;
}  // namespace

const std::array<BathTaps::Segment, 4>& BathTaps::segments() {
    static const std::array<Segment, 4> kSegments{{
        {"b1", 76, 84, &MyVar::soap1_hit, "foam1"},
        {"b2", 85, 94, &MyVar::soap2_hit, "foam2"},
        {"b3", 95, 110, &MyVar::samboo1_hit, "foam3"},
        {"b4", 111, 122, &MyVar::samboo2_hit, "foam4"},
    }};
    return kSegments;
}

BathTaps::BathTaps() {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kFillingFirst, [] { lockInput(); });
    addFrameScript(kFillingLast, [] { unlockInput(); });
    addFrameScript(kFillingLast + 1, [this] { waitingFrame(); });
    for (const Segment& s : segments()) {
        addFrameScript(s.first, [] { lockInput(); });
        addFrameScript(s.last - 1, [] { unlockInput(); });
        addFrameScript(s.last, [this] { segmentDone(); });
    }
    addFrameScript(kEndFirst, [] { lockInput(); });
    addFrameScript(kEndLast - 1, [] { unlockInput(); });
    addFrameScript(kEndLast, [this] { stop(); });
}

void BathTaps::closedFrame() {
    stop();
    if (MyVar::tapclick && MyVar::tapclick1) {
        gotoAndStop("a3");
        return;
    }
    if (MyVar::tapclick) {
        if (auto* tap = getChild<rt::MovieClip>("tap")) tap->gotoAndStop(kTapOn);
    } else {
        clickfun1();
    }
    if (MyVar::tapclick1) {
        if (auto* tap1 = getChild<rt::MovieClip>("tap1")) tap1->gotoAndStop(kTapOn);
    } else {
        clickfun11();
    }
}

// A turned tap stays a button: its area is never disarmed.
void BathTaps::clickfun1() { armClick("cc", [this] { cc_fun1(); }); }
void BathTaps::clickfun11() { armClick("cc1", [this] { cc_fun11(); }); }

void BathTaps::cc_fun1() {
    clickfun1();
    turnOn("tap", MyVar::tapclick);
}

void BathTaps::cc_fun11() {
    clickfun11();
    turnOn("tap1", MyVar::tapclick1);
}

void BathTaps::turnOn(const char* tap, bool& onFlag) {
    Ads::playSound(sounds::kLockWheel);
    onFlag = true;
    if (auto* clip = getChild<rt::MovieClip>(tap)) clip->gotoAndStop(kTapOn);
    checkfun();
}

void BathTaps::checkfun() {
    if (MyVar::tapclick && MyVar::tapclick1) gotoAndPlay(kFillingFirst);
}

bool BathTaps::allSoapsIn() const {
    for (const Segment& s : segments())
        if (!*s.used) return false;
    return true;
}

void BathTaps::waitingFrame() {
    stop();
    if (!MyVar::allhit && allSoapsIn()) MyVar::allhit = true;
    if (MyVar::allhit) {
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
