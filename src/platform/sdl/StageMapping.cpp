#include "StageMapping.h"

namespace rt::desktop {

Point windowToOutput(Point window, Size windowSize, Size outputSize) {
    // A window shrunk to nothing maps every point to the origin rather than dividing by zero.
    double sx = windowSize.width > 0 ? double(outputSize.width) / windowSize.width : 0;
    double sy = windowSize.height > 0 ? double(outputSize.height) / windowSize.height : 0;
    return {window.x * sx, window.y * sy};
}

std::optional<Point> pointerOnStage(const StagePlacement& placement, Point output, bool held) {
    if (held) return placement.toStageClamped(output);
    if (!placement.onStage(output)) return std::nullopt;
    return placement.toStage(output);
}

}  // namespace rt::desktop
