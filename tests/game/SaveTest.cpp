// Saving and continuing: the record on disk, the round trip through a relaunch, the ways of
// leaving the app, and records that were damaged before they were read back.
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "SceneFixture.h"
#include "inventory/BarItem.h"
#include "inventory/HousePaths.h"
#include "inventory/Panel.h"
#include "platform/Canvas.h"
#include "platform/RasterCache.h"

namespace {

namespace fs = std::filesystem;

// The kinds of rt::Value, in the order of its alternatives; Any for keys whose value means nothing
// after a restart (timer handles, display objects, fields never set).
enum class Kind { Null, Bool, Int, Real, Text, List, Any };
// The cast maps the index of the alternative held to the enumerator at the same position, so Kind
// must keep the order of those alternatives. One inserted in the middle on either side alone would
// shift every kind after it.
Kind kindOf(const rt::Value& v) { return static_cast<Kind>(v.v.index()); }

// A key expected in the record. Its place in the table is checked as well as its name, while its
// kind is left unchecked when it is Any.
struct RecordKey {
    const char* name;
    Kind kind;
};

// The record's keys in the order a full save first writes them: the controller's, then the numbers
// of the puzzle state.
constexpr RecordKey kTypedKeys[] = {
    {"timeCnt", Kind::Real},     {"lastFrame", Kind::Int},   {"bgSndObj", Kind::Any},   {"gid", Kind::Any},
    {"cleartimer", Kind::Any},   {"backArray", Kind::List},  {"sizingMc", Kind::Any},   {"dummymovieclip", Kind::Any},
    {"min", Kind::Text},         {"sec", Kind::Text},        {"ksk", Kind::Int},        {"objectTaken", Kind::Int},
    {"timerunss", Kind::Int},    {"subSoundObj", Kind::Any}, {"score", Kind::Int},      {"anothermov", Kind::Any},
    {"ans", Kind::Int},          {"pFrame", Kind::Any},      {"gesec", Kind::Int},      {"puzzlearry", Kind::List},
    {"arr", Kind::List},         {"sub", Kind::Int},         {"mm", Kind::Int},         {"array", Kind::List},
    {"TopCount", Kind::Real},    {"HitClip", Kind::Bool},    {"cframe", Kind::Int},     {"round1", Kind::Real},
    {"round3", Kind::Real},      {"round4", Kind::Real},     {"round2", Kind::Real},    {"symbol1", Kind::Real},
    {"symbol2", Kind::Real},     {"symbol3", Kind::Real},    {"symbol4", Kind::Real},   {"symbol5", Kind::Real},
    {"obj40Num", Kind::Real},    {"RoundCount", Kind::Real}, {"SymbolCount", Kind::Real}, {"StickCount", Kind::Real},
    {"NailCount", Kind::Real},
};
// Then the flags, every one a boolean.
constexpr const char* kFlagKeys[] = {
    "wheel_taken", "bowl_taken", "hotpot_taken", "lock1_taken", "blade_taken", "key_taken",
    "soap_taken", "soap2_taken", "blade1_taken", "purse_taken", "box_taken", "piece1_taken",
    "news_taken", "bag_taken", "tupe_taken", "stick_taken", "hook_taken", "lighter_taken",
    "green_taken", "piece2_taken", "sheet_taken", "lock2_taken", "net_taken", "mug_taken",
    "rope_taken", "lens_taken", "liquid_taken", "locks_taken", "colorbox_taken", "mag_taken",
    "piece3_taken", "tip1_taken", "tip2_taken", "zip_taken", "dryer_taken", "marker_taken",
    "juck_taken", "remote_taken", "hand_taken", "towel_taken", "clue_taken", "piece4_taken",
    "tap_taken", "pin_taken", "shamboo_taken", "soap1_taken", "towel1_taken", "spary_taken",
    "bike_taken", "machine_taken", "gum1_taken", "lighter1_taken", "stone1_taken", "stone2_taken",
    "stone3_taken", "siranj_taken", "pin1_taken", "mugs_taken", "inject_taken", "hint_taken",
    "tape_taken", "weights_taken", "tupes_taken", "symbol_taken", "wood_taken", "wood_hit", "fire_hit",
    "pot_hit", "wheels_hit", "net_hit", "key_hit", "icon_hit", "lock1_hit", "lock2_hit", "gross_hit",
    "hook_hit", "hook1_hit", "mug_hit", "stick_hit", "ropemag_hit", "news_hit", "lens_hit",
    "battery_hit", "battery1_hit", "battery2_hit", "locks_hit", "hairdry_hit", "paper_hit",
    "printer_hit", "sope_hit", "weight_hit", "waters_hit", "soap1_hit", "water1_hit", "allhit",
    "soap2_hit", "shape_hit", "samboo1_hit", "samboo2_hit", "spary_hit", "zip_hit", "wheel_hit",
    "blade_hit", "siranj_hit", "stone_hit", "stone1_hit", "stone2_hit", "stone3_hit", "usi_hit",
    "hotwater_hit", "marker_hit", "pin_hit", "watertape_hit", "piece_hit", "piece1_hit", "piece2_hit",
    "piece3_hit", "piece4_hit", "usi1_hit", "symboldone", "reach", "num1937", "hairdone", "colordone",
    "handdone", "smileydone", "reach1", "letterdone", "sun", "hint1", "hint2", "hint3", "hint4",
    "hint5", "lock1", "lock2", "tapclick", "tapclick1", "click111", "click333", "click1", "click2",
    "click3", "click4", "click5", "click6", "click7", "click8", "click9", "click10", "click11",
    "click12", "click13", "click14", "click15", "click16", "click17", "click18", "click19", "click20",
    "click21", "click22", "click23", "click24", "click25", "click26", "click27", "click28", "click29",
    "click30", "click31", "click32", "click33", "click34", "click35",
};

using Record = std::vector<std::pair<std::string, rt::Value>>;

// The fixture for all tests here. A process start is a boot() on whatever dataDir holds, so what a
// test prepares in that folder before booting is what the game finds. relaunch() ends the running
// game in the orderly way, with its save, whereas a bare boot() stands for a crash that gives the
// old process no chance to write.
struct Save : SceneFixture {
    fs::path recordFile() { return dataDir / "castles11.json"; }
    // The record as it lies on disk, read by a store of its own.
    rt::Store onDisk() { return rt::Store(dataDir, "castles11", &runtime->log); }
    // The existence test comes first, so that no store is opened when there is no file. The key
    // then tells a record written by a save from one that merely holds a few entries.
    bool savedInFull() { return fs::exists(recordFile()) && onDisk().has("timeCnt"); }

