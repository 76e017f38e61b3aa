#pragma once
// An item's clip in the inventory bar (md1..md70), the board's bar clip, and the flying item `called`.
#include "platform/MovieClip.h"

class BarItem : public rt::MovieClip {
public:
    BarItem() { addFrameScript(1, [this] { stop(); }); }
    int id = 0;
};

// The board (item 69) in the bar: its slot pictures d1..d4 show the pieces placed on it.
class Timeline_252 : public BarItem {
public:
    Timeline_252();
};

class FlyingItem : public rt::MovieClip {
public:
    FlyingItem() { addFrameScript(1, [this] { stop(); }); }
    int id = 0;
};

// Shows slot picture d<k> of `board` exactly when piece<k>_hit is set.
void showPlacedPieces(rt::MovieClip& board);
