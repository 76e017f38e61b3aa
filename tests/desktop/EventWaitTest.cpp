#include "platform/sdl/EventWait.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A window of the x11 driver on the display the tests run under, the one the game waits on.
struct EventWaitTest : ::testing::Test {
    SDL_Window* window = nullptr;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no x11 video: " << SDL_GetError();
        window = SDL_CreateWindow("wait", 0, 0, 200, 120, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // The window maps, is exposed and takes focus: all of that comes in first.
        SDL_Event event;
        while (SDL_WaitEventTimeout(&event, 200)) {
        }
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Waits as the game does until a mouse motion comes, or a wait runs out with nothing.
    bool motionArrives(rt::desktop::EventWait& wait) {
        SDL_Event event;
        while (wait.next(event, 3000))
            if (event.type == SDL_MOUSEMOTION) return true;
        return false;
    }
};

// The pointer is moved inside the window, and then a present waits for the server: the motion
// it caused comes in with the server's answer and lies in Xlib's queue, not on the connection,
// when the wait begins.
TEST_F(EventWaitTest, AnEventReadAlongWithAPresentEndsTheWait) {
    rt::desktop::EventWait wait(window);
    ASSERT_NE(SDL_GetWindowSurface(window), nullptr) << SDL_GetError();
    const std::vector<int> along{40, 90, 140};
    for (int x : along) {
        SDL_WarpMouseInWindow(window, x, 60);
        ASSERT_EQ(SDL_UpdateWindowSurface(window), 0) << SDL_GetError();
        EXPECT_TRUE(motionArrives(wait)) << "the move to " << x;
    }
}

}  // namespace
