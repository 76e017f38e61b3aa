/*
 * Plays a parsed script against the app and reports the first line whose outcome differs from what
 * it asks. play feeds lines to playLine, which dispatches each command through std::visit to the
 * matching run overload. An Outcome is empty on success and otherwise holds what was expected and
 * what was found, which playLine prints. Commands that name clips go through locate, and those
 * that read game state go through state, so a missing clip or probe becomes an ordinary failure.
 * The app is shared by all lines, so each one starts from whatever the previous line left behind.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "Messages.h"
#include "StageQuery.h"
#include "platform/HouseAds.h"

namespace rt::headless {

namespace {

// Quiet time that settle requires without a break; a single busy frame starts the count again.
constexpr double settleHoldMs = 300;
constexpr const char* kNoBar = "a game that tells nothing of its bar";
// Also bounds the wait for an advertisement's close control. It is counted in stepped frames, not
// in real time.
constexpr double settleLimitMs = 60000;
constexpr int barMaxTaps = 10;
// A drag is sent as several moves, so the game sees the pointer travel instead of jump.
constexpr int dragMoves = 8;

// Strings are quoted and numbers are not, so a mismatch between 1 and "1" can be seen in the
// message. Lists recurse, giving text such as [1, "a", null].
std::string formatValue(const Value& value) {
    struct Format {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return formatNumber(d); }
        std::string operator()(const std::string& s) const { return inQuotes(s); }
        std::string operator()(const ValueList& list) const {
            std::string text = "[";
            for (size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + formatValue(list[i]);
            return text + "]";
        }
    };
    return std::visit(Format{}, value.v);
}

// Types matter only between booleans and the rest: true does not match 1, but an expected 3
// matches an int32 3 as well as a double 3.0. The small tolerance absorbs rounding in computed
// doubles.
bool sameFlag(const Value& expected, const Value& found) {
    if (auto b = std::get_if<bool>(&expected.v)) {
        auto f = std::get_if<bool>(&found.v);
        return f && *f == *b;
    }
    bool number = std::holds_alternative<int32_t>(found.v) || std::holds_alternative<double>(found.v);
    return number && std::abs(found.asNumber() - expected.asNumber()) < 1e-9;
}

std::string formatItems(const std::vector<int>& items) {
    if (items.empty()) return "an empty list";
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + std::to_string(items[i]);
    return text;
}

std::string formatRect(const Rect& r) {
    return formatPoint({r.x, r.y}) + " to " + formatPoint({r.right(), r.bottom()});
}

// How far a point lies outside a rectangle; 0 inside.
double distanceOutside(Point p, const Rect& r) {
    // An empty rectangle contains no point, so it counts as infinitely far instead of giving a
    // misleading finite distance.
    if (r.empty()) return HUGE_VAL;
    // At most one of the outer terms is positive. For a span from 10 to 50, a point at 60 gives
    // max(-50, 0, 10) = 10, and one at 30 gives 0.
    double dx = std::max({r.x - p.x, 0.0, p.x - r.right()});
    double dy = std::max({r.y - p.y, 0.0, p.y - r.bottom()});
    return std::hypot(dx, dy);
}

// Waiting, checking the log and relaunching make sense after the game has quit; other commands
// then fail in playLine before their run overload can touch the runtime.
bool needsGame(const Command& command) {
    if (std::holds_alternative<command::Wait>(command) || std::holds_alternative<command::ExpectLog>(command))
        return false;
    auto* lifecycle = std::get_if<command::Lifecycle>(&command);
    return !(lifecycle && lifecycle->action == command::Lifecycle::Action::Relaunch);
}

}  // namespace

ScriptPlayer::ScriptPlayer(HeadlessApp& app, std::filesystem::path snapDir, std::ostream& out)
    : app_(app), snapDir_(std::move(snapDir)), out_(out) {}

// Stops at the first failure, since later lines depend on the state that the failed one should
// have reached.
bool ScriptPlayer::play(const Script& script) {
    for (const ScriptLine& line : script.lines)
        if (!playLine(script, line)) return false;
    return true;
}

bool ScriptPlayer::playLine(const Script& script, const ScriptLine& line) {
    Outcome failure;
    try {
        if (needsGame(line.command) && !app_.running())
            failure = Failure{"a running game", "the game has quit"};
        else
            failure = std::visit([this](const auto& c) { return run(c); }, line.command);
    } catch (const ContentError&) {
        // Caught ahead of std::exception so that a content error leaves the player and reaches the
        // caller instead of being printed as a failed line.
        throw;
    } catch (const std::exception& e) {
        failure = Failure{"the line to run", std::string("the game threw: ") + e.what()};
    }
    // The game asked to end, as a player's app would close.
    if (app_.running() && app_.runtime().exitRequested) app_.quit();
    if (!failure) return true;
    out_ << script.name << ":" << line.number << ": " << line.text << ": expected " << failure->expected
         << ", found " << failure->found << "\n";
    return false;
}

// Returns either the object or a failure, not both; callers test object and pass failure on. The
// failure tells apart a missing root, a path that does not resolve and an object of the wrong
// type, such as a text field where a MovieClip is needed.
template <class T>
ScriptPlayer::Target<T> ScriptPlayer::locate(const Path& path, const std::string& wanted) {
    MovieClip* root = app_.runtime().rootClip();
    if (!root) return {nullptr, Failure{wanted, "no root clip"}};
    Lookup found = resolve(*root, path);
    if (!found.object) return {nullptr, Failure{wanted, found.problem}};
    T* object = dynamic_cast<T*>(found.object);
    if (!object) return {nullptr, Failure{wanted, path.text + " is not of the kind that has it"}};
    return {object, std::nullopt};
}

// Null both when there is no probe and when the probe has no state to give.
const GameState* ScriptPlayer::gameState() const {
    const GameProbe* p = app_.probe();
    return p ? p->state() : nullptr;
}

ScriptPlayer::Target<const GameState> ScriptPlayer::state(const std::string& wanted) const {
    if (const GameState* s = gameState()) return {s, std::nullopt};
    return {nullptr, Failure{wanted, "a game that offers no state to read"}};
}

// Gives nothing without a probe, or when any of the three paths fails to parse. In arrows, index 0
// is the up arrow and index 1 the down arrow, an order that the bar command depends on.
std::optional<ScriptPlayer::BarPaths> ScriptPlayer::barPaths(int item) const {
    const GameProbe* p = app_.probe();
    if (!p) return std::nullopt;
    auto itemPath = parsePath(p->barItemPath(item), nullptr);
    auto arrows = p->barArrowPaths();
    auto up = parsePath(arrows[0], nullptr), down = parsePath(arrows[1], nullptr);
    if (!itemPath || !up || !down) return std::nullopt;
    return BarPaths{*itemPath, {*up, *down}};
}

// An empty string means settled. Only the first cause found is named, and a game without readable
// state is judged by input and tweens alone.
std::string ScriptPlayer::unsettledReason() const {
    if (!app_.inputOn()) return "input off";
    if (app_.runtime().clock.tweens.any()) return "a tween running";
    if (const GameState* s = gameState(); s && s->busy()) return "an ad break or an advertisement on screen";
    return "";
}

// Steps before it looks, so even a quiet game advances, and effects of the previous command get a
// chance to begin.
ScriptPlayer::Outcome ScriptPlayer::settle() {
    double held = 0, elapsed = 0;
    std::string reason;
    while (elapsed < settleLimitMs) {
        app_.step();
        elapsed += HeadlessApp::frameMs;
        reason = unsettledReason();
        // Were a frame 20 ms, fifteen quiet frames would reach 300 and not yet pass; the
        // sixteenth, at 320, would. The small margin keeps rounding in the sum from ending the
        // hold early.
        held = reason.empty() ? held + HeadlessApp::frameMs : 0;
        // Strictly longer than the hold: a game timer of exactly that length (a drop's debounce)
        // started as the quiet began has then fired.
        if (held > settleHoldMs + 1e-6) return std::nullopt;
    }
    return Failure{"a settled game within 60 s", reason + " after 60 s"};
}

ScriptPlayer::Outcome ScriptPlayer::tap(const Path& path) {
    std::string wanted = "a tap on " + path.text;
    auto target = locate(path, wanted);
    if (!target.object) return target.failure;
    // The qualified name is needed because the member function tap hides the free one of the same
    // name.
    TouchPoint touch = rt::headless::tap(app_.runtime().stage(), *target.object);
    if (!touch.at) return Failure{wanted, touch.problem};
    return std::nullopt;
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::Wait& c) {
    app_.wait(c.ms);
    return std::nullopt;
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::Settle&) { return settle(); }

ScriptPlayer::Outcome ScriptPlayer::run(const command::Tap& c) { return tap(c.path); }

// Works on raw stage coordinates with no lookup, so it cannot fail by itself. Tap is a press and a
// release at the same point; Down and Up do one half each, letting a script put moves or waits
// between them.
ScriptPlayer::Outcome ScriptPlayer::run(const command::Pointer& c) {
    Stage& stage = app_.runtime().stage();
    using Action = command::Pointer::Action;
    if (c.action == Action::Tap || c.action == Action::Down) stage.pointerDown(c.at);
    if (c.action == Action::Move) stage.pointerMove(c.at);
    if (c.action == Action::Tap || c.action == Action::Up) stage.pointerUp(c.at);
    return std::nullopt;
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::Drag& c) {
    auto bar = barPaths(c.item);
    if (!bar) return Failure{"a drag of item " + std::to_string(c.item) + " to " + c.target.text, kNoBar};
    std::string wanted = "a drag of " + bar->item.text + " to " + c.target.text;
    auto item = locate(bar->item, wanted);
    if (!item.object) return item.failure;
    // Both ends are resolved before the pointer goes down, so a failed lookup leaves no press
    // hanging.
    auto target = locate(c.target, wanted);
    if (!target.object) return target.failure;
    Stage& stage = app_.runtime().stage();
    TouchPoint touch = findTouchPoint(stage, *item.object);
    if (!touch.at) return Failure{wanted, touch.problem};
    Point from = *touch.at;
    // Taken before the press, so the drop point stays fixed even if the target moves during the
    // drag.
    Point to = target.object->getBounds(nullptr).centre();
    stage.pointerDown(from);
    for (int i = 1; i <= dragMoves; ++i) {
        // t runs from 1/8 to 1, so dragging x from 100 to 180 sends moves to 110, 120 and on to
        // 180. The last move lands on the drop point before the release there.
        double t = double(i) / dragMoves;
        stage.pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    stage.pointerUp(to);
    return std::nullopt;
}

// Taps one arrow at a time and settles after each tap, until the item can be touched at its centre
// or the taps run out. The item's position is measured afresh in each pass, and the direction is
// corrected from the distance it has left.
ScriptPlayer::Outcome ScriptPlayer::run(const command::Bar& c) {
    auto bar = barPaths(c.item);
    if (!bar) return Failure{"item " + std::to_string(c.item) + " in view", kNoBar};
    const Path& itemPath = bar->item;
    std::string wanted = itemPath.text + " in view";
    const auto& arrows = bar->arrows;
    // The first arrow moves the list up, bringing later items into view; an arrow that brings the
    // item no nearer gives way to the other.
    bool up = true;
    double lastDistance = HUGE_VAL;
    for (int taps = 0;; ++taps) {
        // Looked up again in each pass, because settling runs the game, which may have replaced
        // the clip.
        auto item = locate(itemPath, wanted);
        if (!item.object) return item.failure;
        Stage& stage = app_.runtime().stage();
        Point centre = item.object->getBounds(nullptr).centre();
        Rect window = viewWindow(*item.object, stage);
        // In the window is not enough: the arrows and the bar's covers lie over its ends, so the
        // item counts as in view only when its centre takes the pointer.
        if (window.contains(centre) && item.object->contains(stage.hitTarget(centre))) return std::nullopt;
        // Tested after the in-view check, so the result of the last allowed tap is still examined
        // before giving up.
        if (taps == barMaxTaps)
            return Failure{wanted + " after " + std::to_string(barMaxTaps) + " taps of the bar's arrows",
                           "its centre at " + formatPoint(centre) + ", outside the window " + formatRect(window)};
        double distance = distanceOutside(centre, window);
        if (distance == 0) up = centre.y >= window.centre().y;  // under an arrow: step it inwards
        else if (taps == 0) up = centre.y >= window.bottom();
        else if (distance >= lastDistance) up = !up;
        lastDistance = distance;
        if (auto failure = tap(arrows[up ? 0 : 1])) return failure;
        // The list has to stop moving before the next measurement, or a half-finished scroll would
        // be compared.
        if (auto failure = settle()) return failure;
    }
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectLabel& c) {
    MovieClip* root = app_.runtime().rootClip();
    std::string label = root ? root->currentLabel() : "";
    // The root is tested as well, so expecting an empty label does not pass when there is no root
    // clip.
    if (root && label == c.label) return std::nullopt;
    return Failure{"label " + inQuotes(c.label), root ? "label " + inQuotes(label) : "no root clip"};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectFrame& c) {
    std::string wanted = c.path.text + " on frame " + std::to_string(c.frame);
    // Only a MovieClip has frames, so any other object at the path fails in locate.
    auto clip = locate<MovieClip>(c.path, wanted);
    if (!clip.object) return clip.failure;
    if (clip.object->currentFrame() == c.frame) return std::nullopt;
    return Failure{wanted, "frame " + std::to_string(clip.object->currentFrame())};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectClipLabel& c) {
    std::string wanted = c.path.text + " at label " + inQuotes(c.label);
    auto clip = locate<MovieClip>(c.path, wanted);
    if (!clip.object) return clip.failure;
    std::string label = clip.object->currentLabel();
    if (label == c.label) return std::nullopt;
    return Failure{wanted, "label " + inQuotes(label)};
}

// An unknown flag name is a failure of its own, so a misspelt name is not mistaken for a wrong
// value.
ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectFlag& c) {
    std::string wanted = "flag " + c.name + " = " + formatValue(c.value);
    auto game = state(wanted);
    if (!game.object) return game.failure;
    auto value = game.object->flag(c.name);
    if (!value) return Failure{wanted, "no flag named " + c.name};
    if (sameFlag(c.value, *value)) return std::nullopt;
    return Failure{wanted, formatValue(*value)};
}

// A path that does not resolve counts as hidden, so "expect hidden" passes for a clip that is
// absent. That is why this method calls resolve directly instead of locate, which would turn
// absence into a failure.
ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectShown& c) {
    std::string wanted = c.path.text + (c.shown ? " visible" : " hidden");
    MovieClip* root = app_.runtime().rootClip();
    Lookup found = root ? resolve(*root, c.path) : Lookup{nullptr, "no root clip"};
    std::string why = found.object ? whyHidden(*found.object, app_.runtime().stage()) : found.problem;
    // why is empty exactly when the object shows, so the line passes if shown is wanted and why is
    // empty, or hidden is wanted and why holds a reason.
    if (c.shown == why.empty()) return std::nullopt;
    if (c.shown) return Failure{wanted, why};
    return Failure{wanted, "it shows at " + formatRect(visibleBounds(*found.object, app_.runtime().stage()))};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectText& c) {
    std::string wanted = c.path.text + " reading " + inQuotes(c.text);
    auto field = locate<TextField>(c.path, wanted);
    if (!field.object) return field.failure;
    if (field.object->text() == c.text) return std::nullopt;
    return Failure{wanted, inQuotes(field.object->text())};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectInventory& c) {
    std::string wanted = "the inventory " + formatItems(c.items);
    auto game = state(wanted);
    if (!game.object) return game.failure;
    auto items = game.object->inventory();
    // Order and repeats count: 5,7 does not match 7,5. Use the holds and lacks forms when only
    // membership matters.
    if (items == c.items) return std::nullopt;
    return Failure{wanted, formatItems(items)};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectHolding& c) {
    std::string wanted = "item " + std::to_string(c.item) + (c.holds ? " in" : " not in") + " the inventory";
    auto game = state(wanted);
    if (!game.object) return game.failure;
    auto items = game.object->inventory();
    bool holds = std::find(items.begin(), items.end(), c.item) != items.end();
    if (holds == c.holds) return std::nullopt;
    return Failure{wanted, "the inventory " + formatItems(items)};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectScore& c) {
    std::string wanted = "score " + std::to_string(c.score);
    auto game = state(wanted);
    if (!game.object) return game.failure;
    int score = game.object->score();
    if (score == c.score) return std::nullopt;
    return Failure{wanted, "score " + std::to_string(score)};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectClock& c) {
    std::string wanted = "clock " + inQuotes(c.text);
    auto game = state(wanted);
    if (!game.object) return game.failure;
    std::string text = game.object->clockText();
    if (text == c.text) return std::nullopt;
    return Failure{wanted, "clock " + inQuotes(text)};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectInput& c) {
    bool on = app_.inputOn();
    if (on == c.on) return std::nullopt;
    return Failure{std::string("input ") + (c.on ? "on" : "off"), std::string("input ") + (on ? "on" : "off")};
}

// Looks for the text anywhere within a single line, with case respected; it does not match across
// two lines.
ScriptPlayer::Outcome ScriptPlayer::run(const command::ExpectLog& c) {
    const auto& lines = app_.uncheckedLog();
    bool found = std::any_of(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(c.text) != std::string::npos; });
    if (found) {
        // Done only on a match, so a failed check does not mark the log as checked.
        app_.markLogChecked();
        return std::nullopt;
    }
    std::string seen;
    // Shows at most the five newest lines, oldest first: with 12 lines the loop runs over indexes
    // 7 to 11. With none, it does not run and the message says so.
    size_t shown = std::min<size_t>(lines.size(), 5);
    for (size_t i = lines.size() - shown; i < lines.size(); ++i) seen += (seen.empty() ? "" : " | ") + lines[i];
    return Failure{"a log line containing " + inQuotes(c.text),
                   lines.empty() ? "no log line since the last check"
                                 : countOf(lines.size(), "other line") + ", the last: " + seen};
}

ScriptPlayer::Outcome ScriptPlayer::run(const command::Snap& c) {
    std::filesystem::path file = snapDir_ / (c.name + ".png");
    std::error_code error;
    // A folder that already exists is no error, so repeated snapshots can share it.
    std::filesystem::create_directories(snapDir_, error);
    // The snapshot is attempted only once the folder is ready; the message below then tells a
    // folder error from a failed write.
    if (!error && app_.snap(file)) return std::nullopt;
    return Failure{"a snapshot in " + file.string(), error ? error.message() : "it could not be written"};
}

// These switches report no failure of their own. After Quit, playLine turns away commands that
// need a game until a relaunch.
ScriptPlayer::Outcome ScriptPlayer::run(const command::Lifecycle& c) {
    using Action = command::Lifecycle::Action;
    switch (c.action) {
        case Action::Deactivate: app_.setActive(false); break;
        case Action::Activate: app_.setActive(true); break;
        case Action::Quit: app_.quit(); break;
        case Action::Relaunch: app_.relaunch(); break;
        case Action::Offline: app_.setOnline(false); break;
        case Action::Online: app_.setOnline(true); break;
    }
    return std::nullopt;
}

// As a player would: wait for the advertisement's close control to show, then tap it.
ScriptPlayer::Outcome ScriptPlayer::run(const command::CloseAd&) {
    Stage& stage = app_.runtime().stage();
    auto ad = advertisementOnScreen(stage);
    if (!ad) return Failure{"an advertisement on screen to close", "no advertisement on screen"};
    // Steps frame by frame while the control is missing or invisible. The loop ends normally only
    // with a visible control, so the dereference after it is valid.
    for (double waited = 0; !(ad && ad->close && ad->close->visible()); waited += HeadlessApp::frameMs) {
        if (waited >= settleLimitMs) return Failure{"the advertisement's close control within 60 s", "none shown"};
        app_.step();
        // Fetched again after the step, since the advertisement seen earlier may have gone or
        // changed its close control.
        ad = advertisementOnScreen(stage);
        if (!ad) return std::nullopt;  // it closed itself meanwhile
    }
    TouchPoint touch = rt::headless::tap(stage, *ad->close);
    if (!touch.at) return Failure{"a tap on the advertisement's close control", touch.problem};
    return std::nullopt;
}

}  // namespace rt::headless
