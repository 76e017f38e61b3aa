#pragma once
// The six rooms with close-ups; each is the one view clip with its own table.
#include <span>

#include "platform/Library.h"
#include "scenes/ViewClip.h"

struct ViewEntry {
    const char* label;    // the root's frame label of the view
    const char* wrapper;  // the root's view wrapper that holds the view clip as `dor`
    const char* className;
    const ViewTable* table;
    void (*bind)(rt::Registry&, const char* className);
};
// Every view clip class with its table, in the order of the views.
std::span<const ViewEntry> houseViews();

// "main", the living room.
class Symbol41_31 : public ViewClip {
public:
    Symbol41_31();
};

// "f1", the study.
class Symbol80_269 : public ViewClip {
public:
    Symbol80_269();
};

// "f2", the kitchen.
class Symbol89_312 : public ViewClip {
public:
    Symbol89_312();
};

// "f3", the hobby room.
class Symbol91_351 : public ViewClip {
public:
    Symbol91_351();
};

// "f4", the hall with the front door.
class Symbol93_390 : public ViewClip {
public:
    Symbol93_390();
};

// "f5", the bathroom.
class Symbol95_443 : public ViewClip {
public:
    Symbol95_443();
};
