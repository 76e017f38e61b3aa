#pragma once
// A clip that plays a timeline of numbered, labelled frames with scripts on some frames.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClipDef.h"
#include "DisplayObject.h"

namespace rt {

class MovieClip : public DisplayObject {
public:
    MovieClip();
    ~MovieClip() override;

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return def_ ? def_->totalFrames : 1; }
    // The label of the current frame or of the nearest labelled frame before it ("" if none).
    std::string currentLabel() const;
    bool isPlaying() const { return playing_; }
    const ClipDef* def() const { return def_.get(); }

    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void stop() { playing_ = false; }
    void play() { playing_ = true; }
    void nextFrame();  // stops, as it does in every timeline runtime
    void prevFrame();

    // Has the pictures that `frame` shows rasterised over the next frames, with those of the clips
    // it holds as they first show, at the scale the clip is drawn now, so that the frame that
    // first shows them does not stall. Nothing while the clip is off the stage.
    void prepareFrame(int frame) const;

    // Scripts are registered by the clip's class in its constructor.
    void addFrameScript(int frame, std::function<void()> script);
    // The frames that have a script, in order.
    std::vector<int> scriptedFrames() const;

    bool isInteractive() const override { return true; }

    // Runtime internals: binding to content, and one tick of playback.
    void bindDefinition(std::shared_ptr<const ClipDef> def,
                        std::map<std::string, std::string> childClasses = {});
    void advanceForTick(uint64_t tick);  // moves one frame if playing and not moved in this tick
    bool movesOnTick() const { return playing_ && totalFrames() > 1; }
    // Runs the frame-1 script of this clip if it is still waiting for it, then its new children's.
    void runPendingScripts();

private:
    void goTo(int frame, bool andPlay);
    int resolve(const std::string& label) const;
    void buildFrame(int frame);
    void runScript(int frame);

    std::shared_ptr<const ClipDef> def_;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool pendingScript_ = false;  // created by a frame change; frame 1's script not yet run
    uint64_t movedInTick_ = 0;
    std::map<int, std::function<void()>> scripts_;
    std::map<std::string, std::string> childClasses_;
    // The child each layer's span currently holds.
    struct Slot {
        const Span* span = nullptr;
        std::weak_ptr<DisplayObject> child;
    };
    std::vector<Slot> slots_;
};

}  // namespace rt
