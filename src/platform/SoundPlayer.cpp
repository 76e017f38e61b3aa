/*
 * Decides when sound reaches the output. The wanted music is remembered apart from whether it is
 * playing, so muting, stopping or a silence hold can cut it off and refreshMusic() can start it
 * again once nothing blocks it. Whatever stops the output must also clear musicOn_, or the music
 * would not come back.
 */
#include "SoundPlayer.h"

#include "Runtime.h"

namespace rt {

// A hold let go after its player is gone does nothing.
class SoundPlayer::Hold : public Sound::Silence {
public:
    explicit Hold(std::weak_ptr<SoundPlayer> player) : player_(std::move(player)) {}
    ~Hold() override {
        auto player = player_.lock();
        if (!player) return;
        // Holds may overlap: with two alive the count goes from 2 to 1 and the music stays off
        // until the second is released.
        --player->silences_;
        player->refreshMusic();
    }

private:
    std::weak_ptr<SoundPlayer> player_;
};

SoundPlayer::SoundPlayer(Runtime& runtime, std::unique_ptr<SoundOutput> output)
    : runtime_(runtime), output_(std::move(output)) {}

void SoundPlayer::load(const Library& library) {
    sounds_ = library.sounds();
    output_->load(sounds_);
    std::optional<Value> saved = runtime_.store(kPreferenceStore).read("muted");
    muted_ = saved && saved->asBool();
    if (muted_) runtime_.log.line("sound: muted, as the player left it");
}

const SoundAsset* SoundPlayer::find(const std::string& name) {
    auto it = sounds_.find(name);
    if (it != sounds_.end()) return &it->second;
    // insert() reports true only for a new name, so each missing sound is logged once.
    if (reportedMissing_.insert(name).second) runtime_.log.line("sound: the content has no sound \"" + name + "\"");
    return nullptr;
}

void SoundPlayer::play(const std::string& effect) {
    // Looked up before the audible test, so a missing effect is logged even while muted.
    const SoundAsset* sound = find(effect);
    if (sound && audible()) output_->start(*sound, false);
}

void SoundPlayer::playMusic(const std::string& music) {
    if (music != music_) {
        // Must come before music_ changes, because the output stops a sound by name.
        if (musicOn_) output_->stop(music_);
        musicOn_ = false;
        music_ = music;
    }
    refreshMusic();
}

void SoundPlayer::stopMusic() {
    if (musicOn_) output_->stop(music_);
    musicOn_ = false;
    music_.clear();
}

void SoundPlayer::stopAll() {
    stopped_ = true;
    silenceNow();
}

void SoundPlayer::resume() {
    stopped_ = false;
    refreshMusic();
}

void SoundPlayer::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    Store& store = runtime_.store(kPreferenceStore);
    store.write("muted", muted);
    store.flush();
    if (muted) silenceNow();
    else refreshMusic();
}

std::unique_ptr<Sound::Silence> SoundPlayer::silence() {
    ++silences_;
    silenceNow();
    // The weak pointer is filled only if a shared_ptr owns this player; without one the hold could
    // not lower the count.
    return std::make_unique<Hold>(weak_from_this());
}

void SoundPlayer::refreshMusic() {
    if (music_.empty() || musicOn_ || stopped_ || !audible()) return;
    const SoundAsset* sound = find(music_);
    if (!sound) return;
    output_->start(*sound, true);
    musicOn_ = true;
}

void SoundPlayer::silenceNow() {
    output_->stopAll();
    musicOn_ = false;
}

}  // namespace rt
