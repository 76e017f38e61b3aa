// The items that come in numbers: one bar entry with a count, a further unit that raises the count
// with a short animation, a unit taken by each drag and given back by a failed drop.
#include <cmath>

#include "Ads.h"
#include "MyVar.h"
#include "inventory/BarItem.h"
#include "inventory/CountedItems.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace {

using inventory::CountedItem;

#define COUNTED_ITEM_ROW(id, name) CountedItem{id, &MyVar::name##Count},
constexpr CountedItem kCountedItems[] = {COUNTED_ITEMS(COUNTED_ITEM_ROW)};
#undef COUNTED_ITEM_ROW

constexpr rt::Point kShowPlace{470, 230};
constexpr double kParkedX = -500;

}  // namespace

std::span<const CountedItem> inventory::countedItems() { return kCountedItems; }

double* inventory::countOf(int id) {
    for (const CountedItem& c : kCountedItems)
        if (c.item == id) return c.count;
    return nullptr;
}

void Ads::showCount(int id) {
    double* count = inventory::countOf(id);
    auto* item = barItem(id);
    auto* text = item ? item->getChild<rt::TextField>("gtxt") : nullptr;
    if (!count || !text) return;
    text->setText(std::to_string(std::isfinite(*count) ? static_cast<long long>(*count) : 0));
}

void Ads::countDown(int id) {
    if (double* count = inventory::countOf(id)) *count -= 1;
    showCount(id);
}

void Ads::countUp(int id) {
    if (double* count = inventory::countOf(id)) *count += 1;
    showCount(id);
}

void Ads::showFurtherUnit(int id) {
    sounds::play(sounds::kTake);
    InputLock(*this).take();
    showInBar(id);
    auto* flying = child<FlyingItem>("called");
    if (!flying) {
        showCount(id);
        InputLock(*this).release();
        return;
    }
    flying->setAlpha(1);
    rt::Point p = globalToLocal(rt::runtime().stage().pointer());
    flying->setPosition(p.x, p.y);
    flying->gotoAndStop(id);
    auto target = flying->shared_from_this();
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    auto& tw = rt::tweens();
    // Grows on its way to the middle, shrinks back, and vanishes: the count takes it.
    tw.start(target, {.x = kShowPlace.x, .y = kShowPlace.y, .scaleX = 3, .scaleY = 3}, 0.5, rt::Ease::QuadOut,
             [this, target, self, id, &tw] {
                 if (!self.lock()) return;
                 tw.start(target, {.scaleX = 1, .scaleY = 1}, 0.2, rt::Ease::QuadOut, [this, target, self, id] {
                     if (!self.lock()) return;
                     target->setX(kParkedX);
                     preparePressedItems();
                     showCount(id);
                     InputLock(*this).release();
                 });
             });
}
