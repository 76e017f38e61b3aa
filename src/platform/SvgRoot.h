#pragma once
// What an SVG file's root element declares, read from its text without parsing the document:
// enough to lay a picture out long before it is first drawn.
#include <optional>
#include <string>

#include "Geometry.h"

namespace rt {

// The root <svg ...> tag's text, without the name and the closing bracket; nothing when the text
// does not open with one (comments, an XML declaration and a doctype may come first).
std::optional<std::string> svgRootTag(const std::string& text);
// The viewBox, else an absolute width and height (plain or in px) from the origin; nothing when
// the tag declares neither.
std::optional<Rect> declaredUserSpace(const std::string& rootTag);

}  // namespace rt
