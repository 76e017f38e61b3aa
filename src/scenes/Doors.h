#pragma once
// The two doors between rooms: closed, their close-up, then open with a button that walks through.
#include <span>

#include "MyVar.h"
#include "objects/ObjectClip.h"
#include "platform/MovieClip.h"

namespace rt {
class Runtime;
}

struct DoorTable {
    const bool* unlocked;
    const char* leadsTo;  // the view label beyond the door
};

struct DoorEntry {
    const char* className;  // the door hotspot's class
    const DoorTable* table;
};
// Both doors between rooms.
std::span<const DoorEntry> doorHotspots();

// A hotspot whose third frame is the open door; its button `btn` goes straight to the next room.
class DoorHotspot : public rt::MovieClip {
public:
    explicit DoorHotspot(const DoorTable& table);

    void btnFun(rt::Event&);

private:
    const DoorTable& table_;
};

// The keyhole in the close-up of the hobby-room door: the key turns, then the close-up closes.
class Symbol8_36 : public objects::ObjectClip {
public:
    static constexpr const char* kClassName = "Symbol8_36";
    // The key's use plays it from frame 2; frame 4 closes the close-up; "a3" shows the key turned.
    static constexpr int kKeyTurns = 2, kKeyTurned = 4, kKeyLeftInLock = 5;
    static constexpr const bool* kTurned = &MyVar::key_hit;

    Symbol8_36();
};

// Binds the door classes and declares the frames and children they rely on.
void registerDoors(rt::Runtime& runtime);