    // A process start on an empty data folder.
    void startAfresh(const std::string& architecture = "x86") {
        // Clearing the folder first keeps the record of the previous case in a loop, and any file
        // moved aside, from reaching this one.
        fs::remove_all(dataDir);
        // Set before boot(), so that the game sees the same architecture from its first moment.
        // The cases depend on it, because going to the background saves on "ARM" and not on "x86".
        fake.device->architecture = architecture;
        boot();
    }
    // A record written by hand before the game starts.
    void startWith(const Record& record) {
        // Nothing but the entries given may be in the store, since some cases are about a key
        // being absent.
        fs::remove_all(dataDir);
        {
            // The inner block ends this store's life before boot() starts the game on the same
            // folder, so the two never work on the file at once.
            rt::Store store(dataDir, "castles11", &runtime->log);
            for (auto& [key, value] : record) store.write(key, value);
            // Puts the entries on disk, which is the only way they can reach the game about to be
            // booted.
            store.flush();
        }
        // The game starts as after a relaunch, and the record is read back through its ordinary
        // loading path.
        boot();
    }
    // The continue button, pressed on the title page; the saved view is entered 200 ms later.
    void pressContinue() {
        // Frame 2 of the button is its state with a game to continue, frame 1 the state without
        // one. A failed ASSERT leaves only this helper, not the test that called it, so callers
        // that go on to inspect loaded state wrap the call in ASSERT_NO_FATAL_FAILURE.
        toTitle();
        ASSERT_EQ(clip("loadbtn")->currentFrame(), 2) << "the title page offers no continue";
        ASSERT_TRUE(tap("loadbtn"));
    }
    // Waits 250 ms, past the 200 ms the jump takes, so the saved view has been entered on return.
    // Tests that look at the values as loaded, before play goes on from them, call pressContinue()
    // instead.
    void continueGame() {
        pressContinue();
        wait(250);
    }
};

// Builds the list form in which the store keeps the bar: each id becomes a whole-number value, in
// the order given.
rt::ValueList ids(std::initializer_list<int32_t> list) { return rt::ValueList(list.begin(), list.end()); }

// Both ways of writing must give the same complete record, because after a crash the one left by a
// pickup is all there is to continue from. The comparison covers the keys, their order, their
// kinds and two values.
TEST_F(Save, APickupAndAFullSaveEachWriteTheWholeRecordInOrderWithItsKinds) {
    struct WriteCase {
        const char* what;
        std::function<void(Save&)> write;
        // The bar expected on disk after the write, the game having held only item 9 before it.
        rt::ValueList bar;
    };
    // A pickup puts its item at the front, so taking 5 with {9} in the bar gives {5, 9}. A full
    // save leaves the bar as it was.
    const WriteCase cases[] = {
        {"a pickup", [](Save& t) { t.ads().subtakeInv(5); }, ids({5, 9})},
        {"a full save", [](Save& t) { t.ads().saveFun(); }, ids({9})},
    };
    std::vector<std::string> expected;
    for (const RecordKey& k : kTypedKeys) expected.push_back(k.name);
    expected.insert(expected.end(), std::begin(kFlagKeys), std::end(kFlagKeys));
    // 41 typed keys and 175 flags. The count is checked on the tables themselves, so that an entry
    // lost or doubled in them is reported once here and not as a long difference between lists.
    ASSERT_EQ(expected.size(), 216u);
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        enter("f2");  // "lastFrame" reaches the store in memory first, on entering the view
        ads().array = {9};
        c.write(*this);

        // A second store reads the file, so values the game holds only in memory cannot make the
        // checks pass.
        rt::Store disk = onDisk();
        EXPECT_EQ(disk.keys(), expected);
        for (const RecordKey& k : kTypedKeys)
            if (k.kind != Kind::Any) {
                // A missing key falls back to an empty value, which is of no kind the table asks
                // for, so absence fails here too.
                EXPECT_EQ(kindOf(disk.read(k.name).value_or(rt::Value())), k.kind) << k.name;
            }
        for (const char* flag : kFlagKeys) EXPECT_EQ(kindOf(disk.read(flag).value_or(rt::Value())), Kind::Bool) << flag;
        // The views are numbered by frame: "main" is 4, "f1" is 5, "f2" is 6, and so on to "f6" at
        // 10, with the end page at 11.
        EXPECT_EQ(disk.read("lastFrame"), rt::Value(6));
        EXPECT_EQ(disk.read("array"), rt::Value(c.bar));
    }
}

