#pragma once
// Banner and interstitial ads where the desktop has none: reports itself unsupported.
#include "platform/Services.h"

namespace rt::desktop {

class UnsupportedAds : public rt::AdService {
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

}  // namespace rt::desktop
