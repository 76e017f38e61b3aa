// Dropping a dragged item: the table of every use of an item in the house, the lookup of the
// first rule whose conditions all hold, and what a rule does when it fires.
#include <memory>

#include "Ads.h"
#include "MyVar.h"
#include "inventory/BarItem.h"
#include "inventory/HousePaths.h"
#include "inventory/UseRules.h"
#include "scenes/Views.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace {

using namespace rules;

// A non-empty label decides which way a Goal is compared and played, so label() can leave the
// frame at 0: that number is not read.
constexpr Goal frame(int number) { return {number, {}}; }
constexpr Goal label(std::string_view name) { return {0, name}; }

// The fields left empty steer targetOf: an empty view means the panel, a filled roomChild means an
// object lying in the view itself, and otherwise the hotspot's close-up is searched. panelPage
// must therefore keep its view empty.
constexpr Place closeUp(std::string_view view, int hotspot) { return {view, hotspot, {}, 0}; }
constexpr Place room(std::string_view view, std::string_view child) { return {view, 0, child, 0}; }
constexpr Place panelPage(int frame) { return {{}, 0, {}, frame}; }

// The condition keeps the flag's address, not its value, so each lookup tests the flag as it
// stands at that moment.
constexpr Require isFalse(bool& flag) { return {&flag, false}; }
constexpr Require isTrue(bool& flag) { return {&flag, true}; }

// Two slots are named and the other two are null, which complete() skips. There is no total flag,
// and with a delay of 0 the object stops at "a4" as soon as finish() finds both parts in.
constexpr SlotSet kLockParts{{&MyVar::lock1_hit, &MyVar::lock2_hit}, nullptr, label("a4"), 0, true};
// afterRemoval is false, so the third stone completes the set inside apply(), while the drag is
// still ending.
constexpr SlotSet kStones{{&MyVar::stone1_hit, &MyVar::stone2_hit, &MyVar::stone3_hit}, &MyVar::stone_hit,
                          frame(2), 0, false};
// The board fills all four slots. Its total flag is set in finish(), and the move to frame 2
// follows 200 ms later.
constexpr SlotSet kBoard{{&MyVar::piece1_hit, &MyVar::piece2_hit, &MyVar::piece3_hit, &MyVar::piece4_hit},
                         &MyVar::piece_hit, frame(2), 200, true};

constexpr Act playFrom(Goal goal) { return {Act::Kind::PlayFrom, goal}; }
constexpr Act showSlot(int slot, const SlotSet* set = nullptr) { return {Act::Kind::ShowSlot, {}, slot, set}; }
// The reaction is a member function of Ads that apply() calls after setting the flag and before
// the target starts to play.
constexpr Act removeThenPlayFrom(void (Ads::*reaction)(), Goal goal) {
    return {Act::Kind::PlayFrom, goal, 0, nullptr, reaction};
}

using M = MyVar;
constexpr auto UsedUp = Outcome::UsedUp;
constexpr auto Hook = Outcome::Hook;
constexpr auto Battery = Outcome::Battery;

