// A* over the house's states. The bound on the steps still to come adds up, for each kind of step,
// what any way out must still take:
// - works: every work that every way out needs is one step (shown on the relaxed house, where
//   what was reached once stays reached);
// - moves into a close-up or onto a page of the panel: for each such place, at least as many as
//   a chain of needed works that must follow one another (one needs what the other gives) enters
//   it, read from where the player stands.
//
// Two rules keep the search small without losing a shortest route:
// - Where the player stands, a needed work is done at once: later it costs the same step, and no
//   work of the house undoes another.
// - The player moves only where a work can be done on arrival (or a clue comes into view): a move
//   made before that can always wait until it is.
#include "services/walkthrough/Solver.h"

#include <algorithm>
#include <queue>
#include <set>
#include <unordered_map>

#include "inventory/Panel.h"

namespace walkthrough {

namespace {


bool isWork(StepKind kind) {
    return kind == StepKind::Take || kind == StepKind::Tap || kind == StepKind::Use || kind == StepKind::Code;
}

Place placeOf(const HouseState& s) {
    if (s.at.page != ItemPanel::kClosed) return {PlaceKind::Page, -1, 0, s.at.page};
    if (s.at.closeUp) return {PlaceKind::CloseUp, s.at.view, s.at.closeUp};
    return {PlaceKind::Room, s.at.view};
}

// The relaxed house: what has been reached once stays reached.
struct Relaxed {
    std::bitset<kMaxFlags> flags;
    std::bitset<kItems + 1> items;

    bool holds(const std::vector<Lit>& lits) const {
        for (const Lit& l : lits) {
            if (l.kind == Lit::Kind::Flag && l.value && !flags[l.index]) return false;
            if (l.kind == Lit::Kind::Item && l.value && !items[l.index]) return false;
        }
        return true;
    }
    // True when something new was reached.
    bool apply(const std::vector<Effect>& effects) {
        bool grew = false;
        for (const Effect& e : effects) {
            if (!holds(e.when)) continue;
            for (const Change& c : e.changes) {
                if (c.kind == Change::Kind::SetFlag && c.value && !flags[c.index]) grew = flags[c.index] = true;
                if (c.kind == Change::Kind::AddItem && !items[c.index]) grew = items[c.index] = true;
            }
        }
        return grew;
    }
};

}  // namespace

struct Solver::Needs {
    std::vector<bool> needed;  // per action
    bool neededOnly = false;   // the needed works alone reach the escape
    std::vector<int> order;    // the needed actions, each after those it must follow
    std::vector<std::vector<int>> after;  // per action: the needed actions it must follow

