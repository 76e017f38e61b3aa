/*
 * Drives a clip through its stages from one row of data. The constructor turns stations and
 * animations into frame scripts; arriving at a station stops the clip, then either skips on or
 * arms its offers and trigger. A click sets its flag and moves the clip, perhaps through an
 * animation that holds the input lock. Because stations are rebuilt from the flags, a clip shown
 * again finds its way back to its stage. declareNeeds() derives from the same row what the content
 * must provide.
 */
#include "objects/RevealClip.h"

#include <string>

#include "Ads.h"
#include "inventory/CountedItems.h"
#include "platform/Runtime.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace objects {

// The scripts and `member_` refer to the row itself, so it must outlive the clip. Frame number 0
// marks an unused array entry.
RevealClip::RevealClip(const RevealMember& member) : member_(member) {
    for (const Station& station : member.stations)
        if (station.frame.number > 0) addFrameScript(station.frame.number, [this, &station] { rest(station); });
    for (const Animation& animation : member.animations) {
        if (animation.first.number <= 0) continue;
        addFrameScript(animation.first.number, [this, &animation] { startAnimation(animation); });
        addFrameScript(animation.last, [this, &animation] { endAnimation(animation); });
    }
}

void RevealClip::rest(const Station& station) {
    stop();
    // Set flags carry the clip from station to station: the desk drawer with click6 and
    // purse_taken set goes from frame 1 to 2 and on to 3. The return keeps the station being left
    // from arming anything.
    if (station.skipWhen && *station.skipWhen) {
        goTo(station.skipTo);
        return;
    }
    for (const SlotPicture& slot : station.slots)
        if (auto* picture = slot.picture ? getChildByName(slot.picture) : nullptr) picture->setVisible(*slot.filled);
    for (const Offer& offer : station.offers) {
        if (!offer.picture) continue;
        if (offer.unit) offerUnit(offer, station);
        else offerItem(offer, station);
    }
    const Trigger& trigger = station.trigger;
    if (trigger.kind == Trigger::Kind::Click) {
        armClick(trigger.area, [this, &trigger] {
            sounds::play(sounds::kReveal);
            *trigger.sets = true;
            if (trigger.step.plays) playFrom(trigger.step.to);
            else goTo(trigger.step.to);
        });
    } else if (trigger.kind == Trigger::Kind::ByItself) {
        // A null entry counts as no condition. An unset flag leaves rest() altogether, so `atRest`
        // does not run either.
        for (const bool* flag : trigger.when)
            if (flag && !*flag) return;
        // Opening by itself once (the safe) is a reveal; a show it puts on every time is not.
        if (trigger.sets) sounds::play(sounds::kReveal);
        if (trigger.sets && !trigger.setsAfterStart) *trigger.sets = true;
        playFrom({2});
        if (trigger.sets && trigger.setsAfterStart) *trigger.sets = true;
    }
    if (station.atRest) station.atRest(*this);
}

void RevealClip::offerItem(const Offer& offer, const Station& station) {
    auto hideMark = [this, &offer] {
        if (auto* mark = offer.alsoHides ? getChildByName(offer.alsoHides) : nullptr) mark->setVisible(false);
    };
    if (*offer.taken) hideMark();
    ItemOffer item{offer.picture, offer.taken, offer.id, offer.reaction};
    // ObjectClip::offer() has set the taken flag by now, so allTaken() counts this item too. The
    // item's own reaction has already run; subtakeInv follows.
    item.afterTake = [this, &offer, &station, hideMark] {
        hideMark();
        if (station.whenAllTaken && allTaken(station))
            if (auto* ads = Ads::instance()) (ads->*station.whenAllTaken)();
        if (offer.thenGoesTo.number > 0) {
            // Not cancelled when the close-up closes: a clip that is gone by then is skipped.
            std::weak_ptr<rt::DisplayObject> self = weak_from_this();
            rt::timers().setTimeout(offer.afterMs, [this, self, &offer] {
                if (self.lock()) goTo(offer.thenGoesTo);
            }, self);
        }
    };
    ObjectClip::offer(item);
}

