#pragma once
// The living room's chest of three drawers: each drawer opens on a click, and once all three
// are open the chest offers the blade.
#include <array>

#include "MyVar.h"
#include "objects/ObjectClip.h"

namespace objects {

// One drawer: its class and the flag that says it is open.
struct DrawerRow {
    const char* className;
    bool* open;
};
inline constexpr std::array<DrawerRow, 3> kDrawers{{
    {"Tween3_64", &MyVar::click1},
    {"Tween2_61", &MyVar::click2},
    {"Tween1_58", &MyVar::click3},
}};

// Frames: 1 the three drawers, 2 all open with the blade.
class DrawerChest : public ObjectClip {
public:
    static constexpr const char* kClassName = "Symbol12_57";
    static constexpr int kOpenFrame = 2;
    static constexpr int kBlade = 3;
    // Set once every drawer is open.
    static constexpr bool* kAllOpen = &MyVar::click4;
    static constexpr bool* kBladeTaken = &MyVar::blade_taken;

    DrawerChest();

    // Each drawer calls it at the end of its opening.
    void checkfun();

private:
    void closedFrame();
    void openFrame();
};

// One drawer: frame 1 closed with its click area `cc`, 2 to 13 sliding out under the input
// lock, 14 ("a3") open.
class Drawer : public ObjectClip {
public:
    static constexpr int kOpeningFirst = 2, kOpeningLast = 13, kOpenFrame = 14;

    explicit Drawer(const DrawerRow& row);

    void clickfun1();
    void cc_fun1();

private:
    void closedFrame();
    void openingDone();

    bool& open_;
};

}  // namespace objects
