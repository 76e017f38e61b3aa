/*
 * Checks that the mouse and the fingers share one pointer. The source that presses first owns it
 * until its release or a reset, and meanwhile the events of other sources are turned down. While
 * nobody presses, the mouse may hover but a finger may not. Each call answers whether its event
 * reaches the stage.
 */
#include <gtest/gtest.h>

#include "platform/sdl/PointerArbiter.h"

using rt::desktop::PointerArbiter;
using rt::desktop::PointerSource;

namespace {

// A default source is the mouse; fingers carry an id as well, which tells one from another.
const PointerSource mouse{};
const PointerSource finger1{PointerSource::Kind::Finger, 1};
const PointerSource finger2{PointerSource::Kind::Finger, 2};

enum class Act { Press, Release, Motion };

struct Step {
    Act act;
    PointerSource source;
    bool reachesStage;
};

// Runs the steps in order through one new arbiter, so each answer depends on the steps before it
// and no table affects another.
void play(const char* name, std::initializer_list<Step> steps) {
    PointerArbiter arbiter;
    int n = 0;
    for (const Step& s : steps) {
        bool got = s.act == Act::Press ? arbiter.press(s.source)
                   : s.act == Act::Release ? arbiter.release(s.source)
                                           : arbiter.motion(s.source);
        EXPECT_EQ(got, s.reachesStage) << name << ", step " << n;
        ++n;
    }
}

}  // namespace

TEST(PointerArbiter, OnePressIsOnePointerWhateverDevicesJoinIn) {
    play("mouse click with hover", {{Act::Motion, mouse, true},
                                    {Act::Press, mouse, true},
                                    {Act::Motion, mouse, true},
                                    {Act::Release, mouse, true},
                                    {Act::Motion, mouse, true}});
    // The second finger's release is refused like its press, so it cannot end the first finger's
    // hold. It gets through with a new press once the first has let go.
    play("second finger is ignored", {{Act::Press, finger1, true},
                                      {Act::Press, finger2, false},
                                      {Act::Motion, finger2, false},
                                      {Act::Motion, finger1, true},
                                      {Act::Release, finger2, false},
                                      {Act::Release, finger1, true},
                                      {Act::Press, finger2, true}});
    play("mouse waits while a finger holds", {{Act::Press, finger1, true},
                                              {Act::Motion, mouse, false},
                                              {Act::Press, mouse, false},
                                              {Act::Release, mouse, false},
                                              {Act::Release, finger1, true},
                                              {Act::Press, mouse, true}});
    play("fingers do not hover", {{Act::Motion, finger1, false}, {Act::Release, finger1, false}});
    // A repeated press by the owner is accepted but not counted: one release ends the hold, and
    // the next finds nothing to end.
    play("owner whose release got lost presses again", {{Act::Press, mouse, true},
                                                        {Act::Press, mouse, true},
                                                        {Act::Release, mouse, true},
                                                        {Act::Release, mouse, false}});
}

TEST(PointerArbiter, ResetFreesThePointerForAnyone) {
    PointerArbiter arbiter;
    ASSERT_TRUE(arbiter.press(finger1));
    arbiter.reset();
    EXPECT_FALSE(arbiter.pressed());
    // The finger's late release no longer owns anything and is refused, so it cannot disturb
    // whoever presses next.
    EXPECT_FALSE(arbiter.release(finger1));
    EXPECT_TRUE(arbiter.press(mouse));
}
