/*
 * Plays the part of an ad network using timers and clips from the content. A request starts a
 * timer; when it fires, fills() decides the answer, and the outcome goes to the game through its
 * event handlers. Full-stage views hold a silence handle from showing until closing. The two
 * services keep separate state and refer to their views weakly, while the free functions find
 * those views on the stage by name.
 */
#include "HouseAds.h"

#include <algorithm>
#include <utility>

#include "Runtime.h"

namespace rt {

namespace {

constexpr double kLoadMs = 600;
constexpr double kFirstNoFillMs = 1000;
constexpr double kSlowestNoFillMs = 60000;
constexpr const char* kNoFill = "no fill";
// The names given to views when they are added. advertisementOnScreen and bannerOnScreen search
// the stage for them, so both sides have to use the same constants.
constexpr const char* kBannerView = "houseBanner";
constexpr const char* kInterstitialView = "houseInterstitial";
constexpr const char* kVideoView = "houseVideo";

// A request is answered after the load time when it fills; a run of no-fills is answered ever
// more slowly, as real services throttle an app that keeps asking.
double answerDelay(HouseFill fill, int noFillsBefore) {
    if (fill == HouseFill::Fill) return kLoadMs;
    // Doubles with each failure in a row: 1000, 2000, 4000, up to 32000 after five, then 60000
    // from the sixth on. The exponent stops at 16 so that a long run cannot overflow the shift.
    return std::min(kSlowestNoFillMs, kFirstNoFillMs * double(1 << std::min(noFillsBefore, 16)));
}

// The results are frame labels of HouseAdBanner, the same two that declareHouseNeeds lists, so a
// change here belongs there too.
const char* bannerLabel(AdService::BannerType type) {
    return type == AdService::BannerType::Smart ? "smart" : "standard";
}
const char* bannerSize(AdService::BannerType type) {
    return type == AdService::BannerType::Smart ? "420x40" : "320x50";
}

template <class Handler, class... Args>
void raise(const Handler& handler, Args&&... args) {
    if (!handler) return;
    Handler copy = handler;  // the handler may replace itself
    copy(std::forward<Args>(args)...);
}

// A request fills when the service fills and the content can draw the advertisement.
bool fills(Runtime& runtime, HouseFill fill, const char* className) {
    // The class is looked up only when the service would fill, so a missing one is not logged for
    // a plain no-fill.
    return fill == HouseFill::Fill && hasHouseView(runtime, className);
}

// Keeps the game silent while it lives; none when the runtime has no sound.
std::unique_ptr<Sound::Silence> silenceGame(Runtime& runtime) {
    return runtime.services.sound ? runtime.services.sound->silence() : nullptr;
}

}  // namespace

// The library must have className, as the new clip is used at once; callers ask hasHouseView
// beforehand, for a video when its request is answered.
std::shared_ptr<MovieClip> addHouseView(Runtime& runtime, const std::string& className, const std::string& name,
                                        bool onTop) {
    auto view = runtime.library.create(className, runtime.registry);
    view->name = name;
    Stage& stage = runtime.stage();
    // With the root clip at index 0 and an interstitial at 1, a banner goes in at 1 and the
    // interstitial moves up to 2. Without a root clip, or with an index of 0 or less, the view
    // goes on top.
    int aboveRoot = runtime.rootClip() ? stage.getChildIndex(runtime.rootClip()) + 1 : stage.numChildren();
    if (onTop || aboveRoot <= 0) stage.addChild(view);
    else stage.addChildAt(view, aboveRoot);
    view->runPendingScripts();
    return view;
}

// Does nothing when the view has died or has already left its parent, so repeated calls are
// harmless. The locked pointer keeps the clip alive during the removal.
void removeHouseView(const std::weak_ptr<MovieClip>& view) {
    auto v = view.lock();
    if (v && v->parent()) v->parent()->removeChild(v.get());
}

// Searches from the end of the child list, so the topmost full-stage view wins. Its close member
// is null when the clip has no such child.
std::optional<AdvertisementOnScreen> advertisementOnScreen(const Stage& stage) {
    const auto& views = stage.children();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        auto* view = dynamic_cast<MovieClip*>(it->get());
        if (view && (view->name == kInterstitialView || view->name == kVideoView))
            return AdvertisementOnScreen{view, view->getChildByName("close")};
    }
    return std::nullopt;
}

