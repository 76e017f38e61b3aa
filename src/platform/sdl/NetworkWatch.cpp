/*
 * Reduces each interface list to sorted pairs of name and active state, so that update() reports a
 * change only when those pairs differ and then keeps the new list for the next comparison.
 */
#include "NetworkWatch.h"

#include <algorithm>
#include <tuple>

namespace rt::desktop {

bool sameInterfaces(std::vector<rt::Device::NetworkInterface> a, std::vector<rt::Device::NetworkInterface> b) {
    auto key = [](const rt::Device::NetworkInterface& i) { return std::tie(i.name, i.active); };
    auto byKey = [&](const auto& l, const auto& r) { return key(l) < key(r); };
    std::sort(a.begin(), a.end(), byKey);
    std::sort(b.begin(), b.end(), byKey);
    // Both ends are given, so lists of different length, even through a repeated entry, count as
    // different.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](const auto& l, const auto& r) { return key(l) == key(r); });
}

bool NetworkWatch::update(std::vector<rt::Device::NetworkInterface> now) {
    if (sameInterfaces(last_, now)) return false;
    last_ = std::move(now);
    return true;
}

}  // namespace rt::desktop
