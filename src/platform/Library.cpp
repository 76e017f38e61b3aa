/*
 * Reads a content directory into checked definitions and builds display objects from them.
 * Library::load() takes the manifest, then the clip files, whose spans SpanReader validates and
 * whose pictures are opened through a shared cache, then checks the references between classes,
 * then reads the sounds. Content errors name the file and, where it is known, the layer and span.
 * After loading, create() and createChild() turn definitions into live objects, parseAhead() and
 * the ahead_ queue let picture work be spread out, and ContentNeeds compares the library with what
 * code expects of it.
 */
#include "Library.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace rt {

namespace fs = std::filesystem;
using nlohmann::json;

// A class without a registered factory becomes a plain MovieClip, so content can define clips that
// have no code of their own.
std::shared_ptr<MovieClip> Registry::make(const std::string& className) const {
    auto it = factories_.find(className);
    return it == factories_.end() ? std::make_shared<MovieClip>() : it->second();
}

namespace {

json readJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        // Turned into a ContentError so that the message names the file, which the parser does not
        // know.
        throw ContentError(file.string() + ": malformed JSON: " + e.what());
    }
}

// The leading # may be left out. "#FF8000" and "FF8000" both give 0xFF8000.
uint32_t parseColour(const std::string& text, const std::string& where) {
    std::string hex = text.rfind('#', 0) == 0 ? text.substr(1) : text;
    // Checked before std::stoul, which would otherwise take signs, spaces and a 0x prefix, or stop
    // quietly at the first bad character.
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw ContentError(where + ": colour \"" + text + "\" is not #RRGGBB");
    return static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
}

// What the content's numbers may be. Far beyond anything authored, and small enough that nothing
// made from them overflows or takes without end to build.
constexpr int kMostFrames = 100000;
// An interval closed at the top and, unless loIncluded is false, at the bottom. kSize thus refuses
// 0 itself but takes any size above it up to 100000.
struct Range {
    double lo, hi;
    bool loIncluded = true;
    bool holds(double v) const { return std::isfinite(v) && (loIncluded ? v >= lo : v > lo) && v <= hi; }
};
constexpr Range kPosition{-1e5, 1e5};
constexpr Range kSize{0, 1e5, false};
constexpr Range kFontSize{0, 1000, false};
constexpr Range kScale{-1000, 1000};
constexpr Range kAngle{-1e5, 1e5};
constexpr Range kAlpha{0, 1};

// A whole number in [lo, hi] (lo >= 0), read without a conversion that could overflow.
std::optional<int> wholeWithin(const json& j, int lo, int hi) {
    // The JSON type decides, not the value: 3 passes, 3.0 does not.
    if (!j.is_number_integer()) return std::nullopt;
    // Compared in the type the parser stored, before narrowing: 4294967297 cast to int first could
    // pass as 1. The cast of lo to unsigned is why lo must not be negative.
    bool inside = j.is_number_unsigned() ? j.get<uint64_t>() >= uint64_t(lo) && j.get<uint64_t>() <= uint64_t(hi)
                                         : j.get<int64_t>() >= lo && j.get<int64_t>() <= hi;
    return inside ? std::optional<int>(int(j.get<int64_t>())) : std::nullopt;
}

// Reads one span; `where` names the file and the span for messages.
class SpanReader {
public:
    SpanReader(const json& j, std::string where, int totalFrames,
               std::function<std::shared_ptr<const PictureAsset>(const std::string&)> picture)
        : j_(j), where_(std::move(where)), total_(totalFrames), picture_(std::move(picture)) {}

