/*
 * Checks what a store writes to disk, what it reads back and how it behaves when the file or
 * folder is not as it should be. Most tests write through one store, flush it and then open
 * another on the same record, so the values compared have been through the file and not just
 * through memory. Damage and obstacles are planted directly in the test's own folder, and the log
 * shared by its stores shows whether the trouble was reported. The last test covers the typed
 * readers of a single value and touches no file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "SameValue.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, just as an empty file does. Binary mode
// keeps the bytes exact for comparison.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces whatever the file held. The stream closes on return, so a store opened next sees the
// bytes. A failed open is silent, which the read-only folder test relies on for its probe.
void spit(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Matches a part of a line, so the tests fix only the telling words of a message and not its whole
// text.
bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Gives each test an empty folder and a quiet log. The stores hold the log's address, so they must
// not outlive the fixture.
struct StoreSuite : ::testing::Test {
    fs::path dir;
    rt::Log log;

    StoreSuite() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep test programs running at the same time out
        // of each other's folders.
        dir = fs::temp_directory_path() /
              ("store-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        // Process ids are used again, so a folder left by an earlier run that was cut short may
        // carry the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.setQuiet(true);
    }
    ~StoreSuite() override {
        std::error_code ec;
        // The read-only test takes the write permission away, and without it the folder's entries
        // could not be deleted. The error code overloads keep the destructor from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Every call builds a separate store that loads the record from disk, so open() in the middle
    // of a test shows what the file holds, whatever an earlier store has in memory.
    rt::Store open(const std::string& name = "castles11") { return rt::Store(dir, name, &log); }
    fs::path recordFile(const std::string& name = "castles11") const { return dir / (name + ".json"); }
};

struct RoundTripCase {
    // Serves as the key as well as the label in failures, so it must differ from case to case or
    // the size check would fail.
    const char* what;
    rt::Value value;
};

TEST_F(StoreSuite, EveryKindOfValueComesBackExactlyInAFreshStore) {
    const double inf = std::numeric_limits<double>::infinity();
    const RoundTripCase cases[] = {
        {"null", rt::Value()},
        {"true", rt::Value(true)},
        {"false", rt::Value(false)},
        {"zero int", rt::Value(int32_t(0))},
        {"negative int", rt::Value(int32_t(-7))},
        {"smallest int", rt::Value(std::numeric_limits<int32_t>::min())},
        {"largest int", rt::Value(std::numeric_limits<int32_t>::max())},
        {"whole real stays real", rt::Value(5.0)},
        {"negative zero", rt::Value(-0.0)},
        {"tenth", rt::Value(0.1)},
        {"third", rt::Value(1.0 / 3)},
        {"largest real", rt::Value(std::numeric_limits<double>::max())},
        {"subnormal real", rt::Value(std::numeric_limits<double>::denorm_min())},
        {"infinity", rt::Value(inf)},
        {"minus infinity", rt::Value(-inf)},
        {"not a number", rt::Value(std::numeric_limits<double>::quiet_NaN())},
        {"empty text", rt::Value("")},
        {"text with quotes, escapes and UTF-8", rt::Value("say \"hi\"\\\n\t\xC3\xA9\xE2\x82\xAC")},
        {"text with a NUL byte", rt::Value(std::string("a\0b", 3))},
        {"text that looks like a tagged real", rt::Value("{\"real\": 5}")},
        {"empty list", rt::Value(rt::ValueList{})},
        {"list of ids", rt::Value(rt::ValueList{int32_t(5), int32_t(7), int32_t(1)})},
        {"nested mixed list",
         rt::Value(rt::ValueList{rt::Value(), true, 2.0, "x", rt::ValueList{int32_t(1), rt::ValueList{}}})},
    };
    {
        rt::Store writer = open();
        for (const auto& c : cases) writer.write(c.what, c.value);
        ASSERT_TRUE(writer.flush());
    }
    rt::Store reader = open();
    ASSERT_EQ(reader.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<rt::Value> back = reader.read(c.what);
        ASSERT_TRUE(back.has_value());
        // Plain comparison of doubles would reject a correct NaN and would accept 0.0 for -0.0, so
        // these cases need a comparison of their own.
        EXPECT_TRUE(sameValue(*back, c.value));
    }
    EXPECT_TRUE(log.recent().empty());
}

TEST_F(StoreSuite, KeysKeepTheOrderOfTheirFirstWrite) {
    {
        rt::Store s = open();
        s.write("zeta", int32_t(1));
        s.write("alpha", int32_t(2));
        s.write("mid", int32_t(3));
        // A second write replaces the value but leaves the key in its first place, so zeta still
        // comes before alpha.
        s.write("zeta", "again");
        ASSERT_TRUE(s.flush());
    }
    rt::Store s = open();
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(s.read("zeta"), rt::Value("again"));
    // An absent key gives no value at all, which differs from a stored null: that one comes back
    // as a value.
    EXPECT_FALSE(s.read("never").has_value());
}

TEST_F(StoreSuite, ClearEmptiesTheStoreAndRemovesItsFile) {
    rt::Store s = open();
    s.write("array", rt::ValueList{int32_t(3)});
    ASSERT_TRUE(s.flush());
    ASSERT_TRUE(fs::exists(recordFile()));

    // Clearing takes effect on disk at once; no flush follows before the file is checked.
    s.clear();
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(s.keys().empty());
    EXPECT_FALSE(fs::exists(recordFile()));
    EXPECT_EQ(open().size(), 0u);

    s.clear();  // nothing left to remove
    EXPECT_TRUE(log.recent().empty());
}

TEST_F(StoreSuite, FlushCreatesAMissingFolder) {
    // Two levels are missing, so creating just the last folder would not be enough.
    const fs::path nested = dir / "not" / "yet";
    {
        rt::Store s(nested, "castles11", &log);
        s.write("lastFrame", int32_t(4));
        ASSERT_TRUE(s.flush());
    }
    rt::Store s(nested, "castles11", &log);
    EXPECT_EQ(s.read("lastFrame"), rt::Value(int32_t(4)));
    EXPECT_FALSE(fs::exists(nested / "castles11.json.tmp"));
}

TEST_F(StoreSuite, TextThatIsNotUtf8IsStoredWithReplacementAndLogged) {
    {
        rt::Store s = open();
        // The byte FF cannot occur in UTF-8. The literal is split because the b would otherwise be
        // read as another digit of the hex escape.
        s.write("bad", "a\xFF" "b");
        s.write("good", int32_t(1));
        ASSERT_TRUE(s.flush());
    }
    EXPECT_TRUE(anyLineHas(log.take(), "not UTF-8"));
    rt::Store s = open();
    // EF BF BD is U+FFFD, the replacement character. Just the bad byte is replaced; the letters
    // around it and the other entry survive.
    EXPECT_EQ(s.read("bad"), rt::Value("a\xEF\xBF\xBD" "b"));
    EXPECT_EQ(s.read("good"), rt::Value(int32_t(1)));
}

struct DamagedCase {
    const char* what;
    // A std::string and not a C string, since one case starts with a NUL byte and would otherwise
    // end there.
    std::string bytes;
};

TEST_F(StoreSuite, DamagedFileIsMovedAsideLoggedAndTheStoreOpensEmpty) {
    // The cases run from bytes that are not JSON, through JSON of the wrong shape, to values past
    // a limit: 4294967296 is 2 to the 32nd, and -2147483649 is one below the smallest int32_t. In
    // the last case the form is right, but the text alone fills kMostBytes, so the brackets and
    // key push the file over.
    const DamagedCase cases[] = {
        {"empty file", ""},
        {"garbage bytes", std::string("\x00\xFF\x13garbage", 10)},
        {"truncated JSON", "{\"entries\": [\n  [\"a\", 1],\n  [\"b\", {\"re"},
        {"top level is a list", "[[\"a\", 1]]"},
        {"no entries", "{\"a\": 1}"},
        {"entries is not a list", "{\"entries\": {\"a\": 1}}"},
        {"entry without a value", "{\"entries\": [[\"a\"]]}"},
        {"key is not text", "{\"entries\": [[1, 2]]}"},
        {"untagged real", "{\"entries\": [[\"a\", 5.5]]}"},
        {"unknown object", "{\"entries\": [[\"a\", {\"x\": 1}]]}"},
        {"real tag with text", "{\"entries\": [[\"a\", {\"real\": \"five\"}]]}"},
        {"integer beyond 32 bits", "{\"entries\": [[\"a\", 4294967296]]}"},
        {"integer below 32 bits", "{\"entries\": [[\"a\", -2147483649]]}"},
        {"same key twice", "{\"entries\": [[\"a\", 1], [\"a\", 2]]}"},
        {"lists nested absurdly deep", "{\"entries\": [[\"a\", " + std::string(5000, '[') + std::string(5000, ']') + "]]}"},
        {"a sound record past the size a store reads",
         "{\"entries\": [[\"a\", \"" + std::string(rt::Store::kMostBytes, 'x') + "\"]]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spit(recordFile(), c.bytes);

        rt::Store s = open();
        EXPECT_EQ(s.size(), 0u);
        EXPECT_FALSE(fs::exists(recordFile()));
        const fs::path aside = dir / "castles11.json.damaged-1";
        // The damaged bytes are kept unchanged under the new name, so nothing of the player's
        // record is destroyed by opening it.
        EXPECT_EQ(slurp(aside), c.bytes);
        EXPECT_TRUE(anyLineHas(log.take(), "damaged-1"));

        // The store works on: the next flush writes a good record.
        s.write("a", int32_t(1));
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(open().read("a"), rt::Value(int32_t(1)));
        // Frees the number 1 again; otherwise the next case would be moved to damaged-2 and the
        // check above would miss it.
        fs::remove(aside);
        fs::remove(recordFile());
    }
}

TEST_F(StoreSuite, DamagedFilesNeverOverwriteEarlierOnes) {
    spit(dir / "castles11.json.damaged-1", "older");
    spit(recordFile(), "first");
    // Opening alone moves the file aside, without any write or flush. With damaged-1 taken, the
    // first file gets 2 and the second gets 3.
    EXPECT_EQ(open().size(), 0u);
    spit(recordFile(), "second");
    EXPECT_EQ(open().size(), 0u);

    EXPECT_EQ(slurp(dir / "castles11.json.damaged-1"), "older");
    EXPECT_EQ(slurp(dir / "castles11.json.damaged-2"), "first");
    EXPECT_EQ(slurp(dir / "castles11.json.damaged-3"), "second");
}

TEST_F(StoreSuite, AFolderWhereTheFileShouldBeIsMovedAside) {
    fs::create_directory(recordFile());
    rt::Store s = open();
    EXPECT_EQ(s.size(), 0u);
    // The folder is renamed as it is, which also frees the record's path for the flush below.
    EXPECT_TRUE(fs::is_directory(dir / "castles11.json.damaged-1"));
    EXPECT_TRUE(anyLineHas(log.take(), "not a regular file"));
    s.write("a", true);
    EXPECT_TRUE(s.flush());
}

TEST_F(StoreSuite, FlushIntoAReadOnlyFolderFailsAndKeepsTheOldRecord) {
    rt::Store s = open();
    s.write("score", int32_t(70));
    ASSERT_TRUE(s.flush());
    const std::string before = slurp(recordFile());

    // Reading and entering the folder stay allowed, so the old record can still be compared, but
    // no new file can be made in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    spit(dir / "probe", "x");
    if (fs::exists(dir / "probe"))
        GTEST_SKIP() << "this user writes into read-only folders (root), so the failure cannot be made";

    s.write("score", int32_t(140));
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(anyLineHas(log.take(), "cannot"));
    // The file still holds the score of 70: a failed flush must not touch the record it was meant
    // to replace.
    EXPECT_EQ(slurp(recordFile()), before);
    EXPECT_FALSE(fs::exists(dir / "castles11.json.tmp"));
}

TEST_F(StoreSuite, FlushFailsWhenTheFolderIsAFile) {
    // A regular file stands where the folder should be, so neither the folder nor a file in it can
    // be made. The flush must report this by returning false.
    const fs::path blocked = dir / "blocked";
    spit(blocked, "a file, not a folder");
    rt::Store s(blocked, "castles11", &log);
    s.write("score", int32_t(7));
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(anyLineHas(log.take(), "cannot"));
    EXPECT_EQ(slurp(blocked), "a file, not a folder");
}

TEST_F(StoreSuite, ARecordTooLargeToBeReadBackIsNotWritten) {
    rt::Store s = open();
    s.write("array", rt::ValueList{int32_t(5)});
    ASSERT_TRUE(s.flush());
    const std::string before = slurp(recordFile());

    // The text alone is as long as the limit, so the record around it exceeds it. Written out,
    // such a file would be treated as damaged at the next open and the whole record would be lost
    // to the game.
    s.write("junk", std::string(rt::Store::kMostBytes, 'x'));
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(anyLineHas(log.take(), "larger than"));
    EXPECT_EQ(slurp(recordFile()), before);
    EXPECT_FALSE(fs::exists(dir / "castles11.json.tmp"));
}

// What a killed flush, or someone else, may have left where the temporary file goes.
struct PlantedCase {
    const char* what;
    std::function<void(const fs::path& temp, const fs::path& elsewhere)> plant;
    // Whether the flush is expected to succeed in spite of what was planted.
    bool flushes;
};

TEST_F(StoreSuite, NothingAtTheTemporaryPathLeadsTheWriteElsewhere) {
    const PlantedCase cases[] = {
        {"a stale temporary file", [](const fs::path& temp, const fs::path&) { spit(temp, "half a rec"); }, true},
        {"a link to a file elsewhere",
         [](const fs::path& temp, const fs::path& elsewhere) { fs::create_symlink(elsewhere, temp); }, true},
        {"a link to nowhere yet",
         [](const fs::path& temp, const fs::path& elsewhere) {
             // With its target gone the link dangles, and a write that followed it would create
             // the file elsewhere.
             fs::remove(elsewhere);
             fs::create_symlink(elsewhere, temp);
         },
         true},
        {"a folder with a file in it",
         [](const fs::path& temp, const fs::path&) {
             // The file inside keeps the folder from being removed as an empty one, so the flush
             // has to give up and leave it.
             fs::create_directory(temp);
             spit(temp / "keep", "k");
         },
         false},
    };
    const fs::path temp = dir / "castles11.json.tmp";
    const fs::path elsewhere = dir / "elsewhere";
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(recordFile());
        spit(elsewhere, "someone else's file");
        rt::Store s = open();
        s.write("score", int32_t(7));
        // Puts 7 on disk before the obstacle is planted, so a refused flush (still 7) can be told
        // from a successful one (14).
        ASSERT_TRUE(s.flush());
        c.plant(temp, elsewhere);

        // Taken after planting, because one case deletes this file and it must then stay absent.
        const bool elsewhereThere = fs::exists(elsewhere);

        s.write("score", int32_t(14));
        EXPECT_EQ(s.flush(), c.flushes);
        EXPECT_EQ(open().read("score"), rt::Value(int32_t(c.flushes ? 14 : 7)));
        // symlink_status looks at the entry itself. Had a planted link been renamed into place,
        // following it could still show a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(recordFile())));
        EXPECT_EQ(fs::exists(elsewhere), elsewhereThere);
        if (elsewhereThere) {
            EXPECT_EQ(slurp(elsewhere), "someone else's file");
        }
        if (c.flushes) {
            // Following links here would report a dangling link as absent even if it were still in
            // the folder.
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        }
        fs::remove_all(temp);
    }
}

TEST_F(StoreSuite, AFlushThatFailsAfterMakingItsTemporaryFileRemovesIt) {
    // The store is opened before the folder is planted; opened afterwards, it would move the
    // folder aside and the rename would succeed.
    rt::Store s = open();
    // The record's place taken by a folder that is not empty: the file is written, the rename fails.
    fs::create_directories(recordFile() / "inside");
    s.write("score", int32_t(7));
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(anyLineHas(log.take(), "cannot replace"));
    EXPECT_FALSE(fs::exists(dir / "castles11.json.tmp"));
}

TEST(ValueReaders, ReadTheirOwnKindAndFallBackOnOthers) {
    const rt::Value null, yes(true), seven(int32_t(7)), half(0.5), text("7"), list(rt::ValueList{true});
    EXPECT_TRUE(yes.asBool());
    // True here is the fallback, not 7 turned into a truth value: numbers and texts are not
    // converted.
    EXPECT_TRUE(seven.asBool(true));
    EXPECT_FALSE(text.asBool());

    EXPECT_EQ(seven.asNumber(), 7);
    EXPECT_EQ(half.asNumber(), 0.5);
    // The text "7" is not parsed, and true does not count as 1; both give the fallback.
    EXPECT_EQ(text.asNumber(-1), -1);
    EXPECT_EQ(yes.asNumber(-1), -1);
    EXPECT_EQ(null.asNumber(-1), -1);

    const double inf = std::numeric_limits<double>::infinity();
    // Finite numbers outside the range go to its nearer end: 7 becomes 5, and below 0.5 becomes 1.
    EXPECT_EQ(seven.asNumberWithin(0, 5, -1), 5);
    EXPECT_EQ(half.asNumberWithin(1, 5, -1), 1);
    EXPECT_EQ(half.asNumberWithin(0, 5, -1), 0.5);
    EXPECT_EQ(rt::Value(std::numeric_limits<double>::quiet_NaN()).asNumberWithin(0, 5, -1), -1);
    // Infinity is not drawn in to 5 as a large finite number would be; like NaN and values of
    // other kinds it gives the fallback.
    EXPECT_EQ(rt::Value(inf).asNumberWithin(0, 5, -1), -1);
    EXPECT_EQ(text.asNumberWithin(0, 5, -1), -1);

    EXPECT_EQ(text.asText(), "7");
    EXPECT_EQ(seven.asText("none"), "none");

    ASSERT_NE(list.asList(), nullptr);
    EXPECT_EQ(list.asList()->size(), 1u);
    // Other kinds give a null pointer, so a caller must check before using the list.
    EXPECT_EQ(text.asList(), nullptr);
}

}  // namespace
