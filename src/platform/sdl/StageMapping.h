#pragma once
// How the window shows the stage: the stage fills the window exactly, aspect not kept.
#include "platform/Geometry.h"

namespace rt::desktop {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// A point in window coordinates (points, not pixels) as a stage point.
Point windowToStage(Point window, Size windowSize, double stageWidth, double stageHeight);

// The largest size of `wanted`'s aspect that fits in `usable` (never larger than wanted).
Size fitInside(Size wanted, Size usable);

}  // namespace rt::desktop
