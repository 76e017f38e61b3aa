// The page flow of the root timeline: start-up, title, instructions, views, end page, and the
// app going to the background and coming back.
#include "Ads.h"
#include "MyVar.h"
#include "inventory/HousePaths.h"
#include "save/SavedGame.h"
#include "shell/Sounds.h"

using rt::EventType;

namespace {
constexpr double kContinueJumpMs = 200;

// May be null, so callers test the result before using it.
rt::Device* device() { return rt::runtime().services.device.get(); }
}  // namespace

// Puts the game's fields at their start values and hooks up the app and stage events that last for
// the whole run.
void Ads::frame1() {
    if (auto* d = device())
        for (auto& nic : d->networkInterfaces())
            rt::log(nic.name + " active: " + (nic.active ? "true" : "false"));
    hasWifi = false;
    setChildVisible("popUp", false);
    isConnectionOn();
    rt::runtime().app.addEventListener(EventType::NetworkChange, this, &Ads::onNetwork_ChangeHandler);

    stop();  // the runtime scales the stage to the window, keeping its shape; touch arrives as raw points

    gametimePause = gameStatus = timedeactive = gametimeStart = false;
    timeCnt = 0;
    array.clear();
    min = sec = "0";
    timerunss = 0;
    score = 0;
    once = false;
    total = 70;
    myFormat = rt::TextFormatChange{};
    myFormat2 = rt::TextFormatChange{};

    rt::runtime().stage().addEventListener(EventType::Activate, this, &Ads::onResume);
    rt::runtime().stage().addEventListener(EventType::KeyDown, this, &Ads::keyShortcuts);
    // Only ARM devices get the app-level handlers here, among them the one that stops the clock
    // and saves when the app goes to the background. Elsewhere the save on leaving comes from the
    // Exiting handler below.
    if (device() && device()->processorArchitecture() == "ARM") {
        auto& app = rt::runtime().app;
        app.addEventListener(EventType::Activate, this, &Ads::handleActivate);
        app.addEventListener(EventType::Deactivate, this, &Ads::handleDeactivate);
        app.addEventListener(EventType::KeyDown, this, &Ads::handleKeys);
    }
    // A desktop window can be closed at any time; that must not lose the game.
    rt::runtime().app.addEventListener(EventType::Exiting, this, &Ads::handleExiting);
}

void Ads::frame2() {
    stop();
    rt::armButton(child("rateBtn"), EventType::PointerDown, this, &Ads::ratePromptFun);
    nudd = 1;
    rt::armButton(child("play_btn"), EventType::PointerDown, this, &Ads::playNow1);
    if (auto* card = child("confirm_new")) {
        rt::armButton(card->getChildByName("confirm_yes"), EventType::Click, this, &Ads::confirm_yesFun);
        rt::armButton(card->getChildByName("confirm_no"), EventType::Click, this, &Ads::confirm_noFun);
    }
    auto* load = child("loadbtn");
    if (!load) return;
    // Only a record that names a view can be continued; anything else is no saved game.
    if (!savedViewFrame()) {
        load->gotoAndStop(1);
        // The button may still be armed from an earlier visit when there was a game to continue,
        // so it is disarmed explicitly.
        rt::disarmButton(load, EventType::Click, this, &Ads::loadbtn_fun);
        return;
    }
    load->setVisible(true);
    load->gotoAndStop(2);
    rt::armButton(load, EventType::Click, this, &Ads::loadbtn_fun);
}

// One slip of the finger must not cost a saved game: with one to continue, the player confirms.
void Ads::playNow1(rt::Event&) {
    sounds::play(sounds::kButton);
    // Nothing is erased yet: the record is cleared in startNewGame, which with a saved game runs
    // only after confirm_yes.
    if (savedViewFrame()) {
        setChildVisible("confirm_new", true);
        return;
    }
    startNewGame();
}

void Ads::confirm_yesFun(rt::Event&) {
    setChildVisible("confirm_new", false);
    startNewGame();
}

void Ads::confirm_noFun(rt::Event&) { setChildVisible("confirm_new", false); }