// Order matters, because ruleFor takes the first row that holds. Rules 16 and 17 share item 9, the
// place and frame 3: the first battery finds battery1_hit false and takes slot 1, the second fails
// rule 16 on that flag and falls through to rule 17 and slot 2. Item 18 also has two rows, told
// apart by their places. The table has static storage, so references to its rows stay valid after
// a lookup returns.
constexpr std::array kUseRules{
    // Room rules: the view must be shown, the hotspot's close-up open and the panel closed.
    UseRule{1, 70, closeUp("main", 1), frame(1), {}, &M::wood_hit, playFrom(frame(2)), true, UsedUp},
    UseRule{2, 55, closeUp("main", 1), frame(2), {}, &M::fire_hit, playFrom(frame(3)), false, UsedUp},
    UseRule{3, 48, closeUp("main", 1), label("a3"), {}, &M::pot_hit, playFrom(label("a4")), false, UsedUp},
    UseRule{4, 4, closeUp("main", 5), frame(1), {}, &M::key_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{5, 26, closeUp("main", 6), frame(1), {}, &M::net_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{6, 64, closeUp("f1", 2), frame(1), {}, &M::icon_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{7, 52, closeUp("f1", 5), frame(1), {}, &M::gross_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{8, 18, closeUp("f1", 7), frame(1), {}, &M::hook_hit, playFrom(frame(2)), false, Hook},
    UseRule{9, 25, closeUp("f1", 7), label("a3"), {}, &M::lock1_hit, showSlot(1, &kLockParts), true, UsedUp},
    UseRule{10, 2, closeUp("f1", 7), label("a3"), {}, &M::lock2_hit, showSlot(2, &kLockParts), true, UsedUp},
    UseRule{11, 11, closeUp("f2", 1), frame(1), {}, &M::stick_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{12, 18, closeUp("f2", 4), frame(1), {}, &M::hook1_hit, playFrom(frame(2)), false, Hook},
    UseRule{13, 61, closeUp("f2", 5), frame(1), {}, &M::mug_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{14, 68, room("f2", "water"), frame(1), isFalse(M::HitClip), &M::waters_hit, playFrom(frame(2)), false,
            UsedUp},
    UseRule{15, 67, closeUp("f3", 3), frame(1), {}, &M::ropemag_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{16, 9, closeUp("f3", 4), frame(3), isFalse(M::battery1_hit), &M::battery1_hit, showSlot(1), false,
            Battery},
    UseRule{17, 9, closeUp("f3", 4), frame(3), isFalse(M::battery2_hit), &M::battery2_hit, showSlot(2), false,
            Battery},
    UseRule{18, 16, closeUp("f3", 5), frame(2), {}, &M::news_hit, playFrom(frame(3)), true, UsedUp},
    UseRule{19, 19, closeUp("f3", 5), frame(3), {}, &M::lens_hit, playFrom(frame(4)), true, UsedUp},
    UseRule{20, 29, closeUp("f4", 1), frame(1), {}, &M::locks_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{21, 46, closeUp("f4", 4), frame(1), {}, &M::hairdry_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{22, 50, closeUp("f4", 4), label("a3"), {}, &M::paper_hit, playFrom(label("a4")), false, UsedUp},
    UseRule{23, 12, closeUp("f4", 6), frame(2), {}, &M::printer_hit, playFrom(frame(3)), true, UsedUp},
    UseRule{24, 49, closeUp("f5", 1), label("a3"), {}, &M::soap1_hit, playFrom(label("b1")), false, UsedUp},
    UseRule{25, 41, closeUp("f5", 1), label("a3"), {}, &M::soap2_hit, playFrom(label("b2")), false, UsedUp},
    UseRule{26, 42, closeUp("f5", 1), label("a3"), {}, &M::samboo1_hit, playFrom(label("b3")), false, UsedUp},
    UseRule{27, 28, closeUp("f5", 1), label("a3"), {}, &M::samboo2_hit, playFrom(label("b4")), false, UsedUp},
    // Panel rules: the panel must show the page.
    UseRule{28, 54, panelPage(3), frame(1), {}, &M::spary_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{29, 31, panelPage(4), frame(1), {}, &M::zip_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{30, 53, panelPage(5), frame(1), {}, &M::wheel_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{31, 3, panelPage(6), frame(3), {}, &M::blade_hit, playFrom(frame(4)), true, UsedUp},
    UseRule{32, 38, panelPage(10), frame(1), {}, &M::siranj_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{33, 56, panelPage(13), frame(1), {}, &M::stone1_hit, showSlot(1, &kStones), true, UsedUp},
    UseRule{34, 57, panelPage(13), frame(1), {}, &M::stone2_hit, showSlot(2, &kStones), true, UsedUp},
    UseRule{35, 58, panelPage(13), frame(1), {}, &M::stone3_hit, showSlot(3, &kStones), true, UsedUp},
    UseRule{36, 6, panelPage(13), frame(2), {}, &M::hotwater_hit, playFrom(frame(3)), false, UsedUp},
    UseRule{37, 59, panelPage(13), label("a3"), {}, &M::usi_hit, playFrom(label("a4")), false, UsedUp},
    UseRule{38, 65, panelPage(14), frame(2), {}, &M::shape_hit, playFrom(frame(3)), false, UsedUp},
    UseRule{39, 62, panelPage(14), label("a3"), {}, &M::usi1_hit, playFrom(label("a4")), false, UsedUp},
    UseRule{40, 47, panelPage(15), frame(1), isTrue(M::hint5), &M::marker_hit,
            removeThenPlayFrom(&Ads::sssfun, frame(2)), false, UsedUp},
    UseRule{41, 60, panelPage(15), label("a3"), {}, &M::pin_hit, playFrom(label("a4")), false, UsedUp},
    UseRule{42, 32, panelPage(17), frame(1), {}, &M::weight_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{43, 40, panelPage(18), frame(1), {}, &M::watertape_hit, playFrom(frame(2)), false, UsedUp},
    UseRule{44, 15, panelPage(11), frame(1), {}, &M::click31, playFrom(frame(2)), false, UsedUp},
    UseRule{45, 23, panelPage(19), frame(1), {}, &M::piece1_hit, showSlot(1, &kBoard), true, UsedUp},
    UseRule{46, 13, panelPage(19), frame(1), {}, &M::piece2_hit, showSlot(2, &kBoard), true, UsedUp},
    UseRule{47, 45, panelPage(19), frame(1), {}, &M::piece3_hit, showSlot(3, &kBoard), true, UsedUp},
    UseRule{48, 33, panelPage(19), frame(1), {}, &M::piece4_hit, showSlot(4, &kBoard), true, UsedUp},
};

constexpr double kBatteryCheckMs = 100;

// An unknown view gives an empty wrapper name; the search stops at the first entry with the label.
std::string wrapperOf(std::string_view view) {
    for (const ViewEntry& v : houseViews())
        if (v.label == view) return v.wrapper;
    return {};
}

// The target while its place is shown, in any state; null otherwise.
rt::MovieClip* targetOf(const Ads& house, const Place& place) {
    // inRoom() is true for close-ups as well as room objects, so only places with an empty view
    // take this branch. The panel must stand on exactly the rule's page.
    if (!place.inRoom()) {
        auto* panel = house.child("panel");
        if (!panel || panel->currentFrame() != place.panelFrame) return nullptr;
        return house::findAs(house, house::kPanelObject);
    }
    if (house.currentLabel() != place.view) return nullptr;
    std::string wrapper = wrapperOf(place.view);
    // An object in the room itself has no hotspot to open, so it is looked up before the hotspot's
    // frame is tested.
    if (!place.roomChild.empty()) return house::findAs(house, house::roomObject(wrapper, place.roomChild));
    auto* hotspot = house::findAs(house, house::hotspot(wrapper, place.hotspot));
    // Frame 2 is the hotspot's open state; on another frame the close-up's object is no target,
    // even if it could be found.
    if (!hotspot || hotspot->currentFrame() != 2) return nullptr;
    return house::findAs(house, house::closeUpObject(wrapper, place.hotspot));
}

// The rule's target when all the rule's conditions hold for the flying item; null otherwise.
rt::MovieClip* firingTarget(const Ads& house, const UseRule& rule, const FlyingItem& flying) {
    // The item number is compared first, so rows for other items drop out before any clip is
    // looked up.
    if (flying.id != rule.item) return nullptr;
    // A set DragClip rules out close-ups and room objects alike, but leaves the panel rules to
    // their page test.
    if (rule.place.inRoom() && house.DragClip) return nullptr;
    auto* target = targetOf(house, rule.place);
    if (!target || !rule.state.reachedBy(*target) || !rule.extra.holds()) return nullptr;
    // The item must touch the target's drop area, not just the target. A target without that child
    // accepts nothing.
    auto* hit = target->getChildByName(house::kDropArea);
    return hit && flying.hitTestObject(*hit) ? target : nullptr;
}

// ShowSlot turns slot 2 into the child "d2" and makes it visible. A slot set's completion is not
// handled here: completeSlots does it, at a time the set chooses.
void act(const Act& then, rt::MovieClip& target) {
    if (then.kind == Act::Kind::PlayFrom) {
        then.goal.playFrom(target);
        return;
    }
    if (auto* slot = target.getChildByName("d" + std::to_string(then.slot))) slot->setVisible(true);
}

// Once every part is in: the total flag now; the target stops at once, or after the delay if its
// place is still shown then.
void completeSlots(Ads& house, const UseRule& rule, rt::MovieClip* target) {
    // The set is dereferenced without a test, so a caller must first check that the rule has one,
    // as apply() and finish() do.
    const SlotSet& set = *rule.then.set;
    if (!set.complete()) return;
    // The total is recorded before any delay and without needing the target, so it holds even if
    // the place is no longer shown when the stop falls due.
    if (set.total) *set.total = true;
    if (set.delayMs <= 0) {
        if (target) set.finish.stopAt(*target);
        return;
    }
    Ads* root = &house;
    // The target is looked up again when the delay ends instead of being kept: if the player has
    // turned the panel page within the 200 ms, targetOf gives null and no clip is moved. Capturing
    // the rule by reference works because it is a row of the static table.
    house.later(set.delayMs, [root, &rule] {
        if (auto* later = targetOf(*root, rule.place)) rule.then.set->finish.stopAt(*later);
    });
}

}  // namespace

std::span<const UseRule> rules::useRules() { return kUseRules; }

// The shared pointer keeps the target alive through apply() and finish(), even if the display
// drops it in between.
std::optional<Match> rules::ruleFor(const Ads& house, const FlyingItem& item) {
    for (const UseRule& rule : kUseRules)
        if (auto* target = firingTarget(house, rule, item))
            return Match{rule, std::static_pointer_cast<rt::MovieClip>(target->shared_from_this())};
    return std::nullopt;
}

// The rule's flag must be set before completeSlots runs, since complete() reads it. With stones 2
// and 3 already in, rule 33 sets stone1_hit, shows "d1", finds the set complete, sets stone_hit
// and stops the target at frame 2, the state rule 36 waits for.
Outcome rules::apply(Ads& house, const Match& match) {
    const UseRule& rule = match.rule;
    rt::MovieClip& target = *match.target;
    rt::log("use rule " + std::to_string(rule.number) + ": item " + std::to_string(rule.item));
    sounds::play(sounds::kUse);
    *rule.sets = true;
    if (rule.then.reaction) (house.*rule.then.reaction)();
    act(rule.then, target);
    const SlotSet* set = rule.then.set;
    if (set && !set->afterRemoval) completeSlots(house, rule, &target);
    // Rules with unlocks false leave the input lock alone here. The soap rules 24 to 27, for
    // example, play bath segments whose own frame scripts take and release it.
    if (rule.unlocks) InputLock(house).release();
    return rule.outcome;
}

// Call this after apply(), with the same match. Sets with afterRemoval are completed only for a
// used-up item; a Hook outcome does nothing here, and a Battery outcome runs RoundTakeFun at once
// and Round_Fun 100 ms later.
void rules::finish(Ads& house, const Match& match) {
    const UseRule& rule = match.rule;
    const SlotSet* set = rule.then.set;
    if (rule.outcome == Outcome::UsedUp && set && set->afterRemoval) completeSlots(house, rule, match.target.get());
    if (rule.outcome != Outcome::Battery) return;
    // The unit was spent at the drag start: the bar keeps what is left.
    house.RoundTakeFun();
    rt::after(kBatteryCheckMs, &house, &Ads::Round_Fun);
}
