// Pictures drawn by librsvg, for the desktop and the headless runner.
#include "platform/SvgDocument.h"

#include <librsvg/rsvg.h>

#include <cmath>

#include "platform/Leaves.h"

namespace rt {

namespace {

// Owns the handle it is given and releases it once. The user space is read at construction, so a
// picture without a usable size fails on opening and not on painting.
class RsvgDocument : public SvgDocument {
public:
    RsvgDocument(RsvgHandle* handle, const std::string& path) : handle_(handle) {
        // Must precede reading the size, since absolute units convert through it: a width of 1in
        // becomes 96 pixels.
        rsvg_handle_set_dpi(handle_, 96);
        try {
            userSpace_ = readUserSpace(path);
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the handle is
            // released here.
            g_object_unref(handle_);
            throw;
        }
    }
    ~RsvgDocument() override { g_object_unref(handle_); }

    Rect userSpace() const override { return userSpace_; }

    Paint paint(cairo_surface_t* target, double scaleX, double scaleY) override {
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, scaleX, scaleY);
        // Moves the user space's corner to the target's origin. With x at 10 and scaleX 2, a point
        // at 15 lands on pixel 10.
        cairo_translate(cr, -userSpace_.x, -userSpace_.y);
        RsvgRectangle viewport{userSpace_.x, userSpace_.y, userSpace_.width, userSpace_.height};
        GError* error = nullptr;
        bool drawn = rsvg_handle_render_document(handle_, cr, &viewport, &error);
        if (!drawn) failure_ = error ? error->message : "unknown reason";
        if (error) g_error_free(error);
        cairo_destroy(cr);
        // Pending drawing must reach the surface before its pixels are read directly.
        cairo_surface_flush(target);
        return drawn ? Paint::Drawn : Paint::Failed;
    }

    std::string failure() const override { return failure_; }

private:
    Rect readUserSpace(const std::string& path) const {
        gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
        RsvgLength width{}, height{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
        // The viewBox wins over width and height, and its origin need not be zero.
        if (hasViewBox) return {viewBox.x, viewBox.y, viewBox.width, viewBox.height};
        double w = 0, h = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &w, &h))
            throw ContentError(path + ": has neither a viewBox nor an absolute width and height");
        return {0, 0, w, h};
    }

    RsvgHandle* handle_;
    Rect userSpace_;
    std::string failure_;
};

}  // namespace

std::unique_ptr<SvgDocument> SvgDocument::open(const std::string& path) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        std::string reason = error ? error->message : "unknown reason";
        if (error) g_error_free(error);
        // Trims trailing blanks and newlines; a reason of nothing else becomes empty, because npos
        // + 1 is 0.
        reason.erase(reason.find_last_not_of(" \n") + 1);
        throw ContentError(path + ": not a readable SVG: " + reason);
    }
    return std::make_unique<RsvgDocument>(handle, path);
}

}  // namespace rt
