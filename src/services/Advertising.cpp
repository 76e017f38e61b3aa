// Banner and full-screen advertisements, and the ad break after every 600 seconds of play.
#include "Ads.h"
#include "MyVar.h"
#include "services/ServiceAccess.h"
#include "services/Settings.h"
#include "shell/Sounds.h"

using game::bannerAds;
using game::forRoot;
using game::tagged;
using game::videoAds;

namespace {
// Counted in ticks of the one-second timer, so the value is in seconds.
constexpr double kBreakEvery = 600;
constexpr const char* kRefused = "Can't load right now- did you wait for the old interstitial to finish?";
}  // namespace

// The handlers are wrapped by forRoot, so an event that arrives after this root is gone reaches
// the current root or nothing.
void Ads::BannerAdsExample() {
    auto* service = bannerAds();
    if (!service) {
        tagged("Banner ads are not supported on this platform.");
        return;
    }
    tagged("Banner ads are supported on this platform.");
    tagged("Initializing banner ads...");
    service->initialise(settings::bta);
    tagged("Banner ads version " + service->version() + " initialized.");
    rt::AdService::Events events;
    events.failedToReceive = forRoot(&Ads::onFailedReceiveAd);
    events.received = forRoot(&Ads::onReceiveAd);
    events.screenPresented = forRoot(&Ads::onScreenPresented);
    events.screenDismissed = forRoot(&Ads::onScreenDismissed);
    events.leftApplication = forRoot(&Ads::onLeaveApplication);
    service->setEvents(std::move(events));
}

void Ads::onFailedReceiveAd(const std::string& reason, bool interstitial) {
    tagged("ERROR receiving ad, reason: '" + reason + "'");
    if (interstitial) preloadInterstitialAd();
    else if (gametimeStart) showAdBottomCenter();
}

void Ads::onReceiveAd(bool interstitial, const std::string& dimensions) {
    tagged(std::string("Received ad:") + (interstitial ? "true" : "false") + ":" + dimensions);
    if (auto* t = child<rt::TextField>("ftxt")) t->setText("success");
    if (smartVis1) smartVis2 = false;
}

void Ads::onScreenPresented() {
    tagged("Screen Presented.");
    interstitialOnScreen = true;
}

// Closing a full-screen ad requests the next one straight away, so that showPendingInterstitial
// can find one ready later.
void Ads::onScreenDismissed() {
    tagged("Screen Dismissed.");
    interstitialOnScreen = false;
    preloadInterstitialAd();
}

void Ads::onLeaveApplication() { tagged("Leave Application."); }

// smartVis1 marks a requested smart banner and smartVis2 a requested standard one; each request
// gives way when the other's flag is set.
void Ads::showSmartBanner() {
    auto* service = bannerAds();
    if (!service || smartVis2) return;
    smartVis1 = true;
    // The banner on display is removed before the new one is requested. This also clears
    // smartVis2.
    destroyAd();
    tagged("->display smart banner.");
    service->showBanner(rt::AdService::BannerType::Smart);
    tagged("Requested show smart banner.");
}

void Ads::destroyAd() {
    auto* service = bannerAds();
    if (!service) return;
    smartVis2 = false;
    tagged("Destroying ad.");
    service->destroyBanner();
    tagged("->ad destroyed");
}

void Ads::showAdBottomCenter() {
    auto* service = bannerAds();
    if (!service || smartVis1) return;
    smartVis2 = true;
    tagged("->display ad bottom center...");
    service->showBanner(rt::AdService::BannerType::Standard);
    tagged("Requested show ad bottom center.");
}

void Ads::banner_new() {
    if (gametimeStart) showSmartBanner();
}

namespace {
// Both interstitial requests log alike; they differ in whether the ad shows once loaded.
void requestInterstitial(bool showWhenLoaded, const char* asking, const char* waiting) {
    auto* service = bannerAds();
    if (!service) return;
    tagged(asking);
    // A false result means the request was not accepted; it is logged and not repeated from here.
    if (!service->loadInterstitial(settings::ita, showWhenLoaded)) {
        tagged(kRefused);
        return;
    }
    tagged(waiting);
}
}  // namespace

void Ads::preloadInterstitialAd() {
    requestInterstitial(false, "Preoading interstitial..", "Waiting for interstitial to preload.");
}

void Ads::showInterstitialAd() {
    requestInterstitial(true, "Loading interstitial..", "Waiting for interstitial to auto-show.");
}

// Shows only what an earlier preload has made ready. Without one it logs and returns, and does not
// start a load.
void Ads::showPendingInterstitial() {
    auto* service = bannerAds();
    if (!service) return;
    if (!service->interstitialReady()) {
        tagged("The interstitial is not yet preloaded!");
        return;
    }
    tagged("Showing preloaded interstitial.");
    service->showInterstitial();
}

void Ads::VideoAdRequestFun() {
    if (auto* video = videoAds()) video->request(settings::android_video_zone);
}

void Ads::VideoAdFun() {
    auto* video = videoAds();
    // monVal is set while the device is offline, so no video starts behind the offline hold. An ad
    // object must also be present in interstitialVideoAd.
    if (!MyVar::monVal && video && interstitialVideoAd) video->show(interstitialVideoAd);
}

void Ads::initAds() {
    timeCnt = kBreakEvery;
    restartAdCountdown();
}

// Exactly one countdown timer runs at any time.
void Ads::restartAdCountdown() {
    // Without this a second call would leave two timers both lowering timeCnt, and the 600 seconds
    // would run out in 300.
    rt::timers().clear(tInt);
    tInt = rt::every(1000, this, &Ads::timerFun);
}

void Ads::timerFun() {
    // Only seconds of actual play count. While any of these conditions holds the countdown back,
    // timeCnt keeps its value and resumes from there.
    bool counts = gametimeStart && !timedeactive && !gametimePause && !MyVar::monVal && !MyVar::Hint_clicked &&
                  !gameStatus && !inAdBreak();
    if (!counts) return;
    timeCnt -= 1;
    // The cast drops the fraction, so the field reads "599" and not "599.000000".
    if (auto* t = child<rt::TextField>("txt1")) t->setText(std::to_string(static_cast<long long>(timeCnt)));
    // The first counted tick takes 600 to 599, and the 600th takes 1 to 0, which lets the break
    // begin.
    if (timeCnt > 0) return;
    // Refilled before the break starts, so the next countdown has its full length. Ticks during
    // the break are held back by inAdBreak().
    timeCnt = kBreakEvery;
    if (auto* holder = child("nMc")) holder->gotoAndStop("adv");
    sounds::stopAll();
    restartAdCountdown();
}
