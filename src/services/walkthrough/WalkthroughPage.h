#pragma once
// The game's walkthrough page: where it lies, the address of one of its sections, and which
// section holds the player's next step.
#include <string>

#include "services/walkthrough/Solver.h"

namespace walkthrough {

// How many states the offer's search may look at: a player waits for the page, and a short way
// is enough where the shortest takes long to prove.
inline constexpr size_t kOfferAllowance = 400;

// The page (settings::my_VIDEO_ID, shipped in the content folder) at the section of step N ("#step-N"; the page's top for 0). `base` is the
// content folder as the platform gives it: a folder path where pages open as files (the desktop),
// else a URL the page is served under, which may be relative or empty (a browser).
std::string pageAddress(const std::string& base, int step);

// The section of the page, whose route runs from `pageStart`, for a player in `now` who would take
// the route `fromNow`. A player on the page's own way gets its next section; any other, the
// section of their next work, or of the moves on the page that lead to it and are still theirs
// to make. 0 when no step is left.
int pageStepFor(const HouseState& pageStart, const Route& page, const HouseState& now, const Route& fromNow);

}  // namespace walkthrough
