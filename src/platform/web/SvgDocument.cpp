// Pictures drawn by the browser's own SVG engine; the user space is read here from the root tag.
#include "platform/SvgDocument.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "JsBridge.h"
#include "platform/Leaves.h"
#include "platform/SvgRoot.h"

namespace rt {

namespace {

// Holds only the path and the user space: the browser does the drawing on each paint, and the
// result is converted here into cairo's pixel layout.
class BrowserDocument : public SvgDocument {
public:
    BrowserDocument(std::string path, Rect userSpace) : path_(std::move(path)), userSpace_(userSpace) {}

    Rect userSpace() const override { return userSpace_; }

    Paint paint(cairo_surface_t* target, double scaleX, double scaleY) override {
        int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        int painted = eh_js_paint_picture(path_.c_str(), userSpace_.x, userSpace_.y, userSpace_.width,
                                          userSpace_.height, scaleX, scaleY, width, height, rgba.data());
        // Neither this return nor the failed one has touched the target. NotReady means the
        // browser is still loading the picture, so a later paint can succeed.
        if (painted == 0) return Paint::NotReady;
        if (painted < 0) {
            failure_ = "the browser cannot draw it";
            return Paint::Failed;
        }
        // Cairo requires a flush before its pixels are accessed directly, and mark_dirty once they
        // were changed.
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        int stride = cairo_image_surface_get_stride(target);
        // An A8 target takes one byte of coverage a pixel and drops the colour. Any other format
        // is written as 32-bit pixels, so the target must have that layout.
        bool alphaOnly = cairo_image_surface_get_format(target) == CAIRO_FORMAT_A8;
        for (int y = 0; y < height; ++y) {
            const uint8_t* from = rgba.data() + static_cast<size_t>(y) * width * 4;
            // Cairo's rows may be padded, so they are stepped by stride, while the browser's rows
            // are packed at width * 4.
            unsigned char* row = data + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x, from += 4) {
                uint32_t a = from[3];
                if (alphaOnly) {
                    row[x] = static_cast<unsigned char>(a);
                    continue;
                }
                // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
                // 100. Alpha 255 leaves a colour as it is, and alpha 0 makes it 0.
                auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
                // Cairo's pixel is a native-endian word with alpha in the top byte, so it is built
                // by shifts and not copied byte by byte.
                reinterpret_cast<uint32_t*>(row)[x] =
                    (a << 24) | (premultiplied(from[0]) << 16) | (premultiplied(from[1]) << 8) | premultiplied(from[2]);
            }
        }
        cairo_surface_mark_dirty(target);
        return Paint::Drawn;
    }

    std::string failure() const override { return failure_; }

private:
    std::string path_;
    Rect userSpace_;
    std::string failure_;
};

}  // namespace

// Only the root tag is examined, so a picture with a sound root but contents the browser rejects
// opens here and fails later, in paint.
std::unique_ptr<SvgDocument> SvgDocument::open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw ContentError(path + ": not a readable SVG: the file cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    auto tag = svgRootTag(text.str());
    if (!tag) throw ContentError(path + ": not a readable SVG: no <svg> root element");
    auto userSpace = declaredUserSpace(*tag);
    if (!userSpace) throw ContentError(path + ": has neither a viewBox nor an absolute width and height");
    return std::make_unique<BrowserDocument>(path, *userSpace);
}

}  // namespace rt
