#pragma once
// The rows of the use-rule table, every use of an item in the house, and the lookup and the apply
// step that the drag runs on them (UseRules.cpp). The walkthrough's solver reads the same rows.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/MovieClip.h"

class Ads;
class FlyingItem;

namespace rules {

// A frame of a clip, by number or by label.
struct Goal {
    int frame = 0;
    std::string_view label;

    bool reachedBy(const rt::MovieClip& clip) const {
        return label.empty() ? clip.currentFrame() == frame : clip.currentLabel() == label;
    }
    void playFrom(rt::MovieClip& clip) const {
        if (label.empty()) clip.gotoAndPlay(frame);
        else clip.gotoAndPlay(std::string(label));
    }
    void stopAt(rt::MovieClip& clip) const {
        if (label.empty()) clip.gotoAndStop(frame);
        else clip.gotoAndStop(std::string(label));
    }
};

// Where the target lies: the object `box` in the close-up of hotspot m<k> of a view, an object in
// the room of a view itself, or the object `box` on one page of the close-up panel.
struct Place {
    std::string_view view;  // empty for the panel
    int hotspot = 0;
    std::string_view roomChild;
    int panelFrame = 0;

    bool inRoom() const { return !view.empty(); }
};

// A flag that must have a given value; no condition when `flag` is null.
struct Require {
    bool* flag = nullptr;
    bool value = false;

    bool holds() const { return !flag || *flag == value; }
};

// Parts that go into the slots of one object; once all are in, the object stops at `finish`.
struct SlotSet {
    std::array<bool*, 4> slots;  // null-padded
    bool* total;                 // set when all are in; may be null
    Goal finish;
    double delayMs;
    bool afterRemoval;  // tested after the item has left the bar

    bool complete() const {
        for (bool* slot : slots)
            if (slot && !*slot) return false;
        return true;
    }
};

// What the target does once the rule's flag is set.
struct Act {
    enum class Kind { PlayFrom, ShowSlot } kind;
    Goal goal;                          // PlayFrom
    int slot = 0;                       // ShowSlot: child d<slot>
    const SlotSet* set = nullptr;       // ShowSlot: completion, if any
    void (Ads::*reaction)() = nullptr;  // runs right after the flag is set
};

// How the drag ends once a rule has fired; a drop that fires none sends the item back.
enum class Outcome { UsedUp, Hook, Battery };

struct UseRule {
    int number;
    int item;
    Place place;
    Goal state;
    Require extra;
    bool* sets;
    Act then;
    bool unlocks;
    Outcome outcome;
};

// The rules in the order they are tested.
std::span<const UseRule> useRules();

// A rule whose conditions all hold, and the object it acts on, kept until the rule is done.
struct Match {
    const UseRule& rule;
    std::shared_ptr<rt::MovieClip> target;
};
// The first rule that holds for the flying item over what lies under it now; nothing if none.
std::optional<Match> ruleFor(const Ads& house, const FlyingItem& item);
// Fires the rule: its flag, its reaction and what its target does; the drag then ends as the
// outcome says.
Outcome apply(Ads& house, const Match& match);
// What the rule still does once the drag has ended and the item has left the bar.
void finish(Ads& house, const Match& match);

}  // namespace rules
