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

// Returns the stage area of what it painted.
Rect DamageTracker::collect(const DisplayObject& o, const From& from, const Describe& describe) {
    // Hidden, it paints nothing and was not kept as a subtree: looking it up would miss.
    if (!o.visible() || !(o.alpha() > 0)) return {};
    bool holds = !o.children().empty();
    size_t subtree = nextSubtrees_.size();
    if (holds && reuse(o, from)) return nextSubtrees_[subtree].area;
    From inner{from.toStage * o.localMatrix(), from.alpha * std::min(1.0, o.alpha()), from.context, from.filtered,
               from.clip};
    const Matrix& m = inner.toStage;
    if (!m.finite()) return {};
    if (const auto& c = o.clipRect()) {
        inner.clip = inner.clip.intersected(m.applyBounds(*c));
        if (inner.clip.empty()) return {};
        inner.context =
            mixDouble(mixDouble(mixDouble(mixDouble(mix(inner.context, o.serial()), c->x), c->y), c->width), c->height);
    }
    if (!o.filters().empty()) {
        inner.filtered = true;
        inner.context = mix(inner.context, o.serial());
        for (auto& f : o.filters()) inner.context = mix(inner.context, static_cast<uint64_t>(std::hash<std::string>{}(f)));
    }
    if (holds) nextSubtrees_.push_back({o.serial(), o.subtreeRevision(), from, next_.size(), 0, 0, {}});
    Rect area;
    bool picture = o.asPicture() != nullptr;
    if (picture || o.asText()) {
        next_.push_back({&o, o.serial(), m, inner.alpha, o.contentRevision(), inner.context,
                         inner.clip.intersected(m.applyBounds(o.contentBounds())), inner.filtered, picture,
                         false, nullptr, {}});
        // Looking as it did in the same place of the last frame, it is described as it was then.
        Painted& now = next_.back();
        area = now.bounds;
        size_t at = next_.size() - 1;
        if (known_ && at < shown_.size() && shown_[at] == now) {
            const Painted& was = shown_[at];
            now.sharp = was.sharp;
            now.ink = was.ink;
            now.inkToOutput = was.inkToOutput;
        } else {
            describe(now);
        }
    }
    for (auto& c : o.children()) area = area.united(collect(*c, inner, describe));
    if (holds) {
        Subtree& kept = nextSubtrees_[subtree];
        kept.paintedEnd = next_.size();
        kept.end = nextSubtrees_.size();
        kept.area = area;
    }
    return area;
}

// A subtree that nothing changed in, given what it was given last time, paints what it painted
// then: that is taken over without a walk through it.
bool DamageTracker::reuse(const DisplayObject& o, const From& from) {
    if (!known_) return false;
    size_t at = subtreeBefore(o.serial());
    if (at == SIZE_MAX) return false;
    const Subtree& was = subtrees_[at];
    if (was.revision != o.subtreeRevision() || !(was.from == from)) {
        cursor_ = at + 1;
        return false;
    }
    size_t painted = next_.size(), subtrees = nextSubtrees_.size();
    if (was.paintedEnd > was.paintedBegin)
        takenOver_.push_back({painted, was.paintedBegin, was.paintedEnd - was.paintedBegin});
    next_.insert(next_.end(), shown_.begin() + was.paintedBegin, shown_.begin() + was.paintedEnd);
    nextSubtrees_.insert(nextSubtrees_.end(), subtrees_.begin() + at, subtrees_.begin() + was.end);
    // Most subtrees lie where they lay: then their places need no moving.
    if (painted != was.paintedBegin || subtrees != at)
        for (size_t k = subtrees; k < nextSubtrees_.size(); ++k) {
            Subtree& s = nextSubtrees_[k];
            s.paintedBegin = s.paintedBegin - was.paintedBegin + painted;
            s.paintedEnd = s.paintedEnd - was.paintedBegin + painted;
            s.end = s.end - at + subtrees;
        }
    cursor_ = was.end;
    return true;
}

