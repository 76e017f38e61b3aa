#pragma once
// The root controller: the app's outermost clip, its page flow, and the operations that the
// clips of the house call on it. Its operations live in the subsystem folders beside it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "inventory/CountedItems.h"
#include "inventory/ItemDrag.h"
#include "platform/Runtime.h"

// The pickup reactions and the item each one retires from the bar.
#define ADS_PICKUP_REACTIONS(X)                                                                        \
    X(soapfun, 7) X(towelfun, 43) X(pursefun, 14) X(machinefun, 1) X(greenfun, 24) X(gumfun, 51)      \
    X(lighterfun, 20) X(pursefun1, 17) X(usifun, 37) X(pinfun, 39) X(juckfun, 34) X(bowlfun, 5)       \
    X(rubberfun, 66) X(sheetfun, 22) X(boxfun, 30) X(cyclefun, 27) X(tupefun, 8) X(remotefun, 35)     \
    X(handfuns, 36) X(piecefun, 69) X(sssfun, 44) X(obj34TakeFun, 18)

class Ads : public rt::MovieClip {
public:
    Ads();
    // The root controller of the running game (the outermost clip), or null.
    static Ads* instance();

    // --- Shell: page flow (shell/PageFlow.cpp) ---
    void frame1();
    void frame2();
    void frame3();
    void viewFrame(int frame);  // frames 4 to 10
    void frame11();
    void playNow1(rt::Event&);
    void confirm_yesFun(rt::Event&);
    void confirm_noFun(rt::Event&);
    // Deletes the saved game and goes on to the instructions.
    void startNewGame();
    void loadbtn_fun(rt::Event&);
    void nxtpage(rt::Event&);
    void coomonfunscalls();
    void playNow(rt::Event&);
    void resetvaribl();
    void handleDeactivate(rt::Event&);
    void onResume(rt::Event&);
    void handleActivate(rt::Event&);
    void handleKeys(rt::Event&);
    void handleExiting(rt::Event&);
    void nExitFun();
    // The exit button that leaves without saving sets this before asking the device to exit.
    bool leavingWithoutSave = false;
    // Brings sound back where the game resumes, unless something else still holds it silent.
    void soundFun_new();

    // --- Shell: moving between views (shell/Navigation.cpp) ---
    void Right_btnFun(rt::Event&);
    void Left_btnFun(rt::Event&);
    void Up_btnFun(rt::Event&);
    // Shows exactly the arrows the current view frame shows on entry; hides the root's Down_btn.
    void setArrowsForView();

    // --- Shell: keys for the buttons on screen (shell/KeyShortcuts.cpp) ---
    void keyShortcuts(rt::Event&);
    // The back button of the close-up frame shown now; null outside the rooms.
    rt::DisplayObject* closeUpBackButton() const;

    // --- Shell: clock, score and pause (shell/GameClock.cpp) ---
    void gametimer();
    void pauseGame(rt::Event&);
    // "mm:ss" from a count of seconds; minutes keep all their digits.
    static std::string clockText(int seconds);
    // min and sec from timerunss.
    void setClockTexts();
    static constexpr int32_t kPointsPerSecond = 7;
    // The clock stops here, so that the score of every second played fits in its 32 bits.
    static constexpr int32_t kMostSeconds = INT32_MAX / kPointsPerSecond;

    // --- Saved game (save/SavedGame.cpp) ---
    void saveFun();
    void loadFun();

    // --- Advertising and the ad break (services/Advertising.cpp) ---
    void BannerAdsExample();
    void showSmartBanner();
    void banner_new();
    void destroyAd();
    void showAdBottomCenter();
    void preloadInterstitialAd();
    void showPendingInterstitial();
    void showInterstitialAd();
    void VideoAdRequestFun();
    void VideoAdFun();
    void initAds();
    void timerFun();
    void restartAdCountdown();
    void onFailedReceiveAd(const std::string& reason, bool interstitial);
    void onReceiveAd(bool interstitial, const std::string& dimensions);
    void onScreenPresented();
    void onScreenDismissed();
    void onLeaveApplication();
    // An interstitial or a video covers the game.
    bool advertisementShowing() const { return interstitialOnScreen || videoOnScreen; }

    // --- Walkthrough offer (services/Walkthrough.cpp) ---
    void VideoAdsExample();
    void walk_fun(rt::Event&);
    void playVideo();
    void handleInterstitialEvent(const rt::VideoAdService::Event& e);

    // --- Connectivity guard (services/Connectivity.cpp) ---
    void isConnectionOn();
    void onNetwork_ChangeHandler(rt::Event&);

    // --- Cross-promotion (services/Promotion.cpp) ---
    void coomonenterfun();
    void loadscoree();
    void loadscoreea();
    void loadComplete1(bool ok, const rt::WebService::Variables& vars);
    void loadComplete2(bool ok, const rt::WebService::Variables& vars);
    void exta();
    void imds1Fun(rt::Event&);
    void imds2Fun(rt::Event&);

