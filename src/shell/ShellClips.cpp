/*
 * Gives the shell's clips their behaviour on certain frames and behind their buttons. Constructors
 * only hook scripts to frame numbers; children are looked up and buttons armed once such a frame
 * is reached. Much of the work is passed to the root controller, fetched through Ads::instance()
 * and checked for null at each use. Timer and tween callbacks capture a weak pointer beside `this`
 * and do nothing more if the clip has gone meanwhile.
 */
#include "shell/ShellClips.h"

#include <cmath>

#include "Ads.h"
#include "MyVar.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

using rt::EventType;

namespace {
// In milliseconds, while the scroll time below is in seconds.
constexpr double kSplashWait = 5000;
constexpr int kSplashInterstitialFrame = 256;
constexpr int kSplashLastFrame = 274;
constexpr double kPage = 347;
// A threshold, not a resting place: paging from 0 the content stops at -347, -694, -1041 and
// -1388, and only the last lies beyond it, so no further step up is taken there.
constexpr double kLastPageY = -1300;
constexpr double kScrollSeconds = 0.5;
}  // namespace

Symbol3copy27_1::Symbol3copy27_1() {
    addFrameScript(1, [this] {
        stop();
        if (auto* ads = Ads::instance()) {
            ads->preloadInterstitialAd();
            ads->VideoAdRequestFun();
        }
        // Taken when the frame runs, as weak_from_this() is still empty inside a constructor. The
        // callback uses the raw `this` only after the lock has shown the clip to be alive.
        std::weak_ptr<rt::DisplayObject> self = weak_from_this();
        rt::timers().setTimeout(kSplashWait, [this, self] {
            if (!self.lock()) return;
            waited_ = true;
            play();
        }, self);
        addEventListener(EventType::PointerDown, this, &Symbol3copy27_1::skip);
    });
    addFrameScript(kSplashInterstitialFrame, [] {
        if (auto* ads = Ads::instance()) ads->showPendingInterstitial();
    });
    addFrameScript(kSplashLastFrame, [this] {
        stop();
        if (auto* ads = Ads::instance()) ads->gotoAndStop("playpage");
    });
}

// A returning player need not sit through the whole animation once the wait is over.
void Symbol3copy27_1::skip(rt::Event&) {
    // The jump lands on the frame that shows the pending interstitial, not past it. From that
    // frame on a tap is ignored, or it would throw the animation back.
    if (waited_ && currentFrame() < kSplashInterstitialFrame) gotoAndPlay(kSplashInterstitialFrame);
}

river_161::river_161() {
    addFrameScript(1, [this] {
        stop();
        armArrows();
    });
}

// Which arrows apply depends on where the content stands, so this runs on frame 1 and again after
// every finished scroll.
void river_161::armArrows() {
    auto* content = getChildByName("content");
    if (!content) return;
    if (content->y() > kLastPageY) rt::armButton(getChildByName("Up_Arr"), EventType::PointerDown, this, &river_161::upStep);
    if (content->y() <= 0) rt::armButton(getChildByName("Down_Arr"), EventType::Click, this, &river_161::downStep);
}

void river_161::upStep(rt::Event&) {
    auto* content = getChildByName("content");
    if (content && content->y() > kLastPageY) scroll(-kPage);
}

void river_161::downStep(rt::Event&) {
    auto* content = getChildByName("content");
    if (content && content->y() < 0) scroll(kPage);
}

void river_161::showSlot(const rt::DisplayObject& slot) {
    auto* content = getChildByName("content");
    auto* first = content ? content->getChildByName("nn0") : nullptr;
    if (!first) return;
    // Whole pages below the first slot: a slot 800 under `nn0` gives 800 / 347 = 2.3, so page 2
    // and a target y of -694. Both positions must be measured in the same parent.
    double page = std::floor((slot.y() - first->y()) / kPage);
    double y = -page * kPage;
    if (content->y() == y) return;
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    rt::tweens().start(content->shared_from_this(), {.y = y}, kScrollSeconds, rt::Ease::QuadOut, [this, self] {
        if (self.lock()) armArrows();
    });
}

void river_161::scroll(double by) {
    auto* content = getChildByName("content");
    sounds::play(sounds::kButton);
    // The target is counted from the present y, so a second tap halfway through would leave the
    // content between two pages. Input therefore stays locked until the tween's end callback
    // releases it.
    InputLock::ofGame().take();
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    rt::tweens().start(content->shared_from_this(), {.y = content->y() + by}, kScrollSeconds, rt::Ease::QuadOut, [this, self] {
        if (!self.lock()) return;
        InputLock::ofGame().release();
        armArrows();
    });
}

