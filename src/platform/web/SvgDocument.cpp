// Pictures drawn by the browser's own SVG engine; the user space is read here from the root tag.
#include "platform/SvgDocument.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "JsBridge.h"
#include "platform/Leaves.h"
#include "platform/Numbers.h"

namespace rt {

namespace {

// The root <svg ...> tag's text, without the name and the closing bracket.
std::optional<std::string> rootTag(const std::string& text) {
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            if (at == std::string::npos) return std::nullopt;
            continue;
        }
        if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            ++at;
            continue;
        }
        if (text.compare(at, 4, "<svg") != 0) return std::nullopt;
        size_t end = text.find('>', at);
        if (end == std::string::npos) return std::nullopt;
        return text.substr(at + 4, end - at - 4);
    }
    return std::nullopt;
}

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string::npos) {
        bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t after = at + name.size();
        while (after < tag.size() && std::isspace(static_cast<unsigned char>(tag[after]))) ++after;
        if (starts && after < tag.size() && tag[after] == '=') {
            size_t open = tag.find_first_of("\"'", after);
            if (open == std::string::npos) return std::nullopt;
            size_t close = tag.find(tag[open], open + 1);
            if (close == std::string::npos) return std::nullopt;
            return tag.substr(open + 1, close - open - 1);
        }
        at = after;
    }
    return std::nullopt;
}

std::vector<double> numbers(std::string text) {
    for (char& c : text)
        if (c == ',') c = ' ';
    std::istringstream in(text);
    std::vector<double> out;
    std::string word;
    while (in >> word) {
        auto n = parseWhole<double>(word);
        if (!n) return {};
        out.push_back(*n);
    }
    return out;
}

// An absolute length in user units: a plain number or pixels.
std::optional<double> length(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t = *text;
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "px") == 0) t.resize(t.size() - 2);
    return parseWhole<double>(t);
}

class BrowserDocument : public SvgDocument {
public:
    BrowserDocument(std::string path, Rect userSpace) : path_(std::move(path)), userSpace_(userSpace) {}

    Rect userSpace() const override { return userSpace_; }

    Paint paint(cairo_surface_t* target, double scaleX, double scaleY) override {
        int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        int painted = eh_js_paint_picture(path_.c_str(), userSpace_.x, userSpace_.y, userSpace_.width,
                                          userSpace_.height, scaleX, scaleY, width, height, rgba.data());
        if (painted == 0) return Paint::NotReady;
        if (painted < 0) {
            failure_ = "the browser cannot draw it";
            return Paint::Failed;
        }
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        int stride = cairo_image_surface_get_stride(target);
        bool alphaOnly = cairo_image_surface_get_format(target) == CAIRO_FORMAT_A8;
        for (int y = 0; y < height; ++y) {
            const uint8_t* from = rgba.data() + static_cast<size_t>(y) * width * 4;
            unsigned char* row = data + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x, from += 4) {
                uint32_t a = from[3];
                if (alphaOnly) {
                    row[x] = static_cast<unsigned char>(a);
                    continue;
                }
                auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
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

std::unique_ptr<SvgDocument> SvgDocument::open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw ContentError(path + ": not a readable SVG: the file cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    auto tag = rootTag(text.str());
    if (!tag) throw ContentError(path + ": not a readable SVG: no <svg> root element");
    if (auto viewBox = attribute(*tag, "viewBox")) {
        auto box = numbers(*viewBox);
        if (box.size() == 4) return std::make_unique<BrowserDocument>(path, Rect{box[0], box[1], box[2], box[3]});
    }
    auto width = length(attribute(*tag, "width")), height = length(attribute(*tag, "height"));
    if (!width || !height) throw ContentError(path + ": has neither a viewBox nor an absolute width and height");
    return std::make_unique<BrowserDocument>(path, Rect{0, 0, *width, *height});
}

}  // namespace rt
