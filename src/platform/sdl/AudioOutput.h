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

    explicit AudioOutput(Log& log);
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool silent() const { return device_ == 0; }

    // Decodes the sounds on a thread of its own, so that the first frame waits for none of them;
    // a sound played before it is decoded plays as silence.
    void load(const std::map<std::string, SoundAsset>& sounds) override;
    void start(const SoundAsset& sound, bool loop) override;
    void stop(const std::string& name) override;
    void stopAll() override;

private:
    static void fill(void* self, uint8_t* stream, int bytes);
    void decode(const std::map<std::string, SoundAsset>& sounds);
    // The decoder's faults go to the log on the game's thread.
    void reportDecodeFaults();

    Log& log_;
    Mixer mixer_;
    uint32_t device_ = 0;
    std::mutex faultsMutex_;
    std::vector<std::string> decodeFaults_;
    std::thread decoder_;
};

}  // namespace rt::desktop
