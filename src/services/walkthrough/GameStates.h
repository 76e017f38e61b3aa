#pragma once
// Where the solver's states come from: a saved record, or the game that runs now.
#include <string>
#include <utility>
#include <vector>

#include "platform/Store.h"
#include "services/walkthrough/HouseModel.h"

namespace walkthrough {

struct RecordReading {
    HouseState state;
    std::string fault;  // empty when the record reads as a game
};

// The game a saved record continues, read as strictly as the game would want it: a value of the
// wrong kind, a bar that names no item or one twice, or a bar that contradicts the flags (an item
// both in the bar and still in the house, or in the bar after its use) is a fault.
RecordReading stateFromRecord(const HouseModel& model, const std::vector<std::pair<std::string, rt::Value>>& entries);

// What in a state cannot be: an item in the bar that the flags keep in the house, or that its
// use took away; empty when nothing.
std::string contradiction(const HouseModel& model, const HouseState& s);

// The game in play right now: its flags, its bar, its view, close-up and panel page.
HouseState liveState(const HouseModel& model);

}  // namespace walkthrough
