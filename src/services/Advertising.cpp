// Banner and full-screen advertisements, and the ad break after every 600 seconds of play.
#include "Ads.h"
#include "MyVar.h"
#include "services/Settings.h"

namespace {
constexpr double kBreakEvery = 600;

rt::AdService* ads() {
    auto* s = rt::runtime().services.ads.get();
    return s && s->supported() ? s : nullptr;
}
void adLog(const std::string& text) { rt::log("[BannerAdsExample] " + text); }
const char* kRefused = "Can't load right now- did you wait for the old interstitial to finish?";
}  // namespace

void Ads::BannerAdsExample() {
    auto* service = ads();
    if (!service) {
        adLog("Banner ads are not supported on this platform.");
        return;
    }
    adLog("Banner ads are supported on this platform.");
    adLog("Initialising banner ads.");
    service->initialise(settings::bta);
    adLog("Banner ads version " + service->version() + " initialised.");
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    auto alive = [self] { return self.lock() != nullptr; };
    rt::AdService::Events events;
    events.failedToReceive = [this, alive](const std::string& reason, bool interstitial) {
        if (!alive()) return;
        adLog("ERROR receiving ad, reason: '" + reason + "'");
        if (interstitial) preloadInterstitialAd();
        else if (gametimeStart) showAdBottomCenter();
    };
    events.received = [this, alive](bool interstitial, const std::string& dimensions) {
        if (!alive()) return;
        adLog(std::string("Received ad:") + (interstitial ? "true" : "false") + ":" + dimensions);
        if (auto* t = child<rt::TextField>("ftxt")) t->setText("success");
        if (smartVis1) smartVis2 = false;
    };
    events.screenPresented = [alive] { if (alive()) adLog("Screen Presented."); };
    events.screenDismissed = [this, alive] {
        if (!alive()) return;
        adLog("Screen Dismissed.");
        preloadInterstitialAd();
    };
    events.leftApplication = [alive] { if (alive()) adLog("Leave Application."); };
    service->setEvents(std::move(events));
}

void Ads::showSmartBanner() {
    auto* service = ads();
    if (!service || smartVis2) return;
    smartVis1 = true;
    destroyAd();
    adLog("->display smart banner.");
    service->showBanner(rt::AdService::BannerType::Smart);
    adLog("Requested show smart banner.");
}

void Ads::destroyAd() {
    auto* service = ads();
    if (!service) return;
    smartVis2 = false;
    adLog("Destroying ad.");
    service->destroyBanner();
    adLog("->ad destroyed");
}

void Ads::showAdBottomCenter() {
    auto* service = ads();
    if (!service || smartVis1) return;
    smartVis2 = true;
    adLog("->display ad bottom center...");
    service->showBanner(rt::AdService::BannerType::Standard);
    adLog("Requested show ad bottom center.");
}

void Ads::banner_new() {
    if (gametimeStart) showSmartBanner();
}

void Ads::preloadInterstitialAd() {
    auto* service = ads();
    if (!service) return;
    adLog("Preoading interstitial..");
    if (!service->loadInterstitial(settings::ita, false)) {
        adLog(kRefused);
        return;
    }
    adLog("Waiting for interstitial to preload.");
}

void Ads::showInterstitialAd() {
    auto* service = ads();
    if (!service) return;
    adLog("Loading interstitial..");
    if (!service->loadInterstitial(settings::ita, true)) {
        adLog(kRefused);
        return;
    }
    adLog("Waiting for interstitial to auto-show.");
}

void Ads::showPendingInterstitial() {
    auto* service = ads();
    if (!service) return;
    if (!service->interstitialReady()) {
        adLog("The interstitial is not yet preloaded!");
        return;
    }
    adLog("Showing preloaded interstitial.");
    service->showInterstitial();
}

void Ads::VideoAdRequestFun() {
    if (auto* video = rt::runtime().services.video.get(); video && video->supported())
        video->request(settings::android_video_zone);
}

void Ads::VideoAdFun() {
    auto* video = rt::runtime().services.video.get();
    if (!MyVar::monVal && video && video->supported() && interstitialVideoAd) video->show(interstitialVideoAd);
}

void Ads::initAds() {
    timeCnt = kBreakEvery;
    restartAdCountdown();
}

void Ads::restartAdCountdown() {
    rt::timers().clear(tInt);
    tInt = rt::every(1000, this, &Ads::timerFun);
}

void Ads::timerFun() {
    bool counts = gametimeStart && !timedeactive && !gametimePause && !MyVar::monVal && !MyVar::Hint_clicked &&
                  !gameStatus && !inAdBreak();
    if (!counts) return;
    timeCnt -= 1;
    if (auto* t = child<rt::TextField>("txt1")) t->setText(std::to_string(static_cast<long long>(timeCnt)));
    if (timeCnt > 0) return;
    timeCnt = kBreakEvery;
    if (auto* holder = child("nMc")) holder->gotoAndStop("adv");
    restartAdCountdown();
}
