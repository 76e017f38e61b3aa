#pragma once
// The real game, entered straight into the views of the house, with helpers to walk them.
#include "GameFixture.h"
#include "inventory/HousePaths.h"
#include "scenes/ViewClip.h"

struct SceneFixture : GameFixture {
    struct View {
        const char* label;
        const char* wrapper;
        int hotspots;
    };
    static constexpr View kViews[] = {
        {"main", "dor1", 7}, {"f1", "dor2", 8}, {"f2", "dor3", 5}, {"f3", "dor4", 7}, {"f4", "dor5", 7}, {"f5", "dor6", 4},
    };
    static const View& viewOf(const std::string& label) {
        for (const View& v : kViews)
            if (label == v.label) return v;
        throw std::invalid_argument("no view " + label);
    }

    // A game in play, standing in `label`.
    void enter(const std::string& label) {
        if (!ads().once) toNewGame();
        ads().gotoAndStop(label);
    }
    std::string wrapper() { return viewOf(ads().currentLabel()).wrapper; }
    ViewClip& view() { return *dynamic_cast<ViewClip*>(find(house::viewClip(wrapper()))); }
    std::string spot(int k) { return house::hotspot(wrapper(), k); }
    rt::MovieClip* hotspot(int k) { return clip(spot(k)); }
    std::string backPath() { return wrapper() + ".Down_btn"; }

    static bool handCursor(const rt::DisplayObject* o) { return o && o->buttonMode && o->useHandCursor; }
    bool arrowsShown(bool right, bool left, bool up) {
        return find("Right_btn")->visible() == right && find("Left_btn")->visible() == left &&
               find("Up_btn")->visible() == up;
    }
    // Taps hotspot k and lets the close-up open; true when it did.
    bool open(int k) {
        if (!tap(spot(k))) return false;
        wait(20);
        return hotspot(k)->currentFrame() == 2;
    }
    bool back() {
        if (!tap(backPath())) return false;
        wait(20);
        return true;
    }
};
