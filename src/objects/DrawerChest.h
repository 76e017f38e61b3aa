#pragma once
// The living room's chest of three drawers: each drawer opens on a click, and once all three
// are open the chest offers the blade.
#include "MyVar.h"
#include "objects/ObjectClip.h"

namespace objects {

// Frames: 1 the three drawers, 2 all open with the blade.
class DrawerChest : public ObjectClip {
public:
    static constexpr int kOpenFrame = 2;
    static constexpr int kBlade = 3;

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

    void clickfun1();
    void cc_fun1();

protected:
    explicit Drawer(bool& openFlag);

private:
    void closedFrame();
    void openingDone();

    bool& open_;
};

template <bool& OpenFlag>
class DrawerOf : public Drawer {
public:
    DrawerOf() : Drawer(OpenFlag) {}
};

using TopDrawer = DrawerOf<MyVar::click1>;     // Tween3_64
using MiddleDrawer = DrawerOf<MyVar::click2>;  // Tween2_61
using BottomDrawer = DrawerOf<MyVar::click3>;  // Tween1_58

}  // namespace objects
