/*
 * Turns the house's tables and clip content into a graph that can be searched: views joined by
 * ways, scripted objects that rest on stations, and actions with preconditions and effects. The
 * constructor reads these layers in a fixed order, as later ones look up indexes made by earlier
 * ones. A state holds just flags, bar, counters and a position; where an object rests is worked
 * out from them whenever it is asked. next() lists the steps open from a state, applies each to a
 * copy and settles it, so that what the house does by itself has already happened.
 */
#include "services/walkthrough/HouseModel.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>

#include "Ads.h"
#include "MyVar.h"
#include "inventory/CountedItems.h"
#include "inventory/HousePaths.h"
#include "inventory/Panel.h"
#include "inventory/UseRules.h"
#include "objects/BathTaps.h"
#include "objects/DrawerChest.h"
#include "objects/LetterLock.h"
#include "objects/RevealMembers.h"
#include "objects/TwoLockChest.h"
#include "objects/WheelLock.h"
#include "platform/Library.h"
#include "scenes/Doors.h"
#include "scenes/Hints.h"
#include "scenes/ViewClip.h"
#include "scenes/Views.h"
#include "shell/Navigation.h"

namespace walkthrough {

size_t HouseStateHash::operator()(const HouseState& s) const {
    size_t h = std::hash<std::bitset<kMaxFlags>>()(s.flags);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::bitset<kItems + 1>>()(s.bar));
    // The step through uint8_t keeps a negative count from being widened with its sign: -1 is
    // mixed in as 255.
    for (int8_t c : s.counters) mix(static_cast<size_t>(static_cast<uint8_t>(c)));
    // Packs the position into one number. View 2, close-up 3, page 5 give 8192 + 192 + 5 = 8389;
    // positions stay distinct as long as close-up and page are below 64. A clash would cost time
    // and not correctness, as a hash container still compares the states.
    mix(static_cast<size_t>(s.at.view * 4096 + s.at.closeUp * 64 + s.at.page));
    return h;
}

namespace {

using ChangeKind = Change::Kind;

// Where tables and content disagree the model is not built at all: the exception leaves the
// constructor, and the caller decides how to go on without a model.
[[noreturn]] void missing(const std::string& what) { throw std::runtime_error("walkthrough: " + what); }

// The reference points at the library's definition, so it is good only as long as the library
// keeps it.
const rt::ClipDef& clipOf(const rt::Library& content, const std::string& className) {
    auto def = content.clip(className);
    if (!def) missing("the content has no clip class " + className);
    return *def;
}

// The clip children present on one frame of a class, by instance name ("" when unnamed).
std::vector<const rt::Span*> clipChildrenOn(const rt::ClipDef& def, int frame) {
    std::vector<const rt::Span*> out;
    for (const rt::Layer& layer : def.layers)
        if (const rt::Span* span = layer.spanAt(frame); span && span->kind == rt::Span::Kind::Clip) out.push_back(span);
    return out;
}

const rt::Span* namedChild(const rt::ClipDef& def, int frame, const std::string& name) {
    for (const rt::Span* span : clipChildrenOn(def, frame))
        if (span->name == name) return span;
    return nullptr;
}

// Returns the item that a pickup reaction takes out of the bar, or 0 for no reaction; item ids
// start at 1, so callers can test the result directly. A reaction that is not in the table throws,
// because treating it as none would leave its item in the bar of the model.
int retiredBy(void (Ads::*reaction)()) {
    if (!reaction) return 0;
    for (const Ads::PickupReaction& r : Ads::pickupReactions())
        if (r.operation == reaction) return r.item;
    missing("a pickup reaction outside the reactions' table");
}

// A goal with a label must find it on the clip, otherwise this throws. The overload for
// objects::Frame is milder and falls back to the frame number.
int frameOf(const rt::ClipDef& def, const rules::Goal& goal) {
    if (goal.label.empty()) return goal.frame;
    int frame = def.frameOf(std::string(goal.label));
    if (frame == 0) missing(def.className + " has no label " + std::string(goal.label));
    return frame;
}

int frameOf(const rt::ClipDef& def, objects::Frame frame) {
    if (!frame.label) return frame.number;
    int labelled = def.frameOf(frame.label);
    return labelled ? labelled : frame.number;
}

bool isWheelLock(const std::string& className) {
    for (const objects::WheelLockRow& row : objects::wheelLocks())
        if (className == row.className) return true;
    return false;
}

const objects::RevealMember* revealMember(const std::string& className) {
    for (const objects::RevealMember& m : objects::revealMembers())
        if (className == m.className) return &m;
    return nullptr;
}

const objects::WheelLockRow* wheelLock(const std::string& className) {
    for (const objects::WheelLockRow& row : objects::wheelLocks())
        if (className == row.className) return &row;
    return nullptr;
}

// Finds the row of a class in a table whose rows have a className. The result points into rows, so
// the table must outlive the use of it; null means that the class has no row.
template <class Rows>
auto rowOf(const Rows& rows, const std::string& className) -> decltype(&*std::begin(rows)) {
    for (const auto& row : rows)
        if (className == row.className) return &row;
    return nullptr;
}

// Classes whose frame scripts move the house on: everything else in a close-up is a picture, a
// click area or an item picture, driven by one of these.
bool scripted(const std::string& className) {
    // This list must name the same classes as the chain in addInstance. A class accepted here but
    // not there stops the model with an exception, and one handled there but not here would never
    // be read.
    return revealMember(className) || isWheelLock(className) || className == objects::LetterLock::kClassName ||
           className == objects::TwoLockChest::kClassName || rowOf(objects::kChestLocks, className) ||
           className == objects::DrawerChest::kClassName || rowOf(objects::kDrawers, className) ||
           className == objects::BathTaps::kClassName || className == Symbol8_36::kClassName ||
           rowOf(hintClips(), className);
}

// Room objects and hotspots are read from frame 1 of a view's clip, the contents of a close-up
// from frame 2 of the hotspot's clip.
constexpr int kRoomFrame = 1, kCloseUpFrame = 2;

}  // namespace

// For table entries that must be puzzle flags: an unknown one throws, whereas flagIndex reports it
// as -1 and leaves the answer to the caller.
Lit HouseModel::flag(const bool* field, bool value) const {
    int index = flagIndex(field);
    if (index < 0) missing("a table names a flag that is not a puzzle flag");
    return {Lit::Kind::Flag, index, value ? 1 : 0};
}

// A flag is known by the address of its variable, not by its name, so the tables and MyVar must
// refer to the same object.
int HouseModel::flagIndex(const bool* field) const {
    auto it = flags_.find(field);
    return it == flags_.end() ? -1 : it->second;
}

int HouseModel::counterIndex(const double* field) const {
    auto it = counters_.find(field);
    return it == counters_.end() ? -1 : it->second;
}

int HouseModel::viewOfLabel(const std::string& label) const {
    for (size_t v = 0; v < views_.size(); ++v)
        if (views_[v].label == label) return static_cast<int>(v);
    return -1;
}

int HouseModel::viewOfFrame(int frame) const {
    for (size_t v = 0; v < views_.size(); ++v)
        if (views_[v].frame == frame) return static_cast<int>(v);
    return -1;
}

