/*
 * Connects the game to the runtime that plays it. Installing clears the static puzzle state, binds
 * the clip classes and lists what the code expects to find in the content. The probe then lets a
 * headless runner look at the game through a read-only state object, which keeps no copy of its
 * own and asks the root clip and the static fields afresh on each call.
 */
#include "Game.h"

#include "Ads.h"
#include "MyVar.h"
#include "inventory/HousePaths.h"
#include "inventory/Inventory.h"
#include "objects/CompoundPuzzles.h"
#include "objects/Locks.h"
#include "objects/RevealClip.h"
#include "scenes/Doors.h"
#include "scenes/Hints.h"
#include "scenes/Markers.h"
#include "scenes/SceneClips.h"
#include "services/ServiceClips.h"
#include "shell/ShellClips.h"
#include "shell/Sounds.h"

namespace game {

namespace {

// States the clips, frame counts, labels, named children and sounds that the root and the shell
// rely on. A number after a child's name is the frame it must be on, so a child used on several
// frames is listed once for each. Renaming or moving one of these in the content means changing it
// here too.
void declareShellNeeds(rt::ContentNeeds& needs) {
    needs.clip("Ads", 11);
    const char* labels[] = {"playpage", "instrcutionpage", "main", "f1", "f2", "f3", "f4", "f5", "f6", "finalpages"};
    // The labels follow frame order from frame 2: "playpage" is 2, "main" is 4 and "finalpages" is
    // 11.
    for (int i = 0; i < 10; ++i) needs.label("Ads", labels[i], i + 2);
    needs.instance("Ads", "play_btn", 2).instance("Ads", "loadbtn", 2).instance("Ads", "rateBtn", 2);
    needs.instance("Ads", "confirm_new", 2).instance("ConfirmNewCard", "confirm_yes").instance("ConfirmNewCard", "confirm_no");
    needs.instance("Ads", "next_btns", 3).instance("Ads", "rateBtn", 3).instance("Ads", "rateBtn", 4);
    // Frames 4 to 10 are the ones that share viewFrame, so each must hold the same set of
    // children.
    for (int f = 4; f <= 10; ++f)
        for (const char* name : {"Right_btn", "Left_btn", "Up_btn", "Down_btn", "pause_btn", "pauseBg", "timer_txt",
                                 "walk_btn", "watch_vid", "popUp", "nMc", "txt1", "ftxt", "link", "BlackTween",
                                 "pannals", "called"})
            needs.instance("Ads", name, f);
    needs.instance("Ads", "total_txt", 11).instance("Ads", "again_btn", 11).instance("Ads", "popUp", 11);
    needs.instance("Ads", "moreGames", 11);
    needs.clip("Symbol3copy27_1", 274);
    needs.clip("river_161").instance("river_161", "Up_Arr").instance("river_161", "Down_Arr").instance("river_161", "content");
    needs.clip("Symbol224_260").instance("Symbol224_260", "dm");
    needs.clip("Symbol1copy13_2").instance("Symbol1copy13_2", "okBtn");
    needs.clip("PauseScreen").instance("PauseScreen", "pause_btn").instance("PauseScreen", "quitNow");
    needs.clip("dhfgj_88");
    needs.clip("Symbol2copy10_263").instance("Symbol2copy10_263", "vid_Btn").instance("Symbol2copy10_263", "vidNo_Btn");
    needs.clip("Symbol69copy3_5", 122).clip("Symbol1copy12_6", 100);
    needs.clip("SoundSwitch", 2).instance("Ads", "sound_btn", 2).instance("PauseScreen", "sound_btn", 1);
    for (const char* name : sounds::kAll) needs.sound(name);
}

class State : public rt::GameState {
public:
    // Looks through the flags first, then the real-valued fields. The two frame numbers are
    // integers outside both lookups and are matched by hand; an unknown name gives nullopt, which
    // differs from a flag that is false.
    std::optional<rt::Value> flag(const std::string& name) const override {
        if (bool* b = MyVar::flag(name)) return rt::Value(*b);
        if (double* d = MyVar::real(name)) return rt::Value(*d);
        if (name == "lastFrame") return rt::Value(MyVar::lastFrame);
        if (name == "cframe") return rt::Value(MyVar::cframe);
        return std::nullopt;
    }
    // Returns the held ids in bar order, newest first, or an empty list while there is no root.
    std::vector<int> inventory() const override {
        auto* ads = Ads::instance();
        return ads ? ads->array : std::vector<int>{};
    }
    int score() const override {
        auto* ads = Ads::instance();
        return ads ? ads->score : 0;
    }
    std::string clockText() const override {
        auto* ads = Ads::instance();
        return ads ? ads->min + ":" + ads->sec : "";
    }
    // True while the ad break is on or an interstitial or video covers the game; without a root it
    // is false.
    bool busy() const override {
        auto* ads = Ads::instance();
        return ads && (ads->inAdBreak() || ads->advertisementShowing());
    }
};

class Probe : public rt::GameProbe {
public:
    std::string barItemPath(int item) const override { return house::barItem(item); }
    std::array<std::string, 2> barArrowPaths() const override { return house::barArrows(); }
    // The pointer leads into the probe itself, so it must not be used after the probe is
    // destroyed.
    const rt::GameState* state() const override { return &state_; }

private:
    State state_;
};

}  // namespace

void install(rt::Runtime& runtime) {
    // Each boot is a process start, also when the headless runner relaunches in one process.
    MyVar::reset_fun();
    // reset_fun leaves this field alone, so without this line a second boot in one process would
    // start with the last boot's value.
    MyVar::lastFrame = 0;
    auto& r = runtime.registry;
    r.add<Ads>("Ads");
    registerShellClips(runtime);
    registerSceneClips(runtime);
    registerMarkers(runtime);
    registerDoors(runtime);
    registerHints(runtime);
    registerInventoryClips(runtime);
    registerLockClips(runtime);
    registerCompoundPuzzles(runtime);
    installServiceClips(runtime);
    objects::installRevealClips(runtime);
    declareShellNeeds(runtime.needs);
    declareSceneNeeds(runtime.needs);
    declareInventoryNeeds(runtime.needs);
    declareLockNeeds(runtime.needs);
    declareCompoundNeeds(runtime.needs);
}

std::unique_ptr<rt::GameProbe> makeProbe() { return std::make_unique<Probe>(); }

}  // namespace game
