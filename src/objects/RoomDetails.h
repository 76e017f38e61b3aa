#pragma once
// Two small clips of the house that are not reveal clips: the mug cabinet's hotspot, which also
// shows the mug put on its shelf, and the fish in the tank.
#include "platform/MovieClip.h"

namespace objects {

// Hotspot m5 of the kitchen: the room shows the mug on the shelf once it is put there, until taken.
class Symbol36_318 : public rt::MovieClip {
public:
    Symbol36_318();
};

// The fish in the tank: darts off once when played, and never takes the pointer.
class Symbol10_85 : public rt::MovieClip {
public:
    Symbol10_85();
};

}  // namespace objects
