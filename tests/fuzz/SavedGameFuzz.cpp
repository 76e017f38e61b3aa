// Any file where the saved game lies, continued from the title page as a player would: the game
// continues in a view, or offers nothing to continue, and what it continues holds each item at
// most once, with every number within what play reaches.
#include <cmath>
#include <cstdint>
#include <set>

#include "FuzzGame.h"
#include "MyVar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::headless::HeadlessApp& app = fuzzGame("saved-game");
    rt::Runtime& runtime = app.runtime();
    Ads& ads = *Ads::instance();
    // As the end page's again button leaves it: a fresh game on the title page, no record.
    ads.playNow(press());
    const std::filesystem::path dir = runtime.dataDir;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writeFile(dir / "castles11.json", data, size);
    // The store as a process start reads it, and the title page shown afresh.
    MyVar::so() = rt::Store(dir, "castles11", &runtime.log);
    ads.gotoAndStop("instrcutionpage");
    ads.gotoAndStop("playpage");
    auto* load = ads.getChild<rt::MovieClip>("loadbtn");
    require(load != nullptr, "no continue button");
    if (load->currentFrame() != 2) {
        require(ads.array.empty(), "nothing offered to continue, yet items in the bar");
    } else {
        ads.loadbtn_fun(press());
        app.wait(300);
        require(ads.once && ads.currentFrame() >= 4 && ads.currentFrame() <= 10, "continued, but not into a view");
        require(ads.currentFrame() == MyVar::lastFrame, "continued in another view than the saved one");
        std::set<int> held;
        for (int id : ads.array) {
            require(id >= 1 && id <= 70, "item " + std::to_string(id) + " in the bar names no item");
            require(held.insert(id).second, "item " + std::to_string(id) + " held twice");
        }
        require(ads.timerunss >= 0 && ads.timerunss <= Ads::kMostSeconds, "the clock's seconds out of reach");
        require(ads.score >= 0 && ads.score <= Ads::kMostSeconds * Ads::kPointsPerSecond, "the score out of reach");
        require(ads.timeCnt > 0 && ads.timeCnt <= 600, "the ad countdown out of reach");
        for (const MyVar::Field& f : MyVar::counters())
            require(*f.number >= 0 && *f.number <= f.most && *f.number == std::floor(*f.number),
                    std::string(f.name) + " out of reach");
        require(MyVar::HitClip == (MyVar::TopCount != 0), "a close-up half open");
    }
    runtime.log.take();
    app.markLogChecked();
    return 0;
}