// Sets every saved field away from its start value, relaunches, and compares twice: straight after
// the press, while the loaded values are untouched by play, and again once the view has been
// entered.
TEST_F(Save, EveryFieldOfTheRecordComesBackAfterARelaunch) {
    enter("f2");
    // Each family away from its start values, each counter at the most the game gives it. All
    // flags but the last lock's, with which the game is over and continues on its end page (that
    // flag's way through the record is the finished game's test below).
    for (const MyVar::Field& f : MyVar::puzzleFlags()) *f.boolean = f.boolean != &MyVar::handdone;
    // The most is used because loading cuts larger counts down. Anything above it would come back
    // changed and fail for the wrong reason.
    for (const MyVar::Field& f : MyVar::counters()) *f.number = f.most;
    // Hotspot 3 exists in "f2", which has five. A number the view lacks would be read back as no
    // close-up at all.
    MyVar::TopCount = 3;
    MyVar::HitClip = true;
    // These live only while the app runs.
    for (const MyVar::Field& f : MyVar::shellFlags())
        if (f.boolean != &MyVar::HitClip) *f.boolean = true;
    Ads& saved = ads();
    saved.timeCnt = 123.5;
    // 754 seconds are 12 times 60 plus 34, which agrees with the texts "12" and "34" set below.
    // Texts that disagree with the seconds are replaced on loading, so the three must be changed
    // together.
    saved.timerunss = 754;
    saved.min = "12";
    saved.sec = "34";
    // 7 times 754, the same proportion as 210 points at 30 seconds in the sound record further
    // down.
    saved.score = 5278;
    saved.drag().restorePressedItem(42);
    // Holds both ends of the valid range, 1 and 70, and is deliberately unsorted, so that a load
    // that ordered the items or cut the range short would show.
    saved.array = {70, 9, 1, 36};
    // The fields point at the live counters, which loading writes to. Only copies taken now can
    // tell what was saved.
    std::vector<double> counters;
    for (const MyVar::Field& f : MyVar::counters()) counters.push_back(*f.number);

    // Ends the process through its exit event, which makes the full save this test depends on.
    // With boot() instead there would be no record, as nothing was picked up.
    relaunch();
    // Stops before the 200 ms jump. A failure inside ends the test here, since the comparisons
    // below would otherwise all fail for want of a loaded game.
    ASSERT_NO_FATAL_FAILURE(pressContinue());

    for (const MyVar::Field& f : MyVar::puzzleFlags()) EXPECT_EQ(*f.boolean, f.boolean != &MyVar::handdone) << f.name;
    size_t i = 0;
    for (const MyVar::Field& f : MyVar::counters()) EXPECT_EQ(*f.number, counters[i++]) << f.name;
    // These flags were set before the relaunch, so finding them false shows that they start anew
    // and that nothing carried them over. HitClip is left out because, alone among them, it is in
    // the record.
    for (const MyVar::Field& f : MyVar::shellFlags())
        if (f.boolean != &MyVar::HitClip) {
            EXPECT_FALSE(*f.boolean) << f.name << " is not in the record";
        }
    EXPECT_EQ(MyVar::TopCount, 3);
    EXPECT_TRUE(MyVar::HitClip);
    EXPECT_EQ(MyVar::lastFrame, 6);
    // Fetched again after the relaunch; the reference taken before it belongs to the game that
    // ended.
    Ads& loaded = ads();
    EXPECT_EQ(loaded.timeCnt, 123.5);
    EXPECT_EQ(loaded.timerunss, 754);
    EXPECT_EQ(loaded.min, "12");
    EXPECT_EQ(loaded.sec, "34");
    EXPECT_EQ(loaded.score, 5278);
    EXPECT_EQ(loaded.drag().pressedItem(), 42);
    EXPECT_EQ(loaded.array, (std::vector<int>{70, 9, 1, 36}));
    EXPECT_FALSE(loaded.once) << "a continued game runs the set-up of play";

    // Lets the jump happen. Entering the view is what sets `once`, reopens the close-up and shows
    // the clock.
    wait(250);
    EXPECT_EQ(ads().currentLabel(), "f2");
    EXPECT_TRUE(ads().once);
    EXPECT_EQ(hotspot(3)->currentFrame(), 2) << "the saved close-up is open again";
    EXPECT_EQ(dynamic_cast<rt::TextField*>(find("timer_txt"))->text(), "12:34");
}

struct ContinueCase {
    const char* what;
    std::function<void(Save&)> play;  // from a first start to the moment the process ends
    const char* continuesAt;          // null: the title page offers nothing to continue
};

// A game left in "f3", then Play pressed over it and its question answered, then left again.
std::function<void(Save&)> answeringPlay(const std::string& answer) {
    // The answer is captured by value, as the returned function runs long after the argument is
    // gone. The first relaunch leaves a saved "f3" for Play to ask about. After "confirm_yes"
    // nothing may be left to continue, and after "confirm_no" the old game must still be there.
    return [answer](Save& t) {
        t.enter("f3");
        t.relaunch();
        t.toTitle();
        ASSERT_TRUE(t.tap("play_btn"));
        ASSERT_TRUE(t.tap("confirm_new." + answer));
        t.relaunch();
    };
}

