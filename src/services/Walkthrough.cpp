// The walkthrough offer: one video advertisement per game, then the walkthrough page at the
// section of the player's next step.
#include <memory>
#include <optional>
#include <utility>

#include "Ads.h"
#include "MyVar.h"
#include "services/ServiceAccess.h"
#include "services/Settings.h"
#include "services/walkthrough/GameStates.h"
#include "services/walkthrough/WalkthroughPage.h"
#include "shell/Sounds.h"

using game::videoAds;

namespace {

// The house as the solver reads it, and the page's route from a new game: made when the page
// first opens, then kept, since the tables and the content do not change while the app runs.
struct PageGuide {
    explicit PageGuide(const rt::Library& content) : model(content) {}
    walkthrough::HouseModel model;
    walkthrough::Route page;
    std::shared_ptr<const walkthrough::Solver::Needs> needs;  // of a new game, every game's start
};

// Builds the guide on the first call and hands out the same pointer afterwards. tried is set
// before the work starts, so a build that throws is logged once and later calls return null at
// once instead of solving again. Callers must accept null.
const PageGuide* pageGuide() {
    static std::unique_ptr<PageGuide> guide;
    static bool tried = false;
    if (tried) return guide.get();
    tried = true;
    try {
        auto made = std::make_unique<PageGuide>(rt::runtime().library);
        walkthrough::Solver solver(made->model);
        // The needs come first because the solve on the next line takes them, and nextPageStep
        // passes the same ones for later states.
        made->needs = solver.needsFrom(made->model.newGame());
        auto route = solver.solve(made->model.newGame(), made->needs.get());
        if (!route) throw std::runtime_error("no way out of a new game");
        made->page = *route;
        // Handed over only when the route is complete, so a build that throws halfway leaves guide
        // null and not half filled.
        guide = std::move(made);
    } catch (const std::exception& e) {
        rt::log(std::string("walkthrough: the page opens at its top: ") + e.what());
    }
    return guide.get();
}

// Returns the step of the page's route at which the page should open, or 0 for its top. Both a
// guide that could not be built and a game without a way out give 0, so the page still opens.
int nextPageStep() {
    const PageGuide* guide = pageGuide();
    if (!guide) return 0;
    // A player who asks again without a step in between gets the same section.
    static std::optional<std::pair<walkthrough::HouseState, int>> last;
    const walkthrough::HouseState now = walkthrough::liveState(guide->model);
    if (last && last->first == now) return last->second;
    auto route = walkthrough::Solver(guide->model, walkthrough::kOfferAllowance).solve(now, guide->needs.get());
    if (!route) rt::log("walkthrough: no way out from this game; the page opens at its top");
    // A search that found nothing is remembered too: its 0 is stored with the state, and asking
    // again from the same state does not search again.
    last = {now, route ? walkthrough::pageStepFor(guide->model.newGame(), guide->page, now, *route) : 0};
    return last->second;
}

void openWalkthrough() {
    if (auto* web = rt::runtime().services.web.get()) web->open(walkthrough::pageAddress(web->contentBase(), nextPageStep()));
}

}  // namespace

void Ads::VideoAdsExample() {
    auto* service = videoAds();
    if (!service) return;
    // The listener is in place before configure runs, so an event raised from then on finds its
    // handler.
    service->setListener(game::forRoot(&Ads::handleInterstitialEvent));
    cur_app_id = settings::android_app_id;
    cur_video_zone = settings::android_video_zone;
    service->configure(cur_app_id, cur_video_zone);
}

void Ads::walk_fun(rt::Event&) {
    setChildVisible("watch_vid", true);
    MyVar::Hint_clicked = true;
    sounds::stopAll();
    sounds::play(sounds::kButton);
}

// Acts on the yes and no flags and clears them, so one answer is handled once. A yes shows the
// advertisement when one is filled and none has been closed yet in this game; with nothing filled,
// or after such a close, it leads straight to the walkthrough.
void Ads::playVideo() {
    auto closeOffer = [this] {
        setChildVisible("watch_vid", false);
        MyVar::Hint_clicked = false;
    };
    if (MyVar::yes_Clicked) {
        MyVar::yes_Clicked = false;
        if (videoAds() && !MyVar::screenDismiss && RequestFilled) {
            // Offline, the offer waits; the advertisement's close ends it.
            if (!MyVar::monVal) videoAds()->show(interstitialVideoAd);
        } else if (!MyVar::screenDismiss && MyVar::Hint_clicked && !RequestFilled) {
            // no_Clicked is cleared here as well, or the block for no further down would close the
            // offer a second time and call soundFun_new.
            MyVar::yes_Clicked = MyVar::no_Clicked = false;
            closeOffer();
            openWalkthrough();
        } else if (MyVar::screenDismiss) {
            MyVar::no_Clicked = false;
            closeOffer();
            openWalkthrough();
        }
    }
    if (MyVar::no_Clicked) {
        MyVar::no_Clicked = false;
        closeOffer();
        soundFun_new();
    }
}

void Ads::handleInterstitialEvent(const rt::VideoAdService::Event& e) {
    using Type = rt::VideoAdService::EventType;
    // An event with neither an advertisement nor a zone leaves zoneStr at its last value, which
    // the log lines then show.
    if (e.ad) {
        zoneStr = e.ad->zone;
        if (zoneStr == settings::android_video_zone) interstitialVideoAd = e.ad;
    } else if (!e.zone.empty()) {
        zoneStr = e.zone;
    }
    switch (e.type) {
        case Type::Clicked: rt::log("Ad Clicked: " + zoneStr); break;
        case Type::Closed:
            rt::log("Ad Closing: " + zoneStr);
            videoOnScreen = false;
            // Cleared before the new request, so that a fill reported while requesting is not
            // overwritten.
            RequestFilled = false;
            VideoAdRequestFun();
            if (MyVar::Hint_clicked && !MyVar::screenDismiss) {
                // From now on playVideo takes its last branch: a later yes opens the page without
                // another advertisement.
                MyVar::screenDismiss = true;
                MyVar::no_Clicked = false;
                setChildVisible("watch_vid", false);
                MyVar::Hint_clicked = false;
                openWalkthrough();
            }
            break;
        case Type::Expiring: rt::log("Ad Expiring: " + zoneStr); break;
        case Type::InAppPurchase: rt::log("On IAP: " + zoneStr); break;
        case Type::LeftApplication: rt::log("Left App: " + zoneStr); break;
        case Type::Opened:
            rt::log("Ad Opened: " + zoneStr);
            videoOnScreen = true;
            break;
        case Type::RequestFilled:
            if (interstitialVideoAd) RequestFilled = true;
            break;
        case Type::RequestNotFilled:
            rt::log("Request Not Filled: " + zoneStr);
            RequestFilled = false;
            VideoAdRequestFun();
            break;
    }
}
