// The solver over the real house: its route from a new game is made of steps the house offers,
// escapes, and no way is shorter; what every way out needs; and the page's sections it points at.
#include <deque>
#include <unordered_map>

#include "House.h"
#include "services/walkthrough/WalkthroughPage.h"

namespace {

using namespace walkthrough;

// The fewest steps to the escape by plain breadth-first search over every step the house offers,
// without any of the solver's rules; -1 when there is none within `depth`.
int fewestSteps(const HouseState& start, int depth) {
    const HouseModel& m = House::model();
    std::unordered_map<HouseState, int, HouseStateHash> seen{{start, 0}};
    std::deque<HouseState> queue{start};
    while (!queue.empty()) {
        HouseState s = queue.front();
        queue.pop_front();
        int d = seen[s];
        if (m.escaped(s)) return d;
        if (d == depth) continue;
        for (const HouseModel::Next& n : m.next(s))
            if (seen.emplace(n.state, d + 1).second) queue.push_back(n.state);
    }
    return -1;
}

TEST_F(House, ANewGamesRouteIsMadeOfStepsTheHouseOffersAndEscapes) {
    const Route& route = newGameRoute();
    ASSERT_FALSE(route.steps.empty());
    EXPECT_TRUE(route.shortest);
    HouseState at = model().newGame();
    for (size_t i = 0; i < route.steps.size(); ++i) {
        bool offered = false;
        for (const HouseModel::Next& n : model().next(at))
            offered = offered || (n.step == route.steps[i] && n.state == route.states[i]);
        ASSERT_TRUE(offered) << "step " << i + 1;
        EXPECT_FALSE(model().escaped(route.states[i]) && i + 1 < route.steps.size()) << "out before the end";
        at = route.states[i];
    }
    EXPECT_TRUE(model().escaped(at));
}

TEST_F(House, NoWayOutIsShorterThanTheSolversFromStatesNearTheEnd) {
    const Route& route = newGameRoute();
    Solver solver(model());
    for (int left : {5, 9}) {
        const HouseState& from = route.states[route.steps.size() - left - 1];
        auto shortest = solver.solve(from);
        ASSERT_TRUE(shortest);
        EXPECT_EQ(static_cast<int>(shortest->steps.size()), left);
        EXPECT_EQ(fewestSteps(from, left), left) << left << " steps before the end";
    }
}

TEST_F(House, EveryStateOfTheRouteHasTheRestOfItForItsShortestWay) {
    const Route& route = newGameRoute();
    Solver solver(model());
    for (size_t k = 0; k < route.steps.size(); k += 17) {
        auto rest = solver.solve(route.states[k]);
        ASSERT_TRUE(rest);
        EXPECT_TRUE(rest->shortest);
        EXPECT_EQ(rest->steps.size(), route.steps.size() - k - 1) << "after step " << k + 1;
    }
}

TEST_F(House, AnEscapedGameHasNoStepsLeft) {
    HouseState out = model().newGame();
    out.flags[model().goalFlag()] = true;
    auto route = Solver(model()).solve(out);
    ASSERT_TRUE(route);
    EXPECT_TRUE(route->steps.empty());
}

TEST_F(House, AnItemTakenAndLostLeavesNoWayOut) {
    HouseState lost = model().newGame();
    lost.flags[flag("wood_taken")] = true;  // neither in the bar nor laid in the fireplace
    EXPECT_FALSE(Solver(model()).solve(lost));
    EXPECT_FALSE(Solver(model()).anyRoute(lost));
}

TEST_F(House, EveryWayOutNeedsTheLocksWorksButNotTheShortcutDoors) {
    auto needed = Solver(model()).neededActions(model().newGame());
    struct Case {
        const char* part;
        int item;
        bool needed;
    } cases[] = {
        {"Symbol98_417", 0, true},                      // the hand lock, last of all
        {"dor6.dor.m1.box.hit", 49, true},              // a soap into the bath, for the number lock's code
        {"panel.box.round_1", 9, true},                 // both batteries: each slot takes one
        {"panel.box.round_2", 9, true},
        {"dor1.dor.m5.box.hit", 4, false},              // the key's door: the study's Up arrow leads there too
        {"dor5.dor.m1.box.hit", 29, false},             // the padlock's door: the hall's Right arrow too
        {"Symbol2_71", 0, false},                       // the shape lock opens only the way to the key
        {"dor1.dor.wheel", 0, false},
    };
    for (const Case& c : cases) {
        int a = actionAt(c.part, c.item);
        ASSERT_GE(a, 0) << c.part;
        EXPECT_EQ(needed[a], c.needed) << c.part;
    }
}

TEST_F(House, ThePageOpensAtTheNextStepOfAPlayerOnItsWay) {
    const Route& page = newGameRoute();
    const HouseState start = model().newGame();
    Solver solver(model());
    EXPECT_EQ(pageStepFor(start, page, start, *solver.solve(start)), 1);
    for (size_t k = 0; k + 1 < page.steps.size(); k += 23) {
        auto rest = solver.solve(page.states[k]);
        ASSERT_TRUE(rest);
        EXPECT_EQ(pageStepFor(start, page, page.states[k], *rest), static_cast<int>(k) + 2) << "after step " << k + 1;
    }
    EXPECT_EQ(pageStepFor(start, page, page.states.back(), Route{}), 0) << "out: the page's top";
}

TEST_F(House, APlayerOffThePagesWayIsSentToTheSectionOfTheirNextWork) {
    const Route& page = newGameRoute();
    const HouseState start = model().newGame();
    // A detour the page does not take: the toy wheel picked up, standing in the study.
    HouseState off = start;
    off.flags[flag("wheel_taken")] = true;
    off.bar[1] = true;
    off.at = {model().viewOfLabel("f1"), 0, 1};
    auto rest = Solver(model()).solve(off);
    ASSERT_TRUE(rest);
    int section = pageStepFor(start, page, off, *rest);
    ASSERT_GE(section, 1);
    size_t work = 0;
    while (rest->steps[work].kind == StepKind::Open || rest->steps[work].kind == StepKind::Go ||
           rest->steps[work].kind == StepKind::Examine)
        ++work;
    size_t workOnPage = std::find(page.steps.begin(), page.steps.end(), rest->steps[work]) - page.steps.begin();
    ASSERT_LT(workOnPage, page.steps.size());
    EXPECT_LE(section, static_cast<int>(workOnPage) + 1);
    for (int k = section - 1; k < static_cast<int>(workOnPage); ++k)
        EXPECT_NE(page.steps[k].kind, StepKind::Take) << "only moves lead to the work, step " << k + 1;
}

TEST(PageAddress, IsAFileAddressUnderAFolderAndRelativeUnderAUrl) {
    struct Case {
        std::string base;
        int step;
        std::string address;
    } cases[] = {
        {"/opt/escape house/content", 12, "file:///opt/escape%20house/content/walkthrough/index.html#step-12"},
        {"/content/", 1, "file:///content/walkthrough/index.html#step-1"},
        {"", 3, "walkthrough/index.html#step-3"},
        {"play", 0, "play/walkthrough/index.html"},
        {"https://example.com/game/", 2, "https://example.com/game/walkthrough/index.html#step-2"},
    };
    for (const Case& c : cases) EXPECT_EQ(pageAddress(c.base, c.step), c.address) << c.base;
}

}  // namespace
