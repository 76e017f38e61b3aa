/*
 * Shows each door as closed or open from its unlock flag and leads the player through an open one.
 * The flag is read whenever the door arrives on its first frame, so sending it back there is
 * enough to refresh it. The keyhole relies on this: when its key has turned it closes the close-up
 * through the view, which returns the door to that frame.
 */
#include "scenes/Doors.h"

#include "Ads.h"
#include "MyVar.h"
#include "platform/Runtime.h"
#include "scenes/ViewClip.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace {

constexpr int kClosed = 1, kOpen = 3;

constexpr DoorTable kHobbyRoomDoor{&MyVar::key_hit, "f3"};
constexpr DoorTable kBathroomDoor{&MyVar::locks_hit, "f5"};

// The living-room door to the hobby room, and the hall's bathroom door.
constexpr DoorEntry kDoors[] = {{"Symbol7_35", &kHobbyRoomDoor}, {"Symbol64_400", &kBathroomDoor}};

}  // namespace

std::span<const DoorEntry> doorHotspots() { return kDoors; }

DoorHotspot::DoorHotspot(const DoorTable& table) : table_(table) {
    addFrameScript(kClosed, [this] {
        stop();
        // Frame 2, the close-up, is skipped: a door unlocked earlier goes from frame 1 straight to
        // 3.
        if (*table_.unlocked) gotoAndStop(kOpen);
    });
    addFrameScript(kOpen, [this] {
        stop();
        // Armed on arrival, because `btn` is declared for the open frame.
        rt::armButton(getChildByName("btn"), rt::EventType::Click, this, &DoorHotspot::btnFun);
    });
}

// Straight through: no lock, no delay, no fade.
void DoorHotspot::btnFun(rt::Event&) {
    sounds::play(sounds::kButton);
    if (auto* ads = Ads::instance()) ads->gotoAndStop(table_.leadsTo);
}

Symbol8_36::Symbol8_36() {
    addFrameScript(1, [this] {
        stop();
        // Reopening the close-up after the key was used shows the turned key at once, without
        // playing the turn again.
        if (*kTurned) gotoAndStop("a3");
    });
    addFrameScript(kKeyTurns, [] { InputLock::ofGame().release(); });
    addFrameScript(kKeyTurned, [this] {
        stop();
        auto* hotspot = parent();
        // The keyhole sits in the door hotspot and that in the view, so the view is two parents
        // up; under any other parent nothing is closed.
        if (auto* view = hotspot ? dynamic_cast<ViewClip*>(hotspot->parent()) : nullptr) view->endFun();
    });
}

void registerDoors(rt::Runtime& runtime) {
    runtime.registry.add<Symbol8_36>(Symbol8_36::kClassName);
    for (const DoorEntry& door : kDoors) {
        // The factory keeps a reference to the row, which is valid because kDoors lives as long as
        // the program.
        runtime.registry.add(door.className, [&door] { return std::make_shared<DoorHotspot>(*door.table); });
        runtime.needs.clip(door.className, kOpen).instance(door.className, "box", 2).instance(door.className, "btn", kOpen);
    }
    const char* keyhole = Symbol8_36::kClassName;
    runtime.needs.clip(keyhole, Symbol8_36::kKeyTurned).instance(keyhole, "hit", 1).label(keyhole, "a3", Symbol8_36::kKeyLeftInLock);
}
