#pragma once
// The desktop program's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StageMapping.h"

namespace rt::desktop {

struct LaunchOptions {
    std::filesystem::path contentDir;
    std::optional<std::filesystem::path> dataDir;
    std::optional<Size> windowSize;
    // Write the frame shown after `screenshotAfterMs` of real play to this file, then quit.
    std::optional<std::filesystem::path> screenshot;
    double screenshotAfterMs = 0;
    // Quit once the first frame is on screen: for timing the launch.
    bool firstFrameOnly = false;
    bool help = false;
    bool verbose = false;  // the log also goes to the terminal
};

extern const char* const launchUsage;

// A later option wins over an earlier one. On a fault, `error` says which argument is wrong.
LaunchOptions parseLaunchOptions(const std::vector<std::string>& args, std::filesystem::path defaultContent,
                                 std::string& error);

// "1200x720" as a size; nothing for anything else.
std::optional<Size> parseSize(const std::string& text);

}  // namespace rt::desktop
