#pragma once
// A small mixer of decoded mono sounds: the game's thread starts and stops voices, the audio
// device's thread pulls mixed samples. Knows nothing of SDL, so it runs under a benchmark too.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rt::desktop {

class Mixer {
public:
    // Voices at once; a start beyond that takes the place of the oldest effect.
    static constexpr size_t kVoices = 16;

    // A sound ready to play: its samples at the device's rate, and its level.
    void add(const std::string& name, std::vector<float> samples, float gain);
    // Unknown names are ignored: the sound could not be decoded.
    void start(const std::string& name, bool loop);
    void stop(const std::string& name);
    void stopAll();
    // Writes `frames` mixed samples into `out`, replacing what was there. The audio thread's call.
    void mix(float* out, int frames);
    size_t playing() const;

private:
    struct Decoded {
        std::shared_ptr<const std::vector<float>> samples;
        float gain = 1;
    };
    struct Voice {
        std::string name;
        std::shared_ptr<const std::vector<float>> samples;
        float gain = 1;
        size_t at = 0;
        bool loop = false;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Decoded> sounds_;
    std::vector<Voice> voices_;  // oldest first
};

}  // namespace rt::desktop
