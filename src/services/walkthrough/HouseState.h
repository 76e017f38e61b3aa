#pragma once
// One moment of a game as the walkthrough's solver sees it: the puzzle flags, the bar, the
// counters, and where the player stands.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace walkthrough {

inline constexpr int kMaxFlags = 256;
inline constexpr int kMaxCounters = 16;
inline constexpr int kItems = 70;

struct Where {
    int view = 0;     // index among the model's views, in the root's frame order
    int closeUp = 0;  // the hotspot whose close-up is open; 0 in the room
    int page = 1;     // the close-up panel's frame; 1 while it is closed

    bool operator==(const Where&) const = default;
};

struct HouseState {
    std::bitset<kMaxFlags> flags;          // MyVar's puzzle flags, in the order of their lists
    std::bitset<kItems + 1> bar;           // item ids held
    std::array<int8_t, kMaxCounters> counters{};  // MyVar's counters, in order, as whole numbers
    Where at;

    bool operator==(const HouseState&) const = default;
};

struct HouseStateHash {
    size_t operator()(const HouseState& s) const;
};

}  // namespace walkthrough
