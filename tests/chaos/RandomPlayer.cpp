#include "chaos/RandomPlayer.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sstream>

#include "game/ItemWhereabouts.h"
#include "inventory/HousePaths.h"
#include "platform/HouseAds.h"
#include "services/walkthrough/GameStates.h"
#include "shell/InputLock.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>

// The undefined-behaviour checker has its own runtime, which never calls AddressSanitizer's death
// callback; aborting hands its reports to the SIGABRT handler below.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:abort_on_error=1"; }
// Leaks of the game count; the system's font configuration keeps its caches to the end.
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr size_t kHistoryKept = 80;
constexpr int kDragSteps = 6;
constexpr int kTouchGrid = 5;  // odd, so that the centre is one of the points
constexpr const char* kEndPage = "finalpages";
constexpr int kContinueFrame = 2;     // the title's continue button offers a saved game
constexpr double kContinueMs = 300;  // the continue jump waits 200 ms
constexpr double kAdPatienceMs = 60000;
constexpr const char* kArrows[] = {"Right_btn", "Left_btn", "Up_btn"};
constexpr const char* kQuitWithoutSaving = "pauseBg.quitNow";
constexpr double kQuitChance = 0.05;

// The player whose game is running, so that a crash or a sanitizer report can say what led to it.
RandomPlayer* playing = nullptr;

void tellHistoryBeforeDying() {
    if (playing) std::fprintf(stderr, "\nrandom play died:\n%s\n", playing->history().c_str());
}

// Not safe for a signal from elsewhere, but an abort comes from this thread and ends it anyway.
void tellHistoryOnAbort(int signal) {
    tellHistoryBeforeDying();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string pointText(rt::Point p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

bool isBarItem(const rt::DisplayObject& o) {
    const rt::DisplayObject* content = o.parent();
    const rt::DisplayObject* bar = content ? content->parent() : nullptr;
    return o.name.rfind("md", 0) == 0 && content && content->name == "content" && bar && bar->name == house::kBar;
}

}  // namespace

RandomPlayer::RandomPlayer(GameFixture& game, uint32_t seed, bool withKills)
    : game_(game), seed_(seed), withKills_(withKills), rng_(seed) {
    playing = this;
    previousAbortHandler_ = std::signal(SIGABRT, tellHistoryOnAbort);
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_set_death_callback(tellHistoryBeforeDying);
#endif
}

RandomPlayer::~RandomPlayer() {
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_set_death_callback(nullptr);
#endif
    std::signal(SIGABRT, previousAbortHandler_);
    playing = nullptr;
}

std::optional<std::string> RandomPlayer::play(int maxActions) {
    if (enterGame(Entry::NewGame)) checkInvariants();
    while (!fault_ && actionCount_ < maxActions && game_.ads().currentLabel() != kEndPage) {
        ++actionCount_;
        Action action = pickAction();
        try {
            (this->*action)();
            // An app that asked to end is gone; the player starts it again.
            if (!fault_ && game_.fake.device->count("exit") > exitsAsked_) relaunch();
            checkInvariants();
            // A finger rests between two actions: mostly a frame or a few, now and then longer.
            if (!fault_) advance(chance(0.7) ? kFrameMs * std::uniform_int_distribution(1, 6)(rng_)
                                             : std::uniform_real_distribution(100.0, 600.0)(rng_));
        } catch (const std::exception& e) {
            fault_ = std::string("the game threw: ") + e.what();
        }
    }
    if (!fault_) return std::nullopt;
    return *fault_ + "\n" + history();
}

std::string RandomPlayer::pathOf(const rt::DisplayObject* o) const {
    const rt::DisplayObject* root = game_.runtime->rootClip();
    if (!o || !o->parent()) return "the stage";
    if (o == root) return "the root";
    std::string path;
    for (; o->parent() && o != root; o = o->parent())
        path = (o->name.empty() ? "@" + o->className : o->name) + (path.empty() ? "" : "." + path);
    return path;
}

std::string RandomPlayer::history() const {
    std::ostringstream text;
    text << "seed " << seed_ << ", action " << actionCount_ << ", the last " << recent_.size() << " actions:";
    for (const std::string& line : recent_) text << "\n  " << line;
    return text.str();
}

RandomPlayer::Action RandomPlayer::pickAction() {
    struct Choice {
        double weight;
        Action action;
    };
    Ads& ads = game_.ads();
    // A paused, backgrounded or offline game is mostly brought back soon, as a player would.
    const Choice choices[] = {
        {40, &RandomPlayer::tapObject},
        {15, &RandomPlayer::dragBarItem},
        {8, &RandomPlayer::tapAnywhere},
        {4, &RandomPlayer::swipe},
        {10, &RandomPlayer::pressArrow},
        {6, &RandomPlayer::pressBack},
        {5, &RandomPlayer::scrollBar},
        {ads.gametimePause ? 25.0 : 1.0, &RandomPlayer::togglePause},
        {active_ ? 0.5 : 25.0, &RandomPlayer::toggleActive},
        {online_ ? 0.5 : 20.0, &RandomPlayer::toggleNetwork},
        {3, &RandomPlayer::pressKey},
        {game_.fake.web->pending.empty() ? 0.0 : 2.0, &RandomPlayer::answerWebRequest},
        {3, &RandomPlayer::waitLong},
        {withKills_ ? 0.5 : 0.1, &RandomPlayer::relaunch},
    };
    std::vector<double> weights;
    for (const Choice& c : choices) weights.push_back(c.weight);
    return choices[std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng_)].action;
}

