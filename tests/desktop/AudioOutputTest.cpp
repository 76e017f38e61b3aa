// The desktop's sound files and device: every sound of the content decodes, a broken file is
// reported, and a machine without an audio device plays silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/sdl/AudioOutput.h"
#include "platform/sdl/Mp3.h"

namespace fs = std::filesystem;
using rt::desktop::AudioOutput;
using rt::desktop::decodeMp3;

namespace {

// The loudest absolute sample among count samples beginning at from. Comparing i - from with
// count, instead of i with from + count, keeps the default of SIZE_MAX from overflowing. A range
// that starts past the end gives 0.
float peak(const std::vector<float>& samples, size_t from = 0, size_t count = SIZE_MAX) {
    float top = 0;
    for (size_t i = from; i < samples.size() && i - from < count; ++i) top = std::max(top, std::abs(samples[i]));
    return top;
}

rt::Library content() {
    rt::Library library;
    library.load(ESCAPE_HOUSE_CONTENT);
    return library;
}

}  // namespace

TEST(DesktopAudio, EverySoundOfTheContentDecodesToAudibleSamples) {
    rt::Library library = content();
    ASSERT_FALSE(library.sounds().empty());
    for (const auto& [name, sound] : library.sounds()) {
        std::string error;
        std::vector<float> samples = decodeMp3(sound.file, AudioOutput::kRate, error);
        EXPECT_TRUE(error.empty()) << name << ": " << error;
        EXPECT_GT(samples.size(), AudioOutput::kRate / 50u) << name << " is shorter than 20 ms";
        EXPECT_GT(peak(samples), 0.3f) << name;
    }
}

TEST(DesktopAudio, TheMusicStartsAtOnceSoThatItsLoopHasNoGap) {
    // Without the encoder's padding dropped, the first 25 ms or so would be silence.
    std::string error;
    // The temporary library lives until the whole statement is done, so the file path stays valid
    // during the decoding. A content without "Rooms" makes at() throw, which fails the test.
    std::vector<float> rooms = decodeMp3(content().sounds().at("Rooms").file, AudioOutput::kRate, error);
    ASSERT_TRUE(error.empty()) << error;
    // The first and the last 10 ms, kRate / 100 samples each, must both be audible: the loop joins
    // its end to its start, so quiet at either edge would be heard as a gap.
    EXPECT_GT(peak(rooms, 0, AudioOutput::kRate / 100), 0.01f);
    EXPECT_GT(peak(rooms, rooms.size() - AudioOutput::kRate / 100), 0.01f);
}

TEST(DesktopAudio, AFileThatIsNoSoundIsReportedNotPlayed) {
    fs::path dir = fs::temp_directory_path() / ("eh-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "text.mp3") << "these words are not an MP3 stream, however long they go on";
    // One file exists but holds only text, the other was never written. Both must give no samples
    // and a filled error.
    for (const fs::path& file : {dir / "text.mp3", dir / "absent.mp3"}) {
        std::string error;
        EXPECT_TRUE(decodeMp3(file, AudioOutput::kRate, error).empty()) << file;
        EXPECT_FALSE(error.empty()) << file;
    }
    fs::remove_all(dir);
}

TEST(DesktopAudio, WithoutAnAudioDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    // SDL reads the driver's name from the environment when audio starts, so this has to come
    // before open().
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    rt::Log log;
    log.setQuiet(true);
    {
        AudioOutput output(log);
        output.open();
        EXPECT_TRUE(output.silent());
        rt::Library library = content();
        output.load(library.sounds());
        for (const auto& [name, sound] : library.sounds()) output.start(sound, name == "Rooms");
        output.stop("Rooms");
        output.stopAll();
    }
    unsetenv("SDL_AUDIODRIVER");
    // Taken after the output is destroyed, so a line logged on its way out would count too. One
    // line is allowed, however many sounds were started in silence.
    auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("plays silently"), std::string::npos) << lines[0];
}

// As the desktop does it: the sounds handed over with the content, the device opened after the first frame.
TEST(DesktopAudio, ASoundThatCannotBeDecodedIsLoggedByTheGamesThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path dir = fs::temp_directory_path() / ("eh-audio-load-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "text.mp3") << "these words are not an MP3 stream";
    rt::Log log;
    log.setQuiet(true);
    {
        AudioOutput output(log);
        // auto makes a copy, so the list outlives the temporary library and can take one broken
        // entry more.
        auto sounds = content().sounds();
        sounds["Broken"] = rt::SoundAsset{"Broken", dir / "text.mp3"};
        output.load(sounds);
        output.open();
        ASSERT_FALSE(output.silent()) << "the dummy driver opens a device";
    }
    unsetenv("SDL_AUDIODRIVER");
    fs::remove_all(dir);
    auto lines = log.take();
    // The content's own sounds must load without a word, so the single line belongs to the broken
    // one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sound Broken"), std::string::npos) << lines[0];
}
