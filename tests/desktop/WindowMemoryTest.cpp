/*
 * Checks how the desktop remembers its window and chooses the one it opens with. The state goes
 * through a store in the test's own folder, and a file without a usable window counts as nothing
 * kept but leaves a log line. The opening window comes from the size asked for, else from the
 * remembered state, else from the stage, and a remembered or default size is shrunk to a smaller
 * display.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/sdl/WindowMemory.h"

using rt::desktop::Size;
using rt::desktop::WindowState;

namespace {

namespace fs = std::filesystem;

struct WindowMemory : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("eh-window-" + std::to_string(::getpid()));
    rt::Log log;

    WindowMemory() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.setQuiet(true);
    }
    ~WindowMemory() override { fs::remove_all(dir); }

    // Makes a new store at each call, as a new launch would, so what it knows has to come from the
    // folder.
    rt::Store store() { return rt::Store(dir, rt::desktop::kWindowStore, &log); }
    void writeFile(const std::string& text) { std::ofstream(dir / "window.json") << text; }
};

TEST_F(WindowMemory, WhatIsRememberedComesBackAtTheNextLaunch) {
    for (WindowState state : {WindowState{{1000, 700}, false}, WindowState{{900, 900}, true}}) {
        auto written = store();
        rt::desktop::rememberWindow(written, state);
        // The store written to is still alive here, so rememberWindow has to get the state into
        // the file itself and cannot leave that to the store's end.
        EXPECT_EQ(rt::desktop::recallWindow(store(), log), state);
    }
    EXPECT_TRUE(log.take().empty());
}

TEST_F(WindowMemory, NothingKeptOpensAtTheDefaultQuietly) {
    EXPECT_EQ(rt::desktop::recallWindow(store(), log), std::nullopt);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(WindowMemory, AFileThatHoldsNoWindowIsIgnoredAndLogged) {
    // Besides text that is not JSON, these have a missing height, a width that is zero, too large,
    // fractional or a word, and a fullscreen flag that is a number. The last shows that one bad
    // entry drops the whole state, though its size is usable.
    const char* files[] = {
        "not json",
        R"({"entries": [["width", 1000]]})",
        R"({"entries": [["width", 0], ["height", 700]]})",
        R"({"entries": [["width", 99999], ["height", 700]]})",
        R"({"entries": [["width", {"real": 1000.5}], ["height", 700]]})",
        R"({"entries": [["width", "wide"], ["height", 700]]})",
        R"({"entries": [["width", 1000], ["height", 700], ["fullscreen", 1]]})",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(text);
        EXPECT_EQ(rt::desktop::recallWindow(store(), log), std::nullopt);
        EXPECT_FALSE(log.take().empty());
    }
}

TEST_F(WindowMemory, TheOpeningWindow) {
    const Size stage{800, 480}, display{1920, 1080};
    struct Case {
        const char* what;
        std::optional<Size> requested;
        std::optional<WindowState> remembered;
        std::optional<Size> display;
        WindowState opens;
    } cases[] = {
        {"nothing kept: 1.5 times the stage", {}, {}, display, {{1200, 720}, false}},
        {"on a small display, shrunk with room for the frame", {}, {}, Size{1000, 700}, {{920, 552}, false}},
        {"as remembered", {}, WindowState{{900, 900}, true}, display, {{900, 900}, true}},
        {"remembered on a larger display: shrunk to fit", {}, WindowState{{1600, 1200}, false}, Size{1280, 800},
         {{1066, 800}, false}},
        {"no display known: as remembered", {}, WindowState{{1600, 1200}, false}, std::nullopt, {{1600, 1200}, false}},
        {"the command line wins, windowed", Size{640, 480}, WindowState{{900, 900}, true}, display,
         {{640, 480}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // On the display 1000 wide, 80 is left for the frame: the width becomes 920 and the height
        // 720 * 920 / 1200 = 552. A remembered size gets no such margin: 1600x1200 on 1280x800
        // takes the full height, and 1600 * 800 / 1200 is cut to 1066.
        EXPECT_EQ(rt::desktop::openingWindow(c.requested, c.remembered, stage, c.display), c.opens);
    }
}

TEST(FitInside, KeepsTheAspectWhenShrunkToTheDisplay) {
    struct Case {
        Size wanted, usable, expected;
    } cases[] = {
        {{1200, 720}, {1920, 1080}, {1200, 720}},  // fits: unchanged, never grown
        {{1200, 720}, {1000, 1080}, {1000, 600}},  // too wide
        {{1200, 720}, {1920, 540}, {900, 540}},    // too tall
        {{1200, 720}, {600, 300}, {500, 300}},     // both: the tighter side wins
        {{1200, 720}, {0, 0}, {1200, 720}},        // no display information
    };
    // The smaller of the two ratios sets the scale, and it is never above 1. For 600x300 they are
    // 600 / 1200 = 0.5 and 300 / 720 = 0.417, so the height decides and the width becomes 500. A
    // usable size of 0x0 leaves the wanted size alone.
    for (const auto& c : cases)
        EXPECT_EQ(rt::desktop::fitInside(c.wanted, c.usable), c.expected)
            << c.usable.width << "x" << c.usable.height;
}

}  // namespace
