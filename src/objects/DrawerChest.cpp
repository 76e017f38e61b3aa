/*
 * Opens drawers one by one and reveals the blade when all are open. A click sets the drawer's flag
 * and plays its slide; the slide's last frame calls the parent chest's checkfun, which tests every
 * flag before moving the chest to its open frame.
 */
#include "objects/DrawerChest.h"

#include "platform/Runtime.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace objects {

DrawerChest::DrawerChest() {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kOpenFrame, [this] { openFrame(); });
}

void DrawerChest::closedFrame() {
    stop();
    if (*kAllOpen) gotoAndStop(kOpenFrame);
}

void DrawerChest::checkfun() {
    for (const DrawerRow& drawer : kDrawers)
        if (!*drawer.open) return;
    *kAllOpen = true;
    sounds::play(sounds::kReveal);
    gotoAndStop(kOpenFrame);
}

void DrawerChest::openFrame() {
    stop();
    offer({"blade", kBladeTaken, kBlade});
}

Drawer::Drawer(const DrawerRow& row) : open_(*row.open) {
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kOpeningFirst, [] { InputLock::ofGame().take(); });
    addFrameScript(kOpeningLast, [this] { openingDone(); });
    addFrameScript(kOpenFrame, [this] { stop(); });
}

void Drawer::closedFrame() {
    stop();
    if (open_) {
        gotoAndStop("a3");
        return;
    }
    clickfun1();
}

void Drawer::clickfun1() { armClick("cc", [this] { cc_fun1(); }); }

// The flag is set at the click, so a drawer rebuilt during its slide comes back open.
void Drawer::cc_fun1() {
    sounds::play(sounds::kReveal);
    open_ = true;
    gotoAndPlay(kOpeningFirst);
}

// The release comes first, so input returns even when no chest is found.
void Drawer::openingDone() {
    InputLock::ofGame().release();
    if (auto* chest = dynamic_cast<DrawerChest*>(parent())) chest->checkfun();
    else rt::log(className + ": no chest around the drawer to tell it is open");
}

}  // namespace objects
