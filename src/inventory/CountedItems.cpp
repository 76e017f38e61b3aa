// The items that come in numbers: their counts shown on their bar clips.
#include <cmath>

#include "Ads.h"
#include "MyVar.h"

namespace {
void showCount(const Ads& ads, int id, double count) {
    auto* item = ads.barItem(id);
    auto* text = item ? item->getChild<rt::TextField>("gtxt") : nullptr;
    if (text) text->setText(std::to_string(std::isfinite(count) ? static_cast<long long>(count) : 0));
}
}  // namespace

void Ads::RoundtextFun() { showCount(*this, 9, MyVar::RoundCount); }
void Ads::SymboltextFun() { showCount(*this, 10, MyVar::SymbolCount); }
void Ads::SticktextFun() { showCount(*this, 21, MyVar::StickCount); }
void Ads::NailtextFun() { showCount(*this, 63, MyVar::NailCount); }
