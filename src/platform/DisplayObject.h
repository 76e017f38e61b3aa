#pragma once
// A node of the display tree: transform, visibility, pointer switches and ordered children.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Events.h"
#include "Geometry.h"

namespace rt {

class Stage;
class Picture;
class TextField;
class MovieClip;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    using Ptr = std::shared_ptr<DisplayObject>;

    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    ~DisplayObject() override;

    std::string name;
    // The content class this object was made from ("" for plain pictures and shapes).
    std::string className;

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y) { setX(x); setY(y); }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) { setScaleX(v); setScaleY(v); }
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v);

    // Filters are named effects given by the content; the game only ever clears them.
    const std::vector<std::string>& filters() const { return filters_; }
    void setFilters(std::vector<std::string> f);

    // A window in local coordinates outside which the subtree is neither drawn nor hit.
    const std::optional<Rect>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rect> r);

    // Pointer switches: mouseEnabled for the object itself, mouseChildren for its subtree.
    bool mouseEnabled = true;
    bool mouseChildren = true;
    bool buttonMode = false;
    bool useHandCursor = true;
    bool tabEnabled = false;

    // Tree.
    DisplayObject* parent() const { return parent_; }
    Stage* stage() const;  // null when not on the stage
    MovieClip* root() const;  // the outermost clip under the stage
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<Ptr>& children() const { return children_; }
    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(const std::string& childName) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    bool contains(const DisplayObject* descendant) const;
    void addChild(Ptr child);
    void addChildAt(Ptr child, int index);
    // Removing returns the child so that a caller can keep it alive.
    Ptr removeChild(DisplayObject* child);
    void setChildIndex(DisplayObject* child, int index);
    void moveToTop(DisplayObject* child) { setChildIndex(child, numChildren() - 1); }

    // Typed lookups used by game code: getChild<MovieClip>("m1").
    template <class T>
    T* getChild(const std::string& childName) const {
        return dynamic_cast<T*>(getChildByName(childName));
    }

    // Geometry.
    Matrix localMatrix() const { return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_); }
    Matrix concatenatedMatrix() const;  // local to stage
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }
    // Bounds of this object and its visible subtree, in the space of `space` (null: the stage).
    Rect getBounds(const DisplayObject* space) const;
    bool hitTestObject(const DisplayObject& other) const;

    // Leaves describe their own painted area in local coordinates.
    virtual Rect contentBounds() const { return {}; }
    // True when the local point falls on what this object paints (or on a click area).
    virtual bool hitsContent(Point) const { return false; }
    // Clips, text fields and the stage can be event targets; pictures and shapes cannot.
    virtual bool isInteractive() const { return false; }
    // Pictures and text put pixels on the frame; other nodes only place them. Renderers ask
    // this of every object on every frame, where a cast would compare type names.
    virtual const Picture* asPicture() const { return nullptr; }
    virtual const TextField* asText() const { return nullptr; }

    // Unique for the process, unlike an address that a later object may reuse.
    uint64_t serial() const { return serial_; }
    // Moves whenever what the object itself paints changes (a new text, another format).
    uint64_t contentRevision() const { return contentRevision_; }
    // Moves whenever anything the subtree shows changes: a look or the content of the object or
    // of any object under it, or a child joining, leaving or changing places. Renderers pass
    // over the subtrees where it stood still.
    uint64_t subtreeRevision() const { return subtreeRevision_; }

    // Events that bubble: dispatched here, then to each ancestor up to the stage.
    void dispatchBubbling(Event& e);

    // A counter that moves whenever anything visible changes anywhere; renderers skip frames
    // when it has not moved.
    static uint64_t displayRevision() { return revision_; }
    static void invalidateDisplay() { ++revision_; }
    // For changes the tree cannot see, such as a picture that finished loading: renderers draw
    // the next frame whole.
    static void invalidateAllPixels() {
        invalidateDisplay();
        ++wholeRevision_;
    }
    static uint64_t wholeRevision() { return wholeRevision_; }
    // Moves whenever a child joins, leaves or changes places anywhere.
    static uint64_t treeRevision() { return treeRevision_; }

protected:
    // Called after the object joins or leaves the stage (recursively for the subtree).
    virtual void onStageChanged() {}
    void contentChanged() {
        changed();
        contentRevision_ = revision_;
    }

private:
    void notifyStageChanged();
    // Something this object shows changed: the display and this subtree and every one around it.
    void changed() {
        invalidateDisplay();
        for (DisplayObject* o = this; o; o = o->parent_) o->subtreeRevision_ = revision_;
    }

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    std::vector<std::string> filters_;
    std::optional<Rect> clipRect_;
    DisplayObject* parent_ = nullptr;
    std::vector<Ptr> children_;
    const uint64_t serial_ = ++serials_;
    uint64_t contentRevision_ = 0;
    uint64_t subtreeRevision_ = 0;
    static inline uint64_t revision_ = 1;
    static inline uint64_t wholeRevision_ = 1;
    static inline uint64_t treeRevision_ = 1;
    static inline uint64_t serials_ = 0;
};

// Makes `button` a button: the hand cursor over it, out of the focus order, and `method` called on
// `type`. A missing button (null) is left alone, so that a page without it still works.
template <class T>
void armButton(DisplayObject* button, EventType type, T* receiver, void (T::*method)(Event&)) {
    if (!button) return;
    button->buttonMode = true;
    button->useHandCursor = true;
    button->tabEnabled = false;
    button->addEventListener(type, receiver, method);
}

// Takes back what armButton gave: no hand cursor, and `method` no longer called.
template <class T>
void disarmButton(DisplayObject* button, EventType type, T* receiver, void (T::*method)(Event&)) {
    if (!button) return;
    button->buttonMode = false;
    button->removeEventListener(type, receiver, method);
}

}  // namespace rt
