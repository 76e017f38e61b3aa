/*
 * Drives the stage with pointer positions and checks which object is hit, which listeners hear of
 * it and what the cursor shows. The fixture puts two clips of one class on the stage, 300 apart,
 * and a spy listener writes each event it hears into the fixture's trace, which the tests compare
 * as text. The button covers x 100 to 200 and y 100 to 150, the cover x 400 to 500 at the same
 * height, so (120,120) lies on the first and (420,120) on the second.
 */
#include <gtest/gtest.h>

#include "RuntimeFixture.h"

namespace {

// Records which listener saw which event.
class Listener : public rt::MovieClip {
public:
    std::vector<std::string>* log = nullptr;
    void onDown(rt::Event& e) { log->push_back(name + " down " + e.currentTarget->name + " target " + e.target->name); }
    void onUp(rt::Event& e) { log->push_back(name + " up target " + e.target->name); }
    void onClick(rt::Event& e) { log->push_back(name + " click target " + e.target->name); }
};

struct Input : RuntimeFixture {
    std::shared_ptr<rt::MovieClip> root;
    rt::MovieClip* button = nullptr;
    rt::MovieClip* cover = nullptr;
    // Listeners are registered by plain pointer, so the fixture owns the spy and keeps it alive
    // for the whole test.
    std::shared_ptr<Listener> spy = std::make_shared<Listener>();

    Input() {
        // A root with a button (a clip holding a click area) and a cover clip beside it.
        clip(R"({"class":"Button","frames":1,"layers":[{"spans":[{"frames":[1,1],"name":"face","area":{"w":100,"h":50}}]}]})");
        clip(R"({"class":"Root","frames":1,"layers":[
            {"spans":[{"frames":[1,1],"name":"button","clip":"Button","x":100,"y":100}]},
            {"spans":[{"frames":[1,1],"name":"cover","clip":"Button","x":400,"y":100}]}]})");
        root = onStage("Root");
        root->name = "root";
        button = root->getChild<rt::MovieClip>("button");
        cover = root->getChild<rt::MovieClip>("cover");
        spy->log = &trace;
        runtime.stage().name = "stage";
    }
    // A down and an up at one point, which is what makes a click.
    void press(double x, double y) {
        runtime.stage().pointerDown({x, y});
        runtime.stage().pointerUp({x, y});
    }
};

TEST_F(Input, EventsBubbleWithCurrentTargetAndOneListenerPerHandler) {
    button->addEventListener(rt::EventType::PointerDown, spy.get(), &Listener::onDown);
    // Adding the same object and method again changes nothing: the trace below has one line for
    // the button, not two.
    button->addEventListener(rt::EventType::PointerDown, spy.get(), &Listener::onDown);
    root->addEventListener(rt::EventType::PointerDown, spy.get(), &Listener::onDown);
    runtime.stage().pointerDown({120, 120});
    // The current target moves up from button to root while the target stays the button, the clip
    // that holds the area and not the area itself.
    EXPECT_EQ(trace, (std::vector<std::string>{" down button target button", " down root target button"}));
    EXPECT_TRUE(button->hasEventListener(rt::EventType::PointerDown, spy.get(), &Listener::onDown));
    button->removeEventListener(rt::EventType::PointerDown, spy.get(), &Listener::onDown);
    // One removal is enough after two adds, since the second made no entry.
    EXPECT_FALSE(button->hasEventListener(rt::EventType::PointerDown));
}

TEST_F(Input, ClickNeedsDownAndUpOnTheSameObject) {
    button->addEventListener(rt::EventType::Click, spy.get(), &Listener::onClick);
    runtime.stage().pointerDown({120, 120});
    // Released over the cover, so neither object has had both halves of a click.
    runtime.stage().pointerUp({420, 120});
    EXPECT_TRUE(trace.empty());
    press(120, 120);
    EXPECT_EQ(trace, (std::vector<std::string>{" click target button"}));
}

TEST_F(Input, PointerSwitchesDecideTheTarget) {
    struct Case {
        const char* what;
        bool buttonEnabled, buttonChildren, rootEnabled, rootChildren;
        const char* target;
    };
    const Case cases[] = {
        {"plain: the clip holding the area", true, true, true, true, "button"},
        {"button off: its parent takes it", false, true, true, true, "root"},
        {"button's children off: button still takes it", true, false, true, true, "button"},
        {"root children off: root takes all", true, true, true, false, "root"},
        {"lock: nothing inside the root, the stage gets it", true, true, false, false, "stage"},
    };
    for (const Case& c : cases) {
        // Each row sets all four switches, so none depends on what the row before it left behind.
        button->mouseEnabled = c.buttonEnabled;
        button->mouseChildren = c.buttonChildren;
        root->mouseEnabled = c.rootEnabled;
        root->mouseChildren = c.rootChildren;
        EXPECT_EQ(runtime.stage().hitTarget({120, 120})->name, c.target) << c.what;
    }
}

