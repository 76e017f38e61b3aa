#pragma once
// Where each item of the house is, told by the puzzle state alone: still in the house, in the
// bar, or used up. A continued game must agree with its bar on every item.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

// An item that is handed out, the state that says it has left the house, and what is true once it
// has left the bar for good: the flag its use sets, or what the pickup reaction that retires it
// waits for (all of the named ones). The batteries (9) are counted apart.
struct ItemWhereabouts {
    int item;
    const char* handedOut;
    std::array<const char*, 3> usedUpWhen;  // unnamed entries pad
};
std::span<const ItemWhereabouts> itemWhereabouts();

// The first item that the bar and the house disagree on, told for a person; nothing when each
// item is in exactly one place: in the house, in the bar, or used up.
std::optional<std::string> whereaboutsFault(const std::vector<int>& bar);
