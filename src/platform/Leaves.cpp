/*
 * Draws SVG pictures into cached cairo surfaces and answers hit tests for the leaves of the
 * display tree. A picture takes its bounds from the text of its root tag where it can, and its
 * document is parsed on first use by Raster::document(), through which both painting and the hit
 * mask go. Raster::image() finds a surface for a scale or has make() draw one, and each surface
 * kept is counted in one RasterBudget shared by all pictures. A document that is not ready leaves
 * nothing cached, so the next call tries again.
 */
#include "Leaves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <tuple>
#include <unordered_set>

#include "RasterCache.h"
#include "Runtime.h"
#include "SvgRoot.h"

namespace rt {

void reportRenderProblem(const std::string& text) {
    if (Runtime::exists()) {
        Runtime::current().log.line(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

namespace {

constexpr int kMaxImagesPerPicture = 4;
// With 2 the rungs are ..., 1, 1.414, 2, 2.828, ...
constexpr double kStandInSteps = 2;  // ladder rungs per doubling of scale
constexpr int kMaxImageSide = 8192;
// At four bytes a pixel this is 64 MiB, a quarter of RasterBudget::kBytes.
constexpr double kMaxImagePixels = 4096.0 * 4096.0;
constexpr int kMinMaskSide = 64;  // keeps tiny view boxes precise enough to hit
constexpr int kMaxMaskSide = 1024;
constexpr uint8_t kHitAlpha = 26;  // just over 10% coverage
// An image's ink is found in tiles this many pixels wide, or twice as wide and so on while the
// tiles' runs number more than kMaxInkRuns; they are joined down to kMaxInkRects rectangles,
// and left out when those take in most of the image.
constexpr int kInkTile = 4;
constexpr size_t kMaxInkRuns = 64;
constexpr size_t kMaxInkRects = 12;
constexpr double kWholeInkShare = 0.9;

// ARGB32 keeps alpha in the top byte of a native 32-bit word, hence the shift by 24. Rows are
// found by stride, which may be longer than the pixels of a row.
bool fullyOpaque(cairo_surface_t* surface, int width, int height) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// Rectangles, in image pixels, that hold every pixel with any coverage: runs of tiles with ink,
// row by row, a run joined to the one above it when they line up, then joined down to a few.
// Null when they would take in the whole image.
std::shared_ptr<const std::vector<Rect>> inkRects(cairo_surface_t* surface, int width, int height) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Tests one tile, cut off at the right and bottom edges of the image, so sizes that are no
    // multiple of the tile need no padding.
    auto inked = [&](int x0, int y0, int tile) {
        for (int y = y0; y < std::min(height, y0 + tile); ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = x0; x < std::min(width, x0 + tile); ++x)
                if (row[x] >> 24) return true;
        }
        return false;
    };
    std::vector<Rect> rects;
    // Ends at the latest when one tile covers the image, which leaves a single run at most.
    for (int tile = kInkTile;; tile *= 2) {
        rects.clear();
        // Indices rather than pointers, because rects may reallocate as it grows.
        std::vector<size_t> above;  // the rectangles that the last row of tiles ended
        for (int y = 0; y < height; y += tile) {
            std::vector<size_t> here;
            for (int x = 0; x < width; x += tile) {
                if (!inked(x, y, tile)) continue;
                // The run swallows inked tiles to its right and leaves x on the last of them, so
                // the outer step goes on to the tile after it.
                int start = x;
                while (x + tile < width && inked(x + tile, y, tile)) x += tile;
                // Cut at the image edge: with width 10 and tiles of 4, a run from 4 to the end is
                // 6 wide, not 8.
                double runWidth = std::min(width, x + tile) - start;
                auto same = std::find_if(above.begin(), above.end(), [&](size_t i) {
                    return rects[i].x == start && rects[i].width == runWidth;
                });
                if (same != above.end()) {
                    // Grows the rectangle down to the bottom of this row of tiles; its top stays
                    // where the run first appeared.
                    rects[*same].height = std::min(height, y + tile) - rects[*same].y;
                    here.push_back(*same);
                } else {
                    here.push_back(rects.size());
                    rects.push_back({double(start), double(y), runWidth, double(std::min(height, y + tile) - y)});
                }
            }
            above = std::move(here);
        }
        if (rects.size() <= kMaxInkRuns) break;
    }
    joinRects(rects, kMaxInkRects);
    double inkArea = 0;
    for (const Rect& r : rects) inkArea += areaOf(r);
    // An image with no ink at all gives null too, so null does not by itself mean that the image
    // is full.
    if (rects.empty() || inkArea >= kWholeInkShare * width * height) return nullptr;
    return std::make_shared<const std::vector<Rect>>(std::move(rects));
}

// Alike to within single precision, in which librsvg reads the numbers.
bool sameBox(const Rect& a, const Rect& b) {
    // The tolerance is relative for large numbers and absolute below 1: 0.0008 at 800, but
    // 0.000001 at 0.5. A NaN on either side compares as different.
    auto near = [](double p, double q) { return std::abs(p - q) <= 1e-6 * std::max(1.0, std::abs(p)); };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height);
}

std::string boxText(const Rect& r) {
    char text[128];
    std::snprintf(text, sizeof text, "%g %g %g %g", r.x, r.y, r.width, r.height);
    return text;
}

// The user space the file's root element declares, read from its text.
std::optional<Rect> declaredUserSpaceOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened looks like one that declares no size; the PictureAsset
    // constructor then turns to SvgDocument::open().
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tag = svgRootTag(text);
    return tag ? declaredUserSpace(*tag) : std::nullopt;
}

// The smallest rung of the ladder at or above `scale`: drawn down by at most a factor of 1/sqrt(2).
double stepUp(double scale) { return std::exp2(std::ceil(std::log2(scale) * kStandInSteps) / kStandInSteps); }

}  // namespace

