#pragma once
// A route as a script for the headless runner: the taps and drags a player makes for each step,
// and after each what the step must have changed in the game.
#include <string>
#include <vector>

#include "services/walkthrough/Solver.h"

namespace walkthrough {

// The runner's lines for one step taken from `before`, the settling between them included.
std::vector<std::string> stepCommands(const HouseModel& model, const Step& step, const HouseState& before);
// The lines that check what the step from `before` to `after` changed.
std::vector<std::string> stepChecks(const HouseModel& model, const HouseState& before, const HouseState& after);
// A new game from the splash, then every step of a route from it, each checked; with `snapshots`,
// a snapshot "step-N" after step N. It ends on the end page.
std::string runnerScript(const HouseModel& model, const Route& route, bool snapshots);

}  // namespace walkthrough
