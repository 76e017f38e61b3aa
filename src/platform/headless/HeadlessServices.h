#pragma once
// Outside services for the headless runner: a device whose network a script switches, a web
// service that only records, the game's own house ads and rating prompt, no push, and a silent
// sound output that logs what it would play.
#include <memory>
#include <string>
#include <vector>

#include "platform/HouseAds.h"
#include "platform/Services.h"
#include "platform/SoundPlayer.h"

namespace rt::headless {

// How the house ad services answer requests.
enum class AdFill { NoFill, Fill };

class HeadlessDevice : public Device {
public:
    explicit HeadlessDevice(std::string architecture) : architecture_(std::move(architecture)) {}

    void setOnline(bool online) { online_ = online; }

    std::vector<NetworkInterface> networkInterfaces() const override { return {{"eth0", online_}}; }
    std::string processorArchitecture() const override { return architecture_; }
    void keepAwake(bool on) override;
    // Asks the current game to end, as closing the app would.
    void exit() override;

private:
    std::string architecture_;
    bool online_ = true;
};

// Opens nothing: addresses are recorded and logged; requests fail on the next clock advance.
class HeadlessWeb : public WebService {
public:
    void open(const std::string& url) override;
    // The content folder the runner plays, so that its own pages open as files.
    std::string contentBase() const override;
    void getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// Plays nothing and decodes nothing: each start is logged as "sound: NAME" for scripts to check.
class SilentSoundOutput : public SoundOutput {
public:
    void load(const std::map<std::string, SoundAsset>&) override {}
    void start(const SoundAsset& sound, bool loop) override;
    void stop(const std::string&) override {}
    void stopAll() override;
};

// The machine's services, which outlive relaunches as the machine does; the ad, video, rating and
// sound services live in the app, so each boot gets new ones.
class HeadlessServices {
public:
    explicit HeadlessServices(const std::string& architecture, AdFill fill = AdFill::NoFill);

    Services forRuntime(Runtime& runtime) const;
    HeadlessDevice& device() { return *device_; }
    HeadlessWeb& web() { return *web_; }

private:
    std::shared_ptr<HeadlessDevice> device_;
    std::shared_ptr<HeadlessWeb> web_;
    HouseFill fill_;
};

}  // namespace rt::headless
