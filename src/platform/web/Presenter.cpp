#include "Presenter.h"

#include "JsBridge.h"

namespace rt::web {

void Presenter::present(const Canvas& canvas) {
    int width = canvas.width(), height = canvas.height();
    rgba_.resize(static_cast<size_t>(width) * height * 4);
    const auto* frame = reinterpret_cast<const uint8_t*>(canvas.pixels());
    int stride = canvas.stride();
    uint8_t* out = rgba_.data();
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(frame + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x, out += 4) {
            // The stage is painted over its background, so every pixel is opaque and its
            // premultiplied colour is its colour.
            uint32_t p = row[x];
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
            out[3] = 0xff;
        }
    }
    eh_js_present(rgba_.data(), width, height, 0, 0, width, height);
}

}  // namespace rt::web
