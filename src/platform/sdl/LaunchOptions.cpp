/*
 * Reads the command line in one pass from left to right and stops at the first fault. Flags stand
 * alone, while the other options take the next argument as their value, whatever it looks like.
 * After a fault the returned options hold only part of what was asked, so error has to be looked
 * at first.
 */
#include "LaunchOptions.h"

#include "platform/Numbers.h"

namespace rt::desktop {

const char* const launchUsage =
    "usage: escape-house [--content DIR] [--data-dir DIR] [--size WxH] [--screenshot FILE --after MS] [--first-frame]\n"
    "                   [--verbose]\n"
    "  The log goes to log/ in the data folder, and with --verbose also to the terminal.\n"
    "  --first-frame quits once the first frame is on screen.\n";

std::optional<Size> parseSize(const std::string& text) {
    auto cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    // "1200x720" splits at index 4 into 1200 and 720; a capital X does not split.
    auto w = parseWhole<int>(std::string_view(text).substr(0, cross));
    auto h = parseWhole<int>(std::string_view(text).substr(cross + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargestWindowSide || *h > kLargestWindowSide) return std::nullopt;
    return Size{*w, *h};
}

LaunchOptions parseLaunchOptions(const std::vector<std::string>& args, std::filesystem::path defaultContent,
                                 std::string& error) {
    LaunchOptions o;
    o.contentDir = std::move(defaultContent);
    bool afterGiven = false;
    // The loop runs only while error is empty, so text left from before would stop it at once.
    error.clear();
    for (size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (arg == "--first-frame") {
            o.firstFrameOnly = true;
            continue;
        }
        if (arg != "--content" && arg != "--data-dir" && arg != "--size" && arg != "--screenshot" &&
            arg != "--after") {
            error = "unknown argument \"" + arg + "\"";
            break;
        }
        // Checked before the step to the value, which would otherwise run past the end of the
        // arguments.
        if (i + 1 == args.size()) {
            error = arg + " needs a value";
            break;
        }
        const std::string& value = args[++i];
        if (arg == "--content") {
            o.contentDir = value;
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--screenshot") {
            o.screenshot = value;
        } else if (arg == "--size") {
            o.windowSize = parseSize(value);
            if (!o.windowSize) error = "--size wants WIDTHxHEIGHT, not \"" + value + "\"";
        } else {
            auto ms = parseWhole<int>(value);
            if (!ms || *ms < 0) error = "--after wants milliseconds, not \"" + value + "\"";
            else o.screenshotAfterMs = *ms;
            afterGiven = true;
        }
    }
    // Waits until all arguments are read, so that --after may come before --screenshot.
    if (error.empty() && afterGiven && !o.screenshot) error = "--after is only for --screenshot";
    return o;
}

}  // namespace rt::desktop
