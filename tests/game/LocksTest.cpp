// The code locks: the wheel locks, the hand lock that frees the front door, the printer and its
// letter lock, driven with real taps and drops in the real house.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "InventoryFixture.h"

namespace {

// Length of one movie frame at 30 frames per second, about 33.3 ms. The timing tests wait in
// fractions and multiples of it, so they can say which frame a clip should have reached.
constexpr double kTick = 1000.0 / 30;

// Returns the game's own flag by reference, so the same call reads it in a check and sets it in a
// setup. An unknown name fails the test without stopping it, and the caller gets a spare bool
// instead of a null to follow.
bool& flag(const std::string& name) {
    bool* f = MyVar::flag(name);
    EXPECT_NE(f, nullptr) << name;
    static bool none = false;
    return f ? *f : none;
}

// A lock's entry in content/locks.json, read here apart from the game's own reader.
struct LockFacts {
    std::vector<int> code;  // the frame each wheel or cell must show
    // Names of the flags that must all be set before the right code counts.
    std::vector<std::string> gates;
    // Name of the flag that the solve sets.
    std::string solved;
    // Frame numbers by name. The tests use "open", where a solved wheel lock rests, and "message",
    // where the printer screen's introduction ends.
    nlohmann::json frames;
};

// Looks the lock up by section, then by class name. A file that does not parse or a missing key
// throws, which fails the test at once instead of letting it run on an empty code that would pass
// for entered.
LockFacts lockFacts(const char* section, const std::string& className) {
    std::ifstream in(std::string(ESCAPE_HOUSE_CONTENT) + "/locks.json");
    const nlohmann::json lock = nlohmann::json::parse(in).at(section).at(className);
    return {lock.at("code"), lock.at("gates"), lock.at("solved"), lock.at("frames")};
}

// One wheel lock of the house, with what a player needs to reach it. In the Shapes row the test
// enters view "main", opens hotspot 2 of "dor1", and after the solve taps picture "lock1", which
// must bring id 2 into the bar.
struct WheelLockCase {
    const char* name;
    const char* className;
    const char* view;
    const char* wrapper;
    int hotspot;
    std::vector<std::pair<const char*, int>> items;  // picture, item id
};

// GoogleTest finds this by argument lookup and prints the short name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const WheelLockCase& c, std::ostream* os) { *os << c.name; }

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. The class names are keys in the "wheels" section of the content file. The hand lock
// is not listed, as it sits inside a box and closes its own close-up, and it has a test of its
// own.
const WheelLockCase kWheelLocks[] = {
    {"Shapes", "Symbol2_71", "main", "dor1", 2, {{"lock1", 2}}},
    {"Digits", "Symbol22copy_306", "f1", "dor2", 3, {{"bag", 17}}},
    {"Kitchen", "Symbol34copy_340", "f2", "dor3", 2, {{"sheet", 22}, {"piece2", 23}}},
    {"Colours", "Symbol51_381", "f3", "dor4", 2, {{"colorbox", 30}}},
    {"Smileys", "Symbol62_395", "f4", "dor5", 5, {{"tip1", 37}, {"tip2", 38}}},
    {"Weather", "Symbol71_469", "f5", "dor6", 2, {{"clue", 44}, {"piece4", 45}}},
};

struct LockFixture : InventoryFixture {
    // Input counts as free only with both switches on; a lock that clears either one is seen here.
    bool inputOn() { return ads().mouseEnabled && ads().mouseChildren; }
    // Like clip(), but a missing clip fails the test and names the path. The null still goes back
    // to the caller, who has to check it before use.
    rt::MovieClip* at(const std::string& path) {
        auto* c = clip(path);
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    // The clip's frame, 0 when it is not there.
    int frameOf(const std::string& path) {
        auto* c = at(path);
        return c ? c->currentFrame() : 0;
    }
    // The label of the clip's frame, or an empty string when the clip is not there, which then
    // fails a comparison with a real label.
    std::string labelOf(const std::string& path) {
        auto* c = at(path);
        return c ? c->currentLabel() : "";
    }
    // Enters the view and taps the hotspot open, as a player does.
    void openCloseUp(const std::string& view, const std::string& hotspot) {
        // A hotspot shows its room picture on frame 1 and its close-up on frame 2, so frame 2 is
        // the proof that the tap worked. An ASSERT here ends only this helper; the failure is
        // recorded and the calling test goes on.
        enterView(view);
        ASSERT_TRUE(tap(hotspot)) << hotspot;
        wait(20);
        ASSERT_EQ(frameOf(hotspot), 2) << hotspot;
    }
    // Leaves through the wrapper's own button. The next opening then builds the close-up anew from
    // the flags, which the tests of a second visit rely on.
    void closeCloseUp(const std::string& wrapper) {
        ASSERT_TRUE(tap(wrapper + ".Down_btn"));
        wait(20);
    }
    // Taps each wheel of `lock` until it shows its frame of `code`.
    void enter(const std::string& lock, const std::vector<int>& code) {
        for (size_t k = 0; k < code.size(); ++k) {
            // Wheels are named from d1 while the code counts from 0, so code[0] belongs to d1.
            std::string wheel = lock + ".d" + std::to_string(k + 1);
            // A tap moves a wheel one frame forward. From frame 1 to a code of 4 this makes three
            // taps; a wheel already on its frame or past it gets none and stays where it is.
            for (int f = frameOf(wheel); f < code[k]; ++f) ASSERT_TRUE(tap(wheel)) << wheel;
        }
    }
};

// Runs the same tests on each row of kWheelLocks. The members below are initialised in the order
// they stand: the lock's facts need the case, and the rest frame needs the facts, so they cannot
// be reordered.
struct WheelLocks : LockFixture, ::testing::WithParamInterface<WheelLockCase> {
    const WheelLockCase& c = GetParam();
    const LockFacts lock = lockFacts("wheels", c.className);
    // The frame on which the opened lock stays.
    const int rest = lock.frames.at("open");
    std::string hotspot() { return house::hotspot(c.wrapper, c.hotspot); }
    std::string box() { return house::closeUpObject(c.wrapper, c.hotspot); }

