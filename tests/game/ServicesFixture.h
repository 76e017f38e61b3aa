#pragma once
// The game with fake services, plus what the service suites check: log lines and the ad break.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "services/Settings.h"

struct ServicesFixture : GameFixture {
    // Forgets the lines logged so far.
    void clearLog() { runtime->log.take(); }
    std::vector<std::string> lines() const { return runtime->log.recent(); }
    bool logged(const std::string& line) const {
        auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    int countLogged(const std::string& line) const {
        auto all = lines();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    static std::string tagged(const std::string& text) { return "[BannerAdsExample] " + text; }
    // How often a fake got exactly this call, e.g. "showBanner(Smart)".
    static int made(const fakes::CallLog& service, const std::string& call) {
        return static_cast<int>(std::count(service.calls.begin(), service.calls.end(), call));
    }

    rt::TextField* text(const std::string& path) { return dynamic_cast<rt::TextField*>(find(path)); }
    bool inBreak() { return clip("nMc")->currentLabel() == "adv"; }

    // The video-ad service delivers an advertisement for the game's zone.
    void deliverVideoAd() { fake.video->fire(rt::VideoAdService::EventType::RequestFilled, settings::android_video_zone); }
};
