#pragma once
// Watches a game in play for the faults no sequence of player input may cause.
#include <optional>
#include <string>
#include <vector>

// What the watch looks at, read from the game at one moment.
struct GameMoment {
    double now = 0;  // ms of the game's clock
    const std::vector<int>& inventory;
    bool inputLocked = false;  // the root's children take no pointer input
    bool tweenRunning = false;
};

class InvariantWatch {
public:
    // Longest time input may stay locked while nothing moves.
    static constexpr double kQuietLockLimitMs = 10000;

    // Remembers the puzzle flags as they stand.
    InvariantWatch();

    // The first rule the moment breaks, told for a person; nothing when all hold.
    std::optional<std::string> check(const GameMoment& moment);
    // A relaunched game runs on a new clock.
    void clockRestarted() { quietLockSince_.reset(); }

private:
    std::optional<std::string> puzzleFlagWentBack();
    std::vector<bool> flags_;
    std::optional<double> quietLockSince_;
};