    // --- Rating and push (services/RatingAndPush.cpp) ---
    void RatePromptExample();
    void onInvoke(rt::Event&);
    void onRatingEvent(rt::RatingService::EventType type);
    void onDidRate();
    void onDeclinedToRate();
    void onWillNeverRate();
    void onRateNotDisplayed();
    void onRateDisplayed();
    void ratePromptFun(rt::Event&);
    void showRatingsPageNow();
    void PushExample();
    void setupPushService();
    void onAlertDismissed(const std::string& alert);
    void onNotification(const rt::PushService::Notification& n);
    void onTokenRegistered(const std::string& token);
    void onRegFailed(const std::string& errorId, const std::string& message);

    // --- Inventory bar (inventory/Bar.cpp) ---
    int subtakeInv(int id);
    void funloop();
    void restoreBar();
    // What a press on each item in the bar first shows, rasterised ahead: its frame of the flying
    // item at the size that has now (a flight leaves it at another size than the bar's), or its
    // page of the close-up panel.
    void preparePressedItems();
    void inventrys();
    rt::MovieClip* barItem(int id) const;  // md<id> inside the bar's content
    rt::MovieClip* slotMarker(int k) const;  // nn<k>
    void takeOutOfArray(int id);  // its first occurrence
    // Scrolls the bar to the page where the held item's slot is.
    void showInBar(int id);

    // --- Dragging items onto things (inventory/ItemDrag.cpp, inventory/UseRules.cpp) ---
    ItemDrag& drag() { return drag_; }
    void pannalscontentclicks(rt::Event&);
    void hitfunscheck(rt::Event&);
    // Ends play: the clock and the ad countdown stop, and the arrows, the pause and the bar go dead.
    void allremovedfuns();

    // --- Close-up panel (inventory/Panel.cpp) ---
    void btncloserfuns(rt::Event&);
    // Opens the panel on the item's page when the press may open it there; false otherwise.
    bool openPanelFor(int item);
    void preparePanelPageOf(int item);  // the page openPanelFor(item) would show
    // The panel is open: the room rules wait until it closes.
    bool DragClip = false;

    // --- Pickup reactions (inventory/PickupReactions.cpp): each retires one fixed item ---
#define ADS_DECLARE_PICKUP_REACTION(name, item) \
    void name() { retireItem(item); }
    ADS_PICKUP_REACTIONS(ADS_DECLARE_PICKUP_REACTION)
#undef ADS_DECLARE_PICKUP_REACTION
    struct PickupReaction {
        void (Ads::*operation)();
        int item;
    };
    // Every pickup reaction with the item it retires.
    static std::span<const PickupReaction> pickupReactions();
    void retireItem(int id);
    void toyfun();
    void RoundTakeFun();
    void Round_Fun();

    // --- Counted items (inventory/CountedItems.*) ---
    // RoundtextFun, RoundCountFun1, RoundCountFun2, RoundStartFun1 and the same for each counted item.
#define COUNTED_ITEM_FORWARDS(id, name)                  \
    void name##textFun() { showCount(id); }              \
    void name##CountFun1() { countDown(id); }            \
    void name##CountFun2() { countUp(id); }              \
    void name##StartFun1() { showFurtherUnit(id); }
    COUNTED_ITEMS(COUNTED_ITEM_FORWARDS)
#undef COUNTED_ITEM_FORWARDS
    void showCount(int id);
    void countDown(int id);
    void countUp(int id);
    // A further unit of an item already held: it grows in the middle, shrinks and joins the count.
    void showFurtherUnit(int id);

    // Runs `f` after `ms` unless the root is gone by then.
    template <class F>
    rt::TimerId later(double ms, F f) {
        std::weak_ptr<rt::DisplayObject> self = weak_from_this();
        return rt::timers().setTimeout(ms, [self, f] { if (self.lock()) f(); }, self);
    }
    void setChildVisible(const std::string& childName, bool visible);
    // True while the ad-break holder is at its label "adv".
    bool inAdBreak() const;

    // Shorthand for placed children of the current page.
    template <class T = rt::MovieClip>
    T* child(const std::string& childName) const {
        return getChild<T>(childName);
    }

    // --- Shell fields ---
    bool gametimeStart = false;
    bool gameStatus = false;
    bool once = false;
    bool timedeactive = false;
    bool adStatus = false;
    bool gametimePause = false;
    double timeCnt = 0;
    uint32_t tInt = 0;
    rt::TimerId gid = 0;
    int32_t timerunss = 0;
    std::string min = "0", sec = "0";
    int32_t score = 0;
    std::vector<int> array;
    int32_t total = 70;
    int32_t nudd = 0;
    rt::TextFormatChange myFormat, myFormat2;  // empty: the authored formats stay

    // --- Service fields ---
    bool hasWifi = false;
    bool smartVis1 = false, smartVis2 = false;
    bool RequestFilled = false;
    std::shared_ptr<rt::VideoAdService::Ad> interstitialVideoAd;
    std::string zoneStr;
    std::string cur_app_id, cur_video_zone;
    std::string gtle, gtlea, someString;
    std::string promoPage1, promoPage2;  // the game pages the two promotion pictures open
    bool interstitialOnScreen = false, videoOnScreen = false;

private:
    void move(const std::string& arrow);

    ItemDrag drag_{*this};
};
