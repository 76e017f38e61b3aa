#pragma once
// Where the stage shows in an output of any size: scaled uniformly to the largest area of its own
// shape, centred on whole pixels; the bands left over show the stage's background.
#include "Geometry.h"

namespace rt {

struct StagePlacement {
    double stageWidth = 0, stageHeight = 0;
    double scale = 0;  // output pixels per stage pixel
    Rect area;         // the stage's rectangle in the output

    static StagePlacement fit(double stageWidth, double stageHeight, double outputWidth, double outputHeight);

    // Stage to output coordinates.
    Matrix toOutput() const { return {scale, 0, 0, scale, area.x, area.y}; }
    // An output point as a stage point; points on a band land outside the stage.
    Point toStage(Point output) const;
    bool onStage(Point output) const { return area.contains(output); }
    // The stage point nearest to an output point, on the stage's edge for a point on a band.
    Point toStageClamped(Point output) const;
};

}  // namespace rt