// Each case plays from an empty folder to the end of a process, then the title page of the next
// one is examined. The cases tell an orderly end, which saves, from a crash, which keeps only what
// was already written.
TEST_F(Save, TheTitlePageOffersToContinueExactlyWhatReachedTheDisk) {
    const ContinueCase cases[] = {
        {"first start", [](Save&) {}, nullptr},
        {"left during a game", [](Save& t) { t.enter("f3"); t.relaunch(); }, "f3"},
        {"left on the end page",
         [](Save& t) {
             // The end page is entered directly here, so the flag that marks the game as finished
             // has to be set by hand to match it.
             t.enter("f4");
             MyVar::handdone = true;  // the last lock, which opens the front door
             t.ads().gotoAndStop("finalpages");
             t.relaunch();
         },
         "finalpages"},
        {"ended by a crash after a pickup",
         [](Save& t) {
             // The pickup itself writes the whole record, so although boot() gives no chance to
             // save, "f1" can be continued. The next case has no pickup and so nothing to offer.
             t.enter("f1");
             t.ads().subtakeInv(5);
             t.wait(1500);
             t.boot();
         },
         "f1"},
        {"ended by a crash before any pickup", [](Save& t) { t.enter("f1"); t.boot(); }, nullptr},
        {"a new game confirmed on the title page, then left", answeringPlay("confirm_yes"), nullptr},
        {"a new game declined on the title page, then left", answeringPlay("confirm_no"), "f3"},
        {"again pressed on the end page, then left",
         [](Save& t) {
             // This game was never saved before "again" is pressed, and the relaunch that follows
             // must not save it either.
             t.enter("f2");
             t.ads().gotoAndStop("finalpages");
             ASSERT_TRUE(t.tap("again_btn"));
             t.relaunch();
         },
         nullptr},
    };
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        c.play(*this);
        toTitle();
        auto* load = clip("loadbtn");
        // With nothing to continue, the button must look inactive and also do nothing. The result
        // of the tap is ignored, and the 500 ms outlast the 200 ms of a jump, so one wrongly
        // started would be seen.
        if (!c.continuesAt) {
            EXPECT_EQ(load->currentFrame(), 1);
            EXPECT_FALSE(load->useHandCursor && load->buttonMode);
            tap("loadbtn");
            wait(500);
            EXPECT_EQ(ads().currentLabel(), "playpage");
            continue;
        }
        EXPECT_EQ(load->currentFrame(), 2);
        EXPECT_TRUE(load->visible() && load->buttonMode && load->useHandCursor);
        ASSERT_TRUE(tap("loadbtn"));
        // 150 ms is short of the 200 ms delay; the further 100 ms below bring the total to 250,
        // past it.
        wait(150);
        EXPECT_EQ(ads().currentLabel(), "playpage") << "the jump waits 200 ms";
        wait(100);
        EXPECT_EQ(ads().currentLabel(), c.continuesAt);
        // Both sides are booleans: play time must be running in an ordinary view and stopped on
        // the end page.
        EXPECT_EQ(ads().gametimeStart, std::string(c.continuesAt) != "finalpages") << "a finished game is not in play";
    }
}

// The escape begins when the front door opens; a game left after that has nothing more to play,
// so Continue shows its end page with its score, and the again button starts afresh from there.
TEST_F(Save, AFinishedGameContinuesOnItsEndPage) {
    // The delay after the door starts to open picks the moment of leaving: 500 ms falls within the
    // opening, 3000 ms after the end page has come. Both must continue in the same place.
    struct Case {
        const char* left;
        double afterTheDoorStarts;
    };
    for (Case c : {Case{"while the front door opens", 500}, {"on the end page", 3000}}) {
        SCOPED_TRACE(c.left);
        startAfresh();
        enter("f4");
        // Four seconds of play give the clock something to count, as the score must be above zero
        // for its return to prove anything.
        wait(4000);
        MyVar::handdone = true;
        ASSERT_TRUE(open(7));
        ASSERT_TRUE(back());  // closing a close-up with the hand lock solved opens the front door
        wait(c.afterTheDoorStarts);
        // Read before the relaunch, once the game is finished. The end page of the next process
        // has to show this very number.
        const int score = ads().score;
        ASSERT_GT(score, 0);
        relaunch();
        // Counted after the relaunch, so that banners of the earlier game do not matter. The span
        // measured covers the title page and the continuing.
        int banners = fake.ads->count("showBanner");
        continueGame();
        EXPECT_EQ(ads().currentLabel(), "finalpages");
        EXPECT_EQ(dynamic_cast<rt::TextField*>(find("total_txt"))->text(), std::to_string(score));
        EXPECT_FALSE(ads().gametimeStart);
        EXPECT_FALSE(runtime->clock.timers.active(ads().tInt)) << "no ad countdown on the end page";
        EXPECT_EQ(fake.ads->count("showBanner"), banners) << "no banner on the end page";
        // Starting again must also withdraw the finished game, so the title page reached has its
        // continue button back on frame 1.
        ASSERT_TRUE(tap("again_btn"));
        EXPECT_EQ(ads().currentLabel(), "playpage");
        EXPECT_EQ(clip("loadbtn")->currentFrame(), 1);
    }
}

// One way of leaving, the architecture it is tried on, and whether it must write a game that is in
// play. The same action is repeated on pages where it must write nothing.
struct LeavingCase {
    const char* how;
    const char* architecture;
    std::function<void(Save&)> leave;
    bool savesAGameInPlay;
};

// One run of the game is left three times, on the title page, on the instructions and in the first
// view. This works because leaving is only an event or a call to the fake device here, and the
// game carries on afterwards.
TEST_F(Save, LeavingTheAppSavesTheWholeGameOnlyWhileOneIsInPlay) {
    const LeavingCase cases[] = {
        {"to the background on ARM", "ARM",
         [](Save& t) { t.runtime->dispatchAppEvent(rt::EventType::Deactivate); }, true},
        {"to the background elsewhere", "x86",
         [](Save& t) { t.runtime->dispatchAppEvent(rt::EventType::Deactivate); }, false},
        {"through the exit button", "x86",
         [](Save& t) {
             // The count is compared with its value before the call, since this action runs three
             // times in one case.
             int exits = t.fake.device->count("exit");
             t.ads().nExitFun();
             EXPECT_EQ(t.fake.device->count("exit"), exits + 1);
         },
         true},
        {"by closing the window", "x86", [](Save& t) { t.runtime->dispatchAppEvent(rt::EventType::Exiting); }, true},
        {"through the button that leaves without saving", "x86",
         [](Save& t) {
             // Has to be set before the event, as the exit handler decides by it whether to save.
             t.ads().leavingWithoutSave = true;
             t.runtime->dispatchAppEvent(rt::EventType::Exiting);
         },
         false},
    };
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(c.how);
        startAfresh(c.architecture);
        toTitle();
        c.leave(*this);
        // Checks for any file at all, which is stricter than savedInFull(): outside play not even
        // a partial record may appear.
        EXPECT_FALSE(fs::exists(recordFile())) << "on the title page";
        ASSERT_TRUE(tap("play_btn"));
        c.leave(*this);
        EXPECT_FALSE(fs::exists(recordFile())) << "on the instructions page";
        ASSERT_TRUE(tap("next_btns"));
        // The set-up of play runs shortly after the view is entered. The check of `once` makes
        // sure that the last leaving really happens during a game.
        wait(20);
        ASSERT_TRUE(ads().once);
        c.leave(*this);
        EXPECT_EQ(savedInFull(), c.savesAGameInPlay) << "in the first view";
    }
}

