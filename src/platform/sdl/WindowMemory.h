#pragma once
// The window as the player left it (its size and whether it was fullscreen), kept in a store of
// the desktop backend's own in the data folder, and the window to open at the next launch.
#include <optional>

#include "StageMapping.h"

namespace rt {
class Log;
class Store;
}  // namespace rt

namespace rt::desktop {

// The backend's own store, beside the game's: <data folder>/window.json.
inline constexpr const char* kWindowStore = "window";

struct WindowState {
    Size size;  // in points, out of fullscreen: the size that leaving fullscreen returns to
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

// The remembered window; nothing when none is kept. A kept value that is no window is logged
// and ignored.
std::optional<WindowState> recallWindow(const Store& store, Log& log);
// Writes the window into the store and flushes it.
void rememberWindow(Store& store, const WindowState& window);

// The window to open: a size asked for on the command line wins, windowed; else the remembered
// window, shrunk to the display when it no longer fits; else the stage at 1.5 times, shrunk to
// leave room for the window's frame. `display` is the display's usable size, when known.
WindowState openingWindow(std::optional<Size> requested, const std::optional<WindowState>& remembered, Size stage,
                          std::optional<Size> display);

// The largest size of `wanted`'s aspect that fits in `usable` (never larger than wanted).
Size fitInside(Size wanted, Size usable);

}  // namespace rt::desktop