    // Reads the frames first, since the keys are checked against them, and throws at the first
    // problem, so a returned Span has passed all the checks here.
    Span read() {
        if (!j_.is_object()) fail("a span must be an object");
        Span s;
        // A missing "frames" becomes null and fails the array test below.
        auto frames = j_.value("frames", json());
        // A single number is short for one frame: 7 is read as [7, 7].
        if (frames.is_number_integer()) frames = json::array({frames, frames});
        if (!frames.is_array() || frames.size() != 2 || !frames[0].is_number_integer() || !frames[1].is_number_integer())
            fail("\"frames\" must be [from, to]");
        // Both ends are inclusive and counted from 1, so in a clip of 30 frames [1, 30] covers all
        // of it.
        auto from = wholeWithin(frames[0], 1, total_), to = wholeWithin(frames[1], 1, total_);
        if (!from || !to || *to < *from) fail("frames " + frames.dump() + " outside 1.." + std::to_string(total_));
        s.from = *from;
        s.to = *to;
        s.name = text("name", "");
        // Each kind is tested, not just the first found, so that a span naming two is noticed by
        // the count.
        int kinds = 0;
        if (j_.contains("clip")) { s.kind = Span::Kind::Clip; s.clipClass = text("clip", ""); ++kinds; }
        if (j_.contains("picture")) { s.kind = Span::Kind::Picture; s.picture = picture_(text("picture", "")); ++kinds; }
        if (j_.contains("area")) { s.kind = Span::Kind::Area; readArea(s, j_["area"]); ++kinds; }
        if (j_.contains("text")) { s.kind = Span::Kind::Text; readText(s, j_["text"]); ++kinds; }
        if (kinds != 1) fail("a span needs exactly one of \"clip\", \"picture\", \"area\", \"text\"");
        if (s.kind == Span::Kind::Clip && s.clipClass.empty()) fail("\"clip\" names no class");
        if (j_.contains("childClasses")) {
            // The keys are names of children inside the clip and the values the classes they get,
            // which means nothing for other kinds of span.
            if (s.kind != Span::Kind::Clip || !j_["childClasses"].is_object()) fail("\"childClasses\" needs a clip and an object");
            for (auto& [child, cls] : j_["childClasses"].items()) {
                if (!cls.is_string()) fail("\"childClasses\" values must be class names");
                s.childClasses[child] = cls;
            }
        }
        s.visible = flag("visible", true);
        // Assigned only when the content has the key; otherwise the Span keeps its own default,
        // unlike "visible", which is set either way.
        if (j_.contains("mouseEnabled")) s.mouseEnabled = flag("mouseEnabled", true);
        if (j_.contains("mouseChildren")) s.mouseChildren = flag("mouseChildren", true);
        if (j_.contains("filters")) {
            if (!j_["filters"].is_array()) fail("\"filters\" must be a list of names");
            for (auto& f : j_["filters"]) {
                if (!f.is_string()) fail("\"filters\" must be a list of names");
                s.filters.push_back(f);
            }
        }
        if (j_.contains("clipRect")) s.clipRect = rect(j_["clipRect"], "clipRect");
        readKeys(s);
        return s;
    }

private:
    // Marked noreturn, so the checks can go on to use a value right after a failed test has been
    // ruled out.
    [[noreturn]] void fail(const std::string& what) const { throw ContentError(where_ + ": " + what); }
    std::string text(const char* key, const std::string& fallback) const {
        if (!j_.contains(key)) return fallback;
        if (!j_[key].is_string()) fail(std::string("\"") + key + "\" must be text");
        return j_[key];
    }
    bool flag(const char* key, bool fallback) const {
        if (!j_.contains(key)) return fallback;
        if (!j_[key].is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
        return j_[key];
    }
    double number(const json& o, const char* key, double fallback, Range range) const {
        // The fallback is returned without a range check. That is why rect() tests for w and h
        // itself: their fallback of 0 lies outside kSize.
        if (!o.contains(key)) return fallback;
        if (!o[key].is_number()) fail(std::string("\"") + key + "\" must be a number");
        double v = o[key];
        // For an alpha of 1.5 the message reads: "alpha" is 1.5, outside [0.0, 1.0]. A round
        // bracket shows that the low end is excluded.
        if (!range.holds(v))
            fail(std::string("\"") + key + "\" is " + o[key].dump() + ", outside " + (range.loIncluded ? "[" : "(") +
                 json(range.lo).dump() + ", " + json(range.hi).dump() + "]");
        return v;
    }
    Rect rect(const json& o, const char* what) const {
        if (!o.is_object()) fail(std::string("\"") + what + "\" must be an object");
        if (!o.contains("w") || !o.contains("h")) fail(std::string("\"") + what + "\" needs positive w and h");
        return {number(o, "x", 0, kPosition), number(o, "y", 0, kPosition), number(o, "w", 0, kSize),
                number(o, "h", 0, kSize)};
    }
    void readArea(Span& s, const json& a) const {
        s.area = rect(a, "area");
        // A "shape" that is not text makes value() throw a json exception, which addClipJson()
        // turns into a ContentError naming the file.
        std::string shape = a.value("shape", "rect");
        if (shape == "ellipse") s.areaShape = ClickArea::Shape::Ellipse;
        else if (shape != "rect") fail("area shape \"" + shape + "\" is not rect or ellipse");
    }
    void readText(Span& s, const json& t) const {
        if (!t.is_object()) fail("\"text\" must be an object");
        s.text = t.value("text", "");
        s.textFormat.font = t.value("font", "font2");
        s.textFormat.size = number(t, "size", 16, kFontSize);
        s.textFormat.color = parseColour(t.value("color", "#000000"), where_);
        s.textFormat.bold = t.value("bold", false);
        std::string align = t.value("align", "left");
        if (align == "center") s.textFormat.align = TextFormat::Align::Center;
        else if (align == "right") s.textFormat.align = TextFormat::Align::Right;
        else if (align != "left") fail("text align \"" + align + "\" is not left, center or right");
        s.textWidth = number(t, "width", 100, kSize);
        s.textHeight = number(t, "height", 24, kSize);
    }
    // Fields missing from o are taken from base, so a key needs to state only what changes. The
    // frame is copied from base too, and the caller has to set it.
    SpanKey keyFrom(const json& o, const SpanKey& base) const {
        SpanKey k = base;
        k.x = number(o, "x", base.x, kPosition);
        k.y = number(o, "y", base.y, kPosition);
        // "scale" sets both axes and the two lines after it may override one: scale 2 with scaleX
        // 3 gives 3 across and 2 down.
        if (o.contains("scale")) k.scaleX = k.scaleY = number(o, "scale", 1, kScale);
        k.scaleX = number(o, "scaleX", k.scaleX, kScale);
        k.scaleY = number(o, "scaleY", k.scaleY, kScale);
        k.rotation = number(o, "rotation", base.rotation, kAngle);
        k.alpha = number(o, "alpha", base.alpha, kAlpha);
        return k;
    }
    void readKeys(Span& s) const {
        // The span's own fields form the key at its first frame, so keys has at least one entry
        // even without a "keys" list.
        SpanKey base = keyFrom(j_, SpanKey{s.from});
        base.frame = s.from;
        s.keys.push_back(base);
        if (!j_.contains("keys")) return;
        if (!j_["keys"].is_array()) fail("\"keys\" must be a list");
        int last = s.from;
        for (auto& kj : j_["keys"]) {
            if (!kj.is_object() || !kj.contains("frame") || !kj["frame"].is_number_integer())
                fail("each key needs a whole \"frame\"");
            auto frame = wholeWithin(kj["frame"], s.from, s.to);
            if (!frame) fail("key frame " + kj["frame"].dump() + " outside its span");
            // In a span of 5 to 20, keys at 5, 10 and 15 leave three entries, the first merged
            // into the one already there. A second key at 10 would be refused, because last is 10
            // by then.
            int f = *frame;
            if (f == s.from) {  // the first key restates the span's start
                s.keys[0] = keyFrom(kj, s.keys[0]);
                s.keys[0].frame = f;
                continue;
            }
            if (f <= last) fail("key frames must increase");
            // Inherits from the key before it, not from the span, so a value once set holds until
            // a later key changes it.
            SpanKey k = keyFrom(kj, s.keys.back());
            k.frame = f;
            s.keys.push_back(k);
            last = f;
        }
    }

    // A reference: the parsed JSON must outlive the reader. addClipJson() uses each reader up
    // within one expression.
    const json& j_;
    std::string where_;
    int total_;
    // Finds or opens a picture by its relative path; the caller supplies it so that the reader
    // needs no Library.
    std::function<std::shared_ptr<const PictureAsset>(const std::string&)> picture_;
};

}  // namespace

