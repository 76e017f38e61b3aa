// Any answer of the maker's promotion endpoint, shown in a view: each promotion picture opens a
// page under the maker's "/game/" path, or nothing.
#include <cctype>
#include <cstdint>

#include "FuzzGame.h"
#include "platform/headless/HeadlessServices.h"
#include "services/Settings.h"

namespace {

// One path segment under the game path, ending ".html": no way up, out or elsewhere.
void requireAGamePage(const std::string& page) {
    const std::string under = std::string(settings::makerSite) + "/game/";
    require(page.rfind(under, 0) == 0, "\"" + page + "\" is not under " + under);
    std::string segment = page.substr(under.size());
    // The extension is five characters, so a longer segment is needed to have a name before it:
    // "a.html" passes, ".html" alone does not.
    require(segment.size() > 5 && segment.ends_with(".html"), "\"" + page + "\" is not a page");
    for (char c : segment) {
        // A slash, "?" or "#" fails here, which keeps the page to one segment without query or
        // fragment. The cast is needed because isalnum is undefined for negative char values.
        bool plain = std::isalnum(static_cast<unsigned char>(c)) || std::string("-._~%").find(c) != std::string::npos;
        require(plain, "\"" + page + "\" has '" + std::string(1, c) + "' in its segment");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Booted and brought to "main" on the first input only; later inputs reuse the app with the
    // state earlier ones left.
    static rt::headless::HeadlessApp& app = [] () -> rt::headless::HeadlessApp& {
        auto& a = fuzzGame("promotion");
        Ads::instance()->playNow1(press());
        Ads::instance()->nxtpage(press());
        a.wait(100);
        require(Ads::instance()->currentLabel() == "main", "no view to show the promotion in");
        return a;
    }();
    Ads& ads = *Ads::instance();
    auto* web = dynamic_cast<rt::headless::HeadlessWeb*>(app.runtime().services.web.get());
    require(web != nullptr, "no web service that records");

    auto vars = rt::decodeUrlVariables(std::string(reinterpret_cast<const char*>(data), size));
    // One input goes to both completions as a successful answer, so both pictures are set from the
    // same variables.
    ads.loadComplete1(true, vars);
    ads.loadComplete2(true, vars);
    for (auto [page, open] : {std::pair{&ads.promoPage1, &Ads::imds1Fun}, std::pair{&ads.promoPage2, &Ads::imds2Fun}}) {
        // The list of opened pages carries over between inputs, so what counts is its growth from
        // here: none for an empty page, exactly one otherwise.
        size_t opened = web->opened().size();
        (ads.*open)(press());
        if (page->empty()) {
            require(web->opened().size() == opened, "a promotion naming no game opened a page");
            continue;
        }
        requireAGamePage(*page);
        require(web->opened().size() == opened + 1 && web->opened().back() == *page, "the picture opened another page");
    }
    app.runtime().log.take();
    app.markLogChecked();
    return 0;
}
