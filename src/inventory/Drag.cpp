// Pressing an item in the bar, dragging it, and the ways a drag ends: used up, sent back, or the
// end of play.
#include <charconv>

#include "Ads.h"
#include "MyVar.h"
#include "inventory/BarItem.h"
#include "shell/Sounds.h"

using rt::EventType;

namespace {
constexpr double kDroppedX = 1500;
constexpr double kUsedUpX = -500;
constexpr double kSendBackSeconds = 0.01;

// The id in a bar clip's name ("md12" is 12); 0 when the name holds none.
int idFromName(const std::string& name) {
    int id = 0;
    if (name.size() > 2) std::from_chars(name.data() + 2, name.data() + name.size(), id);
    return id;
}
}  // namespace

void Ads::pannalscontentclicks(rt::Event& e) {
    if (coomonboo) return;
    auto* pressed = dynamic_cast<BarItem*>(e.currentTarget);
    auto* flying = child<FlyingItem>("called");
    if (!pressed || !flying) {
        rt::log("a bar press without its bar clip or the flying item");
        return;
    }
    coomonboo = true;
    ans = idFromName(pressed->name);
    anothermov = pressed->weak_from_this();
    dummymovieclip = flying->weak_from_this();
    flying->setAlpha(1);
    flying->id = pressed->id;
    flying->gotoAndStop(ans);
    rt::Stage& stage = rt::runtime().stage();
    rt::Point p = globalToLocal(stage.pointer());
    valx = p.x;
    valy = p.y;

    if (openPanelFor(ans)) return;

    if (double* count = itemCount(ans)) {
        if (*count >= 1) {
            countDown(ans);
            pressed->setVisible(*count > 0);
        }
    } else {
        pressed->setVisible(false);
    }
    playSound(sounds::kButton);
    stage.hidePointer();
    flying->setAlpha(1);
    DisabledFunc();
    stage.startDrag(flying);
    stage.addEventListener(EventType::PointerUp, this, &Ads::hitfunscheck);
}

void Ads::coomonremo() {
    rt::Stage& stage = rt::runtime().stage();
    stage.showPointer();
    if (auto* flying = child("called")) flying->setX(kDroppedX);
    stage.stopDrag();
    stage.removeEventListener(EventType::PointerUp, this, &Ads::hitfunscheck);
    coomonboo = false;
    auto* pressed = dynamic_cast<BarItem*>(anothermov.lock().get());
    if (!pressed) return;
    takeOutOfArray(pressed->id);
    pressed->setX(kUsedUpX);
    funloop();
}

void Ads::allhidefun() {
    rt::Stage& stage = rt::runtime().stage();
    stage.showPointer();
    auto* flying = child("called");
    if (flying) flying->setAlpha(0);
    stage.stopDrag();
    DisabledFunc();
    stage.removeEventListener(EventType::PointerUp, this, &Ads::hitfunscheck);
    if (flying) {
        std::weak_ptr<rt::DisplayObject> self = weak_from_this();
        rt::tweens().start(flying->shared_from_this(), {.x = valx, .y = valy}, kSendBackSeconds, rt::Ease::SineIn,
                           [this, self] {
                               if (self.lock()) showobjects();
                           });
    } else {
        showobjects();
    }
    coomonboo = false;
}

void Ads::showobjects() {
    if (auto* flying = child("called")) {
        flying->setX(kDroppedX);
        flying->setAlpha(1);
    }
    for (int i = 1; i <= total; ++i)
        if (auto* item = barItem(i)) {
            item->setAlpha(1);
            item->setVisible(true);
        }
    EnabledFunc();
}

void Ads::boolabcdstru() { abcdefgh = false; }

void Ads::allremovedfuns() {
    rt::timers().clear(gid);
    rt::timers().clear(tInt);
    gameStatus = true;
    if (auto* b = child("Right_btn")) b->removeEventListener(EventType::PointerDown, this, &Ads::Right_btnFun);
    if (auto* b = child("Left_btn")) b->removeEventListener(EventType::PointerDown, this, &Ads::Left_btnFun);
    if (auto* b = child("Up_btn")) b->removeEventListener(EventType::PointerDown, this, &Ads::Up_btnFun);
    if (auto* b = child("pause_btn")) b->removeEventListener(EventType::PointerDown, this, &Ads::pauseGame);
    for (int i = 1; i <= total; ++i)
        if (auto* item = barItem(i)) {
            item->useHandCursor = false;
            item->removeEventListener(EventType::PointerDown, this, &Ads::pannalscontentclicks);
        }
    rt::runtime().stage().removeEventListener(EventType::PointerUp, this, &Ads::hitfunscheck);
}
