// The walkthrough's solver on the real house: a shortest route from a new game (the page's
// route), from half-way along it, and the section the offer opens for a player off its way.
#include <benchmark/benchmark.h>

#include "platform/Library.h"
#include "services/walkthrough/Solver.h"
#include "services/walkthrough/WalkthroughPage.h"

namespace {

using namespace walkthrough;

const HouseModel& house() {
    static rt::Library content;
    static std::optional<HouseModel> model;
    if (!model) {
        content.load(ESCAPE_HOUSE_CONTENT);
        model.emplace(content);
    }
    return *model;
}

void BM_ShortestRouteFromANewGame(benchmark::State& state) {
    Solver solver(house());
    for (auto _ : state) benchmark::DoNotOptimize(solver.solve(house().newGame()));
    state.counters["states"] = static_cast<double>(solver.lastExpanded());
}
BENCHMARK(BM_ShortestRouteFromANewGame)->Unit(benchmark::kMillisecond);

void BM_ShortestRouteFromHalfWay(benchmark::State& state) {
    Solver solver(house());
    auto route = solver.solve(house().newGame());
    const HouseState& halfWay = route->states[route->states.size() / 2];
    for (auto _ : state) benchmark::DoNotOptimize(solver.solve(halfWay));
}
BENCHMARK(BM_ShortestRouteFromHalfWay)->Unit(benchmark::kMillisecond);

// What the offer does when the page opens, with the new game's needs worked out already and the
// allowance the game gives it: a player who picked up the toy wheel and stands in the study.
void BM_SectionForAPlayerOffThePagesWay(benchmark::State& state) {
    Solver full(house());
    const HouseState start = house().newGame();
    auto needs = full.needsFrom(start);
    auto page = full.solve(start, needs.get());
    HouseState off = start;
    for (int f = 0; f < house().flagCount(); ++f)
        if (house().flagName(f) == "wheel_taken") off.flags[f] = true;
    off.bar[1] = true;
    off.at.view = house().viewOfLabel("f1");
    Solver quick(house(), kOfferAllowance);
    for (auto _ : state) {
        auto route = quick.solve(off, needs.get());
        benchmark::DoNotOptimize(pageStepFor(start, *page, off, *route));
    }
}
BENCHMARK(BM_SectionForAPlayerOffThePagesWay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
