// The saved game: the full record written when the app is left, and read back, checked, to continue.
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

int32_t readInt(const std::string& key) { return readWhole(key).value_or(0); }

// Absent or not a finite number reads as the fallback: a not-a-number counter would compare false
// against every bound and silently stop whatever counts with it.
double readReal(const std::string& key, double fallback = 0) {
    auto v = stored(key);
    double d = v ? v->asNumber(NAN) : NAN;
    return std::isfinite(d) ? d : fallback;
}

bool readBool(const std::string& key) { return stored(key).value_or(rt::Value()).asBool(false); }

std::string readText(const std::string& key, const std::string& fallback) {
    return stored(key).value_or(rt::Value()).asText(fallback);
}

rt::ValueList readList(const std::string& key) {
    auto v = stored(key);
    const rt::ValueList* list = v ? v->asList() : nullptr;
    return list ? *list : rt::ValueList{};
}

// Ids that name no item, and repeats, are dropped: each item has one bar clip and one slot.
std::vector<int> readItems() {
    std::vector<int> ids;
    std::set<int> seen;
    for (const rt::Value& v : readList("array")) {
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

void saveBarList(const std::vector<int>& ids) {
    MyVar::so().write("array", toValues(ids));
    MyVar::so().flush();
}

void Ads::saveFun() {
    if (!once) return;
    rt::Store& so = MyVar::so();
    // Written afresh so that the record keeps its own key order, whatever was written between saves;
    // the file keeps the previous record until the flush replaces it.
    so.clearInMemory();
    // Timer handles and display objects mean nothing after a restart: they are stored empty.
    const rt::Value none;
    so.write("timeCnt", timeCnt);
    so.write("timeCnt", timeCnt);
    so.write("lastFrame", MyVar::lastFrame);
    so.write("bgSndObj", none);
    so.write("gid", none);
    so.write("cleartimer", none);
    so.write("backArray", backArray);
    so.write("sizingMc", none);
    so.write("dummymovieclip", none);
    so.write("min", min);
    so.write("sec", sec);
    so.write("ksk", ksk);
    so.write("objectTaken", objectTaken);
    so.write("timerunss", timerunss);
    so.write("subSoundObj", none);
    so.write("score", score);
    so.write("anothermov", none);
    so.write("ans", ans);
    so.write("pFrame", none);
    so.write("gesec", gesec);
    so.write("puzzlearry", puzzlearry);
    so.write("arr", arr);
    so.write("arr", dummyarry);
    so.write("sub", sub);
    so.write("mm", mm);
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
void Ads::loadFun() {
    timeCnt = readReal("timeCnt", kFullCountdown);
    if (timeCnt <= 0 || timeCnt > kFullCountdown) timeCnt = kFullCountdown;
    MyVar::lastFrame = savedViewFrame();
    array = readItems();
    backArray = readList("backArray");
    min = readText("min", "0");
    sec = readText("sec", "0");
    ksk = readInt("ksk");
    objectTaken = readInt("objectTaken");
    timerunss = std::max(0, readInt("timerunss"));
    score = std::max(0, readInt("score"));
    // The record never holds it: a continued game passes the set-up of play like a new one.
    once = false;
    ans = readInt("ans");
    gesec = readInt("gesec");
    puzzlearry = readList("puzzlearry");
    arr = readList("arr");
    dummyarry = readList("arr");
    sub = readInt("sub");
    mm = readInt("mm");

    // A close-up is open only on a hotspot of the saved view, which reopens it from TopCount;
    // HitClip follows, whatever the record says, as the two always change together.
    double top = readReal("TopCount");
    bool open = top >= 1 && top <= hotspotsOfView(MyVar::lastFrame) && top == std::floor(top);
    MyVar::TopCount = open ? top : 0;
    MyVar::HitClip = open;
    MyVar::cframe = readInt("cframe");
    for (const MyVar::Field& f : MyVar::counters()) *f.number = readReal(f.name);
    for (const MyVar::Field& f : MyVar::puzzleFlags()) *f.boolean = readBool(f.name);
}
