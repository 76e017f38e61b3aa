#pragma once
// The outside services as a browser gives them: the page's links, fetch and network state; the
// maker's own advertisements and rating prompt; no push.
#include "platform/Services.h"
#include "platform/SoundPlayer.h"

namespace rt {
class Runtime;
}

namespace rt::web {

// The phone's side of the game: a browser build plays where phones play, so it reports the
// architecture whose background handling the game has on a phone.
constexpr const char* kArchitecture = "ARM";

class WebDevice : public Device {
public:
    explicit WebDevice(Runtime& runtime) : runtime_(runtime) {}
    // One interface, active while the browser says it is online.
    std::vector<NetworkInterface> networkInterfaces() const override;
    std::string processorArchitecture() const override { return kArchitecture; }
    void keepAwake(bool on) override;
    void exit() override;

private:
    Runtime& runtime_;
};

class WebLinks : public WebService {
public:
    explicit WebLinks(Runtime& runtime) : runtime_(runtime) {}
    // Only http and https addresses are opened, each in a new tab.
    void open(const std::string& url) override;
    // The page's own folder: the content's pages (the walkthrough) are served beside the game.
    std::string contentBase() const override;
    void getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) override;

private:
    Runtime& runtime_;
};

// Sounds through the page's Web Audio, which starts on the first touch as browsers require.
class WebAudioOutput : public SoundOutput {
public:
    void load(const std::map<std::string, SoundAsset>& sounds) override;
    void start(const SoundAsset& sound, bool loop) override;
    void stop(const std::string& name) override;
    void stopAll() override;
};

Services makeServices(Runtime& runtime);

}  // namespace rt::web
