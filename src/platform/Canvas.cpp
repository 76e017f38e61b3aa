#include "Canvas.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "Blend.h"
#include "CanvasText.h"
#include "Damage.h"
#include "Library.h"
#include "RasterCache.h"
#include "Stage.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxOutputSide = 16384;
constexpr double kExact = 1e-6;
constexpr double kFlat = 1e-12;
constexpr double kTextGutter = 2;  // stage pixels around a field's text
constexpr double kGlowRadius = 3;  // device pixels
constexpr double kGlowAlpha = 0.35;
constexpr uint32_t kGlowColour = 0xfff3b0;
// Device pixels around a change: a glow's ring and the soft edge of a scaled picture; around a
// sharp one only what rounding its place to whole pixels may add.
constexpr double kDamageMargin = kGlowRadius + 2;
constexpr double kSharpDamageMargin = 1;
// Past this many separate rectangles fewer, larger ones are cheaper to clip and to show.
constexpr size_t kMaxDamageRects = 24;
// Device pixels around a text's ink that its glyphs' soft edges may reach.
constexpr double kInkMargin = 2;
// Parsing ahead within a small part of a 60 Hz frame keeps the splash's frames smooth.
constexpr auto kParseAheadBudget = std::chrono::milliseconds(3);

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The output area around all of `rects`; empty when there are none.
Rect around(const std::vector<PixelRect>& rects) {
    Rect all;
    for (const PixelRect& r : rects) all = all.united({double(r.x), double(r.y), double(r.width), double(r.height)});
    return all;
}

bool near(double v, double target) { return std::abs(v - target) < kExact; }

// Where a picture's image lands on the output: copied pixel for pixel when it is unturned and
// at its raster's scale, else filtered.
struct Placed {
    Matrix place;
    bool pixelExact = false;
    Rect onOutput;
};

Placed placed(const PictureAsset::Raster::Image& image, const Rect& bounds, const Matrix& toDevice) {
    Placed p;
    p.place = toDevice * Matrix{1 / image.scale.x, 0, 0, 1 / image.scale.y, bounds.x, bounds.y};
    const Matrix& m = p.place;
    p.pixelExact = near(m.b, 0) && near(m.c, 0) && near(std::abs(m.a), 1) && near(std::abs(m.d), 1);
    if (p.pixelExact) p.place = {std::copysign(1.0, m.a), 0, 0, std::copysign(1.0, m.d), std::round(m.tx), std::round(m.ty)};
    p.onOutput = p.place.applyBounds({0, 0, double(image.width), double(image.height)});
    return p;
}

RasterScale rasterScale(const Matrix& toDevice) {
    // Most objects are unturned: their lengths need no square root.
    auto length = [](double x, double y) { return y == 0 ? std::abs(x) : std::hypot(x, y); };
    return {length(toDevice.a, toDevice.b), length(toDevice.d, toDevice.c)};
}

PixelRect pixelsAround(const Rect& r) {
    int left = static_cast<int>(std::floor(r.x)), top = static_cast<int>(std::floor(r.y));
    return {left, top, static_cast<int>(std::ceil(r.right())) - left, static_cast<int>(std::ceil(r.bottom())) - top};
}

bool touch(const PixelRect& p, const PixelRect& q) {
    return p.x <= q.x + q.width && q.x <= p.x + p.width && p.y <= q.y + q.height && q.y <= p.y + p.height;
}