void Ads::startNewGame() {
    MyVar::so().clear();
    gotoAndStop("instrcutionpage");
}

void Ads::loadbtn_fun(rt::Event&) {
    sounds::play(sounds::kButton);
    // A finished game would stand in its last view with nothing left to do: it shows its score.
    bool over = savedGameIsOver();
    // A finished game goes to its score without starting the clock, the ad countdown or the
    // banner.
    if (!over) {
        gametimeStart = true;
        restartAdCountdown();  // goes on from the saved countdown
        showSmartBanner();
    }
    loadFun();
    // loadFun has run by now, and lastFrame is read when the delay ends instead of being captured,
    // so the jump uses the value in force at that time.
    later(kContinueJumpMs, [this, over] {
        if (over) gotoAndStop("finalpages");
        else gotoAndStop(MyVar::lastFrame);
    });
}

void Ads::frame3() {
    stop();
    rt::armButton(child("rateBtn"), EventType::PointerDown, this, &Ads::ratePromptFun);
    rt::armButton(child("next_btns"), EventType::PointerDown, this, &Ads::nxtpage);
}

void Ads::nxtpage(rt::Event&) {
    sounds::play(sounds::kButton);
    // Only allows the clock to count; the tick itself is started by coomonfunscalls in the first
    // view.
    gametimeStart = true;
    MyVar::monopen = true;
    initAds();
    showSmartBanner();
    gotoAndStop("main");
}

// Shared by the view frames. Arrows and the record of the current view are renewed on each entry,
// while coomonfunscalls does its work only on the first.
void Ads::viewFrame(int frame) {
    stop();
    // Goes on where it is from view to view.
    if (auto* s = sounds::service()) s->playMusic(sounds::kRooms);
    // Written both to memory, which the continue jump reads, and to the stored record, so the view
    // is kept even if no full save follows.
    auto recordView = [frame] {
        MyVar::lastFrame = frame;
        MyVar::so().write("lastFrame", frame);
    };
    // Frame 4 has extra buttons and texts to set up and returns to the common steps in its own
    // order, so a step added for every view belongs in both branches.
    if (frame != 4) {
        setArrowsForView();
        recordView();
        coomonfunscalls();
        return;
    }
    setChildVisible("watch_vid", false);
    rt::armButton(child("walk_btn"), EventType::Click, this, &Ads::walk_fun);
    rt::armButton(child("rateBtn"), EventType::PointerDown, this, &Ads::ratePromptFun);
    DragClip = false;
    coomonfunscalls();
    setArrowsForView();
    recordView();
    if (auto* link = child("link")) {
        for (const char* field : {"title_txt1", "title_txt2"})
            if (auto* t = link->getChild<rt::TextField>(field)) {
                t->applyFormat(myFormat2);
                t->embedFonts = true;
            }
    }
    nudd = 1;
    coomonenterfun();
}

// One-time set-up for a game, guarded by `once`. resetvaribl clears the flag, so the first view of
// the next game runs it again; handleDeactivate also reads it to tell whether a view has been
// reached.
void Ads::coomonfunscalls() {
    if (once) return;
    setChildVisible("popUp", false);
    isConnectionOn();
    setChildVisible("BlackTween", false);
    once = true;
    setChildVisible("pauseBg", false);

    if (auto* t = child<rt::TextField>("timer_txt")) t->setText(min + ":" + sec);
    // The timer of a previous game can still be running. Without this clear, two timers would call
    // gametimer and the clock would gain two seconds for each real one.
    rt::timers().clear(gid);
    gid = rt::every(1000, this, &Ads::gametimer);

    // The bar shows the hand but takes no press itself: its items do, each as a drag.
    if (auto* bar = getChildByName(house::kBar)) {
        bar->buttonMode = true;
        bar->tabEnabled = false;
    }

    rt::armButton(child("Right_btn"), EventType::PointerDown, this, &Ads::Right_btnFun);
    rt::armButton(child("Left_btn"), EventType::PointerDown, this, &Ads::Left_btnFun);
    rt::armButton(child("Up_btn"), EventType::PointerDown, this, &Ads::Up_btnFun);
    rt::armButton(child("pause_btn"), EventType::PointerDown, this, &Ads::pauseGame);

    setChildVisible("watch_vid", false);
    rt::armButton(child("walk_btn"), EventType::Click, this, &Ads::walk_fun);

    RoundtextFun();
    SymboltextFun();
    showSmartBanner();

    rt::log("array........" + std::to_string(array.size()));
    // Items already in the array, as after continuing a saved game, are put back into the bar; a
    // new game starts with none and skips this.
    if (!array.empty()) {
        rt::log("array........" + std::to_string(array.size()));
        for (int id : array) rt::log("array........" + std::to_string(id));
        restoreBar();
    }
    inventrys();
}