// Going to the background on ARM must save the open close-up as well as the view, since the system
// may end the process there without an exit event.
TEST_F(Save, ACloseUpOpenWhenTheAppWentToTheBackgroundIsOpenAfterACrash) {
    startAfresh("ARM");
    enter("f4");
    ASSERT_TRUE(open(6));
    runtime->dispatchAppEvent(rt::EventType::Deactivate);
    boot();  // no Exiting: only the save made on the way to the background counts
    continueGame();
    ASSERT_EQ(ads().currentLabel(), "f4");
    EXPECT_EQ(hotspot(6)->currentFrame(), 2);
    EXPECT_EQ(MyVar::TopCount, 6);
    EXPECT_TRUE(MyVar::HitClip);
    // Without its back button the reopened close-up could not be closed.
    EXPECT_TRUE(find(backPath())->visible());
}

// Checks that what the bar shows is rebuilt from the record: each item's place, the count written
// on item 9, and the pieces lying on the board, item 69.
TEST_F(Save, TheBarComesBackInItsOrderWithItsCountAndTheBoardsPieces) {
    enter("main");
    // Every pickup goes to the front, so taking 9, 69, 5 and 36 leaves 36, 5, 69, 9.
    for (int id : {9, 69, 5, 36}) {
        ads().subtakeInv(id);
        wait(1500);
    }
    MyVar::RoundCount = 2;
    MyVar::obj40Num = 1;
    // The board's pieces are not stored in the bar. They follow these flags, so only "d2" and "d4"
    // may be visible after continuing.
    MyVar::piece2_hit = MyVar::piece4_hit = true;
    relaunch();
    continueGame();

    const std::vector<int> order{36, 5, 69, 9};
    ASSERT_EQ(ads().array, order);
    // The index in the array is the index of the slot, counted from 0: item 36 belongs at marker 0
    // and item 9 at marker 3.
    for (size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE("md" + std::to_string(order[k]));
        auto* item = ads().barItem(order[k]);
        auto* slot = ads().slotMarker(static_cast<int>(k));
        EXPECT_DOUBLE_EQ(item->x(), slot->x());
        EXPECT_DOUBLE_EQ(item->y(), slot->y());
        EXPECT_TRUE(item->visible());
    }
    EXPECT_EQ(ads().barItem(9)->getChild<rt::TextField>("gtxt")->text(), "2");
    auto* board = ads().barItem(69);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(board->getChildByName("d" + std::to_string(k))->visible(), k == 2 || k == 4) << "d" << k;
}

// Frames as a 60 Hz display draws them.
void drawFrames(rt::Runtime& runtime, rt::Canvas& canvas, int n) {
    // Time advances before each drawing, so a frame shows the state after its step. 30 frames make
    // half a second and 90 make one and a half.
    for (int i = 0; i < n; ++i) {
        runtime.advance(1000.0 / 60);
        canvas.render(runtime.stage());
    }
}

// Nothing a continued bar shows is rasterised in the frame that first shows it: neither the items
// the bar scrolls to nor, after a flight has left the flying item at another size than the bar's,
// the item a press puts on it.
TEST_F(Save, AContinuedBarsItemsAreRasterisedBeforeAFrameShowsThem) {
    // Twelve items, more than the bar shows at once, so that reaching the last one needs
    // scrolling.
    startWith({{"timeCnt", 250.5}, {"lastFrame", 5}, {"array", ids({11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})}});
    continueGame();
    rt::Canvas canvas(runtime->library, 800, 480);
    auto frames = [&](int n) { drawFrames(*runtime, canvas, n); };
    // Adds up the images made for items 11 to 22 only. The total grows when one of them is
    // rasterised at a new size, which is how a late rasterisation is noticed.
    auto rasters = [&] {
        size_t n = 0;
        for (int id = 11; id <= 22; ++id)
            n += runtime->library.loadedPicture("items/" + std::to_string(id) + ".svg")->raster().imageCount();
        return n;
    };
    // Gives the game these frames to prepare its images. The baseline is taken after them, so the
    // work done ahead is allowed and anything later is not.
    frames(20);
    size_t before = rasters();
    ads().showInBar(22);
    frames(30);
    EXPECT_EQ(rasters(), before) << "the bar scrolled to items it had not drawn";

    // Item 30 is outside the range counted, so its own images do not disturb the total; it is
    // there to leave the flying item at another size.
    ads().subtakeInv(30);
    frames(90);
    // Taken anew, because the flight may have caused images that are not this check's concern.
    before = rasters();
    ASSERT_TRUE(press(12));
    ASSERT_NE(stage().dragged(), nullptr);
    // A single frame, as the one that first shows the dragged item is the one that must find its
    // image ready.
    frames(1);
    EXPECT_EQ(rasters(), before) << "the first drag frame drew the item at the flying item's size";
}

// Rasters made so far of all the pictures the content's clips show.
size_t rastersMade(const rt::Library& library) {
    // Clips share pictures, and a picture may appear in several spans. The set makes each count
    // once, so the sum is the number of images in existence.
    std::set<const rt::PictureAsset*> counted;
    size_t made = 0;
    for (const auto& [name, def] : library.clips())
        for (const auto& layer : def->layers)
            for (const auto& span : layer.spans)
                if (span.picture && counted.insert(span.picture.get()).second) made += span.picture->raster().imageCount();
    return made;
}

