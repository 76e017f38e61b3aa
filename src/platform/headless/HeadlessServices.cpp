#include "HeadlessServices.h"

#include "platform/Runtime.h"

namespace rt::headless {

namespace {

void logLine(const std::string& text) {
    if (Runtime::exists()) Runtime::current().log.line(text);
}

// Services the headless machine does not offer; the game must cope with their absence.
class NoAds : public AdService {
public:
    bool supported() const override { return false; }
    void initialise(const std::string&) override {}
    std::string version() const override { return ""; }
    void setEvents(Events) override {}
    void showBanner(BannerType) override {}
    void destroyBanner() override {}
    bool loadInterstitial(const std::string&, bool) override { return false; }
    bool interstitialReady() const override { return false; }
    void showInterstitial() override {}
};

class NoVideoAds : public VideoAdService {
public:
    bool supported() const override { return false; }
    void configure(const std::string&, const std::string&) override {}
    void setListener(std::function<void(const Event&)>) override {}
    void request(const std::string&) override {}
    void show(const std::shared_ptr<Ad>&) override {}
};

class NoPush : public PushService {
public:
    bool supported() const override { return false; }
    bool notificationsAvailable() const override { return false; }
    void initialise(const std::string&, const std::string&, bool) override {}
    void setEvents(Events) override {}
};

class NoRating : public RatingService {
public:
    bool supported() const override { return false; }
    void create(const Prompt&) override {}
    void setListener(std::function<void(EventType)>) override {}
    void appLaunched() override {}
    void openRatingsPageNow() override {}
    std::string version() const override { return ""; }
};

}  // namespace

void HeadlessDevice::keepAwake(bool on) {
    logLine(std::string("device: keep awake ") + (on ? "on" : "off"));
}

void HeadlessDevice::exit() {
    logLine("device: exit");
    if (Runtime::exists()) Runtime::current().exitRequested = true;
}

void HeadlessDevice::stopAllSounds() { logLine("device: stop all sounds"); }

void HeadlessWeb::open(const std::string& url) {
    opened_.push_back(url);
    logLine("web: open " + url);
}

void HeadlessWeb::getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) {
    logLine("web: get " + url + " (no network here; it fails)");
    if (!Runtime::exists() || !done) return;
    timers().setTimeout(0, [done = std::move(done)] { done(false, {}); });
}

HeadlessServices::HeadlessServices(const std::string& architecture)
    : device_(std::make_shared<HeadlessDevice>(architecture)), web_(std::make_shared<HeadlessWeb>()) {
    unsupported_.ads = std::make_shared<NoAds>();
    unsupported_.video = std::make_shared<NoVideoAds>();
    unsupported_.push = std::make_shared<NoPush>();
    unsupported_.rating = std::make_shared<NoRating>();
}

Services HeadlessServices::forRuntime() const {
    Services s = unsupported_;
    s.web = web_;
    s.device = device_;
    return s;
}

}  // namespace rt::headless
