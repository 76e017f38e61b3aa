// Pressing an item in the bar, dragging it, and the ways a drag ends: used up, sent back, held by
// a hook, or the end of play.
#include "inventory/ItemDrag.h"

#include <charconv>

#include "Ads.h"
#include "inventory/BarItem.h"
#include "inventory/CountedItems.h"
#include "inventory/UseRules.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

using rt::EventType;

namespace {
constexpr double kDroppedX = 1500;
constexpr double kUsedUpX = -500;
constexpr double kSendBackSeconds = 0.01;
constexpr double kDebounceMs = 100;
constexpr double kLongDebounceMs = 300;  // after the hook and the batteries

// The id in a bar clip's name ("md12" is 12); 0 when the name holds none.
int idFromName(const std::string& name) {
    int id = 0;
    if (name.size() > 2) std::from_chars(name.data() + 2, name.data() + name.size(), id);
    return id;
}
}  // namespace

void ItemDrag::press(rt::DisplayObject* barClip) {
    if (state_ != State::Idle) return;
    auto* pressed = dynamic_cast<BarItem*>(barClip);
    auto* flying = house_.child<FlyingItem>("called");
    if (!pressed || !flying) {
        rt::log("a bar press without its bar clip or the flying item");
        return;
    }
    pressedItem_ = idFromName(pressed->name);
    pressed_ = pressed->weak_from_this();
    flying->setAlpha(1);
    flying->id = pressed->id;
    flying->gotoAndStop(pressedItem_);
    returnPoint_ = house_.globalToLocal(rt::runtime().stage().pointer());
    if (!house_.openPanelFor(pressedItem_)) pickUp(*pressed);
}

// A counted item takes one unit along and stays in the bar while units are left.
void ItemDrag::pickUp(rt::DisplayObject& barClip) {
    if (double* count = inventory::countOf(pressedItem_)) {
        if (*count >= 1) {
            house_.countDown(pressedItem_);
            barClip.setVisible(*count > 0);
        }
    } else {
        barClip.setVisible(false);
    }
    sounds::play(sounds::kButton);
    rt::Stage& stage = rt::runtime().stage();
    stage.hidePointer();
    InputLock(house_).take();
    auto* flying = house_.child("called");
    stage.startDrag(flying);
    stage.addEventListener(EventType::PointerUp, &house_, &Ads::hitfunscheck);
    state_ = State::Dragging;
}

void ItemDrag::drop() {
    if (settling_) return;
    auto* flying = house_.child<FlyingItem>("called");
    auto match = flying ? rules::ruleFor(house_, *flying) : std::nullopt;
    if (!match) {
        sendBack(flying ? flying->id : 0);
        return;
    }
    switch (rules::apply(house_, *match)) {
        case rules::Outcome::UsedUp:
            settle(kDebounceMs);
            end(Ending::UsedUp);
            break;
        case rules::Outcome::Hook:
            settle(kLongDebounceMs);
            end(Ending::Held);
            break;
        case rules::Outcome::Battery:
            settle(kLongDebounceMs);
            end(Ending::SentBack);
            break;
    }
    rules::finish(house_, *match);
}

// A counted item gets back the unit its drag took.
void ItemDrag::sendBack(int item) {
    sounds::play(sounds::kSendBack);
    if (double* count = inventory::countOf(item); count && *count >= 0) house_.countUp(item);
    end(Ending::SentBack);
    InputLock(house_).release();
    settle(kDebounceMs);
}

void ItemDrag::settle(double ms) {
    settling_ = true;
    house_.later(ms, [this] { settling_ = false; });
}

void ItemDrag::end(Ending how) {
    letGo();
    auto* flying = house_.child("called");
    switch (how) {
        case Ending::UsedUp:
            state_ = State::Idle;
            if (flying) flying->setX(kDroppedX);
            if (auto* pressed = dynamic_cast<BarItem*>(pressed_.lock().get())) {
                house_.takeOutOfArray(pressed->id);
                pressed->setX(kUsedUpX);
                house_.funloop();
            }
            return;
        case Ending::SentBack:
            state_ = State::Idle;
            InputLock(house_).take();
            if (!flying) {
                showBarAgain();
                return;
            }
            flying->setAlpha(0);
            rt::tweens().start(flying->shared_from_this(), {.x = returnPoint_.x, .y = returnPoint_.y},
                               kSendBackSeconds, rt::Ease::SineIn,
                               [this, alive = house_.weak_from_this()] {
                                   if (alive.lock()) showBarAgain();
                               });
            return;
        case Ending::Held:
            state_ = State::Held;
            InputLock(house_).take();
            if (flying) flying->setAlpha(0);  // it stays, unseen, where it was dropped
            return;
        case Ending::Released:
            state_ = State::Idle;
            InputLock(house_).release();
            return;
    }
}

void ItemDrag::endPlay() { letGo(); }

void ItemDrag::reset() {
    state_ = State::Idle;
    settling_ = false;
    pressedItem_ = 0;
}

void ItemDrag::letGo() {
    rt::Stage& stage = rt::runtime().stage();
    stage.showPointer();
    stage.stopDrag();
    stage.removeEventListener(EventType::PointerUp, &house_, &Ads::hitfunscheck);
}

// The flying item vanishes without a visible return and the pressed clip shows in its slot again.
void ItemDrag::showBarAgain() {
    if (auto* flying = house_.child("called")) {
        flying->setX(kDroppedX);
        flying->setAlpha(1);
    }
    for (int i = 1; i <= house_.total; ++i)
        if (auto* item = house_.barItem(i)) {
            item->setAlpha(1);
            item->setVisible(true);
        }
    InputLock(house_).release();
}

void Ads::pannalscontentclicks(rt::Event& e) { drag_.press(e.currentTarget); }

void Ads::hitfunscheck(rt::Event&) { drag_.drop(); }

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
    drag_.endPlay();
}
