/*
 * Carries the game's requests for device, links and sound over to the page through the eh_js
 * bridge calls. The device and link services also hold the Runtime, for its log, its HTTP worker
 * and its exit flag, so it must outlive them. makeServices joins these three to the house
 * services.
 */
#include "WebServices.h"

#include <cstdlib>

#include "JsBridge.h"
#include "platform/HouseServices.h"
#include "platform/HttpWorker.h"
#include "platform/Runtime.h"

namespace rt::web {

std::vector<Device::NetworkInterface> WebDevice::networkInterfaces() const { return {{"browser", eh_js_online() == 1}}; }

void WebDevice::keepAwake(bool on) { eh_js_keep_awake(on ? 1 : 0); }

// Only raises a flag: the call returns and the code that asked for the exit runs on.
void WebDevice::exit() { runtime_.exitRequested = true; }

void WebLinks::open(const std::string& url) {
    // Tested before the page sees the address; a refused one leaves a log line and opens nothing.
    if (!isWebAddress(url)) {
        runtime_.log.line("web: not opening \"" + url + "\": only http and https addresses are opened");
        return;
    }
    runtime_.log.line("web: open " + url);
    eh_js_open(url.c_str());
}

std::string WebLinks::contentBase() const {
    char* base = eh_js_page_base();
    std::string text = base ? base : "";
    // The bridge hands over a heap buffer that this side must free, so the text is copied out
    // first. A null reads as empty text, and freeing null does nothing.
    std::free(base);
    return text;
}

void WebLinks::getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) {
    getUrlVariables(runtime_.http, url, std::move(done));
}

void WebAudioOutput::load(const std::map<std::string, SoundAsset>& sounds) {
    for (const auto& [name, sound] : sounds) eh_js_load_sound(name.c_str(), sound.file.c_str());
}

void WebAudioOutput::start(const SoundAsset& sound, bool loop) {
    eh_js_start_sound(sound.name.c_str(), sound.volume, loop ? 1 : 0);
}

void WebAudioOutput::stop(const std::string& name) { eh_js_stop_sound(name.c_str()); }

void WebAudioOutput::stopAll() { eh_js_stop_sound(""); }

Services makeServices(Runtime& runtime) {
    // No ad network reaches a page of ours: the game shows the maker's own advertisements.
    return houseServices(runtime, HouseFill::Fill, std::make_shared<WebLinks>(runtime),
                         std::make_shared<WebDevice>(runtime), std::make_unique<WebAudioOutput>());
}

}  // namespace rt::web
