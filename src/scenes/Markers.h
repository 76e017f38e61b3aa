#pragma once
// Marker clips: a room picture that shows how far an object was opened and which items it still holds.
#include <array>
#include <span>

#include "platform/MovieClip.h"

namespace rt {
class Runtime;
}

// One step of a marker's chain: from frame k on to k + 1 while every flag given is set.
struct MarkerStage {
    std::array<const bool*, 2> allSet{};
};

// An item picture on the marker's last frame, hidden once its item was taken.
struct MarkerItem {
    const char* child;
    const bool* taken;
};

struct MarkerTable {
    const char* className;
    std::span<const MarkerStage> stages;  // entry k - 1 leads from frame k to frame k + 1
    std::span<const MarkerItem> items;
};

// Rebuilds its frame from the flags once, when it is created; takes no pointer input.
class Marker : public rt::MovieClip {
public:
    explicit Marker(const MarkerTable& table);

private:
    void arrive(int frame);
    bool stageDone(int frame) const;

    const MarkerTable& table_;
};

// Every marker class of the house, in the order of the rooms.
std::span<const MarkerTable> houseMarkers();

// Binds the marker classes and declares the frames and children they rely on.
void registerMarkers(rt::Runtime& runtime);
