/*
 * Finds display objects from written paths, names them for messages, and looks for a stage point
 * at which a press would reach them. resolve walks down from a root, while describe walks up from
 * an object. tap relies on findTouchPoint, which asks whyHidden first and then tries points within
 * visibleBounds. Failures come back as text beside an empty result, and only tap sends pointer
 * events.
 */
#include "StageQuery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Messages.h"

namespace rt::headless {

namespace {

// Spacing of the points tried when the centre of an object is covered.
constexpr double searchStep = 2;

bool isStage(const DisplayObject* o) { return dynamic_cast<const Stage*>(o) != nullptr; }

// A child without a name falls back to its class, then to its index. A class segment does not tell
// apart siblings of the same class.
std::string segmentName(const DisplayObject& o) {
    if (!o.name.empty()) return o.name;
    if (!o.className.empty()) return "@" + o.className;
    return "#" + std::to_string(o.parent() ? o.parent()->getChildIndex(&o) : 0);
}

// Asks what the stage hits at the point, so a spot inside the object's bounds but covered by
// something else fails.
bool hitsWithin(Stage& stage, Point p, const DisplayObject& object) {
    return object.contains(stage.hitTarget(p));
}

}  // namespace

// An empty path yields the root itself.
Lookup resolve(DisplayObject& root, const Path& path) {
    DisplayObject* current = &root;
    std::string walked;
    for (const auto& seg : path.segments) {
        DisplayObject* next = nullptr;
        if (seg.byClass) {
            // The first child of the class in child order wins; later ones cannot be reached by
            // class.
            for (auto& c : current->children())
                if (c->className == seg.name) {
                    next = c.get();
                    break;
                }
        } else {
            next = current->getChildByName(seg.name);
        }
        std::string written = (seg.byClass ? "@" : "") + seg.name;
        // Names only the part already walked: for a.@B without a matching child, the text is: no
        // child "@B" in a.
        if (!next)
            return {nullptr, "no child \"" + written + "\" in " + (walked.empty() ? "the root clip" : walked)};
        walked += (walked.empty() ? "" : ".") + written;
        current = next;
    }
    return {current, ""};
}

std::string describe(const DisplayObject* object) {
    if (!object) return "nothing";
    if (isStage(object)) return "the stage";
    std::string path;
    // Stops below the stage's own child, so the root clip adds no segment and an empty path stands
    // for it.
    for (const DisplayObject* o = object; o->parent() && !isStage(o->parent()); o = o->parent())
        path = segmentName(*o) + (path.empty() ? "" : "." + path);
    return path.empty() ? "the root clip" : path;
}

Rect viewWindow(const DisplayObject& object, const Stage& stage) {
    Rect window{0, 0, stage.stageWidth(), stage.stageHeight()};
    // Starts at the parent, so the object's own clipRect does not narrow its window. Each clipRect
    // is in its owner's coordinates and is mapped to the stage before the cut.
    for (const DisplayObject* a = object.parent(); a; a = a->parent())
        if (a->clipRect()) window = window.intersected(a->concatenatedMatrix().applyBounds(*a->clipRect()));
    return window;
}

Rect visibleBounds(const DisplayObject& object, const Stage& stage) {
    return object.getBounds(nullptr).intersected(viewWindow(object, stage));
}

std::string whyHidden(const DisplayObject& object, const Stage& stage) {
    if (object.stage() != &stage) return describe(&object) + " is not on the stage";
    // A hidden or fully transparent ancestor hides the object too; the one nearest the object is
    // reported.
    for (const DisplayObject* a = &object; a && a != &stage; a = a->parent()) {
        if (!a->visible()) return describe(a) + " is not visible";
        if (a->alpha() <= 0) return describe(a) + " has alpha 0";
    }
    if (visibleBounds(object, stage).empty()) return describe(&object) + " lies outside the stage or its window";
    return "";
}

TouchPoint findTouchPoint(Stage& stage, const DisplayObject& object) {
    if (auto why = whyHidden(object, stage); !why.empty()) return {std::nullopt, why};
    // An ancestor that keeps the pointer from its children takes every point: no need to search.
    for (const DisplayObject* a = object.parent(); a && a != &stage; a = a->parent())
        if (!a->mouseChildren) {
            bool isRoot = isStage(a->parent());
            return {std::nullopt, isRoot ? "input off (the root clip takes no pointer)"
                                         : "the pointer is off inside " + describe(a)};
        }
    Rect area = visibleBounds(object, stage);
    Point centre = area.centre();
    if (hitsWithin(stage, centre, object)) return {centre, ""};

    // Points on a grid through the centre, nearest first; ties go in reading order.
    struct Candidate {
        Point p;
        double distance;
    };
    std::vector<Candidate> candidates;
    // Whole steps that fit on each side of the centre: an area 9 wide has its centre at 4.5,
    // giving 2 steps each way and points at 0.5, 2.5, 4.5, 6.5 and 8.5.
    int left = static_cast<int>(std::floor((centre.x - area.x) / searchStep));
    int right = static_cast<int>(std::floor((area.right() - centre.x) / searchStep));
    int top = static_cast<int>(std::floor((centre.y - area.y) / searchStep));
    int bottom = static_cast<int>(std::floor((area.bottom() - centre.y) / searchStep));
    for (int ky = -top; ky <= bottom; ++ky)
        for (int kx = -left; kx <= right; ++kx) {
            Point p{centre.x + kx * searchStep, centre.y + ky * searchStep};
            // The distance is squared and in grid steps (3 across and 4 down give 25), which is
            // enough for ordering.
            if (area.contains(p)) candidates.push_back({p, double(kx) * kx + double(ky) * ky});
        }
    // The sort must be stable, since the push order, row by row, settles ties.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (auto& c : candidates)
        if (hitsWithin(stage, c.p, object)) return {c.p, ""};
    return {std::nullopt, describe(stage.hitTarget(centre)) + " takes the pointer at " + formatPoint(centre) +
                              " and no point of it is free"};
}

TouchPoint tap(Stage& stage, const DisplayObject& object) {
    TouchPoint touch = findTouchPoint(stage, object);
    if (touch.at) {
        stage.pointerDown(*touch.at);
        stage.pointerUp(*touch.at);
    }
    return touch;
}

}  // namespace rt::headless