void Library::load(const fs::path& contentDir) {
    // Set before anything else because picture() and loadSounds() build their paths from it.
    dir_ = contentDir;
    fs::path manifestFile = contentDir / "manifest.json";
    json m = readJson(manifestFile);
    auto where = manifestFile.string();
    if (!m.is_object()) throw ContentError(where + ": must be an object");
    if (m.contains("stage")) {
        auto& s = m["stage"];
        stage_.width = s.value("width", 800.0);
        stage_.height = s.value("height", 480.0);
        stage_.fps = s.value("fps", 30.0);
        if (s.contains("background")) stage_.background = parseColour(s["background"].get<std::string>(), where);
        if (stage_.width <= 0 || stage_.height <= 0 || stage_.fps <= 0)
            throw ContentError(where + ": stage size and fps must be positive");
    }
    // An empty name means that no root is declared, and the check for its clip file is skipped.
    stage_.rootClass = m.value("root", "");
    if (m.contains("prepare")) {
        if (!m["prepare"].is_array()) throw ContentError(where + ": \"prepare\" must be a list of pictures");
        for (auto& p : m["prepare"]) {
            if (!p.is_string()) throw ContentError(where + ": \"prepare\" must be a list of pictures");
            try {
                // Opened here so that a missing or unusable file stops the load with the manifest
                // named. The asset stays in the cache, while stage_.prepare keeps just the path.
                picture(p);
            } catch (const ContentError& e) {
                throw ContentError(where + ": " + e.what());
            }
            stage_.prepare.push_back(p);
        }
    }
    if (m.contains("fonts")) {
        for (auto& [name, file] : m["fonts"].items()) {
            fs::path path = contentDir / file.get<std::string>();
            // Only existence is checked; the font itself is not read here.
            if (!fs::exists(path)) throw ContentError(where + ": font \"" + name + "\" file " + path.string() + " is missing");
            fonts_[name] = path;
        }
    }
    fs::path clipsDir = contentDir / "clips";
    // A content directory without clips is accepted.
    if (fs::is_directory(clipsDir)) {
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(clipsDir))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // Directory order is unspecified. Sorting makes the load order, and with it which of two
        // clashing files is reported, the same on every run.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            std::ifstream in(f);
            std::stringstream text;
            text << in.rdbuf();
            addClipJson(text.str(), f.string());
        }
    }
    // Has to wait until all the clip files are in, since a clip may use a class whose file comes
    // later in the order.
    checkReferences();
    loadSounds();
    if (!stage_.rootClass.empty() && !clip(stage_.rootClass))
        throw ContentError(where + ": root class \"" + stage_.rootClass + "\" has no clip file");
    // Run last, when clips, pictures, fonts and sounds are in place and the references have been
    // checked.
    for (const auto& read : readers_) read(*this);
}

