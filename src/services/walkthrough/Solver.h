#pragma once
// Shortest routes through the house: from any state, the fewest player steps to the escape, or
// the proof that there is no way out.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "services/walkthrough/HouseModel.h"

namespace walkthrough {

struct Route {
    std::vector<Step> steps;
    std::vector<HouseState> states;  // the state after each step
    // Proven: no route is shorter. When the search ran out of its allowance first, the route is
    // the best it found and `atLeast` the length it proved every route has.
    bool shortest = true;
    int atLeast = 0;
};

class Solver {
public:
    // How many states a search for a shortest route may look at before it settles for a short
    // one: the house's own routes take a few hundred.
    static constexpr size_t kDefaultAllowance = 20000;

    explicit Solver(const HouseModel& model, size_t allowance = kDefaultAllowance)
        : model_(model), allowance_(allowance) {}

    // What every way out of the house needs from a state on, worked out once for it and for every
    // state played on from it.
    struct Needs;
    std::shared_ptr<const Needs> needsFrom(const HouseState& start) const;

    // A shortest route from `start` to the escape; nothing when the escape cannot be reached.
    // An escaped start has the empty route. `earlier`: the needs of a state `start` was played on
    // from, which spares working them out again.
    std::optional<Route> solve(const HouseState& start, const Needs* earlier = nullptr) const;
    // Some route to the escape, found quickly, not always the shortest.
    std::optional<Route> anyRoute(const HouseState& start, const Needs* earlier = nullptr) const;

    // The actions every way out from `start` must still take (the works, and the clues that must
    // come into view), shown on the relaxed house: what was reached once stays reached.
    std::vector<bool> neededActions(const HouseState& start) const;
    // States looked at by the last search, for the benchmark and the notes.
    size_t lastExpanded() const { return expanded_; }

private:
    struct RelaxedRun {
        bool escaped = false;
        std::vector<int> reachedAt;  // per action: the round it could first be taken in, -1 never
    };
    RelaxedRun relaxed(const HouseState& start, const std::function<bool(int)>& allowed, bool toTheEnd) const;
    int lowerBound(const HouseState& s, const Needs& needs) const;
    bool done(const HouseState& s, const Action& a) const;
    std::vector<HouseModel::Next> worthTaking(const HouseState& s, const Needs& needs) const;
    // A* with the bound weighed `boundWeight` times; `allowance` 0 for no limit. Sets `ranOut_`
    // and, at weight 1, `proven_` to the least length any route can have.
    std::optional<Route> search(const HouseState& start, const Needs& needs, int boundWeight, size_t allowance) const;

    const HouseModel& model_;
    size_t allowance_;
    mutable size_t expanded_ = 0;
    mutable bool ranOut_ = false;
    mutable int proven_ = 0;
};

}  // namespace walkthrough