std::vector<RandomPlayer::Target> RandomPlayer::shownObjects(bool (*wanted)(const rt::DisplayObject&)) {
    std::vector<Target> found;
    rt::Stage& stage = game_.stage();
    const rt::Rect stageRect{0, 0, stage.stageWidth(), stage.stageHeight()};
    auto walk = [&](auto& self, const rt::DisplayObject& o) -> void {
        for (const auto& child : o.children()) {
            if (!child->visible() || child->alpha() <= 0) continue;
            if (wanted(*child)) {
                rt::Rect bounds = child->getBounds(nullptr);
                if (!bounds.empty() && stageRect.contains(bounds.centre()))
                    found.push_back({child.get(), bounds.centre()});
            }
            self(self, *child);
        }
    };
    walk(walk, stage);  // the game and what the services show beside it
    return found;
}

std::vector<RandomPlayer::Target> RandomPlayer::tappable() {
    std::vector<Target> found = shownObjects([](const rt::DisplayObject& o) { return o.isInteractive(); });
    rt::Stage& stage = game_.stage();
    std::erase_if(found, [&](const Target& t) { return !t.object->contains(stage.hitTarget(t.at)); });
    return found;
}

// Drop areas are tested by overlap, not by the pointer, so a covered one counts too.
std::vector<RandomPlayer::Target> RandomPlayer::dropAreas() {
    return shownObjects([](const rt::DisplayObject& o) { return o.name == house::kDropArea; });
}

std::vector<RandomPlayer::Target> RandomPlayer::barItemsInView(const std::vector<Target>& all) {
    std::vector<Target> items;
    for (const Target& t : all)
        if (isBarItem(*t.object)) items.push_back(t);
    return items;
}

void RandomPlayer::tapObject() {
    std::vector<Target> all = tappable();
    // Quitting from the pause screen ends the app and the game with it; a player seldom does, or
    // each pause would likely end the game in play.
    if (!chance(kQuitChance))
        std::erase_if(all, [this](const Target& t) { return pathOf(t.object).starts_with(kQuitWithoutSaving); });
    // Mostly what shows a hand in the game, now and then anything else that takes the pointer: a
    // banner beside the game would otherwise draw every other tap.
    std::vector<Target> buttons, gameButtons;
    const rt::DisplayObject* root = game_.runtime->rootClip();
    for (const Target& t : all) {
        if (!t.object->buttonMode) continue;
        buttons.push_back(t);
        if (root && root->contains(t.object)) gameButtons.push_back(t);
    }
    const std::vector<Target>& preferred = gameButtons.empty() ? buttons : gameButtons;
    const std::vector<Target>& from = !preferred.empty() && chance(0.8) ? preferred : all;
    if (from.empty()) return tapAnywhere();
    const Target& t = anyOf(from);
    std::string path = pathOf(t.object);  // the tap may destroy the object
    tapAt(t.at, path);
    // An impatient finger taps again at once, within the game's 10 ms guards.
    if (!fault_ && chance(0.15)) {
        advance(std::uniform_real_distribution(0.0, 12.0)(rng_));
        if (!fault_) tapAt(t.at, path + " again");
    }
}