MovieClip* bannerOnScreen(const Stage& stage) {
    return dynamic_cast<MovieClip*>(stage.getChildByName(kBannerView));
}

bool hasHouseView(Runtime& runtime, const std::string& className) {
    if (runtime.library.clip(className)) return true;
    runtime.log.line("house services: the content has no " + className + " to draw");
    return false;
}

// These names are looked up as strings at run time, here and in HouseRating::appLaunched, so the
// compiler cannot catch a mismatch; keep the lists in step.
void declareHouseNeeds(ContentNeeds& needs) {
    needs.label("HouseAdBanner", "smart").label("HouseAdBanner", "standard");
    needs.clip("HouseAdInterstitial").instance("HouseAdInterstitial", "close", 1);
    needs.clip("HouseAdVideo").instance("HouseAdVideo", "close", 1).instance("HouseAdVideo", "countdown", 1);
    for (const char* child : {"title_txt", "message_txt", "rate", "later", "never"})
        needs.instance("HouseRatePrompt", child, 1);
    needs.instance("HouseRateButton", "label", 1).instance("HouseRateButtonMain", "label", 1);
}

// --- Banner and interstitial ---

HouseAds::HouseAds(Runtime& runtime, HouseFill fill) : runtime_(runtime), fill_(fill) {}

void HouseAds::initialise(const std::string& bannerUnit) {
    runtime_.log.line("house ads: banner unit " + bannerUnit);
}

std::string HouseAds::version() const { return "house-ads 1.0"; }

void HouseAds::showBanner(BannerType type) {
    // Cancels a load still waiting and removes the banner on show, so at most one exists. The
    // cancelled request gets no event.
    destroyBanner();
    std::weak_ptr<HouseAds> self = weak_from_this();
    bannerLoad_ = runtime_.clock.timers.setTimeout(answerDelay(fill_, noFills_), [this, type] {
        bannerLoad_ = 0;
        if (!fills(runtime_, fill_, "HouseAdBanner")) {
            // Banners and interstitials share this count: after two unfilled banners, an
            // interstitial that will not fill is answered after 4000 ms.
            ++noFills_;
            raise(events_.failedToReceive, kNoFill, false);
            return;
        }
        noFills_ = 0;
        auto view = addHouseView(runtime_, "HouseAdBanner", kBannerView, false);
        view->gotoAndStop(bannerLabel(type));
        // On a stage of 800 by 480 the clip's origin lands at (400, 480), so its art has to be
        // centred on the origin and extend upward from it.
        view->setPosition(runtime_.stage().stageWidth() / 2, runtime_.stage().stageHeight());
        // Stored before the event is raised, so a handler that calls destroyBanner finds the view
        // to remove.
        banner_ = view;
        raise(events_.received, false, bannerSize(type));
    }, self);
}

void HouseAds::destroyBanner() {
    runtime_.clock.timers.clear(bannerLoad_);
    bannerLoad_ = 0;
    removeHouseView(banner_);
    banner_.reset();
}

// Moves from Idle to Loading, then to Ready or back to Idle on a no-fill. A call while Ready is
// accepted and loads afresh. The return value tells only whether a load began; the outcome arrives
// as an event.
bool HouseAds::loadInterstitial(const std::string&, bool showWhenLoaded) {
    if (interstitial_ == Interstitial::Loading || interstitial_ == Interstitial::Showing) return false;
    interstitial_ = Interstitial::Loading;
    std::weak_ptr<HouseAds> self = weak_from_this();
    interstitialLoad_ = runtime_.clock.timers.setTimeout(answerDelay(fill_, noFills_), [this, showWhenLoaded] {
        interstitialLoad_ = 0;
        if (!fills(runtime_, fill_, "HouseAdInterstitial")) {
            ++noFills_;
            interstitial_ = Interstitial::Idle;
            raise(events_.failedToReceive, kNoFill, true);
            return;
        }
        noFills_ = 0;
        // Set before the event so that the handler may show the interstitial itself. If it does
        // and showWhenLoaded is set too, the second call finds the state Showing and only logs.
        interstitial_ = Interstitial::Ready;
        raise(events_.received, true, "800x480");
        if (showWhenLoaded) showInterstitial();
    }, self);
    return true;
}

