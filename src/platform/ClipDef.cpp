/*
 * Answers questions about one frame of a clip: a layer finds the span covering it, the span blends
 * its keys into a transform, and labels are looked up by frame or by name. Only applyStatic
 * writes, to the child it is given.
 */
#include "ClipDef.h"

#include <algorithm>

namespace rt {

SpanKey Span::keyAt(int frame) const {
    if (keys.empty()) return {};
    // Frames before the first key or after the last hold that key's transform.
    if (frame <= keys.front().frame) return keys.front();
    for (size_t i = 1; i < keys.size(); ++i) {
        const SpanKey& a = keys[i - 1];
        const SpanKey& b = keys[i];
        if (frame > b.frame) continue;
        // Here the frame is past a and no later than b, so the divisor is above zero. With x 0 at
        // frame 1 and 100 at frame 5, frame 3 gives t 0.5 and x 50.
        double t = double(frame - a.frame) / double(b.frame - a.frame);
        auto mix = [t](double p, double q) { return p + (q - p) * t; };
        return {frame,          mix(a.x, b.x),           mix(a.y, b.y), mix(a.scaleX, b.scaleX),
                mix(a.scaleY, b.scaleY), mix(a.rotation, b.rotation), mix(a.alpha, b.alpha)};
    }
    return keys.back();
}

void Span::applyStatic(const Span& span, DisplayObject& child) {
    child.name = span.name;
    child.setVisible(span.visible);
    // An unset switch leaves the child's own value alone.
    if (span.mouseEnabled) child.mouseEnabled = *span.mouseEnabled;
    if (span.mouseChildren) child.mouseChildren = *span.mouseChildren;
    if (!span.filters.empty()) child.setFilters(span.filters);
    if (span.clipRect) child.setClipRect(span.clipRect);
}

const Span* Layer::spanAt(int frame) const {
    // Spans are sorted and few; a linear scan beats anything clever here.
    for (const Span& s : spans) {
        if (s.from > frame) return nullptr;
        if (s.covers(frame)) return &s;
    }
    return nullptr;
}

std::string ClipDef::labelOn(int frame) const {
    for (auto& [label, f] : labels)
        if (f == frame) return label;
    return "";
}

std::string ClipDef::labelAtOrBefore(int frame) const {
    std::string best;
    int bestFrame = 0;
    for (auto& [label, f] : labels)
        if (f <= frame && f > bestFrame) {
            best = label;
            bestFrame = f;
        }
    return best;
}

int ClipDef::frameOf(const std::string& label) const {
    auto it = labels.find(label);
    return it == labels.end() ? 0 : it->second;
}

}  // namespace rt
