// The saved game: the full record, written whenever the game puts anything on disk, and read back,
// checked, to continue.
#include "save/SavedGame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include "Ads.h"
#include "MyVar.h"
#include "scenes/Views.h"

namespace {

constexpr int kFirstView = 4;   // "main"
constexpr int kLastView = 10;   // "f6"
constexpr int kLastItem = 70;
constexpr double kFullCountdown = 600;  // the ad countdown as a new game starts it

std::optional<rt::Value> stored(const std::string& key) { return MyVar::so().read(key); }

// An integer, or a real without a fraction that fits in 32 bits.
std::optional<int32_t> wholeNumber(const rt::Value& v) {
    double d = v.asNumber(NAN);
    bool whole = std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
                 d <= std::numeric_limits<int32_t>::max();
    return whole ? std::optional<int32_t>(static_cast<int32_t>(d)) : std::nullopt;
}

std::optional<int32_t> readWhole(const std::string& key) {
    auto v = stored(key);
    return v ? wholeNumber(*v) : std::nullopt;
}

// A number the game can reach: one beyond [lo, hi] is held to it, anything else reads as lo.
double readWithin(const std::string& key, double lo, double hi) {
    auto v = stored(key);
    return std::floor(v ? v->asNumberWithin(lo, hi, lo) : lo);
}

// Absent or not a finite number reads as the fallback: a not-a-number would compare false against
// every bound and silently stop whatever counts with it.
double readReal(const std::string& key, double fallback = 0) {
    auto v = stored(key);
    double d = v ? v->asNumber(NAN) : NAN;
    return std::isfinite(d) ? d : fallback;
}

bool readBool(const std::string& key) { return stored(key).value_or(rt::Value()).asBool(false); }

// Ids that name no item, and repeats, are dropped: each item has one bar clip and one slot.
std::vector<int> readItems() {
    std::vector<int> ids;
    std::set<int> seen;
    auto value = stored("array");
    const rt::ValueList* list = value ? value->asList() : nullptr;
    if (!list) return ids;
    for (const rt::Value& v : *list) {
        auto id = wholeNumber(v);
        if (id && *id >= 1 && *id <= kLastItem && seen.insert(*id).second) ids.push_back(*id);
    }
    return ids;
}

rt::ValueList toValues(const std::vector<int>& ids) {
    rt::ValueList list;
    for (int id : ids) list.emplace_back(static_cast<int32_t>(id));
    return list;
}

// The views with close-ups are listed from "main" on, in frame order; "f6" has none.
int hotspotsOfView(int frame) {
    auto views = houseViews();
    size_t index = static_cast<size_t>(frame - kFirstView);
    return frame >= kFirstView && index < views.size() ? static_cast<int>(views[index].table->hotspots.size()) : 0;
}

}  // namespace

int savedViewFrame() {
    auto frame = readWhole("lastFrame");
    return frame && *frame >= kFirstView && *frame <= kLastView ? *frame : 0;
}

bool savedGameIsOver() { return savedViewFrame() && readBool("handdone"); }

// Everything that reaches the disk goes as this whole record, in one flush: a pickup, leaving the
// app, quitting. So a crash at any moment leaves the game as it stood at one of them, never a bar
// from one moment with the flags of another.
void Ads::saveFun() {
    if (!once) return;
    rt::Store& so = MyVar::so();
    // Written afresh so that the record keeps its own key order, whatever was written between saves;
    // the file keeps the previous record until the flush replaces it.
    so.clearInMemory();
    // Timer handles and display objects mean nothing after a restart: they are stored empty. The
    // lists and numbers that nothing in the game changes are stored as they always are.
    const rt::Value none, emptyList = rt::ValueList{}, zero = int32_t(0);
    so.write("timeCnt", timeCnt);
    so.write("timeCnt", timeCnt);
    so.write("lastFrame", MyVar::lastFrame);
    so.write("bgSndObj", none);
    so.write("gid", none);
    so.write("cleartimer", none);
    so.write("backArray", emptyList);
    so.write("sizingMc", none);
    so.write("dummymovieclip", none);
    so.write("min", min);
    so.write("sec", sec);
    so.write("ksk", zero);
    so.write("objectTaken", zero);
    so.write("timerunss", timerunss);
    so.write("subSoundObj", none);
    so.write("score", score);
    so.write("anothermov", none);
    so.write("ans", drag_.pressedItem());
    so.write("pFrame", none);
    so.write("gesec", zero);
    so.write("puzzlearry", emptyList);
    so.write("arr", emptyList);
    so.write("sub", zero);
    so.write("mm", zero);
    so.write("array", toValues(array));

    so.write("TopCount", MyVar::TopCount);
    so.write("HitClip", MyVar::HitClip);
    so.write("cframe", MyVar::cframe);
    so.write("TopCount", MyVar::TopCount);
    so.write("HitClip", MyVar::HitClip);
    for (const MyVar::Field& f : MyVar::counters()) so.write(f.name, *f.number);
    for (const MyVar::Field& f : MyVar::puzzleFlags()) so.write(f.name, *f.boolean);
    so.flush();
}

// Timer handles and display objects of the saved run are not read back: the live ones stay, the
// set-up of play replaces the clock's, and the next press on a bar item sets the references.
// Every number comes back within what the game can reach, so nothing that counts on from it
// overflows; the clock's texts follow its seconds. The lists and numbers that nothing changes keep
// their one value.
void Ads::loadFun() {
    timeCnt = readReal("timeCnt", kFullCountdown);
    if (timeCnt <= 0 || timeCnt > kFullCountdown) timeCnt = kFullCountdown;
    MyVar::lastFrame = savedViewFrame();
    array = readItems();
    timerunss = static_cast<int32_t>(readWithin("timerunss", 0, kMostSeconds));
    setClockTexts();
    score = static_cast<int32_t>(readWithin("score", 0, double(kMostSeconds) * kPointsPerSecond));
    // The record never holds it: a continued game passes the set-up of play like a new one.
    once = false;
    drag_.restorePressedItem(static_cast<int>(readWithin("ans", 0, kLastItem)));

    // A close-up is open only on a hotspot of the saved view, which reopens it from TopCount;
    // HitClip follows, whatever the record says, as the two always change together.
    double top = readReal("TopCount");
    bool open = top >= 1 && top <= hotspotsOfView(MyVar::lastFrame) && top == std::floor(top);
    MyVar::TopCount = open ? top : 0;
    MyVar::HitClip = open;
    for (const MyVar::Field& f : MyVar::counters()) *f.number = readWithin(f.name, 0, f.most);
    for (const MyVar::Field& f : MyVar::puzzleFlags()) *f.boolean = readBool(f.name);
}
