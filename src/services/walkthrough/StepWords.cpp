/*
 * Turns steps of a walkthrough into English for the player. A names file is read into lookup
 * tables once, and each step is then put into words from those tables, the house model and the
 * state the player is in before the step. The helpers build a key from view labels, paths and
 * numbers, look it up, and fall back to a plain word or the raw id when the table has no entry.
 * The check for missing names builds the same keys again, so a change to a key's form must be made
 * in both places and in the names file.
 */
#include "services/walkthrough/StepWords.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "inventory/Panel.h"
#include "objects/LetterLock.h"

namespace walkthrough {

namespace {

using nlohmann::json;

// Strict on purpose of use: an absent table or a value that is not a string throws with the key in
// the message, and HouseNames::read adds the file's path to it.
std::map<std::string, std::string> textTable(const json& file, const char* key) {
    std::map<std::string, std::string> out;
    // The contains test must come first, since operator[] on a const json is undefined for an
    // absent key.
    if (!file.contains(key) || !file[key].is_object()) throw std::runtime_error(std::string("no \"") + key + "\" table");
    for (auto& [k, v] : file[key].items()) {
        if (!v.is_string()) throw std::runtime_error(std::string(key) + "." + k + " is not a text");
        out[k] = v.get<std::string>();
    }
    return out;
}

// Only the gap before the final part gets `last`: three parts give "A, B and C", two give "A and
// B", one stands alone and none gives an empty text.
std::string joined(const std::vector<std::string>& parts, const std::string& last = " and ") {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? last : ", ";
        out += parts[i];
    }
    return out;
}

// Changes only an ASCII a to z at the front, so a text that begins with a digit or a multi-byte
// UTF-8 letter comes back as it was.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The last segment of a dot path.
std::string lastSegment(const std::string& path) {
    // "dor1.dor.wood" gives "wood"; a path without a dot is its own last segment.
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

}  // namespace

HouseNames HouseNames::read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // reports with the file's path.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
    HouseNames names;
    try {
        names.views = textTable(j, "views");
        names.arrows = textTable(j, "arrows");
        names.places = textTable(j, "places");
        names.parts = textTable(j, "parts");
        // JSON object keys are strings, so item ids are converted here; a key that does not start
        // with a number makes stoi throw, and the catch below turns that into a read error.
        for (auto& [id, name] : textTable(j, "items")) names.items[std::stoi(id)] = name;
        if (!j.contains("locks") || !j["locks"].is_object()) throw std::runtime_error("no \"locks\" table");
        for (auto& [cls, lock] : j["locks"].items()) {
            LockNames l;
            // at() throws when a field is absent and get() when it has the wrong type, so a lock
            // is stored only when all three fields are sound.
            l.name = lock.at("name").get<std::string>();
            l.symbols = lock.at("symbols").get<std::vector<std::string>>();
            l.clue = lock.at("clue").get<std::string>();
            names.locks[cls] = l;
        }
    } catch (const std::exception& e) {
        // JSON and stoi errors arrive here as different types; they leave as the one type the
        // header promises, with the path in front.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return names;
}

std::string StepWriter::item(int id) const {
    auto it = names_.items.find(id);
    return it == names_.items.end() ? "item " + std::to_string(id) : it->second;
}

// `view` is an index into the model's views and is not checked, so callers must not pass the
// negative value that some steps carry.
std::string StepWriter::room(int view) const {
    auto it = names_.views.find(model_.views()[view].label);
    return it == names_.views.end() ? model_.views()[view].label : it->second;
}

// Handles pages and close-ups only: placeOfInstance answers for room places itself, because their
// key uses the object's name instead of a hotspot number.
std::string StepWriter::place(const Place& p) const {
    if (p.kind == PlaceKind::Page) {
        // A page is named after the first examinable item that opens it, so for items sharing a
        // page the order of the list decides.
        for (const Examinable& e : examinableItems())
            if (e.page == p.page) return item(e.item);
        return "panel";
    }
    // Close-up keys are the view's label, a space, "m" and the hotspot number: hotspot 3 of view
    // f2 is looked up as "f2 m3".
    auto it = names_.places.find(model_.views()[p.view].label + " m" + std::to_string(p.hotspot));
    return it == names_.places.end() ? "close-up" : it->second;
}

std::string StepWriter::placeOfInstance(int instance) const {
    const Instance& in = model_.instances()[instance];
    if (in.place.kind == PlaceKind::Room) {
        // An object standing in the room has no hotspot of its own, so its key is the view's label
        // and the last segment of its path.
        auto it = names_.places.find(model_.views()[in.place.view].label + " " + lastSegment(in.path));
        return it == names_.places.end() ? lastSegment(in.path) : it->second;
    }
    return place(in.place);
}

std::string StepWriter::partOf(const Action& a) const {
    const Instance& in = model_.instances()[a.instance];
    std::string key = in.className;
    // When the whole object is tapped the class name alone is the key; a part inside it adds its
    // own last segment.
    if (a.part != in.path) key += " " + lastSegment(a.part);
    auto it = names_.parts.find(key);
    return it == names_.parts.end() ? lastSegment(a.part) : it->second;
}

// Describes the controls that lead from the player's state to `view`, in order. Two arrows A and B
// become "with the A, then the B": only a first move takes "with". An empty route gives an empty
// text.
std::string StepWriter::way(const HouseState& before, int view) const {
    std::vector<std::string> moves;
    const auto routes = model_.routesFrom(before);
    for (const std::string& control : routes[view]) {
        auto arrow = names_.arrows.find(control);
        if (arrow != names_.arrows.end()) {
            moves.push_back((moves.empty() ? "with the " : "the ") + arrow->second);
            continue;
        }
        // A door button: the way leads through the door of that hotspot.
        std::string door = control.substr(0, control.rfind('.'));
        std::string hotspot = lastSegment(door);
        std::string label;
        // For a control "w1.m2.btn" the door is "w1.m2" and the hotspot "m2", and the view sought
        // is the one whose wrapper is "w1". The dot added to the prefix keeps "w1" from also
        // matching "w10.m2".
        for (const View& v : model_.views())
            if (!v.wrapper.empty() && door.rfind(v.wrapper + ".", 0) == 0) label = v.label;
        auto it = names_.places.find(label + " " + hotspot);
        moves.push_back("through the " + (it == names_.places.end() ? std::string("door") : it->second));
    }
    std::string way;
    for (size_t i = 0; i < moves.size(); ++i) way += (i ? ", then " : "") + moves[i];
    return way;
}

// Both loops below start at press 1, because words() already covers the first press with its own
// "Tap the ..." before the code.
std::string StepWriter::code(const Action& a) const {
    auto lock = names_.locks.find(a.lock);
    if (lock == names_.locks.end()) return "its code";
    const auto& symbols = lock->second.symbols;
    auto symbol = [&](int frame) {
        // Frames count from 1 and symbols from 0, so frame 1 is symbols[0]; a frame outside the
        // list is shown as its number.
        return frame >= 1 && frame <= static_cast<int>(symbols.size()) ? symbols[frame - 1] : std::to_string(frame);
    };
    std::vector<std::string> shown;
    if (a.lock == objects::LetterLock::kClassName) {
        // Dropping the first character of the last segment leaves the frame number: a press ending
        // in ".b5" gives 5 and so symbols[4]. The presses stay in the order they are typed.
        for (size_t i = 1; i < a.presses.size(); ++i) shown.push_back(symbol(std::stoi(lastSegment(a.presses[i]).substr(1))));
        return joined(shown);
    }
    // Each tap moves a wheel one symbol on from the first.
    std::map<int, int> taps;
    int wheels = 0;
    // Here the number in the segment is the wheel, and only how often it occurs counts, not the
    // order of the taps.
    for (size_t i = 1; i < a.presses.size(); ++i) ++taps[std::stoi(lastSegment(a.presses[i]).substr(1))];
    for (const auto& [wheel, n] : taps) wheels = std::max(wheels, wheel);
    // The highest wheel tapped is too low when the last wheels already stand right, so the length
    // of the lock's code takes its place when the model knows the lock.
    if (const objects::LockEntry* lock = model_.locks().wheel(a.lock)) wheels = static_cast<int>(lock->code.size());
    // An untapped wheel reads as zero taps and so shows symbol 1. With wheel 1 tapped twice, wheel
    // 3 once and a code of four, the frames are 3, 1, 2 and 1.
    for (int k = 1; k <= wheels; ++k) shown.push_back(symbol(1 + taps[k]));
    return joined(shown);
}

// Built from labels, paths and item ids, not from the step's index into the actions, so the key
// does not depend on where an action stands in the model's list.
std::string stepKey(const HouseModel& model, const Step& step) {
    switch (step.kind) {
        case StepKind::Go: return "go:" + model.views()[step.view].label;
        case StepKind::Open: return "open:" + model.views()[step.view].label + ".m" + std::to_string(step.hotspot);
        case StepKind::Examine: return "examine:" + std::to_string(step.item);
        case StepKind::Take: return "take:" + model.actions()[step.action].part;
        case StepKind::Tap: return "tap:" + model.actions()[step.action].part;
        case StepKind::Use:
            // Both the item and the part are in the key, so two items used on the same part remain
            // different steps.
            return "use:" + std::to_string(model.actions()[step.action].item) + ":" + model.actions()[step.action].part;
        case StepKind::Code: return "code:" + model.actions()[step.action].lock;
    }
    return "";
}

StepWords StepWriter::words(const Step& step, const HouseState& before) const {
    StepWords w;
    // A negative step.view means the step names no view of its own, so it is taken where the
    // player stands.
    w.room = room(step.view >= 0 ? step.view : before.at.view);
    // Lists what must be closed before `to` can be reached, the panel before the close-up. A page
    // target needs neither, a close-up target only the panel closed, and a room target both. Each
    // sentence ends in a space so the instruction can follow directly.
    auto leaving = [&](const Place& to) {
        std::string out;
        if (before.at.page != ItemPanel::kClosed && to.kind != PlaceKind::Page) out += "Close the panel. ";
        if (before.at.closeUp && to.kind == PlaceKind::Room) out += "Tap Back to leave the close-up. ";
        return out;
    };
    switch (step.kind) {
        case StepKind::Go:
            w.nudge = "There is something to do in the " + room(step.view) + ".";
            w.answer = leaving({PlaceKind::Room, before.at.view}) + "Go to the " + room(step.view) + " " +
                       way(before, step.view) + ".";
            break;
        case StepKind::Open: {
            const std::string what = place({PlaceKind::CloseUp, step.view, step.hotspot});
            const bool elsewhere = step.view != before.at.view;
            w.nudge = "Look closer at the " + what + (elsewhere ? " in the " + room(step.view) : "") + ".";
            // The hotspot is tapped from the room, so the target here is a Room and an open
            // close-up is left first, even when the view stays the same.
            w.answer = leaving({PlaceKind::Room, before.at.view});
            // The two branches end in "t" or "T" and share the "ap the ..." below, so the three
            // pieces have to be edited together.
            if (elsewhere) w.answer += "Go to the " + room(step.view) + " " + way(before, step.view) + ", then t";
            else w.answer += "T";
            w.answer += "ap the " + what + " to look closer.";
            break;
        }
        case StepKind::Examine: {
            const bool reopen = model_.pageFor(before, step.item).closesFirst;
            w.nudge = "Have a closer look at the " + item(step.item) + " in your bar.";
            w.answer = std::string(reopen ? "Close the panel. " : "") + "Tap the " + item(step.item) +
                       " in your bar to examine it.";
            break;
        }
        case StepKind::Take: {
            const Action& a = model_.actions()[step.action];
            // A negative instance means the item belongs to no object, so the hints name the room
            // instead; the index must not be looked up in that case.
            if (a.instance < 0) {
                w.nudge = "Something lying in the " + room(a.place.view) + " is worth picking up.";
                w.answer = leaving(a.place) + "Pick up the " + item(a.item) + ".";
            } else {
                const std::string from = placeOfInstance(a.instance);
                w.nudge = "Something in the " + from + " can be taken now.";
                w.answer = leaving(a.place) + "Take the " + item(a.item) + " from the " + from + ".";
            }
            break;
        }
        case StepKind::Tap: {
            const Action& a = model_.actions()[step.action];
            w.nudge = "Something on the " + placeOfInstance(a.instance) + " moves when you tap it.";
            w.answer = leaving(a.place) + "Tap the " + partOf(a) + ".";
            break;
        }
        case StepKind::Use: {
            const Action& a = model_.actions()[step.action];
            const std::string onto = placeOfInstance(a.instance);
            w.nudge = "The " + onto + " needs something you carry.";
            w.answer = leaving(a.place) + "Drag the " + item(a.item) + " from your bar onto the " + onto + ".";
            break;
        }
        case StepKind::Code: {
            const Action& a = model_.actions()[step.action];
            auto lock = names_.locks.find(a.lock);
            const std::string name = lock == names_.locks.end() ? "lock" : lock->second.name;
            w.nudge = lock == names_.locks.end() ? "The code is shown somewhere in the house." : lock->second.clue;
            // The letter lock is typed on buttons and other locks have wheels; code() makes the
            // same distinction when it reads the presses.
            if (a.lock == objects::LetterLock::kClassName)
                w.answer = leaving(a.place) + "Tap the button on the printer's screen and type " + code(a) + ".";
            else
                w.answer = leaving(a.place) + "Tap the " + name + " and set its wheels to " + code(a) + ".";
            break;
        }
    }
    w.answer = capitalised(w.answer);
    return w;
}

// Looks up the keys that the helpers above would use, without their fallbacks. One gap can be
// listed more than once, as actions that share an object each report it.
std::vector<std::string> StepWriter::missingNames() const {
    std::vector<std::string> missing;
    for (const View& v : model_.views())
        if (!names_.views.count(v.label)) missing.push_back("view " + v.label);
    for (const Action& a : model_.actions()) {
        if (a.automatic) continue;
        // Item 0 stands for no item and needs no name.
        if (a.item && !names_.items.count(a.item)) missing.push_back("item " + std::to_string(a.item));
        if (a.kind == StepKind::Tap) {
            const Instance& in = model_.instances()[a.instance];
            std::string key = in.className + (a.part != in.path ? " " + lastSegment(a.part) : "");
            if (!names_.parts.count(key)) missing.push_back("part " + key);
        }
        if (a.kind == StepKind::Code && !names_.locks.count(a.lock)) missing.push_back("lock " + a.lock);
        if (a.instance >= 0) {
            const Instance& in = model_.instances()[a.instance];
            if (in.place.kind == PlaceKind::CloseUp &&
                !names_.places.count(model_.views()[in.place.view].label + " m" + std::to_string(in.place.hotspot)))
                missing.push_back("close-up " + in.path);
            if (in.place.kind == PlaceKind::Room &&
                !names_.places.count(model_.views()[in.place.view].label + " " + lastSegment(in.path)))
                missing.push_back("room object " + in.path);
        }
    }
    // Only ways with no unlocking action need an arrow name; way() words a control that is not an
    // arrow through the places table.
    for (const Way& w : model_.ways())
        if (w.unlockedBy < 0 && !names_.arrows.count(w.control)) missing.push_back("arrow " + w.control);
    // Hotspots are numbered from 1, as in the "m1" of their keys, and each is checked even if no
    // action happens there.
    for (size_t v = 0; v < model_.views().size(); ++v)
        for (int k = 1; k <= model_.views()[v].hotspots; ++k)
            if (!names_.places.count(model_.views()[v].label + " m" + std::to_string(k)))
                missing.push_back("close-up " + model_.views()[v].label + " m" + std::to_string(k));
    return missing;
}

}  // namespace walkthrough
