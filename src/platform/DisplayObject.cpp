/*
 * Keeps a tree in which parents own their children through shared pointers and children point back
 * with a raw one. Effective setters and tree edits end in changed(), which moves the global
 * revision and stamps it on the object and its ancestors. Joining or leaving the stage is
 * announced down the subtree once links and revisions are in place. Geometry and events both climb
 * the parent chain.
 */
#include "DisplayObject.h"

#include <algorithm>

#include "MovieClip.h"
#include "Stage.h"

namespace rt {

// Children held elsewhere outlive their parent, and their raw back pointer would dangle.
DisplayObject::~DisplayObject() {
    for (auto& c : children_) c->parent_ = nullptr;
}

// Writing the value already held moves no revision, so it causes no redraw.
#define RT_SETTER(name, field)            \
    void DisplayObject::name(double v) {  \
        if (field == v) return;           \
        field = v;                        \
        changed();                        \
    }
RT_SETTER(setX, x_)
RT_SETTER(setY, y_)
RT_SETTER(setScaleX, scaleX_)
RT_SETTER(setScaleY, scaleY_)
RT_SETTER(setRotation, rotation_)
RT_SETTER(setAlpha, alpha_)
#undef RT_SETTER

void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed();
}

void DisplayObject::setFilters(std::vector<std::string> f) {
    if (filters_ == f) return;
    filters_ = std::move(f);
    changed();
}

// Without a comparison, even an equal window moves the revisions.
void DisplayObject::setClipRect(std::optional<Rect> r) {
    clipRect_ = r;
    changed();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

// Stops one step below the topmost node: for stage > a > b > c, asked of c, it ends at a. The
// stage itself, a detached tree and an outermost child that is no MovieClip all give null.
MovieClip* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_ && o->parent_->parent_) o = o->parent_;
    if (!o->parent_ || !dynamic_cast<const Stage*>(o->parent_)) return nullptr;
    return const_cast<MovieClip*>(dynamic_cast<const MovieClip*>(o));
}

DisplayObject* DisplayObject::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index].get();
}

DisplayObject* DisplayObject::getChildByName(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

int DisplayObject::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

// An object contains itself; null is contained nowhere.
bool DisplayObject::contains(const DisplayObject* descendant) const {
    for (const DisplayObject* o = descendant; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

void DisplayObject::addChild(Ptr child) { addChildAt(std::move(child), numChildren()); }

void DisplayObject::addChildAt(Ptr child, int index) {
    // Taking in an ancestor would close a loop, and every climb over parent_ would then run
    // forever.
    if (!child || child.get() == this || child->contains(this)) return;
    // Detaching comes before the clamp because it may shorten this very list: with A, B, C,
    // addChild(A) asks for index 3, finds two children left and inserts at 2.
    if (child->parent_) child->parent_->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    child->parent_ = this;
    children_.insert(children_.begin() + index, child);
    ++treeRevision_;
    changed();
    if (stage()) child->notifyStageChanged();
}

DisplayObject::Ptr DisplayObject::removeChild(DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    Ptr kept = children_[i];
    bool wasOnStage = stage() != nullptr;
    children_.erase(children_.begin() + i);
    kept->parent_ = nullptr;
    ++treeRevision_;
    // Runs on the old parent, since the child is already unlinked; the child's own subtree
    // revision stays as it was.
    changed();
    if (wasOnStage) kept->notifyStageChanged();
    return kept;
}

// The index is the final place: in A, B, C, D, moving A to 2 gives B, C, A, D. The child never
// leaves the stage, so nothing is notified.
void DisplayObject::setChildIndex(DisplayObject* child, int index) {
    int i = getChildIndex(child);
    if (i < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (i == index) return;
    Ptr kept = children_[i];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin() + index, kept);
    ++treeRevision_;
    changed();
}

// onStageChanged may drop this object or edit its children, so both are held by shared pointers
// during the walk.
void DisplayObject::notifyStageChanged() {
    Ptr keep = shared_from_this();
    onStageChanged();
    auto snapshot = children_;
    for (auto& c : snapshot) c->notifyStageChanged();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // The parent's matrix goes on the left, so that a point passes through the innermost transform
    // first.
    for (const DisplayObject* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
    return m;
}

namespace {
// Stage-space bounds of an object's painted content and its visible subtree.
Rect stageBounds(const DisplayObject& o, const Matrix& toStage) {
    Rect r = toStage.applyBounds(o.contentBounds());
    for (auto& c : o.children()) {
        if (!c->visible()) continue;
        r = r.united(stageBounds(*c, toStage * c->localMatrix()));
    }
    // Clipping comes after the union so that it cuts the children too.
    if (o.clipRect()) r = r.intersected(toStage.applyBounds(*o.clipRect()));
    return r;
}
}  // namespace

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Rect r = stageBounds(*this, concatenatedMatrix());
    if (!space) return r;
    return space->concatenatedMatrix().inverted().applyBounds(r);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

void DisplayObject::dispatchBubbling(Event& e) {
    // Keep the whole chain alive: a listener may remove its own object.
    std::vector<Ptr> chain;
    for (DisplayObject* o = this; o; o = o->parent_) chain.push_back(o->shared_from_this());
    for (auto& o : chain) {
        // The chain was fixed beforehand, so a removal midway does not shorten the climb. A stop
        // takes effect between objects: the current one's remaining listeners still run.
        e.currentTarget = o.get();
        o->dispatchHere(e);
        if (e.propagationStopped) break;
    }
}

}  // namespace rt
