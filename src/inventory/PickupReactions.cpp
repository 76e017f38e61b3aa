// Items that leave the bar when their contents or purpose are used up, the hook's two uses, and
// the batteries placed in their box.
#include "Ads.h"
#include "MyVar.h"
#include "inventory/HousePaths.h"

namespace {
constexpr double kRetiredPlace = 1500;
constexpr int kBattery = 9;
constexpr int kBatteryBoxFrom = 4;
}  // namespace

std::span<const Ads::PickupReaction> Ads::pickupReactions() {
#define ADS_PICKUP_REACTION_ROW(name, item) PickupReaction{&Ads::name, item},
    static const PickupReaction kReactions[] = {ADS_PICKUP_REACTIONS(ADS_PICKUP_REACTION_ROW)};
#undef ADS_PICKUP_REACTION_ROW
    return kReactions;
}

void Ads::retireItem(int id) {
    if (auto* item = barItem(id)) item->setPosition(kRetiredPlace, kRetiredPlace);
    takeOutOfArray(id);
    funloop();
}

void Ads::toyfun() {
    if (!MyVar::hook1_hit || !MyVar::hook_hit) {
        drag_.end(ItemDrag::Ending::SentBack);  // back to the bar for its second use
        return;
    }
    obj34TakeFun();
    drag_.end(ItemDrag::Ending::Released);
}

void Ads::RoundTakeFun() {
    if (MyVar::RoundCount != 0 && !(MyVar::battery1_hit && MyVar::battery2_hit)) return;
    if (auto* item = barItem(kBattery)) item->setX(kRetiredPlace);
    takeOutOfArray(kBattery);
    funloop();
}

void Ads::Round_Fun() {
    if (!MyVar::battery1_hit || !MyVar::battery2_hit) return;
    MyVar::battery_hit = true;
    if (auto* box = house::findAs(*this, house::closeUpObject("dor4", 4))) box->gotoAndPlay(kBatteryBoxFrom);
}
