#pragma once
// Dragging an item from the bar onto the house: the press, the drop, and every way a drag ends.
// A drag is idle, follows the pointer, or is held by the object it was dropped on until that
// object's animation is done (the hook). Each handled drop leaves a short settling time in which
// a further drop is ignored; a press within it still picks an item up, whose drop waits it out.
#include <memory>

#include "platform/DisplayObject.h"

class Ads;

class ItemDrag {
public:
    enum class State { Idle, Dragging, Held };
    // How a drag ends: its item used up and out of the bar, sent back to its slot, held by the
    // object it was dropped on, or let go of once that object has taken it for good.
    enum class Ending { UsedUp, SentBack, Held, Released };

    explicit ItemDrag(Ads& house) : house_(house) {}

    // A press on a bar clip: opens the close-up panel on the item, or picks the item up.
    void press(rt::DisplayObject* barClip);
    // The pointer's release during a drag: the rule the item fires, or back to its slot.
    void drop();
    void end(Ending how);
    // Play is over: no drag goes on and a release drops nothing.
    void endPlay();
    // A new game: idle, not settling, no item pressed yet.
    void reset();

    State state() const { return state_; }
    bool settling() const { return settling_; }
    // The id in the name of the bar clip pressed last; 0 before any press. The saved game keeps it.
    int pressedItem() const { return pressedItem_; }
    void restorePressedItem(int id) { pressedItem_ = id; }

private:
    void pickUp(rt::DisplayObject& barClip);
    void sendBack(int item);
    void settle(double ms);
    void letGo();
    void showBarAgain();

    Ads& house_;
    State state_ = State::Idle;
    bool settling_ = false;
    int pressedItem_ = 0;
    std::weak_ptr<rt::DisplayObject> pressed_;
    rt::Point returnPoint_;  // where the pointer pressed the item, in the root's space
};