// A press on a continued bar's item that opens the close-up panel shows its page, the page's
// pictures and the panel's own, without rasterising any of them in that frame.
TEST_F(Save, AContinuedBarsItemOpensItsPageOfThePanelWithoutRasterising) {
    // Takes its item from the game's own table, not a fixed id. It must open from the closed panel
    // and must not need an empty board, so that one press is enough.
    auto opensFromClosed = std::find_if(examinableItems().begin(), examinableItems().end(), [](const Examinable& e) {
        return !e.onlyOnEmptyBoard && std::find(e.opensFrom.begin(), e.opensFrom.end(), ItemPanel::kClosed) != e.opensFrom.end();
    });
    // Guards the dereference below, and reports a table in which no item qualifies.
    ASSERT_NE(opensFromClosed, examinableItems().end());
    const int item = opensFromClosed->item;
    startWith({{"timeCnt", 250.5}, {"lastFrame", 5}, {"array", ids({item, 11})}});
    continueGame();
    rt::Canvas canvas(runtime->library, 1096, 658);
    auto frames = [&](int n) { drawFrames(*runtime, canvas, n); };
    // One second of frames in which the pages that the items in the bar can open may be rasterised
    // ahead.
    frames(60);
    size_t before = rastersMade(runtime->library);
    ASSERT_TRUE(press(item));
    // Confirms that the press opened the expected page; without that, an unchanged count would
    // prove nothing.
    ASSERT_EQ(ads().child("panel")->currentFrame(), opensFromClosed->page);
    frames(1);
    EXPECT_EQ(rastersMade(runtime->library), before) << "the panel's page was rasterised as it opened";
}

// A record as a hand or a fault may leave it; each case changes one thing of a sound record.
struct DamagedCase {
    const char* what;
    std::function<void(Record&)> damage;
    std::function<void(Save&)> expect;  // right after loading; null: nothing is offered to continue
};

