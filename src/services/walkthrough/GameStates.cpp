/*
 * Makes solver states from two sources, a saved record and the running game, and checks whether a
 * state can exist. A record is read strictly: the first value that does not fit ends the reading
 * with a fault text, and the finished state must also pass contradiction() before it is settled.
 * The running game is read leniently, with odd values replaced by harmless ones, and its state is
 * returned unsettled. Both number flags and counters as the model does, so a state from either can
 * be handed to the model's methods.
 */
#include "services/walkthrough/GameStates.h"

#include <cmath>
#include <set>

#include "Ads.h"
#include "MyVar.h"
#include "inventory/CountedItems.h"
#include "inventory/Panel.h"

namespace walkthrough {

namespace {

std::string kindOf(const rt::Value& v) {
    static const char* const kinds[] = {"nothing", "a boolean", "an integer", "a real", "a text", "a list"};
    // The names must stand in the order of the value's variant alternatives, since the index picks
    // them.
    return kinds[v.v.index()];
}

// A whole number in a small range, from an integer or a real without a fraction.
bool wholeNumber(const rt::Value& v, int lo, int hi, int& out) {
    double d;
    if (const int32_t* i = std::get_if<int32_t>(&v.v)) d = *i;
    else if (const double* r = std::get_if<double>(&v.v)) d = *r;
    else return false;
    // Accepts 3 and 3.0 but not 3.5, a NaN or an infinity. out is written only on success, so a
    // caller's starting value survives a refusal.
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return false;
    out = static_cast<int>(d);
    return true;
}

// Tells from the state whether an action has happened: by its flag if it has one, otherwise by a
// counter of at least 1. An action with neither counts as not done.
bool done(const HouseState& s, const Action& a) {
    if (a.doneFlag >= 0) return s.flags[a.doneFlag];
    return a.doneCounter >= 0 && s.counters[a.doneCounter] >= 1;
}

}  // namespace

// Checks each item in the bar against the actions that could have put it there or taken it away,
// and returns the first conflict as text. Counted items are judged by their counter alone.
std::string contradiction(const HouseModel& model, const HouseState& s) {
    const auto& actions = model.actions();
    for (int item = 1; item <= kItems; ++item) {
        if (inventory::countOf(item)) {
            // A counted item is in the bar exactly while its count is above 0.
            int count = s.counters[model.counterIndex(inventory::countOf(item))];
            if (s.bar[item] != (count >= 1))
                return "item " + std::to_string(item) + (s.bar[item] ? " is in the bar with a count of " : " is not in the bar with a count of ") +
                       std::to_string(count);
            continue;
        }
        if (!s.bar[item]) continue;
        bool taken = false;
        std::string usedBy;
        for (const Action& a : actions) {
            for (const Effect& e : a.effects)
                for (const Change& c : e.changes) {
                    if (c.kind == Change::Kind::AddItem && c.index == item) taken = taken || done(s, a);
                    bool removes = c.kind == Change::Kind::RemoveItem && c.index == item;
                    // A removal counts only if its own condition holds too. An item that goes
                    // after two uses may still be in the bar when just one of them is done.
                    if (removes && done(s, a) && model.holds(s, e.when) && a.doneFlag >= 0)
                        usedBy = model.flagName(a.doneFlag);
                }
        }
        // The board is handed out by closing its page, which is no action, so its counter is asked
        // separately.
        for (const Effect& e : model.closingEffects(ItemPanel::kBoardPage))
            for (const Change& c : e.changes)
                if (c.kind == Change::Kind::AddItem && c.index == item)
                    taken = taken || s.counters[model.counterIndex(ItemPanel::kBoardHandedOut)] >= 1;
        if (!taken) return "item " + std::to_string(item) + " is in the bar and still in the house: nothing says it was taken";
        if (!usedBy.empty()) return "item " + std::to_string(item) + " is in the bar though " + usedBy + " says it is used up";
    }
    return "";
}

RecordReading stateFromRecord(const HouseModel& model, const std::vector<std::pair<std::string, rt::Value>>& entries) {
    RecordReading r;
    HouseState& s = r.state;
    std::map<std::string, const rt::Value*> value;
    // If a key occurs twice, the later entry wins. The map points into entries and copies no
    // values.
    for (const auto& [key, v] : entries) value[key] = &v;
    auto fault = [&r](const std::string& text) {
        r.fault = text;
        return r;
    };
    auto lastFrame = value.find("lastFrame");
    int frame = 0;
    if (lastFrame == value.end()) return fault("no \"lastFrame\": the record holds no game to continue");
    if (!wholeNumber(*lastFrame->second, 0, 1000, frame) || model.viewOfFrame(frame) < 0)
        return fault("\"lastFrame\" is " + kindOf(*lastFrame->second) + " that names no view");
    // The view is settled first because TopCount below is measured against this view's number of
    // hotspots.
    s.at.view = model.viewOfFrame(frame);

    for (int f = 0; f < model.flagCount(); ++f) {
        auto it = value.find(model.flagName(f));
        // An absent or null flag is no fault; it keeps the value of a fresh state.
        if (it == value.end() || it->second->isNull()) continue;
        const bool* b = std::get_if<bool>(&it->second->v);
        if (!b) return fault("\"" + model.flagName(f) + "\" holds " + kindOf(*it->second) + ", not a boolean");
        s.flags[f] = *b;
    }
    int c = 0;
    for (const MyVar::Field& field : MyVar::counters()) {
        auto it = value.find(field.name);
        int n = 0;
        if (it != value.end() && !it->second->isNull()) {
            const double* real = std::get_if<double>(&it->second->v);
            // The game reads a count that is no finite number as 0; so does the solver.
            if (!(real && !std::isfinite(*real)) && !wholeNumber(*it->second, -100, 100, n))
                return fault("\"" + std::string(field.name) + "\" holds " + kindOf(*it->second) + ", not a small whole number");
        }
        // The range of -100 to 100 checked above keeps the cast to int8_t exact. c follows the
        // order of MyVar::counters(), which is also how the model numbers them.
        s.counters[c++] = static_cast<int8_t>(n);
    }
    if (auto it = value.find("array"); it != value.end() && !it->second->isNull()) {
        const rt::ValueList* list = it->second->asList();
        if (!list) return fault("\"array\" holds " + kindOf(*it->second) + ", not the list of the bar");
        for (const rt::Value& v : *list) {
            int id = 0;
            if (!wholeNumber(v, 1, kItems, id)) return fault("\"array\" holds " + kindOf(v) + " that is no item id");
            if (s.bar[id]) return fault("\"array\" holds item " + std::to_string(id) + " twice");
            s.bar[id] = true;
        }
    }
    // A close-up that is not one of the saved view's shows the room, as the game shows it.
    if (auto it = value.find("TopCount"); it != value.end() && !it->second->isNull()) {
        int top = 0;
        if (!std::get_if<int32_t>(&it->second->v) && !std::get_if<double>(&it->second->v))
            return fault("\"TopCount\" holds " + kindOf(*it->second) + ", not a number");
        if (wholeNumber(*it->second, 1, model.views()[s.at.view].hotspots, top)) s.at.closeUp = top;
    }
    if (std::string why = contradiction(model, s); !why.empty()) return fault(why);
    // Settled only after the check, so that contradiction() judges the record as it was stored and
    // not what the house does next by itself.
    model.settle(s);
    return r;
}

HouseState liveState(const HouseModel& model) {
    HouseState s;
    for (const MyVar::Field& field : MyVar::puzzleFlags()) s.flags[model.flagIndex(field.boolean)] = *field.boolean;
    int c = 0;
    for (const MyVar::Field& field : MyVar::counters())
        s.counters[c++] = static_cast<int8_t>(std::isfinite(*field.number) ? std::lround(*field.number) : 0);
    Ads* ads = Ads::instance();
    // Without the root clip the flags and counters are still returned; bar, view and page keep
    // their starting values.
    if (!ads) return s;
    for (int id : ads->array)
        if (id >= 1 && id <= kItems) s.bar[id] = true;
    int view = model.viewOfLabel(ads->currentLabel());
    // A label that is no view falls back to view 0, the one with the lowest root frame.
    s.at.view = view < 0 ? 0 : view;
    // A close-up the view does not have shows the room, as the view clip shows it.
    const double top = MyVar::TopCount;
    s.at.closeUp = top >= 1 && top <= model.views()[s.at.view].hotspots && top == std::floor(top) ? static_cast<int>(top) : 0;
    if (auto* panel = ads->child("panel")) s.at.page = panel->currentFrame();
    return s;
}

}  // namespace walkthrough