    // Sets the gate flags, leaving out the one named. With null it sets them all.
    void setGates(const char* except = nullptr) {
        for (const std::string& gate : lock.gates)
            if (!except || gate != except) flag(gate) = true;
    }
    // Opens the close-up and brings up the wheels.
    void showWheels() {
        // Frame 1 of the lock has only the area "cc"; tapping it leads to frame 2, where the
        // wheels d1, d2 and so on can be tapped.
        openCloseUp(c.view, hotspot());
        ASSERT_EQ(frameOf(box()), 1);
        ASSERT_TRUE(tap(box() + ".cc"));
        ASSERT_EQ(frameOf(box()), 2);
    }
    // Nothing happened: no solve, no lock, the wheels still up.
    void expectStillClosed() {
        // A solve starts the opening only after a pause of about 300 ms, so a full second is given
        // for anything delayed to show itself before the checks.
        wait(1000);
        EXPECT_FALSE(flag(lock.solved));
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(frameOf(box()), 2);
    }
};

TEST_P(WheelLocks, RightCodeWithEveryGateOpensAndHandsOutEachItemOnce) {
    setGates();
    showWheels();
    enter(box(), lock.code);
    // Read without any wait: the tap that completes the code sets the flag and locks the input in
    // the same call, while the picture still stands on the wheels.
    EXPECT_TRUE(flag(lock.solved));
    EXPECT_FALSE(inputOn()) << "locked from the solve";
    EXPECT_EQ(frameOf(box()), 2) << "a pause before the opening";
    for (int k = 1; k <= static_cast<int>(lock.code.size()); ++k)
        EXPECT_FALSE(at(box() + ".d" + std::to_string(k)) && find(box() + ".d" + std::to_string(k))->buttonMode)
            << "the wheels let go";

    // The extra half frame puts the reading between two frame changes, so rounding at the edge of
    // the 300 ms pause cannot decide the result.
    wait(300 + kTick / 2);
    EXPECT_GE(frameOf(box()), 3);
    // Follows the opening one frame at a time and demands the lock on each frame before rest - 1.
    // The last two frames are left out, because the input may come back just before the clip
    // rests.
    for (int frame = frameOf(box()); frame < rest - 1; frame = frameOf(box())) {
        EXPECT_FALSE(inputOn()) << "opening, frame " << frame;
        wait(kTick);
    }
    // Two more frames carry the clip from rest - 1 to its rest; a clip that ran past it would show
    // a higher frame here.
    wait(2 * kTick);
    EXPECT_EQ(frameOf(box()), rest);
    EXPECT_EQ(labelOf(box()), "a3");
    EXPECT_TRUE(inputOn());

    // Takes the items one after the other. A new item goes to the front of the bar, so front()
    // must be the one just tapped.
    for (const auto& [picture, id] : c.items) {
        std::string item = box() + "." + picture;
        ASSERT_TRUE(tap(item)) << item;
        EXPECT_TRUE(flag(std::string(picture) + "_taken"));
        EXPECT_EQ(ads().array.front(), id);
        EXPECT_FALSE(tap(item)) << "taken once";
        // The picked item flies to the bar and the bar is laid out again; the next tap has to wait
        // until that is over.
        wait(InventoryFixture::kFlightAndLayout);
    }
    // Counted once more after all pickups, so that a second item which handed out the first again
    // would be caught.
    for (const auto& [picture, id] : c.items) EXPECT_EQ(std::count(ads().array.begin(), ads().array.end(), id), 1);
}

TEST_P(WheelLocks, RightCodeWithAGateMissingDoesNothing) {
    // One full visit for each gate, with just that gate unset, so each gate is shown to matter by
    // itself.
    for (const std::string& missing : lock.gates) {
        SCOPED_TRACE(missing);
        // Clears the flags of the round before; otherwise the gate left out now would still be set
        // from then.
        MyVar::reset_fun();
        setGates(missing.c_str());
        showWheels();
        enter(box(), lock.code);
        expectStillClosed();
        for (size_t k = 0; k < lock.code.size(); ++k)
            EXPECT_EQ(frameOf(box() + ".d" + std::to_string(k + 1)), lock.code[k]) << "wheels stay as entered";
        // Back to the room, so that the next round opens the lock with its wheels on their first
        // symbol.
        closeCloseUp(c.wrapper);
    }
}

TEST_P(WheelLocks, AWrongWheelDoesNothing) {
    setGates();
    showWheels();
    std::vector<int> wrong = lock.code;
    // Changes the last wheel by one frame: a code of 4 becomes 3. Frame 1 has nothing before it,
    // so there 2 is used instead.
    wrong.back() = wrong.back() == 1 ? 2 : wrong.back() - 1;
    enter(box(), wrong);
    expectStillClosed();
}

TEST_P(WheelLocks, WheelsStopOnTheirLastSymbolAndAreBackOnTheFirstAtTheNextVisit) {
    // No gates are set here, so the wheels can pass through any combination without a solve
    // getting in the way.
    showWheels();
    for (int k = 1; k <= static_cast<int>(lock.code.size()); ++k) {
        std::string path = box() + ".d" + std::to_string(k);
        rt::MovieClip* wheel = at(path);
        ASSERT_NE(wheel, nullptr);
        EXPECT_GE(wheel->totalFrames(), lock.code[k - 1]) << "a symbol for the code";
        // From frame 1 a wheel needs totalFrames - 1 taps to reach its end, so three taps are left
        // over. With 10 frames that is 12 taps, 9 of them moving. The wheel must still accept the
        // surplus ones, yet neither wrap to 1 nor move on.
        for (int i = 0; i < wheel->totalFrames() + 2; ++i) ASSERT_TRUE(tap(path));
        EXPECT_EQ(wheel->currentFrame(), wheel->totalFrames());
    }
    closeCloseUp(c.wrapper);
    showWheels();
    for (int k = 1; k <= static_cast<int>(lock.code.size()); ++k)
        EXPECT_EQ(frameOf(box() + ".d" + std::to_string(k)), 1);
}

TEST_P(WheelLocks, ASolvedLockReopensOpenWithNothingArmedAndOffersWhatIsLeft) {
    // Set before the close-up is opened, because the lock picks its frame from the flag when it is
    // made.
    flag(lock.solved) = true;
    // With two items the first counts as taken and the second is what is left; with a single item
    // nothing is taken.
    flag(std::string(c.items[0].first) + "_taken") = c.items.size() > 1;  // the hotspot stays active
    openCloseUp(c.view, hotspot());
    EXPECT_EQ(frameOf(box()), rest);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(find(box() + ".cc"), nullptr);
    EXPECT_EQ(find(box() + ".d1"), nullptr);
    // Time enough for a delayed opening to start, if the reopened lock had armed one.
    wait(1000);
    EXPECT_EQ(frameOf(box()), rest);
    for (const auto& [picture, id] : c.items) {
        bool taken = flag(std::string(picture) + "_taken");
        EXPECT_EQ(find(box() + "." + picture)->visible(), !taken) << picture;
        // A hidden picture cannot be hit, so tap() returns false for an item that is already
        // taken.
        EXPECT_EQ(tap(box() + "." + picture), !taken) << picture;
    }
}

// Uses each row's name as the test's suffix, such as Shapes, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(House, WheelLocks, ::testing::ValuesIn(kWheelLocks),
                         [](const auto& info) { return std::string(info.param.name); });

using Locks = LockFixture;

TEST_F(Locks, TheShapeLockCountsUntouchedWheelsAndAMovedOneSpoilsItUntilReopened) {
    const LockFacts lock = lockFacts("wheels", "Symbol2_71");
    for (const std::string& gate : lock.gates) flag(gate) = true;
    // Looks for a wheel whose code is frame 1, the one a player need not touch. Without such a
    // wheel in the content the test would prove nothing, so it stops.
    const auto untouched = std::find(lock.code.begin(), lock.code.end(), 1);
    ASSERT_NE(untouched, lock.code.end()) << "the code leaves a wheel on its first symbol";
    const std::string box = house::closeUpObject("dor1", 2);
    openCloseUp("main", house::hotspot("dor1", 2));
    ASSERT_TRUE(tap(box + ".cc"));
    // The iterator's distance counts from 0 and the wheel names from 1, so index 2 gives d3. This
    // wheel now stands on frame 2, and enter() leaves it there since it only moves wheels forward.
    ASSERT_TRUE(tap(box + ".d" + std::to_string(untouched - lock.code.begin() + 1)));  // off its first symbol
    enter(box, lock.code);
    wait(1000);
    EXPECT_FALSE(flag(lock.solved));

    // Reopening puts the wheels back on frame 1. This time enter() never taps the spoiled wheel,
    // and the code opens although that wheel was not touched.
    closeCloseUp("dor1");
    openCloseUp("main", house::hotspot("dor1", 2));
    ASSERT_TRUE(tap(box + ".cc"));
    enter(box, lock.code);
    EXPECT_TRUE(flag(lock.solved));
}

TEST_F(Locks, TheDigitLockEnteredBeforeItsGateMustBeEnteredAgain) {
    const LockFacts lock = lockFacts("wheels", "Symbol22copy_306");
    const std::string box = house::closeUpObject("dor2", 3);
    openCloseUp("f1", house::hotspot("dor2", 3));
    ASSERT_TRUE(tap(box + ".cc"));
    enter(box, lock.code);
    // The gates come after the last wheel tap. Setting a flag does not test the code again, so the
    // lock stays shut with the right digits showing.
    for (const std::string& gate : lock.gates) flag(gate) = true;
    wait(1000);
    EXPECT_FALSE(flag(lock.solved));
    EXPECT_EQ(frameOf(box), 2);

    // A second visit starts again from frame 1 with the gates now set, and the same taps solve the
    // lock.
    closeCloseUp("dor2");
    openCloseUp("f1", house::hotspot("dor2", 3));
    EXPECT_EQ(frameOf(box), 1) << "closed again: the wheels set no flag";
    ASSERT_TRUE(tap(box + ".cc"));
    enter(box, lock.code);
    EXPECT_TRUE(flag(lock.solved));
}

TEST_F(Locks, TheHandLockRetiresTheHandCardThenClosesItsCloseUpAndTheFrontDoorOpens) {
    const LockFacts hand = lockFacts("wheels", "Symbol98_417");
    for (const std::string& gate : hand.gates) flag(gate) = true;
    MyVar::click14 = true;
    // The card has to be in the bar, or its removal by the solve could not be seen.
    give(36);
    const std::string box = house::closeUpObject("dor5", 3);
    openCloseUp("f4", house::hotspot("dor5", 3));
    ASSERT_NE(clip(box), nullptr);
    // Goes straight to the frame that holds the lock, in place of playing the lid's opening.
    clip(box)->gotoAndStop(2);  // the box's lid is up: its lock shows
    const std::string lock = box + ".lock";
    ASSERT_EQ(frameOf(lock), 1);
    ASSERT_TRUE(tap(lock + ".cc"));
    enter(lock, hand.code);
    EXPECT_TRUE(flag(hand.solved));
    EXPECT_FALSE(holds(36)) << "the card leaves the bar at once";
    EXPECT_FALSE(inputOn());

    wait(300 + kTick / 2);
    const int open = hand.frames.at("open");
    // Looks the lock up again after each step, since the clip goes away when the close-up closes
    // and an old pointer would dangle. Half-frame steps make sure that no frame is skipped. The
    // loop stops at open - 1, where the input must already be free.
    for (auto* handLock = at(lock); handLock && handLock->currentFrame() < open - 1; handLock = clip(lock)) {
        EXPECT_FALSE(inputOn()) << "frame " << handLock->currentFrame();
        wait(kTick / 2);
    }
    ASSERT_NE(clip(lock), nullptr) << "still open on the frame before it rests";
    EXPECT_TRUE(inputOn()) << "unlocked on the frame before it rests";
    // One frame further the lock reaches its rest and sends the hotspot back to frame 1; only then
    // may the front door leave its own first frame.
    wait(kTick);
    EXPECT_EQ(frameOf(house::hotspot("dor5", 3)), 1) << "the close-up closed itself";
    EXPECT_GE(frameOf(house::roomObject("dor5", "dors")), 2) << "the front door opens";
}

// --- the printer and its letter lock ---------------------------------------------------------

const std::string kPrinter = house::closeUpObject("dor5", 6);
// Built from kPrinter, which must stay above it: both are set up at start in the order they stand
// in the file.
const std::string kLetterLock = kPrinter + ".fg";

// The printer's close-up and the letter lock nested in it. Each opening helper sets flags first
// and opens afterwards, as the printer picks its stage when it is made.
struct Printer : LockFixture {
    const LockFacts lock = lockFacts("letters", "fg_430");
    // Can also clear the gates, for the tests that enter the right code while it must not count
    // yet.
    void setGates(bool set) {
        for (const std::string& gate : lock.gates) flag(gate) = set;
    }
    void openPrinter() { openCloseUp("f4", house::hotspot("dor5", 6)); }
    // The printer on its letter lock, the screen's introduction already seen.
    void openLetterLock() {
        // These flags put the printer on frame 4. With reach1 set the introduction is skipped, so
        // the screen is at label a3 and takes a tap at once.
        MyVar::click15 = MyVar::printer_hit = MyVar::click16 = MyVar::reach1 = true;
        openPrinter();
    }
    // Goes on from the message at a3 through "cc2" to the keypad at a4, the state in which key
    // presses and cells can be checked.
    void openKeypad() {
        openLetterLock();
        ASSERT_EQ(labelOf(kLetterLock), "a3");
        ASSERT_TRUE(tap(kLetterLock + ".cc2"));
        ASSERT_EQ(labelOf(kLetterLock), "a4");
    }
    void press(int key) { ASSERT_TRUE(tap(kLetterLock + ".d" + std::to_string(key))) << key; }
    // The frame of a cell tells what it shows: 1 to 26 is the key pressed, 27 is blank.
    int cell(int k) { return frameOf(kLetterLock + ".c" + std::to_string(k)); }
};

TEST_F(Printer, OpensInStagesWithoutEverTakingTheInput) {
    give(12);
    openPrinter();
    EXPECT_EQ(frameOf(kPrinter), 1);
    ASSERT_TRUE(tap(kPrinter + ".cc"));
    EXPECT_TRUE(MyVar::click15);
    EXPECT_EQ(frameOf(kPrinter), 2);
    EXPECT_TRUE(inputOn());

    // Uses item 12 through a real drop on the object's drop area, so the item rule itself sets
    // printer_hit and moves the printer to frame 3.
    ASSERT_TRUE(drop(12, kPrinter + "." + house::kDropArea));
    wait(400);
    EXPECT_TRUE(MyVar::printer_hit);
    EXPECT_EQ(frameOf(kPrinter), 3);
    EXPECT_TRUE(inputOn());

    ASSERT_TRUE(tap(kPrinter + ".cc1"));
    EXPECT_TRUE(MyVar::click16);
    EXPECT_EQ(frameOf(kPrinter), 4);
    wait(200);
    EXPECT_EQ(frameOf(kPrinter), 4);
}

TEST_F(Printer, ReopensOnTheStageItsFlagsReached) {
    struct Case {
        std::vector<const char*> flags;
        int frame;
    };
    // Each row adds to the flags of the one before, and the printer must open on the frame of the
    // furthest stage reached.
    const Case cases[] = {
        {{}, 1},
        {{"click15"}, 2},
        {{"click15", "printer_hit"}, 3},
        {{"click15", "printer_hit", "click16", "reach1"}, 4},
        {{"click15", "printer_hit", "click16", "reach1", "click18", "click19"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        MyVar::reset_fun();
        for (const char* f : c.flags) flag(f) = true;
        openPrinter();
        EXPECT_EQ(frameOf(kPrinter), c.frame);
        EXPECT_TRUE(inputOn());
        closeCloseUp("dor5");
    }
}

TEST_F(Printer, TheScreenIntroductionPlaysOncePerGameUnderTheInputLock) {
    // reach1 is left unset, which is what makes the introduction play.
    MyVar::click15 = MyVar::printer_hit = MyVar::click16 = true;
    openPrinter();
    // The flag is set at the start of the introduction and not at its end, so leaving early would
    // count as seen too.
    EXPECT_TRUE(MyVar::reach1);
    wait(kTick);
    EXPECT_GE(frameOf(kLetterLock), 2);
    EXPECT_FALSE(inputOn());
    const int message = lock.frames.at("message");
    // One frame has passed already, so this wait is longer than the way to the message frame. The
    // screen must have stopped there and freed the input.
    wait(message * kTick);
    EXPECT_EQ(frameOf(kLetterLock), message);
    EXPECT_TRUE(inputOn());

    closeCloseUp("dor5");
    openPrinter();
    EXPECT_EQ(frameOf(kLetterLock), message);
    EXPECT_TRUE(inputOn());
}

TEST_F(Printer, TheKeypadBlanksTheCodeCellsOnly) {
    openKeypad();
    const int codeCells = static_cast<int>(lock.code.size());
    // Only as many cells as the code has letters are blanked to 27; the others stay on frame 1.
    // With a code of five letters, cells 1 to 5 would show 27 and cells 6 and 7 would show 1.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(cell(k), k <= codeCells ? 27 : 1) << k;
}

TEST_F(Printer, KeyPressesFillTheCellsAndTheEighthClears) {
    openKeypad();
    // Presses keys 11 to 17, all different, so each cell shows which press filled it: cell 3 must
    // hold 13.
    for (int key = 1; key <= 7; ++key) press(key + 10);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(cell(k), k + 10) << k;
    press(3);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(cell(k), 27) << "cleared, and the eighth key is not shown";
    press(5);
    EXPECT_EQ(cell(1), 5) << "the next press writes into the first cell again";
    EXPECT_EQ(cell(2), 27);
}

TEST_F(Printer, TheLetterCodeOpensOnlyWithEveryPiecePlaced) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool gatesSet;
        bool opens;
    };
    const std::vector<int>& code = lock.code;
    // Takes the first list by value and appends to that copy, so the lock's code is left unchanged
    // for the other cases.
    auto joined = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<int> wrongLetter = code;
    // Turns the middle letter into the next one, with 26 going round to 1. The result stays within
    // the 26 keys and differs from the right letter.
    wrongLetter[code.size() / 2] = wrongLetter[code.size() / 2] % 26 + 1;
    // The extra letter in front shifts the code by one cell, so it must fail. Of the eight keys
    // before the code, seven fill the cells and the eighth clears them without being shown, so the
    // code starts in cell 1 again and must open.
    const Case cases[] = {
        {"the code", code, true, true},
        {"the code before the board is done", code, false, false},
        {"a wrong letter", wrongLetter, true, false},
        {"one letter too early", joined({code.front() % 26 + 1}, code), true, false},
        {"the code after a cleared display", joined({1, 2, 3, 4, 5, 6, 7, 8}, code), true, true},
        {"a letter short", {code.begin(), code.end() - 1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MyVar::reset_fun();
        // Must follow the reset, which would clear the gates again.
        setGates(c.gatesSet);
        emptyBar();
        // Item 69 is given in each case, so that it can be seen to leave the bar on a solve and to
        // stay otherwise.
        give(69);
        openKeypad();
        for (int key : c.keys) press(key);
        EXPECT_EQ(flag(lock.solved), c.opens);
        EXPECT_EQ(labelOf(kLetterLock), c.opens ? "a5" : "a4");
        EXPECT_EQ(holds(69), !c.opens) << "the board leaves the bar when the code opens";
        EXPECT_TRUE(inputOn());
        closeCloseUp("dor5");
    }
}

TEST_F(Printer, TheOkButtonTriesTheEnteredLettersAgain) {
    openKeypad();
    // Entered without the gates, so the letters stay in their cells and nothing opens.
    for (int key : lock.code) press(key);
    ASSERT_FALSE(flag(lock.solved));
    ASSERT_TRUE(tap(kLetterLock + ".crtbtn"));
    EXPECT_FALSE(flag(lock.solved)) << "still no board";
    EXPECT_EQ(cell(static_cast<int>(lock.code.size())), lock.code.back()) << "the letters stay";

    // The flags alone change nothing; it is the button that compares the same letters with the
    // code again.
    setGates(true);
    ASSERT_TRUE(tap(kLetterLock + ".crtbtn"));
    EXPECT_TRUE(flag(lock.solved));
    EXPECT_EQ(labelOf(kLetterLock), "a5");
}

TEST_F(Printer, AfterTheCodeThePrintButtonAndThePageLeadToTheHandCard) {
    // With the solved flag set beforehand the screen opens at a5, past message and keypad.
    flag(lock.solved) = true;
    openLetterLock();
    EXPECT_EQ(labelOf(kLetterLock), "a5");
    ASSERT_TRUE(tap(kLetterLock + ".dds"));
    EXPECT_TRUE(MyVar::click17);
    EXPECT_EQ(labelOf(kLetterLock), "a6");

    ASSERT_TRUE(tap(kLetterLock + ".dd1"));
    EXPECT_TRUE(MyVar::click18);
    // The tap on the page sets click18 at once, but the printer moves from frame 4 to 5 only after
    // 200 ms. The wait below adds one frame to that delay.
    EXPECT_EQ(frameOf(kPrinter), 4);
    wait(200 + kTick);
    EXPECT_EQ(frameOf(kPrinter), 5);
}

TEST_F(Printer, ThePrintedPageMovesAPrinterThatIsStillShownOnly) {
    flag(lock.solved) = MyVar::click17 = true;
    openLetterLock();
    ASSERT_EQ(labelOf(kLetterLock), "a6");
    ASSERT_TRUE(tap(kLetterLock + ".dd1"));
    // Closes within the 200 ms before the printer moves on. The longer wait then lets the pending
    // move fall due with no printer on show, and the input must stay free.
    closeCloseUp("dor5");
    wait(400);
    EXPECT_TRUE(inputOn());
    openPrinter();
    EXPECT_EQ(frameOf(kPrinter), 5) << "click18 leads on to the hand card";
}

}  // namespace
