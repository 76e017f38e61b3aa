#pragma once
// Where each item of the house is, told by the puzzle state alone: still in the house, in the
// bar, or used up. A continued game must agree with its bar on every item.
#include <optional>
#include <string>
#include <vector>

// The first item that the bar and the house disagree on, told for a person; nothing when each
// item is in exactly one place: in the house, in the bar, or used up.
std::optional<std::string> whereaboutsFault(const std::vector<int>& bar);
