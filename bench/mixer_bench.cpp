// The desktop's sound path: from the game asking for an effect to its first audible sample
// leaving the mixer in the device's callback, and the callback's cost with the house at its
// busiest. The device asks for a buffer of AudioOutput::kBufferFrames at a time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Library.h"
#include "platform/sdl/AudioOutput.h"
#include "platform/sdl/Mixer.h"
#include "platform/sdl/Mp3.h"

namespace {

using rt::desktop::AudioOutput;
using rt::desktop::Mixer;

constexpr int kFrames = AudioOutput::kBufferFrames;
constexpr double kBufferMs = 1000.0 * kFrames / AudioOutput::kRate;

// Every sound of the content, decoded as the desktop does at load.
void loadContent(Mixer& mixer) {
    rt::Library library;
    library.load(ESCAPE_HOUSE_CONTENT);
    for (const auto& [name, sound] : library.sounds()) {
        std::string error;
        mixer.add(name, rt::desktop::decodeMp3(sound.file, AudioOutput::kRate, error), float(sound.volume));
    }
}

int firstAudible(const std::vector<float>& buffer) {
    for (size_t i = 0; i < buffer.size(); ++i)
        if (std::abs(buffer[i]) > 1e-4f) return int(i);
    return -1;
}

// One play() and the callback that follows it. The effect can wait up to a buffer for that
// callback and a buffer more in the device's queue: the worst case counted below.
void BM_PlayToFirstAudibleSample(benchmark::State& state) {
    Mixer mixer;
    loadContent(mixer);
    std::vector<float> buffer(kFrames);
    int first = -1;
    for (auto _ : state) {
        mixer.start("Button", false);
        mixer.mix(buffer.data(), kFrames);
        first = firstAudible(buffer);
        benchmark::DoNotOptimize(first);
        state.PauseTiming();
        mixer.stopAll();
        state.ResumeTiming();
    }
    if (first < 0) {
        state.SkipWithError("the effect was not heard in the first buffer");
        return;
    }
    state.counters["first_sample_frames"] = first;
    state.counters["buffer_ms"] = kBufferMs;
    state.counters["worst_case_ms"] = 2 * kBufferMs + 1000.0 * first / AudioOutput::kRate;
}
BENCHMARK(BM_PlayToFirstAudibleSample)->Unit(benchmark::kMicrosecond);

// The music under the rooms with every other voice taken by effects.
void BM_CallbackWithEveryVoicePlaying(benchmark::State& state) {
    Mixer mixer;
    loadContent(mixer);
    std::vector<float> buffer(kFrames);
    for (auto _ : state) {
        state.PauseTiming();
        mixer.stopAll();
        mixer.start("Rooms", true);
        while (mixer.playing() < Mixer::kVoices) mixer.start("Escape", false);
        state.ResumeTiming();
        mixer.mix(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["buffer_ms"] = kBufferMs;
}
BENCHMARK(BM_CallbackWithEveryVoicePlaying)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
