// Where the game stops all sound and brings it back, the music of the pages, and the mute switch.
#include "ServicesFixture.h"

namespace {

// The made here hides the base class's two-argument one and binds it to the fake sound service, so
// the tests give only the text of the call they count.
struct Sound : ServicesFixture {
    int made(const std::string& call) const { return ServicesFixture::made(*fake.sound, call); }
    // Changes the device before sending the event, so a listener that reads the device while
    // handling NetworkChange finds the new state.
    void setOnline(bool online) {
        fake.device->setOnline(online);
        runtime->dispatchAppEvent(rt::EventType::NetworkChange);
    }
};

// Each way the game stops all sound, and the way it brings it back.
struct Silencer {
    const char* what;
    std::function<void(Sound&)> stop, resume;
};

// Built without captures: each step gets the running test as its argument. An ASSERT that fails
// inside a step leaves only that lambda, so the test body carries on and its later counts may fail
// as well.
std::vector<Silencer> silencers() {
    return {
        {"offline", [](Sound& t) { t.setOnline(false); t.wait(2100); }, [](Sound& t) { t.setOnline(true); }},
        {"the walkthrough offer", [](Sound& t) { ASSERT_TRUE(t.tap("walk_btn")); },
         [](Sound& t) { ASSERT_TRUE(t.tap("watch_vid.vidNo_Btn")); }},
        {"the ad break",
         [](Sound& t) {
             // With the counter at 1, a wait of one second is enough to reach the break, which the
             // assertion confirms.
             t.ads().timeCnt = 1;
             t.wait(1000);
             ASSERT_TRUE(t.inBreak());
         },
         [](Sound& t) {
             // Comes to about 4067 ms, by which time the break must be over.
             t.wait(122 * 1000.0 / 30);
             ASSERT_FALSE(t.inBreak());
         }},
        {"the background",
         [](Sound& t) { t.runtime->dispatchAppEvent(rt::EventType::Deactivate); },
         [](Sound& t) { t.stage().dispatchStageEvent(rt::EventType::Activate); }},
    };
}

TEST_F(Sound, EveryWayThatStopsAllSoundBringsItBackWhenItEnds) {
    for (const Silencer& s : silencers()) {
        fake.device->architecture = "ARM";  // the background stops sound on ARM only
        boot();
        toNewGame();
        // Booting and changing pages may record calls too; clearing here leaves only what the
        // silencer causes.
        fake.sound->calls.clear();
        s.stop(*this);
        EXPECT_EQ(made("stopAll()"), 1) << s.what;
        EXPECT_EQ(made("resume()"), 0) << s.what;
        s.resume(*this);
        EXPECT_EQ(made("resume()"), 1) << s.what;
    }
}

// The first silencer starts, the second starts and ends inside it, then the first ends. Only that
// last end may bring a resume.
TEST_F(Sound, SoundStaysOffWhileAnotherSilencerStillHolds) {
    auto named = [](const std::string& what) {
        for (const Silencer& s : silencers())
            if (what == s.what) return s;
        // The Silencer returned after this has empty functions, so calling its stop throws
        // std::bad_function_call.
        ADD_FAILURE() << "no silencer " << what;
        return Silencer{};
    };
    // The pairs a player can meet: the offline screen covers the game, and the clocks that lead
    // to an ad break stand still under the others.
    const std::pair<const char*, const char*> pairs[] = {
        {"offline", "the background"},       {"the walkthrough offer", "offline"},
        {"the walkthrough offer", "the background"}, {"the ad break", "offline"},
        {"the ad break", "the background"},  {"the background", "offline"},
    };
    for (const auto& [first, second] : pairs) {
        Silencer outer = named(first), inner = named(second);
        fake.device->architecture = "ARM";
        boot();
        toNewGame();
        outer.stop(*this);
        inner.stop(*this);
        fake.sound->calls.clear();
        inner.resume(*this);
        EXPECT_EQ(made("resume()"), 0) << inner.what << " ended during " << outer.what;
        outer.resume(*this);
        EXPECT_EQ(made("resume()"), 1) << outer.what << " ended after " << inner.what;
    }
}

TEST_F(Sound, TheRoomsHaveTheirMusicAndTheEndPageItsTune) {
    toTitle();
    EXPECT_EQ(fake.sound->count("playMusic"), 0) << "the title page is quiet";
    ASSERT_TRUE(tap("play_btn"));
    ASSERT_TRUE(tap("next_btns"));
    wait(20);
    EXPECT_EQ(made("playMusic(Rooms)"), 1);
    ASSERT_TRUE(tap("Right_btn"));
    wait(20);
    EXPECT_EQ(ads().currentLabel(), "f1");
    // The log was not cleared after the first room, so the count of 2 is that room's request plus
    // one from f1.
    EXPECT_EQ(made("playMusic(Rooms)"), 2) << "asked again, it goes on where it is";
    // The next check compares the whole log, order included, so it has to start empty.
    fake.sound->calls.clear();
    ads().gotoAndStop("finalpages");
    EXPECT_EQ(fake.sound->calls, (std::vector<std::string>{"stopMusic()", "play(EndTune)"}));
}

TEST_F(Sound, OneMuteSwitchOnTheTitlePageAndThePauseCard) {
    toTitle();
    EXPECT_EQ(clip("sound_btn")->currentFrame(), 1);
    ASSERT_TRUE(tap("sound_btn"));
    EXPECT_TRUE(fake.sound->mutedNow);
    EXPECT_EQ(clip("sound_btn")->currentFrame(), 2);
    ASSERT_TRUE(tap("play_btn"));
    ASSERT_TRUE(tap("next_btns"));
    wait(20);
    ASSERT_TRUE(tap("pause_btn"));
    auto* onCard = clip("pauseBg.sound_btn");
    ASSERT_NE(onCard, nullptr);
    EXPECT_EQ(onCard->className, "SoundSwitch");
    // Frame 2 stands for muted and frame 1 for sound on, in both places.
    EXPECT_EQ(onCard->currentFrame(), 2) << "the card shows the switch as the title page left it";
    ASSERT_TRUE(tap("pauseBg.sound_btn"));
    EXPECT_FALSE(fake.sound->mutedNow);
    EXPECT_EQ(onCard->currentFrame(), 1);
    EXPECT_TRUE(ads().gametimePause) << "the switch does not end the pause";
}

}  // namespace
