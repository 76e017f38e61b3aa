#pragma once
// The outside services the game talks to. Backends give real or simulated ones; tests give fakes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Library;

// Banner and interstitial advertisements.
class AdService {
public:
    enum class BannerType { Smart, Standard };
    struct Events {
        std::function<void(const std::string& reason, bool interstitial)> failedToReceive;
        std::function<void(bool interstitial, const std::string& dimensions)> received;
        std::function<void()> screenPresented, screenDismissed, leftApplication;
    };
    virtual ~AdService() = default;
    virtual bool supported() const = 0;
    virtual void initialise(const std::string& bannerUnit) = 0;
    virtual std::string version() const = 0;
    virtual void setEvents(Events events) = 0;
    // Always centred horizontally at the bottom.
    virtual void showBanner(BannerType type) = 0;
    virtual void destroyBanner() = 0;
    // False when an earlier interstitial is still in progress.
    virtual bool loadInterstitial(const std::string& unit, bool showWhenLoaded) = 0;
    virtual bool interstitialReady() const = 0;
    virtual void showInterstitial() = 0;
};

// Video advertisements.
class VideoAdService {
public:
    struct Ad {
        std::string zone;
    };
    enum class EventType { Clicked, Closed, Expiring, InAppPurchase, LeftApplication, Opened, RequestFilled, RequestNotFilled };
    struct Event {
        EventType type;
        std::shared_ptr<Ad> ad;  // may be null
        std::string zone;        // may be empty
    };
    virtual ~VideoAdService() = default;
    virtual bool supported() const = 0;
    virtual void configure(const std::string& appId, const std::string& zone) = 0;
    virtual void setListener(std::function<void(const Event&)> listener) = 0;
    virtual void request(const std::string& zone) = 0;
    virtual void show(const std::shared_ptr<Ad>& ad) = 0;
};

class PushService {
public:
    struct Notification {
        std::string type, payload, title;
        int badge = 0;
    };
    struct Events {
        std::function<void(const std::string& alert)> alertDismissed;
        std::function<void(const Notification&)> foregroundNotification, resumedFromNotification;
        std::function<void(const std::string& token)> tokenRegistered;
        std::function<void(const std::string& errorId, const std::string& message)> tokenFailed;
    };
    virtual ~PushService() = default;
    virtual bool supported() const = 0;
    virtual bool notificationsAvailable() const = 0;
    virtual void initialise(const std::string& appId, const std::string& senderId, bool autoRegister) = 0;
    virtual void setEvents(Events events) = 0;
};

class RatingService {
public:
    enum class EventType { Rate, Later, Never, NoNetwork, Shown };
    struct Prompt {
        std::string appId, title, message, rateLabel, laterLabel, neverLabel;
        int daysUntilPrompt = 0, launchesUntilPrompt = 0, daysBeforeReminding = 0;
        std::string storePage;  // the app's page in the store, for a prompt service that does not know it
    };
    virtual ~RatingService() = default;
    virtual bool supported() const = 0;
    virtual void create(const Prompt& prompt) = 0;
    virtual void setListener(std::function<void(EventType)> listener) = 0;
    virtual void appLaunched() = 0;
    virtual void openRatingsPageNow() = 0;
    virtual std::string version() const = 0;
};

class WebService {
public:
    using Variables = std::map<std::string, std::string>;
    virtual ~WebService() = default;
    // Opens an address in a new browser window (only http and https are opened).
    virtual void open(const std::string& url) = 0;
    // Where the content folder lies for the browser: a folder path where its pages open as files,
    // else a URL its pages are served under (empty: beside the game's own page).
    virtual std::string contentBase() const { return ""; }
    // GET whose body is URL-encoded variables; the answer comes back on the game's thread.
    virtual void getVariables(const std::string& url,
                              std::function<void(bool ok, const Variables& vars)> done) = 0;
};

class Device {
public:
    struct NetworkInterface {
        std::string name;
        bool active = false;
    };
    virtual ~Device() = default;
    virtual std::vector<NetworkInterface> networkInterfaces() const = 0;
    virtual std::string processorArchitecture() const = 0;
    virtual void keepAwake(bool on) = 0;
    virtual void exit() = 0;
};

// The game's sound effects and music, by their names in the content's sound index.
class Sound {
public:
    // While one lives the game is silent: a full-screen advertisement covers it.
    class Silence {
    public:
        virtual ~Silence() = default;
    };
    virtual ~Sound() = default;
    // Decodes every sound of the content once; one that cannot be decoded stays silent, logged.
    virtual void load(const Library& library) = 0;
    // An effect, once, over whatever plays.
    virtual void play(const std::string& effect) = 0;
    // The music from now on, looping; the same music again goes on where it is.
    virtual void playMusic(const std::string& music) = 0;
    virtual void stopMusic() = 0;
    // Everything playing stops, and the music stays off until resume().
    virtual void stopAll() = 0;
    virtual void resume() = 0;
    // The player's switch, remembered across launches; nothing plays while it is on.
    virtual bool muted() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual std::unique_ptr<Silence> silence() = 0;
};

struct Services {
    std::shared_ptr<AdService> ads;
    std::shared_ptr<VideoAdService> video;
    std::shared_ptr<PushService> push;
    std::shared_ptr<RatingService> rating;
    std::shared_ptr<WebService> web;
    std::shared_ptr<Device> device;
    std::shared_ptr<Sound> sound;
};

// Decodes "a=1&b=two%20words" (plus as blank); malformed escapes are kept as written.
std::map<std::string, std::string> decodeUrlVariables(const std::string& body);
// Percent-encodes everything but unreserved characters, so the text stays one path segment.
std::string encodePathSegment(const std::string& text);

}  // namespace rt
