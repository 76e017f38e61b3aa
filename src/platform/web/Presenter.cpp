#include "Presenter.h"

#include "JsBridge.h"

namespace rt::web {

void Presenter::present(const Canvas& canvas) {
    int width = canvas.width(), height = canvas.height();
    rgba_.resize(static_cast<size_t>(width) * height * 4);
    const auto* frame = reinterpret_cast<const uint8_t*>(canvas.pixels());
    int stride = canvas.stride();
    for (const PixelRect& r : canvas.damage()) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(frame + static_cast<size_t>(y) * stride);
            uint8_t* out = rgba_.data() + (static_cast<size_t>(y) * width + r.x) * 4;
            for (int x = r.x; x < r.x + r.width; ++x, out += 4) {
                // The stage is painted over its background, so every pixel is opaque and its
                // premultiplied colour is its colour.
                uint32_t p = row[x];
                out[0] = uint8_t(p >> 16);
                out[1] = uint8_t(p >> 8);
                out[2] = uint8_t(p);
                out[3] = 0xff;
            }
        }
        eh_js_present(rgba_.data(), width, height, r.x, r.y, r.width, r.height);
    }
}

}  // namespace rt::web