// Replaces a value in place, or appends the key if it is new. A key therefore never occurs twice
// in a record built here, and its place stays the same.
void setKey(Record& r, const std::string& key, rt::Value value) {
    for (auto& entry : r)
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    r.emplace_back(key, std::move(value));
}
void dropKey(Record& r, const std::string& key) {
    std::erase_if(r, [&](auto& entry) { return entry.first == key; });
}
// The function returned owns copies of the key and the value, so the table of cases can hold it
// after the arguments are gone. The helpers below work the same way.
auto set(std::string key, rt::Value value) {
    return [key, value](Record& r) { setKey(r, key, value); };
}
auto absent(std::string key) {
    return [key](Record& r) { dropKey(r, key); };
}
// A close-up k saved in the view of frame `frame`.
auto closeUp(int frame, double k) {
    // Writes all three keys together, because whether a hotspot number is valid depends on the
    // view: 7 is the last in "f3", while "f5" has only 4.
    return [frame, k](Record& r) {
        setKey(r, "lastFrame", frame);
        setKey(r, "TopCount", k);
        setKey(r, "HitClip", true);
    };
}
// A TopCount of 0 means that no close-up is open, and HitClip must always agree with it. On
// loading the number decides: HitClip alone gives 0 and false, while 3 with HitClip false gives 3
// and true.
auto closeUpIs(double k) {
    return [k](Save&) {
        EXPECT_EQ(MyVar::TopCount, k);
        EXPECT_EQ(MyVar::HitClip, k != 0);
    };
}
auto barIs(std::vector<int> ids) {
    return [ids](Save& t) { EXPECT_EQ(t.ads().array, ids); };
}
auto lastFrameIs(int frame) {
    return [frame](Save&) { EXPECT_EQ(MyVar::lastFrame, frame); };
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// A record is refused only when its view cannot be determined. Any other fault is mended by
// itself: bad items are dropped, numbers are brought into range, and the rest of the game is kept.
TEST_F(Save, ADamagedRecordLoadsAsASoundGameOrNotAtAll) {
    const Record sound{
        {"timeCnt", 250.5}, {"lastFrame", 5},       {"array", ids({5, 7})}, {"timerunss", 30}, {"score", 210},
        {"TopCount", 0.0},  {"HitClip", false},     {"RoundCount", 2.0},    {"obj40Num", 1.0}, {"wood_taken", true},
    };
    // In the bar's mixed list, 0, 71 and -3 are out of range, 2.5 is not whole, text, the empty
    // value and the nested list are no numbers, and the second 5 and 7 are repeats. What is left,
    // in order, is 5, 7, 70, 1.
    const DamagedCase cases[] = {
        {"nothing damaged", [](Record&) {},
         [](Save& t) {
             EXPECT_EQ(t.ads().timeCnt, 250.5);
             EXPECT_EQ(MyVar::RoundCount, 2);
             EXPECT_TRUE(MyVar::wood_taken);
         }},
        // "lastFrame" must name a view.
        {"lastFrame 3, the instructions", set("lastFrame", 3), nullptr},
        {"lastFrame 11, the end page", set("lastFrame", 11), nullptr},
        {"lastFrame 0", set("lastFrame", 0), nullptr},
        {"lastFrame negative", set("lastFrame", -4), nullptr},
        {"lastFrame with a fraction", set("lastFrame", 5.5), nullptr},
        {"lastFrame as text", set("lastFrame", "5"), nullptr},
        {"lastFrame absent", absent("lastFrame"), nullptr},
        {"lastFrame 4, the first view", set("lastFrame", 4), lastFrameIs(4)},
        {"lastFrame 10, the last view", set("lastFrame", 10), lastFrameIs(10)},
        {"lastFrame as a whole real", set("lastFrame", 7.0), lastFrameIs(7)},
        // "array" holds each item at most once.
        {"items out of range, repeated or not whole",
         set("array", rt::ValueList{0, 71, 5, 5, -3, 7, "x", 2.5, 70, rt::Value(), 1, ids({3}), 7}),
         barIs({5, 7, 70, 1})},
        {"array not a list", set("array", 5), barIs({})},
        {"array absent", absent("array"), barIs({})},
        // "TopCount" must name a hotspot of the saved view.
        {"the last hotspot of main", closeUp(4, 7), closeUpIs(7)},
        {"past the hotspots of main", closeUp(4, 8), closeUpIs(0)},
        {"the eighth hotspot of f1", closeUp(5, 8), closeUpIs(8)},
        {"past the hotspots of f2", closeUp(6, 6), closeUpIs(0)},
        {"the last hotspot of f3", closeUp(7, 7), closeUpIs(7)},
        {"the last hotspot of f4", closeUp(8, 7), closeUpIs(7)},
        {"the last hotspot of f5", closeUp(9, 4), closeUpIs(4)},
        {"past the hotspots of f5", closeUp(9, 5), closeUpIs(0)},
        {"any hotspot in f6", closeUp(10, 1), closeUpIs(0)},
        {"a hotspot with a fraction", closeUp(5, 2.5), closeUpIs(0)},
        {"a hotspot below 1", closeUp(5, -1), closeUpIs(0)},
        {"a hotspot not a number", closeUp(5, NaN), closeUpIs(0)},
        {"HitClip without a hotspot", set("HitClip", true), closeUpIs(0)},
        {"a hotspot without HitClip", set("TopCount", 3.0), closeUpIs(3)},
        // Reals that are absent or not numbers read as 0; the ad countdown then starts afresh.
        {"a counter not a number", set("RoundCount", NaN), [](Save&) { EXPECT_EQ(MyVar::RoundCount, 0); }},
        {"a counter infinite", set("RoundCount", Inf), [](Save&) { EXPECT_EQ(MyVar::RoundCount, 0); }},
        {"a counter as text", set("RoundCount", "2"), [](Save&) { EXPECT_EQ(MyVar::RoundCount, 0); }},
        {"a counter absent", absent("obj40Num"), [](Save&) { EXPECT_EQ(MyVar::obj40Num, 0); }},
        {"timeCnt absent", absent("timeCnt"), [](Save& t) { EXPECT_EQ(t.ads().timeCnt, 600); }},
        {"timeCnt not a number", set("timeCnt", NaN), [](Save& t) { EXPECT_EQ(t.ads().timeCnt, 600); }},
        {"timeCnt past a full countdown", set("timeCnt", 1e9), [](Save& t) { EXPECT_EQ(t.ads().timeCnt, 600); }},
        {"a flag not a boolean", set("wood_taken", 1), [](Save&) { EXPECT_FALSE(MyVar::wood_taken); }},
        {"score and seconds negative",
         [](Record& r) {
             setKey(r, "score", -70);
             setKey(r, "timerunss", -10);
         },
         [](Save& t) {
             EXPECT_EQ(t.ads().score, 0);
             EXPECT_EQ(t.ads().timerunss, 0);
         }},
        {"once set in the record", set("once", true), [](Save& t) { EXPECT_FALSE(t.ads().once); }},
        // Numbers come back within what the game reaches, so that counting on from them cannot overflow.
        {"seconds and score at the 32-bit limit",
         [](Record& r) {
             setKey(r, "timerunss", std::numeric_limits<int32_t>::max());
             setKey(r, "score", std::numeric_limits<int32_t>::max());
         },
         [](Save& t) {
             // The score's limit follows from that of the seconds, so a clock at its most and a
             // score at its most still belong together.
             EXPECT_EQ(t.ads().timerunss, Ads::kMostSeconds);
             EXPECT_EQ(t.ads().score, Ads::kMostSeconds * Ads::kPointsPerSecond);
         }},
        {"seconds and score as vast reals",
         [](Record& r) {
             setKey(r, "timerunss", 1e300);
             setKey(r, "score", 1e300);
         },
         [](Save& t) {
             EXPECT_EQ(t.ads().timerunss, Ads::kMostSeconds);
             EXPECT_EQ(t.ads().score, Ads::kMostSeconds * Ads::kPointsPerSecond);
         }},
        {"clock texts that are not the seconds'",
         [](Record& r) {
             // The sound record has 30 seconds, so whatever the texts say the clock must read
             // "00:30"; 5000 digits must not survive into the next save.
             setKey(r, "min", std::string(5000, '9'));
             setKey(r, "sec", "x");
         },
         [](Save& t) { EXPECT_EQ(t.ads().min + ":" + t.ads().sec, "00:30"); }},
        {"a counted item's count of 1e300", set("RoundCount", 1e300), [](Save&) { EXPECT_EQ(MyVar::RoundCount, 2); }},
        {"counters past what the game gives them",
         [](Record& r) {
             setKey(r, "round1", 5.0);
             setKey(r, "round3", 1.0);
             setKey(r, "obj40Num", -1.0);
             setKey(r, "RoundCount", 1.5);
             setKey(r, "NailCount", 3.0);
         },
         [](Save&) {
             // The limit differs from counter to counter: round1 comes down from 5 to 1, but
             // round3 from 1 to 0. A negative count becomes 0, and 1.5 loses its fraction.
             EXPECT_EQ(MyVar::round1, 1);
             EXPECT_EQ(MyVar::round3, 0);
             EXPECT_EQ(MyVar::obj40Num, 0);
             EXPECT_EQ(MyVar::RoundCount, 1);
             EXPECT_EQ(MyVar::NailCount, 0);
         }},
        {"the pressed item out of range", set("ans", 1e9), [](Save& t) { EXPECT_EQ(t.ads().drag().pressedItem(), 70); }},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that damages do not add up from one to the next.
        Record record = sound;
        c.damage(record);
        startWith(record);
        toTitle();
        if (!c.expect) {
            EXPECT_EQ(clip("loadbtn")->currentFrame(), 1);
            continue;
        }
        // Stops the loop if continuing fails, as the expectations read state that only a loaded
        // game has.
        ASSERT_NO_FATAL_FAILURE(pressContinue());
        // Runs before the jump, while the values are as loaded and the clock has not yet counted
        // on from them.
        c.expect(*this);
        wait(250);
        EXPECT_EQ(ads().currentFrame(), MyVar::lastFrame) << "the saved view";
        EXPECT_TRUE(ads().once) << "the set-up of play ran";
        // With no close-up open TopCount is 0, and there is no hotspot of that number to look up.
        if (!MyVar::HitClip) continue;
        EXPECT_EQ(hotspot(static_cast<int>(MyVar::TopCount))->currentFrame(), 2) << "the close-up is open";
    }
}

// Starts one second below the limit and plays for over three. Without the limit the score would
// grow by about three seconds' points; it must grow by one.
TEST_F(Save, TheClockAndTheScoreStopAtTheirLimit) {
    startWith({{"lastFrame", 5}, {"timerunss", Ads::kMostSeconds - 1}, {"score", 0}});
    continueGame();
    wait(3500);
    EXPECT_EQ(ads().timerunss, Ads::kMostSeconds);
    EXPECT_EQ(ads().score, Ads::kPointsPerSecond) << "one second counted, then the clock stood";
    EXPECT_EQ(ads().min + ":" + ads().sec, Ads::clockText(Ads::kMostSeconds));
}

TEST_F(Save, JunkInTheListsNothingReadsIsGoneAtTheNextSave) {
    // Four characters 20000 times are 80000 bytes for each list before any punctuation, far above
    // the 10000 allowed for the whole file after the save.
    const rt::ValueList junk(20000, rt::Value("junk"));
    startWith({{"lastFrame", 5}, {"backArray", junk}, {"puzzlearry", junk}, {"arr", junk}, {"ksk", 9}});
    continueGame();
    ads().saveFun();
    rt::Store disk = onDisk();
    for (const char* list : {"backArray", "puzzlearry", "arr"})
        EXPECT_EQ(disk.read(list), rt::Value(rt::ValueList{})) << list;
    // The 9 put in the record must have given way to 0, so this number, too, is not carried from
    // save to save.
    EXPECT_EQ(disk.read("ksk"), rt::Value(0));
    EXPECT_LT(fs::file_size(recordFile()), 10000u);
}

// A process killed without its exit event: the game continues as it stood at the last write that
// reached the disk, with the bar and the house agreeing.
struct KilledCase {
    const char* what;
    std::function<void(Save&)> play;  // after taking the wood in "main"
    // Tells which write the game went back to. Where it is false, the wood must be in the bar and
    // its use undone, even if it had been used before the kill.
    bool woodUsed;
    const char* view;
};

// The flag and the bar must come from the same write. If only one of them went back, the wood
// would be lost or could be used twice.
TEST_F(Save, AGameKilledAfterAPickupContinuesWithTheItemTakenOnce) {
    const KilledCase cases[] = {
        {"killed right after the pickup", [](Save&) {}, false, "main"},
        {"killed after putting the wood on the grate",
         [](Save& t) {
             ASSERT_TRUE(t.open(1));
             ASSERT_TRUE(t.drop(70, house::closeUpObject("dor1", 1) + "." + house::kDropArea));
             t.wait(500);
             // Makes sure that the use took effect before the kill, so that its absence afterwards
             // is due to the record.
             ASSERT_TRUE(MyVar::wood_hit);
         },
         false, "main"},
        {"killed in the next view", [](Save& t) { t.ads().gotoAndStop("f1"); t.wait(20); }, false, "main"},
        {"killed after leaving for the background on ARM and coming back",
         [](Save& t) {
             ASSERT_TRUE(t.open(1));
             ASSERT_TRUE(t.drop(70, house::closeUpObject("dor1", 1) + "." + house::kDropArea));
             t.wait(500);
             // On ARM this saves in full, after the use. It is therefore the one case that
             // continues with the wood used and the bar empty.
             t.runtime->dispatchAppEvent(rt::EventType::Deactivate);
             t.runtime->dispatchAppEvent(rt::EventType::Activate);
         },
         true, "main"},
    };
    for (const KilledCase& c : cases) {
        SCOPED_TRACE(c.what);
        // ARM for all cases, because the last one relies on the save made on the way to the
        // background.
        startAfresh("ARM");
        toNewGame();
        ASSERT_TRUE(tap(house::roomObject("dor1", "wood")));
        wait(1500);
        ASSERT_TRUE(MyVar::wood_taken);
        c.play(*this);
        // Starts the next process without an exit event, so nothing since the last write is saved.
        boot();
        continueGame();
        EXPECT_EQ(ads().currentLabel(), c.view);
        EXPECT_TRUE(MyVar::wood_taken);
        EXPECT_EQ(MyVar::wood_hit, c.woodUsed);
        EXPECT_EQ(ads().array, c.woodUsed ? std::vector<int>{} : std::vector<int>{70});
        EXPECT_FALSE(find(house::roomObject("dor1", "wood"))->visible()) << "the wood lies in the room as well";
    }
}

// The texts are an empty file, a record cut short, plain text, a key given twice, and a number
// beyond 32 bits. Each is treated as unreadable as a whole, and none of its entries is used.
TEST_F(Save, ARecordThatCannotBeReadIsMovedAsideAndOffersNoContinue) {
    const char* unreadable[] = {
        "",
        "{\"entries\": [[\"lastFrame\", 5], [\"array\", [5",
        "not a record at all",
        "{\"entries\": [[\"lastFrame\", 5], [\"lastFrame\", 6]]}",
        "{\"entries\": [[\"lastFrame\", 99999999999]]}",
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        // Removes the file moved aside in the previous round as well, so that each round can
        // expect the suffix "damaged-1".
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before boot() reads it.
        std::ofstream(recordFile()) << text;
        boot();
        toTitle();
        EXPECT_EQ(clip("loadbtn")->currentFrame(), 1);
        // The record must be gone from its own name and kept under the other: a new game can then
        // save normally, and the old contents are not destroyed.
        EXPECT_FALSE(fs::exists(recordFile()));
        EXPECT_TRUE(fs::exists(dataDir / "castles11.json.damaged-1"));
    }
}

}  // namespace