    // The close-ups and the pages needed actions lie in, numbered from 0; per action, the one it
    // lies in, kLeaves where it is done elsewhere (so the player leaves the place), or
    // kPassesThrough where doing it does not leave the place (a page's work over a close-up).
    static constexpr int kLeaves = -1, kPassesThrough = -2;
    int closeUps = 0, pages = 0;
    std::vector<int> closeUpOf, pageOf;
    std::vector<int> closeUpKeys, pageKeys;  // the place of each number
    int closeUpIndex(const HouseState& s) const {
        if (!s.at.closeUp) return -1;
        auto it = std::find(closeUpKeys.begin(), closeUpKeys.end(), s.at.view * 16 + s.at.closeUp);
        return it == closeUpKeys.end() ? -1 : static_cast<int>(it - closeUpKeys.begin());
    }
    int pageIndex(const HouseState& s) const {
        auto it = std::find(pageKeys.begin(), pageKeys.end(), s.at.page);
        return it == pageKeys.end() ? -1 : static_cast<int>(it - pageKeys.begin());
    }
};

Solver::RelaxedRun Solver::relaxed(const HouseState& start, const std::function<bool(int)>& allowed,
                                   bool toTheEnd) const {
    const auto& instances = model_.instances();
    const auto& actions = model_.actions();
    const auto& views = model_.views();
    RelaxedRun run;
    run.reachedAt.assign(actions.size(), -1);
    Relaxed r{start.flags, start.bar};
    for (int round = 0, grew = 1; grew && (toTheEnd || !r.flags[model_.goalFlag()]); ++round) {
        grew = 0;
        const auto routes = model_.routesFrom(start.at.view, r.flags);
        std::vector<bool> viewReached(views.size(), false);
        for (size_t v = 0; v < views.size(); ++v)
            viewReached[v] = static_cast<int>(v) == start.at.view || !routes[v].empty();
        std::set<int> pages{start.at.page};
        for (int item = 1; item <= kItems; ++item)
            if (r.items[item])
                for (int page : model_.pagesOf(item)) pages.insert(page);
        auto placeReached = [&](const Place& p) {
            if (p.kind == PlaceKind::Page) return pages.count(p.page) > 0;
            if (!viewReached[p.view]) return false;
            return p.kind == PlaceKind::Room || r.holds(model_.hotspotWakes(p.view, p.hotspot));
        };
        // The stations each instance may come to, along its chain.
        std::vector<std::vector<bool>> stationReached(instances.size());
        for (size_t i = 0; i < instances.size(); ++i) {
            const Instance& in = instances[i];
            stationReached[i].assign(in.stations.size(), false);
            bool shown = placeReached(in.place);
            if (shown && in.parent >= 0) {
                shown = false;
                for (int ps : in.parentStations) shown = shown || stationReached[in.parent][ps];
            }
            for (int at = 0, guard = 0; shown && guard <= static_cast<int>(in.stations.size()); ++guard) {
                stationReached[i][at] = true;
                const Station& st = in.stations[at];
                if (st.next < 0 || !r.holds(st.skip)) break;
                at = st.next;
            }
        }
        for (size_t a = 0; a < actions.size(); ++a) {
            const Action& action = actions[a];
            // What is done stays done: an item taken and lost is not there to take again.
            if (!allowed(static_cast<int>(a)) || done(start, action)) continue;
            bool here = action.instance < 0 ? viewReached[action.place.view]
                                            : stationReached[action.instance][action.station];
            if (!here || !r.holds(action.pre)) continue;
            if (run.reachedAt[a] < 0) run.reachedAt[a] = round;
            if (r.apply(action.effects)) grew = 1;
        }
        for (int page : pages)
            if (r.apply(model_.closingEffects(page))) grew = 1;
    }
    run.escaped = r.flags[model_.goalFlag()];
    return run;
}

std::shared_ptr<const Solver::Needs> Solver::needsFrom(const HouseState& start) const {
    const auto& actions = model_.actions();
    const int n = static_cast<int>(actions.size());
    auto made = std::make_shared<Needs>();
    Needs& needs = *made;
    needs.needed.assign(n, false);
    needs.after.assign(n, {});
    const RelaxedRun all = relaxed(start, [](int) { return true; }, true);
    // Left out one at a time: what can no longer be reached needed it first.
    std::vector<std::vector<int>> unreachedWithout(n);
    for (int a = 0; a < n; ++a) {
        if (done(start, actions[a]) || all.reachedAt[a] < 0) continue;
        RelaxedRun without = relaxed(start, [a](int b) { return b != a; }, true);
        needs.needed[a] = !without.escaped;
        for (int b = 0; b < n; ++b)
            if (b != a && all.reachedAt[b] >= 0 && without.reachedAt[b] < 0) unreachedWithout[a].push_back(b);
    }
    // The relaxed house holds a counted item once and for all, so one unit seems to serve every
    // use. Each use takes a unit of its own: when the needed uses are as many as the units still
    // to take, every one of them is needed.
    for (int item = 1; item <= kItems; ++item) {
        std::vector<int> units;
        int uses = 0, held = 0;
        for (int a = 0; a < n; ++a) {
            const Action& action = actions[a];
            if (action.item != item) continue;
            if (action.kind == StepKind::Take && action.doneCounter >= 0 && !done(start, action)) units.push_back(a);
            for (const Lit& l : action.pre)
                if (action.kind == StepKind::Use && l.kind == Lit::Kind::CounterAtLeast && needs.needed[a]) {
                    ++uses;
                    held = start.counters[l.index];
                }
        }
        if (!units.empty() && uses - held >= static_cast<int>(units.size()))
            for (int a : units) needs.needed[a] = true;
    }
    for (int a = 0; a < n; ++a)
        if (needs.needed[a]) {
            needs.order.push_back(a);
            for (int b : unreachedWithout[a])
                if (needs.needed[b]) needs.after[b].push_back(a);
        }
    // Only the nearest: a chain through one that is done is a chain of done ones before it.
    std::vector<std::vector<bool>> before(n, std::vector<bool>(n, false));
    for (int b = 0; b < n; ++b)
        for (int a : needs.after[b]) before[b][a] = true;
    for (int b = 0; b < n; ++b) {
        std::vector<int> nearest;
        for (int a : needs.after[b]) {
            bool throughAnother = false;
            for (int c : needs.after[b]) throughAnother = throughAnother || (c != a && before[c][a]);
            if (!throughAnother) nearest.push_back(a);
        }
        needs.after[b] = nearest;
    }
    std::stable_sort(needs.order.begin(), needs.order.end(),
                     [&](int a, int b) { return all.reachedAt[a] < all.reachedAt[b]; });
    needs.closeUpOf.assign(n, Needs::kLeaves);
    needs.pageOf.assign(n, Needs::kLeaves);
    auto number = [](std::vector<int>& keys, int key) {
        auto it = std::find(keys.begin(), keys.end(), key);
        if (it != keys.end()) return static_cast<int>(it - keys.begin());
        keys.push_back(key);
        return static_cast<int>(keys.size() - 1);
    };
    for (int a : needs.order) {
        const Place& p = actions[a].place;
        if (p.kind == PlaceKind::Page) {
            needs.pageOf[a] = number(needs.pageKeys, p.page);
            needs.closeUpOf[a] = Needs::kPassesThrough;
        } else if (p.kind == PlaceKind::CloseUp) {
            needs.closeUpOf[a] = number(needs.closeUpKeys, p.view * 16 + p.hotspot);
        }
    }
    needs.closeUps = static_cast<int>(needs.closeUpKeys.size());
    needs.pages = static_cast<int>(needs.pageKeys.size());
    needs.neededOnly =
        relaxed(start, [&](int a) { return actions[a].automatic || needs.needed[a]; }, false).escaped;
    return made;
}

std::vector<bool> Solver::neededActions(const HouseState& start) const { return needsFrom(start)->needed; }

bool Solver::done(const HouseState& s, const Action& a) const {
    if (a.doneFlag >= 0) return s.flags[a.doneFlag];
    if (a.doneCounter >= 0) return s.counters[a.doneCounter] >= 1;
    // What happens by itself is done once all it sets is set.
    for (const Effect& e : a.effects)
        for (const Change& c : e.changes)
            if (e.when.empty() && c.kind == Change::Kind::SetFlag && !s.flags[c.index]) return false;
    return true;
}

int Solver::lowerBound(const HouseState& s, const Needs& needs) const {
    const auto& actions = model_.actions();
    int works = 0;
    for (int a : needs.order)
        if (!done(s, actions[a]) && !actions[a].automatic) ++works;
    // Each entry into a close-up is an Open, each onto a page an Examine. A close-up (a page) is
    // entered at least as often as some chain of needed actions still to come enters it: a chain
    // whose actions must follow one another, read from where the player stands.
    int moves = 0;
    for (int kind = 0; kind < 2; ++kind) {
        const auto& placeOf = kind == 0 ? needs.closeUpOf : needs.pageOf;
        const int places = kind == 0 ? needs.closeUps : needs.pages;
        const int here = kind == 0 ? needs.closeUpIndex(s) : needs.pageIndex(s);
        // Per action and place: the most entries into the place along a chain ending at the action,
        // with the chain standing in the place (in) or elsewhere (out); -1 for none.
        static thread_local std::vector<int8_t> in, out;
        in.assign(actions.size() * places, -1);
        out.assign(actions.size() * places, -1);
        std::vector<int8_t> most(places, -1);
        // A chain may start where the player stands.
        static thread_local std::vector<int8_t> startIn, startOut;
        startIn.assign(places, -1);
        startOut.assign(places, 0);
        if (here >= 0) {
            startIn[here] = 0;
            startOut[here] = -1;
        }
        for (int a : needs.order) {
            if (done(s, actions[a])) continue;
            int8_t* myIn = &in[a * places];
            int8_t* myOut = &out[a * places];
            auto take = [&](const int8_t* fromIn, const int8_t* fromOut) {
                for (int p = 0; p < places; ++p) {
                    const int8_t before = std::max(fromIn[p], fromOut[p]);
                    if (placeOf[a] == Needs::kPassesThrough) {
                        myIn[p] = std::max(myIn[p], fromIn[p]);
                        myOut[p] = std::max(myOut[p], fromOut[p]);
                    } else if (placeOf[a] == p) {
                        myIn[p] = std::max<int8_t>(myIn[p], std::max<int8_t>(fromIn[p], fromOut[p] < 0 ? -1 : fromOut[p] + 1));
                    } else {
                        myOut[p] = std::max(myOut[p], before);
                    }
                }
            };
            take(startIn.data(), startOut.data());
            for (int before : needs.after[a])
                if (!done(s, actions[before])) take(&in[before * places], &out[before * places]);
            for (int p = 0; p < places; ++p) most[p] = std::max({most[p], myIn[p], myOut[p]});
        }
        for (int8_t m : most) moves += std::max<int>(0, m);
    }
    return works + moves;
}

std::vector<HouseModel::Next> Solver::worthTaking(const HouseState& s, const Needs& needs) const {
    const auto& actions = model_.actions();
    std::vector<HouseModel::Next> all = model_.next(s);
    auto worth = [&](const Step& step) {
        if (!isWork(step.kind)) return true;
        return needs.needed[step.action] || !needs.neededOnly;
    };
    // A needed work right here, one that keeps the player where they are if there is one.
    const Place here = placeOf(s);
    const HouseModel::Next* local = nullptr;
    for (const HouseModel::Next& n : all) {
        if (!isWork(n.step.kind) || !needs.needed[n.step.action] || !(actions[n.step.action].place == here)) continue;
        bool stays = n.state.at == s.at;
        if (!local || (stays && !(local->state.at == s.at))) local = &n;
    }
    if (local) return {*local};

    auto arrivalDoesSomething = [&](const HouseState& t) {
        for (int a : model_.worksHere(t))
            if (needs.needed[a] || !needs.neededOnly) return true;
        // Something needed happened by itself as it came into view: a clue seen.
        for (size_t a = 0; a < actions.size(); ++a)
            if (needs.needed[a] && actions[a].automatic && done(t, actions[a]) && !done(s, actions[a])) return true;
        return false;
    };
    std::vector<HouseModel::Next> out;
    for (const HouseModel::Next& n : all) {
        switch (n.step.kind) {
            case StepKind::Open:
            case StepKind::Examine:
                if (arrivalDoesSomething(n.state)) out.push_back(n);
                break;
            case StepKind::Go:
            default:
                if (worth(n.step)) out.push_back(n);
        }
    }
    return out;
}

std::optional<Route> Solver::search(const HouseState& start, const Needs& needs, int boundWeight,
                                    size_t allowance) const {
    struct Node {
        HouseState state;
        int parent;
        Step step;
        int g;
    };
    std::vector<Node> nodes;
    std::unordered_map<HouseState, int, HouseStateHash> best;
    using Entry = std::tuple<int, int, int>;  // f, -g, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    nodes.push_back({start, -1, {StepKind::Go}, 0});
    best[start] = 0;
    open.push({boundWeight * lowerBound(start, needs), 0, 0});
    ranOut_ = false;
    while (!open.empty()) {
        auto [f, negG, id] = open.top();
        open.pop();
        const int g = -negG;
        if (boundWeight == 1) proven_ = f;
        if (allowance && expanded_ >= allowance) {
            ranOut_ = true;
            return std::nullopt;
        }
        const HouseState s = nodes[id].state;
        if (best[s] < g) continue;
        if (model_.escaped(s)) {
            Route route;
            for (int n = id; nodes[n].parent >= 0; n = nodes[n].parent) {
                route.steps.push_back(nodes[n].step);
                route.states.push_back(nodes[n].state);
            }
            std::reverse(route.steps.begin(), route.steps.end());
            std::reverse(route.states.begin(), route.states.end());
            return route;
        }
        ++expanded_;
        for (HouseModel::Next& n : worthTaking(s, needs)) {
            auto it = best.find(n.state);
            if (it != best.end() && it->second <= g + 1) continue;
            best[n.state] = g + 1;
            nodes.push_back({n.state, id, n.step, g + 1});
            open.push({g + 1 + boundWeight * lowerBound(n.state, needs), -(g + 1), static_cast<int>(nodes.size() - 1)});
        }
    }
    return std::nullopt;
}

std::optional<Route> Solver::solve(const HouseState& start, const Needs* earlier) const {
    expanded_ = 0;
    if (model_.escaped(start)) return Route{};
    if (!relaxed(start, [](int) { return true; }, false).escaped) return std::nullopt;
    std::shared_ptr<const Needs> own = earlier ? nullptr : needsFrom(start);
    const Needs& needs = earlier ? *earlier : *own;
    std::optional<Route> route = search(start, needs, 1, allowance_);
    if (route) {
        route->atLeast = static_cast<int>(route->steps.size());
        return route;
    }
    if (!ranOut_) return std::nullopt;
    // Out of allowance: a short route, with what was proven about the shortest.
    const int atLeast = proven_;
    route = search(start, needs, 2, allowance_);
    if (!route) route = search(start, needs, 8, 0);
    if (route) {
        route->shortest = static_cast<int>(route->steps.size()) <= atLeast;
        route->atLeast = atLeast;
    }
    return route;
}

std::optional<Route> Solver::anyRoute(const HouseState& start, const Needs* earlier) const {
    expanded_ = 0;
    if (model_.escaped(start)) return Route{};
    if (!relaxed(start, [](int) { return true; }, false).escaped) return std::nullopt;
    // Any way out will do: the bound weighed heavily makes the search run straight for it.
    std::shared_ptr<const Needs> own = earlier ? nullptr : needsFrom(start);
    std::optional<Route> route = search(start, earlier ? *earlier : *own, 8, 0);
    if (route) route->shortest = false;
    return route;
}

}  // namespace walkthrough
