#pragma once
// How window points reach the stage, which the canvas places in the window's pixels.
#include <optional>

#include "platform/Geometry.h"
#include "platform/StagePlacement.h"

namespace rt::desktop {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// Window sides beyond this are surely a typing slip or a damaged file.
constexpr int kLargestWindowSide = 16384;

// A point in window coordinates (points) in the output's pixels (more of them on a dense display).
Point windowToOutput(Point window, Size windowSize, Size outputSize);

// The stage point a pointer event at an output point reaches. A press or a hover on a band reaches
// nothing; a pointer held down keeps to the stage's edge there, so that a drag goes on.
std::optional<Point> pointerOnStage(const StagePlacement& placement, Point output, bool held);

}  // namespace rt::desktop
