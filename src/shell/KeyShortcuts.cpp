// Keys for the buttons on screen: a key presses its button just as a tap on it would, so it does
// nothing where a tap could not reach the button (hidden, covered, off the stage or locked).
#include "Ads.h"
#include "scenes/ViewWrapper.h"

namespace {

// A tap at the button's centre lands on the button itself.
bool reachable(rt::DisplayObject* button) {
    if (!button || !button->stage()) return false;
    rt::Stage& stage = *button->stage();
    rt::Point centre = button->getBounds(nullptr).centre();
    return stage.contentBounds().contains(centre) && button->contains(stage.hitTarget(centre));
}

// The button hears a tap's press and click; a key is no pointer, so nothing else hears them.
bool tapByKey(rt::DisplayObject* button) {
    if (!reachable(button)) return false;
    rt::Point centre = button->getBounds(nullptr).centre();
    for (rt::EventType type : {rt::EventType::PointerDown, rt::EventType::Click}) {
        rt::Event e{type, button, button, centre.x, centre.y};
        button->dispatchHere(e);
    }
    return true;
}

}  // namespace

rt::DisplayObject* Ads::closeUpBackButton() const {
    for (const auto& c : children())
        if (dynamic_cast<Symbol16_30*>(c.get())) return c->getChildByName("Down_btn");
    return nullptr;
}

void Ads::keyShortcuts(rt::Event& e) {
    switch (e.key) {
    case rt::Key::Escape: {
        auto* panel = child("panel");
        tapByKey(panel ? panel->getChildByName("btn") : nullptr) || tapByKey(closeUpBackButton()) ||
            tapByKey(child("pause_btn"));
        break;
    }
    case rt::Key::Left: tapByKey(child("Left_btn")); break;
    case rt::Key::Right: tapByKey(child("Right_btn")); break;
    case rt::Key::Up: tapByKey(child("Up_btn")); break;
    default: break;
    }
}
