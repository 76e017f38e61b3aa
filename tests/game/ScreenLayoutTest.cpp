// Nothing a player must tap lies under the close-up back button or the banner. The real game is
// walked through every view, close-up and panel page; on each, every clip the game drives is sent
// to each frame it scripts, labels or stops on and let play out to where it rests, and every
// overlap of the back button or the banner (in each of its sizes) with a hotspot, an item, a drop
// area or an armed control is named.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "GameFixture.h"
#include "inventory/HousePaths.h"
#include "platform/HouseAds.h"
#include "scenes/ViewClip.h"
#include "shell/InputLock.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr double kRestLimitMs = 20000;
constexpr double kBannerWaitMs = 2000;
constexpr double kPromotionShownMs = 5100;
constexpr double kSampleStep = 3;

// A display object by its child indices from the root. They hold while a state is reached the
// same way again, and tell apart unnamed siblings that names cannot.
using Address = std::vector<int>;

// A clip sent to a frame and let play out until it rests.
struct Step {
    Address clip;
    int frame;
};

// A view's room, one of its close-ups, or a page of the close-up panel.
struct Screen {
    std::string view;
    int hotspot = 0;
    int panelPage = 0;
};

// Something drawn over the game that must leave what lies under it free.
struct Cover {
    std::string what;
    rt::Rect rect;
    const rt::DisplayObject* object;
};

struct ScreenLayout : GameFixture {
    std::set<std::string> faults;
    std::map<int, int> itemOfPage;  // panel page -> an item whose press opens it
    int closeUpFrame = 0;           // where a hotspot stands while its close-up is open

    ScreenLayout() { boot(); }
    rt::Services services(rt::Runtime& r) override {
        rt::Services s = fake.services();
        s.ads = std::make_shared<rt::HouseAds>(r, rt::HouseFill::Fill);
        return s;
    }

    // --- Finding things ---

