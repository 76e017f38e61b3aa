// The desktop mixer: voices at their levels, loops without a seam, stops, and the voice limit.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/Mixer.h"

using rt::desktop::Mixer;

namespace {

std::vector<float> mixed(Mixer& mixer, int frames) {
    std::vector<float> out(frames, 9.0f);  // whatever was in the device's buffer goes
    mixer.mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(DesktopMixer, VoicesAddUpAtTheirLevelsAndEndWithTheirSound) {
    Mixer mixer;
    mixer.add("a", {0.5f, 0.5f, 0.5f}, 0.5f);
    mixer.add("b", {0.2f, 0.2f}, 1.0f);
    mixer.start("a", false);
    mixer.start("b", false);
    // Sound a gives 0.5 * 0.5 = 0.25 a frame for three frames, b gives 0.2 for two: 0.45 twice,
    // then 0.25 alone, then silence.
    EXPECT_EQ(mixed(mixer, 4), (std::vector<float>{0.45f, 0.45f, 0.25f, 0.0f}));
    EXPECT_EQ(mixer.playing(), 0u);
    // With no voice left the mixer still has to write zeros over the 9.0 that the buffer was
    // filled with.
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
}

TEST(DesktopMixer, ALoopGoesOnAcrossBuffersWithoutASeam) {
    Mixer mixer;
    mixer.add("m", {0.1f, 0.2f, 0.3f}, 1.0f);
    mixer.start("m", true);
    EXPECT_EQ(mixed(mixer, 7), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    // Seven frames of a three-frame loop end one frame into the third round, so the next buffer
    // begins with the second sample.
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.2f, 0.3f}));
    EXPECT_EQ(mixer.playing(), 1u);
}

TEST(DesktopMixer, StoppingASoundStopsEveryVoiceOfItOnly) {
    Mixer mixer;
    mixer.add("tick", std::vector<float>(100, 0.1f), 1.0f);
    mixer.add("hum", std::vector<float>(100, 0.01f), 1.0f);
    mixer.start("tick", false);
    mixer.start("tick", false);
    mixer.start("hum", true);
    mixer.stop("tick");
    EXPECT_EQ(mixer.playing(), 1u);
    // Only the hum's 0.01 is left; one forgotten tick would make it 0.11.
    EXPECT_FLOAT_EQ(mixed(mixer, 1)[0], 0.01f);
    mixer.stopAll();
    EXPECT_EQ(mixer.playing(), 0u);
}

TEST(DesktopMixer, AFullMixerGivesTheOldestEffectsPlaceAndKeepsTheMusic) {
    Mixer mixer;
    mixer.add("music", std::vector<float>(1000, 0.0f), 1.0f);
    mixer.add("effect", std::vector<float>(1000, 0.0f), 1.0f);
    mixer.start("music", true);
    // The music and kVoices effects are one voice more than fits, so the last start takes the
    // place of the first effect. The music is older still, so age alone would have picked it.
    for (size_t i = 0; i < Mixer::kVoices; ++i) mixer.start("effect", false);
    EXPECT_EQ(mixer.playing(), Mixer::kVoices);
    mixer.stop("effect");
    EXPECT_EQ(mixer.playing(), 1u) << "the music kept its voice";
}

TEST(DesktopMixer, LoudVoicesTogetherClipInsteadOfWrapping) {
    Mixer mixer;
    mixer.add("loud", {0.8f, -0.8f}, 1.0f);
    mixer.start("loud", false);
    mixer.start("loud", false);
    // The sums are 1.6 and -1.6, held to the ends of the range.
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{1.0f, -1.0f}));
}

TEST(DesktopMixer, ASoundThatCouldNotBeDecodedPlaysNothing) {
    Mixer mixer;
    mixer.add("empty", {}, 1.0f);
    mixer.start("empty", false);
    // Neither a sound without samples nor a name that was never added may take up a voice.
    mixer.start("never added", false);
    EXPECT_EQ(mixer.playing(), 0u);
}