void Library::loadSounds() {
    fs::path indexFile = dir_ / "sounds" / "index.json";
    // Sounds are optional; without an index the library has none.
    if (!fs::exists(indexFile)) return;
    json index = readJson(indexFile);
    const std::string where = indexFile.string();
    if (!index.is_object()) throw ContentError(where + ": must be an object of sounds by name");
    for (auto& [name, entry] : index.items()) {
        const std::string at = where + ": sound \"" + name + "\"";
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string())
            throw ContentError(at + " needs a \"file\"");
        // The file is taken relative to the index, so it is looked for under the sounds directory.
        SoundAsset sound{name, indexFile.parent_path() / entry["file"].get<std::string>()};
        if (!fs::is_regular_file(sound.file)) throw ContentError(at + ": " + sound.file.string() + " is missing");
        if (entry.contains("volume")) {
            if (!entry["volume"].is_number()) throw ContentError(at + ": \"volume\" must be a number");
            sound.volume = entry["volume"].get<double>();
            // Checked as a negated range, so that a NaN would be refused too.
            if (!(sound.volume >= 0 && sound.volume <= 1)) throw ContentError(at + ": \"volume\" must be 0 to 1");
        }
        sounds_[name] = std::move(sound);
    }
}

void Library::addClipJson(const std::string& text, const std::string& file) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        throw ContentError(file + ": malformed JSON: " + e.what());
    }
    // Type errors from the JSON library, such as text where a number belongs, are caught at the
    // end of this block and given the file's name. ContentErrors thrown inside pass through
    // unchanged.
    try {
        if (!j.is_object()) throw ContentError(file + ": a clip must be an object");
        auto def = std::make_shared<ClipDef>();
        def->file = file;
        if (!j.contains("class") || !j["class"].is_string()) throw ContentError(file + ": \"class\" is missing");
        def->className = j["class"];
        // Read before labels, stops and layers, which are all checked against totalFrames.
        if (j.contains("frames")) {
            auto frames = wholeWithin(j["frames"], 1, kMostFrames);
            if (!frames)
                throw ContentError(file + ": \"frames\" is " + j["frames"].dump() + ", not a whole number from 1 to " +
                                   std::to_string(kMostFrames));
            def->totalFrames = *frames;
        }
        if (j.contains("labels")) {
            for (auto& [label, frame] : j["labels"].items()) {
                auto f = wholeWithin(frame, 1, def->totalFrames);
                if (!f) throw ContentError(file + ": label \"" + label + "\" is not on a frame of the clip");
                def->labels[label] = *f;
            }
        }
        if (j.contains("stops")) {
            // Each stop must lie from 1 to totalFrames; in a clip of 10 frames both 0 and 11 are
            // refused.
            for (auto& stop : j["stops"]) {
                auto f = wholeWithin(stop, 1, def->totalFrames);
                if (!f) throw ContentError(file + ": \"stops\" names a frame outside the clip");
                def->stops.push_back(*f);
            }
        }
        if (j.contains("layers")) {
            if (!j["layers"].is_array()) throw ContentError(file + ": \"layers\" must be a list");
            // Layers and spans are counted from 1 for messages, in file order, before the spans
            // are sorted.
            int li = 0;
            for (auto& lj : j["layers"]) {
                ++li;
                Layer layer;
                // A layer is either a bare list of spans or an object with the list under "spans".
                auto& spans = lj.is_object() && lj.contains("spans") ? lj["spans"] : lj;
                if (!spans.is_array()) throw ContentError(file + ": layer " + std::to_string(li) + " has no list of spans");
                int si = 0;
                for (auto& sj : spans) {
                    ++si;
                    std::string where = file + ": layer " + std::to_string(li) + " span " + std::to_string(si);
                    layer.spans.push_back(SpanReader(sj, where, def->totalFrames, [&](const std::string& p) {
                                              try {
                                                  // Opening the picture can fail without knowing who
                                                  // asked for it, so the span's place is put in front
                                                  // of the message.
                                                  return picture(p);
                                              } catch (const ContentError& e) {
                                                  throw ContentError(where + ": " + e.what());
                                              }
                                          }).read());
                }
                // Once sorted by first frame, comparing neighbours is enough to find an overlap.
                // The ends are inclusive: 1 to 10 followed by 10 to 20 overlaps, followed by 11 to
                // 20 it does not.
                std::sort(layer.spans.begin(), layer.spans.end(), [](auto& a, auto& b) { return a.from < b.from; });
                for (size_t k = 1; k < layer.spans.size(); ++k)
                    if (layer.spans[k].from <= layer.spans[k - 1].to)
                        throw ContentError(file + ": layer " + std::to_string(li) + " has overlapping spans");
                def->layers.push_back(std::move(layer));
            }
        }
        // Tested before storing, so the first definition stays in place and the message can name
        // both files.
        if (clips_.count(def->className))
            throw ContentError(file + ": class \"" + def->className + "\" is already defined in " + clips_[def->className]->file);
        clips_[def->className] = def;
    } catch (const json::exception& e) {
        throw ContentError(file + ": " + e.what());
    }
}