void Ads::frame11() {
    stop();
    rt::armButton(child("rateBtn"), EventType::PointerDown, this, &Ads::ratePromptFun);
    // Stops time and points by the flag alone; the one-second timer keeps ticking, and gametimer
    // ignores it.
    gametimeStart = false;
    gameStatus = true;
    rt::runtime().stage().showPointer();
    destroyAd();
    if (auto* s = sounds::service()) s->stopMusic();
    sounds::play(sounds::kEndTune);
    if (auto* total = child<rt::TextField>("total_txt")) {
        total->applyFormat(myFormat);
        total->embedFonts = true;
        total->setText(std::to_string(score));
    }
    rt::armButton(child("again_btn"), EventType::PointerDown, this, &Ads::playNow);
}

// Clears the stored record as well as the values in memory before the jump, so the finished game
// is not carried into the next one.
void Ads::playNow(rt::Event&) {
    sounds::play(sounds::kButton);
    gametimeStart = false;
    gameStatus = false;
    rt::timers().clear(tInt);
    tInt = 0;
    destroyAd();
    MyVar::so().clear();
    MyVar::reset_fun();
    resetvaribl();
    gotoAndStop("playpage");
}

// Repeats the start values given in frame1, which is not run again by a replay. A new per-game
// field has to be reset in both.
void Ads::resetvaribl() {
    array.clear();
    timerunss = 0;
    min = sec = "0";
    score = 0;
    once = false;
    total = 70;
    drag_.reset();
}

void Ads::handleDeactivate(rt::Event&) {
    sounds::stopAll();
    if (inAdBreak()) {
        auto* ins = child("nMc")->getChild<rt::MovieClip>("ins");
        // Only a clip stopped here, between frames 2 and 88, sets adStatus, so onResume restarts
        // that one and leaves a clip outside this range alone.
        if (ins && ins->currentFrame() >= 2 && ins->currentFrame() <= 88) {
            adStatus = true;
            ins->stop();
        }
    }
    // Marked only while the clock is allowed to run; gametimer and soundFun_new both hold back
    // until onResume clears it.
    if (gametimeStart) timedeactive = true;
    // `once` is set by the first view, so going to the background before that writes no save.
    if (once) saveFun();
}

void Ads::onResume(rt::Event&) {
    if (inAdBreak() && adStatus) {
        adStatus = false;
        if (auto* ins = child("nMc")->getChild<rt::MovieClip>("ins")) ins->play();
    }
    // Must be cleared before soundFun_new, which returns early while it is set and would leave the
    // game silent.
    timedeactive = false;
    soundFun_new();
}

void Ads::handleActivate(rt::Event&) {
    if (auto* d = device()) d->keepAwake(true);
}

void Ads::handleKeys(rt::Event&) { rt::log("exit................"); }

void Ads::handleExiting(rt::Event&) {
    if (!leavingWithoutSave) saveFun();
}

void Ads::nExitFun() {
    // The save comes before exit(), since nothing after that call can be relied on to run.
    saveFun();
    if (auto* d = device()) d->exit();
}

// Checks most of what stops the clock, but not gametimePause, so sound comes back even to a paused
// game.
void Ads::soundFun_new() {
    if (timedeactive || MyVar::monVal || MyVar::Hint_clicked || inAdBreak()) return;
    if (auto* s = sounds::service()) s->resume();
}
