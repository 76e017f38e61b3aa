#pragma once
// Walkthrough scripts: one command a line, parsed and checked whole before any line runs.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Store.h"

namespace rt::headless {

// A dot path of instance names from the root clip; a segment "@Class" is the first child of
// that class.
struct Path {
    struct Segment {
        std::string name;
        bool byClass = false;
    };
    std::vector<Segment> segments;
    std::string text;  // as written
};

// Reads a path; on a syntax fault returns nothing and says why in `error`.
std::optional<Path> parsePath(const std::string& text, std::string* error);

namespace command {
struct Wait { double ms; };
struct Settle {};
struct Tap { Path path; };
struct Pointer {
    enum class Action { Tap, Down, Move, Up } action;
    Point at;
};
struct Drag { int item; Path target; };
struct Bar { int item; };
struct ExpectLabel { std::string label; };
struct ExpectFrame { Path path; int frame; };
struct ExpectClipLabel { Path path; std::string label; };
struct ExpectFlag { std::string name; Value value; };
struct ExpectShown { Path path; bool shown; };
struct ExpectText { Path path; std::string text; };
struct ExpectInventory { std::vector<int> items; };
struct ExpectHolding { int item; bool holds; };
struct ExpectScore { int score; };
struct ExpectClock { std::string text; };
struct ExpectInput { bool on; };
struct ExpectLog { std::string text; };
struct Snap { std::string name; };
struct Lifecycle {
    enum class Action { Deactivate, Activate, Quit, Relaunch, Offline, Online } action;
};
struct CloseAd {};
}  // namespace command

using Command = std::variant<command::Wait, command::Settle, command::Tap, command::Pointer, command::Drag,
                             command::Bar, command::ExpectLabel, command::ExpectFrame, command::ExpectClipLabel,
                             command::ExpectFlag, command::ExpectShown, command::ExpectText,
                             command::ExpectInventory, command::ExpectHolding, command::ExpectScore,
                             command::ExpectClock, command::ExpectInput, command::ExpectLog, command::Snap,
                             command::Lifecycle, command::CloseAd>;

struct ScriptLine {
    int number;
    std::string text;  // as written, trimmed
    Command command;
};

// A line that cannot run, with the reason.
struct ScriptFault {
    int number;
    std::string text;
    std::string reason;
};

struct Script {
    std::string name;  // the file as given, for messages
    std::vector<ScriptLine> lines;
    std::vector<ScriptFault> faults;  // every faulty line, in order
};

Script parseScript(const std::string& name, const std::string& text);
// The faulty lines, one a line: "SCRIPT:LINE: <line>: <reason>".
std::string describeFaults(const Script& script);

}  // namespace rt::headless
