/*
 * Opens web pages from the clips that lead out of the app and gives the panel's buttons a
 * springing press. The clips arm their buttons in a frame script, so the children exist by then.
 * The panel first records each button's resting scale and game number, and its press handlers find
 * that record again through the event's current target. installServiceClips ties the classes to
 * their content names.
 */
#include "services/ServiceClips.h"

#include "Ads.h"
#include "services/Settings.h"

using rt::EventType;

namespace {

// Subtracted from the scale, not multiplied: a button at 1.0 drops to 0.7.
constexpr double kPressShrink = 0.3;
constexpr double kSpringSeconds = 0.2;

void openInBrowser(const std::string& url) {
    if (auto* web = rt::runtime().services.web.get()) web->open(url);
}

}  // namespace

Symbol109copy2_29::Symbol109copy2_29() {
    addFrameScript(1, [this] { rt::armButton(this, EventType::PointerDown, this, &Symbol109copy2_29::pressed); });
}

void Symbol109copy2_29::pressed(rt::Event&) {
    openInBrowser(std::string(settings::makerSite) + "/m/privacy-policy.html");
}

hklkhlcopy2_258::hklkhlcopy2_258() {
    addFrameScript(1, [this] { rt::armButton(this, EventType::PointerDown, this, &hklkhlcopy2_258::pressed); });
}

void hklkhlcopy2_258::pressed(rt::Event&) { openInBrowser(settings::developerPage); }

morebg_7copy2_7::morebg_7copy2_7() {
    addFrameScript(1, [this] {
        // Filled before setUp, which takes the number of game buttons from the size of this list.
        storeIds_.assign(std::begin(settings::moreGames), std::end(settings::moreGames));
        // The root opens the ratings page; setUp arms the same button again for the spring.
        // Without a root the button only springs.
        if (auto* ads = Ads::instance()) rt::armButton(getChildByName("rateBtn"), EventType::PointerDown, ads, &Ads::ratePromptFun);
        setUp();
    });
}

void morebg_7copy2_7::setUp() {
    // The frame script can run again, and old records would otherwise pile up beside the new ones.
    buttons_.clear();
    for (int k = 1; k <= static_cast<int>(storeIds_.size()); ++k) {
        std::string name = "b" + std::to_string(k);
        remember(name, k);
        rt::armButton(getChildByName(name), EventType::PointerDown, this, &morebg_7copy2_7::gamePressed);
    }
    for (const char* name : {"yes", "rateBtn", "no"}) {
        remember(name, 0);
        rt::armButton(getChildByName(name), EventType::PointerDown, this, &morebg_7copy2_7::pressAnimation);
    }
}

void morebg_7copy2_7::remember(const std::string& name, int number) {
    rt::DisplayObject* o = getChildByName(name);
    // A button missing from the panel gets no record, and a press handler that finds no record
    // does nothing.
    if (!o) return;
    o->setFilters({});
    o->mouseChildren = false;
    buttons_.push_back({o->weak_from_this(), o->scaleX(), o->scaleY(), o->x(), o->y(), number});
}

const morebg_7copy2_7::Button* morebg_7copy2_7::buttonOf(const rt::DisplayObject* object) const {
    // A record whose button is gone locks to null and so cannot match a live object.
    for (const Button& b : buttons_)
        if (b.object.lock().get() == object) return &b;
    return nullptr;
}

void morebg_7copy2_7::pressAnimation(rt::Event& e) {
    const Button* b = buttonOf(e.currentTarget);
    auto o = b ? b->object.lock() : nullptr;
    if (!o) return;
    // Starts from the recorded scale, not the current one, so quick repeated presses do not shrink
    // the button further each time.
    o->setScaleX(b->scalevx - kPressShrink);
    o->setScaleY(b->scalevy - kPressShrink);
    rt::tweens().start(o, {.scaleX = b->scalevx, .scaleY = b->scalevy}, kSpringSeconds, rt::Ease::BackOut);
}

void morebg_7copy2_7::gamePressed(rt::Event& e) {
    const Button* b = buttonOf(e.currentTarget);
    // Number 0 marks a button that is not a game, so it never reaches the list.
    if (!b || b->aa < 1 || b->aa > static_cast<int>(storeIds_.size())) return;
    int number = b->aa;
    pressAnimation(e);
    // Numbers start at 1 and the list at 0, so b3 opens storeIds_[2].
    openInBrowser(std::string(settings::storeDetailsPattern) + storeIds_[number - 1]);
}

void installServiceClips(rt::Runtime& runtime) {
    runtime.registry.add<Symbol109copy2_29>("Symbol109copy2_29");
    runtime.registry.add<hklkhlcopy2_258>("hklkhlcopy2_258");
    runtime.registry.add<morebg_7copy2_7>("morebg_7copy2_7");
    auto& needs = runtime.needs;
    needs.clip("Symbol109copy2_29").clip("hklkhlcopy2_258").clip("morebg_7copy2_7");
    // b1 to b4 must match the four entries of settings::moreGames, since setUp builds the button
    // names from that count.
    for (const char* name : {"b1", "b2", "b3", "b4", "yes", "no", "rateBtn"}) needs.instance("morebg_7copy2_7", name, 1);
}
