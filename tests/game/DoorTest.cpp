// The doors between rooms: locked with a close-up, then open with a button that walks through.
#include "InventoryFixture.h"
#include "scenes/ViewClip.h"

namespace {

// One door as a table row. `hotspot` is a dotted path that `find` walks from the root, and
// `unlockedBy` is a name that `MyVar::flag` looks up.
struct DoorCase {
    const char* view;
    std::string hotspot;  // path of the door hotspot
    const char* unlockedBy;
    const char* leadsTo;
};

// Row order matters: later tests take the key door as `kDoors[0]` and the padlock door as
// `kDoors[1]`.
const DoorCase kDoors[] = {
    {"main", house::hotspot("dor1", 5), "key_hit", "f3"},
    {"f4", house::hotspot("dor5", 1), "locks_hit", "f5"},
};

struct Doors : InventoryFixture {
    static std::string button(const DoorCase& d) { return d.hotspot + ".btn"; }
    // Cuts the path at its last dot, so "a.b" gives "a"; a path without a dot comes back whole.
    static std::string viewOf(const DoorCase& d) {
        std::string path = d.hotspot;
        return path.substr(0, path.rfind('.'));
    }
    // False when nothing of the hotspot can be hit, and also when the tap lands but the clip is
    // not on frame 2, its close-up, 20 ms later.
    bool openCloseUpByTap(const std::string& hotspot) {
        if (!tap(hotspot)) return false;
        wait(20);
        return clip(hotspot)->currentFrame() == 2;
    }
    bool arrowsShown() {
        return find("Right_btn")->visible() && find("Left_btn")->visible() && find("Up_btn")->visible();
    }
};

TEST_F(Doors, ALockedDoorHasACloseUpAndNoWayThrough) {
    for (const DoorCase& d : kDoors) {
        SCOPED_TRACE(d.hotspot);
        // Both rows run in one game, so flags left by the row before must be cleared before the
        // view is entered.
        MyVar::reset_fun();
        enterView(d.view);
        EXPECT_EQ(clip(d.hotspot)->currentFrame(), 1);
        EXPECT_EQ(find(button(d)), nullptr);
        ASSERT_TRUE(openCloseUpByTap(d.hotspot));
        EXPECT_NE(find(d.hotspot + ".box"), nullptr);
    }
}

TEST_F(Doors, AnUnlockedDoorStandsOpenAndItsButtonWalksStraightThrough) {
    for (const DoorCase& d : kDoors) {
        SCOPED_TRACE(d.hotspot);
        MyVar::reset_fun();
        *MyVar::flag(d.unlockedBy) = true;
        // The flag is set before entering, so the door must already stand on frame 3 on arrival,
        // with no tap or wait.
        enterView(d.view);
        auto* door = clip(d.hotspot);
        ASSERT_EQ(door->currentFrame(), 3);
        EXPECT_FALSE(door->buttonMode) << "an open door opens no close-up";
        auto* btn = find(button(d));
        ASSERT_NE(btn, nullptr);
        EXPECT_TRUE(btn->buttonMode && btn->useHandCursor);
        EXPECT_FALSE(btn->tabEnabled);

        // Taken before the tap and compared with no `wait` between, so a walk through that needed
        // time to pass, or moved the fade clip, would fail here.
        int fade = clip("BlackTween")->currentFrame();
        ASSERT_TRUE(tap(button(d)));
        EXPECT_EQ(ads().currentLabel(), d.leadsTo) << "at once, in the click";
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(clip("BlackTween")->currentFrame(), fade) << "no fade";
    }
}

TEST_F(Doors, TheKeyTurnsInTheKeyholeAndTheRoomShowsTheDoorOpen) {
    const DoorCase& hobbyRoomDoor = kDoors[0];
    give(4);
    enterView("main");
    ASSERT_TRUE(openCloseUpByTap(hobbyRoomDoor.hotspot));
    // `drop` presses the item in the bar first, so it works only after `give` has let item 4 come
    // to rest there.
    ASSERT_TRUE(drop(4, std::string(hobbyRoomDoor.hotspot) + ".box.hit"));
    EXPECT_TRUE(MyVar::key_hit);
    EXPECT_FALSE(holds(4));
    auto* keyhole = clip(std::string(hobbyRoomDoor.hotspot) + ".box");
    ASSERT_NE(keyhole, nullptr);
    EXPECT_EQ(keyhole->currentFrame(), 2);
    EXPECT_TRUE(inputOn()) << "the turning key gives input back at once";

    // The close-up has to end by itself here: no tap on `Down_btn` comes before the checks that
    // the box is gone and the arrows are back.
    wait(150);
    EXPECT_EQ(clip(hobbyRoomDoor.hotspot)->currentFrame(), 3) << "the close-up closed onto the open door";
    EXPECT_EQ(find(std::string(hobbyRoomDoor.hotspot) + ".box"), nullptr);
    EXPECT_EQ(MyVar::TopCount, 0);
    EXPECT_FALSE(MyVar::HitClip);
    EXPECT_TRUE(arrowsShown());
    EXPECT_FALSE(find("dor1.Down_btn")->visible());
    ASSERT_TRUE(tap(button(hobbyRoomDoor)));
    EXPECT_EQ(ads().currentLabel(), "f3");
}

TEST_F(Doors, TheBathroomDoorStandsOpenAsSoonAsThePadlockCloseUpCloses) {
    const DoorCase& bathroomDoor = kDoors[1];
    enterView("f4");
    ASSERT_TRUE(openCloseUpByTap(bathroomDoor.hotspot));
    MyVar::locks_hit = true;
    // No `wait` follows, so the door has to reach frame 3 within this call.
    dynamic_cast<ViewClip*>(find(viewOf(bathroomDoor)))->endFun();  // what the padlock does when it falls
    EXPECT_EQ(clip(bathroomDoor.hotspot)->currentFrame(), 3);
    ASSERT_TRUE(tap(button(bathroomDoor)));
    EXPECT_EQ(ads().currentLabel(), "f5");
}

TEST_F(Doors, AKeyholeReopenedAfterTheKeyWasUsedShowsTheKeyTurnedAndStays) {
    MyVar::key_hit = true;
    // Set before `enterView`, so the view is built from the saved state instead of reaching it
    // through a drop.
    MyVar::TopCount = 5;  // a game saved while the key was turning
    enterView("main");
    auto* keyhole = clip(house::closeUpObject("dor1", 5));
    ASSERT_NE(keyhole, nullptr);
    EXPECT_EQ(keyhole->currentLabel(), "a3");
    wait(200);
    EXPECT_EQ(MyVar::TopCount, 5) << "it does not close the close-up by itself";
    // Frame 2 after 200 ms means still open, though a key just turned closes its close-up within
    // 150 ms. Only the tap on `Down_btn` below leads to frame 3.
    EXPECT_EQ(clip(house::hotspot("dor1", 5))->currentFrame(), 2);
    ASSERT_TRUE(tap("dor1.Down_btn"));
    wait(20);
    EXPECT_EQ(clip(house::hotspot("dor1", 5))->currentFrame(), 3);
}

}  // namespace
