#pragma once
// The maker's own advertisements, drawn by the game above everything else: banner, interstitial
// and video ad services for platforms that have no outside ones. A full-screen one silences the
// game while it shows, as an ad network's own player does.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Clock.h"
#include "Events.h"
#include "Services.h"

namespace rt {

class ContentNeeds;
class DisplayObject;
class MovieClip;
class Runtime;
class Stage;

// Whether house advertisements answer requests with an advertisement or with "no fill".
enum class HouseFill { NoFill, Fill };

// Banner at the bottom centre of the stage and a full-stage interstitial closed by its "x".
class HouseAds : public AdService, public std::enable_shared_from_this<HouseAds> {
public:
    HouseAds(Runtime& runtime, HouseFill fill);

    bool supported() const override { return true; }
    void initialise(const std::string& bannerUnit) override;
    std::string version() const override;
    void setEvents(Events events) override { events_ = std::move(events); }
    void showBanner(BannerType type) override;
    void destroyBanner() override;
    bool loadInterstitial(const std::string& unit, bool showWhenLoaded) override;
    bool interstitialReady() const override { return interstitial_ == Interstitial::Ready; }
    void showInterstitial() override;

private:
    enum class Interstitial { Idle, Loading, Ready, Showing };
    void closeInterstitial(Event&);

    Runtime& runtime_;
    HouseFill fill_;
    Events events_;
    int noFills_ = 0;  // in a row; a service that keeps failing answers ever more slowly
    TimerId bannerLoad_ = 0;
    std::weak_ptr<MovieClip> banner_;
    Interstitial interstitial_ = Interstitial::Idle;
    TimerId interstitialLoad_ = 0;
    std::weak_ptr<MovieClip> interstitialView_;
    std::unique_ptr<Sound::Silence> silence_;
};

// A video that runs a countdown before its "x" shows.
class HouseVideoAds : public VideoAdService, public std::enable_shared_from_this<HouseVideoAds> {
public:
    static constexpr int countdownSeconds = 5;

    HouseVideoAds(Runtime& runtime, HouseFill fill);

    bool supported() const override { return true; }
    void configure(const std::string& appId, const std::string& zone) override;
    void setListener(std::function<void(const Event&)> listener) override { listener_ = std::move(listener); }
    void request(const std::string& zone) override;
    void show(const std::shared_ptr<Ad>& ad) override;

private:
    void tick();
    void closeVideo(rt::Event&);
    void announce(EventType type, const std::shared_ptr<Ad>& ad, const std::string& zone);

    Runtime& runtime_;
    HouseFill fill_;
    std::function<void(const Event&)> listener_;
    int noFills_ = 0;
    TimerId load_ = 0;
    std::shared_ptr<Ad> filled_;  // delivered and not yet closed
    std::weak_ptr<MovieClip> view_;
    TimerId countdown_ = 0;
    int secondsLeft_ = 0;
    std::unique_ptr<Sound::Silence> silence_;
};

// The full-stage advertisement on the stage now and its close control, which is hidden while
// the advertisement cannot be closed yet.
struct AdvertisementOnScreen {
    MovieClip* view = nullptr;
    DisplayObject* close = nullptr;
};
std::optional<AdvertisementOnScreen> advertisementOnScreen(const Stage& stage);
// The house banner on the stage now, or null.
MovieClip* bannerOnScreen(const Stage& stage);

// A clip of a content class on the stage, above the game: on top of everything, or just above
// the root clip (so that full-stage views stay above it).
std::shared_ptr<MovieClip> addHouseView(Runtime& runtime, const std::string& className, const std::string& name,
                                        bool onTop);
void removeHouseView(const std::weak_ptr<MovieClip>& view);

// Whether the content has a class to draw; a gap is logged. Without it nothing is drawn: an ad
// request is not filled, a prompt is not shown.
bool hasHouseView(Runtime& runtime, const std::string& className);
// The classes, labels and children the house services and the house rating prompt draw with.
void declareHouseNeeds(ContentNeeds& needs);

}  // namespace rt
