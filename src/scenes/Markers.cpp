/*
 * Draws furniture in the room as far opened as the player's progress says. Each marker is a chain
 * of frames: the script on a frame tests that frame's flags and moves on one frame if they are
 * set, so the marker comes to rest at the first stage not yet done. Where it rests, pictures of
 * items already taken are hidden. The tables hold pointers to the game's flags, so they need no
 * update when progress changes, but a marker reads them only as it arrives on a frame.
 */
#include "scenes/Markers.h"

#include "MyVar.h"
#include "platform/Runtime.h"

namespace {

using V = MyVar;

// With one flag given the second stays null, which stageDone passes over.
constexpr MarkerStage when(const bool* flag, const bool* andFlag = nullptr) { return {{flag, andFlag}}; }

constexpr MarkerStage kSideboard[] = {when(&V::symboldone)};
constexpr MarkerItem kSideboardItems[] = {{"lock1", &V::lock1_taken}};
constexpr MarkerStage kDrawers[] = {when(&V::click4)};
constexpr MarkerStage kSafe[] = {when(&V::reach)};
constexpr MarkerItem kSafeItems[] = {{"key", &V::key_taken}};
// Three stages make four frames. With click6 set and purse_taken not, the marker rests on frame 2,
// even if blade1_taken is set: a later flag counts only once those before it are set.
constexpr MarkerStage kDeskDrawer[] = {when(&V::click6), when(&V::purse_taken), when(&V::blade1_taken)};
constexpr MarkerStage kStarBox[] = {when(&V::icon_hit)};
constexpr MarkerItem kStarBoxItems[] = {{"box", &V::box_taken}, {"piece1", &V::piece1_taken}};
constexpr MarkerStage kLocker[] = {when(&V::num1937)};
constexpr MarkerItem kLockerItems[] = {{"bag", &V::bag_taken}};
constexpr MarkerStage kShelfBox[] = {when(&V::click7)};
constexpr MarkerItem kShelfBoxItems[] = {{"tupe", &V::tupe_taken}};
constexpr MarkerStage kJars[] = {when(&V::stick_hit)};
constexpr MarkerItem kJarsItems[] = {{"lens", &V::lens_taken}};
constexpr MarkerStage kKitchenCupboard[] = {when(&V::hairdone)};
constexpr MarkerItem kKitchenCupboardItems[] = {{"sheet", &V::sheet_taken}, {"piece2", &V::piece2_taken}};
constexpr MarkerStage kCoralCabinet[] = {when(&V::click9)};
constexpr MarkerItem kCoralCabinetItems[] = {{"dryer", &V::dryer_taken}, {"marker", &V::marker_taken}};
constexpr MarkerStage kColourBox[] = {when(&V::colordone)};
constexpr MarkerItem kColourBoxItems[] = {{"colorbox", &V::colorbox_taken}};
constexpr MarkerStage kProjector[] = {when(&V::click10)};
constexpr MarkerStage kShoeCabinet[] = {when(&V::click13)};
constexpr MarkerItem kShoeCabinetItems[] = {{"piece3", &V::piece3_taken}};
constexpr MarkerStage kSmileyBox[] = {when(&V::smileydone)};
constexpr MarkerItem kSmileyBoxItems[] = {{"tip1", &V::tip1_taken}, {"tip2", &V::tip2_taken}};
constexpr MarkerStage kPrinter[] = {when(&V::click15), when(&V::printer_hit), when(&V::letterdone), when(&V::click17)};
// One stage with two flags, not two stages: the picture changes only when both are set.
constexpr MarkerStage kBathtub[] = {when(&V::tapclick, &V::tapclick1)};
constexpr MarkerStage kVanity[] = {when(&V::sun)};
constexpr MarkerItem kVanityItems[] = {{"clue", &V::clue_taken}, {"piece4", &V::piece4_taken}};
constexpr MarkerStage kMirrorCabinet[] = {when(&V::click22)};
constexpr MarkerItem kMirrorCabinetItems[] = {{"tap", &V::tap_taken}, {"pin", &V::pin_taken}};

// Markers keep references to these rows, and the rows keep spans over the arrays above, so all of
// them must have static lifetime.
constexpr MarkerTable kMarkers[] = {
    {"Symbol230_69", kSideboard, kSideboardItems},
    {"Symbol231_56", kDrawers, {}},
    // The wall safe stands open in the room once it has opened in its close-up.
    {"Marker_main_m4", kSafe, kSafeItems},
    {"Symbol233_271", kDeskDrawer, {}},
    {"Symbol234_277", kStarBox, kStarBoxItems},
    {"Symbol235_304", kLocker, kLockerItems},
    {"Symbol236_283", kShelfBox, kShelfBoxItems},
    {"Symbol238_314", kJars, kJarsItems},
    {"Symbol239_337", kKitchenCupboard, kKitchenCupboardItems},
    {"Symbol240_373", kCoralCabinet, kCoralCabinetItems},
    {"Symbol241_379", kColourBox, kColourBoxItems},
    {"Symbol242_358", kProjector, {}},
    {"Symbol244_409", kShoeCabinet, kShoeCabinetItems},
    {"Symbol245_392", kSmileyBox, kSmileyBoxItems},
    {"Symbol246_423", kPrinter, {}},
    {"Symbol247_450", kBathtub, {}},
    {"Symbol248_465", kVanity, kVanityItems},
    {"Symbol249_445", kMirrorCabinet, kMirrorCabinetItems},
};

}  // namespace

Marker::Marker(const MarkerTable& table) : table_(table) {
    mouseEnabled = mouseChildren = false;
    // One frame more than there are stages, since the last stage leads to a frame of its own: four
    // stages give frames 1 to 5. The last frame needs a script too, to stop there and hide the
    // taken items.
    int lastFrame = static_cast<int>(table_.stages.size()) + 1;
    for (int frame = 1; frame <= lastFrame; ++frame) addFrameScript(frame, [this, frame] { arrive(frame); });
}

bool Marker::stageDone(int frame) const {
    // The last frame has no stage to leave by; this ends the chain and keeps the index below
    // within the span.
    if (frame > static_cast<int>(table_.stages.size())) return false;
    bool any = false;
    for (const bool* flag : table_.stages[frame - 1].allSet) {
        if (!flag) continue;
        if (!*flag) return false;
        any = true;
    }
    // A stage without flags counts as not done, so an empty entry holds the marker instead of
    // letting it through.
    return any;
}

void Marker::arrive(int frame) {
    stop();
    if (stageDone(frame)) {
        // The next frame's script makes the same test, so several finished stages are passed one
        // after another. The return keeps this frame from touching item pictures after the marker
        // has left it.
        gotoAndStop(frame + 1);
        return;
    }
    // Reached on whichever frame the marker rests. Before the last frame an item's picture may not
    // be there, hence the null test.
    for (const MarkerItem& item : table_.items)
        if (*item.taken)
            if (auto* picture = getChildByName(item.child)) picture->setVisible(false);
}

std::span<const MarkerTable> houseMarkers() { return kMarkers; }

void registerMarkers(rt::Runtime& runtime) {
    for (const MarkerTable& marker : kMarkers) {
        runtime.registry.add(marker.className, [&marker] { return std::make_shared<Marker>(marker); });
        int lastFrame = static_cast<int>(marker.stages.size()) + 1;
        runtime.needs.clip(marker.className, lastFrame);
        // Item pictures are required on the last frame, the one that shows the object fully
        // opened.
        for (const MarkerItem& item : marker.items) runtime.needs.instance(marker.className, item.child, lastFrame);
    }
}
