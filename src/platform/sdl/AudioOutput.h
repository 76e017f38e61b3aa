#pragma once
// The desktop's sound: SDL's audio device fed by the mixer. A machine without an audio device (a
// build server, a virtual display) plays silently and says so once in the log.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Mixer.h"
#include "platform/SoundPlayer.h"

namespace rt {
class Log;
}

namespace rt::desktop {

class AudioOutput : public SoundOutput {
public:
    static constexpr int kRate = 44100;
    // Samples per device callback: 11.6 ms at 44.1 kHz, so an effect starts well within 30 ms.
    static constexpr int kBufferFrames = 512;

    // Opens no device yet: see open().
    explicit AudioOutput(Log& log);
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the audio device, which can take long enough to hold the first frame back: the
    // desktop calls it once that frame is on screen.
    void open();
    bool silent() const { return device_ == 0; }

    // The sounds decode on a thread of their own once the device is open, so that no frame waits
    // for them; a sound played before it is decoded plays as silence.
    void load(const std::map<std::string, SoundAsset>& sounds) override;
    void start(const SoundAsset& sound, bool loop) override;
    void stop(const std::string& name) override;
    void stopAll() override;

private:
    static void fill(void* self, uint8_t* stream, int bytes);
    void startDecoding();
    void decode(const std::map<std::string, SoundAsset>& sounds);
    // The decoder's faults go to the log on the game's thread.
    void reportDecodeFaults();

    Log& log_;
    Mixer mixer_;
    uint32_t device_ = 0;
    bool opened_ = false;
    std::map<std::string, SoundAsset> sounds_;
    std::mutex faultsMutex_;
    std::vector<std::string> decodeFaults_;
    std::thread decoder_;
};

}  // namespace rt::desktop
