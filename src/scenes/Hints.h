#pragma once
// Hint clips: a clue that, once on screen, lets the puzzle that needs it accept its answer.
#include <span>

#include "platform/MovieClip.h"

namespace rt {
class Runtime;
}

// A hint clip's class and the flag it sets.
struct HintRow {
    const char* className;
    bool* seen;
};
// The three clues in the rooms, one face of the smiley lock each.
std::span<const HintRow> hintClips();

// Plays by itself when shown; its frame 2 records that the clue was seen.
class HintClip : public rt::MovieClip {
public:
    static constexpr int kSeenFrame = 2;

    explicit HintClip(bool& seen);
};

// Binds the hint classes and declares the frames they rely on.
void registerHints(rt::Runtime& runtime);