// The order of the readers matters. Flags come first because literals need their indexes; views
// come before the ways that join them; instances come before the use rules, which look up their
// targets among them. The lookup lists are filled last, when instances and actions have their
// final numbers.
HouseModel::HouseModel(const rt::Library& content) : locks_(objects::LockTable::read(content.dir())) {
    readFlags();
    readViews(content);
    readWays(content);
    readInstances(content);
    readLooseItems();
    readUseRules(content);
    actionsOf_.assign(instances_.size(), {});
    // Pages are numbered after all rooms and close-ups, so the index of the highest page gives the
    // size of the list.
    instancesAt_.assign(placeIndex({PlaceKind::Page, -1, 0, kMaxPages}) + 1, {});
    for (size_t i = 0; i < instances_.size(); ++i) instancesAt_[placeIndex(instances_[i].place)].push_back(static_cast<int>(i));
    for (size_t a = 0; a < actions_.size(); ++a)
        if (actions_[a].instance >= 0) actionsOf_[actions_[a].instance].push_back(static_cast<int>(a));
        else looseActions_.push_back(static_cast<int>(a));
    // The game ends when the hall's front door swings open, which its flag starts.
    for (const ViewEntry& v : houseViews())
        if (v.table->playsOnClose) goal_ = flagIndex(v.table->playsWhen);
    if (goal_ < 0) missing("no view opens the front door");
}

// Gives each flag and counter its position in a state, following the order of MyVar's lists. Other
// code that fills a state by counting through MyVar::counters() relies on the same order.
void HouseModel::readFlags() {
    for (const MyVar::Field& f : MyVar::puzzleFlags()) {
        flags_[f.boolean] = static_cast<int>(flagNames_.size());
        flagNames_.push_back(f.name);
    }
    if (flagNames_.size() > kMaxFlags) missing("more puzzle flags than a state holds");
    int c = 0;
    for (const MyVar::Field& f : MyVar::counters()) counters_[f.number] = c++;
    if (c > kMaxCounters) missing("more counters than a state holds");
}

void HouseModel::readViews(const rt::Library& content) {
    const rt::ClipDef& root = clipOf(content, "Ads");
    std::vector<std::string> labels;
    for (const ViewEntry& v : houseViews()) labels.push_back(v.label);
    // Both ends of each arrow are added, so a place that has arrows but no entry in the view table
    // still becomes a view, with no hotspots and a null entry.
    for (const ArrowMove& m : arrowMoves())
        for (std::string_view label : {m.from, m.to})
            if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.emplace_back(label);
    for (const std::string& label : labels) {
        View view{label, root.frameOf(label), "", 0};
        if (view.frame == 0) missing("the root has no view " + label);
        views_.push_back(view);
    }
    // Sorted before any index is handed out. View indexes are stored in ways, places and states
    // from here on, and entries_ below is filled in step with this order.
    std::sort(views_.begin(), views_.end(), [](const View& a, const View& b) { return a.frame < b.frame; });
    for (View& view : views_) {
        entries_.push_back(nullptr);
        for (const ViewEntry& v : houseViews())
            if (view.label == v.label) {
                view.wrapper = v.wrapper;
                view.hotspots = static_cast<int>(v.table->hotspots.size());
                entries_.back() = &v;
            }
    }
}

void HouseModel::readWays(const rt::Library& content) {
    for (const ArrowMove& m : arrowMoves()) {
        // The Up arrow of a view that does not show it on entry only repeats another arrow.
        if (m.arrow == "Up_btn") {
            auto withUp = viewsWithUpArrow();
            if (std::find(withUp.begin(), withUp.end(), m.from) == withUp.end()) continue;
        }
        // The -1 says that no flag guards this way; routesFrom treats it as open.
        ways_.push_back({viewOfLabel(std::string(m.from)), viewOfLabel(std::string(m.to)), -1, std::string(m.arrow)});
    }
    for (size_t v = 0; v < views_.size(); ++v) {
        const ViewEntry* entry = entryOf(static_cast<int>(v));
        if (!entry) continue;
        const rt::ClipDef& view = clipOf(content, entry->className);
        for (int k = 1; k <= views_[v].hotspots; ++k) {
            // A view with three hotspots must have children named m1, m2 and m3 on its first
            // frame. A gap in the names stops the model here, so readInstances can later use these
            // children without asking again.
            const rt::Span* hotspot = namedChild(view, kRoomFrame, "m" + std::to_string(k));
            if (!hotspot) missing(std::string(entry->className) + " has no hotspot m" + std::to_string(k));
            for (const DoorEntry& door : doorHotspots())
                if (hotspot->clipClass == door.className)
                    ways_.push_back({static_cast<int>(v), viewOfLabel(door.table->leadsTo), flagIndex(door.table->unlocked),
                                     house::hotspot(views_[v].wrapper, k) + ".btn"});
        }
    }
}

// Reads one instance from the row of its class: the frames it rests on and what is done there.
class HouseModel::InstanceReader {
public:
    // Works on an instance that is not yet in the model's list: stations go into it, while actions
    // go straight into the model under the number self, which the instance gets when it is added.
    InstanceReader(HouseModel& model, const rt::ClipDef& def, Instance& in, int self)
        : model_(model), def_(def), in_(in), self_(self) {
        // One entry more than there are frames, so that it can be indexed with frame numbers
        // starting at 1.
        in_.playedFrom.resize(def.totalFrames + 1);
    }

    void reveal(const objects::RevealMember& member);
    void wheelLock(const objects::WheelLockRow& row, const objects::LockEntry& lock);
    void letterLock(const objects::LockEntry& lock);
    void twoLockChest();
    void chestLock(const objects::ChestLockRow& lock);
    void drawerChest();
    void drawer(const objects::DrawerRow& drawer);
    void bathTaps();
    void keyhole();
    void hint(const HintRow& hint);

private:
    // Adds a resting frame and returns its index. The first one added is where stationFor starts,
    // so an object's initial state must come first. When the skip literals hold, the object rests
    // at next instead; with next at -1 it stays.
    int station(int frame, std::vector<Lit> skip = {}, int next = -1) {
        in_.stations.push_back({frame, def_.labelAtOrBefore(frame), std::move(skip), next, {}});
        return static_cast<int>(in_.stations.size() - 1);
    }
    // The reference points into the model's growing list of actions, so it must be filled in
    // before the next action is added.
    Action& action(StepKind kind, int at, std::vector<Lit> pre, std::vector<Effect> effects) {
        Action a;
        a.kind = kind;
        a.place = in_.place;
        a.instance = self_;
        a.station = at;
        a.pre = std::move(pre);
        a.effects = std::move(effects);
        model_.actions_.push_back(std::move(a));
        return model_.actions_.back();
    }
    // An automatic action belongs to the house, not the player: settle() applies it, while next()
    // and worksHere() pass over it.
    void automatic(int at, std::vector<Lit> pre, std::vector<Effect> effects) {
        action(StepKind::Tap, at, std::move(pre), std::move(effects)).automatic = true;
    }
    std::string partPath(const std::string& child) const { return child.empty() ? in_.path : in_.path + "." + child; }
    Lit flag(const bool* field, bool value = true) const { return model_.flag(field, value); }
    int flagIndex(const bool* field) const { return model_.flagIndex(field); }
    int counterIndex(const double* field) const { return model_.counterIndex(field); }
    Change set(const bool* field) const { return {ChangeKind::SetFlag, flagIndex(field), 1}; }
    // Taking an offered item: its flag, its pickup reaction, the reaction of the last of the
    // station's items, then the item into the bar.
    void takeItem(int at, const objects::ItemOffer& offer, const std::vector<const bool*>& allTaken,
                  void (Ads::*whenAllTaken)()) {
        // The taken flag is set in the first effect because apply() tests each condition on the
        // state as it stands by then. When the second of two items is taken, both flags already
        // hold and the reaction for the last one fires in the same step.
        std::vector<Effect> effects{{{}, {set(offer.taken)}}};
        if (int retired = retiredBy(offer.reaction)) effects[0].changes.push_back({ChangeKind::RemoveItem, retired});
        if (int retired = retiredBy(whenAllTaken)) {
            Effect lastOne;
            for (const bool* taken : allTaken) lastOne.when.push_back(flag(taken));
            lastOne.changes.push_back({ChangeKind::RemoveItem, retired});
            effects.push_back(lastOne);
        }
        effects.push_back({{}, {{ChangeKind::AddItem, offer.id}}});
        Action& a = action(StepKind::Take, at, {flag(offer.taken, false)}, effects);
        a.item = offer.id;
        a.part = partPath(offer.picture);
        a.doneFlag = flagIndex(offer.taken);
    }

