#pragma once
// A picture's rasterisations, one per device scale, shared by every canvas within one memory budget.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Leaves.h"
#include "SvgDocument.h"

namespace rt {

// Goes to the runtime's log when there is one, else to stderr.
void reportRenderProblem(const std::string& text);

// Device pixels per user unit, along each axis of the picture.
struct RasterScale {
    double x = 0, y = 0;
    bool operator==(const RasterScale&) const = default;
};

struct PictureAsset::Raster {
    // The picture's bounds at `scale`: pixel (0, 0) is the bounds' top-left corner.
    struct Image {
        RasterScale scale;
        RasterScale asked;  // what it was made for: larger than `scale` when it had to shrink
        cairo_surface_t* surface = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // every pixel fully covered
        // Rectangles, in image pixels, outside which every pixel is fully transparent; null
        // when they are not worth telling from the whole image.
        std::shared_ptr<const std::vector<Rect>> ink;
        uint64_t lastUse = 0;
        size_t bytes() const { return static_cast<size_t>(width) * height * 4; }
    };

    // Without a document, the file is parsed on first need.
    Raster(std::unique_ptr<SvgDocument> document, std::string path, Rect bounds);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // The image to draw at `scale` in the canvas frame numbered `frame`, rasterised on a miss.
    // While the picture takes a new scale frame after frame (a tween, a window being resized)
    // it gets a stand-in at the next step up a coarse ladder of scales, which serves many
    // frames; the exact image comes once a scale holds for two frames. Draw an image with the
    // scale it reports; a picture whose document is still loading reports no scale. `drawer`
    // tells apart the pictures that show this file, so that two of them at two scales are not
    // taken for one picture changing its scale.
    const Image& image(RasterScale scale, uint64_t frame, uint64_t drawer = 0);
    bool hits(Point local);
    bool parsed() const { return document_ || parseFailure_; }
    // The document, parsed on first need; null when it cannot be parsed (logged when found).
    SvgDocument* document();
    const std::optional<std::string>& parseFailure() const { return parseFailure_; }
    size_t imageCount() const { return images_.size(); }
    // The image kept for exactly `asked`, if any, without counting it as used.
    const Image* held(RasterScale asked) const {
        auto it = std::find_if(images_.begin(), images_.end(), [&](const Image& i) { return i.asked == asked; });
        return it == images_.end() ? nullptr : &*it;
    }

private:
    friend struct RasterBudget;

    const Image* find(RasterScale asked);
    const Image& make(RasterScale asked);
    // Nothing when the document is not ready yet.
    std::optional<Image> rasterise(RasterScale asked);
    SvgDocument::Paint paintDocument(cairo_surface_t* target, double scaleX, double scaleY);
    void buildMask();

    std::unique_ptr<SvgDocument> document_;
    std::optional<std::string> parseFailure_;
    std::string path_;
    Rect bounds_;
    std::vector<Image> images_;
    // The last scale each drawer asked for that had no image, and when; the latest few drawers.
    struct Miss {
        uint64_t drawer = 0;
        RasterScale scale;
        uint64_t frame = 0;
    };
    std::vector<Miss> misses_;
    bool renderFailureReported_ = false;
    // Coverage at a fixed small resolution, for hit tests.
    std::vector<uint8_t> mask_;
    int maskWidth_ = 0, maskHeight_ = 0;
    double maskScale_ = 0;
    bool maskBuilt_ = false;
};

}  // namespace rt
