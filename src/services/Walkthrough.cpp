// The walkthrough offer: one video advertisement per game, then the walkthrough page.
#include "Ads.h"
#include "MyVar.h"
#include "services/ServiceAccess.h"
#include "services/Settings.h"
#include "shell/Sounds.h"

using game::videoAds;

namespace {
void openWalkthrough() {
    if (auto* web = rt::runtime().services.web.get()) web->open(settings::my_VIDEO_ID);
}
}  // namespace

void Ads::VideoAdsExample() {
    auto* service = videoAds();
    if (!service) return;
    service->setListener(game::forRoot(&Ads::handleInterstitialEvent));
    cur_app_id = settings::android_app_id;
    cur_video_zone = settings::android_video_zone;
    service->configure(cur_app_id, cur_video_zone);
}

void Ads::walk_fun(rt::Event&) {
    setChildVisible("watch_vid", true);
    MyVar::Hint_clicked = true;
    stopAllSounds();
    playSound(sounds::kButton);
}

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
            RequestFilled = false;
            VideoAdRequestFun();
            if (MyVar::Hint_clicked && !MyVar::screenDismiss) {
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
