#pragma once
// The lifecycle of an object clip that opens in stages and hands out items, configured by one
// row of the members' table. The children it arms must be clips in the content (a bare area or
// picture passes its hits on to the clip around it): see docs/objects.md.
#include <array>

#include "objects/ObjectClip.h"

namespace rt {
class Runtime;
class ContentNeeds;
}  // namespace rt

namespace objects {

class RevealClip;

// A frame of the clip by its number, and by its label where the content labels it.
struct Frame {
    int number = 0;
    const char* label = nullptr;
};

// Where a trigger sends the clip: to a frame to stay there, or to play on from it.
struct Step {
    Frame to;
    bool plays = false;
};

// The one more thing a few members do at one point of their lifecycle.
using Hook = void (*)(RevealClip&);

// An item picture on a resting frame.
struct Offer {
    const char* picture = nullptr;
    bool* taken = nullptr;
    int id = 0;
    void (Ads::*reaction)() = nullptr;
    const char* alsoHides = nullptr;  // a mark beside the item
    Frame thenGoesTo{};               // where the clip goes once it is taken...
    double afterMs = 0;               // ...this long after
    double* unit = nullptr;           // a unit of a counted item: 1 once taken; taken by a press

    constexpr Offer hiding(const char* mark) const {
        Offer o = *this;
        o.alsoHides = mark;
        return o;
    }
    constexpr Offer thenTo(Frame frame, double ms) const {
        Offer o = *this;
        o.thenGoesTo = frame;
        o.afterMs = ms;
        return o;
    }
};

// A slot picture, shown exactly while its piece is in.
struct SlotPicture {
    const char* picture = nullptr;
    bool* filled = nullptr;
};

// What moves the clip on from where it rests.
struct Trigger {
    enum class Kind { None, ItemUse, Click, ByItself } kind = Kind::None;
    const char* area = nullptr;    // Click
    bool* sets = nullptr;          // Click, ByItself
    Step step{};                   // Click
    std::array<bool*, 2> when{};   // ByItself: all of these set (none: at every showing)
    bool setsAfterStart = false;   // ByItself
};

// Frame 1 or a resting frame: the clip stops there and restores itself from the flags.
struct Station {
    Frame frame{};
    bool* skipWhen = nullptr;  // set: the clip goes on to `skipTo` at once
    Frame skipTo{};
    Trigger trigger{};
    std::array<Offer, 3> offers{};
    std::array<SlotPicture, 4> slots{};
    void (Ads::*whenAllTaken)() = nullptr;  // by the take that completes the offers, before it hands out
    Hook atRest = nullptr;

    constexpr Station skip(bool& flag, Frame to) const {
        Station s = *this;
        s.skipWhen = &flag;
        s.skipTo = to;
        return s;
    }
    constexpr Station byItem() const {
        Station s = *this;
        s.trigger.kind = Trigger::Kind::ItemUse;
        return s;
    }
    constexpr Station byClick(const char* area, bool& sets, Step step) const {
        Station s = *this;
        s.trigger = {Trigger::Kind::Click, area, &sets, step};
        return s;
    }
    // Plays from frame 2 when shown, after setting `sets` (if given).
    constexpr Station opensByItself(bool* sets = nullptr) const {
        Station s = *this;
        s.trigger = {Trigger::Kind::ByItself, nullptr, sets};
        return s;
    }
    // Plays from frame 2 when shown while both flags are set, and sets `started` once it plays.
    constexpr Station opensOnceBoth(bool& first, bool& second, bool& started) const {
        Station s = *this;
        s.trigger = {Trigger::Kind::ByItself, nullptr, &started, {}, {&first, &second}, true};
        return s;
    }
    constexpr Station offering(Offer a, Offer b = {}, Offer c = {}) const {
        Station s = *this;
        s.offers = {a, b, c};
        return s;
    }
    constexpr Station slotsOf(SlotPicture a, SlotPicture b, SlotPicture c = {}, SlotPicture d = {}) const {
        Station s = *this;
        s.slots = {a, b, c, d};
        return s;
    }
    constexpr Station onceAllTaken(void (Ads::*reaction)()) const {
        Station s = *this;
        s.whenAllTaken = reaction;
        return s;
    }
    constexpr Station then(Hook hook) const {
        Station s = *this;
        s.atRest = hook;
        return s;
    }
};

// An animation: the input lock is on from its first frame to its last.
struct Animation {
    Frame first{};
    int last = 0;
    bool* onlyUntil = nullptr;          // locks only while unset; its last frame sets it
    const char* startsChild = nullptr;  // a child clip its first frame plays from frame 2
    Hook atStart = nullptr;             // after the lock goes on
    Hook afterUnlock = nullptr;

    constexpr Animation once(bool& flag) const {
        Animation a = *this;
        a.onlyUntil = &flag;
        return a;
    }
    constexpr Animation starting(const char* child) const {
        Animation a = *this;
        a.startsChild = child;
        return a;
    }
    constexpr Animation beginning(Hook hook) const {
        Animation a = *this;
        a.atStart = hook;
        return a;
    }
    constexpr Animation ending(Hook hook) const {
        Animation a = *this;
        a.afterUnlock = hook;
        return a;
    }
};

// One class of the family: its frames, where it rests, and its animations.
struct RevealMember {
    const char* className;
    int frames;
    std::array<Station, 5> stations;  // frame 1 first; unused entries stay on frame 0
    std::array<Animation, 2> animations{};
};

class RevealClip : public ObjectClip {
public:
    explicit RevealClip(const RevealMember& member);

private:
    void rest(const Station& station);
    void startAnimation(const Animation& animation);
    void endAnimation(const Animation& animation);
    void offerItem(const Offer& offer, const Station& station);
    void offerUnit(const Offer& offer, const Station& station);
    bool allTaken(const Station& station) const;
    void goTo(Frame frame);
    void playFrom(Frame frame);

    const RevealMember& member_;
};

// What a member's lifecycle relies on in the content: frames, labels and the children it arms.
void declareNeeds(const RevealMember& member, rt::ContentNeeds& needs);
// Binds every member and the subsystem's small clips, and declares what they need.
void installRevealClips(rt::Runtime& runtime);

}  // namespace objects
