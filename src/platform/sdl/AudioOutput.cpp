/*
 * Connects SDL's audio device to the mixer and fills the mixer with decoded sounds. Sounds may be
 * loaded before or after the device opens: whichever of the two comes second starts the decoder
 * thread. That thread hands samples to the mixer and leaves its faults in a list under a mutex,
 * which the next start or the destructor empties into the log.
 */
#include "AudioOutput.h"

#include <SDL.h>

#include "Mp3.h"
#include "platform/Log.h"

namespace rt::desktop {

AudioOutput::AudioOutput(Log& log) : log_(log) {}

void AudioOutput::open() {
    if (opened_) return;
    // Set before the attempt, so a failed open is not tried again.
    opened_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.line(std::string("desktop: no audio (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &AudioOutput::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes, so the mixer always works in this one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log_.line(std::string("desktop: no audio device (") + SDL_GetError() + "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused; the callbacks begin here.
    SDL_PauseAudioDevice(device_, 0);
    if (!sounds_.empty()) startDecoding();
}

AudioOutput::~AudioOutput() {
    // The decoder uses the mixer and the fault list, so it must end before either goes.
    if (decoder_.joinable()) decoder_.join();
    reportDecodeFaults();
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::fill(void* self, uint8_t* stream, int bytes) {
    // One channel makes a sample a frame: 2048 bytes are 512 frames.
    static_cast<AudioOutput*>(self)->mixer_.mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)));
}

void AudioOutput::load(const std::map<std::string, SoundAsset>& sounds) {
    sounds_ = sounds;
    if (!silent()) startDecoding();
}

void AudioOutput::startDecoding() {
    // Assigning over a joinable thread would end the program, so a second load waits for the first
    // to finish decoding.
    if (decoder_.joinable()) decoder_.join();
    decoder_ = std::thread([this, sounds = sounds_] { decode(sounds); });
}

void AudioOutput::decode(const std::map<std::string, SoundAsset>& sounds) {
    for (const auto& [name, sound] : sounds) {
        std::string error;
        std::vector<float> samples = decodeMp3(sound.file, kRate, error);
        if (samples.empty()) {
            std::lock_guard lock(faultsMutex_);
            decodeFaults_.push_back("desktop: sound " + name + " (" + sound.file.string() + ") cannot be decoded: " + error);
            continue;
        }
        mixer_.add(name, std::move(samples), static_cast<float>(sound.volume));
    }
}

void AudioOutput::reportDecodeFaults() {
    std::vector<std::string> faults;
    {
        std::lock_guard lock(faultsMutex_);
        faults.swap(decodeFaults_);
    }
    for (const auto& fault : faults) log_.line(fault);
}

void AudioOutput::start(const SoundAsset& sound, bool loop) {
    reportDecodeFaults();
    mixer_.start(sound.name, loop);
}

void AudioOutput::stop(const std::string& name) { mixer_.stop(name); }

void AudioOutput::stopAll() { mixer_.stopAll(); }

}  // namespace rt::desktop
