#pragma once
// The real game on its real content, for the benchmarks that draw it.
#include <filesystem>
#include <memory>
#include <string>

#include "Ads.h"
#include "Game.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/StageQuery.h"

namespace bench {

// Started on an empty data folder of its own under the temporary folder, every picture parsed.
inline Ads* bootGame(rt::Runtime& runtime, const std::string& folder) {
    runtime.log.setQuiet(true);
    runtime.dataDir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(runtime.dataDir);
    // On line, as a player in a room mostly is: off line the game holds play behind its notice.
    runtime.services.device = std::make_shared<rt::headless::HeadlessDevice>("x64");
    game::install(runtime);
    runtime.loadContent(ESCAPE_HOUSE_CONTENT);
    // As after the splash's wait, in which the game parses its pictures: no frame timed here does.
    runtime.library.pictureFaults();
    runtime.start();
    return Ads::instance();
}

// A player's tap on a named button of the page shown; false when there is none to tap.
inline bool tap(rt::Runtime& runtime, Ads* ads, const std::string& name) {
    rt::DisplayObject* button = ads->getChildByName(name);
    return button && rt::headless::tap(runtime.stage(), *button).at;
}

// The first room as a player reaches it, from the title page through the instructions, so that
// the game's clock runs; false when a tap on the way found nothing to tap.
inline bool enterTheFirstRoom(rt::Runtime& runtime, Ads* ads) {
    runtime.advance(15000);  // the splash and its wait
    if (!tap(runtime, ads, "play_btn")) return false;
    runtime.advance(1000);
    if (!tap(runtime, ads, "next_btns")) return false;
    runtime.advance(3000);
    return ads->currentLabel() == "main" && ads->gametimeStart;
}

// The busiest room (the study, eight hotspots) with twenty items in the bar.
inline void enterTheStudyWithAFullBar(rt::Runtime& runtime, Ads* ads) {
    ads->gotoAndStop("f1");
    for (int id = 1; id <= 20; ++id) {
        ads->subtakeInv(id);
        runtime.advance(1200);
    }
    runtime.advance(1000);  // the bar's last move into place
}

}  // namespace bench
