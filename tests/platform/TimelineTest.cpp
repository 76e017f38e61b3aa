/*
 * Runs small movie clips, defined in JSON, through the runtime and checks how frames, frame
 * scripts and children affect each other. The fixture registers C++ classes under the class names
 * of the definitions, and their scripts append to one shared trace whose exact order the tests
 * compare. Frames change either by direct calls on a clip or by advancing the runtime's time.
 */
#include <gtest/gtest.h>

#include "RuntimeFixture.h"

namespace {

// The registry builds the clips, so their scripts reach the fixture's trace through this pointer.
// It is valid only while a fixture exists.
std::vector<std::string>* gTrace = nullptr;

// Logs each scripted frame as "<name>:<frame>".
class Traced : public rt::MovieClip {
public:
    Traced() {
        for (int f = 1; f <= 5; ++f)
            addFrameScript(f, [this, f] { gTrace->push_back(name + ":" + std::to_string(f)); });
    }
};

// Frame 2 sends its child "kid" to frame 3 from inside the parent's script.
class SendsChild : public rt::MovieClip {
public:
    SendsChild() {
        // Holds the clip on frame 1, so that a test decides when frame 2 is entered.
        addFrameScript(1, [this] { stop(); });
        addFrameScript(2, [this] {
            gTrace->push_back(name + ":2");
            // Needs the children of frame 2 to be in place before the parent's script runs.
            getChild<rt::MovieClip>("kid")->gotoAndStop(3);
        });
    }
};

// Removes itself from its parent in its own frame 2 script.
class SelfRemoving : public rt::MovieClip {
public:
    SelfRemoving() {
        addFrameScript(2, [this] {
            // The script goes on using this clip after the removal, so the clip must stay alive
            // until the script has returned.
            parent()->removeChild(this);
            gTrace->push_back("removed");
            gotoAndStop(3);  // acting on itself after removal must be harmless
        });
    }
};

struct Timeline : RuntimeFixture {
    Timeline() {
        gTrace = &trace;
        runtime.registry.add<Traced>("Traced");
        runtime.registry.add<SendsChild>("SendsChild");
        runtime.registry.add<SelfRemoving>("SelfRemoving");
        clip(R"({"class":"Traced","frames":5,"labels":{"a3":3,"end":5}})");
        clip(R"({"class":"Leaf","frames":1})");
        // The first layer names two spans "keep" with a gap at frame 3, so the child of frame 4 is
        // a new one. "fresh" lives on frames 2 and 3, and "top" on frame 2 alone.
        clip(R"({"class":"Parent","frames":4,"layers":[
            {"spans":[{"frames":[1,2],"name":"keep","clip":"Traced"},{"frames":[4,4],"name":"keep","clip":"Traced"}]},
            {"spans":[{"frames":[2,3],"name":"fresh","clip":"Traced","keys":[{"frame":2,"x":0},{"frame":3,"x":10}]}]},
            {"spans":[{"frames":[2,2],"name":"top","clip":"Leaf"}]}]})");
        clip(R"({"class":"SendsChild","frames":2,"layers":[{"spans":[{"frames":[2,2],"name":"kid","clip":"Traced"}]}]})");
        clip(R"({"class":"Holder","frames":2,"layers":[{"spans":[{"frames":[1,2],"name":"victim","clip":"SelfRemoving"}]}]})");
        clip(R"({"class":"SelfRemoving","frames":3})");
    }
};

TEST_F(Timeline, ChildOnContinuingSpanKeepsItsStateAndNewSpanMakesNewObject) {
    auto p = onStage("Parent");
    p->stop();
    auto* keep = p->getChild<rt::MovieClip>("keep");
    // Marks the object: a value set by code must survive a frame change within the same span.
    keep->setAlpha(0.5);
    p->gotoAndStop(2);
    EXPECT_EQ(p->getChild<rt::MovieClip>("keep"), keep);
    EXPECT_DOUBLE_EQ(keep->alpha(), 0.5);
    p->gotoAndStop(3);
    EXPECT_EQ(p->getChild<rt::MovieClip>("keep"), nullptr);
    p->gotoAndStop(4);
    auto* again = p->getChild<rt::MovieClip>("keep");
    ASSERT_NE(again, nullptr);
    // The default alpha and frame 1 show a new object. Comparing addresses would prove nothing,
    // since freed memory may be used again.
    EXPECT_DOUBLE_EQ(again->alpha(), 1.0);
    EXPECT_EQ(again->currentFrame(), 1);
}

