// The cross-promotion panel of the views: the maker's web site names two other games, and one
// of them is shown with a picture that opens its page.
#include <algorithm>

#include "Ads.h"
#include "services/ServiceAccess.h"
#include "services/Settings.h"

using game::tagged;

namespace {

constexpr double kChooseAfterMs = 5000;

struct Slot {
    const char* picture;
    const char* title;
    std::string Ads::*page;
    void (Ads::*press)(rt::Event&);
};
constexpr Slot kSlot1{"imds1", "title_txt1", &Ads::promoPage1, &Ads::imds1Fun};
constexpr Slot kSlot2{"imds2", "title_txt2", &Ads::promoPage2, &Ads::imds2Fun};

// A child of the panel, while the panel is on the page.
template <class T = rt::DisplayObject>
T* promo(const Ads& ads, const char* name) {
    auto* link = ads.child("link");
    return link ? link->getChild<T>(name) : nullptr;
}

void setShown(const Ads& ads, const char* name, bool shown) {
    if (auto* o = promo(ads, name)) o->setVisible(shown);
}

// The title comes from outside: blanks become "-" and the rest is encoded as one path segment,
// so no title can lead anywhere but a page under "/game/" of the maker's site.
std::string gamePage(std::string title) {
    std::replace(title.begin(), title.end(), ' ', '-');
    return std::string(settings::makerSite) + "/game/" + rt::encodePathSegment(title) + ".html";
}

void ask(void (Ads::*complete)(bool, const rt::WebService::Variables&)) {
    auto* web = rt::runtime().services.web.get();
    if (!web) return;
    web->getVariables(std::string(settings::makerSite) + "/myfile.php", game::forRoot(complete));
}

// Shows a received title in its slot; its picture opens the title's page, or nothing when the
// answer named no game.
void fillSlot(Ads& ads, const Slot& slot, const std::string& title) {
    if (auto* text = promo<rt::TextField>(ads, slot.title)) text->setText(title);
    auto* picture = promo(ads, slot.picture);
    if (title.empty()) {
        tagged(std::string("The promotion names no game for ") + slot.picture + ".");
        ads.*slot.page = "";
        if (picture) picture->removeEventListener(rt::EventType::PointerDown, &ads, slot.press);
        return;
    }
    ads.*slot.page = gamePage(title);
    rt::armButton(picture, rt::EventType::PointerDown, &ads, slot.press);
}

std::string variable(const rt::WebService::Variables& vars, const char* name) {
    auto it = vars.find(name);
    return it == vars.end() ? "" : it->second;
}

void openPage(const std::string& page) {
    auto* web = rt::runtime().services.web.get();
    if (web && !page.empty()) web->open(page);
}

}  // namespace

void Ads::coomonenterfun() {
    if (nudd != 1) return;
    nudd = 2;
    for (const char* name : {"imds1", "imds2", "title_txt1", "title_txt2"}) setShown(*this, name, false);
    loadscoree();
    loadscoreea();
    later(kChooseAfterMs, [this] { exta(); });
}

void Ads::loadscoree() { ask(&Ads::loadComplete1); }
void Ads::loadscoreea() { ask(&Ads::loadComplete2); }

// A failed request changes nothing: the slot keeps what it had.
void Ads::loadComplete1(bool ok, const rt::WebService::Variables& vars) {
    if (!ok) {
        tagged("The first promotion request failed.");
        return;
    }
    gtle = variable(vars, "gtle");
    fillSlot(*this, kSlot1, gtle);
}

void Ads::loadComplete2(bool ok, const rt::WebService::Variables& vars) {
    if (!ok) {
        tagged("The second promotion request failed.");
        return;
    }
    gtlea = variable(vars, "gtlea");
    fillSlot(*this, kSlot2, gtlea);
}

void Ads::exta() {
    auto* first = promo<rt::TextField>(*this, "title_txt1");
    if (!first) return;
    someString = settings::excludedTitle;
    bool secondInstead = first->text() == someString;
    setShown(*this, "title_txt1", !secondInstead);
    setShown(*this, "imds1", !secondInstead);
    setShown(*this, "title_txt2", secondInstead);
    setShown(*this, "imds2", secondInstead);
}

void Ads::imds1Fun(rt::Event&) { openPage(promoPage1); }
void Ads::imds2Fun(rt::Event&) { openPage(promoPage2); }
