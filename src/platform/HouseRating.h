#pragma once
// A rate-this-app prompt drawn by the game, for platforms that have no outside one. Rating opens
// the app's store page in the browser.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Events.h"
#include "Services.h"

namespace rt {

class MovieClip;
class Runtime;
class Store;

// The prompt comes at the launch that meets the prompt's conditions (days since the first
// launch, launches counted, days since "later"), unless the player rated or declined for good.
// What it has counted is kept in the store "house-rating".
class HouseRating : public RatingService, public std::enable_shared_from_this<HouseRating> {
public:
    explicit HouseRating(Runtime& runtime);

    bool supported() const override { return true; }
    void create(const Prompt& prompt) override { prompt_ = prompt; }
    void setListener(std::function<void(EventType)> listener) override { listener_ = std::move(listener); }
    void appLaunched() override;
    void openRatingsPageNow() override;
    std::string version() const override { return "house-rating 1.0"; }

private:
    void rateChosen(Event&);
    void laterChosen(Event&);
    void neverChosen(Event&);
    void close(EventType answer);
    bool online() const;
    Store& memory();

    Runtime& runtime_;
    std::optional<Prompt> prompt_;
    std::function<void(EventType)> listener_;
    std::weak_ptr<MovieClip> view_;
};

}  // namespace rt