TEST_F(Timeline, LayersKeepTheirOrderWhenChildrenComeAndGo) {
    auto p = onStage("Parent");
    p->gotoAndStop(2);
    ASSERT_EQ(p->numChildren(), 3);
    EXPECT_EQ(p->getChildAt(0)->name, "keep");
    // "fresh" arrives later than "keep" but takes the place its layer gives it, below "top".
    EXPECT_EQ(p->getChildAt(1)->name, "fresh");
    EXPECT_EQ(p->getChildAt(2)->name, "top");
}

TEST_F(Timeline, FrameScriptRunsBeforeNewChildrensFrameOneInDisplayOrder) {
    auto p = onStage("Parent");
    p->name = "p";
    // Drops what "keep" logged when the parent was put on the stage.
    trace.clear();
    p->gotoAndStop(2);
    // The parent has no script of its own; "fresh" is new, "keep" is not.
    EXPECT_EQ(trace, (std::vector<std::string>{"fresh:1"}));
}

TEST_F(Timeline, ChildSentElsewhereByParentScriptSkipsItsFrameOne) {
    auto p = onStage("SendsChild");
    p->name = "p";
    trace.clear();
    p->gotoAndStop(2);
    auto* kid = p->getChild<rt::MovieClip>("kid");
    // "kid:1" is absent: the child had already left frame 1 when its turn came, so only the frame
    // it was sent to runs.
    EXPECT_EQ(trace, (std::vector<std::string>{"p:2", "kid:3"}));
    EXPECT_EQ(kid->currentFrame(), 3);
}

TEST_F(Timeline, GoingToTheCurrentFrameRunsNothingButPlaySetsPlaying) {
    auto c = onStage("Traced");
    c->gotoAndStop(3);
    trace.clear();
    c->gotoAndStop(3);
    // The label a3 stands for frame 3, where the clip already is, so just the playing state
    // changes.
    c->gotoAndPlay("a3");
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(c->isPlaying());
}

TEST_F(Timeline, LabelsAndCurrentLabel) {
    auto c = onStage("Traced");
    struct Case { int frame; const char* label; };
    // A label holds until the next one, so frame 4 still reports a3; before the first label the
    // answer is empty.
    for (Case k : {Case{1, ""}, {2, ""}, {3, "a3"}, {4, "a3"}, {5, "end"}}) {
        c->gotoAndStop(k.frame);
        EXPECT_EQ(c->currentLabel(), k.label) << "frame " << k.frame;
    }
    c->gotoAndStop("missing");  // logged, ignored
    EXPECT_EQ(c->currentFrame(), 5);
}

TEST_F(Timeline, PlayingClipAdvancesOnTicksWrapsAndRunsScripts) {
    auto c = onStage("Traced");
    c->name = "c";
    c->gotoAndPlay(4);
    trace.clear();
    // Three ticks at 30 a second take 100 ms; the extra millisecond keeps rounding from losing the
    // third. From frame 4 they lead to 5, back to 1, then 2.
    runtime.advance(1000.0 / 30 * 3 + 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"c:5", "c:1", "c:2"}));
    c->stop();
    runtime.advance(200);
    EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(Timeline, MotionKeysAreInterpolated) {
    auto p = onStage("Parent");
    p->gotoAndStop(2);
    auto* fresh = p->getChild<rt::MovieClip>("fresh");
    EXPECT_DOUBLE_EQ(fresh->x(), 0);
    p->gotoAndStop(3);
    // The motion is applied to the child already there; it is not rebuilt for each key.
    EXPECT_EQ(p->getChild<rt::MovieClip>("fresh"), fresh);
    EXPECT_DOUBLE_EQ(fresh->x(), 10);
}