    HouseModel& model_;
    const rt::ClipDef& def_;
    Instance& in_;
    int self_;
};

void HouseModel::InstanceReader::reveal(const objects::RevealMember& member) {
    // Frame scripts: a station where the clip rests, an animation's first and last frames.
    std::vector<int> stationOfFrame(def_.totalFrames + 2, -1);
    // Stations are numbered in a pass of their own so that the next loop can resolve a skipTo that
    // points to a later station. An entry whose frame number is not above 0 is unused.
    for (const objects::Station& s : member.stations)
        if (s.frame.number > 0) stationOfFrame[frameOf(def_, s.frame)] = station(frameOf(def_, s.frame));
    for (size_t i = 0; i < member.stations.size() && member.stations[i].frame.number > 0; ++i) {
        const objects::Station& s = member.stations[i];
        Station& mine = in_.stations[stationOfFrame[frameOf(def_, s.frame)]];
        if (s.skipWhen) {
            mine.skip = {flag(s.skipWhen)};
            mine.next = stationOfFrame[frameOf(def_, s.skipTo)];
        }
        for (const objects::SlotPicture& slot : s.slots)
            if (slot.filled) mine.slots.push_back(flagIndex(slot.filled));
    }
    // What playing from a frame passes through on its way to the next resting frame.
    for (int from = 1; from <= def_.totalFrames; ++from) {
        for (int f = from; f <= def_.totalFrames; ++f) {
            if (f > from && stationOfFrame[f] >= 0) break;
            for (const objects::Animation& anim : member.animations) {
                if (anim.first.number <= 0 || anim.last != f) continue;
                if (anim.onlyUntil) in_.playedFrom[from].push_back(set(anim.onlyUntil));
                if (anim.afterUnlock == &objects::closeCloseUp) in_.playedFrom[from].push_back({ChangeKind::CloseCloseUp});
            }
            if (stationOfFrame[f] >= 0) break;
        }
    }
    for (size_t i = 0; i < member.stations.size() && member.stations[i].frame.number > 0; ++i) {
        const objects::Station& s = member.stations[i];
        const int at = stationOfFrame[frameOf(def_, s.frame)];
        const objects::Trigger& t = s.trigger;
        if (t.kind == objects::Trigger::Kind::Click) {
            std::vector<Change> changes{set(t.sets)};
            // A click that sets the clip playing also brings the changes met on the way, such as a
            // flag set or the close-up closing. They belong to the same step, as the model has no
            // states in the middle of an animation.
            if (t.step.plays)
                for (const Change& c : in_.playedFrom[frameOf(def_, t.step.to)]) changes.push_back(c);
            Action& a = action(StepKind::Tap, at, {}, {{{}, changes}});
            a.part = partPath(t.area);
            a.doneFlag = flagIndex(t.sets);
        } else if (t.kind == objects::Trigger::Kind::ByItself) {
            std::vector<Lit> when;
            for (const bool* f : t.when)
                if (f) when.push_back(flag(f));
            std::vector<Change> changes;
            if (t.sets) changes.push_back(set(t.sets));
            for (const Change& c : in_.playedFrom[2]) changes.push_back(c);
            automatic(at, when, {{{}, changes}});
        }
        std::vector<const bool*> allTaken;
        std::vector<const objects::Offer*> units;
        // An offer with a flag is a single item; one with a counter is a unit of a counted item
        // and gets its own treatment below. An offer without a picture is unused.
        for (const objects::Offer& o : s.offers)
            if (o.picture && o.taken) allTaken.push_back(o.taken);
            else if (o.picture && o.unit) units.push_back(&o);
        for (const objects::Offer& o : s.offers)
            if (o.picture && o.taken)
                takeItem(at, {o.picture, o.taken, o.id, o.reaction}, allTaken, s.whenAllTaken);
        for (const objects::Offer* o : units) {
            // A unit of a counted item: the first one held enters the bar, a further one raises
            // the count.
            const int unit = counterIndex(o->unit);
            const int count = counterIndex(inventory::countOf(o->id));
            std::vector<Effect> effects{{{}, {{ChangeKind::SetCounter, unit, 1}}}};
            if (int retired = retiredBy(s.whenAllTaken)) {
                Effect lastOne;
                for (const objects::Offer* other : units)
                    lastOne.when.push_back({Lit::Kind::CounterAtLeast, counterIndex(other->unit), 1});
                lastOne.changes.push_back({ChangeKind::RemoveItem, retired});
                effects.push_back(lastOne);
            }
            // The effect for a count of at least 1 must stand before the one for 0. From 0 the
            // first is passed over and the second makes it 1 and adds the item; from 1 the first
            // makes it 2 and the second no longer applies. In the other order, a count of 0 would
            // go to 1 and then at once to 2.
            effects.push_back({{{Lit::Kind::CounterAtLeast, count, 1}}, {{ChangeKind::AddToCounter, count, 1}}});
            effects.push_back({{{Lit::Kind::CounterAtMost, count, 0}},
                               {{ChangeKind::AddToCounter, count, 1}, {ChangeKind::AddItem, o->id}}});
            // The unit's own counter is the precondition, so each unit can be taken once, however
            // many of its kind are held.
            Action& a = action(StepKind::Take, at, {{Lit::Kind::CounterAtMost, unit, 0}}, effects);
            a.item = o->id;
            a.part = partPath(o->picture);
            a.doneCounter = unit;
        }
    }
}

