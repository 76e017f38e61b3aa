#pragma once
// The real game on its real content, for the benchmarks that draw it.
#include <filesystem>
#include <string>

#include "Ads.h"
#include "Game.h"

namespace bench {

// Started on an empty data folder of its own under the temporary folder, every picture parsed.
inline Ads* bootGame(rt::Runtime& runtime, const std::string& folder) {
    runtime.log.setQuiet(true);
    runtime.dataDir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(runtime.dataDir);
    game::install(runtime);
    runtime.loadContent(ESCAPE_HOUSE_CONTENT);
    // As after the splash's wait, in which the game parses its pictures: no frame timed here does.
    runtime.library.pictureFaults();
    runtime.start();
    return Ads::instance();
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
