#pragma once
// The input lock: while it is taken, pointer input stops at the root clip, so nothing in the game
// can be pressed; the stage's own handlers (the drop of a dragged item) still hear the pointer.
// One switch, not a count: one release frees it however often it was taken.
#include "platform/DisplayObject.h"

class InputLock {
public:
    explicit InputLock(rt::DisplayObject& root) : root_(&root) {}
    // The lock of the running game's root clip; one that does nothing while no game runs.
    static InputLock ofGame();

    void take() const { set(false); }
    void release() const { set(true); }
    bool taken() const { return root_ && !(root_->mouseEnabled && root_->mouseChildren); }

private:
    InputLock() = default;
    void set(bool pointerGoesThrough) const {
        if (root_) root_->mouseEnabled = root_->mouseChildren = pointerGoesThrough;
    }
    rt::DisplayObject* root_ = nullptr;
};
