#pragma once
// Shortest routes through the house: from any state, the fewest player steps to the escape, or
// the proof that there is no way out.
#include <functional>
#include <optional>
#include <vector>

#include "services/walkthrough/HouseModel.h"

namespace walkthrough {

struct Route {
    std::vector<Step> steps;
    std::vector<HouseState> states;  // the state after each step
};

class Solver {
public:
    explicit Solver(const HouseModel& model) : model_(model) {}

    // A shortest route from `start` to the escape; nothing when the escape cannot be reached.
    // An escaped start has the empty route.
    std::optional<Route> solve(const HouseState& start) const;
    // Some route to the escape, found quickly, not always the shortest.
    std::optional<Route> anyRoute(const HouseState& start) const;

    // The actions every way out from `start` must still take (the works, and the clues that must
    // come into view), shown on the relaxed house: what was reached once stays reached.
    std::vector<bool> neededActions(const HouseState& start) const;
    // States looked at by the last search, for the benchmark and the notes.
    size_t lastExpanded() const { return expanded_; }

private:
    struct Needs;
    struct RelaxedRun {
        bool escaped = false;
        std::vector<int> reachedAt;  // per action: the round it could first be taken in, -1 never
    };
    RelaxedRun relaxed(const HouseState& start, const std::function<bool(int)>& allowed, bool toTheEnd) const;
    Needs needsFrom(const HouseState& start) const;
    int lowerBound(const HouseState& s, const Needs& needs) const;
    bool done(const HouseState& s, const Action& a) const;
    std::vector<HouseModel::Next> worthTaking(const HouseState& s, const Needs& needs) const;
    std::optional<Route> search(const HouseState& start, const Needs& needs, int boundWeight) const;

    const HouseModel& model_;
    mutable size_t expanded_ = 0;
};

}  // namespace walkthrough