Symbol224_260::Symbol224_260() {
    addFrameScript(1, [this] {
        auto* button = getChildByName("dm");
        if (!button) return;
        button->setVisible(true);
        rt::armButton(button, EventType::Click, this, &Symbol224_260::exitClicked);
    });
}

void Symbol224_260::exitClicked(rt::Event&) {
    // Asks the direct parent, not Ads::instance(), so the button does nothing unless this clip
    // sits straight on an Ads.
    if (auto* ads = dynamic_cast<Ads*>(parent())) ads->nExitFun();
}

Symbol1copy13_2::Symbol1copy13_2() {
    addFrameScript(1, [this] {
        rt::armButton(getChildByName("okBtn"), EventType::Click, this, &Symbol1copy13_2::okClicked);
    });
}

void Symbol1copy13_2::okClicked(rt::Event&) {
    // Set before exit(), so that whatever runs on the way out can already see it.
    if (auto* ads = Ads::instance()) ads->leavingWithoutSave = true;
    if (auto* d = rt::runtime().services.device.get()) d->exit();
}

PauseScreen::PauseScreen() {
    addFrameScript(1, [this] {
        if (auto* ads = Ads::instance()) rt::armButton(getChildByName("pause_btn"), EventType::PointerDown, ads, &Ads::pauseGame);
    });
}

dhfgj_88::dhfgj_88() {
    addFrameScript(1, [this] { mouseEnabled = mouseChildren = true; });
}

Symbol2copy10_263::Symbol2copy10_263() {
    addFrameScript(1, [this] {
        stop();
        rt::armButton(getChildByName("vid_Btn"), EventType::Click, this, &Symbol2copy10_263::yesClicked);
        rt::armButton(getChildByName("vidNo_Btn"), EventType::Click, this, &Symbol2copy10_263::noClicked);
    });
}

// Both answers make the same playVideo() call and differ only in the flag, which has to be set
// before it.
void Symbol2copy10_263::yesClicked(rt::Event&) {
    sounds::play(sounds::kButton);
    MyVar::yes_Clicked = true;
    if (auto* ads = Ads::instance()) ads->playVideo();
}

void Symbol2copy10_263::noClicked(rt::Event&) {
    sounds::play(sounds::kButton);
    MyVar::no_Clicked = true;
    if (auto* ads = Ads::instance()) ads->playVideo();
}

namespace {
// The break is over: the holder shows no break and sound comes back.
void endBreak() {
    auto* ads = Ads::instance();
    if (!ads) return;
    // A missing holder does not keep the sound from coming back.
    if (auto* holder = ads->child("nMc")) holder->gotoAndStop("ends");
    ads->soundFun_new();
}
}  // namespace

Symbol69copy3_5::Symbol69copy3_5() {
    addFrameScript(122, [] {
        auto* ads = Ads::instance();
        if (!ads) return;
        ads->showInterstitialAd();
        ads->restartAdCountdown();
        endBreak();
    });
}

Symbol1copy12_6::Symbol1copy12_6() {
    addFrameScript(97, [] {
        if (auto* ads = Ads::instance()) ads->VideoAdFun();
    });
    // Three frames after the ad is asked for, the break ends by itself.
    addFrameScript(100, [] { endBreak(); });
}

SoundSwitch::SoundSwitch() {
    addFrameScript(1, [this] {
        stop();
        showState();
        rt::armButton(this, EventType::PointerDown, this, &SoundSwitch::toggle);
    });
}

void SoundSwitch::showState() {
    auto* sound = sounds::service();
    // Without a sound service the switch shows frame 1, as if sound were on.
    gotoAndStop(sound && sound->muted() ? 2 : 1);
}

void SoundSwitch::toggle(rt::Event&) {
    auto* sound = sounds::service();
    if (!sound) return;
    sound->setMuted(!sound->muted());
    showState();
    sounds::play(sounds::kButton);  // heard only when the sound has just come on
}

// A clip class added above needs its own line here, or the registry will not know it.
void registerShellClips(rt::Runtime& runtime) {
    auto& r = runtime.registry;
    r.add<Symbol3copy27_1>("Symbol3copy27_1");
    r.add<river_161>("river_161");
    r.add<Symbol224_260>("Symbol224_260");
    r.add<Symbol1copy13_2>("Symbol1copy13_2");
    r.add<PauseScreen>("PauseScreen");
    r.add<dhfgj_88>("dhfgj_88");
    r.add<Symbol2copy10_263>("Symbol2copy10_263");
    r.add<Symbol69copy3_5>("Symbol69copy3_5");
    r.add<Symbol1copy12_6>("Symbol1copy12_6");
    r.add<SoundSwitch>("SoundSwitch");
}