namespace {

// The classes whose instances an instance of the class holds: its child clips, and the classes it
// gives their children.
std::vector<std::string> heldClasses(const ClipDef& def) {
    // May list a class more than once; checkNoClassHoldsItself() passes over repeats by their
    // marks.
    std::vector<std::string> held;
    for (auto& layer : def.layers)
        for (auto& span : layer.spans)
            if (span.kind == Span::Kind::Clip) {
                held.push_back(span.clipClass);
                for (auto& [child, cls] : span.childClasses) held.push_back(cls);
            }
    return held;
}

}  // namespace

void Library::checkReferences() const {
    for (auto& [name, def] : clips_)
        for (auto& layer : def->layers)
            for (auto& span : layer.spans)
                if (span.kind == Span::Kind::Clip) {
                    // The names are looked up here so that a missing class is reported at load,
                    // with the file that uses it.
                    if (!clips_.count(span.clipClass))
                        throw ContentError(def->file + ": uses class \"" + span.clipClass + "\", which has no clip file");
                    for (auto& [child, cls] : span.childClasses)
                        if (!clips_.count(cls))
                            throw ContentError(def->file + ": gives " + child + " class \"" + cls + "\", which has no clip file");
                }
    // Must come after the loops above: following a class looks it up with at(), which would throw
    // for one that has no clip file.
    checkNoClassHoldsItself();
}

