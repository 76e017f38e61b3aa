/*
 * Hides the back button on entering the frame; a click plays a sound, then after a short delay
 * hides the button and has the inner view end its close-up.
 */
#include "scenes/ViewWrapper.h"

#include "platform/Runtime.h"
#include "scenes/ViewClip.h"
#include "shell/Sounds.h"

namespace {
constexpr double kBackDelay = 10;
}  // namespace

Symbol16_30::Symbol16_30() {
    addFrameScript(1, [this] {
        stop();
        auto* back = getChildByName("Down_btn");
        if (!back) return;
        back->setVisible(false);
        rt::armButton(back, rt::EventType::Click, this, &Symbol16_30::Down_btnFun);
    });
}

// Takes no lock: a second tap within the delay only closes the close-up once more.
void Symbol16_30::Down_btnFun(rt::Event&) {
    sounds::play(sounds::kButton);
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    // The wrapper may be destroyed during the delay, so the callback checks `self` before it
    // touches any member.
    rt::timers().setTimeout(kBackDelay, [this, self] {
        if (!self.lock()) return;
        if (auto* back = getChildByName("Down_btn")) back->setVisible(false);
        if (auto* view = getChild<ViewClip>("dor")) view->endFun();
    }, self);
}