// Two stations: closed, and open once the solved flag is set. Entering the code is a single
// action, open only when the lock's gate flags hold. The items behind it can be taken at the open
// station.
void HouseModel::InstanceReader::wheelLock(const objects::WheelLockRow& row, const objects::LockEntry& lock) {
    const int closed = station(1);
    const int open = station(lock.frame("open"));
    in_.stations[closed].skip = {flag(lock.solved)};
    in_.stations[closed].next = open;
    std::vector<Lit> gates;
    for (const bool* g : lock.gates) gates.push_back(flag(g));
    std::vector<Change> solve{set(lock.solved)};
    if (int retired = retiredBy(row.onSolve)) solve.push_back({ChangeKind::RemoveItem, retired});
    Action& code = action(StepKind::Code, closed, gates, {{{}, solve}});
    code.lock = in_.className;
    code.doneFlag = flagIndex(lock.solved);
    code.presses.push_back(partPath("cc"));
    // A wheel is taken to start at 1, so a digit needs one press less than its value. The code 3,
    // 1, 2 becomes cc, then d1 twice and d3 once, with no press on d2.
    for (size_t k = 1; k <= lock.code.size(); ++k)
        for (int tap = 1; tap < lock.code[k - 1]; ++tap) code.presses.push_back(partPath("d" + std::to_string(k)));
    std::vector<const bool*> allTaken;
    for (const objects::ItemOffer& o : row.items)
        if (o.taken) allTaken.push_back(o.taken);
    for (const objects::ItemOffer& o : row.items)
        if (o.taken) takeItem(open, o, allTaken, nullptr);
    // Resting open closes the close-up. Solving sets the flag, the lock then rests at open, and
    // settle() applies this at once; opening the close-up again later ends the same way.
    if (row.restClosesCloseUp) automatic(open, {}, {{{}, {{ChangeKind::CloseCloseUp}}}});
}

// Four stations in a chain: dark, message, solved, page. Each skips to the following one when its
// flag is set, and the numbers 1, 2 and 3 given as next are the positions at which those stations
// are added, so the order of these lines must stay.
void HouseModel::InstanceReader::letterLock(const objects::LockEntry& lock) {
    using L = objects::LetterLock;
    const int dark = station(1, {flag(L::kScreenLit)}, 1);
    const int message = station(lock.frame("message"), {flag(lock.solved)}, 2);
    const int solved = station(lock.frame("accepted"), {flag(L::kPrintPressed)}, 3);
    const int page = station(lock.frame("page"));
    automatic(dark, {}, {{{}, {set(L::kScreenLit)}}});
    std::vector<Change> solve{set(lock.solved)};
    if (int retired = retiredBy(L::kOnSolve)) solve.push_back({ChangeKind::RemoveItem, retired});
    std::vector<Lit> gates;
    for (const bool* g : lock.gates) gates.push_back(flag(g));
    Action& code = action(StepKind::Code, message, gates, {{{}, solve}});
    code.lock = in_.className;
    code.doneFlag = flagIndex(lock.solved);
    code.presses.push_back(partPath("cc2"));
    // Here a code entry names the key itself and is pressed once, unlike the wheels: 4, 7 becomes
    // cc2, d4, d7.
    for (int key : lock.code) code.presses.push_back(partPath("d" + std::to_string(key)));
    Action& print = action(StepKind::Tap, solved, {}, {{{}, {set(L::kPrintPressed)}}});
    print.part = partPath("dds");
    print.doneFlag = flagIndex(L::kPrintPressed);
    // The page station has no way on, so the flag must be a precondition. Otherwise the action
    // would remain on offer after the page was taken.
    Action& takePage = action(StepKind::Tap, page, {flag(L::kPageTaken, false)}, {{{}, {set(L::kPageTaken)}}});
    takePage.part = partPath("dd1");
    takePage.doneFlag = flagIndex(L::kPageTaken);
}

// Adds stations but no actions. The parts come in through the use rules, which find this chest as
// their target, and the chest moves from the slots to the locks when the flag of each part is set.
void HouseModel::InstanceReader::twoLockChest() {
    using C = objects::TwoLockChest;
    station(1);
    const int slots = station(C::kSlotsFrame);
    const int locks = station(C::kLocksFrame);
    in_.stations[0].skip = {flag(C::kLidOpen)};
    in_.stations[0].next = slots;
    for (const bool* part : C::kPartsIn) {
        in_.stations[slots].skip.push_back(flag(part));
        in_.stations[slots].slots.push_back(flagIndex(part));
    }
    in_.stations[slots].next = locks;
}

// The click falls on the lock's clip itself, hence the empty part name. The action needs no
// literals of its own: it is on offer while the lock is shown and rests closed, and its flag moves
// the lock on.
void HouseModel::InstanceReader::chestLock(const objects::ChestLockRow& lock) {
    const int closed = station(1, {flag(lock.open)}, 1);
    station(objects::ChestLock::kOpenFrame);
    Action& a = action(StepKind::Tap, closed, {}, {{{}, {set(lock.open)}}});
    a.part = partPath("");
    a.doneFlag = flagIndex(lock.open);
}

// Nothing is done to the chest to open it. Its flag is set by the drawers' actions, and the blade
// can then be taken.
void HouseModel::InstanceReader::drawerChest() {
    using D = objects::DrawerChest;
    station(1);
    const int open = station(D::kOpenFrame);
    in_.stations[0].skip = {flag(D::kAllOpen)};
    in_.stations[0].next = open;
    takeItem(open, {"blade", D::kBladeTaken, D::kBlade}, {D::kBladeTaken}, nullptr);
}

void HouseModel::InstanceReader::drawer(const objects::DrawerRow& drawer) {
    station(1);
    const int open = station(objects::Drawer::kOpenFrame);
    in_.stations[0].skip = {flag(drawer.open)};
    in_.stations[0].next = open;
    // At the end of its opening it tells the chest, which opens once every drawer is out.
    Effect allOut;
    for (const objects::DrawerRow& d : objects::kDrawers) allOut.when.push_back(flag(d.open));
    allOut.changes.push_back(set(objects::DrawerChest::kAllOpen));
    // The drawer's own flag is set before allOut is tested, so pulling the last drawer opens the
    // chest in the same step.
    Action& a = action(StepKind::Tap, 0, {}, {{{}, {set(drawer.open)}}, allOut});
    a.part = partPath("cc");
    a.doneFlag = flagIndex(drawer.open);
}

void HouseModel::InstanceReader::bathTaps() {
    using B = objects::BathTaps;
    station(1);
    const int waiting = station(B::kFillingLast + 1);
    const int foam = station(B::kEndLast);
    // The bath leaves its first station only with the flags of all taps set. With one tap on it
    // stays there, which is why each tap's action also requires that its own flag is still unset.
    for (const B::Tap& tap : B::taps()) in_.stations[0].skip.push_back(flag(tap.on));
    in_.stations[0].next = waiting;
    in_.stations[waiting].skip = {flag(&B::allSoapsFlag())};
    in_.stations[waiting].next = foam;
    for (const B::Tap& tap : B::taps()) {
        Action& a = action(StepKind::Tap, 0, {flag(tap.on, false)}, {{{}, {set(tap.on)}}});
        a.part = partPath(tap.area);
        a.doneFlag = flagIndex(tap.on);
    }
    std::vector<Lit> allIn;
    for (const B::Segment& s : B::segments()) allIn.push_back(flag(s.used));
    // Once the water is in and the last segment has been used, the house sets the flag for all
    // soaps by itself, and that flag leads on to the foam.
    automatic(waiting, allIn, {{{}, {set(&B::allSoapsFlag())}}});
}