void RevealClip::offerUnit(const Offer& offer, const Station& station) {
    auto* picture = getChildByName(offer.picture);
    if (!picture) return;
    if (*offer.unit == 1) {
        picture->setVisible(false);
        return;
    }
    armClick(offer.picture, [this, &offer, &station] {
        *offer.unit = 1;
        auto* ads = Ads::instance();
        if (!ads) return;
        if (station.whenAllTaken && allTaken(station)) (ads->*station.whenAllTaken)();
        double* count = inventory::countOf(offer.id);
        // Read before the count goes up: of the remote's two batteries, with none held before, the
        // first finds 0 and goes through subtakeInv, the second finds 1 and calls showFurtherUnit.
        // An id without a counter is treated as a first unit.
        bool firstInBar = !count || *count <= 0;
        if (count) *count += 1;
        if (auto* p = getChildByName(offer.picture)) p->setVisible(false);
        if (firstInBar) {
            ads->showCount(offer.id);
            ads->subtakeInv(offer.id);
        } else {
            ads->showFurtherUnit(offer.id);
        }
    }, rt::EventType::PointerDown);
}

// Entries without a picture are unused and are passed over. Counted offers are judged by `unit`
// alone, since unitOf() leaves their `taken` null.
bool RevealClip::allTaken(const Station& station) const {
    for (const Offer& offer : station.offers) {
        if (!offer.picture) continue;
        if (offer.unit ? *offer.unit != 1 : !*offer.taken) return false;
    }
    return true;
}

void RevealClip::startAnimation(const Animation& animation) {
    if (!animation.onlyUntil || !*animation.onlyUntil) InputLock::ofGame().take();
    if (auto* child = animation.startsChild ? getChild<rt::MovieClip>(animation.startsChild) : nullptr)
        child->gotoAndPlay(2);
    if (animation.atStart) animation.atStart(*this);
}

// Has to decide as startAnimation() did, or take and release would not pair; hence `locked` is
// worked out before the flag is set. At the sink's first showing water1_hit is unset, so frame 2
// takes the lock and frame 81 releases it; later showings do neither.
void RevealClip::endAnimation(const Animation& animation) {
    bool locked = !animation.onlyUntil || !*animation.onlyUntil;
    if (animation.onlyUntil) *animation.onlyUntil = true;
    if (locked) InputLock::ofGame().release();
    if (animation.afterUnlock) animation.afterUnlock(*this);
}

// A label wins over the number; declareNeeds() ties the two together by asking for the label on
// that same frame.
void RevealClip::goTo(Frame frame) {
    if (frame.label) gotoAndStop(std::string(frame.label));
    else gotoAndStop(frame.number);
}

void RevealClip::playFrom(Frame frame) {
    if (frame.label) gotoAndPlay(std::string(frame.label));
    else gotoAndPlay(frame.number);
}

// Follows rest() and startAnimation(): the children they look up by name are asked for on the
// frame where the lookup happens. Unused stations, offers and animations are skipped by the same
// tests as there.
void declareNeeds(const RevealMember& member, rt::ContentNeeds& needs) {
    const std::string name = member.className;
    needs.clip(name, member.frames);
    auto label = [&](Frame frame) {
        if (frame.label) needs.label(name, frame.label, frame.number);
    };
    for (const Station& station : member.stations) {
        const int at = station.frame.number;
        if (at <= 0) continue;
        label(station.frame);
        if (station.skipWhen) label(station.skipTo);
        const Trigger& trigger = station.trigger;
        if (trigger.kind == Trigger::Kind::Click) {
            needs.instance(name, trigger.area, at);
            label(trigger.step.to);
        }
        if (trigger.kind == Trigger::Kind::ItemUse) needs.instance(name, "hit", at);
        for (const Offer& offer : station.offers) {
            if (!offer.picture) continue;
            needs.instance(name, offer.picture, at);
            if (offer.alsoHides) needs.instance(name, offer.alsoHides, at);
            label(offer.thenGoesTo);
        }
        for (const SlotPicture& slot : station.slots)
            if (slot.picture) needs.instance(name, slot.picture, at);
    }
    for (const Animation& animation : member.animations) {
        if (animation.first.number <= 0) continue;
        label(animation.first);
        if (animation.startsChild) needs.instance(name, animation.startsChild, animation.first.number);
    }
}

}  // namespace objects
