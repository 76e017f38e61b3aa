/*
 * Plays a clip's timeline: moves between frames, builds the children its layers show, and applies
 * stop marks and frame scripts. Jumps, steps and ticks meet in goTo, which builds the new frame
 * before running its script, so that the script finds the frame's children in place.
 * bindDefinition builds frame 1 but leaves its script pending, until runPendingScripts runs it or
 * a move to another frame drops it. slots_ remembers which span and child a layer holds, which
 * lets buildFrame keep a child across the frames of one span.
 */
#include "MovieClip.h"

#include <algorithm>

#include "Runtime.h"

namespace rt {

MovieClip::MovieClip() = default;
MovieClip::~MovieClip() = default;

std::string MovieClip::currentLabel() const { return def_ ? def_->labelAtOrBefore(currentFrame_) : ""; }

void MovieClip::gotoAndStop(int frame) { goTo(frame, false); }
void MovieClip::gotoAndPlay(int frame) { goTo(frame, true); }
void MovieClip::gotoAndStop(const std::string& label) {
    // An unknown label resolves to 0, which is no frame, so the clip keeps both its frame and its
    // play state.
    if (int f = resolve(label)) goTo(f, false);
}
void MovieClip::gotoAndPlay(const std::string& label) {
    if (int f = resolve(label)) goTo(f, true);
}
void MovieClip::nextFrame() { goTo(std::min(currentFrame_ + 1, totalFrames()), false); }
void MovieClip::prevFrame() { goTo(std::max(currentFrame_ - 1, 1), false); }

void MovieClip::addFrameScript(int frame, std::function<void()> script) { scripts_[frame] = std::move(script); }

std::vector<int> MovieClip::scriptedFrames() const {
    std::vector<int> frames;
    for (const auto& [frame, script] : scripts_) frames.push_back(frame);
    return frames;
}

namespace {

// A clip held in a clip held in ... this deep is the content's deepest; deeper is a loop.
constexpr int kDeepestNesting = 16;

// The pictures `def` shows at `frame`, and those of the clips it holds there as they first show,
// each queued with the matrices down to it.
void queuePictures(const ClipDef& def, int frame, std::vector<Matrix>& path, Library& library, int depth) {
    for (const Layer& layer : def.layers) {
        const Span* span = layer.spanAt(frame);
        if (!span || !span->visible) continue;
        SpanKey k = span->keyAt(frame);
        // Pushed for this layer alone: a queued picture takes a copy of the path, and the pop
        // below gives the next layer the same parent path again.
        path.push_back(Matrix::compose(k.x, k.y, k.scaleX, k.scaleY, k.rotation));
        if (span->kind == Span::Kind::Picture) {
            library.rasteriseAhead({span->picture, path});
        } else if (span->kind == Span::Kind::Clip && depth < kDeepestNesting) {
            if (auto held = library.clip(span->clipClass)) queuePictures(*held, 1, path, library, depth + 1);
        }
        path.pop_back();
    }
}

}  // namespace

void MovieClip::prepareFrame(int frame) const {
    if (!def_ || !stage() || !Runtime::exists()) return;
    std::vector<Matrix> path;
    // Gathered from this clip upwards, then reversed, as the queue wants the outermost matrix
    // first.
    for (const DisplayObject* o = this; o; o = o->parent()) path.push_back(o->localMatrix());
    std::reverse(path.begin(), path.end());
    queuePictures(*def_, std::clamp(frame, 1, totalFrames()), path, Runtime::current().library, 0);
}

int MovieClip::resolve(const std::string& label) const {
    int f = def_ ? def_->frameOf(label) : 0;
    if (f == 0 && Runtime::exists())
        Runtime::current().log.line("no label \"" + label + "\" in " + className + " " + name);
    return f;
}

void MovieClip::bindDefinition(std::shared_ptr<const ClipDef> def, std::map<std::string, std::string> childClasses) {
    def_ = std::move(def);
    childClasses_ = std::move(childClasses);
    slots_.assign(def_->layers.size(), {});
    currentFrame_ = 1;
    // Left waiting so that the holder's frame script, run in goTo, comes before those of its new
    // children.
    pendingScript_ = true;
    buildFrame(1);
}

void MovieClip::goTo(int frame, bool andPlay) {
    frame = std::clamp(frame, 1, totalFrames());
    // Set even for a jump to the current frame, so that a clip moved by code does not also advance
    // in that tick.
    if (Runtime::exists()) movedInTick_ = Runtime::current().clock.ticks();
    // Nothing is rebuilt and no script reruns here; a frame-1 script still pending stays pending.
    if (frame == currentFrame_) {
        playing_ = andPlay;
        return;
    }
    auto keep = shared_from_this();
    pendingScript_ = false;
    buildFrame(frame);
    currentFrame_ = frame;
    playing_ = andPlay;
    runScript(frame);
    for (auto& c : std::vector<Ptr>(children()))
        if (auto* clip = dynamic_cast<MovieClip*>(c.get())) clip->runPendingScripts();
}

void MovieClip::advanceForTick(uint64_t tick) {
    if (!movesOnTick() || movedInTick_ == tick) return;
    // The last frame wraps: with 3 frames, 3 leads to 1.
    int next = currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1;
    goTo(next, true);
    movedInTick_ = tick;
}

void MovieClip::runPendingScripts() {
    auto keep = shared_from_this();
    if (pendingScript_) {
        pendingScript_ = false;
        runScript(currentFrame_);
    }
    // Walks a copy, since scripts may change the child list; the parent check skips a child that
    // an earlier sibling's script took away.
    for (auto& c : std::vector<Ptr>(children()))
        if (auto* clip = dynamic_cast<MovieClip*>(c.get()); clip && clip->parent() == this) clip->runPendingScripts();
}

void MovieClip::runScript(int frame) {
    // Applied before the script, so that a script calling play() has the last word.
    if (def_ && std::find(def_->stops.begin(), def_->stops.end(), frame) != def_->stops.end()) playing_ = false;
    auto it = scripts_.find(frame);
    if (it == scripts_.end()) return;
    auto keep = shared_from_this();  // the script may remove this clip
    // Copied because the script may replace its own entry in scripts_ while it runs.
    auto script = it->second;
    script();
}

void MovieClip::buildFrame(int frame) {
    if (!def_) return;
    const Runtime* rt = Runtime::exists() ? &Runtime::current() : nullptr;
    for (size_t i = 0; i < def_->layers.size(); ++i) {
        const Span* span = def_->layers[i].spanAt(frame);
        Slot& slot = slots_[i];
        auto existing = slot.child.lock();
        if (existing && existing->parent() != this) existing.reset();
        // A child that code took away stays away until its span ends.
        if (span && span == slot.span && !existing) continue;
        if (span && span == slot.span) {
            // In a span that is not animated, a position or scale set by code lasts until the span
            // ends.
            if (span->animated()) {
                SpanKey k = span->keyAt(frame);
                existing->setPosition(k.x, k.y);
                existing->setScaleX(k.scaleX);
                existing->setScaleY(k.scaleY);
                existing->setRotation(k.rotation);
                existing->setAlpha(k.alpha);
            }
            continue;
        }
        if (existing) removeChild(existing.get());
        // With the span forgotten, a layer that gets no child below is tried again at the next
        // build.
        slot = {};
        if (!span || !rt) continue;
        auto swapped = span->kind == Span::Kind::Clip ? childClasses_.find(span->name) : childClasses_.end();
        Ptr child = swapped != childClasses_.end() ? rt->library.create(swapped->second, rt->registry)
                                                     : rt->library.createChild(*span, rt->registry);
        if (swapped != childClasses_.end()) Span::applyStatic(*span, *child);
        if (!child) continue;
        SpanKey k = span->keyAt(frame);
        child->setPosition(k.x, k.y);
        child->setScaleX(k.scaleX);
        child->setScaleY(k.scaleY);
        child->setRotation(k.rotation);
        child->setAlpha(k.alpha);
        // Above the topmost child that a lower layer holds now.
        int index = 0;
        // Lower layers' children at indices 0 and 2 give 3; with none, the child goes to 0,
        // beneath anything code added.
        for (size_t j = 0; j < i; ++j)
            if (auto below = slots_[j].child.lock(); below && below->parent() == this)
                index = std::max(index, getChildIndex(below.get()) + 1);
        addChildAt(child, index);
        slot = {span, child};
    }
}

}  // namespace rt
