// The data of each room: what makes its hotspots inert, and the items lying loose in it.
#include "scenes/Views.h"

#include "MyVar.h"

namespace {

using V = MyVar;

// With one flag the second slot stays null and sets no condition. With two, the hotspot stays live
// until both are set.
constexpr InertWhen inertWhen(const bool* flag, const bool* andFlag = nullptr) { return {{flag, andFlag}, nullptr}; }
constexpr InertWhen neverInert() { return {}; }
// Inert unless `set` is set and `notSet` is not.
constexpr InertWhen activeWhile(const bool* set, const bool* notSet) { return {{notSet, nullptr}, set}; }

// Position picks the hotspot: the first entry rules m1, so the fifth, key_hit, rules m5. Inserting
// an entry in the middle would shift every rule after it.
constexpr InertWhen kMainHotspots[] = {
    inertWhen(&V::hotpot_taken), inertWhen(&V::lock1_taken), inertWhen(&V::blade_taken),
    inertWhen(&V::key_taken),    inertWhen(&V::key_hit),     inertWhen(&V::symboldone),
    inertWhen(&V::smileydone),
};
// The table is constant but holds the addresses of the flags, so it always refers to their current
// state. Name, flag, item number and handler of one row belong together.
constexpr LooseItem kMainLoose[] = {
    {"bowl", &V::bowl_taken, 5, &ViewClip::bowlFun},
    {"soap", &V::soap_taken, 7, &ViewClip::soapFun},
    {"wood", &V::wood_taken, 70, &ViewClip::woodFun},
    {"wheel", &V::wheel_taken, 1, &ViewClip::wheelFun},
};
// The spans only refer to the two arrays above, which works because those have static storage.
constexpr ViewTable kMain{kMainHotspots, kMainLoose};

// Here m2 goes inert only after both piece1_taken and box_taken, and m7 only after lock1 and
// lock2. The eight entries use up kMaxHotspots.
constexpr InertWhen kStudyHotspots[] = {
    inertWhen(&V::blade1_taken), inertWhen(&V::piece1_taken, &V::box_taken), inertWhen(&V::bag_taken),
    inertWhen(&V::smileydone),   inertWhen(&V::symboldone),                   inertWhen(&V::stick_taken),
    inertWhen(&V::lock1, &V::lock2), inertWhen(&V::tupe_taken),
};
constexpr LooseItem kStudyLoose[] = {
    {"hook", &V::hook_taken, 18, &ViewClip::hookFun},
    {"news", &V::news_taken, 16, &ViewClip::newsFun},
};
constexpr ViewTable kStudy{kStudyHotspots, kStudyLoose};

// The third hotspot passes through three states: inert before waters_hit, live once it is set, and
// inert again when colordone is set too.
constexpr InertWhen kKitchenHotspots[] = {
    inertWhen(&V::lens_taken), inertWhen(&V::piece2_taken, &V::sheet_taken),
    activeWhile(&V::waters_hit, &V::colordone), inertWhen(&V::lock2_taken), inertWhen(&V::mug_taken),
};
constexpr LooseItem kKitchenLoose[] = {
    {"green", &V::green_taken, 24, &ViewClip::greenFun},
    {"net", &V::net_taken, 26, &ViewClip::netFun},
    {"rope", &V::rope_taken, 27, &ViewClip::ropeFun},
    {"lighter", &V::lighter_taken, 20, &ViewClip::lighterFun},
};
constexpr ViewTable kKitchen{kKitchenHotspots, kKitchenLoose};

// smileydone also rules m7 of kMain and m4 of kStudy, so setting that one flag makes a hotspot
// inert in three rooms.
constexpr InertWhen kHobbyHotspots[] = {
    inertWhen(&V::dryer_taken, &V::marker_taken), inertWhen(&V::colorbox_taken), inertWhen(&V::locks_taken),
    inertWhen(&V::zip_taken), inertWhen(&V::sun), inertWhen(&V::smileydone), inertWhen(&V::mag_taken),
};
constexpr LooseItem kHobbyLoose[] = {
    {"liquid", &V::liquid_taken, 28, &ViewClip::liquidFun},
};
constexpr ViewTable kHobby{kHobbyHotspots, kHobbyLoose};

// The last entry must stay although it sets no condition, since it gives m7 its place in the
// table.
constexpr InertWhen kHallHotspots[] = {
    inertWhen(&V::locks_hit), inertWhen(&V::piece3_taken), inertWhen(&V::handdone), inertWhen(&V::hairdone),
    inertWhen(&V::tip1_taken, &V::tip2_taken), inertWhen(&V::hand_taken), neverInert(),
};
constexpr LooseItem kHallLoose[] = {
    {"juck", &V::juck_taken, 34, &ViewClip::juckFun},
    {"remote", &V::remote_taken, 35, &ViewClip::remoteFun},
};
// Once the last lock is solved, every close of a close-up here swings the front door open.
constexpr ViewTable kHall{kHallHotspots, kHallLoose, "dors", &V::handdone};

constexpr InertWhen kBathroomHotspots[] = {
    inertWhen(&V::num1937), inertWhen(&V::clue_taken, &V::piece4_taken), inertWhen(&V::towel_taken),
    inertWhen(&V::tap_taken, &V::pin_taken),
};
constexpr LooseItem kBathroomLoose[] = {
    {"soap2", &V::soap2_taken, 41, &ViewClip::soap2Fun},
    {"shamboo", &V::shamboo_taken, 42, &ViewClip::shambooFun},
};
constexpr ViewTable kBathroom{kBathroomHotspots, kBathroomLoose};

// houseViews() hands out this order, so a new row belongs where its view comes in the sequence.
constexpr ViewEntry kViews[] = {
    {"main", "dor1", "Symbol41_31", &kMain},     // the living room
    {"f1", "dor2", "Symbol80_269", &kStudy},     // the study
    {"f2", "dor3", "Symbol89_312", &kKitchen},   // the kitchen
    {"f3", "dor4", "Symbol91_351", &kHobby},     // the hobby room
    {"f4", "dor5", "Symbol93_390", &kHall},      // the hall with the front door
    {"f5", "dor6", "Symbol95_443", &kBathroom},  // the bathroom
};
// ViewClip keeps its per-hotspot fields in an array of kMaxHotspots, so a table with a ninth entry
// stops the build here instead of overrunning that array at run time.
static_assert([] {
    for (const ViewEntry& v : kViews)
        if (v.table->hotspots.size() > ViewClip::kMaxHotspots) return false;
    return true;
}());

}  // namespace

std::span<const ViewEntry> houseViews() { return kViews; }