void RandomPlayer::tapAnywhere() { tapAt(randomPoint(), "a random point"); }

void RandomPlayer::dragBarItem() {
    std::vector<Target> all = tappable();
    std::vector<Target> items = barItemsInView(all);
    if (items.empty()) return tapObject();
    const Target& item = anyOf(items);
    std::string itemPath = pathOf(item.object);
    // Mostly onto a drop area, where the use rules look, else onto anything or anywhere.
    std::vector<Target> areas = dropAreas();
    const std::vector<Target>& onto = !areas.empty() && chance(0.6) ? areas : all;
    if (chance(0.8)) {
        const Target& target = anyOf(onto);
        note("drag " + itemPath + " onto " + pathOf(target.object) + " at " + pointText(target.at));
        dragFromTo(item.at, target.at);
    } else {
        rt::Point to = randomPoint();
        note("drag " + itemPath + " to " + pointText(to));
        dragFromTo(item.at, to);
    }
}

void RandomPlayer::swipe() {
    std::vector<Target> all = tappable();
    rt::Point from = all.empty() ? randomPoint() : anyOf(all).at;
    rt::Point to = randomPoint();
    note("swipe from " + pathOf(game_.stage().hitTarget(from)) + " at " + pointText(from) + " to " + pointText(to));
    dragFromTo(from, to);
}

void RandomPlayer::pressArrow() {
    std::vector<std::string> arrows(std::begin(kArrows), std::end(kArrows));
    tapNamed(anyOf(arrows));
}

void RandomPlayer::pressBack() {
    std::vector<std::string> shown, all;
    for (const auto& child : game_.ads().children()) {
        auto* back = child->name.rfind("dor", 0) == 0 ? child->getChildByName("Down_btn") : nullptr;
        if (!back) continue;
        std::string path = child->name + ".Down_btn";
        all.push_back(path);
        if (back->visible()) shown.push_back(path);
    }
    if (!shown.empty()) tapNamed(anyOf(shown));
    else if (!all.empty()) tapNamed(anyOf(all));
    else tapObject();
}

void RandomPlayer::scrollBar() {
    auto barArrows = house::barArrows();
    std::vector<std::string> arrows(barArrows.begin(), barArrows.end());
    tapNamed(anyOf(arrows));
}

void RandomPlayer::togglePause() {
    if (!tapNamed("pause_btn")) tapObject();
}

void RandomPlayer::toggleActive() {
    active_ = !active_;
    note(active_ ? "activate" : "deactivate");
    rt::EventType type = active_ ? rt::EventType::Activate : rt::EventType::Deactivate;
    game_.runtime->dispatchAppEvent(type);
    game_.stage().dispatchStageEvent(type);
}

void RandomPlayer::toggleNetwork() {
    online_ = !online_;
    note(online_ ? "online" : "offline");
    game_.fake.device->setOnline(online_);
    game_.runtime->dispatchAppEvent(rt::EventType::NetworkChange);
}

// As the desktop delivers a key: to the stage, then to the app.
void RandomPlayer::pressKey() {
    struct Named {
        rt::Key key;
        const char* name;
    };
    static constexpr Named kKeys[] = {
        {rt::Key::Back, "back"},   {rt::Key::Escape, "escape"}, {rt::Key::Left, "left"},
        {rt::Key::Right, "right"}, {rt::Key::Up, "up"},         {rt::Key::Other, "other"},
    };
    const Named& k = kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(rng_)];
    note(std::string(k.name) + " key");
    game_.stage().keyDown(k.key);
    game_.runtime->dispatchAppEvent(rt::EventType::KeyDown, k.key);
}

