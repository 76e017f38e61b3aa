#pragma once
// Frames for a window of SDL's x11 driver, pushed from shared memory the canvas draws into, over
// a connection of our own, without waiting for the server: SDL's update waits for its answer,
// which puts the game to sleep and wakes it again on every frame.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"

namespace rt {
class Log;
}

namespace rt::desktop {

class X11Presenter {
public:
    // Nothing, and a line in the log saying why, when the window is not on X11 or its server
    // cannot share memory laid out as the canvas's pixels.
    static std::unique_ptr<X11Presenter> open(SDL_Window& window, Log& log);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    struct Memory {
        uint32_t* pixels;
        int width, height, stride;
    };
    // Memory of this size to draw the next frame into; new memory when the size changed. Nothing
    // (logged) when frames can no longer go this way.
    const Memory* memoryFor(int width, int height);
    // Puts these rectangles (inside the memory) in the window without waiting for the server. False
    // (logged) when frames can no longer go this way.
    bool push(const std::vector<PixelRect>& rects);
    // Waits until the server has carried out every push, as one who reads the window back must.
    // False (logged) when the connection is lost.
    bool caughtUp();

private:
    struct Connection;
    explicit X11Presenter(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace rt::desktop
