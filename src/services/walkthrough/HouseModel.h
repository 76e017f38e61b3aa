#pragma once
// The house as a graph of player steps, read from the game's own tables (views, use rules, reveal
// members, locks, compound puzzles, panel pages, doors, arrows, pickup reactions) and from its
// content (which object clip lies in which close-up, frame labels). A step leads from one
// HouseState to the next as the game would take it.
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/LockTable.h"
#include "services/walkthrough/HouseState.h"

namespace rt {
class Library;
}
struct ViewEntry;

namespace walkthrough {

// A condition on a state.
struct Lit {
    enum class Kind { Flag, Item, CounterAtLeast, CounterAtMost } kind;
    int index;
    int value;  // Flag, Item: 1 set or held, 0 not; counters: the bound
};

struct Change {
    enum class Kind { SetFlag, AddItem, RemoveItem, AddToCounter, SetCounter, CloseCloseUp } kind;
    int index = 0;
    int value = 0;
};

// Changes that apply together when all of `when` holds at that moment.
struct Effect {
    std::vector<Lit> when;
    std::vector<Change> changes;
};

enum class PlaceKind { Room, CloseUp, Page };

struct Place {
    PlaceKind kind = PlaceKind::Room;
    int view = -1;    // Room, CloseUp
    int hotspot = 0;  // CloseUp
    int page = 0;     // Page

    bool operator==(const Place&) const = default;
};

enum class StepKind { Go, Open, Examine, Take, Tap, Use, Code };

struct View {
    std::string label;    // "main", "f1", ...
    int frame = 0;        // the root's frame of the view
    std::string wrapper;  // the root's view wrapper; empty for a view without close-ups
    int hotspots = 0;
};

// A resting frame of an object clip, as its frame scripts restore it from the flags.
struct Station {
    int frame = 0;
    std::string label;       // the content's label at or before the frame
    std::vector<Lit> skip;   // all hold: the clip goes on to `next` at once
    int next = -1;
    std::vector<int> slots;  // flags of the slot pictures it shows
};

// An object clip where the player meets it.
struct Instance {
    std::string className;
    Place place;
    std::string path;  // the runner's dot path from the root
    std::vector<Station> stations;
    int parent = -1;  // nested: shown while the parent rests on one of `parentStations`
    std::vector<int> parentStations;
    // What playing on from each frame does before the clip comes to rest.
    std::vector<std::vector<Change>> playedFrom;
};

// Something the player does at one place, or that happens by itself while it is shown there.
struct Action {
    StepKind kind = StepKind::Tap;
    bool automatic = false;
    Place place;
    int instance = -1;  // -1: a loose item of the room
    int station = -1;   // where the instance rests for it
    std::vector<Lit> pre;
    std::vector<Effect> effects;
    int doneFlag = -1;     // the flag that says it has been done,
    int doneCounter = -1;  // or, for a unit of a counted item, its counter

    // For words and the runner.
    int item = 0;        // Take, Use
    std::string part;    // the runner path tapped (Take, Tap) or dropped on (Use)
    std::string lock;    // Code: the lock's class
    std::vector<std::string> presses;  // Code: the paths tapped, in order
};

// One step of a route: its kind and what it acts on.
struct Step {
    StepKind kind;
    int action = -1;  // Take, Tap, Use, Code
    int view = -1;    // Go: the view gone to; Open: the view
    int hotspot = 0;  // Open
    int item = 0;     // Examine
    int page = 0;     // Examine

    bool operator==(const Step&) const = default;
};

// A way between two views: an arrow, or a door button once its flag is set.
struct Way {
    int from, to;
    int unlockedBy;       // -1 for an arrow
    std::string control;  // the runner path of the arrow or the button
};

class HouseModel {
public:
    // Reads the game's tables and `content`, loaded as the game loads it. Throws
    // std::runtime_error when the content lacks something the tables name.
    explicit HouseModel(const rt::Library& content);