    rt::DisplayObject* at(const Address& address) {
        rt::DisplayObject* o = &ads();
        for (int i : address) o = o && i < o->numChildren() ? o->getChildAt(i) : nullptr;
        return o;
    }
    Address addressOf(const rt::DisplayObject* o) {
        Address a;
        for (; o && o != &ads() && o->parent(); o = o->parent()) a.insert(a.begin(), o->parent()->getChildIndex(o));
        return a;
    }
    std::string pathOf(const rt::DisplayObject* o) {
        std::string path;
        for (; o && o != &ads() && o->parent(); o = o->parent())
            path = (o->name.empty() ? "@" + o->className : o->name) + (path.empty() ? "" : "." + path);
        return path;
    }
    static std::string rectText(const rt::Rect& r) {
        auto n = [](double v) { return std::to_string(std::lround(v)); };
        return "(" + n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height) + ")";
    }
    static bool shown(const rt::DisplayObject* o) {
        for (; o; o = o->parent())
            if (!o->visible() || o->alpha() <= 0) return false;
        return true;
    }
    // The clips with game code under `o`, not looking inside them: what the game drives.
    static std::vector<Address> gameDriven(ScreenLayout& t, rt::DisplayObject& o) {
        std::vector<Address> found;
        auto look = [&](auto& self, rt::DisplayObject& in) -> void {
            for (const auto& child : in.children()) {
                auto* clip = dynamic_cast<rt::MovieClip*>(child.get());
                if (clip && !clip->scriptedFrames().empty()) found.push_back(t.addressOf(clip));
                else self(self, *child);
            }
        };
        look(look, o);
        return found;
    }
    // Where a clip's states begin: its first frame and every frame it scripts, labels or stops on.
    static std::vector<int> startFrames(const rt::MovieClip& clip) {
        std::set<int> frames{1};
        for (int f : clip.scriptedFrames()) frames.insert(f);
        if (const rt::ClipDef* def = clip.def()) {
            for (const auto& [label, f] : def->labels) frames.insert(f);
            frames.insert(def->stops.begin(), def->stops.end());
        }
        std::erase_if(frames, [&](int f) { return f > clip.totalFrames(); });
        return {frames.begin(), frames.end()};
    }
    // The root's frames that hold the inventory bar: the views of the house, by label.
    std::vector<std::string> views() {
        std::vector<std::string> labels;
        const rt::ClipDef* def = ads().def();
        for (int f = 1; f <= def->totalFrames; ++f)
            for (const rt::Layer& layer : def->layers)
                if (const rt::Span* span = layer.spanAt(f); span && span->name == house::kBar) labels.push_back(def->labelOn(f));
        return labels;
    }
    ViewClip* viewClip() {
        for (const auto& child : ads().children())
            if (auto* view = child->getChild<ViewClip>("dor")) return view;
        return nullptr;
    }
    // The close-up back buttons: the `Down_btn` of each clip that frames a view clip `dor`.
    std::vector<rt::DisplayObject*> backButtons() {
        std::vector<rt::DisplayObject*> found;
        for (const auto& child : ads().children())
            if (child->getChildByName("dor"))
                if (auto* back = child->getChildByName("Down_btn")) found.push_back(back);
        return found;
    }
    bool inPlay() { return ads().gametimeStart && !ads().gameStatus && find(house::kBar); }

    // --- Reaching a state ---

    // Lets the clip play out and the game come to rest: input on and nothing tweening.
    void settle(const rt::MovieClip* focus = nullptr) {
        std::weak_ptr<const rt::DisplayObject> watched;
        if (focus) watched = focus->weak_from_this();
        wait(50);  // the game's short deferrals
        for (double t = 0; t < kRestLimitMs; t += kFrameMs) {
            auto clip = std::dynamic_pointer_cast<const rt::MovieClip>(watched.lock());
            if ((!clip || !clip->isPlaying()) && ads().mouseChildren && !runtime->clock.tweens.any()) return;
            wait(kFrameMs);
        }
    }
    void tapAt(const rt::DisplayObject& o) {
        rt::Point p = o.getBounds(nullptr).centre();
        stage().pointerDown(p);
        stage().pointerUp(p);
    }
    void waitForBanner() {
        for (double t = 0; t < kBannerWaitMs && !rt::bannerOnScreen(stage()); t += kFrameMs) wait(kFrameMs);
    }
    // From the splash, past its advertisement, into a new game, with the promotion panel filled.
    void startPlaying() {
        toTitle();
        if (auto ad = rt::advertisementOnScreen(stage())) tapAt(*ad->close);
        ASSERT_TRUE(tap("play_btn"));
        ASSERT_TRUE(tap("next_btns"));
        wait(20);
        while (!fake.web->pending.empty()) fake.web->respond(true, {{"gtle", "Blue Door Room"}, {"gtlea", "Red Mill"}});
        wait(kPromotionShownMs);
        ASSERT_TRUE(rt::bannerOnScreen(stage()));
    }
    // A game in play again after a state that ended the last one.
    void newGame() {
        rt::Event e{rt::EventType::PointerDown};
        ads().playNow(e);
        ASSERT_TRUE(tap("play_btn"));
        ASSERT_TRUE(tap("next_btns"));
        wait(20);
        waitForBanner();
    }
    void closePanel() {
        auto* panel = clip("panel");
        if (!panel || panel->currentFrame() == 1) return;
        rt::Event e{rt::EventType::PointerDown};
        ads().btncloserfuns(e);
    }
    // The screen as a player first finds it, with the puzzle as at the start of a game.
    void open(const Screen& s) {
        if (!inPlay()) newGame();
        closePanel();
        MyVar::reset_fun();
        MyVar::TopCount = s.hotspot;  // the view reopens it, as for a continued game
        InputLock(ads()).release();
        // Entering from elsewhere makes the view anew; "main" would hide the promotion again.
        ads().gotoAndStop(ads().currentLabel() == "f6" ? "f5" : "f6");
        ads().gotoAndStop(s.view);
        if (s.panelPage) ads().openPanelFor(itemOfPage.at(s.panelPage));
        settle();
    }
    // Reaches the screen, then takes each step in turn; null when a step's clip is gone.
    rt::MovieClip* reach(const Screen& s, const std::vector<Step>& steps) {
        open(s);
        rt::MovieClip* clip = nullptr;
        for (const Step& step : steps) {
            clip = dynamic_cast<rt::MovieClip*>(at(step.clip));
            if (!clip) return nullptr;
            if (clip->currentFrame() != step.frame) clip->gotoAndPlay(step.frame);
            settle(clip);
            clip = dynamic_cast<rt::MovieClip*>(at(step.clip));
        }
        return clip;
    }

    // --- Checking a state ---

    std::vector<Cover> covers() {
        std::vector<Cover> found;
        for (auto* back : backButtons())
            if (shown(back)) found.push_back({"the back button " + pathOf(back), back->getBounds(nullptr), back});
        if (auto* banner = rt::bannerOnScreen(stage())) {
            int frame = banner->currentFrame();
            for (int f = 1; f <= banner->totalFrames(); ++f) {
                banner->gotoAndStop(f);
                found.push_back({"the banner (" + banner->def()->labelOn(f) + ")", banner->getBounds(nullptr), banner});
            }
            banner->gotoAndStop(frame);
        }
        return found;
    }
    // What a finger must reach: the armed controls and the shown drop areas. The back buttons
    // count among them: the banner must leave them free.
    std::vector<rt::DisplayObject*> mustReach() {
        std::vector<rt::DisplayObject*> found = armedControls(ads());
        auto dropAreas = [&](auto& self, rt::DisplayObject& o) -> void {
            for (const auto& child : o.children()) {
                if (!child->visible() || child->alpha() <= 0) continue;
                if (child->name == house::kDropArea) found.push_back(child.get());
                self(self, *child);
            }
        };
        dropAreas(dropAreas, ads());
        const rt::Rect stageRect{0, 0, stage().stageWidth(), stage().stageHeight()};
        std::erase_if(found, [&](auto* o) { return !o->getBounds(nullptr).intersects(stageRect); });
        return found;
    }
    // Whether the cover hides a point where the target takes the pointer, or, for a drop area, a
    // point where its object is the topmost thing drawn. The cover itself is out of the way.
    bool hides(const rt::Rect& cover, rt::DisplayObject& target) {
        rt::Rect b = target.getBounds(nullptr);
        double left = std::max(b.x, cover.x), top = std::max(b.y, cover.y);
        double right = std::min(b.right(), cover.right()), bottom = std::min(b.bottom(), cover.bottom());
        bool drop = target.name == house::kDropArea;
        const rt::DisplayObject* owner = drop && target.parent() ? target.parent() : &target;
        for (double y = top + kSampleStep / 2; y < bottom; y += kSampleStep)
            for (double x = left + kSampleStep / 2; x < right; x += kSampleStep) {
                rt::Point p{x, y};
                if (owner->contains(drop ? stage().topmostAt(p) : stage().hitTarget(p))) return true;
            }
        return false;
    }
    void check(const std::string& state) {
        if (inPlay() && !rt::bannerOnScreen(stage())) faults.insert(state + ": no banner on the screen");
        for (const Cover& c : covers()) {
            auto* cover = const_cast<rt::DisplayObject*>(c.object);
            cover->setVisible(false);
            for (rt::DisplayObject* t : mustReach())
                if (hides(c.rect, *t))
                    faults.insert(state + ": " + c.what + " " + rectText(c.rect) + " covers " + pathOf(t) + " " +
                                  rectText(t->getBounds(nullptr)));
            cover->setVisible(true);
        }
    }

    // --- Walking ---

    std::string describe(const Screen& s, const std::vector<Step>& steps) {
        std::string text = "view " + s.view;
        if (s.hotspot) text += ", close-up m" + std::to_string(s.hotspot);
        if (s.panelPage) text += ", panel page " + std::to_string(s.panelPage);
        for (const Step& step : steps)
            if (auto* o = at(step.clip)) text += ", " + pathOf(o) + " from frame " + std::to_string(step.frame);
        return text;
    }
    // Every state of the clip at `address` and of the game-driven clips inside it.
    void walk(const Screen& s, std::vector<Step> steps, const Address& address, int skipFrame = 0) {
        auto* first = dynamic_cast<rt::MovieClip*>(at(address));
        if (!first) return;
        for (int frame : startFrames(*first)) {
            if (frame == skipFrame) continue;
            steps.push_back({address, frame});
            if (rt::MovieClip* clip = reach(s, steps)) {
                check(describe(s, steps));
                for (const Address& inner : gameDriven(*this, *clip)) walk(s, steps, inner);
            }
            steps.pop_back();
        }
    }
    // The screen as found, then every state of what the game drives under the clip `root` finds
    // on it. Hotspots in a room are not walked into their close-ups, which are screens of their own.
    void walkScreen(const Screen& s, const std::function<rt::DisplayObject*()>& root) {
        open(s);
        check(describe(s, {}));
        rt::DisplayObject* under = root();
        if (!under) return;
        std::set<const rt::DisplayObject*> hotspots;
        if (auto* view = s.hotspot || s.panelPage ? nullptr : viewClip())
            for (int k = 1; k <= view->hotspotCount(); ++k) hotspots.insert(view->hotspot(k));
        for (const Address& a : gameDriven(*this, *under)) walk(s, {}, a, hotspots.count(at(a)) ? closeUpFrame : 0);
    }

    // The overlays a view holds hidden (pause, offline, offer...), each shown in turn.
    void checkOverlays(const std::string& view) {
        std::vector<rt::DisplayObject*> hidden;
        for (const auto& child : ads().children())
            if (!child->visible() && dynamic_cast<rt::MovieClip*>(child.get())) hidden.push_back(child.get());
        for (auto* overlay : hidden) {
            overlay->setVisible(true);
            check("view " + view + " with " + pathOf(overlay) + " shown");
            overlay->setVisible(false);
        }
    }
};

TEST_F(ScreenLayout, NothingToTapLiesUnderTheBackButtonOrTheBanner) {
    startPlaying();
    for (int id = 1; id <= ads().total; ++id) {
        open({"f6"});
        if (ads().openPanelFor(id)) itemOfPage.emplace(clip("panel")->currentFrame(), id);
        closePanel();
    }
    const std::vector<std::string> labels = views();
    ASSERT_FALSE(labels.empty());
    for (const std::string& view : labels) {
        open({view});
        checkOverlays(view);
        for (int k = 1; viewClip() && k <= viewClip()->hotspotCount(); ++k) {
            open({view, k});
            closeUpFrame = viewClip()->hotspot(k)->currentFrame();
            walkScreen({view, k}, [this, k] { return viewClip()->hotspot(k); });
        }
        walkScreen({view}, [this] { return viewClip(); });
    }
    for (int page = 2; page <= clip("panel")->totalFrames(); ++page) {
        ASSERT_TRUE(itemOfPage.count(page)) << "no item opens panel page " << page;
        walkScreen({"f6", 0, page}, [this] { return find("panel"); });
    }
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps:" << all;
}

}  // namespace