void RandomPlayer::answerWebRequest() {
    bool ok = chance(0.7);
    note(std::string("web answer ") + (ok ? "ok" : "failed") + " to " + game_.fake.web->pending.front().url);
    rt::WebService::Variables vars;
    if (ok) vars = {{"gtle", "castle-escape"}, {"gtlea", "garden-escape"}};
    game_.fake.web->respond(ok, vars);
}

void RandomPlayer::waitLong() {
    double ms = std::uniform_int_distribution(1, 5)(rng_) * 1000.0;
    note("wait " + std::to_string(static_cast<int>(ms)) + " ms");
    advance(ms);
}

// The app ends and starts again. A game left with its progress is continued, so every flag and
// the bar must come back as they were; one left without it starts anew. A killed app continues
// whatever last reached the disk, if anything did: an earlier moment of the game, whole.
void RandomPlayer::relaunch() {
    bool killed = withKills_ && chance(0.5);
    note(killed ? "kill" : "relaunch");
    bool keepsProgress = !killed && !game_.ads().leavingWithoutSave;
    game_.fake.web->pending.clear();  // answers for an ended app never arrive
    if (killed) {
        ++kills_;
        game_.boot();
    } else {
        game_.relaunch();
    }
    exitsAsked_ = game_.fake.device->count("exit");
    active_ = true;
    Entry entry = killed ? Entry::ContinueIfOffered : keepsProgress ? Entry::Continue : Entry::NewGame;
    if (!enterGame(entry)) return;
    if (!keepsProgress) watch_ = InvariantWatch();
    watch_.clockRestarted();
}

bool RandomPlayer::enterGame(Entry entry) {
    auto barred = [this](const std::string& why) {
        fault_ = why + " on the way into a game";
        return false;
    };
    game_.toTitle();
    if (::testing::Test::HasFatalFailure()) return barred("no title page");
    closeAdvertisement();
    auto* load = game_.clip("loadbtn");
    bool offered = load && load->currentFrame() == kContinueFrame;
    if (entry == Entry::Continue && !offered) return barred("no continue offered for a game left in play");
    if (entry != Entry::NewGame && offered) {
        if (!game_.tap("loadbtn")) return barred("the continue button untappable");
        game_.wait(kContinueMs);
        ++continues_;
        note("continued in " + game_.ads().currentLabel());
        checkWhereabouts();
        return !fault_;
    }
    if (!game_.tap("play_btn")) return barred("the play button untappable");
    // Over a saved game the player is asked first, and means it.
    auto* question = game_.find("confirm_new");
    if (question && question->visible() && !game_.tap("confirm_new.confirm_yes"))
        return barred("the new game's question unanswerable");
    if (!game_.tap("next_btns")) return barred("the instructions' next button untappable");
    game_.wait(kFrameMs);
    note("in " + game_.ads().currentLabel());
    return true;
}

void RandomPlayer::checkWhereabouts() {
    Ads* ads = Ads::instance();
    if (!ads) {
        fault_ = "the root controller is gone after continuing";
        return;
    }
    if (auto fault = whereaboutsFault(ads->array)) fault_ = "after continuing: " + *fault;
}

void RandomPlayer::closeAdvertisement() {
    rt::Stage& stage = game_.stage();
    for (double waited = 0; waited < kAdPatienceMs; waited += kFrameMs) {
        auto ad = rt::advertisementOnScreen(stage);
        if (!ad) return;
        if (ad->close && ad->close->visible()) {
            rt::Point at = ad->close->getBounds(nullptr).centre();
            note("close the advertisement at " + pointText(at));
            stage.pointerDown(at);
            stage.pointerUp(at);
        }
        game_.wait(kFrameMs);
    }
}

bool RandomPlayer::tapNamed(const std::string& path) {
    rt::DisplayObject* o = game_.find(path);
    if (!o) return false;
    tapAt(touchPoint(*o), path);
    return true;
}

