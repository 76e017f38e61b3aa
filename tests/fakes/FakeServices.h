#pragma once
// Fakes of the outside services: they record every call, answer as the test sets, and fire the
// events the test asks for into whatever the game registered.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"

namespace fakes {

// Calls in the order they came, each as "name(arg, arg)".
struct CallLog {
    std::vector<std::string> calls;

    void note(const std::string& name, const std::vector<std::string>& args = {}) {
        std::string call = name + "(";
        for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i];
        calls.push_back(call + ")");
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& call : calls) n += call.compare(0, name.size() + 1, name + "(") == 0;
        return n;
    }
};

inline std::string yesNo(bool b) { return b ? "true" : "false"; }

// Runs a handler the game registered. A copy runs, so a handler that replaces its own
// registration stays alive; firing an event nobody listens to fails the test, since a real
// service would drop it silently and hide the fault.
template <class Handler, class... Args>
void deliver(const Handler& registered, const char* what, Args&&... args) {
    if (!registered) {
        ADD_FAILURE() << "the game registered no handler for " << what;
        return;
    }
    Handler handler = registered;
    handler(std::forward<Args>(args)...);
}

class FakeAdService : public rt::AdService, public CallLog {
public:
    bool supportedAnswer = true;
    std::string versionAnswer = "fake-ads 1.0";
    bool loadInterstitialAnswer = true;
    bool interstitialReadyAnswer = false;
    Events events;

    bool supported() const override { return supportedAnswer; }
    void initialise(const std::string& bannerUnit) override { note("initialise", {bannerUnit}); }
    std::string version() const override { return versionAnswer; }
    void setEvents(Events e) override {
        note("setEvents");
        events = std::move(e);
    }
    void showBanner(BannerType type) override { note("showBanner", {type == BannerType::Smart ? "Smart" : "Standard"}); }
    void destroyBanner() override { note("destroyBanner"); }
    bool loadInterstitial(const std::string& unit, bool showWhenLoaded) override {
        note("loadInterstitial", {unit, yesNo(showWhenLoaded)});
        return loadInterstitialAnswer;
    }
    bool interstitialReady() const override { return interstitialReadyAnswer; }
    void showInterstitial() override { note("showInterstitial"); }

    // e.g. ads->fire(&rt::AdService::Events::received, true, "320x50")
    template <class Handler, class... Args>
    void fire(Handler Events::*event, Args&&... args) {
        deliver(events.*event, "an ad event", std::forward<Args>(args)...);
    }
};

class FakeVideoAdService : public rt::VideoAdService, public CallLog {
public:
    bool supportedAnswer = true;
    std::function<void(const Event&)> listener;
    std::vector<std::shared_ptr<Ad>> shown;

    bool supported() const override { return supportedAnswer; }
    void configure(const std::string& appId, const std::string& zone) override { note("configure", {appId, zone}); }
    void setListener(std::function<void(const Event&)> l) override {
        note("setListener");
        listener = std::move(l);
    }
    void request(const std::string& zone) override { note("request", {zone}); }
    void show(const std::shared_ptr<Ad>& ad) override {
        note("show", {ad ? ad->zone : "null"});
        shown.push_back(ad);
    }

    // An event about a new ad of `zone` (its ad is null when `zone` is empty).
    void fire(EventType type, const std::string& zone = "") {
        std::shared_ptr<Ad> ad = zone.empty() ? nullptr : std::make_shared<Ad>(Ad{zone});
        fire(Event{type, ad, zone});
    }
    void fire(const Event& event) { deliver(listener, "video ad events", event); }
};

class FakePushService : public rt::PushService, public CallLog {
public:
    bool supportedAnswer = true;
    bool notificationsAvailableAnswer = true;
    Events events;

    bool supported() const override { return supportedAnswer; }
    bool notificationsAvailable() const override { return notificationsAvailableAnswer; }
    void initialise(const std::string& appId, const std::string& senderId, bool autoRegister) override {
        note("initialise", {appId, senderId, yesNo(autoRegister)});
    }
    void setEvents(Events e) override {
        note("setEvents");
        events = std::move(e);
    }