// The key is turned by a use rule, so no action is added here. The changes are noted per frame in
// playedFrom, and readUseRules picks up those of the frame its rule plays from.
void HouseModel::InstanceReader::keyhole() {
    station(1);
    const int turned = station(Symbol8_36::kKeyLeftInLock);
    in_.stations[0].skip = {flag(Symbol8_36::kTurned)};
    in_.stations[0].next = turned;
    // The key turns, and the keyhole closes its close-up.
    for (int f = Symbol8_36::kKeyTurns; f <= Symbol8_36::kKeyTurned; ++f)
        in_.playedFrom[f].push_back({ChangeKind::CloseCloseUp});
}

void HouseModel::InstanceReader::hint(const HintRow& hint) {
    station(1);
    // A hint is seen by being shown: the first settling with the clip in view sets its flag, and
    // the precondition keeps it from being applied again.
    automatic(0, {flag(hint.seen, false)}, {{{}, {set(hint.seen)}}});
}

int HouseModel::addInstance(const rt::Library& content, const std::string& className, Place place, std::string path,
                            int parent, std::vector<int> parentStations) {
    const rt::ClipDef& def = clipOf(content, className);
    // The instance's number is fixed before it is read, because its actions store it. Reading must
    // therefore add no other instance before the push_back below.
    const int self = static_cast<int>(instances_.size());
    Instance in{className, place, std::move(path), {}, parent, std::move(parentStations), {}};
    InstanceReader read(*this, def, in, self);
    if (const objects::RevealMember* member = revealMember(className)) read.reveal(*member);
    else if (const objects::WheelLockRow* row = wheelLock(className)) read.wheelLock(*row, *locks_.wheel(className));
    else if (className == objects::LetterLock::kClassName) read.letterLock(*locks_.letterLock());
    else if (className == objects::TwoLockChest::kClassName) read.twoLockChest();
    else if (const objects::ChestLockRow* chestLock = rowOf(objects::kChestLocks, className)) read.chestLock(*chestLock);
    else if (className == objects::DrawerChest::kClassName) read.drawerChest();
    else if (const objects::DrawerRow* drawer = rowOf(objects::kDrawers, className)) read.drawer(*drawer);
    else if (className == objects::BathTaps::kClassName) read.bathTaps();
    else if (className == Symbol8_36::kClassName) read.keyhole();
    else if (const HintRow* hint = rowOf(hintClips(), className)) read.hint(*hint);
    else missing(className + " is not a scripted object");
    instances_.push_back(std::move(in));
    return self;
}

void HouseModel::addChildren(const rt::Library& content, int container, const std::string& className, int frame,
                             const std::vector<int>& containerStations) {
    const Instance& c = instances_[container];
    // Copied, not referred to: addInstance appends to instances_, which can move its elements and
    // leave c dangling.
    Place place = c.place;
    std::string base = c.path;
    for (const rt::Span* span : clipChildrenOn(clipOf(content, className), frame)) {
        if (!scripted(span->clipClass)) continue;
        // A child without an instance name goes by its class with an @ in front, so that it still
        // has a path.
        std::string name = span->name.empty() ? "@" + span->clipClass : span->name;
        bool known = false;
        for (const Instance& other : instances_)
            known = known || (other.parent == container && other.path == base + "." + name);
        if (known) continue;
        std::vector<int> stations;
        for (int s : containerStations)
            if (span->covers(instances_[container].stations[s].frame)) stations.push_back(s);
        int child = addInstance(content, span->clipClass, place, base + "." + name, container, stations);
        // Goes down into the child in turn, looking at what stands on each of its resting frames.
        for (size_t s = 0; s < instances_[child].stations.size(); ++s)
            addChildren(content, child, span->clipClass, instances_[child].stations[s].frame, {static_cast<int>(s)});
    }
}

void HouseModel::readInstances(const rt::Library& content) {
    // Everything scripted on a frame of a container, nested ones included, as one instance each.
    auto addTopLevel = [&](const rt::ClipDef& container, int frame, Place place, const std::string& base) {
        for (const rt::Span* span : clipChildrenOn(container, frame)) {
            if (!scripted(span->clipClass)) continue;
            std::string name = span->name.empty() ? "@" + span->clipClass : span->name;
            int top = addInstance(content, span->clipClass, place, base + "." + name, -1, {});
            for (size_t s = 0; s < instances_[top].stations.size(); ++s)
                addChildren(content, top, span->clipClass, instances_[top].stations[s].frame, {static_cast<int>(s)});
        }
    };
    for (size_t v = 0; v < views_.size(); ++v) {
        const ViewEntry* entry = entryOf(static_cast<int>(v));
        if (!entry) continue;
        const rt::ClipDef& view = clipOf(content, entry->className);
        const std::string viewPath = house::viewClip(views_[v].wrapper);
        addTopLevel(view, kRoomFrame, {PlaceKind::Room, static_cast<int>(v)}, viewPath);
        for (int k = 1; k <= views_[v].hotspots; ++k) {
            // Not tested for null: readWays has already thrown if a hotspot was absent, so it must
            // run first.
            const rt::Span* hotspot = namedChild(view, kRoomFrame, "m" + std::to_string(k));
            addTopLevel(clipOf(content, hotspot->clipClass), kCloseUpFrame, {PlaceKind::CloseUp, static_cast<int>(v), k},
                        house::hotspot(views_[v].wrapper, k));
        }
    }
    const rt::ClipDef& panel = clipOf(content, "ItemPanel");
    for (int page = ItemPanel::kClosed + 1; page <= panel.totalFrames; ++page)
        addTopLevel(panel, page, {PlaceKind::Page, -1, 0, page}, "panel");
    // A clue page records that its clue was seen the moment it shows.
    for (const ItemPanel::CluePage& clue : ItemPanel::kCluePages) {
        // A stand-alone instance with a single station, so that the record of the clue goes
        // through settle() like any other automatic action of a page.
        Instance in{"ItemPanel", {PlaceKind::Page, -1, 0, clue.page}, "panel", {{clue.page, "", {}, -1, {}}}, -1, {}, {}};
        Action a;
        a.automatic = true;
        a.place = in.place;
        // The index this instance will have; the push_back at the end of the loop makes it true.
        a.instance = static_cast<int>(instances_.size());
        a.station = 0;
        a.pre = {flag(clue.seen, false)};
        a.effects = {{{}, {{ChangeKind::SetFlag, flagIndex(clue.seen), 1}}}};
        actions_.push_back(a);
        instances_.push_back(in);
    }
    // Looked up after the pages have been read. pageFor and closingEffects use this object's slots
    // to tell which pieces lie on the board.
    boardPieces_ = targetOf({PlaceKind::Page, -1, 0, ItemPanel::kBoardPage}, "box");
    if (boardPieces_ < 0) missing("the board's page has no object");
}

