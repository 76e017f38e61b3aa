#include "WebService.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/Runtime.h"

namespace rt::desktop {

bool isWebAddress(const std::string& url) {
    auto startsNoCase = [&](const std::string& prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); });
    };
    return startsNoCase("http://") || startsNoCase("https://");
}

void WebService::open(const std::string& url) {
    if (!isWebAddress(url)) {
        runtime_.log.line("desktop: not opening \"" + url + "\": only http and https addresses are opened");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) runtime_.log.line("desktop: cannot open \"" + url + "\": " + SDL_GetError());
}

void WebService::getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) {
    getUrlVariables(runtime_.http, url, std::move(done));
}

}  // namespace rt::desktop