void HouseAds::showInterstitial() {
    if (interstitial_ != Interstitial::Ready) {
        runtime_.log.line("house ads: no interstitial is loaded to show");
        return;
    }
    interstitial_ = Interstitial::Showing;
    auto view = addHouseView(runtime_, "HouseAdInterstitial", kInterstitialView, true);
    armButton(view->getChildByName("close"), EventType::Click, this, &HouseAds::closeInterstitial);
    interstitialView_ = view;
    silence_ = silenceGame(runtime_);
    raise(events_.screenPresented);
}

void HouseAds::closeInterstitial(Event&) {
    removeHouseView(interstitialView_);
    interstitialView_.reset();
    silence_.reset();
    // The view, the silence and the state are all settled before the event, so its handler can
    // load the next interstitial at once.
    interstitial_ = Interstitial::Idle;
    raise(events_.screenDismissed);
}

// --- Video ---

HouseVideoAds::HouseVideoAds(Runtime& runtime, HouseFill fill) : runtime_(runtime), fill_(fill) {}

void HouseVideoAds::configure(const std::string& appId, const std::string& zone) {
    runtime_.log.line("house video ads: app " + appId + ", zone " + zone);
}

// Inside this class Event and EventType are the video service's own types, which is why the click
// event is spelled with rt:: below.
void HouseVideoAds::announce(EventType type, const std::shared_ptr<Ad>& ad, const std::string& zone) {
    raise(listener_, Event{type, ad, zone});
}

void HouseVideoAds::request(const std::string& zone) {
    if (load_ || view_.lock()) return;  // one request at a time, and none while a video plays
    std::weak_ptr<HouseVideoAds> self = weak_from_this();
    load_ = runtime_.clock.timers.setTimeout(answerDelay(fill_, noFills_), [this, zone] {
        load_ = 0;
        if (!fills(runtime_, fill_, "HouseAdVideo")) {
            ++noFills_;
            announce(EventType::RequestNotFilled, nullptr, zone);
            return;
        }
        noFills_ = 0;
        // Replaces an advertisement that was filled but not shown. show() compares pointers rather
        // than zones, so the earlier Ad is refused from then on.
        filled_ = std::make_shared<Ad>(Ad{zone});
        announce(EventType::RequestFilled, filled_, zone);
    }, self);
}

void HouseVideoAds::show(const std::shared_ptr<Ad>& ad) {
    if (!ad || ad != filled_ || view_.lock()) {
        runtime_.log.line("house video ads: that advertisement cannot be shown");
        return;
    }
    auto view = addHouseView(runtime_, "HouseAdVideo", kVideoView, true);
    // Armed now but hidden, so it cannot be used until tick() reveals it at the end of the
    // countdown.
    if (auto* close = view->getChildByName("close")) {
        close->setVisible(false);
        armButton(close, rt::EventType::Click, this, &HouseVideoAds::closeVideo);
    }
    view_ = view;
    silence_ = silenceGame(runtime_);
    secondsLeft_ = countdownSeconds;
    if (auto* text = view->getChild<TextField>("countdown")) text->setText(std::to_string(secondsLeft_));
    std::weak_ptr<HouseVideoAds> self = weak_from_this();
    countdown_ = runtime_.clock.timers.setInterval(1000, [this] { tick(); }, self);
    announce(EventType::Opened, filled_, filled_->zone);
}

void HouseVideoAds::tick() {
    auto view = view_.lock();
    if (!view) {
        runtime_.clock.timers.clear(countdown_);
        countdown_ = 0;
        return;
    }
    auto* text = view->getChild<TextField>("countdown");
    // With countdownSeconds at 5, show() writes 5, the next four ticks write 4 down to 1, and the
    // fifth stops the interval, clears the text and reveals the close control.
    if (--secondsLeft_ > 0) {
        if (text) text->setText(std::to_string(secondsLeft_));
        return;
    }
    runtime_.clock.timers.clear(countdown_);
    countdown_ = 0;
    if (text) text->setText("");
    if (auto* close = view->getChildByName("close")) close->setVisible(true);
}

void HouseVideoAds::closeVideo(rt::Event&) {
    runtime_.clock.timers.clear(countdown_);
    countdown_ = 0;
    removeHouseView(view_);
    view_.reset();
    silence_.reset();
    // Taken out before the announcement, so the same Ad cannot be shown twice and the listener may
    // request another video right away.
    std::shared_ptr<Ad> closed = std::exchange(filled_, nullptr);
    announce(EventType::Closed, closed, closed ? closed->zone : "");
}

}  // namespace rt
