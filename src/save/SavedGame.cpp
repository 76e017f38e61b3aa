// The saved game: the full record written when the app is left, and read back to continue.
#include <cmath>
#include <set>

#include "Ads.h"
#include "MyVar.h"

namespace {

constexpr double kBreakEvery = 600;

rt::ValueList toValues(const std::vector<int>& ids) {
    rt::ValueList list;
    for (int id : ids) list.emplace_back(static_cast<int32_t>(id));
    return list;
}

// A stored real that is absent or not a finite number reads as the fallback, so that a damaged
// record cannot stop a counter.
double readReal(const rt::Store& store, const std::string& key, double fallback = 0) {
    auto v = store.read(key);
    if (!v) return fallback;
    double d = v->asNumber(NAN);
    return std::isfinite(d) ? d : fallback;
}

int32_t readInt(const rt::Store& store, const std::string& key) {
    double d = readReal(store, key);
    return d >= INT32_MIN && d <= INT32_MAX ? static_cast<int32_t>(d) : 0;
}

std::string readText(const rt::Store& store, const std::string& key, const std::string& fallback) {
    auto v = store.read(key);
    return v ? v->asText(fallback) : fallback;
}

rt::ValueList readList(const rt::Store& store, const std::string& key) {
    auto v = store.read(key);
    const rt::ValueList* list = v ? v->asList() : nullptr;
    return list ? *list : rt::ValueList{};
}

// Item ids outside 1..70 and repeats are dropped: each id has one bar clip and one slot.
std::vector<int> readItems(const rt::Store& store) {
    std::vector<int> ids;
    std::set<int> seen;
    for (auto& v : readList(store, "array")) {
        double d = v.asNumber(NAN);
        if (!std::isfinite(d) || d != std::floor(d) || d < 1 || d > 70) continue;
        int id = static_cast<int>(d);
        if (seen.insert(id).second) ids.push_back(id);
    }
    return ids;
}

}  // namespace

void Ads::saveFun() {
    if (!once) return;
    rt::Store& so = MyVar::so();
    rt::Value none;
    so.write("timeCnt", timeCnt);
    so.write("timeCnt", timeCnt);
    so.write("lastFrame", MyVar::lastFrame);
    so.write("bgSndObj", none);
    so.write("gid", none);  // timer handles and display objects mean nothing after a restart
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
    for (auto& f : MyVar::counters()) so.write(f.name, *f.number);
    for (auto& f : MyVar::puzzleFlags()) so.write(f.name, *f.boolean);
    so.flush();
}

void Ads::loadFun() {
    rt::Store& so = MyVar::so();
    timeCnt = readReal(so, "timeCnt", kBreakEvery);
    if (timeCnt <= 0 || timeCnt > kBreakEvery) timeCnt = kBreakEvery;
    MyVar::lastFrame = readInt(so, "lastFrame");
    array = readItems(so);
    backArray = readList(so, "backArray");
    min = readText(so, "min", "0");
    sec = readText(so, "sec", "0");
    ksk = readInt(so, "ksk");
    objectTaken = readInt(so, "objectTaken");
    timerunss = std::max(0, readInt(so, "timerunss"));
    score = std::max(0, readInt(so, "score"));
    once = so.read("once").value_or(rt::Value()).asBool(false);
    ans = readInt(so, "ans");
    gesec = readInt(so, "gesec");
    puzzlearry = readList(so, "puzzlearry");
    arr = readList(so, "arr");
    dummyarry = readList(so, "arr");
    sub = readInt(so, "sub");
    mm = readInt(so, "mm");

    MyVar::cframe = readInt(so, "cframe");
    for (auto& f : MyVar::counters()) *f.number = readReal(so, f.name);
    for (auto& f : MyVar::puzzleFlags()) *f.boolean = so.read(f.name).value_or(rt::Value()).asBool(false);
    // A close-up number outside the hotspots of any view means no close-up is open.
    double top = readReal(so, "TopCount");
    bool open = so.read("HitClip").value_or(rt::Value()).asBool(false);
    bool valid = top >= 1 && top <= 8 && top == std::floor(top) && open;
    MyVar::TopCount = valid ? top : 0;
    MyVar::HitClip = valid;
}