TEST_F(Input, HiddenOrClippedObjectsAreNotHitButTransparentOnesAre) {
    button->setAlpha(0);
    EXPECT_EQ(runtime.stage().hitTarget({120, 120}), button);
    button->setVisible(false);
    // The root has nothing else at this point, so the hit falls through to the stage.
    EXPECT_EQ(runtime.stage().hitTarget({120, 120})->name, "stage");
    button->setVisible(true);
    // The rectangle is in the button's own coordinates: (105,105) is (5,5) there and inside,
    // (150,120) is (50,20) and outside.
    button->setClipRect(rt::Rect{0, 0, 10, 10});
    EXPECT_EQ(runtime.stage().hitTarget({105, 105}), button);
    EXPECT_NE(runtime.stage().hitTarget({150, 120}), button);
}

TEST_F(Input, DisabledTextLetsThePointerThroughToTheButtonBelow) {
    auto label = std::make_shared<rt::TextField>(100, 50);
    label->setPosition(100, 100);
    // Added last, the label lies over the button and covers the same 100 by 50. A text field
    // starts with the pointer switched off, so the first check still finds the button.
    root->addChild(label);
    EXPECT_EQ(runtime.stage().hitTarget({120, 120}), button);
    label->mouseEnabled = true;
    EXPECT_EQ(runtime.stage().hitTarget({120, 120}), label.get());
}

TEST_F(Input, StageStillHearsUpsWhileTheRootIsLocked) {
    runtime.stage().addEventListener(rt::EventType::PointerUp, spy.get(), &Listener::onUp);
    root->mouseEnabled = root->mouseChildren = false;
    press(120, 120);
    EXPECT_EQ(trace, (std::vector<std::string>{" up target stage"}));
}

TEST_F(Input, HandCursorOverButtonsOnly) {
    button->buttonMode = true;
    runtime.stage().pointerMove({120, 120});
    EXPECT_TRUE(runtime.stage().handCursor());
    button->useHandCursor = false;
    // Changing the property moves no pointer, so the cursor has to be worked out again before it
    // is read.
    runtime.stage().refreshCursor();
    EXPECT_FALSE(runtime.stage().handCursor());
    button->useHandCursor = true;
    runtime.stage().pointerMove({420, 120});
    EXPECT_FALSE(runtime.stage().handCursor());
}

TEST_F(Input, AnArmedButtonShowsTheHandAndTakesClicksUntilDisarmed) {
    button->useHandCursor = false;  // as an earlier use may have left it
    rt::armButton(button, rt::EventType::Click, spy.get(), &Listener::onClick);
    // A null button is passed over, so callers need not test for it.
    rt::armButton(nullptr, rt::EventType::Click, spy.get(), &Listener::onClick);  // a page without that button
    runtime.stage().pointerMove({120, 120});
    // Arming has turned `useHandCursor` back on, against the false set above.
    EXPECT_TRUE(runtime.stage().handCursor());
    EXPECT_FALSE(button->tabEnabled);
    press(120, 120);
    EXPECT_EQ(trace, (std::vector<std::string>{" click target button"}));

    rt::disarmButton(button, rt::EventType::Click, spy.get(), &Listener::onClick);
    rt::disarmButton(nullptr, rt::EventType::Click, spy.get(), &Listener::onClick);
    runtime.stage().refreshCursor();
    EXPECT_FALSE(runtime.stage().handCursor());
    press(120, 120);
    EXPECT_EQ(trace.size(), 1u) << "a disarmed button takes no click";
}

TEST_F(Input, DragKeepsTheRegistrationPointOnThePointerAndBoundsOverlap) {
    runtime.stage().pointerDown({150, 120});
    runtime.stage().startDrag(button);
    // The button jumps from 100 to the pointer; the 50 between its origin and the point of the
    // press is not kept.
    EXPECT_DOUBLE_EQ(button->x(), 150);
    runtime.stage().pointerMove({380, 90});
    EXPECT_DOUBLE_EQ(button->x(), 380);
    EXPECT_DOUBLE_EQ(button->y(), 90);
    // At (380,90) the button reaches to x 480 and y 140, over the cover, which starts at
    // (400,100).
    EXPECT_TRUE(button->hitTestObject(*cover));
    runtime.stage().stopDrag();
    // After the drag has stopped, the pointer no longer carries the button along.
    runtime.stage().pointerMove({0, 0});
    EXPECT_DOUBLE_EQ(button->x(), 380);
    button->setX(0);
    EXPECT_FALSE(button->hitTestObject(*cover));
}

TEST_F(Input, ListenerWhoseObjectIsGoneIsSkipped) {
    auto gone = std::make_shared<Listener>();
    gone->log = &trace;
    button->addEventListener(rt::EventType::PointerDown, gone.get(), &Listener::onDown);
    // The entry stays with the button, but its object is destroyed. Dispatch has to notice this
    // before it calls the method, which would otherwise write through a dead listener.
    gone.reset();
    runtime.stage().pointerDown({120, 120});
    EXPECT_TRUE(trace.empty());
}

}  // namespace
