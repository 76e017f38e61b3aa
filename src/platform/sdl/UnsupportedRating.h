#pragma once
// The rate-this-app prompt, which the desktop does not have.
#include "platform/Services.h"

namespace rt::desktop {

class UnsupportedRating : public rt::RatingService {
public:
    bool supported() const override { return false; }
    void create(const Prompt&) override {}
    void setListener(std::function<void(EventType)>) override {}
    void appLaunched() override {}
    void openRatingsPageNow() override {}
    std::string version() const override { return ""; }
};

}  // namespace rt::desktop
