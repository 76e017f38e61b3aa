#pragma once
// An SVG file as the renderer sees it: its user space, and pixels at any scale. Each backend
// draws it with the SVG engine it has (librsvg natively, the browser's own on the web).
#include <cairo.h>

#include <memory>
#include <string>

#include "Geometry.h"

namespace rt {

class SvgDocument {
public:
    enum class Paint { Drawn, NotReady, Failed };

    // Parses the file enough to know its user space; throws ContentError.
    static std::unique_ptr<SvgDocument> open(const std::string& path);
    virtual ~SvgDocument() = default;

    // The viewBox, else the document's size from the origin.
    virtual Rect userSpace() const = 0;
    // Paints the document into `target` (ARGB32 or A8), scaled by (scaleX, scaleY), with the user
    // space's top-left corner on pixel (0, 0). NotReady while the backend is still loading it:
    // nothing is painted and the caller asks again in a later frame.
    virtual Paint paint(cairo_surface_t* target, double scaleX, double scaleY) = 0;
    // Why the last paint failed.
    virtual std::string failure() const = 0;
};

}  // namespace rt
