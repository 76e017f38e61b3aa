// The drag's own gate, apart from the input lock: a press that reaches it anyway (a second finger)
// in each state of the drag, and whether it picks its item up.
#include <functional>

#include "InventoryFixture.h"

namespace {

using State = ItemDrag::State;

struct PressCase {
    const char* name;
    std::function<void(InventoryFixture&)> arrange;
    State before;
    bool taken;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

const PressCase kPressCases[] = {
    {"Idle", [](InventoryFixture&) {}, State::Idle, true},
    {"WhileAnotherItemFollowsThePointer", [](InventoryFixture& t) { ASSERT_TRUE(t.press(4)); }, State::Dragging,
     false},
    {"WhileTheHookIsHeldByItsCupboard",
     [](InventoryFixture& t) {
         t.enterView("f1");
         t.openCloseUp(house::hotspot("dor2", 7));
         ASSERT_TRUE(t.drop(18, house::closeUpObject("dor2", 7) + "." + house::kDropArea));
     },
     State::Held, false},
    // Settling ignores drops only: the press picks the item up, and its drop waits the time out.
    {"WhileSettlingAfterASendBack", [](InventoryFixture& t) { ASSERT_TRUE(t.drop(4, "pannals")); }, State::Idle,
     true},
};

struct ItemDragPress : InventoryFixture, ::testing::WithParamInterface<PressCase> {};

TEST_P(ItemDragPress, TakesTheItemOnlyWhenNoneIsInHand) {
    const PressCase& c = GetParam();
    for (int id : {70, 4, 18}) give(id);
    ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
    ItemDrag& drag = ads().drag();
    ASSERT_EQ(drag.state(), c.before);
    int pressedBefore = drag.pressedItem();

    drag.press(bar(70));

    EXPECT_EQ(drag.state(), c.taken ? State::Dragging : c.before);
    EXPECT_EQ(drag.pressedItem(), c.taken ? 70 : pressedBefore);
    EXPECT_EQ(flying().id == 70, c.taken) << "the flying item shows the item in hand";
    EXPECT_EQ(bar(70)->visible(), !c.taken);
}

INSTANTIATE_TEST_SUITE_P(States, ItemDragPress, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
