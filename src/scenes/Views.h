#pragma once
// The six rooms with close-ups; each is the one view clip with its own table.
#include <span>

#include "scenes/ViewClip.h"

struct ViewEntry {
    const char* label;    // the root's frame label of the view
    const char* wrapper;  // the root's view wrapper that holds the view clip as `dor`
    const char* className;
    const ViewTable* table;
};
// Every view clip class with its table, in the order of the views.
std::span<const ViewEntry> houseViews();
