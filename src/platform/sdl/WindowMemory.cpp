/*
 * Turns stored values into a window state and back, and works out the size to open at. Stored
 * sizes are checked on reading, and openingWindow() relies on fitInside() to shrink what the
 * display cannot hold.
 */
#include "WindowMemory.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Store.h"

namespace rt::desktop {

namespace {

constexpr double kDefaultZoom = 1.5;
// Room left on the display for the window's frame and title bar.
constexpr double kUsableShare = 0.92;

std::optional<int> side(const Store& store, const char* key) {
    auto value = store.read(key);
    if (!value) return std::nullopt;
    double v = value->asNumber(-1);
    // The range check comes before the cast, so the value surely fits an int; fractions such as
    // 640.5 are refused, and so is NaN.
    if (v < 1 || v > kLargestWindowSide || v != std::floor(v)) return std::nullopt;
    return int(v);
}

}  // namespace

std::optional<WindowState> recallWindow(const Store& store, Log& log) {
    // An empty store is no error, so nothing is logged.
    if (store.size() == 0) return std::nullopt;
    auto width = side(store, "width"), height = side(store, "height");
    auto fullscreen = store.read("fullscreen");
    // A missing fullscreen value means windowed, but one of another type rejects the whole record.
    if (!width || !height || (fullscreen && !std::holds_alternative<bool>(fullscreen->v))) {
        log.line("desktop: " + store.file().string() + " holds no window size; opening at the default");
        return std::nullopt;
    }
    return WindowState{{*width, *height}, fullscreen && fullscreen->asBool()};
}

void rememberWindow(Store& store, const WindowState& window) {
    store.write("width", window.size.width);
    store.write("height", window.size.height);
    store.write("fullscreen", window.fullscreen);
    store.flush();
}

WindowState openingWindow(std::optional<Size> requested, const std::optional<WindowState>& remembered, Size stage,
                          std::optional<Size> display) {
    // A requested size is taken as it is, without fitting it to the display.
    if (requested) return {*requested, false};
    // An unknown display becomes 0x0, which fitInside() takes as no limit.
    Size usable = display.value_or(Size{});
    if (remembered) return {fitInside(remembered->size, usable), remembered->fullscreen};
    Size wanted{int(stage.width * kDefaultZoom), int(stage.height * kDefaultZoom)};
    return {fitInside(wanted, {int(usable.width * kUsableShare), int(usable.height * kUsableShare)}), false};
}

Size fitInside(Size wanted, Size usable) {
    if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) return wanted;
    // The smaller ratio keeps the aspect, and 1.0 prevents enlarging: 1200x900 in 600x600 scales
    // by 0.5 to 600x450.
    double scale = std::min({1.0, double(usable.width) / wanted.width, double(usable.height) / wanted.height});
    return {std::max(1, int(std::floor(wanted.width * scale))), std::max(1, int(std::floor(wanted.height * scale)))};
}

}  // namespace rt::desktop
