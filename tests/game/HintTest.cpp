// The clues in close-ups that, once seen, let the smiley lock accept its answer.
#include "SceneFixture.h"

namespace {

struct HintCase {
    const char* view;
    int hotspot;
    const char* hintClass;
    const char* flag;
};

// None of these views is "f6", so the test can use that one as neutral ground between rows.
const HintCase kCloseUpHints[] = {
    {"main", 7, "Symbol13_43", "hint1"},
    {"f1", 4, "Symbol28_290", "hint2"},
    {"f3", 6, "Symbol55_370", "hint3"},
};
// Counts all five flags, though the table covers three, so a close-up that sets a wrong or extra
// flag is noticed too.
int hintsSet() {
    int n = 0;
    for (const char* h : {"hint1", "hint2", "hint3", "hint4", "hint5"}) n += *MyVar::flag(h);
    return n;
}

using CloseUpHints = SceneFixture;

TEST_F(CloseUpHints, EachClueIsRecordedOnceItsCloseUpShowsIt) {
    enter("f6");
    for (const HintCase& h : kCloseUpHints) {
        SCOPED_TRACE(h.hintClass);
        // Clears the clue of the row before; otherwise the counts of 0 and then 1 below would fail
        // from the second row on.
        MyVar::reset_fun();
        ads().gotoAndStop(h.view);
        EXPECT_EQ(hintsSet(), 0) << "the room alone shows no clue";
        ASSERT_TRUE(open(h.hotspot));
        bool placed = false;
        // Looks only at direct children of the hotspot, matched by class name.
        for (auto& child : hotspot(h.hotspot)->children()) placed = placed || child->className == h.hintClass;
        EXPECT_TRUE(placed) << "in the close-up";
        wait(100);
        EXPECT_TRUE(*MyVar::flag(h.flag));
        EXPECT_EQ(hintsSet(), 1);
        ASSERT_TRUE(back());
        ads().gotoAndStop("f6");
        EXPECT_TRUE(*MyVar::flag(h.flag)) << "a seen clue stays seen";
    }
}

}  // namespace