// A class that holds itself, directly or through others, would be built without end.
void Library::checkNoClassHoldsItself() const {
    // Open means still on the chain being followed, Done that everything below it has been
    // followed without meeting a loop.
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> chain;  // the classes being followed, outermost first
    std::function<void(const std::string&)> follow = [&](const std::string& name) {
        // The iterator stays valid through the recursion, as inserting into a std::map does not
        // disturb others.
        auto [mark, fresh] = marks.try_emplace(name, Mark::Open);
        if (!fresh && mark->second == Mark::Done) return;
        // Meeting an Open class again closes a loop. If A holds B and B holds A, the chain is A, B
        // when A comes up again, and the message ends in "A > B > A".
        if (!fresh) {
            auto first = std::find(chain.begin(), chain.end(), name);
            std::string loop;
            for (auto it = first; it != chain.end(); ++it) loop += *it + " > ";
            throw ContentError(clips_.at(name)->file + ": class \"" + name + "\" holds itself: " + loop + name);
        }
        chain.push_back(name);
        for (const std::string& held : heldClasses(*clips_.at(name))) follow(held);
        chain.pop_back();
        // Lets a class used in many places be followed once, so the work grows with the number of
        // uses, not with the number of paths.
        mark->second = Mark::Done;
    };
    for (auto& [name, def] : clips_) follow(name);
}

// Null for an unknown class; create() and ContentNeeds::check() both rely on that.
std::shared_ptr<const ClipDef> Library::clip(const std::string& className) const {
    auto it = clips_.find(className);
    return it == clips_.end() ? nullptr : it->second;
}

