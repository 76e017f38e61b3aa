#include "EventWait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace rt::desktop {

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        display_ = info.info.x11.display;
        displayConnection_ = ConnectionNumber(display_);
    }
#else
    (void)window;
#endif
}

// SDL's wait on X11 pumps twice and looks into the connection three times on every wake, each
// look a few reads that find nothing. One pump empties what Xlib has read already (a present's
// wait for the server reads the events that came before its answer), so from then on anything
// new arrives on the connection itself, and polling it is enough. When Xlib holds nothing the
// pump is passed, but for SDL's own upkeep (the screen saver, focus changes) now and then.
constexpr Uint64 kUpkeepMs = 250;

bool EventWait::next(SDL_Event& event, int timeoutMs) {
    if (displayConnection_ < 0) return SDL_WaitEventTimeout(&event, timeoutMs) != 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    Uint64 now = SDL_GetTicks64();
    if (QLength(display_) > 0 || now - lastPump_ >= kUpkeepMs) {
        SDL_PumpEvents();
        lastPump_ = now;
    }
#endif
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    pollfd connection{displayConnection_, POLLIN, 0};
    // A signal (SDL turns SIGINT and SIGTERM into a quit event) ends the poll as an event would.
    if (poll(&connection, 1, timeoutMs) == 0) return false;
    return SDL_PollEvent(&event) != 0;
}

}  // namespace rt::desktop
