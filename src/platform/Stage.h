#pragma once
// The top of the display tree: pointer delivery, hit testing, dragging and the cursor.
#include <memory>
#include <vector>

#include "DisplayObject.h"
#include "MovieClip.h"

namespace rt {

class Stage : public DisplayObject {
public:
    Stage(double width, double height) : width_(width), height_(height) {}

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    bool isInteractive() const override { return true; }
    Rect contentBounds() const override { return {0, 0, width_, height_}; }
    bool hitsContent(Point p) const override { return contentBounds().contains(p); }

    // The event target for a stage point: the stage itself when nothing inside takes it.
    DisplayObject* hitTarget(Point p);
    // The topmost object painted at p, ignoring pointer switches (for tools and tests).
    DisplayObject* topmostAt(Point p);

    // Pointer input from a backend, in stage coordinates.
    void pointerDown(Point p);
    void pointerMove(Point p);
    void pointerUp(Point p);
    Point pointer() const { return pointer_; }
    // Key and lifecycle events go to the stage's own listeners.
    void keyDown(Key key);
    void dispatchStageEvent(EventType type);

    // Dragging with the registration point on the pointer.
    void startDrag(DisplayObject* object);
    void stopDrag();
    DisplayObject* dragged() const { return dragged_.lock().get(); }

    // Cursor state for the backend; refreshCursor re-reads it after the tree changed.
    bool handCursor() const { return hand_; }
    void refreshCursor();
    // The same, only when the display changed since the last test: a frame's worth of it for the
    // backends' loops (a pointer move tests by itself).
    void refreshCursorIfChanged();
    bool pointerHidden() const { return pointerHidden_; }
    void hidePointer() { pointerHidden_ = true; }
    void showPointer() { pointerHidden_ = false; }

    // One timeline tick: every playing clip on the stage moves one frame.
    void tick(uint64_t tick);
    // Some clip on the stage would move at the next tick.
    bool clipsMove();

private:
    void followDrag();
    const std::vector<std::weak_ptr<DisplayObject>>& clips();

    double width_, height_;
    // The clips on the stage with more than one frame, in tree order, made again only after the
    // tree changed.
    std::vector<std::weak_ptr<DisplayObject>> clips_;
    uint64_t clipsRevision_ = 0;
    Point pointer_;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> dragged_;
    bool hand_ = false;
    uint64_t cursorRevision_ = 0;  // the display the cursor was last tested against
    bool pointerHidden_ = false;
};

}  // namespace rt
