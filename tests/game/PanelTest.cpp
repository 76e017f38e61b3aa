// Examining items in the close-up panel, and the board that the four pieces make.
#include <tuple>

#include "InventoryFixture.h"

namespace {

// Adds the panel's states to the inventory fixture. Open means a page's frame, the place (440,
// 230) and DragClip set; closed means frame 1 at x 1500 with DragClip cleared.
struct PanelTest : InventoryFixture {
    rt::MovieClip& panel() { return *clip("panel"); }
    // All three signs must agree, so a panel that shows the page but is still parked off to the
    // side does not count as open.
    bool isOpenOn(int page) {
        return panel().currentFrame() == page && panel().x() == 440 && panel().y() == 230 && ads().DragClip;
    }
    // Presses and releases an item in the bar where it rests.
    void tapItem(int id) {
        // Releasing at the very point of the press keeps the pointer still, which makes it an
        // examination and not a drag.
        ASSERT_TRUE(press(id));
        stage().pointerUp(stage().pointer());
        wait(50);
    }
    void closeWithButton() { ASSERT_TRUE(tap("panel.btn")); }
};

// movesFlying tells whether opening the page sends the flying picture to (900, 0); otherwise it
// stays at x -500.
struct PageCase {
    int item;
    int page;
    bool movesFlying;
};

TEST_F(PanelTest, EachExaminableItemOpensItsPageFromTheClosedPanel) {
    // Five items share page 19, the board: the pieces 13, 23, 33 and 45, and the board item 69.
    // The other pages belong to one item each.
    const PageCase cases[] = {
        {7, 2, true},   {43, 3, true},  {14, 4, false}, {1, 5, true},   {24, 6, false}, {51, 7, true},
        {20, 8, true},  {17, 9, true},  {37, 10, true}, {39, 11, true}, {34, 12, true}, {5, 13, true},
        {66, 14, true}, {22, 15, true}, {30, 16, true}, {27, 17, true}, {8, 18, true},  {13, 19, true},
        {23, 19, true}, {33, 19, true}, {45, 19, true}, {69, 19, true}, {35, 20, true}, {36, 21, true},
        {44, 22, true},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Empties the bar before each case, so the item tapped is the only one there and earlier
        // pages leave nothing behind.
        emptyBar();
        give(c.item);
        tapItem(c.item);
        EXPECT_TRUE(isOpenOn(c.page));
        EXPECT_TRUE(bar(c.item)->visible());
        EXPECT_EQ(ads().drag().state(), ItemDrag::State::Idle);
        EXPECT_TRUE(inputOn()) << "the open panel takes no lock";
        // The flying picture's frame number is the item's id, so this tells that it shows the
        // right item although it is not dragged.
        EXPECT_EQ(flying().currentFrame(), c.item);
        if (c.movesFlying) {
            EXPECT_DOUBLE_EQ(flying().x(), 900);
            EXPECT_DOUBLE_EQ(flying().y(), 0);
        } else {
            EXPECT_DOUBLE_EQ(flying().x(), -500) << "it stays where the pickup parked it";
        }
        tapItem(c.item);
        EXPECT_TRUE(isOpenOn(c.page)) << "the same item again keeps its page";
        closeWithButton();
        EXPECT_EQ(panel().currentFrame(), 1);
        EXPECT_DOUBLE_EQ(panel().x(), 1500);
        EXPECT_FALSE(ads().DragClip);
    }
}

TEST_F(PanelTest, AnotherItemOverAnOpenPageIsDraggedExceptTheBowlsFinds) {
    give(7);
    give(5);
    for (int found : {35, 36, 44}) give(found);
    tapItem(7);
    ASSERT_TRUE(isOpenOn(2));
    // Over another item's open page a press starts a drag, so that the item can be used on what
    // the page shows.
    ASSERT_TRUE(press(5));
    EXPECT_TRUE(isOpenOn(2));
    EXPECT_EQ(stage().dragged(), &flying()) << "the bowl is dragged";
    // Lets the item go away from the panel and gives it time to get back to the bar before the
    // page is closed.
    releaseAt({100, 400});
    wait(400);
    closeWithButton();

    // Paired by index with the finds below: 35 opens page 20, 36 page 21 and 44 page 22.
    const int pages[] = {20, 21, 22};
    const int finds[] = {35, 36, 44};
    for (int k = 0; k < 3; ++k) {
        tapItem(5);
        ASSERT_TRUE(isOpenOn(13));
        tapItem(finds[k]);
        EXPECT_TRUE(isOpenOn(pages[k])) << finds[k] << " switches over the bowl's page";
        closeWithButton();
    }
    // The same find over page 2 is dragged, which shows that the switch depends on the bowl's page
    // 13 and not on the item alone.
    tapItem(7);
    ASSERT_TRUE(isOpenOn(2));
    ASSERT_TRUE(press(35));
    EXPECT_EQ(stage().dragged(), &flying()) << "only over the bowl's page";
}

TEST_F(PanelTest, PiecesOpenTheBoardOnlyWhileItIsEmpty) {
    give(13);
    give(23);
    tapItem(23);
    ASSERT_TRUE(isOpenOn(19));
    // The first piece dropped sets piece1_hit, though it is item 23; from then on the board is no
    // longer empty.
    ASSERT_TRUE(drop(23, std::string(house::kPanelObject) + "." + house::kDropArea));
    EXPECT_TRUE(MyVar::piece1_hit);
    wait(400);
    // Closing is what hands out the board: item 69 goes to the front, the dropped 23 is gone and
    // 13 stays behind it.
    closeWithButton();
    EXPECT_EQ(ads().array, (std::vector<int>{69, 13})) << "closing the board hands out the board item";
    EXPECT_DOUBLE_EQ(MyVar::obj40Num, 1);
    wait(kFlightAndLayout);

    ASSERT_TRUE(press(13));
    EXPECT_EQ(stage().dragged(), &flying()) << "a piece no longer opens the board";
    releaseAt({500, 300});
    wait(400);
    // Now the board opens through its own item. After the second drop two of its four pieces, d1
    // and d2, show on the bar picture.
    tapItem(69);
    ASSERT_TRUE(isOpenOn(19));
    ASSERT_TRUE(drop(13, std::string(house::kPanelObject) + "." + house::kDropArea));
    wait(400);
    closeWithButton();
    EXPECT_EQ(ads().array, (std::vector<int>{69})) << "the board item is handed out once";
    EXPECT_TRUE(shown(barPath(69) + ".d1"));
    EXPECT_TRUE(shown(barPath(69) + ".d2"));
    EXPECT_FALSE(shown(barPath(69) + ".d3"));
    EXPECT_FALSE(shown(barPath(69) + ".d4"));
}

TEST_F(PanelTest, ClosingAnEmptyBoardHandsOutNothing) {
    give(33);
    tapItem(33);
    ASSERT_TRUE(isOpenOn(19));
    // With no piece placed, closing must neither add item 69 nor use up the piece that opened the
    // page.
    closeWithButton();
    EXPECT_EQ(ads().array, std::vector<int>{33});
    EXPECT_DOUBLE_EQ(MyVar::obj40Num, 0);
}

TEST_F(PanelTest, TheBoardItemOverAnotherPageFindsNoRule) {
    give(7);
    MyVar::obj40Num = 1;
    give(69);
    tapItem(7);
    ASSERT_TRUE(press(69));
    // The point lies on the open panel, just below its origin at (440, 230). With no rule for item
    // 69 on page 2, the item returns to the bar and the page stays.
    releaseAt({440, 255});
    wait(50);
    EXPECT_TRUE(holds(69));
    EXPECT_TRUE(bar(69)->visible());
    EXPECT_TRUE(isOpenOn(2));
}

TEST_F(PanelTest, TheHandAndTheClueMarkTheirHintsSeen) {
    // Pairs each item with its page and the address of its hint flag, so one loop can check the
    // flag before and after the tap.
    for (auto [item, page, hint] : {std::tuple{36, 21, &MyVar::hint4}, std::tuple{44, 22, &MyVar::hint5}}) {
        emptyBar();
        give(item);
        EXPECT_FALSE(*hint);
        tapItem(item);
        ASSERT_TRUE(isOpenOn(page));
        EXPECT_TRUE(*hint);
        EXPECT_TRUE(shown(page == 21 ? "panel.hand" : "panel.clue"));
        closeWithButton();
    }
}

TEST_F(PanelTest, EnteringTheMainViewClearsThePanelFlagButLeavesItOpen) {
    give(7);
    // Leaves the starting view first, so that going to "main" below is a real change of view with
    // the panel open.
    ads().gotoAndStop("f1");
    tapItem(7);
    ASSERT_TRUE(isOpenOn(2));
    ads().gotoAndStop("main");
    EXPECT_FALSE(ads().DragClip);
    EXPECT_EQ(panel().currentFrame(), 2);
}

TEST_F(PanelTest, AContinuedGameShowsThePlacedPiecesOnTheBoardItem) {
    // Pieces 2 and 3 are chosen, not the first two, so a board that merely counted its pieces
    // would show the wrong ones.
    MyVar::piece2_hit = MyVar::piece3_hit = true;
    MyVar::obj40Num = 1;
    give(69);
    ads().saveFun();
    // A new boot followed by the load button makes sure the board is drawn from the saved game and
    // not from what is left in memory.
    boot();
    toTitle();
    ASSERT_TRUE(tap("loadbtn"));
    wait(250);
    ASSERT_EQ(ads().array, std::vector<int>{69});
    const bool placed[] = {false, true, true, false};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(shown(barPath(69) + ".d" + std::to_string(k)), placed[k - 1]) << "d" << k;
}

}  // namespace
