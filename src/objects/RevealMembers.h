#pragma once
// The rows of every object of the house that opens in stages (RevealMembers.cpp), and the hooks
// that the rows of the few members that do one more thing point at.
#include <span>

#include "objects/RevealClip.h"

namespace objects {

std::span<const RevealMember> revealMembers();

// The root sends the hook back to the bar, or uses it up once both its uses are done.
void handBackTheHook(RevealClip& clip);
// The mended pipe wakes the kitchen's hotspots that wait for it.
void refreshViewHotspots(RevealClip& clip);
// The padlock falls off and the view goes back to the room, where the door now stands open.
void closeCloseUp(RevealClip& clip);
// The front door starts to open: play ends.
void beginEscape(RevealClip& door);
void showEndPage(RevealClip& door);

}  // namespace objects
