/*
 * Runs a room view: its hotspots open into close-ups and its loose items can be picked up. A click
 * marks the hotspot and takes the input lock; after a short delay the hotspot is brought to the
 * front on frame 2, and endFun later puts everything back and arms the room again. MyVar::TopCount
 * holds the number of the open close-up, 0 for none, and HitClip changes with it; as both are
 * saved, a view can also start with a close-up already open.
 */
#include "scenes/ViewClip.h"

#include <cstring>
#include <string>

#include "Ads.h"
#include "MyVar.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

using rt::EventType;

namespace {

constexpr double kCloseUpDelay = 10;

using Handler = void (ViewClip::*)(rt::Event&);
// Entry k - 1 must serve hotspot k. Arming and disarming both look the handler up here, so they
// name the same one.
constexpr std::array<Handler, ViewClip::kMaxHotspots> kHotspotHandlers{
    &ViewClip::m1_fun1, &ViewClip::m2_fun1, &ViewClip::m3_fun1, &ViewClip::m4_fun1,
    &ViewClip::m5_fun1, &ViewClip::m6_fun1, &ViewClip::m7_fun1, &ViewClip::m8_fun1,
};

void showArrows(bool shown) {
    if (auto* ads = Ads::instance())
        for (const char* arrow : {"Right_btn", "Left_btn", "Up_btn"}) ads->setChildVisible(arrow, shown);
}

}  // namespace

ViewClip::ViewClip(const ViewTable& table) : table_(table) {
    addFrameScript(1, [this] { setUp(); });
}

int ViewClip::hotspotCount() const { return static_cast<int>(table_.hotspots.size()); }

rt::MovieClip* ViewClip::hotspot(int k) const {
    if (k < 1 || k > hotspotCount()) return nullptr;
    return getChild<rt::MovieClip>("m" + std::to_string(k));
}

bool ViewClip::inert(int k) const {
    const InertWhen& when = table_.hotspots[k - 1];
    // Two separate reasons make a hotspot inert: its `unset` flag is still false, or all the flags
    // listed in `allSet` are true. With neither given it stays live, which is why an empty list
    // must not count as all set.
    if (when.unset && !*when.unset) return true;
    bool anyClause = false, allSet = true;
    for (const bool* flag : when.allSet) {
        if (!flag) continue;
        anyClause = true;
        allSet = allSet && *flag;
    }
    return anyClause && allSet;
}

rt::DisplayObject* ViewClip::backButton() const {
    return parent() ? parent()->getChildByName("Down_btn") : nullptr;
}

void ViewClip::setUp() {
    stop();
    // The order matters: the stacking positions must be recorded before clipFun1 may move a saved
    // close-up to the top, or endFun would put it back in the wrong place.
    MoveFun1();
    clipFun1();
    armLooseItems();
}

void ViewClip::MoveFun1() {
    for (int k = 1; k <= hotspotCount(); ++k) {
        auto* h = hotspot(k);
        if (!h) continue;
        h->gotoAndStop(1);
        fields_[k - 1] = {false, k, getChildIndex(h)};
    }
}

void ViewClip::clipFun1() {
    if (MyVar::TopCount >= 1) {
        double saved = MyVar::TopCount;
        int k = saved <= hotspotCount() ? static_cast<int>(saved) : 0;
        // Only a whole number within range reopens: with 2.5 saved, k is 2 and differs from it, so
        // the room is shown instead and both variables are reset.
        if (auto* h = k == saved ? hotspot(k) : nullptr) {
            showCloseUpControls();
            MyVar::HitClip = true;
            h->gotoAndStop(2);
            moveToTop(h);
            // The room's hotspots stay unarmed behind a reopened close-up; endFun arms them when
            // it closes.
            return;
        }
        rt::log("no close-up " + std::to_string(saved) + " in " + className + "; showing the room");
        MyVar::TopCount = 0;
        MyVar::HitClip = false;
    }
    for (int k = 1; k <= hotspotCount(); ++k) {
        auto* h = hotspot(k);
        if (!h || inert(k)) continue;
        rt::armButton(h, EventType::Click, this, kHotspotHandlers[k - 1]);
    }
}

void ViewClip::hotspotClicked(int k) {
    auto* h = hotspot(k);
    // Frame 1 is the closed state. A door standing open on frame 3 is left alone here, as its own
    // button handles the click.
    if (!h || h->currentFrame() != 1) return;
    rt::disarmButton(h, EventType::Click, this, kHotspotHandlers[k - 1]);
    sounds::play(sounds::kTap);
    // Held until the delay has passed, so that no second hotspot is chosen while this one is
    // waiting to open.
    InputLock::ofGame().take();
    MyVar::HitClip = true;
    fields_[k - 1].select = true;
    // The view may be gone when the timer fires; the weak pointer lets the callback find out
    // before it touches any member.
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    rt::timers().setTimeout(kCloseUpDelay, [this, self] {
        if (!self.lock()) return;
        InputLock::ofGame().release();
        showCloseUpControls();
        setFun();
        setFun1();
    }, self);
}