// Every live raster, so that the least recently drawn image of any picture can be freed.
struct RasterBudget {
    static constexpr size_t kBytes = size_t{256} << 20;

    // Not owned: a Raster enters itself when constructed and leaves when destroyed.
    std::unordered_set<PictureAsset::Raster*> rasters;
    size_t bytes = 0;
    // Counts uses, not time. One counter serves all pictures, so lastUse can be compared between
    // them.
    uint64_t clock = 0;

    static RasterBudget& get() {
        static auto* budget = new RasterBudget;  // never destroyed: assets may outlive statics
        return *budget;
    }

    static void drop(PictureAsset::Raster& raster, size_t index) {
        auto& images = raster.images_;
        get().bytes -= images[index].bytes();
        cairo_surface_destroy(images[index].surface);
        images.erase(images.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Frees the least recently used images until the budget holds, never the one just made.
    void trim(const cairo_surface_t* keep) {
        while (bytes > kBytes) {
            PictureAsset::Raster* owner = nullptr;
            size_t oldest = 0;
            for (auto* r : rasters)
                for (size_t i = 0; i < r->images_.size(); ++i) {
                    const auto& img = r->images_[i];
                    // The image to keep is known by its surface, since a drop in the same picture
                    // can change its index.
                    if (img.surface == keep) continue;
                    if (!owner || img.lastUse < owner->images_[oldest].lastUse) owner = r, oldest = i;
                }
            // Only the kept image is left; it stays even if it exceeds the budget alone, and
            // without this return the loop would not end.
            if (!owner) return;
            drop(*owner, oldest);
        }
    }
};

// The document may be null, in which case document() opens path_ when it is first needed. The
// budget holds this object's address, so it must not move.
PictureAsset::Raster::Raster(std::unique_ptr<SvgDocument> document, std::string path, Rect bounds)
    : document_(std::move(document)), path_(std::move(path)), bounds_(bounds) {
    RasterBudget::get().rasters.insert(this);
}

// Images go first, from the back so that nothing shifts, and each drop lowers the shared byte
// count. Leaving the set afterwards keeps trim() from reaching a dead raster.
PictureAsset::Raster::~Raster() {
    while (!images_.empty()) RasterBudget::drop(*this, images_.size() - 1);
    RasterBudget::get().rasters.erase(this);
}

SvgDocument* PictureAsset::Raster::document() {
    // A failed parse is remembered and not repeated, so its message is logged once and later calls
    // get null at once.
    if (document_ || parseFailure_) return document_.get();
    try {
        auto parsed = SvgDocument::open(path_);
        Rect read = parsed->userSpace();
        // Layout and hit tests already rely on bounds_, so a document that turns out to have
        // another user space is refused instead of being drawn out of place.
        if (!sameBox(read, bounds_))
            throw ContentError(path_ + ": its root element declares the user space " + boxText(bounds_) +
                               " but parses as " + boxText(read));
        document_ = std::move(parsed);
    } catch (const ContentError& e) {
        parseFailure_ = e.what();
        reportRenderProblem(std::string("content error: ") + e.what());
    }
    return document_.get();
}

SvgDocument::Paint PictureAsset::Raster::paintDocument(cairo_surface_t* target, double scaleX, double scaleY) {
    SvgDocument* document = this->document();
    if (!document) return SvgDocument::Paint::Failed;
    auto paint = document->paint(target, scaleX, scaleY);
    // A failure is logged once for each raster, however many scales are tried. It is still
    // returned, and callers keep the surface as it is, so the drawing is not attempted again for
    // that scale.
    if (paint == SvgDocument::Paint::Failed && !renderFailureReported_) {
        reportRenderProblem(path_ + ": cannot be drawn: " + document->failure());
        renderFailureReported_ = true;
    }
    return paint;
}

std::optional<PictureAsset::Raster::Image> PictureAsset::Raster::rasterise(RasterScale asked) {
    Image img;
    img.asked = asked;
    bool drawable = asked.x > 0 && asked.y > 0 && std::isfinite(asked.x) && std::isfinite(asked.y);
    if (drawable) {
        double w = bounds_.width * asked.x, h = bounds_.height * asked.y;
        // One factor for both axes keeps the proportions. A 100 x 50 picture at scale 100 would be
        // 10000 x 5000; the pixel limit gives 0.5793, the tightest of the three, and an image of
        // 5793 x 2897.
        double shrink = std::min({1.0, kMaxImageSide / w, kMaxImageSide / h, std::sqrt(kMaxImagePixels / (w * h))});
        img.scale = {asked.x * shrink, asked.y * shrink};
        // The small subtraction absorbs rounding noise: 100 * 1.1 comes out just above 110 and
        // would otherwise be rounded up to 111 pixels.
        img.width = std::max(1, static_cast<int>(std::ceil(bounds_.width * img.scale.x - 1e-6)));
        img.height = std::max(1, static_cast<int>(std::ceil(bounds_.height * img.scale.y - 1e-6)));
    } else {
        // A zero, negative or non-finite scale gets one transparent pixel and does not touch the
        // document.
        img.width = img.height = 1;
    }
    img.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    if (drawable && paintDocument(img.surface, img.scale.x, img.scale.y) == SvgDocument::Paint::NotReady) {
        // Image holds a bare cairo pointer, so a surface that is not handed on must be released
        // here.
        cairo_surface_destroy(img.surface);
        return std::nullopt;
    }
    img.opaque = drawable && fullyOpaque(img.surface, img.width, img.height);
    if (drawable && !img.opaque) img.ink = inkRects(img.surface, img.width, img.height);
    return img;
}

// Matches the scale asked for, not the one drawn at, so an image shrunk to the size limits is
// still found. A match counts as a use.
const PictureAsset::Raster::Image* PictureAsset::Raster::find(RasterScale asked) {
    for (auto& img : images_)
        if (img.asked == asked) {
            img.lastUse = ++RasterBudget::get().clock;
            return &img;
        }
    return nullptr;
}

const PictureAsset::Raster::Image& PictureAsset::Raster::make(RasterScale asked) {
    static const Image loading{};  // no scale: drawn as nothing until the document is ready
    auto rasterised = rasterise(asked);
    if (!rasterised) return loading;
    Image made = *rasterised;
    // Makes room before adding, so a picture holds at most four images even when the overall
    // budget has space.
    if (static_cast<int>(images_.size()) >= kMaxImagesPerPicture) {
        auto oldest = std::min_element(images_.begin(), images_.end(),
                                       [](const Image& a, const Image& b) { return a.lastUse < b.lastUse; });
        RasterBudget::drop(*this, static_cast<size_t>(oldest - images_.begin()));
    }
    auto& budget = RasterBudget::get();
    made.lastUse = ++budget.clock;
    budget.bytes += made.bytes();
    images_.push_back(made);
    // The new image is last in images_ and exempt from trimming, so back() below is still the one
    // just made. The reference holds only until images_ changes again.
    budget.trim(made.surface);
    return images_.back();
}

const PictureAsset::Raster::Image& PictureAsset::Raster::image(RasterScale scale, uint64_t frame, uint64_t drawer) {
    if (const Image* exact = find(scale)) return *exact;
    constexpr size_t kDrawersKept = 8;
    auto miss = std::find_if(misses_.begin(), misses_.end(), [&](const Miss& m) { return m.drawer == drawer; });
    if (miss == misses_.end()) {
        // New entries go to the end, so the front one has been tracked longest.
        if (misses_.size() == kDrawersKept) misses_.erase(misses_.begin());
        miss = misses_.insert(misses_.end(), Miss{drawer, {}, 0});
    }
    // Must be worked out before the entry is overwritten below. Frame 0 marks an entry that has
    // not yet recorded a miss.
    bool changing = miss->frame != 0 && miss->frame + 1 == frame && !(miss->scale == scale);
    miss->scale = scale;
    miss->frame = frame;
    if (!changing) return make(scale);
    RasterScale standIn{stepUp(scale.x), stepUp(scale.y)};
    if (const Image* near = find(standIn)) return *near;
    return make(standIn);
}

void PictureAsset::Raster::buildMask() {
    double longSide = std::max(bounds_.width, bounds_.height);
    // Scale 1 unless the longer side would leave 64 to 1024 pixels: a side of 16 gets scale 4, one
    // of 4096 gets 0.25.
    maskScale_ = std::clamp(1.0, kMinMaskSide / longSide, kMaxMaskSide / longSide);
    maskWidth_ = std::max(1, static_cast<int>(std::ceil(bounds_.width * maskScale_)));
    maskHeight_ = std::max(1, static_cast<int>(std::ceil(bounds_.height * maskScale_)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth_, maskHeight_);
    if (paintDocument(surface, maskScale_, maskScale_) == SvgDocument::Paint::NotReady) {
        cairo_surface_destroy(surface);
        return;  // no hits until it is ready
    }
    // Set even when painting failed; the mask then stays as painted and is not built again.
    maskBuilt_ = true;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Rows are packed without cairo's padding, so hits() can index by y * maskWidth_ + x.
    mask_.resize(static_cast<size_t>(maskWidth_) * maskHeight_);
    for (int y = 0; y < maskHeight_; ++y)
        std::copy_n(data + static_cast<size_t>(y) * stride, maskWidth_, mask_.begin() + static_cast<std::ptrdiff_t>(y) * maskWidth_);
    cairo_surface_destroy(surface);
}

bool PictureAsset::Raster::hits(Point local) {
    // Points outside are answered first, without parsing the document or building the mask.
    if (!bounds_.contains(local)) return false;
    if (!maskBuilt_) buildMask();
    if (!maskBuilt_) return false;
    // With bounds from -8, 16 wide, and a mask scale of 4, local x 0 falls in column 32. The clamp
    // keeps a point at the far edge within the last column.
    int x = std::clamp(static_cast<int>((local.x - bounds_.x) * maskScale_), 0, maskWidth_ - 1);
    int y = std::clamp(static_cast<int>((local.y - bounds_.y) * maskScale_), 0, maskHeight_ - 1);
    return mask_[static_cast<size_t>(y) * maskWidth_ + x] >= kHitAlpha;
}

PictureAsset::PictureAsset(std::string path) : path_(std::move(path)) {
    std::unique_ptr<SvgDocument> document;
    if (auto declared = declaredUserSpaceOf(path_)) {
        bounds_ = *declared;
    } else {
        document = SvgDocument::open(path_);
        bounds_ = document->userSpace();
    }
    const Rect& r = bounds_;
    // Written as a negation so that a NaN size fails as well.
    if (!(r.width > 0 && r.height > 0 && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
          std::isfinite(r.height)))
        throw ContentError(path_ + ": its size is empty");
    raster_ = std::make_unique<Raster>(std::move(document), path_, bounds_);
}

// Defined here, where Raster is complete, as unique_ptr needs in order to delete it.
PictureAsset::~PictureAsset() = default;

bool PictureAsset::hits(Point local) const { return raster_->hits(local); }

bool PictureAsset::parsed() const { return raster_->parsed(); }

std::optional<std::string> PictureAsset::parse() const {
    raster_->document();
    return raster_->parseFailure();
}

bool ClickArea::hitsContent(Point p) const {
    if (shape_ == Shape::Rectangle) return area_.contains(p);
    // Also keeps the divisions below from dividing by zero.
    if (area_.empty()) return false;
    Point c = area_.centre();
    // Scales the ellipse to a unit circle: in a 200 x 100 area at the origin, (170, 85) gives 0.7
    // and 0.7, whose squares add up to 0.98, a hit.
    double dx = (p.x - c.x) / (area_.width / 2), dy = (p.y - c.y) / (area_.height / 2);
    return dx * dx + dy * dy <= 1;
}

void TextField::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    contentChanged();
}

void TextField::setTextFormat(const TextFormat& f) {
    // The comparison covers just the fields listed here; one missing from the list could change
    // without contentChanged() being called.
    auto fields = [](const TextFormat& t) { return std::tie(t.font, t.size, t.color, t.align, t.bold); };
    if (fields(f) == fields(format_)) return;
    format_ = f;
    contentChanged();
}

// Works on a copy and hands it over once, so several changed fields cause a single
// contentChanged().
void TextField::applyFormat(const TextFormatChange& change) {
    TextFormat f = format_;
    if (change.font) f.font = *change.font;
    if (change.size) f.size = *change.size;
    if (change.color) f.color = *change.color;
    if (change.align) f.align = *change.align;
    if (change.bold) f.bold = *change.bold;
    setTextFormat(f);
}

}  // namespace rt
