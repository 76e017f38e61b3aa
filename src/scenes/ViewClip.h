#pragma once
// A room of the house: its hotspots that zoom into close-ups, and its loose items.
#include <array>
#include <span>

#include "platform/MovieClip.h"

struct ViewTable;
struct LooseItem;

class ViewClip : public rt::MovieClip {
public:
    static constexpr int kMaxHotspots = 8;

    explicit ViewClip(const ViewTable& table);

    void MoveFun1();
    void clipFun1();
    void setFun();
    void setFun1();
    void endFun();

    void m1_fun1(rt::Event&);
    void m2_fun1(rt::Event&);
    void m3_fun1(rt::Event&);
    void m4_fun1(rt::Event&);
    void m5_fun1(rt::Event&);
    void m6_fun1(rt::Event&);
    void m7_fun1(rt::Event&);
    void m8_fun1(rt::Event&);

    void bowlFun(rt::Event&);
    void soapFun(rt::Event&);
    void woodFun(rt::Event&);
    void wheelFun(rt::Event&);
    void hookFun(rt::Event&);
    void newsFun(rt::Event&);
    void greenFun(rt::Event&);
    void netFun(rt::Event&);
    void ropeFun(rt::Event&);
    void lighterFun(rt::Event&);
    void liquidFun(rt::Event&);
    void juckFun(rt::Event&);
    void remoteFun(rt::Event&);
    void soap2Fun(rt::Event&);
    void shambooFun(rt::Event&);

    int hotspotCount() const;
    rt::MovieClip* hotspot(int k) const;  // m<k>, 1-based; null when absent

private:
    // What the view keeps on each hotspot since set-up.
    struct HotspotFields {
        bool select = false;
        int num = 0;
        int ind = 0;  // index among the view's children at set-up
    };

    void setUp();
    bool inert(int k) const;
    void hotspotClicked(int k);
    void showCloseUpControls();
    void armLooseItems();
    void takeLooseItem(const char* name);
    rt::DisplayObject* backButton() const;

    const ViewTable& table_;
    std::array<HotspotFields, kMaxHotspots> fields_{};
};

// A hotspot is inert while every flag of `allSet` is set, or while `unset` is not set.
// A hotspot with neither clause is never inert.
struct InertWhen {
    std::array<const bool*, 2> allSet{};
    const bool* unset = nullptr;
};

struct LooseItem {
    const char* name;  // the clip's instance name in the view
    bool* taken;
    int itemId;
    void (ViewClip::*handler)(rt::Event&);
};

struct ViewTable {
    std::span<const InertWhen> hotspots;  // entry k - 1 is hotspot m<k>
    std::span<const LooseItem> looseItems;
    // A clip of the view that every close of a close-up plays from frame 2 while `playsWhen` is set.
    const char* playsOnClose = nullptr;
    const bool* playsWhen = nullptr;
};
