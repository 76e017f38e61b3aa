/*
 * Checks how scripts and options are read, at two levels. The ScriptCheck tests send script files
 * through the runner, where one faulty line in one script gives exit code 2 before anything is
 * played, and the report names file, line and fault. Most of the other tests call parseScript or
 * parseOptions directly and look at the values: a script comes back as lines beside a list of
 * faults, options as either the options or an error text.
 */
#include <gtest/gtest.h>

#include "RunnerHarness.h"
#include "platform/Architecture.h"
#include "platform/headless/Script.h"

using namespace rt::headless;

TEST(ScriptCheck, BadLinesEndTheRunWithCode2NamingLineAndFault) {
    RunnerHarness harness;
    struct Case {
        const char* line;
        const char* fault;
    };
    // The wait rows mark the bounds: 1e999 does not fit a double and so is no number, 1e300 is a
    // number but too long a wait, and 86400001 is one millisecond over 24 x 60 x 60 x 1000. Quotes
    // count too: "true" in quotes is a text, not the value true.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"expect colour red", "unknown command \"expect colour\""},
        {"ad open", "unknown command \"ad open\""},
        {"\"tap\" lamp", "a line starts with a command word"},
        {"wait soon", "bad number \"soon\""},
        {"wait -5", "a time cannot be negative"},
        {"wait 1e999", "bad number \"1e999\""},
        {"wait 1e300", "a wait beyond 24 hours of virtual time"},
        {"wait 86400001", "a wait beyond 24 hours of virtual time"},
        {"tapxy 10", "missing a y coordinate"},
        {"tap", "missing a path"},
        {"expect frame lamp x2", "bad number \"x2\""},
        {"expect frame lamp 0", "a frame number must be 1 or more"},
        {"drag 0 box", "an item number must be 1 or more"},
        {"log \"unfinished", "unterminated quote"},
        {"expect text status_txt \"a\"b", "text after a closing quote"},
        {"expect text status_txt a\"b\"", "a quote inside a word"},
        {"tap lamp..hit", "bad path \"lamp..hit\": empty segment"},
        {"tap .lamp", "bad path \".lamp\": empty segment"},
        {"tap lamp.", "bad path \"lamp.\": empty segment"},
        {"tap lamp.@", "bad path \"lamp.@\": \"@\" names no class"},
        {"tap lamp-1", "bad path \"lamp-1\": bad character '-'"},
        {"settle now", "unexpected \"now\""},
        {"expect flag hasKey maybe", "bad value \"maybe\""},
        {"expect flag hasKey \"true\"", "bad value \"true\""},
        {"expect input sideways", "bad value \"sideways\": not on or off"},
        {"expect array 5,,7", "bad item list \"5,,7\""},
        {"expect array 5,7,", "bad item list \"5,7,\""},
        {"snap ../escape", "bad snapshot name \"../escape\""},
    };
    for (const Case& c : cases) {
        // A valid settle goes first, so the bad line is number 2 and a report that said 1 for any
        // fault would not pass.
        RunResult r = harness.play(std::string("settle\n") + c.line + "\n");
        EXPECT_EQ(r.code, 2) << c.line;
        EXPECT_NE(r.output.find(std::string("test.play:2: ") + c.line + ": " + c.fault), std::string::npos)
            << c.line << "\n" << r.output;
    }
}

TEST(ScriptCheck, ALineLongerThan64KiBIsAFaultShownShort) {
    RunnerHarness harness;
    // The limit is on the whole line. The x's alone are exactly 65536 characters and would just
    // fit; the 5 characters before them and the closing quote bring the line to 65542.
    const std::string longLine = "log \"" + std::string(64 * 1024, 'x') + "\"";
    RunResult r = harness.play("settle\n" + longLine + "\nwait 86400000\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("test.play:2: log \"xxx"), std::string::npos) << r.output.substr(0, 500);
    EXPECT_NE(r.output.find("...: a line longer than 64 KiB"), std::string::npos) << r.output.substr(0, 500);
    // The report must cut the long line, as quoting it whole would take more than 64 KiB. The
    // failure messages here are cut to 500 characters for the same reason.
    EXPECT_LT(r.output.size(), 1000u);
    EXPECT_EQ(r.output.find("test.play:3:"), std::string::npos) << "a wait of exactly 24 hours is fine";
}

