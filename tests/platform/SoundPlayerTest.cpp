// The rules every backend's sound follows: what plays over what, what the game's stop and resume,
// the mute switch and an advertisement's silence do to it, and the switch kept across launches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "fakes/FakeServices.h"
#include "platform/Runtime.h"
#include "platform/SoundPlayer.h"

namespace fs = std::filesystem;

namespace {

// What the player asked of its output, as "start(Rooms, loop)", "stop(Rooms)", "stopAll()".
class RecordingOutput : public rt::SoundOutput, public fakes::CallLog {
public:
    // Loads are counted apart from the call log, so the lists of expected calls hold only starts
    // and stops.
    int loads = 0;
    void load(const std::map<std::string, rt::SoundAsset>&) override { ++loads; }
    void start(const rt::SoundAsset& sound, bool loop) override {
        // The extra argument lets the log tell looping music from an effect played once.
        note("start", loop ? std::vector<std::string>{sound.name, "loop"} : std::vector<std::string>{sound.name});
    }
    void stop(const std::string& name) override { note("stop", {name}); }
    void stopAll() override { note("stopAll"); }
};

// A content folder with two sounds, and a data folder that outlives launches.
struct SoundRules : ::testing::Test {
    // The process id and the test's name keep runs at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("eh-sound-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<rt::Runtime> runtime;
    std::shared_ptr<rt::SoundPlayer> player;
    // Borrowed from the player, which owns it; each launch replaces it, so do not keep a copy
    // across one.
    RecordingOutput* output = nullptr;

    SoundRules() {
        fs::remove_all(dir);
        fs::create_directories(dir / "content" / "sounds");
        std::ofstream(dir / "content" / "manifest.json") << "{}";
        std::ofstream(dir / "content" / "sounds" / "a.mp3") << "stands in for audio";
        // All the names can share a file that is not audio, because the recording output never
        // decodes it and the tests tell sounds apart by name.
        std::ofstream(dir / "content" / "sounds" / "index.json")
            << R"({"Click": {"file": "a.mp3"}, "Rooms": {"file": "a.mp3"}, "Tune": {"file": "a.mp3"}})";
        launch();
    }
    ~SoundRules() override {
        // The runtime's services hold the player too. Dropping this reference first means the
        // player cannot outlive the runtime it was built on.
        player.reset();
        runtime.reset();
        fs::remove_all(dir);
    }

