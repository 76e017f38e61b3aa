#pragma once
// Finding display objects by path, and the points on them a player's finger would touch.
#include <optional>
#include <string>

#include "Script.h"
#include "platform/Stage.h"

namespace rt::headless {

struct Lookup {
    DisplayObject* object = nullptr;
    std::string problem;  // why there is no object, when there is none
};
Lookup resolve(DisplayObject& root, const Path& path);

// A name for messages: the object's path from the root clip, "the root clip" or "the stage".
std::string describe(const DisplayObject* object);

// The stage rectangle an object is seen through: the stage cut by every ancestor's clipRect.
Rect viewWindow(const DisplayObject& object, const Stage& stage);
// The part of the object's stage bounds that lies inside its view window.
Rect visibleBounds(const DisplayObject& object, const Stage& stage);
// Why a player cannot see the object, or "" when something of it can be seen.
std::string whyHidden(const DisplayObject& object, const Stage& stage);

struct TouchPoint {
    std::optional<Point> at;
    std::string problem;  // why no point of the object takes the pointer
};
// The centre of the visible bounds or, where that point hits something else, the point of the
// object nearest to the centre that hits it or something inside it.
TouchPoint findTouchPoint(Stage& stage, const DisplayObject& object);
// A finger's tap there, when there is such a point.
TouchPoint tap(Stage& stage, const DisplayObject& object);

}  // namespace rt::headless