TEST(ScriptCheck, EveryFaultyLineIsReportedAndNoLineRuns) {
    RunnerHarness harness;
    RunResult r = harness.play("snap before\njump\nsettle\nwait x\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("test.play:2: jump:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("test.play:4: wait x:"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(harness.snapDir() / "before.png"));
}

TEST(ScriptCheck, AFaultInALaterScriptStopsTheEarlierOnesFromRunning) {
    RunnerHarness harness;
    std::string good = harness.write("good.play", "snap before\n");
    std::string bad = harness.write("bad.play", "settle\nsettle please\n");
    // The good script stands first, so a missing before.png shows that the scripts are checked
    // together before the first one is played.
    RunResult r = harness.run({good, bad});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("bad.play:2: settle please:"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(harness.snapDir() / "before.png"));
}

TEST(ScriptCheck, AScriptThatCannotBeReadEndsTheRunWithCode2) {
    RunnerHarness harness;
    RunResult r = harness.run({"/no/such/walkthrough.play"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("/no/such/walkthrough.play: cannot be read"), std::string::npos) << r.output;
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    // Four lines: a comment, a blank one, a command with blanks before it and a comment after it,
    // and a command between a tab and trailing blanks.
    Script s = parseScript("s.play", "# the hall\n\n  settle   # after the intro\n\ttap hall.door  \n");
    ASSERT_TRUE(s.faults.empty());
    ASSERT_EQ(s.lines.size(), 2u);
    // Skipped lines still count, so the first command keeps number 3, its place in the file.
    EXPECT_EQ(s.lines[0].number, 3);
    EXPECT_TRUE(std::holds_alternative<command::Settle>(s.lines[0].command));
    EXPECT_EQ(s.lines[1].number, 4);
    EXPECT_EQ(s.lines[1].text, "tap hall.door");
}

TEST(ScriptParse, PathsNameInstancesOrTheFirstChildOfAClass) {
    Script s = parseScript("s.play", "tap dor1.dor.m3.box.@Tween2_61.cc\n");
    ASSERT_EQ(s.lines.size(), 1u);
    // The reference points into s, which must outlive it. std::get throws if the line was parsed
    // as another command.
    const Path& p = std::get<command::Tap>(s.lines[0].command).path;
    ASSERT_EQ(p.segments.size(), 6u);
    EXPECT_EQ(p.segments[0].name, "dor1");
    EXPECT_FALSE(p.segments[0].byClass);
    // The @ sets byClass and is left out of the name.
    EXPECT_EQ(p.segments[4].name, "Tween2_61");
    EXPECT_TRUE(p.segments[4].byClass);
    EXPECT_EQ(p.segments[5].name, "cc");
}

TEST(ScriptParse, QuotedTextKeepsBlanksEscapesAndHashes) {
    // The newline sits in an ordinary literal joined to the raw one, because inside the raw
    // literal it would stay a backslash and an n.
    Script s = parseScript("s.play", R"(expect text note_txt "say \"hi\" # to \\ all")" "\n");
    // The streamed part is evaluated just when the assertion fails, so faults[0] is not read from
    // an empty list.
    ASSERT_TRUE(s.faults.empty()) << s.faults[0].reason;
    EXPECT_EQ(std::get<command::ExpectText>(s.lines[0].command).text, R"(say "hi" # to \ all)");
}

TEST(ScriptParse, ArgumentsTakeTheirKinds) {
    Script s = parseScript("s.play",
                           "expect array\n"
                           "expect array 5, 7,1\n"
                           "expect flag gotKey true\n"
                           "expect flag tries 3\n"
                           "expect score -20\n"
                           "expect clock 00:59\n"
                           "tapxy 12.5 40\n");
    ASSERT_TRUE(s.faults.empty()) << s.faults[0].reason;
    // A line without items expects an empty inventory and is no fault.
    EXPECT_TRUE(std::get<command::ExpectInventory>(s.lines[0].command).items.empty());
    // A blank after a comma is allowed, unlike the empty item of "5,,7", which the table of bad
    // lines holds as a fault.
    EXPECT_EQ(std::get<command::ExpectInventory>(s.lines[1].command).items, (std::vector<int>{5, 7, 1}));
    EXPECT_EQ(std::get<command::ExpectFlag>(s.lines[2].command).value, rt::Value(true));
    // Numbers are held as double, so the 3 of the script must equal 3.0.
    EXPECT_EQ(std::get<command::ExpectFlag>(s.lines[3].command).value, rt::Value(3.0));
    EXPECT_EQ(std::get<command::ExpectScore>(s.lines[4].command).score, -20);
    // The clock stays text: 00:59 is not turned into 59 seconds.
    EXPECT_EQ(std::get<command::ExpectClock>(s.lines[5].command).text, "00:59");
    // A tapxy line gives a Pointer command with the action Tap, while a tap on a path gives a
    // command::Tap.
    auto tap = std::get<command::Pointer>(s.lines[6].command);
    EXPECT_EQ(tap.action, command::Pointer::Action::Tap);
    EXPECT_DOUBLE_EQ(tap.at.x, 12.5);
    EXPECT_DOUBLE_EQ(tap.at.y, 40);
}

TEST(RunnerOptions, AreReadWithDefaultsForWhatIsNotGiven) {
    // Scripts may stand before, between and after options and keep their order. --fresh takes no
    // value, so the b.play behind it is a script.
    auto parsed = parseOptions({"a.play", "--arch", "ARM", "--ads", "fill", "--scale", "2", "--content", "c",
                                "--data-dir", "d", "--fresh", "b.play"});
    ASSERT_TRUE(std::holds_alternative<RunnerOptions>(parsed)) << std::get<std::string>(parsed);
    const auto& o = std::get<RunnerOptions>(parsed);
    EXPECT_EQ(o.scripts, (std::vector<std::string>{"a.play", "b.play"}));
    EXPECT_EQ(o.app.architecture, "ARM");
    EXPECT_EQ(o.app.ads, AdFill::Fill);
    EXPECT_EQ(o.app.scale, 2);
    EXPECT_EQ(o.app.contentDir, "c");
    EXPECT_EQ(o.app.dataDir, "d");
    EXPECT_TRUE(o.fresh);
    EXPECT_EQ(o.snapDir, "snaps");

    RunnerOptions defaults = std::get<RunnerOptions>(parseOptions({"a.play"}));
    EXPECT_EQ(defaults.app.architecture, rt::processorArchitecture());
    EXPECT_EQ(defaults.app.ads, AdFill::NoFill);
    EXPECT_FALSE(defaults.fresh);
}

TEST(RunnerOptions, BadOnesEndTheRunWithCode2AndTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The row with 2x shows that a number must fill its whole argument, and --snap-dir in last
    // place has no value left to take. The empty row shows that options alone are not the only way
    // to fail: a run needs a script.
    const Case cases[] = {
        {{"--ads", "maybe", "a.play"}, "--ads takes fill or nofill"},
        {{"--scale", "0", "a.play"}, "--scale takes a positive number"},
        {{"--scale", "2x", "a.play"}, "--scale takes a positive number"},
        {{"--bogus", "a.play"}, "unknown option --bogus"},
        {{"a.play", "--snap-dir"}, "--snap-dir needs a value"},
        {{}, "no script to play"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(runHeadless(c.args, demoBoot(RunnerHarness::demoContent()), out), 2) << c.message;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("usage:"), std::string::npos);
    }
}