rt::Point RandomPlayer::touchPoint(const rt::DisplayObject& o) {
    rt::Rect bounds = o.getBounds(nullptr);
    std::vector<rt::Point> grid;
    for (int i = 0; i < kTouchGrid; ++i)
        for (int j = 0; j < kTouchGrid; ++j)
            grid.push_back({bounds.x + bounds.width * (i + 0.5) / kTouchGrid,
                            bounds.y + bounds.height * (j + 0.5) / kTouchGrid});
    rt::Point centre = bounds.centre();
    auto distance = [centre](rt::Point p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    std::stable_sort(grid.begin(), grid.end(), [&](rt::Point a, rt::Point b) { return distance(a) < distance(b); });
    rt::Stage& stage = game_.stage();
    for (rt::Point p : grid)
        if (o.contains(stage.hitTarget(p))) return p;
    return centre;
}

void RandomPlayer::tapAt(rt::Point p, const std::string& what) {
    rt::Stage& stage = game_.stage();
    note("tap " + what + " at " + pointText(p) + ", hitting " + pathOf(stage.hitTarget(p)));
    stage.pointerDown(p);
    checkInvariants();
    // Now and then a finger stays down a moment.
    if (chance(0.2)) advance(kFrameMs * std::uniform_int_distribution(1, 8)(rng_));
    if (fault_) return;
    stage.pointerUp(p);
}

void RandomPlayer::dragFromTo(rt::Point from, rt::Point to) {
    rt::Stage& stage = game_.stage();
    stage.pointerDown(from);
    checkInvariants();
    // Now and then the finger rests on the way, long enough for timers to fire under it.
    int restAt = chance(0.1) ? std::uniform_int_distribution(1, kDragSteps)(rng_) : 0;
    for (int i = 1; i <= kDragSteps && !fault_; ++i) {
        double t = double(i) / kDragSteps;
        stage.pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        advance(i == restAt ? std::uniform_real_distribution(500.0, 3000.0)(rng_) : kFrameMs);
    }
    if (!fault_) stage.pointerUp(to);
}

void RandomPlayer::advance(double ms) {
    while (ms > 0 && !fault_) {
        double step = std::min(ms, kFrameMs);
        game_.runtime->advance(step);
        ms -= step;
        checkInvariants();
    }
}

void RandomPlayer::checkInvariants() {
    if (fault_) return;
    Ads* ads = Ads::instance();
    if (!ads) {
        fault_ = "the root controller is gone";
        return;
    }
    rt::Runtime& runtime = *game_.runtime;
    fault_ = watch_.check({runtime.clock.now(), ads->array, InputLock(*ads).taken(), runtime.clock.tweens.any()});
    // Settled in play: input on, nothing moving, no drag under way.
    bool settled = !InputLock(*ads).taken() && !runtime.clock.tweens.any() && ads->drag().state() == ItemDrag::State::Idle;
    bool inPlay = runtime.library.clip("Ads") && ads->currentFrame() >= 4 && ads->currentFrame() <= 10;
    if (!fault_ && settled && inPlay) checkWayOut();
}

void RandomPlayer::checkWayOut() {
    if (!house_) {
        house_ = std::make_unique<walkthrough::HouseModel>(game_.runtime->library);
        needsOfANewGame_ = walkthrough::Solver(*house_).needsFrom(house_->newGame());
    }
    walkthrough::HouseState now = walkthrough::liveState(*house_);
    for (const walkthrough::HouseState& seen : progressSeen_)
        if (seen.flags == now.flags && seen.bar == now.bar && seen.counters == now.counters) return;
    progressSeen_.push_back(now);
    if (!walkthrough::Solver(*house_).anyRoute(now, needsOfANewGame_.get()))
        fault_ = "no way out of the house from here any more (progress state " + std::to_string(progressSeen_.size()) + ")";
}

void RandomPlayer::note(const std::string& action) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f s", game_.runtime->clock.now() / 1000);
    recent_.push_back("#" + std::to_string(actionCount_) + " at " + time + ": " + action);
    if (recent_.size() > kHistoryKept) recent_.pop_front();
}

rt::Point RandomPlayer::randomPoint() {
    rt::Stage& stage = game_.stage();
    return {std::uniform_real_distribution(0.0, stage.stageWidth())(rng_),
            std::uniform_real_distribution(0.0, stage.stageHeight())(rng_)};
}
