#pragma once
// The words of a route for a player: each step as an instruction, a nudge that points the way
// without giving it, and the room it belongs to. Names come from content/house-names.json.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "services/walkthrough/HouseModel.h"

namespace walkthrough {

struct LockNames {
    std::string name;
    std::vector<std::string> symbols;  // the symbol of frame k at index k - 1
    std::string clue;
};

struct HouseNames {
    std::map<std::string, std::string> views, arrows, places, parts;
    std::map<int, std::string> items;
    std::map<std::string, LockNames> locks;

    // Reads the names file; throws std::runtime_error naming what is missing or malformed.
    static HouseNames read(const std::filesystem::path& file);
};

// One step in words.
struct StepWords {
    std::string room;    // the room it is taken in
    std::string nudge;   // where to look, without the answer
    std::string answer;  // exactly what to do
};

// A short name of a step that stays the same for the same step in any route ("take:dor1.dor.wood").
std::string stepKey(const HouseModel& model, const Step& step);

class StepWriter {
public:
    StepWriter(const HouseModel& model, HouseNames names) : model_(model), names_(std::move(names)) {}

    // `before` is the state the step is taken from.
    StepWords words(const Step& step, const HouseState& before) const;
    // Every name a step of the house may need is in the file; empty when all are.
    std::vector<std::string> missingNames() const;

private:
    std::string item(int id) const;
    std::string room(int view) const;
    std::string place(const Place& p) const;
    std::string partOf(const Action& a) const;
    std::string way(const HouseState& before, int view) const;
    std::string code(const Action& a) const;
    std::string placeOfInstance(int instance) const;

    const HouseModel& model_;
    HouseNames names_;
};

}  // namespace walkthrough
