#include "StageMapping.h"

#include <algorithm>
#include <cmath>

namespace rt::desktop {

Point windowToStage(Point window, Size windowSize, double stageWidth, double stageHeight) {
    // A window shrunk to nothing maps every point to the origin rather than dividing by zero.
    double sx = windowSize.width > 0 ? stageWidth / windowSize.width : 0;
    double sy = windowSize.height > 0 ? stageHeight / windowSize.height : 0;
    return {window.x * sx, window.y * sy};
}

Size fitInside(Size wanted, Size usable) {
    if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) return wanted;
    double scale = std::min({1.0, double(usable.width) / wanted.width, double(usable.height) / wanted.height});
    return {std::max(1, int(std::floor(wanted.width * scale))), std::max(1, int(std::floor(wanted.height * scale)))};
}

}  // namespace rt::desktop
