#pragma once
// What changed on the stage between two frames, found by comparing what every painted object
// showed then and shows now: where it was, its alpha, its content, its clips and its place in
// the drawing order.
#include <cstdint>
#include <functional>
#include <memory>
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
        // Not part of its looks, which they follow: whether it is drawn pixel for pixel without
        // an effect, and then perhaps the rectangles that hold its pixels (see Change).
        bool sharp = false;
        std::shared_ptr<const std::vector<Rect>> ink;
        Matrix inkToOutput;
        bool operator==(const Painted&) const;
    };
    // What the last update found painted, in drawing order.
    const std::vector<Painted>& painted() const { return shown_; }
    // The object the last update found covering the stage, first in painted(); null when none does.
    const DisplayObject* cover() const { return covered_ ? shown_.front().object : nullptr; }

private:
    void collect(const DisplayObject& o, const Matrix& toStage, double alpha, uint64_t context, bool filtered,
                 const Rect& clip, const Describe& describe);

    std::vector<Painted> shown_, next_;
    size_t skipped_ = 0;  // how many objects under the cover the last update left out of shown_
    bool known_ = false;
    bool covered_ = false;
};

}  // namespace rt