void HouseModel::readLooseItems() {
    for (size_t v = 0; v < views_.size(); ++v)
        if (const ViewEntry* e = entryOf(static_cast<int>(v))) {
            for (const LooseItem& loose : e->table->looseItems) {
                Action a;
                a.kind = StepKind::Take;
                a.place = {PlaceKind::Room, static_cast<int>(v)};
                // With no instance to rest on a station, the taken flag alone keeps an item from
                // being picked up twice.
                a.pre = {flag(loose.taken, false)};
                a.effects = {{{}, {{ChangeKind::SetFlag, flagIndex(loose.taken), 1}, {ChangeKind::AddItem, loose.itemId}}}};
                a.doneFlag = flagIndex(loose.taken);
                a.item = loose.itemId;
                a.part = house::roomObject(views_[v].wrapper, loose.name);
                actions_.push_back(a);
            }
        }
}

// Searches objects that have no parent and returns the first in the place whose path ends in the
// name. The dot belongs to the suffix, so box finds panel.box but not panel.toolbox. The result is
// -1 if there is none.
int HouseModel::targetOf(Place place, const std::string& name) const {
    for (size_t i = 0; i < instances_.size(); ++i) {
        const Instance& in = instances_[i];
        const std::string suffix = "." + name;
        if (in.parent < 0 && in.place == place && in.path.size() > suffix.size() &&
            in.path.compare(in.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Turns each rule for using an item on an object into actions, one for each station of the target
// that matches the rule's state. A rule whose target cannot be found throws.
void HouseModel::readUseRules(const rt::Library& content) {
    auto rules = rules::useRules();
    // Rules of one item that share an outcome finish together: the hook goes once both of its
    // uses are done, the battery once both slots hold one.
    auto flagsOfOutcome = [&](int item, rules::Outcome outcome) {
        std::vector<Lit> all;
        for (const rules::UseRule& r : rules)
            if (r.item == item && r.outcome == outcome) all.push_back(flag(r.sets));
        return all;
    };
    for (const rules::UseRule& r : rules) {
        Place place;
        // The name of the target on panel pages and in close-ups; a rule for an object in the room
        // gives its own.
        std::string name = "box";
        if (!r.place.inRoom()) {
            place = {PlaceKind::Page, -1, 0, r.place.panelFrame};
        } else {
            int view = viewOfLabel(std::string(r.place.view));
            if (r.place.roomChild.empty()) {
                place = {PlaceKind::CloseUp, view, r.place.hotspot};
            } else {
                place = {PlaceKind::Room, view};
                name = std::string(r.place.roomChild);
            }
        }
        const int target = targetOf(place, name);
        if (target < 0) missing("rule " + std::to_string(r.number) + " has no target object");
        const Instance& in = instances_[target];
        const rt::ClipDef& def = clipOf(content, in.className);
        const int count = inventory::countOf(r.item) ? counterIndex(inventory::countOf(r.item)) : -1;
        for (size_t st = 0; st < in.stations.size(); ++st) {
            const Station& s = in.stations[st];
            // A state with a label matches by the label in force at the station's frame, so it can
            // fit several stations; one without a label matches a single frame number.
            bool matches = r.state.label.empty() ? s.frame == r.state.frame : s.label == r.state.label;
            if (!matches) continue;
            std::vector<Lit> pre{{Lit::Kind::Item, r.item, 1}};
            if (count >= 0) pre.push_back({Lit::Kind::CounterAtLeast, count, 1});
            // HitClip, the one shell flag a rule names, is the room itself: no close-up open.
            if (r.extra.flag && flagIndex(r.extra.flag) >= 0) pre.push_back(flag(r.extra.flag, r.extra.value));
            std::vector<Effect> effects;
            // The battery is counted down before the tests that follow. With two held the count
            // drops to 1 and the item stays; with one it drops to 0 and the effect for a count of
            // 0 takes the item out of the bar.
            if (r.outcome == rules::Outcome::Battery) effects.push_back({{}, {{ChangeKind::AddToCounter, count, -1}}});
            Effect used{{}, {{ChangeKind::SetFlag, flagIndex(r.sets), 1}}};
            if (int retired = retiredBy(r.then.reaction)) used.changes.push_back({ChangeKind::RemoveItem, retired});
            // The frame the rule plays from decides what else happens on the way, such as the
            // close-up closing at the end of a keyhole's turn.
            if (r.then.kind == rules::Act::Kind::PlayFrom)
                for (const Change& c : in.playedFrom[frameOf(def, r.then.goal)]) used.changes.push_back(c);
            // Added ahead of the effects below because they test flags that this one sets. Placed
            // later, filling the last slot or making the last use would go unnoticed in that step.
            effects.push_back(used);
            if (r.then.kind == rules::Act::Kind::ShowSlot && r.then.set && r.then.set->total) {
                Effect complete;
                for (const bool* slot : r.then.set->slots)
                    if (slot) complete.when.push_back(flag(slot));
                complete.changes.push_back({ChangeKind::SetFlag, flagIndex(r.then.set->total), 1});
                effects.push_back(complete);
            }
            switch (r.outcome) {
                case rules::Outcome::UsedUp: effects.push_back({{}, {{ChangeKind::RemoveItem, r.item}}}); break;
                case rules::Outcome::Hook:
                    // The condition covers all uses of this item with this outcome: after the
                    // first use the other flag is still unset and the item stays, and the second
                    // use removes it.
                    effects.push_back({flagsOfOutcome(r.item, r.outcome), {{ChangeKind::RemoveItem, r.item}}});
                    break;
                case rules::Outcome::Battery: {
                    effects.push_back({{{Lit::Kind::CounterAtMost, count, 0}}, {{ChangeKind::RemoveItem, r.item}}});
                    effects.push_back({flagsOfOutcome(r.item, r.outcome), {{ChangeKind::RemoveItem, r.item}}});
                    // With every slot of the box filled it closes and plays on, as Round_Fun has it.
                    Effect full;
                    for (int slot : s.slots) full.when.push_back({Lit::Kind::Flag, slot, 1});
                    // The station's own skip flags are set, which is what makes stationFor move
                    // the box on.
                    for (const Lit& skip : s.skip) full.changes.push_back({ChangeKind::SetFlag, skip.index, 1});
                    effects.push_back(full);
                    break;
                }
            }
            Action a;
            a.kind = StepKind::Use;
            a.place = place;
            a.instance = target;
            a.station = static_cast<int>(st);
            a.pre = pre;
            a.effects = effects;
            a.doneFlag = flagIndex(r.sets);
            a.item = r.item;
            a.part = in.path + ".hit";
            actions_.push_back(a);
        }
    }
}

// Starts in the room of the main view with the panel closed. It is settled because objects in that
// room may act by themselves as soon as they are shown.
HouseState HouseModel::newGame() const {
    HouseState s;
    s.at = {viewOfLabel("main"), 0, ItemPanel::kClosed};
    settle(s);
    return s;
}

// The literals are joined by and. An empty list holds, which is how effects without a condition
// are written.
bool HouseModel::holds(const HouseState& s, const std::vector<Lit>& lits) const {
    for (const Lit& l : lits) {
        switch (l.kind) {
            case Lit::Kind::Flag:
                if (s.flags[l.index] != (l.value != 0)) return false;
                break;
            case Lit::Kind::Item:
                if (s.bar[l.index] != (l.value != 0)) return false;
                break;
            case Lit::Kind::CounterAtLeast:
                if (s.counters[l.index] < l.value) return false;
                break;
            case Lit::Kind::CounterAtMost:
                if (s.counters[l.index] > l.value) return false;
                break;
        }
    }
    return true;
}

// Goes through the effects in order and tests each condition on the state left by those before it,
// so the order in which effects are listed is part of their meaning. It does not settle the state;
// that is left to the caller.
void HouseModel::apply(HouseState& s, const std::vector<Effect>& effects) const {
    for (const Effect& e : effects) {
        if (!holds(s, e.when)) continue;
        for (const Change& c : e.changes) {
            switch (c.kind) {
                case ChangeKind::SetFlag: s.flags[c.index] = c.value != 0; break;
                case ChangeKind::AddItem: s.bar[c.index] = true; break;
                case ChangeKind::RemoveItem: s.bar[c.index] = false; break;
                case ChangeKind::AddToCounter: s.counters[c.index] = static_cast<int8_t>(s.counters[c.index] + c.value); break;
                case ChangeKind::SetCounter: s.counters[c.index] = static_cast<int8_t>(c.value); break;
                case ChangeKind::CloseCloseUp: s.at.closeUp = 0; break;
            }
        }
    }
}

// Works out where an object rests from the flags alone, following the stations from the first as
// long as their skip literals hold. A letter lock with its screen lit and its code solved, but
// nothing printed, goes from 0 to 1 to 2 and stays there. The guard ends the walk even if the
// stations formed a circle.
int HouseModel::stationFor(const HouseState& s, int instance) const {
    const Instance& in = instances_[instance];
    int at = 0;
    for (size_t guard = 0; guard <= in.stations.size(); ++guard) {
        const Station& st = in.stations[at];
        if (st.next < 0 || st.skip.empty() || !holds(s, st.skip)) return at;
        at = st.next;
    }
    return at;
}

bool HouseModel::shownAt(const HouseState& s, const Place& place) const {
    switch (place.kind) {
        // A room counts as shown even behind an open close-up or panel page. worksHere narrows
        // this to the place in front.
        case PlaceKind::Room: return s.at.view == place.view;
        case PlaceKind::CloseUp: return s.at.view == place.view && s.at.closeUp == place.hotspot;
        case PlaceKind::Page: return s.at.page == place.page;
    }
    return false;
}

// Returns the station of an object that can be seen now, otherwise -1. A nested object is seen
// only while its parent rests on one of the listed stations; a hidden parent gives -1, which is
// not in that list, so hiding carries down.
int HouseModel::restingStation(const HouseState& s, int instance) const {
    const Instance& in = instances_[instance];
    if (!shownAt(s, in.place)) return -1;
    if (in.parent >= 0) {
        int parentAt = restingStation(s, in.parent);
        if (std::find(in.parentStations.begin(), in.parentStations.end(), parentAt) == in.parentStations.end()) return -1;
    }
    return stationFor(s, instance);
}

// Looks at no more than three places, the room, the open close-up and the open page, through the
// lists made by the constructor, and does not go through the whole house.
std::vector<int> HouseModel::shown(const HouseState& s) const {
    std::vector<int> out;
    auto add = [&](const std::vector<int>& at) {
        for (int i : at)
            if (restingStation(s, i) >= 0) out.push_back(i);
    };
    add(instancesAt_[placeIndex({PlaceKind::Room, s.at.view})]);
    if (s.at.closeUp) add(instancesAt_[placeIndex({PlaceKind::CloseUp, s.at.view, s.at.closeUp})]);
    if (s.at.page != ItemPanel::kClosed) add(instancesAt_[placeIndex({PlaceKind::Page, -1, 0, s.at.page})]);
    return out;
}

// Gives each view a block with slot 0 for its room and the following slots for its close-ups;
// pages come after the last block. If kMaxHotspots were 5, room 2 would be 12 and its close-up 3
// would be 15. A hotspot number above the maximum would run into the next view's block.
int HouseModel::placeIndex(const Place& p) const {
    switch (p.kind) {
        case PlaceKind::Room: return p.view * (ViewClip::kMaxHotspots + 1);
        case PlaceKind::CloseUp: return p.view * (ViewClip::kMaxHotspots + 1) + p.hotspot;
        case PlaceKind::Page: return static_cast<int>(views_.size()) * (ViewClip::kMaxHotspots + 1) + p.page;
    }
    return 0;
}

// An action on an object needs that object to rest on exactly the action's station; a hidden
// object rests on -1 and so fits none. A loose item needs only its view.
bool HouseModel::available(const HouseState& s, const Action& a) const {
    if (a.instance < 0) {
        if (s.at.view != a.place.view) return false;
    } else if (restingStation(s, a.instance) != a.station) {
        return false;
    }
    return holds(s, a.pre);
}

void HouseModel::settle(HouseState& s) const {
    // Each pass may show more (a printer moving on shows the hand card); a house that kept
    // changing without end would be a fault of its tables, so the passes are bounded.
    for (int pass = 0; pass < 64; ++pass) {
        bool changed = false;
        // The list of shown objects is made once per pass, but each action is tested afresh, as an
        // earlier one may have moved its object on or closed the close-up.
        for (int i : shown(s))
            for (int a : actionsOf_[i]) {
                const Action& action = actions_[a];
                if (!action.automatic || !available(s, action)) continue;
                HouseState before = s;
                apply(s, action.effects);
                // What counts is whether the state differs, not whether an action ran. An
                // automatic action without a precondition can apply in each pass and must not keep
                // the loop going.
                changed = changed || !(before == s);
            }
        if (!changed) return;
    }
}

// Lists the player's actions in the frontmost place only: the page if one is open, otherwise the
// close-up, otherwise the room. next() offers more, since it also counts actions for which a page
// or close-up must first be closed.
std::vector<int> HouseModel::worksHere(const HouseState& s) const {
    std::vector<int> out;
    Place here{PlaceKind::Room, s.at.view};
    if (s.at.page != ItemPanel::kClosed) here = {PlaceKind::Page, -1, 0, s.at.page};
    else if (s.at.closeUp) here = {PlaceKind::CloseUp, s.at.view, s.at.closeUp};
    auto consider = [&](int a) {
        const Action& action = actions_[a];
        if (!action.automatic && action.place == here && available(s, action)) out.push_back(a);
    };
    for (int i : shown(s))
        for (int a : actionsOf_[i]) consider(a);
    if (here.kind == PlaceKind::Room)
        for (int a : looseActions_) consider(a);
    return out;
}

// A hotspot is dead in two cases: its waking flag is not yet set, or all flags in its list are set
// because its work is done. With two flags listed, one set leaves it active and both make it
// inert.
bool HouseModel::hotspotActive(const HouseState& s, int view, int hotspot) const {
    if (const ViewEntry* e = entryOf(view)) {
        const InertWhen& when = e->table->hotspots[hotspot - 1];
        if (when.unset && !s.flags[flagIndex(when.unset)]) return false;
        bool anyClause = false, allSet = true;
        for (const bool* f : when.allSet) {
            if (!f) continue;
            anyClause = true;
            allSet = allSet && s.flags[flagIndex(f)];
        }
        // With no flags listed allSet is still true, so anyClause is needed to keep such a hotspot
        // active.
        return !(anyClause && allSet);
    }
    return false;
}

// Gives the condition that must come true before the hotspot responds. The flags that later make
// it inert are not included, as setting them does not help to open it.
std::vector<Lit> HouseModel::hotspotWakes(int view, int hotspot) const {
    const ViewEntry* e = entryOf(view);
    if (e && e->table->hotspots[hotspot - 1].unset) return {flag(e->table->hotspots[hotspot - 1].unset)};
    return {};
}

// A breadth-first search over the ways, so each view gets a route with the fewest controls to
// press. Doors whose flag is unset are left out. Both the starting view and a view that cannot be
// reached have an empty route, so a caller must compare with the start to tell them apart.
std::vector<std::vector<std::string>> HouseModel::routesFrom(int from, const std::bitset<kMaxFlags>& flags) const {
    std::vector<std::vector<std::string>> route(views_.size());
    std::vector<bool> seen(views_.size(), false);
    std::deque<int> queue{from};
    seen[from] = true;
    while (!queue.empty()) {
        int v = queue.front();
        queue.pop_front();
        for (const Way& w : ways_) {
            if (w.from != v || seen[w.to] || (w.unlockedBy >= 0 && !flags[w.unlockedBy])) continue;
            seen[w.to] = true;
            route[w.to] = route[v];
            route[w.to].push_back(w.control);
            queue.push_back(w.to);
        }
    }
    return route;
}

std::vector<int> HouseModel::pagesOf(int item) const {
    std::vector<int> pages;
    for (const Examinable& e : examinableItems())
        if (e.item == item) pages.push_back(e.page);
    return pages;
}

// Finds the page on which an item of the bar can be examined, first from the page that is open,
// then as if the panel had been closed. In the second case the answer says that closing comes
// first. Page 0 means that it cannot be examined now.
HouseModel::PageOpening HouseModel::pageFor(const HouseState& s, int item) const {
    if (!s.bar[item]) return {};
    bool boardEmpty = true;
    for (int slot : instances_[boardPieces_].stations[0].slots) boardEmpty = boardEmpty && !s.flags[slot];
    auto opensFrom = [&](int page) {
        for (const Examinable& e : examinableItems()) {
            if (e.item != item) continue;
            if (std::find(e.opensFrom.begin(), e.opensFrom.end(), page) == e.opensFrom.end()) continue;
            if (e.onlyOnEmptyBoard && !boardEmpty) continue;
            return e.page;
        }
        return 0;
    };
    if (int page = opensFrom(s.at.page)) return {page, false};
    if (s.at.page == ItemPanel::kClosed) return {};
    // Closing can hand out the board, so it is tried on a copy and the caller's state stays as it
    // was.
    HouseState closed = s;
    closePanel(closed);
    if (!closed.bar[item]) return {};
    if (int page = opensFrom(ItemPanel::kClosed)) return {page, true};
    return {};
}

std::vector<Effect> HouseModel::closingEffects(int page) const {
    std::vector<Effect> effects;
    if (page != ItemPanel::kBoardPage) return effects;
    // The first closing with a piece on the board hands out the board.
    const int handedOut = counterIndex(ItemPanel::kBoardHandedOut);
    // One effect per slot stands in for a condition of any slot filled. With two pieces on the
    // board, the first effect sets the counter to 1 and adds the board; the second then fails on
    // the counter.
    for (int slot : instances_[boardPieces_].stations[0].slots)
        effects.push_back({{{Lit::Kind::Flag, slot, 1}, {Lit::Kind::CounterAtMost, handedOut, 0}},
                           {{ChangeKind::SetCounter, handedOut, 1}, {ChangeKind::AddItem, ItemPanel::kBoardItem}}});
    return effects;
}

void HouseModel::closePanel(HouseState& s) const {
    // The effects depend on the page that is open, so they are applied before the page is reset.
    apply(s, closingEffects(s.at.page));
    s.at.page = ItemPanel::kClosed;
}

// Gives the state in which the player can act in a place. An action on a page changes nothing, one
// in a close-up closes the panel, and one in a room closes both the panel and the close-up.
HouseState HouseModel::leaveFor(const HouseState& s, const Place& place) const {
    HouseState t = s;
    if (place.kind != PlaceKind::Page && t.at.page != ItemPanel::kClosed) closePanel(t);
    if (place.kind == PlaceKind::Room) t.at.closeUp = 0;
    return t;
}

// Lists the steps open from a state together with the settled state each leads to: actions on what
// is shown, opening close-ups, going to other views, and examining items. Walking is folded into a
// step, so a close-up three rooms away is still one step.
std::vector<HouseModel::Next> HouseModel::next(const HouseState& s) const {
    std::vector<Next> out;
    auto add = [&](Step step, HouseState t) {
        settle(t);
        out.push_back({step, t});
    };
    // What the player does where they stand.
    auto tryAction = [&](int a) {
        const Action& action = actions_[a];
        if (action.automatic || !available(s, action)) return;
        HouseState t = leaveFor(s, action.place);
        apply(t, action.effects);
        add({action.kind, a}, t);
    };
    for (int i : shown(s))
        for (int a : actionsOf_[i]) tryAction(a);
    for (int a : looseActions_) tryAction(a);
    // A close-up of any view the player can walk to: the way there is part of the step.
    auto routes = routesFrom(s);
    for (size_t v = 0; v < views_.size(); ++v) {
        // An empty route marks a view out of reach, except for the current one, whose route is
        // empty too and which is therefore tested first.
        if (static_cast<int>(v) != s.at.view && routes[v].empty()) continue;
        for (int k = 1; k <= views_[v].hotspots; ++k) {
            if ((static_cast<int>(v) == s.at.view && k == s.at.closeUp) || !hotspotActive(s, static_cast<int>(v), k)) continue;
            // The panel is closed while the state is still in the old view, so the board is handed
            // out before the move.
            HouseState t = leaveFor(s, {PlaceKind::Room, s.at.view});
            t.at.view = static_cast<int>(v);
            t.at.closeUp = k;
            add({StepKind::Open, -1, static_cast<int>(v), k}, t);
        }
    }
    // The room of another view.
    for (size_t v = 0; v < views_.size(); ++v) {
        if (static_cast<int>(v) == s.at.view || routes[v].empty()) continue;
        HouseState t = leaveFor(s, {PlaceKind::Room, s.at.view});
        t.at.view = static_cast<int>(v);
        add({StepKind::Go, -1, static_cast<int>(v)}, t);
    }
    // Items in the bar to examine.
    for (int item = 1; item <= kItems; ++item) {
        PageOpening opening = pageFor(s, item);
        // Opening the page that is already open would lead nowhere, so it is not offered.
        if (!opening.page || opening.page == s.at.page) continue;
        HouseState t = s;
        if (opening.closesFirst) closePanel(t);
        t.at.page = opening.page;
        add({StepKind::Examine, -1, -1, 0, item, opening.page}, t);
    }
    return out;
}

}  // namespace walkthrough
