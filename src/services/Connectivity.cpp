// The guard that holds the game while the device is offline.
#include "Ads.h"
#include "MyVar.h"
#include "shell/Sounds.h"

namespace {
constexpr double kOfflineScreenAfterMs = 2000;
}  // namespace

// One active interface is enough, and the loop stops there so that a later inactive one cannot
// overwrite the result. Without a device service or any interface, hasWifi keeps its last value.
void Ads::isConnectionOn() {
    auto* device = rt::runtime().services.device.get();
    if (device) {
        for (auto& nic : device->networkInterfaces()) {
            if (nic.active) {
                rt::log("Came" + nic.name);
                hasWifi = true;
                break;
            }
            hasWifi = false;
        }
    }
    bool armed = once || MyVar::monopen;
    if (hasWifi) {
        setChildVisible("popUp", false);
        if (armed && MyVar::monVal) {
            MyVar::monVal = false;
            if (gametimeStart) {
                banner_new();
                soundFun_new();
            }
        }
        return;
    }
    if (!armed) return;
    MyVar::monVal = true;
    later(kOfflineScreenAfterMs, [this] {
        // The connection may return within the two seconds; monVal is then false again and the
        // offline screen stays away.
        if (!MyVar::monVal) return;
        sounds::stopAll();
        setChildVisible("popUp", true);
    });
}

void Ads::onNetwork_ChangeHandler(rt::Event&) { isConnectionOn(); }
