// A store killed at any point of its saves leaves a whole record on disk: the one before or the new one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>

#include "KilledChild.h"
#include "platform/Store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 216;

std::string keyName(int k) { return "key" + std::to_string(k); }

// Key k of generation g; every kind of value the store keeps tells its generation.
rt::Value valueOf(int k, int32_t g) {
    switch (k % 5) {
        case 0: return rt::Value(g);
        case 1: return rt::Value(g + 0.5);
        case 2: return rt::Value((g + k) % 2 == 0);
        case 3: return rt::Value("generation " + std::to_string(g));
        default: return rt::Value(rt::ValueList{rt::Value(g), rt::Value(k), rt::Value("x")});
    }
}

// Each generation writes its keys in an order of its own, so a mix of two generations shows.
int keyAt(int position, int32_t g) { return (position + g) % kKeys; }

std::vector<std::string> orderOf(int32_t g) {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(keyName(keyAt(i, g)));
    return keys;
}

// The generation whose record the store holds, whole and in its order; none for anything else.
std::optional<int32_t> wholeGeneration(const rt::Store& store) {
    auto first = store.read(keyName(0));
    if (!first || store.size() != kKeys) return std::nullopt;
    int32_t g = static_cast<int32_t>(first->asNumber(-1));
    if (store.keys() != orderOf(g)) return std::nullopt;
    for (int k = 0; k < kKeys; ++k)
        if (store.read(keyName(k)) != valueOf(k, g)) return std::nullopt;
    return g;
}

// Saves generation after generation as the game saves its record, written afresh and flushed once,
// going on from the generation it finds. Tells the parent through `ready` once its first save is
// on disk; never returns.
[[noreturn]] void saveForever(const fs::path& dir, int ready) {
    rt::Store store(dir, "record");
    int32_t g = wholeGeneration(store).value_or(0);
    for (bool told = false;; told = true) {
        ++g;
        store.clearInMemory();
        for (int i = 0; i < kKeys; ++i) store.write(keyName(keyAt(i, g)), valueOf(keyAt(i, g), g));
        if (!store.flush()) _exit(3);
        if (!told && ::write(ready, "saved\n", 6) != 6) _exit(4);
    }
}

struct StoreCrash : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("eh-store-crash-" + std::to_string(::getpid()));
    StoreCrash() { fs::remove_all(dir); }
    ~StoreCrash() override { fs::remove_all(dir); }
};

TEST_F(StoreCrash, AKilledSaveLeavesTheOldRecordOrANewOneWhole) {
    std::random_device seed;
    const unsigned seedValue = seed();
    std::mt19937 random(seedValue);
    // From at once up to a few saves' time after the first save of each child.
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    int32_t last = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seedValue));
        KilledChild child = killWhileWorking([this](int ready) { saveForever(dir, ready); },
                                             std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(child.told, "saved") << "the saver ended before its first save, status " << child.status;
        ASSERT_TRUE(child.killed()) << "the saver failed, status " << child.status;

        rt::Store found(dir, "record");
        ASSERT_FALSE(fs::exists(dir / "record.json.damaged-1")) << "the file on disk was not a whole record";
        auto g = wholeGeneration(found);
        ASSERT_TRUE(g.has_value()) << "the record on disk is not one generation's whole record";
        ASSERT_GT(*g, last) << "the save the child made before it was killed was lost";
        last = *g;
    }
}

TEST_F(StoreCrash, ARecordRewrittenInMemoryReplacesTheFileOnlyAtItsFlush) {
    rt::Store store(dir, "record");
    store.write("a", 1);
    store.write("b", 2);
    ASSERT_TRUE(store.flush());

    store.clearInMemory();
    store.write("b", 3);
    EXPECT_EQ(store.keys(), std::vector<std::string>{"b"});
    rt::Store beforeFlush(dir, "record");
    EXPECT_EQ(beforeFlush.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(beforeFlush.read("b"), rt::Value(2));

    ASSERT_TRUE(store.flush());
    rt::Store afterFlush(dir, "record");
    EXPECT_EQ(afterFlush.keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(afterFlush.read("b"), rt::Value(3));
}

}  // namespace
