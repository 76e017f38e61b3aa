// The rate-this-app prompt, the rate buttons and the registration for push notifications.
#include "Ads.h"
#include "services/ServiceAccess.h"
#include "services/Settings.h"
#include "shell/Sounds.h"

using game::forRoot;
using game::pushService;
using game::ratingPrompt;
using game::tagged;

// Sets up the prompt in order: its texts and thresholds first, then the launch reports and the
// listener for the player's answer.
void Ads::RatePromptExample() {
    auto* prompt = ratingPrompt();
    if (!prompt) {
        tagged("Rate prompt is not supported on this platform (neither Android nor iOS).");
        return;
    }
    rt::RatingService::Prompt p;
    p.appId = "123456";
    p.title = "Rate This App";
    p.message = "If you like this app, please rate it!";
    p.rateLabel = "Rate Now";
    p.laterLabel = "Ask Me Later";
    p.neverLabel = "Don't ask again";
    p.daysUntilPrompt = 0;
    p.launchesUntilPrompt = 3;
    p.daysBeforeReminding = 0;
    p.storePage = settings::ratingsPage;
    prompt->create(p);
    // The prompt is told of launches only through onInvoke, which is what launchesUntilPrompt
    // relies on.
    rt::runtime().app.addEventListener(rt::EventType::Invoke, this, &Ads::onInvoke);
    prompt->setListener(forRoot(&Ads::onRatingEvent));
    tagged("Rate prompt version " + prompt->version());
}

void Ads::onInvoke(rt::Event&) {
    if (auto* prompt = ratingPrompt()) prompt->appLaunched();
}

void Ads::onRatingEvent(rt::RatingService::EventType type) {
    using Type = rt::RatingService::EventType;
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // an event type added later. A value outside the list does nothing.
    switch (type) {
        case Type::Rate: onDidRate(); break;
        case Type::Later: onDeclinedToRate(); break;
        case Type::Never: onWillNeverRate(); break;
        case Type::NoNetwork: onRateNotDisplayed(); break;
        case Type::Shown: onRateDisplayed(); break;
    }
}

void Ads::onDidRate() { tagged("User did rate!"); }
void Ads::onDeclinedToRate() { tagged("user declined to rate."); }
void Ads::onWillNeverRate() { tagged("user will never rate!"); }
void Ads::onRateNotDisplayed() { tagged("Prompt could not be shown (internet connection?)"); }
void Ads::onRateDisplayed() { tagged("Prompt is showing"); }

// The rate button of the more-games panel is armed with this handler on the root controller, which
// is why it is a member of Ads and not of the panel.
void Ads::ratePromptFun(rt::Event&) {
    sounds::play(sounds::kButton);
    showRatingsPageNow();
}

// The log line is written before the service is looked up, so it also appears where no rating
// service exists and no page opens.
void Ads::showRatingsPageNow() {
    tagged("Showing ratings page now...");
    if (auto* prompt = ratingPrompt()) prompt->openRatingsPageNow();
}

// Two separate conditions must hold: the platform has a push service, and notifications are
// available on it. Each has its own log line, so the log tells which one failed.
void Ads::PushExample() {
    auto* service = pushService();
    if (!service) {
        tagged("Push notifications are not supported on this platform (neither Android nor iOS).");
        return;
    }
    if (!service->notificationsAvailable()) {
        tagged("Notifications are not available!");
        return;
    }
    setupPushService();
}

// Looks the service up again instead of taking it from PushExample, so it can also be called by
// itself.
void Ads::setupPushService() {
    auto* service = pushService();
    if (!service) return;
    tagged("Initializing push service...");
    service->initialise(settings::PUSH_APP_ID, settings::GCM_PROJECT_NUMBER, true);
    tagged("Push service initialized.");
    rt::PushService::Events events;
    events.alertDismissed = forRoot(&Ads::onAlertDismissed);
    // A notification that arrives during play and one that brings the player back share one
    // handler; the handler is not told which of the two happened.
    events.foregroundNotification = forRoot(&Ads::onNotification);
    events.resumedFromNotification = forRoot(&Ads::onNotification);
    events.tokenRegistered = forRoot(&Ads::onTokenRegistered);
    events.tokenFailed = forRoot(&Ads::onRegFailed);
    service->setEvents(std::move(events));
}

void Ads::onAlertDismissed(const std::string& alert) { tagged("dismissed alert " + alert); }

// For type "news", payload "a1", badge 2 and title "Hello" the log shows "news=a1,2,Hello".
void Ads::onNotification(const rt::PushService::Notification& n) {
    tagged(n.type + "=" + n.payload + "," + std::to_string(n.badge) + "," + n.title);
}

// The token is not written to the log.
void Ads::onTokenRegistered(const std::string&) { tagged("token registered:"); }

void Ads::onRegFailed(const std::string& errorId, const std::string& message) {
    tagged("reg failed: " + errorId + "=" + message);
}
