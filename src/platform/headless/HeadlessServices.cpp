/*
 * Stands in for the device, web and sound services by writing log lines to the current runtime.
 * HeadlessServices keeps one device and one web service in shared pointers and hands both to each
 * Services it builds, while the sound output is made anew on every call.
 */
#include "HeadlessServices.h"

#include <filesystem>

#include "platform/HouseServices.h"
#include "platform/Runtime.h"

namespace rt::headless {

namespace {

// Without a runtime the text is dropped, so services may be called between runs.
void logLine(const std::string& text) {
    if (Runtime::exists()) Runtime::current().log.line(text);
}

}  // namespace

void HeadlessDevice::keepAwake(bool on) {
    logLine(std::string("device: keep awake ") + (on ? "on" : "off"));
}

void HeadlessDevice::exit() {
    logLine("device: exit");
    if (Runtime::exists()) Runtime::current().exitRequested = true;
}

void SilentSoundOutput::start(const SoundAsset& sound, bool loop) {
    logLine("sound: " + sound.name + (loop ? " (loop)" : ""));
}

void SilentSoundOutput::stopAll() { logLine("sound: all stop"); }

void HeadlessWeb::open(const std::string& url) {
    opened_.push_back(url);
    logLine("web: open " + url);
}

std::string HeadlessWeb::contentBase() const {
    if (!Runtime::exists()) return "";
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing.
    return std::filesystem::absolute(Runtime::current().library.dir(), ec).string();
}

void HeadlessWeb::getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) {
    logLine("web: get " + url + " (no network here; it fails)");
    if (!Runtime::exists() || !done) return;
    // The failure arrives through a timer, not inside this call, so the caller finishes its own
    // work before done runs.
    timers().setTimeout(0, [done = std::move(done)] { done(false, {}); });
}

HeadlessServices::HeadlessServices(const std::string& architecture, AdFill fill)
    : device_(std::make_shared<HeadlessDevice>(architecture)),
      web_(std::make_shared<HeadlessWeb>()),
      fill_(fill == AdFill::Fill ? HouseFill::Fill : HouseFill::NoFill) {}

Services HeadlessServices::forRuntime(Runtime& runtime) const {
    return houseServices(runtime, fill_, web_, device_, std::make_unique<SilentSoundOutput>());
}

}  // namespace rt::headless
