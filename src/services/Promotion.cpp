// Rating, push and the cross-promotion panel. The promotion loader and the more-games panel
// are not built yet: the loader only takes its gate.
#include "Ads.h"
#include "services/Settings.h"

namespace {
void tagged(const std::string& text) { rt::log("[BannerAdsExample] " + text); }
}  // namespace

void Ads::PushExample() {
    auto* push = rt::runtime().services.push.get();
    if (!push || !push->supported()) {
        tagged("Push notifications are not supported on this platform.");
        return;
    }
    push->initialise(settings::PUSH_APP_ID, settings::GCM_PROJECT_NUMBER, true);
}

void Ads::RatePromptExample() {
    auto* rating = rt::runtime().services.rating.get();
    if (!rating || !rating->supported()) {
        tagged("Rating prompt is not supported on this platform.");
        return;
    }
    rating->create({"com.littlelantern.escapehouse", "Enjoying Escape House?",
                    "Would you take a moment to rate it?", "Rate it now", "Later", "No, thanks", 1, 3, 1});
    rating->appLaunched();
}

void Ads::ratePromptFun(rt::Event&) {
    auto* rating = rt::runtime().services.rating.get();
    if (rating && rating->supported()) {
        rating->openRatingsPageNow();
        return;
    }
    if (auto* web = rt::runtime().services.web.get()) web->open(settings::ratingsPage);
}

void Ads::coomonenterfun() {
    if (nudd != 1) return;
    nudd = 2;
}
