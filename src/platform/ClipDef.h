#pragma once
// The authored description of a clip class: frames, labels and the layers of child spans.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Leaves.h"

namespace rt {

// Transform of a child at one keyframe of its span.
struct SpanKey {
    int frame = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

// A run of frames [from, to] in which one child instance is present. Across the span the
// child is the same object; with two or more keys its transform is interpolated between them.
struct Span {
    int from = 1, to = 1;
    std::string name;  // instance name, may be empty
    enum class Kind { Clip, Picture, Area, Text } kind = Kind::Picture;
    std::string clipClass;                         // Kind::Clip
    // Kind::Clip: children of this instance made from another class than their own definition
    // gives (one wrapper class holding a different view in each instance).
    std::map<std::string, std::string> childClasses;
    std::shared_ptr<const PictureAsset> picture;   // Kind::Picture
    Rect area;                                     // Kind::Area
    ClickArea::Shape areaShape = ClickArea::Shape::Rectangle;
    TextFormat textFormat;                         // Kind::Text
    std::string text;
    double textWidth = 0, textHeight = 0;
    std::vector<SpanKey> keys;  // at least one; keys[0].frame == from
    bool visible = true;
    std::optional<bool> mouseEnabled;
    std::optional<bool> mouseChildren;
    std::vector<std::string> filters;
    std::optional<Rect> clipRect;

    bool covers(int frame) const { return frame >= from && frame <= to; }
    // The child's transform at a frame of the span.
    SpanKey keyAt(int frame) const;
    bool animated() const { return keys.size() > 1; }
    // Gives a new child the span's name, visibility, switches, filters and clip window.
    static void applyStatic(const Span& span, DisplayObject& child);
};

struct Layer {
    std::vector<Span> spans;  // sorted, not overlapping
    const Span* spanAt(int frame) const;
};

struct ClipDef {
    std::string className;
    std::string file;  // where it was read from, for messages
    int totalFrames = 1;
    std::map<std::string, int> labels;  // label -> frame
    std::vector<int> stops;             // frames on which the timeline stops by itself
    std::vector<Layer> layers;          // bottom to top

    // The label on this exact frame, or "".
    std::string labelOn(int frame) const;
    // The label of this frame or of the nearest labelled frame before it, or "".
    std::string labelAtOrBefore(int frame) const;
    int frameOf(const std::string& label) const;  // 0 when there is no such label
};

}  // namespace rt
