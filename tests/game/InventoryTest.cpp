// The bar in use: pickups and removals, a drag and its return, the hook's two uses, counted items
// and the batteries, pickup reactions, and the end of play.
#include "InventoryFixture.h"

namespace {

using Inventory = InventoryFixture;

// Reads the number drawn on an item's bar clip, from its child gtxt. The cast result is
// dereferenced unchecked, so pass only an item whose bar clip carries that text field.
std::string countText(Inventory& t, int id) {
    return dynamic_cast<rt::TextField*>(t.find(t.barPath(id) + ".gtxt"))->text();
}

TEST_F(Inventory, PickupsFillTheSlotsNewestFirst) {
    give(70);
    EXPECT_DOUBLE_EQ(bar(70)->x(), clip("pannals.content.nn0")->x());
    EXPECT_DOUBLE_EQ(bar(70)->y(), clip("pannals.content.nn0")->y());
    // Here the full pickup is used in place of give, because the flight and the slide that follows
    // it take time and are checked halfway. 70 is already at rest in nn0 and has to make room.
    ads().subtakeInv(4);
    wait(1100 + 100);  // the flight is over; the slide has begun
    EXPECT_EQ(ads().array, (std::vector<int>{4, 70}));
    EXPECT_DOUBLE_EQ(bar(70)->x(), clip("pannals.content.nn1")->x()) << "x moves at once";
    EXPECT_LT(bar(70)->y(), clip("pannals.content.nn1")->y()) << "y slides";
    // The slide ends within these 250 ms, 1450 ms after the pickup began. Only now can both rows
    // be compared exactly; at 1200 ms the y of 70 is still short of nn1.
    wait(250);
    EXPECT_DOUBLE_EQ(bar(70)->y(), clip("pannals.content.nn1")->y());
    EXPECT_DOUBLE_EQ(bar(4)->y(), clip("pannals.content.nn0")->y());
    EXPECT_DOUBLE_EQ(flying().scaleX(), 0.8);
}

// An item that lands in the bar while the bar shows another page is scrolled into view: a new
// one in the first slot, a further unit of a counted item at its own slot.
TEST_F(Inventory, WhatLandsInTheBarIsScrolledIntoView) {
    // Being visible is not enough: the item's centre must lie within the stage height, and the
    // topmost hit there must be the bar clip or something inside it. A clip scrolled out of the
    // window or covered by another fails.
    auto seen = [this](int id) {
        rt::Point centre = bar(id)->getBounds(nullptr).centre();
        return centre.y > 0 && centre.y < stage().stageHeight() && bar(id)->contains(stage().hitTarget(centre));
    };
    auto* content = find("pannals.content");
    // Each newcomer goes to the front, so the bar ends as 1, 7, 5, 4, 70, 9 and the first one
    // given sits furthest down, at index 5.
    for (int id : {9, 70, 4, 5, 7, 1}) give(id);  // 9 in slot 5, on the second page
    // The count is set by hand, so that RoundStartFun1 brings a further unit of an item the bar
    // already holds. No slot changes; only the page has to.
    MyVar::RoundCount = 1;
    ASSERT_FALSE(seen(9));
    ads().RoundStartFun1();
    wait(800);
    EXPECT_DOUBLE_EQ(content->y(), -347);
    EXPECT_TRUE(seen(9));
    EXPECT_TRUE(inputOn());

    // 3 is new to the bar and lands in the first slot, so the content has to come back from -347,
    // where the battery left it, to 0.
    ads().subtakeInv(3);
    wait(kFlightAndLayout);
    EXPECT_DOUBLE_EQ(content->y(), 0);
    EXPECT_TRUE(seen(3));
    ASSERT_TRUE(tap("pannals.Up_Arr")) << "the arrows still scroll";
    wait(600);
    EXPECT_DOUBLE_EQ(content->y(), -347);
}

TEST_F(Inventory, APressStartsADragAndAFailedDropSendsTheItemBack) {
    give(70);
    give(4);  // bar: 4, 70
    ASSERT_TRUE(press(4));
    EXPECT_FALSE(bar(4)->visible());
    EXPECT_TRUE(stage().pointerHidden());
    // The lock is what makes the second press fail below: press reports whether the pointer could
    // reach the item at all.
    EXPECT_FALSE(inputOn());
    // The flying item has one frame per item, numbered by the item's id, so frame 4 is the picture
    // of item 4.
    EXPECT_EQ(flying().currentFrame(), 4);
    EXPECT_EQ(flying().id, 4);
    EXPECT_FALSE(press(70)) << "no second press while dragging";
    stage().pointerMove({500, 300});
    EXPECT_DOUBLE_EQ(flying().x(), 500);
    EXPECT_DOUBLE_EQ(flying().y(), 300);
    // Nothing at this point accepts item 4. The drag is Idle as soon as the pointer is released,
    // while the bar clip and the input are checked after a short wait.
    stage().pointerUp({500, 300});
    EXPECT_FALSE(stage().pointerHidden());
    EXPECT_EQ(ads().drag().state(), ItemDrag::State::Idle);
    wait(30);
    EXPECT_TRUE(bar(4)->visible());
    // 1500 is the x at which the flying item is parked when it is out of use.
    EXPECT_DOUBLE_EQ(flying().x(), 1500);
    EXPECT_DOUBLE_EQ(flying().alpha(), 1);
    EXPECT_TRUE(inputOn());
    // The drag only hides the bar clip. The list keeps 4 in its place throughout, so sending it
    // back needs no new layout.
    EXPECT_EQ(ads().array, (std::vector<int>{4, 70}));
    EXPECT_EQ(stage().dragged(), nullptr);
}

struct CountCase {
    double held;
    const char* duringDrag;
    bool visibleDuringDrag;
};

TEST_F(Inventory, ACountedItemGivesAUnitToTheDragAndGetsItBackOnAFailedDrop) {
    // Picking up takes one unit off the number shown. With 2 held, the clip stays and reads 1;
    // with 1 held, it reads 0 and hides, as there is nothing left to show.
    for (CountCase c : {CountCase{2, "1", true}, {1, "0", false}}) {
        SCOPED_TRACE(c.held);
        emptyBar();
        MyVar::RoundCount = c.held;
        give(9);
        ads().RoundtextFun();
        ASSERT_TRUE(press(9));
        EXPECT_EQ(countText(*this, 9), c.duringDrag);
        EXPECT_EQ(bar(9)->visible(), c.visibleDuringDrag);
        releaseAt({500, 300});
        // The unit is back at the moment of release, before any wait. Only the clip's visibility
        // is given time to return.
        EXPECT_DOUBLE_EQ(MyVar::RoundCount, c.held);
        EXPECT_EQ(countText(*this, 9), std::to_string(int(c.held)));
        wait(400);
        EXPECT_TRUE(bar(9)->visible());
    }
}

TEST_F(Inventory, TheHookServesBothCupboardsInEitherOrder) {
    struct Use { const char* view; const char* wrapper; int hotspot; };
    const Use f1{"f1", "dor2", 7}, f2{"f2", "dor3", 4};
    // Both orders are run because the hook must stay after the first use and leave after the
    // second, whichever cupboard comes first.
    for (auto order : {std::array{f1, f2}, std::array{f2, f1}}) {
        SCOPED_TRACE(order[0].view);
        // The flags of the previous order would count as uses already made, so each order starts
        // from a fresh puzzle state.
        MyVar::reset_fun();
        emptyBar();
        give(18);
        for (int use = 0; use < 2; ++use) {
            enterView(order[use].view);
            const std::string box = house::closeUpObject(order[use].wrapper, order[use].hotspot);
            openCloseUp(house::hotspot(order[use].wrapper, order[use].hotspot));
            ASSERT_NE(clip(box), nullptr);
            ASSERT_TRUE(drop(18, box + "." + house::kDropArea));
            EXPECT_EQ(clip(box)->currentFrame(), 2);
            EXPECT_EQ(ads().drag().state(), ItemDrag::State::Held) << "the hook's animation runs";
            EXPECT_FALSE(inputOn());
            // While the object holds the hook, the input stays locked, so the bar cannot start
            // another drag before toyfun ends this one.
            EXPECT_FALSE(press(18));
            wait(500);
            ads().toyfun();  // as the object does at the end of its animation
            wait(30);
            EXPECT_EQ(ads().drag().state(), ItemDrag::State::Idle);
            EXPECT_TRUE(inputOn());
            EXPECT_EQ(holds(18), use == 0) << "after use " << use + 1;
            // After the first use the hook is the only item and returns to nn0. After the second
            // it is parked at x 1500 and hidden.
            EXPECT_EQ(bar(18)->x(), use == 0 ? clip("pannals.content.nn0")->x() : 1500);
            EXPECT_EQ(bar(18)->visible(), use == 0);
        }
    }
}

// As the remote on the panel hands out its batteries.
void takeBattery(Inventory& t, double& taken) {
    // The flag is set before the test below, so the call that takes the second battery already
    // sees both flags at 1 and retires the remote.
    taken = 1;
    if (MyVar::round1 == 1 && MyVar::round2 == 1) t.ads().remotefun();
    // With none held, item 9 is not in the bar and must arrive as a new pickup; otherwise only its
    // number grows. Taken in a row, the first battery goes from 0 to 1 through subtakeInv, the
    // second from 1 to 2 through RoundStartFun1.
    if (MyVar::RoundCount <= 0) {
        MyVar::RoundCount += 1;
        t.ads().RoundtextFun();
        t.ads().subtakeInv(9);
    } else {
        MyVar::RoundCount += 1;
        t.ads().RoundStartFun1();
    }
}

TEST_F(Inventory, TheBatteriesFromTheRemoteGoIntoTheirBox) {
    give(35);
    takeBattery(*this, MyVar::round1);
    wait(kFlightAndLayout);
    EXPECT_EQ(ads().array, (std::vector<int>{9, 35}));
    EXPECT_EQ(countText(*this, 9), "1");

    stage().pointerMove({300, 300});
    takeBattery(*this, MyVar::round2);
    EXPECT_FALSE(holds(35)) << "the empty remote leaves first";
    EXPECT_FALSE(inputOn());
    wait(500);
    EXPECT_DOUBLE_EQ(flying().x(), 470);
    EXPECT_DOUBLE_EQ(flying().y(), 230);
    EXPECT_DOUBLE_EQ(flying().scaleX(), 3);
    // The flight of a further unit is over after 710 ms. It ends parked at x -500 and scale 1,
    // unlike a new pickup, which ends at scale 0.8.
    wait(210);
    EXPECT_DOUBLE_EQ(flying().x(), -500);
    EXPECT_DOUBLE_EQ(flying().scaleX(), 1);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(countText(*this, 9), "2");
    EXPECT_EQ(ads().array, (std::vector<int>{9}));

    enterView("f3");
    openCloseUp(house::hotspot("dor4", 4));
    ASSERT_NE(clip(house::closeUpObject("dor4", 4)), nullptr);
    // The close-up is set to frame 3 by hand, and both batteries are dropped on it there. It has
    // to stay on that frame until the second one has gone in.
    clip(house::closeUpObject("dor4", 4))->gotoAndStop(3);
    ASSERT_TRUE(drop(9, house::closeUpObject("dor4", 4) + "." + house::kDropArea));
    EXPECT_TRUE(shown(house::closeUpObject("dor4", 4) + ".d1"));
    wait(400);
    EXPECT_TRUE(holds(9));
    EXPECT_EQ(countText(*this, 9), "1");
    EXPECT_TRUE(bar(9)->visible());

    // The second drop places the last unit, so the count reaches 0 and item 9 leaves the bar,
    // where the first drop left it with 1.
    ASSERT_TRUE(drop(9, house::closeUpObject("dor4", 4) + "." + house::kDropArea));
    EXPECT_TRUE(shown(house::closeUpObject("dor4", 4) + ".d2"));
    EXPECT_FALSE(holds(9));
    EXPECT_FALSE(MyVar::battery_hit);
    // The two waits bracket the delay: at 90 ms the box has not moved on, at 110 ms battery_hit is
    // set. The last check uses "at least 4" because the clip is playing by then.
    wait(90);
    EXPECT_EQ(clip(house::closeUpObject("dor4", 4))->currentFrame(), 3);
    wait(20);
    EXPECT_TRUE(MyVar::battery_hit);
    EXPECT_GE(clip(house::closeUpObject("dor4", 4))->currentFrame(), 4) << "it plays from frame 4";
}

// Placing the only battery brings the count to 0 and takes 9 out of the bar. The second battery
// therefore goes through the branch for a new pickup again and lands in the first slot reading 1,
// not 2.
TEST_F(Inventory, TheSecondBatteryComesBackAfterTheOnlyOneWasPlaced) {
    takeBattery(*this, MyVar::round1);
    wait(kFlightAndLayout);
    enterView("f3");
    openCloseUp(house::hotspot("dor4", 4));
    ASSERT_NE(clip(house::closeUpObject("dor4", 4)), nullptr);
    clip(house::closeUpObject("dor4", 4))->gotoAndStop(3);
    ASSERT_TRUE(drop(9, house::closeUpObject("dor4", 4) + "." + house::kDropArea));
    EXPECT_FALSE(holds(9)) << "placing the only one held";
    wait(400);
    takeBattery(*this, MyVar::round2);
    wait(kFlightAndLayout);
    EXPECT_EQ(ads().array.front(), 9);
    EXPECT_DOUBLE_EQ(bar(9)->y(), clip("pannals.content.nn0")->y());
    EXPECT_EQ(countText(*this, 9), "1");
}

// Pairs a method of Ads with the item that must leave the bar when it is called.
struct Reaction {
    void (Ads::*retire)();
    int item;
};

TEST_F(Inventory, EachPickupReactionRetiresItsItem) {
    const Reaction reactions[] = {
        {&Ads::soapfun, 7},    {&Ads::towelfun, 43},  {&Ads::pursefun, 14}, {&Ads::machinefun, 1},
        {&Ads::greenfun, 24},  {&Ads::gumfun, 51},    {&Ads::lighterfun, 20}, {&Ads::pursefun1, 17},
        {&Ads::usifun, 37},    {&Ads::pinfun, 39},    {&Ads::juckfun, 34},  {&Ads::bowlfun, 5},
        {&Ads::rubberfun, 66}, {&Ads::sheetfun, 22},  {&Ads::boxfun, 30},   {&Ads::cyclefun, 27},
        {&Ads::tupefun, 8},    {&Ads::remotefun, 35}, {&Ads::handfuns, 36}, {&Ads::piecefun, 69},
        {&Ads::sssfun, 44},    {&Ads::obj34TakeFun, 18},
    };
    for (const Reaction& r : reactions) {
        SCOPED_TRACE(r.item);
        emptyBar();
        give(r.item);
        // 70 goes in last and so stands in front. It shows that the reaction removes its own item
        // by id and leaves the neighbour alone.
        give(70);  // bar: 70, item
        (ads().*r.retire)();
        EXPECT_EQ(ads().array, std::vector<int>{70});
        EXPECT_DOUBLE_EQ(bar(r.item)->x(), 1500);
        EXPECT_DOUBLE_EQ(bar(r.item)->y(), 1500);
        (ads().*r.retire)();  // not held: moved again, the list stays
        EXPECT_EQ(ads().array, std::vector<int>{70});
    }
}

// One drop uses up two items: the marker 47 that was dragged and the clue 44 that was not. 70 is
// there to show that nothing else goes.
TEST_F(Inventory, TheMarkerOnTheSheetAlsoRetiresTheClue) {
    give(44);
    give(47);
    give(70);
    MyVar::hint5 = true;
    openPanelPage(15);
    ASSERT_TRUE(drop(47, std::string(house::kPanelObject) + "." + house::kDropArea));
    EXPECT_EQ(ads().array, std::vector<int>{70});
    EXPECT_DOUBLE_EQ(bar(44)->x(), 1500);
}

TEST_F(Inventory, EndOfPlayStopsTheClockAndEveryHandler) {
    give(4);
    ads().allremovedfuns();
    EXPECT_TRUE(ads().gameStatus);
    EXPECT_FALSE(runtime->clock.timers.active(ads().gid));
    EXPECT_FALSE(runtime->clock.timers.active(ads().tInt));
    // The input is not locked at this stage, so the press still reaches the item. What is gone is
    // the handler: the clip stays visible and no drag begins. The tap on the arrow below is the
    // same case.
    ASSERT_TRUE(press(4));
    EXPECT_TRUE(bar(4)->visible()) << "the bar is dead";
    EXPECT_EQ(stage().dragged(), nullptr);
    stage().pointerUp({300, 300});
    ASSERT_TRUE(tap("Right_btn"));
    wait(50);
    EXPECT_EQ(ads().currentLabel(), "main");
    int seconds = ads().timerunss;
    wait(2000);
    EXPECT_EQ(ads().timerunss, seconds);
}

}  // namespace
