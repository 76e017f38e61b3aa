/*
 * Adds the samples of the playing voices into one mono stream. A voice shares its sound's samples
 * and keeps its own position, so one sound can play several times over itself. One mutex guards
 * sounds and voices against the device's thread.
 */
#include "Mixer.h"

#include <algorithm>

namespace rt::desktop {

void Mixer::add(const std::string& name, std::vector<float> samples, float gain) {
    std::lock_guard lock(mutex_);
    // Voices already playing hold the old samples themselves, so replacing a sound does not
    // disturb them.
    sounds_[name] = {std::make_shared<const std::vector<float>>(std::move(samples)), gain};
}

void Mixer::start(const std::string& name, bool loop) {
    std::lock_guard lock(mutex_);
    auto it = sounds_.find(name);
    if (it == sounds_.end() || it->second.samples->empty()) return;
    if (voices_.size() >= kVoices) {
        // Music keeps its voice; the oldest effect makes room.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        // When all the voices loop, the oldest of them goes.
        voices_.erase(oldest == voices_.end() ? voices_.begin() : oldest);
    }
    voices_.push_back({name, it->second.samples, it->second.gain, 0, loop});
}

void Mixer::stop(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.name == name; });
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

size_t Mixer::playing() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        int i = 0;
        while (i < frames && v.at < s.size()) {
            // A loop with 100 samples left and 512 frames to fill gives 100, then goes on from its
            // start for the other 412.
            size_t run = std::min(static_cast<size_t>(frames - i), s.size() - v.at);
            for (size_t k = 0; k < run; ++k) out[i + k] += s[v.at + k] * v.gain;
            i += static_cast<int>(run);
            v.at += run;
            if (v.at == s.size() && v.loop) v.at = 0;
        }
    }
    // A looping voice was set back to 0 at its end, so only finished effects go.
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
    // Many voices at once may add up past full scale; clip rather than wrap.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace rt::desktop
