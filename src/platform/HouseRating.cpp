/*
 * Decides at launch whether to ask for a rating, draws the prompt and records the answer. create()
 * has to come before appLaunched, which does nothing without a prompt. Each launch is counted and
 * flushed to the store before the conditions are tested. The three button handlers write their
 * answer and end in close(), which flushes, removes the view and tells the listener; a stored
 * "done" stops both counting and prompting.
 */
#include "HouseRating.h"

#include <algorithm>
#include <chrono>

#include "HouseAds.h"
#include "Runtime.h"

namespace rt {

namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr const char* kPromptView = "houseRatePrompt";

// Wall-clock time, because the stored values are compared across runs and a steady clock has no
// start shared between them.
double secondsNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

HouseRating::HouseRating(Runtime& runtime) : runtime_(runtime) {}

Store& HouseRating::memory() { return runtime_.store("house-rating"); }

// Without a device service the answer is yes; with one, at least one active interface is needed,
// so an empty list means offline.
bool HouseRating::online() const {
    auto* device = runtime_.services.device.get();
    if (!device) return true;
    for (const auto& nic : device->networkInterfaces())
        if (nic.active) return true;
    return false;
}

void HouseRating::appLaunched() {
    if (!prompt_) return;
    Store& m = memory();
    if (std::optional<Value> done = m.read("done"); done && done->asBool()) return;
    double now = secondsNow();
    // Read back within what counting reaches: launches up to the count that brings the prompt, a
    // first launch no later than now, a reminder no later than the one "later" sets.
    auto stored = [&m](const char* key, double lo, double hi, double fallback) {
        std::optional<Value> v = m.read(key);
        return v ? v->asNumberWithin(lo, hi, fallback) : fallback;
    };
    const int mostLaunches = std::max(prompt_->launchesUntilPrompt, 1);
    int counted = static_cast<int>(stored("launches", 0, mostLaunches, 0));
    // Stops at the limit instead of growing: for 3 launches it stores 1, 2, 3, 3, so the count
    // stays met if the prompt could not be shown.
    int launches = counted < mostLaunches ? counted + 1 : mostLaunches;
    double firstLaunch = stored("firstLaunch", 0, now, now);
    double remindAfter = stored("remindAfter", 0, now + prompt_->daysBeforeReminding * kSecondsPerDay, 0);
    m.write("firstLaunch", firstLaunch);
    m.write("launches", launches);
    m.flush();
    // All three conditions must hold. With 3 launches and 2 days, a third launch after one day
    // stays quiet, and the first one at least 172800 seconds after the first launch prompts.
    bool due = launches >= prompt_->launchesUntilPrompt &&
               now >= firstLaunch + prompt_->daysUntilPrompt * kSecondsPerDay && now >= remindAfter;
    if (!due || view_.lock() || !hasHouseView(runtime_, "HouseRatePrompt")) return;
    // Nothing is marked as answered here, so the next launch tries again.
    if (!online()) {
        if (listener_) listener_(EventType::NoNetwork);
        return;
    }
    auto view = addHouseView(runtime_, "HouseRatePrompt", kPromptView, true);
    if (auto* t = view->getChild<TextField>("title_txt")) t->setText(prompt_->title);
    if (auto* t = view->getChild<TextField>("message_txt")) t->setText(prompt_->message);
    struct Button {
        const char* name;
        const std::string& label;
        void (HouseRating::*chosen)(Event&);
    };
    const Button buttons[] = {{"rate", prompt_->rateLabel, &HouseRating::rateChosen},
                              {"later", prompt_->laterLabel, &HouseRating::laterChosen},
                              {"never", prompt_->neverLabel, &HouseRating::neverChosen}};
    for (const Button& b : buttons) {
        auto* button = view->getChild<MovieClip>(b.name);
        if (!button) continue;
        button->mouseChildren = false;
        if (auto* label = button->getChild<TextField>("label")) label->setText(b.label);
        armButton(button, rt::EventType::Click, this, b.chosen);
    }
    view_ = view;
    if (listener_) listener_(EventType::Shown);
}

void HouseRating::openRatingsPageNow() {
    auto* web = runtime_.services.web.get();
    if (!prompt_ || prompt_->storePage.empty() || !web) {
        runtime_.log.line("house rating: no store page to open");
        return;
    }
    web->open(prompt_->storePage);
}

void HouseRating::rateChosen(Event&) {
    memory().write("done", true);
    openRatingsPageNow();
    close(EventType::Rate);
}

void HouseRating::laterChosen(Event&) {
    Store& m = memory();
    // Counting starts over as well as the wait: with 3 launches and 7 days, the prompt needs three
    // more launches and 604800 seconds.
    m.write("launches", 0);
    m.write("remindAfter", secondsNow() + (prompt_ ? prompt_->daysBeforeReminding : 0) * kSecondsPerDay);
    close(EventType::Later);
}

void HouseRating::neverChosen(Event&) {
    memory().write("done", true);
    close(EventType::Never);
}

void HouseRating::close(EventType answer) {
    memory().flush();
    removeHouseView(view_);
    view_.reset();
    if (listener_) listener_(answer);
}

}  // namespace rt
