#include "Damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "DisplayObject.h"

namespace rt {

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t mixDouble(uint64_t h, double v) {
    uint64_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    return mix(h, bits);
}

// Positions (into `order`) of a longest increasing run of values, which keep their order.
std::vector<bool> inLongestIncreasing(const std::vector<size_t>& order) {
    std::vector<size_t> tails, tailAt, before(order.size(), SIZE_MAX);
    for (size_t i = 0; i < order.size(); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), order[i]);
        size_t k = static_cast<size_t>(it - tails.begin());
        if (k > 0) before[i] = tailAt[k - 1];
        if (it == tails.end()) {
            tails.push_back(order[i]);
            tailAt.push_back(i);
        } else {
            *it = order[i];
            tailAt[k] = i;
        }
    }
    std::vector<bool> kept(order.size(), false);
    for (size_t i = tailAt.empty() ? SIZE_MAX : tailAt.back(); i != SIZE_MAX; i = before[i]) kept[i] = true;
    return kept;
}

}  // namespace

bool DamageTracker::Painted::operator==(const Painted& o) const {
    return serial == o.serial && toStage == o.toStage && alpha == o.alpha && content == o.content &&
           context == o.context && bounds == o.bounds;
}

void DamageTracker::collect(const DisplayObject& o, const Matrix& toStage, double alpha, uint64_t context,
                            bool filtered, const Rect& clip, const Describe& describe) {
    if (!o.visible() || !(o.alpha() > 0)) return;
    Matrix m = toStage * o.localMatrix();
    if (!m.finite()) return;
    double a = alpha * std::min(1.0, o.alpha());
    Rect area = clip;
    if (const auto& c = o.clipRect()) {
        area = area.intersected(m.applyBounds(*c));
        if (area.empty()) return;
        context = mixDouble(mixDouble(mixDouble(mixDouble(mix(context, o.serial()), c->x), c->y), c->width), c->height);
    }
    if (!o.filters().empty()) {
        filtered = true;
        context = mix(context, o.serial());
        for (auto& f : o.filters()) context = mix(context, static_cast<uint64_t>(std::hash<std::string>{}(f)));
    }
    if (o.paints()) {
        next_.push_back({&o, o.serial(), m, a, o.contentRevision(), context,
                         area.intersected(m.applyBounds(o.contentBounds())), filtered, false, nullptr, {}});
        // Looking as it did in the same place of the last frame, it is described as it was then.
        Painted& now = next_.back();
        size_t at = next_.size() - 1;
        if (known_ && at >= skipped_ && at - skipped_ < shown_.size() && shown_[at - skipped_] == now) {
            const Painted& was = shown_[at - skipped_];
            now.sharp = was.sharp;
            now.ink = was.ink;
            now.inkToOutput = was.inkToOutput;
        } else {
            describe(now);
        }
    }
    for (auto& c : o.children()) collect(*c, m, a, context, filtered, area, describe);
}

std::vector<DamageTracker::Change> DamageTracker::update(const DisplayObject& stage, const Covers& covers,
                                                         const Describe& describe) {
    next_.clear();
    Rect whole = stage.contentBounds();
    collect(stage, {}, 1, 0, false, whole, describe);
    auto top = std::find_if(next_.rbegin(), next_.rend(), covers);
    covered_ = top != next_.rend();
    size_t skipped = covered_ ? static_cast<size_t>(std::prev(top.base()) - next_.begin()) : 0;
    if (covered_) next_.erase(next_.begin(), std::prev(top.base()));
    std::vector<Change> damage;
    auto add = [&damage](const Painted& p) { damage.push_back({p.bounds, p.sharp, p.ink, p.inkToOutput}); };
    if (!known_) {
        damage.push_back({whole, false, nullptr, {}});
    } else {
        // Most frames keep the order: an object is looked up only when another stands in its place.
        std::unordered_map<uint64_t, size_t> before;
        auto shownAt = [&](size_t i) {
            if (i < shown_.size() && shown_[i].serial == next_[i].serial) return i;
            if (before.empty())
                for (size_t k = 0; k < shown_.size(); ++k) before.emplace(shown_[k].serial, k);
            auto it = before.find(next_[i].serial);
            return it == before.end() ? SIZE_MAX : it->second;
        };
        std::vector<bool> stillShown(shown_.size(), false);
        std::vector<size_t> unchangedAt, unchangedWas;
        unchangedAt.reserve(next_.size());
        unchangedWas.reserve(next_.size());
        for (size_t i = 0; i < next_.size(); ++i) {
            size_t at = shownAt(i);
            if (at == SIZE_MAX) {
                add(next_[i]);
                continue;
            }
            const Painted& was = shown_[at];
            stillShown[at] = true;
            if (was == next_[i]) {
                unchangedAt.push_back(i);
                unchangedWas.push_back(at);
            } else {
                add(was);
                // A change in place, such as a new alpha, draws the same pixels again.
                const Painted& now = next_[i];
                if (!(was.bounds == now.bounds && was.sharp == now.sharp && was.ink == now.ink &&
                      was.inkToOutput == now.inkToOutput))
                    add(now);
            }
        }
        for (size_t i = 0; i < shown_.size(); ++i)
            if (!stillShown[i]) add(shown_[i]);
        // Objects that kept their looks but changed places in the order show again where they are.
        // Most frames keep the order of all of them.
        if (!std::is_sorted(unchangedWas.begin(), unchangedWas.end())) {
            auto kept = inLongestIncreasing(unchangedWas);
            for (size_t k = 0; k < kept.size(); ++k)
                if (!kept[k]) add(next_[unchangedAt[k]]);
        }
        std::erase_if(damage, [](const Change& c) { return c.area.empty(); });
    }
    std::swap(shown_, next_);
    skipped_ = skipped;
    known_ = true;
    return damage;
}

}  // namespace rt
