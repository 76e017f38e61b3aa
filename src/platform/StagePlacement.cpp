/*
 * Fits the stage into an output area at one uniform scale, centred with bands on the spare sides,
 * and maps output points back to stage coordinates.
 */
#include "StagePlacement.h"

#include <algorithm>
#include <cmath>

namespace rt {

StagePlacement StagePlacement::fit(double stageWidth, double stageHeight, double outputWidth, double outputHeight) {
    StagePlacement p;
    p.stageWidth = stageWidth;
    p.stageHeight = stageHeight;
    // Written as a negation so that NaN sizes are rejected along with zero and negative ones.
    if (!(stageWidth > 0 && stageHeight > 0 && outputWidth > 0 && outputHeight > 0)) return p;
    p.scale = std::min(outputWidth / stageWidth, outputHeight / stageHeight);
    // Whole-pixel edges keep the bands crisp and let an opaque room cover the stage exactly.
    double width = std::round(stageWidth * p.scale), height = std::round(stageHeight * p.scale);
    // An 800x480 stage in 1000x500 scales by about 1.0417 to 833x500, and the left edge 83.5
    // rounds to 84.
    p.area = {std::round((outputWidth - width) / 2), std::round((outputHeight - height) / 2), width, height};
    return p;
}

Point StagePlacement::toStage(Point output) const {
    if (!(scale > 0)) return {};
    return {(output.x - area.x) / scale, (output.y - area.y) / scale};
}

Point StagePlacement::toStageClamped(Point output) const {
    Point p = toStage(output);
    return {std::clamp(p.x, 0.0, stageWidth), std::clamp(p.y, 0.0, stageHeight)};
}

}  // namespace rt