// Spans that name the same path share one asset, and with it its cached images. A picture enters
// the cache only once its constructor has succeeded, so a failed one is tried afresh on the next
// request.
std::shared_ptr<const PictureAsset> Library::picture(const std::string& relativePath) {
    auto it = pictures_.find(relativePath);
    if (it != pictures_.end()) return it->second;
    fs::path path = dir_ / "pictures" / relativePath;
    // Two dots in a row are refused anywhere in the name, even inside a file name such as
    // a..b.svg.
    if (relativePath.empty() || relativePath.find("..") != std::string::npos)
        throw ContentError("picture \"" + relativePath + "\" is not a path inside content/pictures");
    if (!fs::exists(path)) throw ContentError("picture " + path.string() + " is missing");
    auto asset = std::make_shared<const PictureAsset>(path.string());
    pictures_[relativePath] = asset;
    return asset;
}

// Looks in the cache only and gives null for a picture not yet opened, which lets it be const
// where picture() is not.
std::shared_ptr<const PictureAsset> Library::loadedPicture(const std::string& relativePath) const {
    auto it = pictures_.find(relativePath);
    return it == pictures_.end() ? nullptr : it->second;
}

// Returns true while pictures are left to parse, so the caller can go on in a later call.
bool Library::parseAhead(std::chrono::steady_clock::duration budget) const {
    if (everyPictureParsed_) return false;
    const auto until = std::chrono::steady_clock::now() + budget;
    bool parsedOne = false;
    for (auto& [path, picture] : pictures_) {
        if (picture->parsed()) continue;
        // The time is checked only after one parse, so each call gets something done even with a
        // budget of zero. With 5 ms and parses of 4 ms, the second starts at 4 ms and the third
        // waits for the next call. A parse under way is not cut short.
        if (parsedOne && std::chrono::steady_clock::now() >= until) return true;
        // The result is dropped on purpose: a failure is logged and remembered by the asset, which
        // then counts as parsed.
        picture->parse();
        parsedOne = true;
    }
    // Spares later calls the walk over all the pictures.
    everyPictureParsed_ = true;
    return false;
}

void Library::rasteriseAhead(PictureAhead picture) {
    ahead_.push_back(std::move(picture));
    // The queue is bounded by dropping its oldest entry, so a request may vanish without having
    // been taken.
    if (ahead_.size() > kMostAhead) ahead_.pop_front();
}

// Hands out requests in the order they came and removes them, so each is taken once; nullopt when
// none wait.
std::optional<Library::PictureAhead> Library::takeAhead() const {
    if (ahead_.empty()) return std::nullopt;
    PictureAhead next = std::move(ahead_.front());
    ahead_.pop_front();
    return next;
}

// Parses whatever is still unparsed, with no time limit, unlike parseAhead(). Pictures that failed
// earlier report their stored fault again.
std::vector<std::string> Library::pictureFaults() const {
    std::vector<std::string> faults;
    for (auto& [path, picture] : pictures_)
        if (auto fault = picture->parse()) faults.push_back(*fault);
    return faults;
}

fs::path Library::fontFile(const std::string& fontName) const {
    auto it = fonts_.find(fontName);
    // An empty path means that the manifest names no such font.
    return it == fonts_.end() ? fs::path() : it->second;
}

// The factory chosen by class name makes the object, and the definition is bound to it afterwards.
// childClasses says which classes the clip's named children get.
std::shared_ptr<MovieClip> Library::create(const std::string& className, const Registry& registry,
                                           std::map<std::string, std::string> childClasses) const {
    auto clip = registry.make(className);
    clip->className = className;
    auto def = this->clip(className);
    // A class known to code but not to the content gets an empty definition, so bindDefinition()
    // has one to work with in either case.
    if (!def) {
        auto empty = std::make_shared<ClipDef>();
        empty->className = className;
        def = empty;
    }
    // Comes after className is set, so the clip already carries its name when it is bound.
    clip->bindDefinition(def, std::move(childClasses));
    return clip;
}

