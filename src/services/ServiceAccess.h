#pragma once
// What the service operations share: the platform's services, handlers for their events and
// the tagged log.
#include <functional>
#include <memory>
#include <string>

#include "Ads.h"

namespace game {

// A service handler that reaches the running game's root controller, if there is one: a service
// lives as long as the platform and may outlive the root that subscribed.
template <class... Args>
std::function<void(Args...)> forRoot(void (Ads::*handler)(Args...)) {
    return [handler](Args... args) {
        if (auto* root = Ads::instance()) (root->*handler)(args...);
    };
}

// The platform's service when it has one that works here; null otherwise.
template <class Service>
Service* supported(const std::shared_ptr<Service>& service) {
    return service && service->supported() ? service.get() : nullptr;
}
inline rt::AdService* bannerAds() { return supported(rt::runtime().services.ads); }
inline rt::VideoAdService* videoAds() { return supported(rt::runtime().services.video); }
inline rt::RatingService* ratingPrompt() { return supported(rt::runtime().services.rating); }
inline rt::PushService* pushService() { return supported(rt::runtime().services.push); }

// The debug log behind the advertising, rating and push tag.
inline void tagged(const std::string& text) { rt::log("[BannerAdsExample] " + text); }

}  // namespace game
