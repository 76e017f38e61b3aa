/*
 * Supplies the behaviour of a small playable room as clip classes and registers them by name in
 * demoInstall. The classes do their set-up in frame scripts and then react to clicks, presses and
 * tween ends. The root clip walks through its frames as the game advances: GO sends it on to roll
 * the ball, and a drop into the box sends it to the end. A press on a bar item goes up to the
 * root, which drags a copy of that item. Ball and copy share one stage drag, so a single release
 * handler tells them apart.
 */
#include "DemoClasses.h"

#include <algorithm>

#include "platform/Leaves.h"

namespace {

using rt::Event;
using rt::EventType;
using rt::MovieClip;

// A missing field is skipped silently, so callers need not check that the text exists.
void setText(const rt::DisplayObject& parent, const std::string& name, const std::string& text) {
    if (auto* field = parent.getChild<rt::TextField>(name)) field->setText(text);
}

// A clip that rests on a frame until code sends it to another.
class StillClip : public MovieClip {
public:
    StillClip() { addFrameScript(1, [this] { stop(); }); }
};

class DemoLamp : public MovieClip {
public:
    DemoLamp() {
        addFrameScript(1, [this] {
            stop();
            rt::armButton(this, EventType::Click, this, &DemoLamp::onClick);
        });
    }

private:
    static constexpr double warmUpDelayMs = 200;

    // The glow is looked up after the frame jump, so finding one means the lamp now shows its lit
    // frame. It starts at 0.6 of its size and stays so until warmUp runs 200 ms later.
    void onClick(Event&) {
        gotoAndStop(currentFrame() == 1 ? "on" : "off");
        rt::log("demo: lamp " + currentLabel());
        if (auto* glow = this->glow()) {
            glow->setScale(0.6);
            rt::after(warmUpDelayMs, this, &DemoLamp::warmUp);
        }
    }

    // The bulb brightens a moment after it is switched on.
    void warmUp() {
        auto* glow = this->glow();
        // The lamp may have been switched off again during the delay, which leaves no glow to
        // grow.
        if (!glow) return;
        rt::tweens().start(glow->shared_from_this(), {.scaleX = 1.0, .scaleY = 1.0}, 0.4, rt::Ease::QuadOut,
                           [] { rt::log("demo: lamp warm"); });
    }

    // Searches the direct children by class, so the glow needs no instance name.
    rt::DisplayObject* glow() const {
        for (auto& child : children())
            if (child->className == "DemoGlow") return child.get();
        return nullptr;
    }
};

class DemoCurtain : public MovieClip {
public:
    DemoCurtain() {
        addFrameScript(1, [this] {
            // The closed position is taken before the first slide and serves as the fixed base for
            // both ends.
            closedX_ = x();
            rt::armButton(this, EventType::Click, this, &DemoCurtain::onClick);
        });
    }

private:
    static constexpr double slide = 125;  // far enough to uncover the lamp's middle

    void onClick(Event&) {
        open_ = !open_;
        // Targets are absolute, not steps from the present x, so a click in mid-slide cannot make
        // the curtain drift. With closedX_ at 300 it opens to 175 and closes to 300.
        rt::tweens().start(shared_from_this(), {.x = closedX_ - (open_ ? slide : 0)}, 0.6);
    }

    double closedX_ = 0;
    bool open_ = false;
};

// Spins by flipping its blades edge-on and back for as long as it is switched on.
class DemoFan : public MovieClip {
public:
    // Starts the chain of turns unless one is still running. Switching off and quickly on again
    // just sets the flag back, and the running tween's end carries on from there.
    void setSpinning(bool on) {
        spinning_ = on;
        if (on && !rt::tweens().running(this)) turn();
    }

private:
    void turn() {
        // Switched off while scaleX is -1, the fan makes one more turn to 1 and rests there, so it
        // doesn't stop mirrored.
        if (!spinning_ && scaleX() > 0) return;  // at rest facing the room
        // The tween may outlive the fan, so its end callback holds a weak reference and does
        // nothing once the fan is gone.
        std::weak_ptr<rt::DisplayObject> self = weak_from_this();
        rt::tweens().start(shared_from_this(), {.scaleX = scaleX() > 0 ? -1.0 : 1.0}, 0.15, rt::Ease::Linear, [self] {
            if (auto fan = self.lock()) static_cast<DemoFan&>(*fan).turn();
        });
    }

