// Binds the inventory's clip classes and declares what its code relies on in the content.
#include <array>
#include <string>

#include "inventory/CountedItems.h"
#include "inventory/BarItem.h"
#include "inventory/Inventory.h"
#include "inventory/Panel.h"
#include "platform/Runtime.h"

namespace {

struct Label {
    const char* name;
    int frame;
};

// The object on a page of the panel, as far as drops onto it rely on it.
struct PageObject {
    int page;
    const char* className;
    int frames;
    std::array<Label, 3> labels;  // unnamed entries pad
    bool dropArea;
    int slots;  // d1..d<slots>
};

constexpr std::array kPageObjects{
    PageObject{2, "Symbol81_95", 11, {{{"a3", 11}}}, false, 0},
    PageObject{3, "GHIGHISymbol82_97", 31, {{{"a3", 31}}}, true, 0},
    PageObject{4, "Symbol83_101", 5, {{{"a3", 5}}}, true, 0},
    PageObject{5, "Symbol84_103", 5, {{{"a3", 5}}}, true, 0},
    PageObject{6, "Symbol85_105", 7, {{{"a3", 7}}}, true, 0},
    PageObject{7, "Symbol86_107", 5, {{{"a3", 5}}}, false, 0},
    PageObject{8, "Symbol87_109", 8, {{{"a3", 8}}}, false, 0},
    PageObject{9, "Symbol88_112", 5, {{{"a3", 5}}}, false, 0},
    PageObject{10, "Symbol89_117", 10, {{{"a3", 10}}}, true, 0},
    PageObject{11, "Symbol90_119", 4, {{{"a3", 4}}}, true, 0},
    PageObject{12, "Symbol91_123", 5, {{{"a3", 5}}}, false, 0},
    PageObject{13, "vughVH8UFGHUSymbol92_126", 51, {{{"a3", 29}, {"a4", 30}, {"a5", 51}}}, true, 3},
    PageObject{14, "Symbol93_133", 52, {{{"a3", 10}, {"a4", 11}, {"a5", 52}}}, true, 0},
    PageObject{15, "Symbol94copy_135", 200, {{{"a3", 129}, {"a4", 130}, {"a5", 200}}}, true, 0},
    PageObject{16, "Symbol95_139", 5, {{{"a3", 5}}}, false, 0},
    PageObject{17, "Symbol111_141", 5, {{{"a3", 5}}}, true, 0},
    PageObject{18, "Symbol112_143", 6, {{{"a3", 6}}}, true, 0},
    PageObject{19, "Symbol113copy_145", 2, {}, true, 4},
    PageObject{20, "Symbol115copy2_151", 6, {{{"a3", 6}}}, false, 0},
};

constexpr int kItems = 70;
constexpr int kBoardItem = 69;  // its bar clip is a Timeline_252
constexpr int kPanelPages = 22;

}  // namespace

void registerInventoryClips(rt::Runtime& runtime) {
    auto& r = runtime.registry;
    for (int id = 1; id <= kItems; ++id)
        if (id != kBoardItem) r.add<BarItem>("BarItem" + std::to_string(id));
    r.add<Timeline_252>("Timeline_252");
    r.add<FlyingItem>("FlyingItem");
    r.add<ItemPanel>("ItemPanel");
}

void declareInventoryNeeds(rt::ContentNeeds& needs) {
    for (int frame = 4; frame <= 10; ++frame) needs.instance("Ads", "panel", frame);
    needs.clip("FlyingItem", kItems);
    for (int id = 1; id <= kItems; ++id) needs.instance("BarContent", "md" + std::to_string(id));
    for (int id = 1; id <= kItems; ++id)
        if (inventory::countOf(id)) needs.instance("BarItem" + std::to_string(id), "gtxt");
    for (int k = 1; k <= 4; ++k) needs.instance("Timeline_252", "d" + std::to_string(k));

    needs.clip("ItemPanel", kPanelPages);
    for (int page = 1; page <= kPanelPages; ++page) needs.instance("ItemPanel", "btn", page);
    needs.instance("ItemPanel", "hand", 21).instance("ItemPanel", "clue", 22);
    for (const PageObject& o : kPageObjects) {
        needs.instance("ItemPanel", "box", o.page).clip(o.className, o.frames);
        for (const Label& l : o.labels)
            if (l.name) needs.label(o.className, l.name, l.frame);
        if (o.dropArea) needs.instance(o.className, "hit");
        for (int k = 1; k <= o.slots; ++k) needs.instance(o.className, "d" + std::to_string(k));
    }
}