// Where the last update's walk met this object; most walks meet the objects in the same order.
size_t DamageTracker::subtreeBefore(uint64_t serial) {
    if (cursor_ < subtrees_.size() && subtrees_[cursor_].serial == serial) return cursor_;
    if (subtreeAt_.empty())
        for (size_t k = 0; k < subtrees_.size(); ++k) subtreeAt_.emplace(subtrees_[k].serial, k);
    auto it = subtreeAt_.find(serial);
    return it == subtreeAt_.end() ? SIZE_MAX : it->second;
}

std::vector<DamageTracker::Change> DamageTracker::update(const DisplayObject& stage, const Covers& covers,
                                                         const Describe& describe) {
    next_.clear();
    nextSubtrees_.clear();
    subtreeAt_.clear();
    takenOver_.clear();
    cursor_ = 0;
    Rect whole = stage.contentBounds();
    collect(stage, {Matrix{}, 1, 0, false, whole}, describe);
    // Only what reaches over all of the stage can hide it; the renderer judges the rest.
    auto top = std::find_if(next_.rbegin(), next_.rend(), [&](const Painted& p) {
        return p.bounds.intersected(whole) == whole && covers(p);
    });
    covered_ = top != next_.rend();
    size_t skipped = covered_ ? static_cast<size_t>(std::prev(top.base()) - next_.begin()) : 0;
    std::span<const Painted> now = std::span(next_).subspan(skipped), was = painted();
    std::vector<Change> damage;
    auto add = [&damage](const Painted& p) { damage.push_back({p.bounds, p.sharp, p.ink, p.inkToOutput}); };
    if (!known_) {
        damage.push_back({whole, false, nullptr, {}});
    } else {
        // Most frames keep the order: an object is looked up only when another stands in its place.
        std::unordered_map<uint64_t, size_t> before;
        auto shownAt = [&](size_t i) {
            if (i < was.size() && was[i].serial == now[i].serial) return i;
            if (before.empty())
                for (size_t k = 0; k < was.size(); ++k) before.emplace(was[k].serial, k);
            auto it = before.find(now[i].serial);
            return it == before.end() ? SIZE_MAX : it->second;
        };
        std::vector<bool> stillShown(was.size(), false);
        std::vector<size_t> unchangedAt, unchangedWas;
        unchangedAt.reserve(now.size());
        unchangedWas.reserve(now.size());
        // What was taken over whole is as it was, in the last list at a known place.
        auto run = takenOver_.begin();
        for (size_t i = 0; i < now.size(); ++i) {
            while (run != takenOver_.end() && run->now + run->count <= i + skipped) ++run;
            if (run != takenOver_.end() && run->now <= i + skipped && run->was >= skipped_) {
                size_t at = run->was + (i + skipped - run->now) - skipped_;
                if (at < was.size()) {
                    stillShown[at] = true;
                    unchangedAt.push_back(i);
                    unchangedWas.push_back(at);
                    continue;
                }
            }
            size_t at = shownAt(i);
            if (at == SIZE_MAX) {
                add(now[i]);
                continue;
            }
            const Painted& then = was[at];
            stillShown[at] = true;
            if (then == now[i]) {
                unchangedAt.push_back(i);
                unchangedWas.push_back(at);
            } else {
                add(then);
                // A change in place, such as a new alpha, draws the same pixels again.
                if (!(then.bounds == now[i].bounds && then.sharp == now[i].sharp && then.ink == now[i].ink &&
                      then.inkToOutput == now[i].inkToOutput))
                    add(now[i]);
            }
        }
        for (size_t i = 0; i < was.size(); ++i)
            if (!stillShown[i]) add(was[i]);
        // Objects that kept their looks but changed places in the order show again where they are.
        // Most frames keep the order of all of them.
        if (!std::is_sorted(unchangedWas.begin(), unchangedWas.end())) {
            auto kept = inLongestIncreasing(unchangedWas);
            for (size_t k = 0; k < kept.size(); ++k)
                if (!kept[k]) add(now[unchangedAt[k]]);
        }
        std::erase_if(damage, [](const Change& c) { return c.area.empty(); });
    }
    std::swap(shown_, next_);
    std::swap(subtrees_, nextSubtrees_);
    skipped_ = skipped;
    known_ = true;
    return damage;
}

}  // namespace rt