    bool spinning_ = false;
};

class DemoSwitch : public MovieClip {
public:
    DemoSwitch() {
        addFrameScript(1, [this] {
            stop();
            rt::armButton(this, EventType::Click, this, &DemoSwitch::onClick);
        });
    }

private:
    void onClick(Event&) {
        // Read before the jump, which changes the current frame.
        bool on = currentFrame() == 1;
        gotoAndStop(on ? "on" : "off");
        if (auto* fan = parent() ? parent()->getChild<DemoFan>("fan") : nullptr) fan->setSpinning(on);
    }
};

class DemoRoot : public MovieClip {
public:
    DemoRoot() {
        addFrameScript(1, [this] { start(); });
        addFrameScript(2, [this] { rollBall(); });
        addFrameScript(3, [this] { finish(); });
    }

    // Puts a copy of bar item `id` under the pointer and drags it until the pointer is released.
    void carry(int id) {
        // One copy at a time: a press while another is still carried is ignored. Without a stage
        // there is nothing to drag on.
        if (carried_ || !stage()) return;
        auto& runtime = rt::runtime();
        carried_ = runtime.library.create("DemoItems", runtime.registry);
        addChild(carried_);
        // The first frame's script, which stops the clip, runs before the jump to the item's own
        // frame.
        carried_->runPendingScripts();
        carried_->gotoAndStop(id);
        // Remembered for the drop, where it gives the name of the bar item to hide: 3 leads to
        // "md3".
        carriedId_ = id;
        stage()->startDrag(carried_.get());
    }

private:
    static constexpr double ballRestX = 400;

    void start() {
        stop();
        auto& runtime = rt::runtime();
        rt::Store& store = runtime.store("demo");
        // A stored count of 4 makes this launch 5, which is written back and flushed at once
        // rather than at exit.
        int launches = static_cast<int>(store.read("launches").value_or(rt::Value()).asNumber()) + 1;
        store.write("launches", rt::Value(static_cast<int32_t>(launches)));
        store.flush();
        setText(*this, "launch_txt", "Launch " + std::to_string(launches));
        showNetwork();
        runtime.app.addEventListener(EventType::NetworkChange, this, &DemoRoot::onNetworkChange);
        runtime.app.addEventListener(EventType::Deactivate, this, &DemoRoot::onDeactivate);
        runtime.app.addEventListener(EventType::Activate, this, &DemoRoot::onActivate);
        runtime.app.addEventListener(EventType::Exiting, this, &DemoRoot::onExiting);
        stage()->addEventListener(EventType::PointerUp, this, &DemoRoot::onDrop);
        rt::armButton(getChild<MovieClip>("go_btn"), EventType::Click, this, &DemoRoot::onGo);
        say("Light the lamp, then press GO");
    }

    void rollBall() {
        // GO works once; another press would send the root to "moved" again.
        rt::disarmButton(getChild<MovieClip>("go_btn"), EventType::Click, this, &DemoRoot::onGo);
        auto* ball = getChild<MovieClip>("ball");
        if (!ball) return;
        // Locked only after the ball is known to exist, since the unlocking is done by ballArrived
        // at the end of its roll.
        setInput(false);
        say("Here comes the ball...");
        std::weak_ptr<rt::DisplayObject> self = weak_from_this();
        rt::tweens().start(ball->shared_from_this(), {.x = ballRestX}, 0.8, rt::Ease::BackOut, [self] {
            if (auto root = self.lock()) static_cast<DemoRoot&>(*root).ballArrived();
        });
    }

    // The ball becomes draggable here and not earlier, so a drag and the roll can't both move it.
    void ballArrived() {
        setInput(true);
        rt::armButton(getChild<MovieClip>("ball"), EventType::PointerDown, this, &DemoRoot::onBallDown);
        say("Drag the ball into the box");
    }

