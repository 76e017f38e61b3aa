// The clip loader on any clip file: it loads a clip whose every frame and number is within the
// timeline and the limits, or reports a content error; what it loads builds and draws on every
// frame.
#include <cmath>
#include <cstdint>

#include "FuzzCheck.h"
#include "platform/Canvas.h"
#include "platform/Runtime.h"

namespace {

// Each input is written as the one clip file of a small scratch content folder, whose manifest and
// picture are made once per process. The fuzzer entry loads that folder into a fresh library; a
// ContentError ends the run as an accepted outcome, while another exception would escape it. Each
// clip that loaded has its definition checked against its own timeline and is then put on the
// stage and rendered frame by frame. Runtime and canvas live across inputs, so a clip leaves the
// stage again after its frames.
const std::filesystem::path& contentFolder() {
    static const std::filesystem::path dir = [] {
        auto d = scratchFolder("clip");
        std::filesystem::create_directories(d / "clips");
        std::filesystem::create_directories(d / "pictures");
        std::string manifest = R"({"stage": {"width": 80, "height": 48}})";
        writeFile(d / "manifest.json", reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size());
        std::string dot = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-5 -5 10 10"><circle r="5"/></svg>)";
        writeFile(d / "pictures" / "dot.svg", reinterpret_cast<const uint8_t*>(dot.data()), dot.size());
        return d;
    }();
    return dir;
}

void checkWithinItsTimeline(const rt::ClipDef& def) {
    const std::string where = def.className + ": ";
    require(def.totalFrames >= 1 && def.totalFrames <= 100000, where + "frames out of range");
    for (auto& [label, frame] : def.labels) require(frame >= 1 && frame <= def.totalFrames, where + "label off the timeline");
    for (int stop : def.stops) require(stop >= 1 && stop <= def.totalFrames, where + "stop off the timeline");
    for (const rt::Layer& layer : def.layers)
        for (const rt::Span& span : layer.spans) {
            require(span.from >= 1 && span.from <= span.to && span.to <= def.totalFrames, where + "span off the timeline");
            int last = 0;
            for (const rt::SpanKey& key : span.keys) {
                // Frames must rise strictly within a span, and `last` starts again at 0 for the
                // next one: in a span from 5 to 10, keys at 5 and 8 pass, while 5 and 5 fail.
                require(key.frame >= span.from && key.frame <= span.to && key.frame > last, where + "key off its span");
                last = key.frame;
                for (double v : {key.x, key.y, key.scaleX, key.scaleY, key.rotation, key.alpha})
                    require(std::isfinite(v), where + "a key number not finite");
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rt::Runtime runtime;
    static rt::Canvas* canvas = nullptr;
    runtime.log.setQuiet(true);
    writeFile(contentFolder() / "clips" / "Fuzz.json", data, size);
    runtime.library = rt::Library();
    try {
        runtime.library.load(contentFolder());
    } catch (const rt::ContentError&) {
        return 0;
    }
    if (!canvas) canvas = new rt::Canvas(runtime.library, 80, 48);
    for (auto& [name, def] : runtime.library.clips()) {
        checkWithinItsTimeline(*def);
        auto clip = runtime.library.create(name, runtime.registry);
        runtime.stage().addChild(clip);
        // A timeline may have up to 100000 frames, so drawing stops at frame 40 to bound the time
        // one input takes.
        for (int frame = 1; frame <= std::min(def->totalFrames, 40); ++frame) {
            clip->gotoAndStop(frame);
            canvas->render(runtime.stage());
        }
        runtime.stage().removeChild(clip.get());
    }
    runtime.log.take();
    return 0;
}