    // A new process on the same data folder.
    void launch() {
        player.reset();
        runtime.reset();
        runtime = std::make_unique<rt::Runtime>();
        runtime->log.setQuiet(true);
        // Set before the player is built and the content loads, so that the stored switch is
        // looked for in this test's folder.
        runtime->dataDir = dir / "data";
        auto recording = std::make_unique<RecordingOutput>();
        // The pointer has to be taken before the move below hands the output to the player.
        output = recording.get();
        player = std::make_shared<rt::SoundPlayer>(*runtime, std::move(recording));
        // The player has to be in place before the content loads, since the tests expect that load
        // to reach its output.
        runtime->services.sound = player;
        runtime->loadContent(dir / "content");
    }
};

TEST_F(SoundRules, TheContentIsDecodedOnceWhenItLoads) {
    // The fixture has already launched once, and that launch accounts for the single load.
    EXPECT_EQ(output->loads, 1);
    for (int i = 0; i < 3; ++i) player->play("Click");
    EXPECT_EQ(output->loads, 1);
}

TEST_F(SoundRules, WhatPlaysUnderTheGamesStopTheMuteSwitchAndASilence) {
    using Steps = std::function<void(rt::SoundPlayer&)>;
    struct Case {
        const char* what;
        Steps steps;
        std::vector<std::string> output;
    };
    // Three things hold sound back: the game's stop, the mute switch and any silence still alive.
    // The game's stop holds only the music, while the other two hold effects as well. An effect
    // that is held back is lost, but the music last asked for is remembered and starts once
    // nothing holds it. In the case of unmuting after the game's stop, the second stopAll comes
    // from muting, unmuting adds nothing, and only resume starts Rooms.
    const Case cases[] = {
        {"an effect plays over the music", [](auto& p) { p.playMusic("Rooms"); p.play("Click"); },
         {"start(Rooms, loop)", "start(Click)"}},
        {"the same music again goes on where it is", [](auto& p) { p.playMusic("Rooms"); p.playMusic("Rooms"); },
         {"start(Rooms, loop)"}},
        {"new music takes the place of the old", [](auto& p) { p.playMusic("Rooms"); p.playMusic("Tune"); },
         {"start(Rooms, loop)", "stop(Rooms)", "start(Tune, loop)"}},
        {"stopped music stays stopped", [](auto& p) { p.playMusic("Rooms"); p.stopMusic(); p.resume(); },
         {"start(Rooms, loop)", "stop(Rooms)"}},
        {"after the game stops all, effects play and the music waits for resume",
         [](auto& p) { p.playMusic("Rooms"); p.stopAll(); p.play("Click"); p.playMusic("Rooms"); p.resume(); },
         {"start(Rooms, loop)", "stopAll()", "start(Click)", "start(Rooms, loop)"}},
        {"music asked for while stopped is the one that comes back",
         [](auto& p) { p.playMusic("Rooms"); p.stopAll(); p.playMusic("Tune"); p.resume(); },
         {"start(Rooms, loop)", "stopAll()", "start(Tune, loop)"}},
        {"muted, nothing plays; unmuted, the music comes back",
         [](auto& p) { p.setMuted(true); p.playMusic("Rooms"); p.play("Click"); p.setMuted(false); },
         {"stopAll()", "start(Rooms, loop)"}},
        {"unmuting does not undo the game's stop",
         [](auto& p) { p.playMusic("Rooms"); p.stopAll(); p.setMuted(true); p.setMuted(false); p.resume(); },
         {"start(Rooms, loop)", "stopAll()", "stopAll()", "start(Rooms, loop)"}},
        {"muting twice is one switch", [](auto& p) { p.setMuted(true); p.setMuted(true); }, {"stopAll()"}},
        {"under a silence nothing plays, and the music comes back when it ends",
         [](auto& p) {
             p.playMusic("Rooms");
             // The silence lasts as long as this object. It ends as the lambda returns, and that
             // produces the final start; the resume below has no effect before then.
             auto silence = p.silence();
             p.play("Click");
             p.resume();
         },
         {"start(Rooms, loop)", "stopAll()", "start(Rooms, loop)"}},
        {"two silences: sound comes back with the last",
         [](auto& p) {
             p.playMusic("Rooms");
             auto first = p.silence();
             // Each silence stops the output again, hence the two stopAll calls.
             auto second = p.silence();
             // One silence is still alive, so the music stays off and the Click that follows
             // leaves no trace in the output.
             first.reset();
             p.play("Click");
             second.reset();
         },
         {"start(Rooms, loop)", "stopAll()", "stopAll()", "start(Rooms, loop)"}},
        {"a silence that ends while the game has stopped all brings nothing back",
         [](auto& p) {
             p.playMusic("Rooms");
             auto silence = p.silence();
             // The output is already quiet, but the game's stop is still passed on and remembered,
             // so ending the silence starts nothing.
             p.stopAll();
             silence.reset();
         },
         {"start(Rooms, loop)", "stopAll()", "stopAll()"}},
        {"a sound the content lacks plays nothing", [](auto& p) { p.play("Bang"); p.playMusic("Hum"); p.resume(); },
         {}},
    };
    for (const Case& c : cases) {
        // Launching first lets go of the previous case's runtime before its data folder is
        // deleted. The second launch then finds no stored switch and brings a fresh, empty
        // recorder.
        launch();
        fs::remove_all(dir / "data");  // each case starts unmuted
        launch();
        c.steps(*player);
        // The whole list is compared, so an extra call fails a case just as a missing one does.
        EXPECT_EQ(output->calls, c.output) << c.what;
    }
}

TEST_F(SoundRules, ASoundTheContentLacksIsLoggedOnce) {
    player->play("Bang");
    // The second request must be as silent in the log as it is in the output.
    player->play("Bang");
    auto lines = runtime->log.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sound: the content has no sound \"Bang\""), 1);
}

TEST_F(SoundRules, TheMuteSwitchHoldsAcrossALaunchInAStoreOfItsOwn) {
    player->setMuted(true);
    // No explicit save comes before this, so setMuted itself, or the shutdown, has to have stored
    // the switch.
    launch();
    EXPECT_TRUE(player->muted());
    player->playMusic("Rooms");
    player->play("Click");
    // The recorder is new since the launch, so this also shows that starting up muted sends no
    // stopAll.
    EXPECT_TRUE(output->calls.empty());
    EXPECT_TRUE(fs::exists(dir / "data" / (std::string(rt::SoundPlayer::kPreferenceStore) + ".json")));
    player->setMuted(false);
    // Turning the sound back on has to be stored too, or the old muted state would return here.
    launch();
    EXPECT_FALSE(player->muted());
}

TEST_F(SoundRules, ADamagedPreferenceFileOpensWithTheSoundOn) {
    // Muting first makes the data folder and the preference file exist, and means the stored state
    // was muted before the damage.
    player->setMuted(true);
    player.reset();
    // The runtime is released before the file is overwritten, so nothing it writes on the way out
    // can replace the damaged text.
    runtime.reset();
    std::ofstream(dir / "data" / (std::string(rt::SoundPlayer::kPreferenceStore) + ".json")) << "{ not json";
    launch();
    EXPECT_FALSE(player->muted());
    player->play("Click");
    // The flag alone would not show that the player still works, so an effect has to reach the
    // output.
    EXPECT_EQ(output->calls, std::vector<std::string>{"start(Click)"});
}

}  // namespace