TEST_F(Timeline, ClipMayRemoveItselfInsideItsOwnScript) {
    auto h = onStage("Holder");
    h->stop();
    auto* victim = h->getChild<rt::MovieClip>("victim");
    // The clip leaves its parent during this call, so the pointer is not used afterwards.
    victim->gotoAndStop(2);
    EXPECT_EQ(trace.back(), "removed");
    EXPECT_EQ(h->getChildByName("victim"), nullptr);
    h->gotoAndStop(2);  // the slot lost its child; nothing is rebuilt or broken
    EXPECT_EQ(h->getChildByName("victim"), nullptr);
}

TEST_F(Timeline, InstanceMayGiveANamedChildAnotherClass) {
    clip(R"({"class":"Wrapper","frames":1,"layers":[[{"frames":[1,1],"name":"dor","clip":"Leaf","x":7}]]})");
    // childClasses replaces the class of "dor" for this one placed Wrapper, while the Wrapper
    // definition still says Leaf.
    clip(R"({"class":"Host","frames":1,"layers":[[{"frames":[1,1],"name":"w","clip":"Wrapper","childClasses":{"dor":"Traced"}}]]})");
    auto host = onStage("Host");
    auto* dor = host->getChild<rt::MovieClip>("w")->getChild<rt::MovieClip>("dor");
    ASSERT_NE(dor, nullptr);
    EXPECT_EQ(dor->className, "Traced");
    EXPECT_EQ(dor->totalFrames(), 5);
    // The position still comes from the placement in Wrapper; only the class, and with it the
    // frames and scripts, is replaced.
    EXPECT_DOUBLE_EQ(dor->x(), 7);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "dor:1"), trace.end());
}

TEST_F(Timeline, NextFrameStopsAndClampsAtTheEnd) {
    auto c = onStage("Traced");
    c->gotoAndPlay(4);
    c->nextFrame();
    // Already on frame 5 of 5, the clip stays there and does not wrap to 1 as a playing one would.
    c->nextFrame();
    EXPECT_EQ(c->currentFrame(), 5);
    EXPECT_FALSE(c->isPlaying());
}

}  // namespace

// A backend sleeps past idle ticks: one that misses a moving clip freezes it on screen.
TEST_F(Timeline, TicksAreIdleOnlyWhileNoClipOnTheStageWouldMoveAndNoTweenRuns) {
    onStage("Leaf");  // plays, but has no other frame to go to
    EXPECT_TRUE(runtime.ticksIdle());
    auto p = onStage("Parent");
    p->stop();
    EXPECT_FALSE(runtime.ticksIdle()) << "its child keep plays";
    // The parent was stopped before, but stopping a clip does not stop its children, so each has
    // to be stopped itself.
    p->getChild<rt::MovieClip>("keep")->stop();
    EXPECT_TRUE(runtime.ticksIdle());
    p->gotoAndStop(2);
    EXPECT_FALSE(runtime.ticksIdle()) << "a new child fresh plays";
    p->getChild<rt::MovieClip>("fresh")->stop();
    EXPECT_TRUE(runtime.ticksIdle());

    runtime.clock.tweens.start(p, {.x = 10}, 0.1, rt::Ease::Linear);
    EXPECT_FALSE(runtime.ticksIdle()) << "a tween runs";
    // 200 ms lead past the end of the tween, and with all clips at rest nothing else keeps the
    // ticks busy.
    runtime.advance(200);
    EXPECT_TRUE(runtime.ticksIdle());

    p->play();
    EXPECT_FALSE(runtime.ticksIdle());
    // The clip is still alive and playing, so it is its absence from the stage that makes the
    // ticks idle.
    auto gone = runtime.stage().removeChild(p.get());
    EXPECT_TRUE(runtime.ticksIdle()) << "a clip off the stage does not tick";
}