    void finish() {
        if (auto* box = getChild<MovieClip>("box")) box->gotoAndStop("full");
        say("Well done! The ball is in the box");
        rt::log("demo: done");
    }

    void onGo(Event&) { gotoAndStop("moved"); }

    void onBallDown(Event& e) {
        if (stage()) stage()->startDrag(e.currentTarget);
    }

    // The stage hears every release, even with input locked, so the drop is judged here.
    void onDrop(Event&) {
        rt::Stage* stage = this->stage();
        rt::DisplayObject* dragged = stage ? stage->dragged() : nullptr;
        auto* box = getChild<MovieClip>("box");
        // Releases that end no drag, such as plain taps, arrive here too and are dropped.
        if (!dragged || !box) return;
        stage->stopDrag();
        bool inBox = dragged->hitTestObject(*box);
        // The drag belongs either to the copy from the bar or, failing that, to the ball.
        if (carried_ && dragged == carried_.get()) {
            dropCarried(inBox);
        } else if (inBox) {
            gotoAndStop("done");  // the ball leaves with its span
        } else {
            // A ball dropped outside the box glides back to where its roll ended, ready to be
            // dragged again.
            rt::tweens().start(dragged->shared_from_this(), {.x = ballRestX, .y = 405}, 0.3);
        }
    }

    void dropCarried(bool inBox) {
        // The member still owns the copy while it is taken off the root; it is let go only
        // afterwards.
        removeChild(carried_.get());
        carried_.reset();
        // A miss discards just the copy, and the bar item stays available for another try.
        if (!inBox) return;
        auto* bar = getChildByName("pannals");
        auto* content = bar ? bar->getChildByName("content") : nullptr;
        std::string name = "md" + std::to_string(carriedId_);
        // Hidden rather than removed, so the other items keep their places and the scroll range
        // stays the same.
        if (auto* item = content ? content->getChildByName(name) : nullptr) item->setVisible(false);
        rt::log("demo: " + name + " in the box");
        say("Into the box it goes");
    }

    void showNetwork() {
        bool online = false;
        // One active interface is enough to count as online; no device at all counts as offline.
        if (auto& device = rt::runtime().services.device)
            for (auto& nic : device->networkInterfaces()) online = online || nic.active;
        setText(*this, "net_txt", online ? "online" : "offline");
    }

    void onNetworkChange(Event&) {
        showNetwork();
        rt::log("demo: network changed");
    }
    void onDeactivate(Event&) { rt::log("demo: paused"); }
    void onActivate(Event&) { rt::log("demo: resumed"); }
    void onExiting(Event&) { rt::log("demo: goodbye"); }

    void setInput(bool on) { mouseEnabled = mouseChildren = on; }
    void say(const std::string& text) { setText(*this, "status_txt", text); }

    std::shared_ptr<MovieClip> carried_;
    int carriedId_ = 0;
};

// The item bar: item n on frame n of its slot, arrows that move the list one slot at a time.
class DemoBar : public MovieClip {
public:
    DemoBar() { addFrameScript(1, [this] { setUp(); }); }

private:
    void setUp() {
        content_ = getChild<MovieClip>("content");
        if (!content_ || !content_->clipRect()) return;
        // Keeps the window as first laid out, because scrollTo replaces the clip rectangle with a
        // shifted one.
        window_ = *content_->clipRect();
        items_ = 0;
        // Counts up from md1 and ends at the first missing number: md1, md2 and md4 give two
        // items.
        while (auto* item = content_->getChild<MovieClip>("md" + std::to_string(items_ + 1))) {
            ++items_;
            item->gotoAndStop(items_);
            rt::armButton(item, EventType::PointerDown, this, &DemoBar::onItemDown);
        }
        auto* first = content_->getChildByName("md1");
        auto* second = content_->getChildByName("md2");
        // The spacing of the first two items stands for the whole list. With fewer than two it
        // stays 0, and scrollTo then treats everything as shown.
        if (first && second) pitch_ = second->y() - first->y();
        rt::armButton(getChild<MovieClip>("Up_Arr"), EventType::Click, this, &DemoBar::onUp);
        rt::armButton(getChild<MovieClip>("Down_Arr"), EventType::Click, this, &DemoBar::onDown);
        scrollTo(0);
    }

