#pragma once
// The leaves of the display tree: SVG pictures, invisible click areas and text fields.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "DisplayObject.h"

namespace rt {

// Raised while loading content: names the file and what is wrong with it.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One SVG file. Its user space is the picture's local space: the viewBox origin is the
// registration point, so an item drawn around (0, 0) is dragged by its centre. The document is
// parsed when it is first drawn or hit, or ahead of that by parse().
class PictureAsset {
public:
    // Reads the user space the root element declares; parses the file only when it declares none
    // plainly. Throws ContentError.
    explicit PictureAsset(std::string path);
    ~PictureAsset();
    PictureAsset(const PictureAsset&) = delete;
    PictureAsset& operator=(const PictureAsset&) = delete;

    const std::string& path() const { return path_; }
    Rect bounds() const { return bounds_; }
    // True where the picture paints a visible pixel.
    bool hits(Point local) const;
    // Parsed, or found unreadable: nothing is left to parse.
    bool parsed() const;
    // Parses the document if it is not yet; the content error when it cannot be, which is logged
    // once and leaves a picture that draws and hits nothing.
    std::optional<std::string> parse() const;

    struct Raster;  // the renderer's cached rasterisations
    Raster& raster() const { return *raster_; }

private:
    std::string path_;
    Rect bounds_;
    std::unique_ptr<Raster> raster_;
};

class Picture : public DisplayObject {
public:
    explicit Picture(std::shared_ptr<const PictureAsset> asset) : asset_(std::move(asset)) {}
    const PictureAsset& asset() const { return *asset_; }
    Rect contentBounds() const override { return asset_->bounds(); }
    bool hitsContent(Point p) const override { return asset_->hits(p); }
    const Picture* asPicture() const override { return this; }

private:
    std::shared_ptr<const PictureAsset> asset_;
};

// Paints nothing but takes hits: the click area of a hotspot or a button.
class ClickArea : public DisplayObject {
public:
    enum class Shape { Rectangle, Ellipse };
    ClickArea(Rect area, Shape shape) : area_(area), shape_(shape) {}
    Rect contentBounds() const override { return area_; }
    bool hitsContent(Point p) const override;

private:
    Rect area_;
    Shape shape_;
};

struct TextFormat {
    std::string font = "font2";
    double size = 16;
    uint32_t color = 0x000000;  // 0xRRGGBB
    enum class Align { Left, Center, Right } align = Align::Left;
    bool bold = false;
};

// A partial format: only the fields it sets change a text field's format, so an empty one
// changes nothing.
struct TextFormatChange {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<TextFormat::Align> align;
    std::optional<bool> bold;
};

class TextField : public DisplayObject {
public:
    TextField(double width, double height) : width_(width), height_(height) { mouseEnabled = false; }

    const std::string& text() const { return text_; }
    void setText(std::string t);
    const TextFormat& format() const { return format_; }
    // Applies to the whole text, as setTextFormat does.
    void setTextFormat(const TextFormat& f);
    void setDefaultTextFormat(const TextFormat& f) { setTextFormat(f); }
    void applyFormat(const TextFormatChange& change);
    bool embedFonts = true;
    bool multiline = false;
    double width() const { return width_; }
    double height() const { return height_; }

    Rect contentBounds() const override { return {0, 0, width_, height_}; }
    bool hitsContent(Point p) const override { return contentBounds().contains(p); }
    bool isInteractive() const override { return true; }
    const TextField* asText() const override { return this; }

private:
    std::string text_;
    TextFormat format_;
    double width_, height_;
};

}  // namespace rt
