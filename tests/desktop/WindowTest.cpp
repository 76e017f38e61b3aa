#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/Leaves.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/sdl/Window.h"

namespace fs = std::filesystem;

namespace {

// A window of SDL's dummy driver, whose surface is plain memory: what the window shows is there.
struct WindowTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("eh-window-" + std::to_string(::getpid()));
    rt::Library library;
    rt::Log log;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(800, 480);
    std::unique_ptr<rt::desktop::Window> window;

    WindowTest() {
        fs::create_directories(dir);
        std::ofstream(dir / "manifest.json") << R"({"stage":{"width":800,"height":480,"background":"#ffffff"}})";
        library.load(dir);
        log.setQuiet(true);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = std::make_unique<rt::desktop::Window>(library, log, rt::desktop::Size{400, 240}, std::nullopt);
    }
    ~WindowTest() override {
        window.reset();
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

    // The first pixel where the window's surface differs from the stage drawn whole, if any.
    std::string screenAgainstWholeFrame() {
        SDL_Surface* screen = SDL_GetWindowSurface(sdlWindow());
        if (!screen) return "no window surface";
        if (screen->w != window->canvas().width() || screen->h != window->canvas().height())
            return "the screen is " + std::to_string(screen->w) + "x" + std::to_string(screen->h) + ", the frame " +
                   std::to_string(window->canvas().width()) + "x" + std::to_string(window->canvas().height());
        rt::Canvas whole(library, screen->w, screen->h);
        whole.render(*stage);
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x) {
                uint32_t shown = static_cast<const uint32_t*>(screen->pixels)[y * screen->pitch / 4 + x] & 0xffffff;
                uint32_t drawn = whole.pixels()[y * whole.stride() / 4 + x] & 0xffffff;
                if (shown != drawn) return "differs at " + std::to_string(x) + "," + std::to_string(y);
            }
        return "";
    }
};

TEST_F(WindowTest, TheScreenShowsTheWholeFrameAsOnlyChangesAreDrawnAndPushed) {
    auto moving = add("22.svg", 100, 100);
    add("58.svg", 500, 300);
    ASSERT_NE(sdlWindow(), nullptr);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool presents;
    };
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
        EXPECT_EQ(screenAgainstWholeFrame(), "");
    }
    EXPECT_EQ(window->canvas().width(), 600);
}

}  // namespace