    void onItemDown(Event& e) {
        auto* item = dynamic_cast<MovieClip*>(e.currentTarget);
        // The item's frame is its number, as set in setUp, so it can be passed on as the id.
        if (auto* demo = dynamic_cast<DemoRoot*>(root()); demo && item) demo->carry(item->currentFrame());
    }
    // Up moves the list up, bringing later items into the window.
    void onUp(Event&) { scrollTo(offset_ + 1); }
    void onDown(Event&) { scrollTo(offset_ - 1); }

    void scrollTo(int offset) {
        // Whole slots only: a window 200 high with a pitch of 60 shows 3, so six items can scroll
        // by at most 3.
        int shown = pitch_ > 0 ? static_cast<int>(window_.height / pitch_) : items_;
        int last = std::max(0, items_ - shown);
        offset_ = std::clamp(offset, 0, last);
        // The window stays put on the bar while the list moves under it.
        content_->setY(-offset_ * pitch_);
        // With a pitch of 60 and an offset of 2, the content moves up by 120 and its clip
        // rectangle moves down by 120 within it.
        content_->setClipRect(rt::Rect{window_.x, window_.y + offset_ * pitch_, window_.width, window_.height});
        // A dimmed arrow stays armed; the clamp above turns a press at the end of the list into no
        // movement.
        if (auto* up = getChildByName("Up_Arr")) up->setAlpha(offset_ < last ? 1 : 0.4);
        if (auto* down = getChildByName("Down_Arr")) down->setAlpha(offset_ > 0 ? 1 : 0.4);
    }

    MovieClip* content_ = nullptr;
    rt::Rect window_;
    double pitch_ = 0;
    int items_ = 0;
    int offset_ = 0;
};

// The demo room tells where its bar lies and keeps no game state.
class DemoProbe : public rt::GameProbe {
public:
    // Dot paths from the root, built from the same instance names that DemoBar and dropCarried
    // look up.
    std::string barItemPath(int item) const override { return "pannals.content.md" + std::to_string(item); }
    std::array<std::string, 2> barArrowPaths() const override { return {"pannals.Up_Arr", "pannals.Down_Arr"}; }
    const rt::GameState* state() const override { return nullptr; }
};

}  // namespace

// Class names here are tied to the content, and the labels and instance names listed as needs are
// ones the classes above use, so a rename has to be made in both places. StillClip serves two
// names because both clips just rest on a chosen frame.
void demoInstall(rt::Runtime& runtime) {
    runtime.registry.add<DemoRoot>("DemoRoot");
    runtime.registry.add<DemoBar>("DemoBar");
    runtime.registry.add<DemoLamp>("DemoLamp");
    runtime.registry.add<DemoCurtain>("DemoCurtain");
    runtime.registry.add<DemoFan>("DemoFan");
    runtime.registry.add<DemoSwitch>("DemoSwitch");
    runtime.registry.add<StillClip>("DemoBox");
    runtime.registry.add<StillClip>("DemoItems");
    runtime.needs.label("DemoRoot", "start", 1).label("DemoRoot", "moved").label("DemoRoot", "done");
    for (const char* name : {"go_btn", "ball", "box", "fan", "status_txt", "net_txt", "launch_txt", "pannals"})
        runtime.needs.instance("DemoRoot", name, 1);
    runtime.needs.instance("DemoBar", "content").instance("DemoBar", "Up_Arr").instance("DemoBar", "Down_Arr");
    runtime.needs.label("DemoBox", "full").label("DemoLamp", "on").label("DemoSwitch", "on").clip("DemoItems", 6);
}

rt::headless::Boot demoBoot(const std::filesystem::path& contentDir) {
    // Hands over demoInstall itself and a factory for the probe; neither is called here.
    return {contentDir, demoInstall, [] { return std::make_unique<DemoProbe>(); }};
}
