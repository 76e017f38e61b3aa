#pragma once
// What tools may read of a running game without knowing it: flags, inventory, score, clock.
#include <optional>
#include <string>
#include <vector>

#include "Store.h"

namespace rt {

class GameProbe {
public:
    virtual ~GameProbe() = default;
    // A state field by name (a boolean or a number); nothing when there is no such field.
    virtual std::optional<Value> flag(const std::string& name) const = 0;
    virtual std::vector<int> inventory() const = 0;  // newest first
    virtual int score() const = 0;
    virtual std::string clockText() const = 0;
    // True while the game shows something that must end before it is settled (an ad break,
    // an advertisement on screen).
    virtual bool busy() const = 0;
};

}  // namespace rt