// Rectangles that overlap become one, so that no pixel is drawn twice in a frame; so do those
// that touch where one around both is no larger than the two. Past kMaxDamageRects those whose
// joining costs least join.
void merge(std::vector<PixelRect>& rects) {
    auto joins = [](const PixelRect& p, const PixelRect& q) {
        return overlap(p, q) || (touch(p, q) && areaOf(around(p, q)) <= areaOf(p) + areaOf(q));
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                if (!joins(rects[i], rects[j])) {
                    ++j;
                    continue;
                }
                rects[i] = around(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                j = i + 1;  // the grown one may now join those already passed
            }
    }
    joinRects(rects, kMaxDamageRects);
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

void setColour(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

bool hasGlow(const DisplayObject& o) {
    return std::find(o.filters().begin(), o.filters().end(), "glow") != o.filters().end();
}

// Font faces live as long as the process: cairo may keep one in its caches past any canvas,
// and each owns its FreeType face. Null for a file that is not a font (reported once).
cairo_font_face_t* fontFace(const fs::path& file, bool bold) {
    static FT_Library freetype = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    static auto* faces = new std::map<std::pair<std::string, bool>, cairo_font_face_t*>;
    auto key = std::make_pair(file.string(), bold);
    auto it = faces->find(key);
    if (it != faces->end()) return it->second;
    FT_Face ft = nullptr;
    cairo_font_face_t* face = nullptr;
    if (freetype && FT_New_Face(freetype, file.c_str(), 0, &ft) == 0) {
        face = cairo_ft_font_face_create_for_ft_face(ft, 0);
        static const cairo_user_data_key_t ownsFace{};
        cairo_font_face_set_user_data(face, &ownsFace, ft, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
        if (bold) cairo_ft_font_face_set_synthesize(face, CAIRO_FT_SYNTHESIZE_BOLD);
    } else {
        reportRenderProblem(file.string() + ": cannot be read as a font; its text is not drawn");
    }
    (*faces)[key] = face;
    return face;
}

}  // namespace

std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char lead = byte(i);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        bool ok = length > 0 && i + length <= text.size();
        uint32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (size_t k = 1; ok && k < length; ++k) {
            ok = (byte(i + k) & 0xc0) == 0x80;
            code = (code << 6) | (byte(i + k) & 0x3f);
        }
        // Overlong forms, surrogates and values past Unicode are not well formed either.
        static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && code >= smallest[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        if (ok) {
            out.append(text, i, length);
            i += length;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

std::vector<std::string> layoutLines(const std::string& text, double width, bool multiline,
                                     const std::function<double(const std::string&)>& measure) {
    std::vector<std::string> paragraphs(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch != '\n' && ch != '\r') {
            paragraphs.back() += ch;
            continue;
        }
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (multiline) paragraphs.emplace_back();
        else paragraphs.back() += ' ';
    }
    if (!multiline) return paragraphs;
    std::vector<std::string> lines;
    for (auto& paragraph : paragraphs) {
        std::string line;
        size_t start = 0;
        bool first = true;
        while (start <= paragraph.size()) {
            size_t end = paragraph.find(' ', start);
            if (end == std::string::npos) end = paragraph.size();
            std::string word = paragraph.substr(start, end - start);
            if (first) {
                line = word;
                first = false;
            } else if (std::string longer = line + ' ' + word; measure(longer) <= width) {
                line = std::move(longer);
            } else {
                lines.push_back(line);
                line = word;
            }
            start = end + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

struct Canvas::Impl {
    const Library& library;
    int width = 0, height = 0;
    StagePlacement placement;
    cairo_surface_t* surface = nullptr;
    uint32_t* external = nullptr;  // the memory drawn into when the caller keeps it
    cairo_font_options_t* fontOptions = cairo_font_options_create();

    // The last frame: only what changed is drawn again while the size and the stage stay.
    bool drawn = false;
    uint64_t drawnRevision = 0;
    uint64_t drawnWhole = 0;
    const Stage* drawnStage = nullptr;
    DamageTracker tracker;
    std::vector<PixelRect> damage;
    // Where the picture being drawn pixel for pixel puts its ink, found once for the ink test and
    // the blend; kept to spare an allocation a picture.
    std::vector<PixelRect> inked;
    // Pictures the last frame drew from a stand-in image, drawn again once the exact one comes.
    std::vector<Rect> standIns;
    // The opaque picture over the whole stage that hides what is drawn before it, if any.
    const DisplayObject* cover = nullptr;
    bool coverReached = false;
    size_t subtreeAt = 0;  // where the frame's walk is in the damage walk's subtrees
    // How each text last laid out lies, in its own space, while its text, format, box and scale
    // stay: its lines, and where their glyphs put ink.
    struct TextLine {
        std::string text;
        double x = 0, baseline = 0;
    };
    struct TextInk {
        uint64_t revision = 0;
        Rect box;
        bool multiline = false;
        RasterScale scale;
        Rect ink;
        std::vector<TextLine> lines;
    };
    std::unordered_map<uint64_t, TextInk> inks;
    // Texts are measured on a context of their own, outside any frame.
    cairo_surface_t* measuringSurface = nullptr;
    cairo_t* measuring = nullptr;

    // While drawing a frame. Cairo's context is made on first need: a frame drawn by blends alone
    // makes none.
    cairo_t* cr = nullptr;
    uint64_t frame = 0;  // counts the frames of every canvas, drawn or kept, for the raster cache
    bool backgroundPending = false;
    int openGroups = 0;
    int openClips = 0;
    cairo_status_t lastStatus = CAIRO_STATUS_SUCCESS;  // reported once while it lasts

    Impl(const Library& lib, int w, int h) : library(lib) {
        // Unhinted metrics keep line breaks the same at every window size.
        cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
        allocate(w, h);
    }
    ~Impl() {
        if (measuring) cairo_destroy(measuring);
        if (measuringSurface) cairo_surface_destroy(measuringSurface);
        cairo_surface_destroy(surface);
        cairo_font_options_destroy(fontOptions);
    }

    void allocate(int w, int h) {
        w = std::clamp(w, 1, kMaxOutputSide);
        h = std::clamp(h, 1, kMaxOutputSide);
        use(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), nullptr, w, h);
    }

    void use(cairo_surface_t* next, uint32_t* memory, int w, int h) {
        if (surface) cairo_surface_destroy(surface);
        surface = next;
        external = memory;
        width = w;
        height = h;
        placement = StagePlacement::fit(library.stage().width, library.stage().height, width, height);
        drawn = false;
        prepared = 0;
    }

    // Pictures rasterised ahead rather than in the frame that first shows them, one a frame once
    // the first frame is out, which needs none of them: first those a clip asked for, at the scale
    // drawObject reaches down the same path, then those drawn at their own size on the stage. One
    // already made takes no frame. Then the pictures nothing has drawn yet are parsed, a few a frame.
    size_t prepared = 0;
    void prepareNext() {
        if (!drawn) return;
        while (auto ahead = library.takeAhead()) {
            Matrix toDevice = placement.toOutput();
            for (const Matrix& m : ahead->path) toDevice = toDevice * m;
            if (rasteriseFor(*ahead->picture, toDevice)) return;
        }
        const auto& prepare = library.stage().prepare;
        while (prepared < prepare.size())
            if (auto picture = library.loadedPicture(prepare[prepared++]);
                picture && rasteriseFor(*picture, placement.toOutput()))
                return;
        library.parseAhead(kParseAheadBudget);
    }

    // Makes the image a frame drawn through `toDevice` asks for; false when it is made already.
    static bool rasteriseFor(const PictureAsset& picture, const Matrix& toDevice) {
        RasterScale scale = rasterScale(toDevice);
        auto& raster = picture.raster();
        if (raster.held(scale)) return false;
        raster.image(scale, 0);
        return true;
    }

    // Draws the frame within `damage`, or whole when it is empty.
    void drawFrame(const Stage& stage);
    std::vector<PixelRect> damageOnOutput(const std::vector<DamageTracker::Change>& onStage,
                                          const std::vector<Rect>& onOutput) const;
    void takeFilteredWhole(std::vector<PixelRect>& rects) const;
    Rect inkWithin(const TextField& text, const Matrix& toDevice) const;
    const TextInk* knownInk(const TextField& text, const Matrix& toDevice) const;
    bool setFont(cairo_t* context, const TextFormat& format) const;
    const TextInk& layOut(cairo_t* context, const TextField& t, const Matrix& toDevice);
    Rect measuredInk(const TextField& t, const Matrix& toDevice);
    void forgetTextsGone();
    bool inDamage(const Rect& onOutput) const;
    void findInk(const PictureAsset::Raster::Image& image, const Matrix& place);
    bool inkInDamage(const PictureAsset::Raster::Image& image) const;
    PixelRect stageInPixels() const;
    bool replacesStage(const Placed& p, const PictureAsset::Raster::Image& image) const;
    bool coversStage(const DamageTracker::Painted& p) const;
    void describe(DamageTracker::Painted& p);
    void openContext();
    void clipToFrame();
    void paintBackground();
    // The output beyond the stage, where the output has another shape than the stage.
    bool hasBands() const;
    void paintBands();
    void drawObject(const DisplayObject& o, const Matrix& parentToDevice, double parentAlpha, const Rect& area);
    void drawVisible(const DisplayObject& o, const Matrix& parentToDevice, double parentAlpha, const Rect& area);
    void drawSubtree(const DisplayObject& o, const Matrix& toDevice, double alpha, const Rect& area);
    void drawChildren(const DisplayObject& o, const Matrix& toDevice, double alpha, const Rect& area);
    void drawGlowing(const DisplayObject& o, const Matrix& toDevice, double alpha, const Rect& area);
    void drawPicture(const Picture& p, const Matrix& toDevice, double alpha, const Rect& area);
    void blendPicture(const PictureAsset::Raster::Image& image, const Matrix& place, BlendOp op, double alpha);
    void drawText(const TextField& t, const Matrix& toDevice, double alpha, const Rect& area);
    bool pushGroup(const DisplayObject& o, const Matrix& toDevice, const Rect& area, double margin, Rect& box);
    cairo_pattern_t* popGroup();
};

void Canvas::Impl::drawFrame(const Stage& stage) {
    backgroundPending = true;
    openGroups = openClips = 0;
    subtreeAt = 0;
    const Rect& area = placement.area;
    if (damage.empty() && hasBands()) paintBands();
    Rect cull = damage.empty() ? area : around(damage);
    Matrix toOutput = placement.toOutput();
    if (toOutput.finite() && toOutput.a > 0) drawObject(stage, toOutput, 1, cull);
    paintBackground();
    // An error spoils only the rest of its frame: the context goes with it.
    cairo_status_t status = cr ? cairo_status(cr) : CAIRO_STATUS_SUCCESS;
    if (status != CAIRO_STATUS_SUCCESS && status != lastStatus)
        reportRenderProblem(std::string("frame drawn with an error: ") + cairo_status_to_string(status));
    lastStatus = status;
    if (cr) cairo_destroy(cr);
    cr = nullptr;
    cairo_surface_flush(surface);
}

bool Canvas::Impl::replacesStage(const Placed& p, const PictureAsset::Raster::Image& image) const {
    const Rect& area = placement.area;
    return p.pixelExact && image.opaque && p.onOutput.x <= area.x && p.onOutput.y <= area.y &&
           p.onOutput.right() >= area.right() && p.onOutput.bottom() >= area.bottom();
}

// Judged by the image already made for it: a picture not rasterised yet hides nothing this frame.
bool Canvas::Impl::coversStage(const DamageTracker::Painted& p) const {
    const Rect stage{0, 0, placement.stageWidth, placement.stageHeight};
    if (p.context != 0 || p.alpha < 1 || p.bounds.width < stage.width || p.bounds.height < stage.height) return false;
    auto* picture = p.object->asPicture();
    if (!picture) return false;
    Matrix toDevice = placement.toOutput() * p.toStage;
    const auto* image = picture->asset().raster().held(rasterScale(toDevice));
    if (!image || !(image->scale.x > 0 && image->scale.y > 0)) return false;
    return replacesStage(placed(*image, picture->asset().bounds(), toDevice), *image);
}

// A text is sharp: it is drawn inside its box, and its glyphs' ink is measured. A picture is when
// its image is copied pixel for pixel, and then its image's ink lands on whole output pixels.
void Canvas::Impl::describe(DamageTracker::Painted& p) {
    if (p.filtered) return;
    auto* picture = p.object->asPicture();
    Matrix toDevice = placement.toOutput() * p.toStage;
    if (!picture) {
        auto* text = p.object->asText();
        p.sharp = text != nullptr;
        if (!text) return;
        p.ink = std::make_shared<const std::vector<Rect>>(std::vector<Rect>{measuredInk(*text, toDevice)});
        p.inkToOutput = toDevice;
        return;
    }
    const auto* image = picture->asset().raster().held(rasterScale(toDevice));
    if (!image || !(image->scale.x > 0 && image->scale.y > 0)) return;
    Placed at = placed(*image, picture->asset().bounds(), toDevice);
    p.sharp = at.pixelExact;
    if (!p.sharp) return;
    p.ink = image->ink;
    p.inkToOutput = at.place;
}

std::vector<PixelRect> Canvas::Impl::damageOnOutput(const std::vector<DamageTracker::Change>& onStage,
                                                    const std::vector<Rect>& onOutput) const {
    Matrix toOutput = placement.toOutput();
    std::vector<PixelRect> out;
    auto add = [&](const Rect& r, bool sharp) {
        Rect clipped = grown(r, sharp ? kSharpDamageMargin : kDamageMargin).intersected(placement.area);
        if (!clipped.empty()) out.push_back(pixelsAround(clipped));
    };
    for (const auto& c : onStage) {
        if (!c.ink) {
            add(toOutput.applyBounds(c.area), c.sharp);
            continue;
        }
        // Ink lands on whole pixels: it needs no margin, only the cut of the change's clips.
        Rect within = grown(toOutput.applyBounds(c.area), kSharpDamageMargin).intersected(placement.area);
        for (const Rect& r : *c.ink)
            if (Rect inked = c.inkToOutput.applyBounds(r).intersected(within); !inked.empty())
                out.push_back(pixelsAround(inked));
    }
    for (const Rect& r : onOutput) add(r, false);
    merge(out);
    takeFilteredWhole(out);
    return out;
}

// A picture drawn through a filter (turned, or at a scale other than its raster's) comes out as
// in a whole frame only when it is drawn whole: pixman steps the source position across the area
// it draws. Text cut by a clip can lose a row of its glyphs' edges. A glow lights the damage from
// pixels around it, which must be drawn in the same frame. A rectangle that reaches into any of
// them, or a glow's ring, grows to take all of it.
void Canvas::Impl::takeFilteredWhole(std::vector<PixelRect>& rects) const {
    Matrix toOutput = placement.toOutput(), toStage = toOutput.inverted();
    for (bool grew = true; grew;) {
        grew = false;
        // On the stage, around all of the damage: most painted objects lie far from it.
        Rect nearDamage = toStage.applyBounds(grown(around(rects), kDamageMargin + 2));
        for (const auto& p : tracker.painted()) {
            // Copied pixel for pixel, a picture comes out the same however little of it is drawn:
            // the rule below, known already without the geometry.
            if ((p.sharp && p.picture) || !p.bounds.intersects(nearDamage)) continue;
            PixelRect box;
            auto reaches = [&](const Rect& onStage) {
                double margin = p.filtered ? kDamageMargin : 1;
                Rect onOutput = grown(toOutput.applyBounds(onStage), margin).intersected(placement.area);
                box = pixelsAround(onOutput);
                return !onOutput.empty() &&
                       std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) { return touch(r, box); });
            };
            if (!reaches(p.bounds)) continue;
            auto* picture = p.object->asPicture();
            Matrix m = toOutput * p.toStage;
            if (picture && !p.filtered && near(m.b, 0) && near(m.c, 0) && picture->asset().raster().held(rasterScale(m)))
                continue;
            auto* text = p.object->asText();
            if (text && !reaches(p.bounds.intersected(p.toStage.applyBounds(inkWithin(*text, m))))) continue;
            for (auto& r : rects) {
                if (!touch(r, box) || around(r, box) == r) continue;
                r = around(r, box);
                grew = true;
            }
        }
        if (grew) merge(rects);
    }
}

// Where a text's glyphs lay when it was last drawn as it is; its box when it was not.
Rect Canvas::Impl::inkWithin(const TextField& text, const Matrix& toDevice) const {
    const TextInk* ink = knownInk(text, toDevice);
    return ink ? ink->ink : text.contentBounds();
}

const Canvas::Impl::TextInk* Canvas::Impl::knownInk(const TextField& text, const Matrix& toDevice) const {
    auto it = inks.find(text.serial());
    if (it == inks.end()) return nullptr;
    const TextInk& ink = it->second;
    bool same = ink.revision == text.contentRevision() && ink.multiline == text.multiline &&
                ink.box == text.contentBounds() && ink.scale == rasterScale(toDevice);
    return same ? &ink : nullptr;
}

// Keeps the ink only of the texts still painted, once those gone outnumber them.
void Canvas::Impl::forgetTextsGone() {
    const auto& painted = tracker.painted();
    if (inks.size() <= 2 * painted.size()) return;
    std::unordered_map<uint64_t, TextInk> kept;
    for (const auto& p : painted)
        if (auto it = inks.find(p.serial); it != inks.end()) kept.insert(*it);
    inks = std::move(kept);
}

// Whether what is drawn within `onOutput` may reach the damage, with a glow around it or the soft
// edge of a filtered picture.
bool Canvas::Impl::inDamage(const Rect& onOutput) const {
    if (damage.empty()) return true;
    PixelRect box = pixelsAround(grown(onOutput, kDamageMargin));
    return std::any_of(damage.begin(), damage.end(), [&](const PixelRect& r) { return overlap(r, box); });
}

PixelRect Canvas::Impl::stageInPixels() const {
    const Rect& area = placement.area;
    return {int(area.x), int(area.y), int(area.width), int(area.height)};
}

// Where a picture copied pixel for pixel puts ink on the output, cut to the stage: its ink's
// rectangles, which never overlap, or its whole box where it keeps none.
void Canvas::Impl::findInk(const PictureAsset::Raster::Image& image, const Matrix& place) {
    PixelRect stage = stageInPixels();
    inked.clear();
    if (!image.ink) {
        inked.push_back(intersection(pixelsAround(place.applyBounds({0, 0, double(image.width), double(image.height)})), stage));
        return;
    }
    for (const Rect& r : *image.ink) inked.push_back(intersection(pixelsAround(place.applyBounds(r)), stage));
}

// Whether a picture copied pixel for pixel puts any ink in the damage: where it has none,
// drawing it leaves every pixel as it was. (Ink within a glow's reach of the damage is in it.)
bool Canvas::Impl::inkInDamage(const PictureAsset::Raster::Image& image) const {
    if (damage.empty() || !image.ink) return true;
    return std::any_of(inked.begin(), inked.end(), [&](const PixelRect& piece) {
        return std::any_of(damage.begin(), damage.end(), [&](const PixelRect& d) { return overlap(d, piece); });
    });
}

void Canvas::Impl::openContext() {
    if (cr) return;
    cr = cairo_create(surface);
    clipToFrame();
}

// The stage's area, narrowed to the damage when only that is drawn.
void Canvas::Impl::clipToFrame() {
    const Rect& area = placement.area;
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    if (damage.empty()) return;
    for (const PixelRect& r : damage) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
}

// The stage's background goes down just before the first thing drawn that does not cover the stage.
void Canvas::Impl::paintBackground() {
    if (!backgroundPending) return;
    backgroundPending = false;
    openContext();
    cairo_save(cr);
    cairo_identity_matrix(cr);  // the frame's clip is in output pixels, whatever is being drawn
    cairo_reset_clip(cr);
    clipToFrame();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setColour(cr, library.stage().background, 1);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool Canvas::Impl::hasBands() const {
    const Rect& area = placement.area;
    return area.x > 0 || area.y > 0 || area.right() < width || area.bottom() < height;
}

void Canvas::Impl::paintBands() {
    const Rect& area = placement.area;
    openContext();
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setColour(cr, library.stage().background, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A subtree the damage walk met, none of whose paint falls in the damage, is passed over whole.
void Canvas::Impl::drawObject(const DisplayObject& o, const Matrix& parentToDevice, double parentAlpha,
                              const Rect& area) {
    if (!o.visible() || !(o.alpha() > 0)) return;
    auto subtrees = tracker.subtrees();
    if (o.children().empty() || subtreeAt >= subtrees.size() || subtrees[subtreeAt].serial != o.serial()) {
        drawVisible(o, parentToDevice, parentAlpha, area);
        return;
    }
    const DamageTracker::Subtree& met = subtrees[subtreeAt++];
    Rect onOutput = placement.toOutput().applyBounds(met.area);
    // The damage test's margin takes in a glow around the paint.
    if (onOutput.intersects(area) && inDamage(onOutput)) drawVisible(o, parentToDevice, parentAlpha, area);
    subtreeAt = met.end;
}

void Canvas::Impl::drawVisible(const DisplayObject& o, const Matrix& parentToDevice, double parentAlpha,
                               const Rect& area) {
    if (cover && !coverReached && !o.contains(cover)) return;
    Matrix toDevice = parentToDevice * o.localMatrix();
    // A subtree scaled flat shows nothing, and its matrix could not be inverted for drawing.
    if (!toDevice.finite() || !(std::abs(toDevice.a * toDevice.d - toDevice.b * toDevice.c) > kFlat)) return;
    double alpha = parentAlpha * std::min(1.0, o.alpha());
    const auto& clipRect = o.clipRect();
    Rect visibleArea = clipRect ? area.intersected(toDevice.applyBounds(*clipRect)) : area;
    if (visibleArea.empty()) return;
    if (clipRect) {
        openContext();
        cairo_save(cr);
        setMatrix(cr, toDevice);
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_identity_matrix(cr);
        cairo_clip(cr);
        ++openClips;
    }
    if (hasGlow(o)) drawGlowing(o, toDevice, alpha, visibleArea);
    else drawSubtree(o, toDevice, alpha, visibleArea);
    if (clipRect) {
        --openClips;
        cairo_restore(cr);
    }
}

void Canvas::Impl::drawSubtree(const DisplayObject& o, const Matrix& toDevice, double alpha, const Rect& area) {
    if (&o == cover) coverReached = true;
    if (auto* picture = o.asPicture()) drawPicture(*picture, toDevice, alpha, area);
    else if (auto* text = o.asText()) drawText(*text, toDevice, alpha, area);
    drawChildren(o, toDevice, alpha, area);
}

// Opens a group clipped to the subtree's device bounds (grown by `margin`); false when none of
// it is in view. `box` is the group's area.
bool Canvas::Impl::pushGroup(const DisplayObject& o, const Matrix& toDevice, const Rect& area, double margin,
                             Rect& box) {
    box = area.intersected(grown(toDevice.applyBounds(o.getBounds(&o)), margin));
    if (box.empty()) return false;
    paintBackground();
    openContext();
    double left = std::floor(box.x), top = std::floor(box.y);
    cairo_save(cr);
    cairo_rectangle(cr, left, top, std::ceil(box.right()) - left, std::ceil(box.bottom()) - top);
    cairo_clip(cr);
    cairo_push_group(cr);
    ++openGroups;
    return true;
}

// Closes the group; the caller paints the pattern, destroys it and restores.
cairo_pattern_t* Canvas::Impl::popGroup() {
    --openGroups;
    return cairo_pop_group(cr);
}

void Canvas::Impl::drawChildren(const DisplayObject& o, const Matrix& toDevice, double alpha, const Rect& area) {
    const auto& children = o.children();
    // Alpha passes down to a lone child; overlapping children fade as one.
    int painted = 0;
    if (alpha < 1)
        for (auto& c : children) painted += c->visible() && c->alpha() > 0;
    if (painted < 2) {
        for (auto& c : children) drawObject(*c, toDevice, alpha, area);
        return;
    }
    Rect box;
    if (!pushGroup(o, toDevice, area, 0, box)) return;
    for (auto& c : children) drawObject(*c, toDevice, 1, box);
    cairo_pattern_t* group = popGroup();
    cairo_set_source(cr, group);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(group);
    cairo_restore(cr);
}

// A soft light ring: the subtree's coverage stamped around it in a light colour, the subtree on top.
void Canvas::Impl::drawGlowing(const DisplayObject& o, const Matrix& toDevice, double alpha, const Rect& area) {
    Rect box;
    if (!pushGroup(o, toDevice, area, kGlowRadius, box)) return;
    drawSubtree(o, toDevice, 1, box);
    cairo_pattern_t* content = popGroup();
    cairo_matrix_t placed;
    cairo_pattern_get_matrix(content, &placed);
    setColour(cr, kGlowColour, kGlowAlpha * alpha);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            cairo_matrix_t shifted = placed;
            cairo_matrix_translate(&shifted, -dx * kGlowRadius, -dy * kGlowRadius);
            cairo_pattern_set_matrix(content, &shifted);
            cairo_mask(cr, content);
        }
    cairo_pattern_set_matrix(content, &placed);
    cairo_set_source(cr, content);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(content);
    cairo_restore(cr);
}

void Canvas::Impl::drawPicture(const Picture& p, const Matrix& toDevice, double alpha, const Rect& area) {
    Rect bounds = p.asset().bounds();
    Rect onDevice = toDevice.applyBounds(bounds);
    if (!onDevice.intersects(area) || !inDamage(onDevice)) return;
    // Rasterised at the scale it is drawn, so that unrotated it is copied pixel for pixel.
    RasterScale scale = rasterScale(toDevice);
    const auto& image = p.asset().raster().image(scale, frame, p.serial());
    if (!(image.scale.x > 0 && image.scale.y > 0)) return;
    auto [place, pixelExact, onOutput] = placed(image, bounds, toDevice);
    if (pixelExact) {
        findInk(image, place);
        if (!inkInDamage(image)) return;
    }
    // An opaque picture over the whole stage replaces what is there, background included.
    bool replacesAll = alpha >= 1 && openGroups == 0 && openClips == 0 && replacesStage({place, pixelExact, onOutput}, image);
    if (!(image.asked == scale)) standIns.push_back(onOutput);
    bool straight = pixelExact && place.a > 0 && place.d > 0 && openGroups == 0 && openClips == 0;
    // Copied straight, an opaque picture (as one that replaces the stage) comes out the same as
    // drawn over what is under it, and one that holds all of the damage leaves none of the
    // background showing.
    bool opaqueCopy = straight && image.opaque && alpha >= 1;
    PixelRect covered{int(place.tx), int(place.ty), image.width, image.height};
    bool hidesDamage = opaqueCopy && !damage.empty() && std::all_of(damage.begin(), damage.end(), [&](const PixelRect& r) {
        return intersection(r, covered) == r;
    });
    if (replacesAll || hidesDamage) backgroundPending = false;
    else paintBackground();
    if (straight) {
        blendPicture(image, place, opaqueCopy ? BlendOp::Copy : BlendOp::Over, alpha);
        return;
    }
    openContext();
    setMatrix(cr, place);
    cairo_set_source_surface(cr, image.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), pixelExact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    if (replacesAll) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else if (alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_identity_matrix(cr);
}

// Straight onto the surface where findInk found ink, within the frame's clip, as cairo would draw
// it: each of a frame's many small paints would otherwise take cairo's whole way down to pixman.
void Canvas::Impl::blendPicture(const PictureAsset::Raster::Image& image, const Matrix& place, BlendOp op,
                                double alpha) {
    auto* sourceData = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image.surface));
    if (!sourceData) return;
    cairo_surface_flush(surface);
    ConstPixels source{sourceData, image.width, image.height, cairo_image_surface_get_stride(image.surface)};
    Pixels target{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)), width, height,
                  cairo_image_surface_get_stride(surface)};
    PixelRect stage = stageInPixels();
    int x = int(place.tx), y = int(place.ty);
    uint8_t mask = maskOfAlpha(alpha);
    // Beyond its ink the picture leaves every pixel as it is. Neither the ink's rectangles nor the
    // damage's overlap, so no pixel is drawn twice.
    PixelRect drawn;
    auto draw = [&](const PixelRect& area) {
        for (const PixelRect& piece : inked) {
            if (!overlap(piece, area)) continue;
            PixelRect done = blend(op, source, x, y, mask, target, intersection(piece, area));
            if (done.width > 0) drawn = drawn.width > 0 ? around(drawn, done) : done;
        }
    };
    if (damage.empty()) draw(stage);
    for (const PixelRect& r : damage) draw(r);
    if (drawn.width > 0) cairo_surface_mark_dirty_rectangle(surface, drawn.x, drawn.y, drawn.width, drawn.height);
}

// False when the format names no font that can be read, nor does the fallback.
bool Canvas::Impl::setFont(cairo_t* context, const TextFormat& format) const {
    fs::path file = library.fontFile(format.font);
    if (file.empty()) file = library.fontFile("font2");
    cairo_font_face_t* face = file.empty() ? nullptr : fontFace(file, format.bold);
    if (!face) return false;
    cairo_set_font_face(context, face);
    cairo_set_font_size(context, format.size);
    cairo_set_font_options(context, fontOptions);
    return true;
}

// Lays the text's lines out in its box with its font set on `context`, which holds `toDevice`,
// and keeps them; none when there is nothing to draw.
const Canvas::Impl::TextInk& Canvas::Impl::layOut(cairo_t* context, const TextField& t, const Matrix& toDevice) {
    const TextFormat& format = t.format();
    Rect box = t.contentBounds();
    RasterScale scale = rasterScale(toDevice);
    TextInk& kept = inks[t.serial()];
    kept = {t.contentRevision(), box, t.multiline, scale, {}, {}};
    if (t.text().empty() || box.empty() || !(format.size > 0 && std::isfinite(format.size)) ||
        !setFont(context, format))
        return kept;
    cairo_font_extents_t font;
    cairo_font_extents(context, &font);
    auto advance = [&](const std::string& s) {
        cairo_text_extents_t e;
        cairo_text_extents(context, s.c_str(), &e);
        return e.x_advance;
    };
    double room = box.width - 2 * kTextGutter;
    double baseline = kTextGutter + font.ascent;
    Rect ink;
    for (auto& line : layoutLines(validUtf8(t.text()), room, t.multiline, advance)) {
        if (baseline - font.ascent >= box.height) break;
        cairo_text_extents_t e;
        cairo_text_extents(context, line.c_str(), &e);
        double x = kTextGutter;
        if (format.align != TextFormat::Align::Left) {
            double spare = room - e.x_advance;
            x += format.align == TextFormat::Align::Center ? spare / 2 : spare;
        }
        ink = ink.united({x + e.x_bearing, baseline + e.y_bearing, e.width, e.height});
        kept.lines.push_back({std::move(line), x, baseline});
        baseline += font.height;
    }
    // The margin is in device pixels: its size in the text's own units follows the drawn scale.
    if (!(scale.x > 0 && scale.y > 0)) {
        kept.ink = box;
        return kept;
    }
    Rect reach{ink.x - kInkMargin / scale.x, ink.y - kInkMargin / scale.y, ink.width + 2 * kInkMargin / scale.x,
               ink.height + 2 * kInkMargin / scale.y};
    kept.ink = kept.lines.empty() ? Rect{} : reach.intersected(box);
    return kept;
}

// Laid out on a context of its own before the frame, a text that changes draws again only where
// its glyphs were and are.
Rect Canvas::Impl::measuredInk(const TextField& t, const Matrix& toDevice) {
    if (const TextInk* known = knownInk(t, toDevice)) return known->ink;
    if (!measuring) {
        measuringSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        measuring = cairo_create(measuringSurface);
    }
    cairo_save(measuring);
    setMatrix(measuring, toDevice);
    Rect ink = layOut(measuring, t, toDevice).ink;
    cairo_restore(measuring);
    return ink;
}

void Canvas::Impl::drawText(const TextField& t, const Matrix& toDevice, double alpha, const Rect& area) {
    Rect box = t.contentBounds();
    Rect onDevice = toDevice.applyBounds(box);
    // Most texts were laid out when the damage was found; a whole frame lays them out here.
    const TextInk* known = knownInk(t, toDevice);
    if (!onDevice.intersects(area) || !inDamage(toDevice.applyBounds(known ? known->ink : box))) return;
    openContext();
    cairo_save(cr);
    setMatrix(cr, toDevice);
    const TextInk& laidOut = known ? *known : layOut(cr, t, toDevice);  // laying out sets the font
    if (!laidOut.lines.empty() && (!known || setFont(cr, t.format()))) {
        paintBackground();
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_clip(cr);
        setColour(cr, t.format().color, alpha);
        for (const auto& line : laidOut.lines) {
            cairo_move_to(cr, line.x, line.baseline);
            cairo_show_text(cr, line.text.c_str());
        }
    }
    cairo_restore(cr);
}

Canvas::Canvas(const Library& library, int width, int height)
    : impl_(std::make_unique<Impl>(library, width, height)) {}

Canvas::~Canvas() = default;

void Canvas::resize(int width, int height) {
    if (width == impl_->width && height == impl_->height && !impl_->external) return;
    impl_->allocate(width, height);
}

bool Canvas::drawInto(uint32_t* pixels, int width, int height, int stride) {
    auto& s = *impl_;
    if (pixels == s.external && width == s.width && height == s.height && stride == this->stride()) return true;
    bool fits = pixels && width >= 1 && height >= 1 && width <= kMaxOutputSide && height <= kMaxOutputSide &&
                stride >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) && stride % 4 == 0;
    if (!fits) return false;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    s.use(surface, pixels, width, height);
    return true;
}

int Canvas::width() const { return impl_->width; }
int Canvas::height() const { return impl_->height; }
const StagePlacement& Canvas::placement() const { return impl_->placement; }

bool Canvas::render(const Stage& stage) {
    static uint64_t frames = 0;
    auto& s = *impl_;
    s.frame = ++frames;
    uint64_t revision = DisplayObject::displayRevision(), whole = DisplayObject::wholeRevision();
    bool kept = s.drawn && &stage == s.drawnStage && whole == s.drawnWhole;
    s.damage.clear();
    s.prepareNext();
    if (kept && revision == s.drawnRevision && s.standIns.empty()) return false;
    if (!kept) s.tracker.forget();
    std::vector<DamageTracker::Change> changed = s.tracker.update(
        stage, [&s](const DamageTracker::Painted& p) { return s.coversStage(p); },
        [&s](DamageTracker::Painted& p) { s.describe(p); });
    s.forgetTextsGone();
    s.cover = s.tracker.cover();
    s.coverReached = false;
    s.drawnRevision = revision;
    std::vector<Rect> standIns = std::move(s.standIns);
    s.standIns.clear();
    if (kept) {
        s.damage = s.damageOnOutput(changed, standIns);
        if (s.damage.empty()) return false;
    }
    s.drawFrame(stage);
    if (!kept) s.damage.push_back({0, 0, s.width, s.height});
    s.drawn = true;
    s.drawnWhole = whole;
    s.drawnStage = &stage;
    return true;
}

const std::vector<PixelRect>& Canvas::damage() const { return impl_->damage; }

const uint32_t* Canvas::pixels() const {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(impl_->surface));
}

int Canvas::stride() const { return cairo_image_surface_get_stride(impl_->surface); }

bool Canvas::writePng(const fs::path& file) const {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) return false;
    return cairo_surface_write_to_png(impl_->surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace rt
