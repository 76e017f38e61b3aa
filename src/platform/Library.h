#pragma once
// The loaded content: clip classes, pictures and fonts, and the factory that makes instances.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ClipDef.h"
#include "MovieClip.h"

namespace rt {

// Binds content class names to what makes their instances: a C++ class that scripts them, or one
// such class made from a row of a table, so that a row needs no type of its own.
class Registry {
public:
    using Factory = std::function<std::shared_ptr<MovieClip>()>;
    void add(const std::string& className, Factory factory) { factories_[className] = std::move(factory); }
    template <class T>
    void add(const std::string& className) {
        add(className, [] { return std::make_shared<T>(); });
    }
    bool has(const std::string& className) const { return factories_.count(className) != 0; }
    std::shared_ptr<MovieClip> make(const std::string& className) const;  // plain clip if unbound
    const std::map<std::string, Factory>& all() const { return factories_; }

private:
    std::map<std::string, Factory> factories_;
};

struct StageSettings {
    double width = 800, height = 480;
    double fps = 30;
    uint32_t background = 0xffffff;
    std::string rootClass;
    // Pictures rasterised ahead whenever a canvas starts or changes size, so that showing them
    // the first time (a room) never stalls a frame.
    std::vector<std::string> prepare;
};

// A sound of the content (content/sounds/index.json): the game plays it by name.
struct SoundAsset {
    std::string name;
    std::filesystem::path file;
    double volume = 1;  // 0 to 1, applied at every play
};

class Library {
public:
    // Reads content/manifest.json, every clips/*.json, the pictures they name and the sounds' index.
    // Throws ContentError naming the file and the fault.
    void load(const std::filesystem::path& contentDir);
    // The game's own files of the content: each reader runs at the end of every load, and a
    // ContentError it throws fails the load.
    void readWith(std::function<void(const Library&)> reader) { readers_.push_back(std::move(reader)); }
    // For tests: one clip class given as JSON text.
    void addClipJson(const std::string& json, const std::string& file = "<inline>");

    const StageSettings& stage() const { return stage_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::shared_ptr<const ClipDef> clip(const std::string& className) const;  // null if absent
    const std::map<std::string, std::shared_ptr<const ClipDef>>& clips() const { return clips_; }
    std::shared_ptr<const PictureAsset> picture(const std::string& relativePath);
    // A picture already loaded, or null.
    std::shared_ptr<const PictureAsset> loadedPicture(const std::string& relativePath) const;
    // Parses pictures not parsed yet, in path order, until `budget` is spent (at least one); false
    // once none is left. Parsing fills a cache, as drawing does: the content stays as it is.
    bool parseAhead(std::chrono::steady_clock::duration budget) const;
    // A picture to rasterise ahead of the frame that first shows it (MovieClip::prepareFrame), with
    // the local matrices from the stage down to it: a canvas multiplies them in the order it draws,
    // so that it makes the very raster that frame will ask for.
    struct PictureAhead {
        std::shared_ptr<const PictureAsset> picture;
        std::vector<Matrix> path;
    };
    // They are hints: a queue no canvas drains (a runner draws only at its snapshots) keeps the
    // newest kMostAhead and drops the oldest.
    static constexpr size_t kMostAhead = 512;
    void rasteriseAhead(PictureAhead picture);
    bool rasterisingAhead() const { return !ahead_.empty(); }
    // The oldest one waiting, off the queue. A canvas rasterises it into the cache, as parsing
    // ahead fills one: the content stays as it is.
    std::optional<PictureAhead> takeAhead() const;
    // The content error of every picture that cannot be parsed, parsing all that are not yet.
    std::vector<std::string> pictureFaults() const;
    std::filesystem::path fontFile(const std::string& fontName) const;  // empty if unknown
    const std::map<std::string, SoundAsset>& sounds() const { return sounds_; }

    // Makes an instance of a content class on its frame 1 (children built, scripts pending).
    std::shared_ptr<MovieClip> create(const std::string& className, const Registry& registry,
                                      std::map<std::string, std::string> childClasses = {}) const;
    // Makes the child of one span.
    DisplayObject::Ptr createChild(const Span& span, const Registry& registry) const;

private:
    void checkReferences() const;
    void loadSounds();
    void checkNoClassHoldsItself() const;

    std::filesystem::path dir_;
    StageSettings stage_;
    std::map<std::string, std::shared_ptr<const ClipDef>> clips_;
    std::map<std::string, std::shared_ptr<const PictureAsset>> pictures_;
    mutable bool everyPictureParsed_ = false;
    mutable std::deque<PictureAhead> ahead_;
    std::map<std::string, std::filesystem::path> fonts_;
    std::map<std::string, SoundAsset> sounds_;
    std::vector<std::function<void(const Library&)>> readers_;
};

// What the code relies on in the content; the content check reports every gap.
class ContentNeeds {
public:
    struct Need {
        std::string clipClass;
        std::string instance;  // a child name somewhere on the clip's timeline
        int onFrame = 0;       // with instance: present on that frame
        std::string label;
        int labelFrame = 0;    // with label: on exactly that frame (0: anywhere)
        int frames = 0;        // at least this many frames
        std::string sound;     // a sound of that name, instead of a clip
    };
    ContentNeeds& clip(const std::string& className, int frames = 0);
    ContentNeeds& instance(const std::string& className, const std::string& name, int onFrame = 0);
    ContentNeeds& label(const std::string& className, const std::string& label, int frame = 0);
    ContentNeeds& sound(const std::string& name);
    // Every gap as one line; empty when the content has all.
    std::vector<std::string> check(const Library& library) const;
    const std::vector<Need>& all() const { return needs_; }

private:
    std::vector<Need> needs_;
};

}  // namespace rt
