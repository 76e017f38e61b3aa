#include "HeadlessServices.h"

#include <filesystem>

#include "platform/HouseRating.h"
#include "platform/Runtime.h"

namespace rt::headless {

namespace {

void logLine(const std::string& text) {
    if (Runtime::exists()) Runtime::current().log.line(text);
}

// Push notifications need a device registration that no headless machine has.
class NoPush : public PushService {
public:
    bool supported() const override { return false; }
    bool notificationsAvailable() const override { return false; }
    void initialise(const std::string&, const std::string&, bool) override {}
    void setEvents(Events) override {}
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

std::string HeadlessWeb::contentBase() const {
    if (!Runtime::exists()) return "";
    std::error_code ec;
    return std::filesystem::absolute(Runtime::current().library.dir(), ec).string();
}

void HeadlessWeb::getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) {
    logLine("web: get " + url + " (no network here; it fails)");
    if (!Runtime::exists() || !done) return;
    timers().setTimeout(0, [done = std::move(done)] { done(false, {}); });
}

HeadlessServices::HeadlessServices(const std::string& architecture, AdFill fill)
    : device_(std::make_shared<HeadlessDevice>(architecture)),
      web_(std::make_shared<HeadlessWeb>()),
      fill_(fill == AdFill::Fill ? HouseFill::Fill : HouseFill::NoFill) {}

Services HeadlessServices::forRuntime(Runtime& runtime) const {
    Services s;
    s.ads = std::make_shared<HouseAds>(runtime, fill_);
    s.video = std::make_shared<HouseVideoAds>(runtime, fill_);
    s.push = std::make_shared<NoPush>();
    s.rating = std::make_shared<HouseRating>(runtime);
    s.web = web_;
    s.device = device_;
    return s;
}

}  // namespace rt::headless
