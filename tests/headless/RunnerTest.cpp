/*
 * Plays short scripts on the demo game through the headless runner and checks the exit code and
 * parts of the printed report. The code is 0 when the lines hold, 1 when a line fails in play and
 * 2 when the content cannot be loaded. A test hands script text to play, or writes script files
 * and passes their paths and options to run, with a changed Boot where the game must differ. Data
 * and snapshot folders belong to the harness, so a test that counts launches keeps one harness
 * over its runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "RunnerHarness.h"

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Scripts on the demo room: what they do, the code they end with, and words of the report.
TEST(Runner, PlaysScriptsOnTheDemoRoom) {
    // The output is a fragment to search for, not the whole report, so a row can leave out the
    // file name and line number where they do not matter.
    struct Case {
        const char* what;
        const char* script;
        int code;
        const char* output;
    };
    // A failure reads file, line number, the line itself, then what was expected and found; a
    // success counts the lines that held. Commands count as well as expectations: the uncovering
    // row has three commands and two expectations, hence "5 lines held".
    const Case cases[] = {
        {"a failing expectation names its line, what was expected and what was found",
         "settle\nexpect label moved\n", 1,
         "test.play:2: expect label moved: expected label \"moved\", found label \"start\""},
        {"an occluded object cannot be tapped", "tap lamp\n", 1,
         "test.play:1: tap lamp: expected a tap on lamp, found curtain takes the pointer"},
        {"uncovering it makes it tappable",
         "tap curtain\nsettle\ntap lamp\nexpect frame lamp 2\nexpect clip-label lamp on\n", 0, "5 lines held"},
        {"a tap finds the free part of an object whose centre is covered",
         "tap fan_btn\nexpect frame fan_btn 2\n", 0, "2 lines held"},
        {"nothing can be tapped while the root is locked",
         "tap go_btn\nexpect input off\ntap curtain\n", 1,
         "test.play:3: tap curtain: expected a tap on curtain, found input off"},
        {"settle waits for the lock and the tween to end",
         "tap go_btn\nexpect label moved\nsettle\nexpect input on\nexpect visible ball\n", 0, "5 lines held"},
        {"settle fails while a tween restarts for ever", "tap fan_btn\nsettle\n", 1,
         "test.play:2: settle: expected a settled game within 60 s, found a tween running after 60 s"},
        {"settle waits out a quiet moment before a delayed tween",
         "tap curtain\nsettle\ntap lamp\nsettle\nlog \"lamp warm\"\n", 0, "5 lines held"},
        {"settle holds once the looping tween is switched off",
         "tap fan_btn\nwait 1000\ntap fan_btn\nsettle\nexpect frame fan_btn 1\n", 0, "5 lines held"},
        {"a path that does not exist names the missing segment", "tap lamp.shade\n", 1,
         "expected a tap on lamp.shade, found no child \"shade\" in lamp"},
        {"@Class finds an unnamed child; a missing one counts as hidden",
         "expect hidden lamp.@DemoGlow\ntap curtain\nsettle\ntap lamp\nexpect visible lamp.@DemoGlow\n", 0,
         "5 lines held"},
        {"an object behind the curtain still counts as visible", "expect visible lamp\n", 0, "1 line held"},
        {"expect hidden fails on a shown object", "expect hidden go_btn\n", 1,
         "expected go_btn hidden, found it shows at"},
        {"items outside the bar's window are hidden", "expect visible pannals.content.md4\nexpect hidden pannals.content.md5\n",
         0, "2 lines held"},
        {"bar scrolls an item into view", "bar 6\nexpect visible pannals.content.md6\nexpect hidden pannals.content.md1\n",
         0, "3 lines held"},
        {"bar fails for an item that is not there", "bar 9\n", 1, "no child \"md9\" in pannals.content"},
        {"drag moves a bar item onto a target",
         "drag 2 box\nlog \"md2 in the box\"\nexpect hidden pannals.content.md2\n", 0, "3 lines held"},
        {"a drag that misses leaves the item in the bar", "drag 2 go_btn\nexpect visible pannals.content.md2\n", 0,
         "2 lines held"},
        {"text, network switches and their event",
         "expect text net_txt online\noffline\nexpect text net_txt \"offline\"\nlog \"network changed\"\nonline\n"
         "expect text net_txt online\n",
         0, "6 lines held"},
        {"a wrong text shows the one found", "expect text status_txt \"Hello\"\n", 1,
         "expected status_txt reading \"Hello\", found \"Light the lamp, then press GO\""},
        {"deactivation and activation reach the game", "deactivate\nlog paused\nactivate\nlog resumed\n", 0,
         "4 lines held"},
        {"a log check consumes the lines seen", "deactivate\nlog paused\nlog paused\n", 1,
         "test.play:3: log paused: expected a log line containing \"paused\", found no log line since the last check"},
        {"relaunch ends the game, keeps the data folder and boots again",
         "expect text launch_txt \"Launch 1\"\nrelaunch\nlog goodbye\nexpect text launch_txt \"Launch 2\"\n"
         "expect label start\n",
         0, "5 lines held"},
        {"after quit the game is gone", "quit\nlog goodbye\ntap go_btn\n", 1,
         "test.play:3: tap go_btn: expected a running game, found the game has quit"},
        {"a relaunch after quit boots it again", "quit\nrelaunch\nexpect text launch_txt \"Launch 2\"\n", 0,
         "3 lines held"},
        {"game state needs a game that offers it", "expect score 0\n", 1,
         "expected score 0, found a game that offers no state to read"},
        {"closing an advertisement needs one on screen", "ad close\n", 1,
         "expected an advertisement on screen to close, found no advertisement on screen"},
        {"expect frame wants a clip", "expect frame status_txt 1\n", 1, "status_txt is not of the kind that has it"},
    };
    // The rows share one harness, yet the relaunch row still expects "Launch 1" after many earlier
    // boots, so play has to start each script on an empty data folder.
    RunnerHarness harness;
    for (const Case& c : cases) {
        RunResult r = harness.play(c.script);
        EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.output;
        EXPECT_TRUE(contains(r.output, c.output)) << c.what << "\n" << r.output;
    }
}

// The bar's lines need the game to tell where its bar lies, in paths that read as paths.
TEST(Runner, BarLinesFailWhenTheGameTellsNoBar) {
    // The item path has an empty segment between its two dots, which makes it unreadable. The
    // arrow paths are well formed, so the item path alone must be enough to fail the line.
    struct UnreadableBar : rt::GameProbe {
        std::string barItemPath(int) const override { return "pannals..md2"; }
        std::array<std::string, 2> barArrowPaths() const override { return {"pannals.Up_Arr", "pannals.Down_Arr"}; }
        const rt::GameState* state() const override { return nullptr; }
    };
    struct Case {
        const char* what;
        // An empty function stands for a game without a probe. Calling an empty std::function
        // throws, so it must be tested before use.
        std::function<std::unique_ptr<rt::GameProbe>()> makeProbe;
    } cases[] = {
        {"no probe", {}},
        {"a path that is no path", [] { return std::make_unique<UnreadableBar>(); }},
    };
    for (const Case& c : cases) {
        rt::headless::Boot boot = demoBoot(RunnerHarness::demoContent());
        boot.makeProbe = c.makeProbe;
        RunnerHarness harness;
        // Both commands need the path of item 2. The lines themselves parse, so the failure comes
        // in play and gives 1, not the 2 of a faulty script.
        for (const char* line : {"bar 2\n", "drag 2 box\n"}) {
            RunResult r = harness.run({"--fresh", harness.write("test.play", line)}, boot);
            EXPECT_EQ(r.code, 1) << c.what << ": " << line << r.output;
            EXPECT_TRUE(contains(r.output, "a game that tells nothing of its bar")) << c.what << ": " << line << r.output;
        }
    }
}

TEST(Runner, DragAndDropTheBallFinishesTheRoom) {
    RunnerHarness harness;
    // The settle has to come before the drag: the tap on go_btn turns input off for a while, as
    // the table in the first test shows. The pointer goes down at (400, 405), passes one point on
    // the way and is released where the second move left it, at (620, 390).
    RunResult r = harness.play(
        "tap go_btn\nsettle\n"
        "down 400 405\nmove 500 400\nmove 620 390\nup 620 390\n"
        "expect label done\nexpect frame box 2\nexpect hidden ball\nlog \"demo: done\"\n");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(Runner, ScriptsShareTheDataFolderEachOnAFreshBoot) {
    RunnerHarness harness;
    std::string first = harness.write("first.play", "tap go_btn\nexpect text launch_txt \"Launch 1\"\n");
    std::string second = harness.write("second.play", "expect label start\nexpect text launch_txt \"Launch 2\"\n");
    // The label is back at start in the second script although the first one tapped go_btn, while
    // the launch count has gone from 1 to 2: the boot is new, the stored data is not.
    RunResult r = harness.run({"--fresh", first, second});
    EXPECT_EQ(r.code, 0) << r.output;

    // Without --fresh the folder keeps what the last run stored; with it, it starts empty.
    std::string third = harness.write("third.play", "expect text launch_txt \"Launch 3\"\n");
    // Two launches are stored from the run before, so this boot is the third.
    EXPECT_EQ(harness.run({third}).code, 0);
    std::string firstAgain = harness.write("again.play", "expect text launch_txt \"Launch 1\"\n");
    EXPECT_EQ(harness.run({"--fresh", firstAgain}).code, 0);
}

TEST(Runner, AFailingScriptStopsThereAndTheNextStillRuns) {
    RunnerHarness harness;
    // The second line would leave never.png behind if the script went on after its failed first
    // line.
    std::string failing = harness.write("failing.play", "expect label done\nsnap never\n");
    std::string passing = harness.write("passing.play", "snap after\n");
    RunResult r = harness.run({"--fresh", failing, passing});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.output, "failing.play:1: expect label done:")) << r.output;
    EXPECT_FALSE(std::filesystem::exists(harness.snapDir() / "never.png"));
    EXPECT_TRUE(std::filesystem::exists(harness.snapDir() / "after.png"));
}

TEST(Runner, GameCodeThatThrowsFailsItsLineAndTheNextScriptBootsAfresh) {
    // Takes the place of the demo's curtain and throws from its click listener, that is, from game
    // code called in the middle of a script line.
    struct ThrowingCurtain : rt::MovieClip {
        ThrowingCurtain() {
            // The listener is attached by the script of frame 1, not by the constructor, so that
            // frame must have run before a tap can reach onClick.
            addFrameScript(1, [this] { addEventListener(rt::EventType::Click, this, &ThrowingCurtain::onClick); });
        }
        void onClick(rt::Event&) { throw std::runtime_error("curtain rail snapped"); }
    };
    rt::headless::Boot boot = demoBoot(RunnerHarness::demoContent());
    boot.install = [](rt::Runtime& runtime) {
        // The order matters: demoInstall runs first and the curtain's name is then registered
        // again, and the test relies on the later entry winning.
        demoInstall(runtime);
        runtime.registry.add<ThrowingCurtain>("DemoCurtain");
    };
    RunnerHarness harness;
    std::string throwing = harness.write("throwing.play", "tap curtain\nsnap never\n");
    std::string next = harness.write("next.play", "expect label start\n");
    RunResult r = harness.run({"--fresh", throwing, next}, boot);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.output, "throwing.play:1: tap curtain: expected the line to run, found the game threw: "
                                   "curtain rail snapped")) << r.output;
    // This script boots with the same throwing curtain but does not tap it, so it can hold.
    EXPECT_TRUE(contains(r.output, "next.play: 1 line held")) << r.output;
}

TEST(Runner, ContentThatCannotLoadEndsTheRunWithCode2) {
    RunnerHarness harness;
    // The run ends before the script's settle is reached. Code 2 keeps this apart from a line that
    // failed in play.
    RunResult r = harness.run({"--content", "/no/such/content", harness.write("test.play", "settle\n")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(contains(r.output, "/no/such/content/manifest.json")) << r.output;
}

TEST(Runner, AClassThatHoldsItselfEndsTheRunWithCode2NamingFileAndClasses) {
    RunnerHarness harness;
    // The copy lies beside the harness's data folder, so the edits below leave the demo's own
    // files alone.
    std::filesystem::path content = harness.dataDir().parent_path() / "content";
    std::filesystem::copy(RunnerHarness::demoContent(), content, std::filesystem::copy_options::recursive);
    // Opening an ofstream truncates the copied file, and each temporary stream closes at the end
    // of its statement, so the files are complete before the run reads them.
    std::ofstream(content / "manifest.json") << R"({"root": "DemoRoot"})";
    // DemoGlow holds a DemoLamp and DemoLamp holds a DemoGlow, so building either one would never
    // end.
    std::ofstream(content / "clips" / "DemoGlow.json")
        << R"({"class":"DemoGlow","layers":[[{"frames":[1,1],"clip":"DemoLamp"}]]})";
    std::ofstream(content / "clips" / "DemoLamp.json")
        << R"({"class":"DemoLamp","layers":[[{"frames":[1,1],"clip":"DemoGlow"}]]})";
    RunResult r = harness.run({"--content", content.string(), harness.write("test.play", "settle\n")},
                              demoBoot(content));
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(contains(r.output, "DemoGlow.json: class \"DemoGlow\" holds itself: DemoGlow > DemoLamp > DemoGlow"))
        << r.output;
}

TEST(Runner, SnapshotsFollowTheScale) {
    RunnerHarness harness;
    ASSERT_EQ(harness.run({"--scale", "2", harness.write("test.play", "snap big\n")}).code, 0);
    std::ifstream png(harness.snapDir() / "big.png", std::ios::binary);
    // The first 24 bytes of a PNG are 8 of signature, 4 of chunk length and 4 of chunk type, then
    // width and height with 4 each.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // A missing file and one shorter than 24 bytes both leave the stream failed.
    ASSERT_TRUE(png) << "no snapshot";
    // PNG stores numbers with the high byte first. For 1600 the bytes are 0, 0, 6 and 64: 6 << 8
    // is 1536, and 64 more make 1600.
    auto field = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    EXPECT_EQ(field(16), 1600);  // IHDR width
    EXPECT_EQ(field(20), 960);   // IHDR height
}
