#pragma once
// Puts the canvas's frames on the page: the browser takes straight RGBA, cairo gives
// premultiplied BGRA.
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"

namespace rt::web {

class Presenter {
public:
    // Copies the rectangles the canvas last drew to the page canvas.
    void present(const Canvas& canvas);

private:
    std::vector<uint8_t> rgba_;
};

}  // namespace rt::web
