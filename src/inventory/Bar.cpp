// The inventory bar: taking an item, its flight into the bar, and the bar's layout.
#include <algorithm>

#include "Ads.h"
#include "inventory/BarItem.h"
#include "inventory/HousePaths.h"
#include "shell/InputLock.h"
#include "shell/ShellClips.h"
#include "shell/Sounds.h"

namespace {
constexpr double kNewItemY = 74.2;
constexpr rt::Point kFlightZoom{450, 217};
constexpr rt::Point kFlightTarget{40, 110};
// Far enough left to take the flying item out of sight between flights.
constexpr double kParkedX = -500;
}  // namespace

rt::MovieClip* Ads::barItem(int id) const { return house::findAs(*this, house::barItem(id)); }

rt::MovieClip* Ads::slotMarker(int k) const { return house::findAs(*this, house::slotMarker(k)); }

// An item's index in the array is also its slot number. An id that is not held, or a missing bar
// or slot, leaves the bar where it is.
void Ads::showInBar(int id) {
    auto at = std::find(array.begin(), array.end(), id);
    auto* bar = child<river_161>(house::kBar);
    auto* slot = at == array.end() ? nullptr : slotMarker(static_cast<int>(at - array.begin()));
    if (bar && slot) bar->showSlot(*slot);
}

int Ads::subtakeInv(int id) {
    sounds::play(sounds::kTake);
    // New items go in front, so taking 14 while holding {7, 43} gives {14, 7, 43} and moves the
    // others one slot along.
    array.insert(array.begin(), id);
    showInBar(id);
    if (auto* item = barItem(id)) {
        item->setY(kNewItemY);
        item->setAlpha(1);
        item->setVisible(true);
    }
    auto* flying = child<FlyingItem>("called");
    if (flying) {
        flying->setAlpha(1);
        flying->id = id;
        // The item's id doubles as its frame number in the flying clip.
        flying->gotoAndStop(id);
        // The flight starts under the pointer, whose stage position is converted to the root's own
        // coordinates.
        rt::Point p = globalToLocal(rt::runtime().stage().pointer());
        flying->setPosition(p.x, p.y);
    }
    InputLock(*this).take();
    saveFun();  // the item and the flags that handed it out reach the disk together
    // With no flying clip no tween would ever release the lock, so it is released here and the bar
    // is laid out straight away.
    if (!flying) {
        InputLock(*this).release();
        funloop();
        return id;
    }
    auto target = flying->shared_from_this();
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    auto& tw = rt::tweens();
    // Zoom towards the middle, shrink, then drop into the first slot.
    tw.start(target, {.x = kFlightZoom.x, .y = kFlightZoom.y, .scaleX = 4, .scaleY = 4}, 0.5, rt::Ease::QuadOut,
             [this, target, self, &tw] {
                 // The callbacks hold a plain pointer to the root, so each checks that the root
                 // still exists before using it.
                 if (!self.lock()) return;
                 tw.start(target, {.scaleX = 0.8, .scaleY = 0.8}, 0.3, rt::Ease::QuadOut, [this, target, self, &tw] {
                     if (!self.lock()) return;
                     tw.start(target, {.x = kFlightTarget.x, .y = kFlightTarget.y}, 0.3, rt::Ease::SineIn,
                              [this, target, self] {
                                  if (!self.lock()) return;
                                  target->setX(kParkedX);
                                  preparePressedItems();
                                  InputLock(*this).release();
                                  funloop();
                              });
                 });
             });
    return id;
}

void Ads::takeOutOfArray(int id) {
    auto it = std::find(array.begin(), array.end(), id);
    if (it != array.end()) array.erase(it);
}

// Puts each held item at its slot's x at once and lets it slide to the slot's y over 0.3 seconds.
// Ids without a clip or a slot are passed over.
void Ads::funloop() {
    for (size_t k = 0; k < array.size(); ++k) {
        auto* item = barItem(array[k]);
        auto* slot = slotMarker(static_cast<int>(k));
        if (!item || !slot) continue;
        item->setX(slot->x());
        slot->gotoAndStop(1);
        rt::tweens().start(item->shared_from_this(), {.y = slot->y()}, 0.3);
    }
}

// Places the items directly, without the slide that funloop gives them.
void Ads::restoreBar() {
    for (size_t k = 0; k < array.size(); ++k) {
        auto* item = barItem(array[k]);
        auto* slot = slotMarker(static_cast<int>(k));
        if (item && slot) item->setPosition(slot->x(), slot->y());
    }
    preparePressedItems();
}

void Ads::preparePressedItems() {
    auto* flying = child<FlyingItem>("called");
    for (int id : array) {
        if (flying) flying->prepareFrame(id);
        preparePanelPageOf(id);
    }
}

void Ads::inventrys() {
    // Goes through ids 1 to total, held or not, because an item taken later must already answer a
    // press. Ids with no BarItem are skipped.
    for (int i = 1; i <= total; ++i) {
        auto* item = dynamic_cast<BarItem*>(barItem(i));
        if (!item) continue;
        item->tabEnabled = false;
        // The id is stored on the clip so that code handed only the clip can tell which item it
        // is.
        item->id = i;
        item->addEventListener(rt::EventType::PointerDown, this, &Ads::pannalscontentclicks);
    }
    if (auto* panel = child("panel"))
        rt::armButton(panel->getChildByName("btn"), rt::EventType::PointerDown, this, &Ads::btncloserfuns);
}
