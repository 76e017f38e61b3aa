#pragma once
// What changed on the stage between two frames, found by comparing what every painted object
// showed then and shows now: where it was, its alpha, its content, its clips and its place in
// the drawing order.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "Geometry.h"

namespace rt {

class DisplayObject;

class DamageTracker {
public:
    struct Painted;
    // Tells whether a painted object hides everything drawn before it.
    using Covers = std::function<bool(const Painted&)>;
    // Fills in what only the renderer knows of a painted object: where its pixels lie and
    // whether it is drawn sharp. One that looks as it did in the same place of the last update
    // keeps what was filled in then.
    using Describe = std::function<void(Painted&)>;

    // Where pixels changed, that is, in a stage rectangle. Changes that know better list the
    // rectangles, in the renderer's pixels, that hold every pixel they draw; a sharp change puts
    // no pixel outside its area.
    struct Change {
        Rect area;
        bool sharp = false;
        std::shared_ptr<const std::vector<Rect>> ink;
        Matrix inkToOutput;
    };
    // What to draw again since the last call; nothing when nothing changed. The first call after
    // a forget() cannot compare and reports the whole stage. What lies under the last object that
    // covers the stage is left out: it changes nothing that shows.
    std::vector<Change> update(const DisplayObject& stage, const Covers& covers, const Describe& describe);
    void forget() { known_ = false; }

    struct Painted {
        const DisplayObject* object = nullptr;  // valid until the tree next changes
        uint64_t serial = 0;
        Matrix toStage;
        double alpha = 1;
        uint64_t content = 0;
        uint64_t context = 0;  // the clips and effects it is drawn under
        Rect bounds;           // on the stage, clipped
        bool filtered = false;  // it or what holds it has an effect
        bool picture = false;   // else a text
        // Not part of its looks, which they follow: whether it is drawn pixel for pixel without
        // an effect, and then perhaps the rectangles that hold its pixels (see Change).
        bool sharp = false;
        std::shared_ptr<const std::vector<Rect>> ink;
        Matrix inkToOutput;
        bool operator==(const Painted&) const;
    };
    // What a walk down the tree passes to an object.
    struct From {
        Matrix toStage;
        double alpha = 1;
        uint64_t context = 0;
        bool filtered = false;
        Rect clip;
        bool operator==(const From&) const = default;
    };
    // An object with children as an update found it: what it was given, the subtree's revision
    // then, where the subtree's painted objects and subtrees lie in that update's lists, and the
    // stage area they cover.
    struct Subtree {
        uint64_t serial = 0;
        uint64_t revision = 0;
        From from;
        size_t paintedBegin = 0, paintedEnd = 0;
        size_t end = 0;  // one past the last subtree inside it
        Rect area;       // of its painted objects, clipped; a glow reaches a little past it
    };
    // The subtrees the last update found, in the order its walk met them; a walk down the same
    // tree in the same order finds each at the place where the one before it ends.
    std::span<const Subtree> subtrees() const { return subtrees_; }

    // What the last update found painted, in drawing order, from the cover up.
    std::span<const Painted> painted() const { return std::span(shown_).subspan(skipped_); }
    // The object the last update found covering the stage, first in painted(); null when none does.
    const DisplayObject* cover() const { return covered_ ? shown_[skipped_].object : nullptr; }

private:
    Rect collect(const DisplayObject& o, const From& from, const Describe& describe);
    bool reuse(const DisplayObject& o, const From& from);
    size_t subtreeBefore(uint64_t serial);

    std::vector<Painted> shown_, next_;  // every painted object, those under the cover too
    std::vector<Subtree> subtrees_, nextSubtrees_;
    size_t cursor_ = 0;  // where in subtrees_ the walk is
    std::unordered_map<uint64_t, size_t> subtreeAt_;  // made only when the walk leaves the last order
    // Runs of painted objects this update took over from the last: where they lie in each list.
    struct TakenOver {
        size_t now = 0, was = 0, count = 0;
    };
    std::vector<TakenOver> takenOver_;
    size_t skipped_ = 0;  // how many objects in shown_ lie under the cover
    bool known_ = false;
    bool covered_ = false;
};

}  // namespace rt