    // e.g. push->fire(&rt::PushService::Events::tokenRegistered, "token")
    template <class Handler, class... Args>
    void fire(Handler Events::*event, Args&&... args) {
        deliver(events.*event, "a push event", std::forward<Args>(args)...);
    }
};

class FakeRatingService : public rt::RatingService, public CallLog {
public:
    bool supportedAnswer = true;
    std::string versionAnswer = "fake-rating 1.0";
    std::vector<Prompt> prompts;  // every prompt created, in order
    std::function<void(EventType)> listener;

    bool supported() const override { return supportedAnswer; }
    void create(const Prompt& prompt) override {
        note("create", {prompt.appId});
        prompts.push_back(prompt);
    }
    void setListener(std::function<void(EventType)> l) override {
        note("setListener");
        listener = std::move(l);
    }
    void appLaunched() override { note("appLaunched"); }
    void openRatingsPageNow() override { note("openRatingsPageNow"); }
    std::string version() const override { return versionAnswer; }

    void fire(EventType type) { deliver(listener, "rating events", type); }
};

// Requests wait until the test answers them, oldest first, as a real answer arrives later.
class FakeWebService : public rt::WebService, public CallLog {
public:
    struct Request {
        std::string url;
        std::function<void(bool ok, const Variables& vars)> done;
    };
    std::vector<std::string> opened;
    std::deque<Request> pending;

    void open(const std::string& url) override {
        note("open", {url});
        opened.push_back(url);
    }
    void getVariables(const std::string& url, std::function<void(bool, const Variables&)> done) override {
        note("getVariables", {url});
        pending.push_back({url, std::move(done)});
    }

    // Answers the oldest waiting request; it leaves the queue before its callback runs, so the
    // callback may ask again.
    void respond(bool ok, const Variables& vars = {}) {
        if (pending.empty()) {
            ADD_FAILURE() << "no web request is waiting for an answer";
            return;
        }
        Request request = std::move(pending.front());
        pending.pop_front();
        deliver(request.done, "a web answer", ok, vars);
    }
};

class FakeDevice : public rt::Device, public CallLog {
public:
    std::vector<NetworkInterface> interfaces{{"eth0", true}};
    std::string architecture = "x86";
    bool awake = false;

    std::vector<NetworkInterface> networkInterfaces() const override { return interfaces; }
    std::string processorArchitecture() const override { return architecture; }
    void keepAwake(bool on) override {
        note("keepAwake", {yesNo(on)});
        awake = on;
    }
    void exit() override { note("exit"); }

    // Only the interface list changes; the test dispatches the network-change event itself.
    void setOnline(bool online) {
        if (online && interfaces.empty()) interfaces.push_back({"eth0", true});
        for (NetworkInterface& i : interfaces) i.active = online;
    }
};

class FakeSound : public rt::Sound, public CallLog {
public:
    bool mutedNow = false;

    void load(const rt::Library&) override { note("load"); }
    void play(const std::string& effect) override { note("play", {effect}); }
    void playMusic(const std::string& music) override { note("playMusic", {music}); }
    void stopMusic() override { note("stopMusic"); }
    void stopAll() override { note("stopAll"); }
    void resume() override { note("resume"); }
    bool muted() const override { return mutedNow; }
    void setMuted(bool muted) override {
        note("setMuted", {yesNo(muted)});
        mutedNow = muted;
    }
    // The hold notes its end; it must not outlive the fake.
    std::unique_ptr<Silence> silence() override {
        struct Hold : Silence {
            explicit Hold(CallLog& log) : log(log) {}
            ~Hold() override { log.note("silenceEnds"); }
            CallLog& log;
        };
        note("silence");
        return std::make_unique<Hold>(*this);
    }
};

// One fake of each service, typed for the test and bundled for the runtime.
struct FakeServices {
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    std::shared_ptr<FakeVideoAdService> video = std::make_shared<FakeVideoAdService>();
    std::shared_ptr<FakePushService> push = std::make_shared<FakePushService>();
    std::shared_ptr<FakeRatingService> rating = std::make_shared<FakeRatingService>();
    std::shared_ptr<FakeWebService> web = std::make_shared<FakeWebService>();
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();

    rt::Services services() const { return {ads, video, push, rating, web, device, sound}; }
};

inline FakeServices makeFakeServices() { return FakeServices{}; }

}  // namespace fakes
