/*
 * Decides which addresses may leave the game, and passes those on to the system's opener. open()
 * asks opens() first: web addresses pass on their scheme alone, while a file address is decoded by
 * filePath() and must resolve to one of the shipped pages. Refusals and failures to open are only
 * logged, so the caller hears nothing of them.
 */
#include "WebService.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/Runtime.h"

namespace rt::desktop {

namespace {

// `url` begins with the lower-case `prefix`, in any case, and goes on past it.
bool startsNoCase(const std::string& url, std::string_view prefix) {
    return url.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), url.begin(),
                      [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); });
}

// The path of a "file://" address with its escapes decoded; nothing when it is no plain file
// address (a query, a host, a broken escape) or its section is more than letters, digits, "-", "_".
std::optional<std::filesystem::path> filePath(const std::string& url) {
    constexpr std::string_view scheme = "file://";
    if (!startsNoCase(url, scheme)) return std::nullopt;
    std::string rest = url.substr(scheme.size());
    if (rest.empty() || rest[0] != '/' || rest.find('?') != std::string::npos) return std::nullopt;
    // The section is cut off before decoding, so an escaped "%23" stays part of the file name:
    // "/a%23b#top" becomes "/a#b".
    size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        for (char c : rest.substr(hash + 1))
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return std::nullopt;
        rest.resize(hash);
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Checking both digits here keeps std::stoi from throwing. In "/a%20b" the escape at index
        // 2 gives a space, and the loop goes on at "b".
        if (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(rest[i + 2])))
            return std::nullopt;
        path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    // A decoded "%00" would end the path early for system calls that take C strings.
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return std::filesystem::path(path);
}

}  // namespace

bool isWebAddress(const std::string& url) { return startsNoCase(url, "http://") || startsNoCase(url, "https://"); }

bool WebService::opens(const std::string& url) const {
    if (isWebAddress(url)) return true;
    auto path = filePath(url);
    if (!path) return false;
    std::error_code ec;
    // Both sides are resolved the same way, so "..", "." and symbolic links cannot make one file
    // look like two, or another file look like a shipped page.
    auto asked = std::filesystem::weakly_canonical(*path, ec);
    if (ec) return false;
    for (const auto& page : shippedPages_) {
        auto shipped = std::filesystem::weakly_canonical(page, ec);
        // A page that cannot be resolved is skipped, and the rest are still compared.
        if (!ec && shipped == asked) return true;
    }
    return false;
}

std::string WebService::contentBase() const {
    std::error_code ec;
    return std::filesystem::absolute(runtime_.library.dir(), ec).string();
}

void WebService::open(const std::string& url) {
    if (!opens(url)) {
        runtime_.log.line("desktop: not opening \"" + url + "\": only http and https addresses and the game's own pages are opened");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) runtime_.log.line("desktop: cannot open \"" + url + "\": " + SDL_GetError());
}

void WebService::getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) {
    getUrlVariables(runtime_.http, url, std::move(done));
}

}  // namespace rt::desktop
