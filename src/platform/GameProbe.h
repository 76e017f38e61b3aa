#pragma once
// What tools may read of a running game without knowing it: where its inventory bar lies, and its
// flags, inventory, score and clock.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Store.h"

namespace rt {

class GameState {
public:
    virtual ~GameState() = default;
    // A state field by name (a boolean or a number); nothing when there is no such field.
    virtual std::optional<Value> flag(const std::string& name) const = 0;
    virtual std::vector<int> inventory() const = 0;  // newest first
    virtual int score() const = 0;
    virtual std::string clockText() const = 0;
    // True while the game shows something that must end before it is settled (an ad break,
    // an advertisement on screen).
    virtual bool busy() const = 0;
};

class GameProbe {
public:
    virtual ~GameProbe() = default;
    // The path from the root of item `item`'s clip in the inventory bar.
    virtual std::string barItemPath(int item) const = 0;
    // The paths of the bar's arrows: the first moves the list up, bringing later items into view.
    virtual std::array<std::string, 2> barArrowPaths() const = 0;
    // The game's state; null for content that has none.
    virtual const GameState* state() const = 0;
};

}  // namespace rt
