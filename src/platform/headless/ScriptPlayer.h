#pragma once
// Plays a parsed script on a headless app, line by line; the first line that fails ends it.
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "HeadlessApp.h"
#include "Script.h"

namespace rt::headless {

class ScriptPlayer {
public:
    ScriptPlayer(HeadlessApp& app, std::filesystem::path snapDir, std::ostream& out);

    // True when every line held. A failing line is reported to `out` as
    // "SCRIPT:LINE: <line>: expected ..., found ...". A ContentError from a relaunch passes through.
    bool play(const Script& script);
    // One line of `script`, for a caller that plays it a line at a time.
    bool playLine(const Script& script, const ScriptLine& line);

private:
    struct Failure {
        std::string expected, found;
    };
    using Outcome = std::optional<Failure>;

    Outcome run(const command::Wait& c);
    Outcome run(const command::Settle& c);
    Outcome run(const command::Tap& c);
    Outcome run(const command::Pointer& c);
    Outcome run(const command::Drag& c);
    Outcome run(const command::Bar& c);
    Outcome run(const command::ExpectLabel& c);
    Outcome run(const command::ExpectFrame& c);
    Outcome run(const command::ExpectClipLabel& c);
    Outcome run(const command::ExpectFlag& c);
    Outcome run(const command::ExpectShown& c);
    Outcome run(const command::ExpectText& c);
    Outcome run(const command::ExpectInventory& c);
    Outcome run(const command::ExpectHolding& c);
    Outcome run(const command::ExpectScore& c);
    Outcome run(const command::ExpectClock& c);
    Outcome run(const command::ExpectInput& c);
    Outcome run(const command::ExpectLog& c);
    Outcome run(const command::Snap& c);
    Outcome run(const command::Lifecycle& c);
    Outcome run(const command::CloseAd& c);

    Outcome settle();
    std::string unsettledReason() const;
    Outcome tap(const Path& path);
    // The object of a kind at a path, or the failure of the line that wanted it.
    template <class T>
    struct Target {
        T* object = nullptr;
        Outcome failure;
    };
    template <class T = DisplayObject>
    Target<T> locate(const Path& path, const std::string& wanted);
    const GameState* gameState() const;  // nothing when the game offers none
    Target<const GameState> state(const std::string& wanted) const;
    // Item `item`'s clip in the bar and the bar's arrows (up first), as the game tells them;
    // nothing when it tells nothing or a path it tells does not read as one.
    struct BarPaths {
        Path item;
        std::array<Path, 2> arrows;
    };
    std::optional<BarPaths> barPaths(int item) const;

    HeadlessApp& app_;
    std::filesystem::path snapDir_;
    std::ostream& out_;
};

}  // namespace rt::headless
