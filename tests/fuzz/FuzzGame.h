#pragma once
// The real game on the headless backend, booted once for a harness, on a scratch data folder and
// brought to the title page.
#include <memory>

#include "Ads.h"
#include "FuzzCheck.h"
#include "Game.h"
#include "platform/headless/HeadlessApp.h"

inline rt::headless::HeadlessApp& fuzzGame(const std::string& harness) {
    static std::unique_ptr<rt::headless::HeadlessApp> app = [&] {
        rt::headless::AppSettings settings;
        settings.dataDir = scratchFolder(harness);
        settings.architecture = "x86";
        settings.quietLog = true;
        auto made = std::make_unique<rt::headless::HeadlessApp>(
            rt::headless::Boot{ESCAPE_HOUSE_CONTENT, game::install, game::makeProbe}, settings);
        made->boot();
        made->wait(15000);
        require(Ads::instance() && Ads::instance()->currentLabel() == "playpage", "the game does not reach its title");
        return made;
    }();
    return *app;
}

// A press for the game's handlers, which look at nothing of it.
inline rt::Event& press() {
    static rt::Event event{rt::EventType::PointerDown, nullptr, nullptr};
    return event;
}
