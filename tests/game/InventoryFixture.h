#pragma once
// A new game in the first view, with the bar, the close-up panel and the views at hand, and
// pointer gestures on the bar's items.
#include <algorithm>
#include <array>
#include <string_view>

#include "GameFixture.h"
#include "inventory/BarItem.h"
#include "inventory/HousePaths.h"
#include "shell/InputLock.h"

struct InventoryFixture : GameFixture {
    static constexpr double kFlightAndLayout = 1500;

    void SetUp() override {
        toNewGame();
        placePanelIfMissing();
    }

    // Takes the item as a handing clip would, and waits until it rests in its slot.
    void give(int id) {
        ads().subtakeInv(id);
        wait(kFlightAndLayout);
    }
    // An empty bar: nothing held, every bar clip at its authored place outside the bar.
    void emptyBar() {
        ads().array.clear();
        for (int id = 1; id <= 70; ++id)
            if (auto* item = ads().barItem(id)) {
                item->setPosition(-200, 74.2);
                item->setVisible(true);
            }
    }
    std::string barPath(int id) { return house::barItem(id); }
    rt::MovieClip* bar(int id) { return ads().barItem(id); }
    bool holds(int id) { return std::count(ads().array.begin(), ads().array.end(), id) > 0; }
    bool shown(const std::string& path) {
        auto* o = find(path);
        return o && o->visible();
    }
    bool inputOn() { return !InputLock(ads()).taken(); }
    FlyingItem& flying() { return *ads().getChild<FlyingItem>("called"); }

    // The panel as the root's content places it; placed here while the root's content lacks it.
    void placePanelIfMissing() {
        if (find("panel")) return;
        auto panel = runtime->library.create("ItemPanel", runtime->registry);
        panel->name = "panel";
        panel->setPosition(1500, 230);
        ads().addChildAt(panel, ads().getChildIndex(find(house::kBar)));
        panel->runPendingScripts();
        ads().inventrys();  // wires its close button
    }
    void openPanelPage(int page) {
        ads().DragClip = true;
        clip("panel")->setPosition(440, 230);
        clip("panel")->gotoAndStop(page);
    }
    void closePanel() {
        ads().DragClip = false;
        clip("panel")->setPosition(1500, 230);
        clip("panel")->gotoAndStop(1);
    }

    // Enters a view; its wrapper is placed here while the root's content lacks it.
    void enterView(const std::string& view) {
        if (standIn_) ads().removeChild(standIn_.get());
        standIn_.reset();
        // Entered from itself a view would keep its clips as they are; a visit makes them anew.
        if (ads().currentLabel() == view) ads().gotoAndStop("f6");
        ads().gotoAndStop(view);
        for (auto& [label, wrapper, viewClass] : kViews) {
            if (label != view || find(std::string(wrapper))) continue;
            auto w = runtime->library.create("Symbol16_30", runtime->registry, {{"dor", std::string(viewClass)}});
            w->name = wrapper;
            w->setX(80);
            ads().addChildAt(w, ads().getChildIndex(find("panel")));
            w->runPendingScripts();
            standIn_ = w;
        }
    }
    // Opens a hotspot's close-up as its view clip shows it.
    void openCloseUp(const std::string& hotspotPath) {
        MyVar::HitClip = true;
        clip(hotspotPath)->gotoAndStop(2);
    }

private:
    static constexpr std::array<std::array<std::string_view, 3>, 6> kViews{{
        {"main", "dor1", "Symbol41_31"},
        {"f1", "dor2", "Symbol80_269"},
        {"f2", "dor3", "Symbol89_312"},
        {"f3", "dor4", "Symbol91_351"},
        {"f4", "dor5", "Symbol93_390"},
        {"f5", "dor6", "Symbol95_443"},
    }};
    rt::DisplayObject::Ptr standIn_;
};