void ViewClip::showCloseUpControls() {
    showArrows(false);
    if (auto* back = backButton()) back->setVisible(true);
}

void ViewClip::setFun() {
    for (int k = 1; k <= hotspotCount(); ++k)
        if (fields_[k - 1].select) MyVar::TopCount = fields_[k - 1].num;
}

void ViewClip::setFun1() {
    for (int k = 1; k <= hotspotCount(); ++k) {
        auto* h = hotspot(k);
        if (!h || !fields_[k - 1].select) continue;
        // Raised above the other children so that the close-up covers the room; `ind` remembers
        // where it belongs.
        moveToTop(h);
        h->gotoAndStop(2);
    }
}

void ViewClip::endFun() {
    showArrows(true);
    if (auto* back = backButton()) back->setVisible(false);
    for (int k = 1; k <= hotspotCount(); ++k) {
        auto* h = hotspot(k);
        if (!h) continue;
        setChildIndex(h, fields_[k - 1].ind);
        // Arriving on frame 1 runs the hotspot's own script again, so a door unlocked in its
        // close-up now shows itself open.
        h->gotoAndStop(1);
    }
    for (auto& f : fields_) f.select = false;
    MyVar::HitClip = false;
    // Must be 0 before the clipFun1 call below, which would otherwise open the same close-up again
    // instead of arming the room.
    MyVar::TopCount = 0;
    if (table_.playsOnClose && table_.playsWhen && *table_.playsWhen)
        if (auto* clip = getChild<rt::MovieClip>(table_.playsOnClose)) clip->gotoAndPlay(2);
    clipFun1();
}

void ViewClip::armLooseItems() {
    for (const LooseItem& item : table_.looseItems) {
        auto* clip = getChildByName(item.name);
        if (!clip) continue;
        // An item taken on an earlier visit is hidden and never armed, so it cannot be collected
        // twice.
        if (*item.taken) {
            clip->setVisible(false);
            continue;
        }
        rt::armButton(clip, EventType::Click, this, item.handler);
    }
}

void ViewClip::takeLooseItem(const char* name) {
    for (const LooseItem& item : table_.looseItems) {
        // The text is compared, not the pointers, since the name comes from a handler and the row
        // from a table.
        if (std::strcmp(item.name, name) != 0) continue;
        auto* clip = getChildByName(item.name);
        if (!clip) return;
        *item.taken = true;
        rt::disarmButton(clip, EventType::Click, this, item.handler);
        clip->setVisible(false);
        // The item is already marked as taken, disarmed and hidden when the inventory receives it.
        if (auto* ads = Ads::instance()) ads->subtakeInv(item.itemId);
        return;
    }
}

void ViewClip::m1_fun1(rt::Event&) { hotspotClicked(1); }
void ViewClip::m2_fun1(rt::Event&) { hotspotClicked(2); }
void ViewClip::m3_fun1(rt::Event&) { hotspotClicked(3); }
void ViewClip::m4_fun1(rt::Event&) { hotspotClicked(4); }
void ViewClip::m5_fun1(rt::Event&) { hotspotClicked(5); }
void ViewClip::m6_fun1(rt::Event&) { hotspotClicked(6); }
void ViewClip::m7_fun1(rt::Event&) { hotspotClicked(7); }
void ViewClip::m8_fun1(rt::Event&) { hotspotClicked(8); }

// Each name here must match the row that uses the handler; a name the view's table lacks takes
// nothing.
void ViewClip::bowlFun(rt::Event&) { takeLooseItem("bowl"); }
void ViewClip::soapFun(rt::Event&) { takeLooseItem("soap"); }
void ViewClip::woodFun(rt::Event&) { takeLooseItem("wood"); }
void ViewClip::wheelFun(rt::Event&) { takeLooseItem("wheel"); }
void ViewClip::hookFun(rt::Event&) { takeLooseItem("hook"); }
void ViewClip::newsFun(rt::Event&) { takeLooseItem("news"); }
void ViewClip::greenFun(rt::Event&) { takeLooseItem("green"); }
void ViewClip::netFun(rt::Event&) { takeLooseItem("net"); }
void ViewClip::ropeFun(rt::Event&) { takeLooseItem("rope"); }
void ViewClip::lighterFun(rt::Event&) { takeLooseItem("lighter"); }
void ViewClip::liquidFun(rt::Event&) { takeLooseItem("liquid"); }
void ViewClip::juckFun(rt::Event&) { takeLooseItem("juck"); }
void ViewClip::remoteFun(rt::Event&) { takeLooseItem("remote"); }
void ViewClip::soap2Fun(rt::Event&) { takeLooseItem("soap2"); }
void ViewClip::shambooFun(rt::Event&) { takeLooseItem("shamboo"); }
