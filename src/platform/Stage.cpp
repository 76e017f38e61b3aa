#include "Stage.h"

#include <algorithm>

namespace rt {

namespace {

// The result of hit testing one subtree: whether anything there was hit, and which interactive
// object takes it (null: the hit is on plain content and goes to the nearest enabled ancestor).
struct Hit {
    bool hit = false;
    DisplayObject* target = nullptr;
};

Hit hitSubtree(DisplayObject& o, Point stagePoint, const Matrix& toStage, bool ignoreSwitches) {
    if (!o.visible()) return {};
    Point local = toStage.inverted().apply(stagePoint);
    if (o.clipRect() && !o.clipRect()->contains(local)) return {};
    bool claims = ignoreSwitches || (o.isInteractive() && o.mouseEnabled);
    const auto& kids = o.children();
    for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i) {
        DisplayObject& c = *kids[i];
        Hit h = hitSubtree(c, stagePoint, toStage * c.localMatrix(), ignoreSwitches);
        if (!h.hit) continue;
        if (!ignoreSwitches && !o.mouseChildren) {
            // The whole subtree answers as this object, or not at all.
            if (claims) return {true, &o};
            continue;
        }
        if (h.target) return h;
        if (claims) return {true, &o};
        return h;
    }
    if (!o.hitsContent(local)) return {};
    // A disabled interactive object (a text field) lets the pointer through to what lies below.
    if (!ignoreSwitches && o.isInteractive() && !o.mouseEnabled) return {};
    return {true, claims ? &o : nullptr};
}

void collectClips(DisplayObject& o, std::vector<std::weak_ptr<DisplayObject>>& out) {
    for (auto& c : o.children()) {
        // A clip of one frame never moves, and a clip's frames are fixed when it is made.
        if (auto* clip = dynamic_cast<MovieClip*>(c.get()); clip && clip->totalFrames() > 1) out.push_back(c);
        collectClips(*c, out);
    }
}

}  // namespace

DisplayObject* Stage::hitTarget(Point p) {
    Hit h = hitSubtree(*this, p, Matrix{}, false);
    return h.target ? h.target : this;
}

DisplayObject* Stage::topmostAt(Point p) {
    // With switches ignored every object claims; descend to the deepest one hit.
    DisplayObject* o = this;
    for (;;) {
        DisplayObject* next = nullptr;
        const auto& kids = o->children();
        for (int i = static_cast<int>(kids.size()) - 1; i >= 0 && !next; --i)
            if (hitSubtree(*kids[i], p, kids[i]->concatenatedMatrix(), true).hit) next = kids[i].get();
        if (!next) return o;
        o = next;
    }
}

void Stage::pointerDown(Point p) {
    pointer_ = p;
    followDrag();
    DisplayObject* t = hitTarget(p);
    pressed_ = t->weak_from_this();
    Event e{EventType::PointerDown, t, t, p.x, p.y};
    t->dispatchBubbling(e);
    refreshCursor();
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    followDrag();
    refreshCursor();
}

void Stage::pointerUp(Point p) {
    pointer_ = p;
    followDrag();
    DisplayObject* t = hitTarget(p);
    auto keep = t->shared_from_this();
    Event up{EventType::PointerUp, t, t, p.x, p.y};
    t->dispatchBubbling(up);
    auto pressed = pressed_.lock();
    pressed_.reset();
    if (pressed && pressed.get() == t && t->stage() == this) {
        Event click{EventType::Click, t, t, p.x, p.y};
        t->dispatchBubbling(click);
    }
    refreshCursor();
}

void Stage::keyDown(Key key) {
    Event e{EventType::KeyDown, this, this};
    e.key = key;
    dispatchHere(e);
}

void Stage::dispatchStageEvent(EventType type) {
    Event e{type, this, this};
    dispatchHere(e);
}

void Stage::startDrag(DisplayObject* object) {
    dragged_ = object ? object->weak_from_this() : std::weak_ptr<DisplayObject>{};
    followDrag();
}

void Stage::stopDrag() { dragged_.reset(); }

void Stage::followDrag() {
    auto d = dragged_.lock();
    if (!d) return;
    if (!d->stage()) {
        dragged_.reset();
        return;
    }
    Point inParent = d->parent() ? d->parent()->globalToLocal(pointer_) : pointer_;
    d->setPosition(inParent.x, inParent.y);
}

void Stage::refreshCursorIfChanged() {
    if (displayRevision() == cursorRevision_) return;
    refreshCursor();
}

void Stage::refreshCursor() {
    cursorRevision_ = displayRevision();
    bool hand = false;
    for (DisplayObject* o = hitTarget(pointer_); o && !hand; o = o->parent())
        hand = o->buttonMode && o->useHandCursor;
    hand_ = hand;
}

const std::vector<std::weak_ptr<DisplayObject>>& Stage::clips() {
    if (clipsRevision_ != treeRevision()) {
        clips_.clear();
        collectClips(*this, clips_);
        clipsRevision_ = treeRevision();
    }
    return clips_;
}

void Stage::tick(uint64_t tick) {
    for (auto& weak : clips()) {
        auto o = weak.lock();
        auto* clip = static_cast<MovieClip*>(o.get());
        // Most clips stand still: they are passed before the walk up to the stage.
        if (!clip || !clip->movesOnTick() || clip->stage() != this) continue;
        clip->advanceForTick(tick);
    }
}

bool Stage::clipsMove() {
    const auto& all = clips();
    return std::any_of(all.begin(), all.end(), [this](const auto& weak) {
        auto o = weak.lock();
        auto* clip = static_cast<const MovieClip*>(o.get());
        return clip && clip->movesOnTick() && clip->stage() == this;
    });
}

}  // namespace rt
