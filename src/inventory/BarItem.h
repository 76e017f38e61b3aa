#pragma once
// An item's clip in the inventory bar (md1..md70), and the flying item `called`.
#include "platform/MovieClip.h"

class BarItem : public rt::MovieClip {
public:
    BarItem() { addFrameScript(1, [this] { stop(); }); }
    int id = 0;
};

class FlyingItem : public rt::MovieClip {
public:
    FlyingItem() { addFrameScript(1, [this] { stop(); }); }
    int id = 0;
};
