#pragma once
// Sleeping until the next SDL event or a deadline.
#include <SDL.h>

struct _XDisplay;

namespace rt::desktop {

class EventWait {
public:
    // Waits for `window`'s display; SDL's own wait where the display is not X11.
    explicit EventWait(SDL_Window* window);
    // The next event, if one comes within `timeoutMs`. False may also mean a wake with nothing
    // for SDL in it, which the caller treats as the time running out early.
    bool next(SDL_Event& event, int timeoutMs);

private:
    _XDisplay* display_ = nullptr;  // X11's, when SDL draws there
    int displayConnection_ = -1;
    Uint64 lastPump_ = 0;
};

}  // namespace rt::desktop
