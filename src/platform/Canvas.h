#pragma once
// Draws the display tree into a pixel buffer at any output size; both backends show its pixels.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "Geometry.h"
#include "StagePlacement.h"

namespace rt {

class Stage;
class Library;

class Canvas {
public:
    // Output size in pixels; the stage keeps its shape inside it (see StagePlacement).
    Canvas(const Library& library, int width, int height);
    ~Canvas();

    // Back to memory of its own, at this size.
    void resize(int width, int height);
    // Draws from now on into memory the caller keeps, such as a window's own surface: premultiplied
    // ARGB32 rows `stride` bytes apart. New memory is drawn whole at the next render. False, and the
    // canvas unchanged, when it cannot draw there.
    bool drawInto(uint32_t* pixels, int width, int height, int stride);
    int width() const;
    int height() const;
    const StagePlacement& placement() const;
    // Redraws what changed since the last call over the kept frame; false when nothing did.
    bool render(const Stage& stage);
    // The output rectangles the last render() drew; none when it drew nothing.
    const std::vector<PixelRect>& damage() const;
    // The pixels of the last frame: premultiplied ARGB32, one uint32_t per pixel, row by row.
    const uint32_t* pixels() const;
    int stride() const;  // bytes per row
    bool writePng(const std::filesystem::path& file) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
