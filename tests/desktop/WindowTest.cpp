/*
 * Checks, under SDL's dummy and x11 drivers, that a window which draws and pushes only what
 * changed still shows the full picture. Each step changes the stage or the window, calls show,
 * reads the window's pixels back and compares them with the same stage drawn from scratch on a
 * second canvas. The steps share one window, so a spot left stale by one of them can also come to
 * light in a later one.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Leaves.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/sdl/Window.h"

// Xlib's macros (None, Bool, Status) would rename gtest's own.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

// What a window shows, row by row, its pixels' colour alone.
struct Shown {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Copies the pixels, so the result stays valid after its source is freed. The stride is in bytes
// and may be larger than width * 4, so the step to a row is made on a char pointer before the
// cast.
Shown shownFrom(const void* first, int width, int height, int stride) {
    Shown shown{width, height, {}};
    shown.pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(first) + size_t(y) * stride);
        // Drops the top byte, alpha or padding, which may differ between a canvas and a window
        // that show the same colours.
        for (int x = 0; x < width; ++x) shown.pixels.push_back(row[x] & 0xffffff);
    }
    return shown;
}

// A window of SDL's dummy driver, whose surface is plain memory, or of its x11 driver, read back
// from the server on a connection of the test's own: what the window shows is there.
struct WindowTest : ::testing::TestWithParam<const char*> {
    fs::path dir = fs::temp_directory_path() / ("eh-window-" + std::to_string(::getpid()));
    rt::Library library;
    rt::Log log;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(800, 480);
    std::unique_ptr<rt::desktop::Window> window;
    // Stays null under the dummy driver and where no display opens. TearDown runs even after a
    // skipped SetUp, so it has to check.
    Display* server = nullptr;

    bool onX11() const { return std::string(GetParam()) == "x11"; }

    void SetUp() override {
        if (onX11() && !(server = XOpenDisplay(nullptr))) GTEST_SKIP() << "no X display";
        fs::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the manifest is complete
        // when the library loads it.
        std::ofstream(dir / "manifest.json") << R"({"stage":{"width":800,"height":480,"background":"#ffffff"}})";
        library.load(dir);
        log.setQuiet(true);
        // SDL picks its driver when video starts, so the hint has to be set before the window is
        // made.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, GetParam());
        window = std::make_unique<rt::desktop::Window>(library, log, rt::desktop::Size{400, 240}, std::nullopt);
        // All of it on the screen as it grows, where the server keeps what it shows.
        if (onX11()) SDL_SetWindowPosition(sdlWindow(), 0, 0);
    }
    void TearDown() override {
        window.reset();
        if (server) XCloseDisplay(server);
        fs::remove_all(dir);
    }

    std::shared_ptr<rt::Picture> add(const std::string& item, double x, double y) {
        auto p = std::make_shared<rt::Picture>(
            std::make_shared<rt::PictureAsset>(std::string(ESCAPE_HOUSE_CONTENT) + "/pictures/items/" + item));
        p->setPosition(x, y);
        stage->addChild(p);
        return p;
    }

    // The one window the test opens; SDL numbers windows from 1 after every start.
    static SDL_Window* sdlWindow() { return SDL_GetWindowFromID(1); }

    // Reads back what the window shows now, or gives nullopt when it cannot be read, which the
    // comparison reports as a failure.
    std::optional<Shown> shown() {
        if (!onX11()) {
            SDL_Surface* screen = SDL_GetWindowSurface(sdlWindow());
            if (!screen) return std::nullopt;
            return shownFrom(screen->pixels, screen->w, screen->h, screen->pitch);
        }
        SDL_SysWMinfo info;
        // SDL fills in the window information only if the caller has first put its own SDL version
        // there.
        SDL_VERSION(&info.version);
        XWindowAttributes attributes;
        if (!SDL_GetWindowWMInfo(sdlWindow(), &info) || !XGetWindowAttributes(server, info.info.x11.window, &attributes))
            return std::nullopt;
        // Requests on two connections have no fixed order at the server, so without this wait
        // XGetImage could copy the screen before the latest frame is on it.
        window->waitUntilShown();
        XImage* image = XGetImage(server, info.info.x11.window, 0, 0, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        // The pixels are copied out before XDestroyImage frees them.
        Shown read = shownFrom(image->data, image->width, image->height, image->bytes_per_line);
        XDestroyImage(image);
        return read;
    }

    // The first pixel where the window differs from the stage drawn whole, if any.
    std::string screenAgainstWholeFrame() {
        std::optional<Shown> screen = shown();
        if (!screen) return "nothing shown";
        if (screen->width != window->canvas().width() || screen->height != window->canvas().height())
            return "the screen is " + std::to_string(screen->width) + "x" + std::to_string(screen->height) +
                   ", the frame " + std::to_string(window->canvas().width()) + "x" +
                   std::to_string(window->canvas().height());
        // Takes the screen's size, so both pixel lists are equally long and one index serves for
        // both. Being new, this canvas has no earlier frame to build on and draws the stage whole.
        rt::Canvas whole(library, screen->width, screen->height);
        whole.render(*stage);
        Shown drawn = shownFrom(whole.pixels(), whole.width(), whole.height(), whole.stride());
        // Pixels lie row by row, so the index gives the place: at a width of 400, index 805 is
        // 5,2.
        for (size_t i = 0; i < drawn.pixels.size(); ++i)
            if (screen->pixels[i] != drawn.pixels[i])
                return "differs at " + std::to_string(i % drawn.width) + "," + std::to_string(i / drawn.width);
        return "";
    }
};

TEST_P(WindowTest, TheScreenShowsTheWholeFrameAsOnlyChangesAreDrawnAndPushed) {
    auto moving = add("22.svg", 100, 100);
    add("58.svg", 500, 300);
    ASSERT_NE(sdlWindow(), nullptr);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool presents;
    };
    // Order matters, as each step starts from what the one before left. The exposed step must
    // present though the stage is unchanged. The last step resizes without calling outputResized,
    // so show has to notice the new size by itself.
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"nothing changed", [] {}, false},
        {"a picture moved", [&] { moving->setPosition(300, 200); }, true},
        {"a picture hidden", [&] { moving->setVisible(false); }, true},
        {"exposed", [&] { window->exposed(); }, true},
        {"a picture shown again", [&] { moving->setVisible(true); }, true},
        {"the window grew",
         [&] {
             SDL_SetWindowSize(sdlWindow(), 1000, 500);
             window->outputResized();
         },
         true},
        {"a picture moved after growing", [&] { moving->setPosition(20, 20); }, true},
        {"the window grew before its event",
         [&] { SDL_SetWindowSize(sdlWindow(), 600, 480); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(window->show(*stage), step.presents);
        // Checked after the step that presents nothing as well: the screen must still hold the
        // earlier frame.
        EXPECT_EQ(screenAgainstWholeFrame(), "");
    }
    // The width of the last step, which the canvas took on without being told of the resize.
    EXPECT_EQ(window->canvas().width(), 600);
    // Under X11 the frames took the way of our own, not SDL's window surface.
    if (onX11()) {
        // Equal pixels do not tell which way the frames went, so the log line has to show it.
        const auto& lines = log.recent();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("desktop: frames go from shared memory of our own");
        }));
    }
}

// The parameter is both the driver's name for SDL and the ending of the test's name, so a failure
// says which driver it came from.
INSTANTIATE_TEST_SUITE_P(Drivers, WindowTest, ::testing::Values("dummy", "x11"),
                         [](const auto& driver) { return std::string(driver.param); });

}  // namespace