DisplayObject::Ptr Library::createChild(const Span& span, const Registry& registry) const {
    DisplayObject::Ptr child;
    switch (span.kind) {
        case Span::Kind::Clip: child = create(span.clipClass, registry, span.childClasses); break;
        // The span's asset is shared, not copied, so all instances draw from the same cached
        // images.
        case Span::Kind::Picture: child = std::make_shared<Picture>(span.picture); break;
        case Span::Kind::Area: child = std::make_shared<ClickArea>(span.area, span.areaShape); break;
        case Span::Kind::Text: {
            auto t = std::make_shared<TextField>(span.textWidth, span.textHeight);
            t->setTextFormat(span.textFormat);
            t->setText(span.text);
            child = t;
            break;
        }
    }
    // Done once for all kinds, after the child is complete.
    Span::applyStatic(span, *child);
    return child;
}

// Fills one record in the order class, instance, its frame, label, its frame, frame count, sound.
// Empty text or 0 means that this part is not asked for, and check() skips it. Returning *this
// lets needs be chained.
ContentNeeds& ContentNeeds::clip(const std::string& className, int frames) {
    needs_.push_back({className, "", 0, "", 0, frames, ""});
    return *this;
}
ContentNeeds& ContentNeeds::instance(const std::string& className, const std::string& name, int onFrame) {
    needs_.push_back({className, name, onFrame, "", 0, 0, ""});
    return *this;
}
ContentNeeds& ContentNeeds::label(const std::string& className, const std::string& label, int frame) {
    needs_.push_back({className, "", 0, label, frame, 0, ""});
    return *this;
}
ContentNeeds& ContentNeeds::sound(const std::string& name) {
    needs_.push_back({"", "", 0, "", 0, 0, name});
    return *this;
}

// Gathers the gaps instead of throwing at the first, so that one run shows everything that is
// missing.
std::vector<std::string> ContentNeeds::check(const Library& library) const {
    std::vector<std::string> gaps;
    // Classes already named as missing, so that several needs on one class give a single line.
    std::set<std::string> reported;
    for (auto& n : needs_) {
        if (!n.sound.empty()) {
            if (!library.sounds().count(n.sound)) gaps.push_back("sound " + n.sound + " is missing");
            // A sound need has no class, so the checks below do not apply to it.
            continue;
        }
        auto def = library.clip(n.clipClass);
        if (!def) {
            if (reported.insert(n.clipClass).second) gaps.push_back("class " + n.clipClass + " is missing");
            continue;
        }
        // A minimum: a clip with more frames than needed passes.
        if (n.frames && def->totalFrames < n.frames)
            gaps.push_back(n.clipClass + " has " + std::to_string(def->totalFrames) + " frames, needs " + std::to_string(n.frames));
        if (!n.label.empty()) {
            int f = def->frameOf(n.label);
            // Frames count from 1, so 0 from frameOf() can stand for a label that does not exist.
            if (!f) gaps.push_back(n.clipClass + " lacks label \"" + n.label + "\"");
            else if (n.labelFrame && f != n.labelFrame)
                gaps.push_back(n.clipClass + " has label \"" + n.label + "\" on frame " + std::to_string(f) +
                               ", needs frame " + std::to_string(n.labelFrame));
        }
        if (!n.instance.empty()) {
            // One matching span in any layer is enough. If "door" spans frames 1 to 5, a need for
            // it on frame 6 is a gap, while a need with onFrame 0 is met.
            bool found = false;
            for (auto& layer : def->layers)
                for (auto& span : layer.spans)
                    if (span.name == n.instance && (!n.onFrame || span.covers(n.onFrame))) found = true;
            if (!found)
                gaps.push_back(n.clipClass + " lacks instance " + n.instance +
                               (n.onFrame ? " on frame " + std::to_string(n.onFrame) : ""));
        }
    }
    return gaps;
}

}  // namespace rt