    const std::vector<View>& views() const { return views_; }
    const std::vector<Instance>& instances() const { return instances_; }
    const std::vector<Action>& actions() const { return actions_; }
    const std::vector<Way>& ways() const { return ways_; }
    // The locks' codes, gates and resting frames, read from the same content.
    const objects::LockTable& locks() const { return locks_; }
    int viewOfLabel(const std::string& label) const;  // -1 when there is none
    int viewOfFrame(int frame) const;                 // -1 when there is none
    int flagIndex(const bool* flag) const;            // -1 for a field that is not a puzzle flag
    int counterIndex(const double* counter) const;    // -1 for a field that is no counter
    int flagCount() const { return static_cast<int>(flagNames_.size()); }
    const std::string& flagName(int index) const { return flagNames_[index]; }
    int goalFlag() const { return goal_; }

    HouseState newGame() const;
    bool escaped(const HouseState& s) const { return s.flags[goal_]; }

    // The steps a player can take from `s`, each with the settled state it leads to.
    struct Next {
        Step step;
        HouseState state;
    };
    std::vector<Next> next(const HouseState& s) const;
    // What happens by itself where the player stands, until nothing more does.
    void settle(HouseState& s) const;
    // The works the player can do without moving: at the close-up, page or room they are at.
    std::vector<int> worksHere(const HouseState& s) const;

    // Where a shown instance rests (a station index); -1 when it is not shown.
    int restingStation(const HouseState& s, int instance) const;
    bool holds(const HouseState& s, const std::vector<Lit>& lits) const;
    bool available(const HouseState& s, const Action& action) const;
    bool hotspotActive(const HouseState& s, int view, int hotspot) const;
    // The flags a hotspot needs set to be active at all (its waking condition).
    std::vector<Lit> hotspotWakes(int view, int hotspot) const;
    // The views reachable from where `s` stands, each with the controls tapped on the way there
    // (none for the view itself and for views out of reach).
    std::vector<std::vector<std::string>> routesFrom(const HouseState& s) const { return routesFrom(s.at.view, s.flags); }
    std::vector<std::vector<std::string>> routesFrom(int view, const std::bitset<kMaxFlags>& flags) const;
    // The panel page a press on `item` opens from the page `s` shows (0: none), and whether the
    // panel closes first.
    struct PageOpening {
        int page = 0;
        bool closesFirst = false;
    };
    PageOpening pageFor(const HouseState& s, int item) const;
    // Every page an item may open.
    std::vector<int> pagesOf(int item) const;
    // Closing the panel: the board's page hands out the board item.
    void closePanel(HouseState& s) const;
    std::vector<Effect> closingEffects(int page) const;
    void apply(HouseState& s, const std::vector<Effect>& effects) const;

private:
    class InstanceReader;
    void readViews(const rt::Library& content);
    void readFlags();
    void readInstances(const rt::Library& content);
    void addChildren(const rt::Library& content, int container, const std::string& className, int frame,
                     const std::vector<int>& containerStations);
    int addInstance(const rt::Library& content, const std::string& className, Place place, std::string path,
                    int parent, std::vector<int> parentStations);
    void readUseRules(const rt::Library& content);
    void readLooseItems();
    void readWays(const rt::Library& content);
    int targetOf(Place place, const std::string& name) const;
    std::vector<int> shown(const HouseState& s) const;
    bool shownAt(const HouseState& s, const Place& place) const;
    // The station its flags leave an instance on when it is made anew.
    int stationFor(const HouseState& s, int instance) const;
    // Instances are kept by the place they lie in.
    static constexpr int kMaxPages = 64;
    int placeIndex(const Place& p) const;
    HouseState leaveFor(const HouseState& s, const Place& place) const;
    Lit flag(const bool* field, bool value = true) const;

    // The view clip's table of a view; null for a view without close-ups.
    const ViewEntry* entryOf(int view) const { return entries_[view]; }

    objects::LockTable locks_;
    std::vector<View> views_;
    std::vector<const ViewEntry*> entries_;
    std::vector<std::string> flagNames_;
    std::unordered_map<const bool*, int> flags_;
    std::unordered_map<const double*, int> counters_;
    std::vector<Instance> instances_;
    std::vector<Action> actions_;
    std::vector<std::vector<int>> actionsOf_;  // per instance
    std::vector<std::vector<int>> instancesAt_;  // per place index
    std::vector<int> looseActions_;
    std::vector<Way> ways_;
    int goal_ = -1;
    int boardPieces_ = -1;  // the instance on the board's page, whose slots are the pieces
};

}  // namespace walkthrough
