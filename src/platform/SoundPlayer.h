#pragma once
// The rules of the game's sound, shared by every backend: what plays while muted, stopped or
// covered by an advertisement, and the mute switch kept in a preference store of its own.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Library.h"
#include "Services.h"

namespace rt {

class Runtime;

// Where a backend plays: decoded sounds started and stopped by name.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Decodes each sound once; one that cannot be decoded is logged and plays as silence.
    virtual void load(const std::map<std::string, SoundAsset>& sounds) = 0;
    virtual void start(const SoundAsset& sound, bool loop) = 0;
    // Every voice of that sound.
    virtual void stop(const std::string& name) = 0;
    virtual void stopAll() = 0;
};

class SoundPlayer : public Sound, public std::enable_shared_from_this<SoundPlayer> {
public:
    // The store that keeps the mute switch, in the data folder beside the saved game.
    static constexpr const char* kPreferenceStore = "sound-settings";

    SoundPlayer(Runtime& runtime, std::unique_ptr<SoundOutput> output);

    void load(const Library& library) override;
    void play(const std::string& effect) override;
    void playMusic(const std::string& music) override;
    void stopMusic() override;
    void stopAll() override;
    void resume() override;
    bool muted() const override { return muted_; }
    void setMuted(bool muted) override;
    std::unique_ptr<Silence> silence() override;

private:
    class Hold;
    bool audible() const { return !muted_ && silences_ == 0; }
    // Starts the music if it should be heard and is not.
    void refreshMusic();
    void silenceNow();
    const SoundAsset* find(const std::string& name);

    Runtime& runtime_;
    std::unique_ptr<SoundOutput> output_;
    std::map<std::string, SoundAsset> sounds_;
    std::set<std::string> reportedMissing_;
    bool muted_ = false;
    bool stopped_ = false;  // by the game, until it resumes
    int silences_ = 0;
    std::string music_;
    bool musicOn_ = false;  // the output plays it now
};

}  // namespace rt
