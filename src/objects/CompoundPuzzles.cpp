#include "objects/CompoundPuzzles.h"

#include "objects/BathTaps.h"
#include "objects/DrawerChest.h"
#include "objects/TwoLockChest.h"
#include "platform/Runtime.h"

namespace {

using namespace objects;

const char* const kLocks[] = {"Symbol140_294", "Symbol141_296"};
const char* const kDrawers[] = {"Tween3_64", "Tween2_61", "Tween1_58"};

}  // namespace

void registerCompoundPuzzles(rt::Runtime& runtime) {
    auto& r = runtime.registry;
    r.add<TwoLockChest>("Symbol30_292");
    r.add<LeftChestLock>(kLocks[0]);
    r.add<RightChestLock>(kLocks[1]);
    r.add<DrawerChest>("Symbol12_57");
    r.add<TopDrawer>(kDrawers[0]);
    r.add<MiddleDrawer>(kDrawers[1]);
    r.add<BottomDrawer>(kDrawers[2]);
    r.add<BathTaps>("cSymbol76_451");
}

void declareCompoundNeeds(rt::ContentNeeds& needs) {
    const char* chest = "Symbol30_292";
    needs.clip(chest, TwoLockChest::kLocksFrame);
    needs.label(chest, "a3", TwoLockChest::kSlotsFrame).label(chest, "a4", TwoLockChest::kLocksFrame);
    needs.instance(chest, "hit", 1).instance(chest, "hit", TwoLockChest::kSlotsFrame);
    needs.instance(chest, "d1", TwoLockChest::kSlotsFrame).instance(chest, "d2", TwoLockChest::kSlotsFrame);
    needs.instance(chest, "c1", TwoLockChest::kLocksFrame).instance(chest, "c2", TwoLockChest::kLocksFrame);
    for (const char* lock : kLocks) needs.clip(lock, ChestLock::kOpenFrame).label(lock, "a3", ChestLock::kOpenFrame);

    needs.clip("Symbol12_57", DrawerChest::kOpenFrame).instance("Symbol12_57", "blade", DrawerChest::kOpenFrame);
    for (const char* drawer : kDrawers) {
        needs.clip(drawer, Drawer::kOpenFrame).label(drawer, "a3", Drawer::kOpenFrame);
        needs.instance(drawer, "cc", 1);
    }

    const char* bath = "cSymbol76_451";
    const int waiting = BathTaps::kFillingLast + 1;
    needs.clip(bath, BathTaps::kEndLast).label(bath, "a3", waiting).label(bath, "end", BathTaps::kEndFirst);
    for (const char* name : {"cc", "cc1", "tap", "tap1"}) needs.instance(bath, name, 1);
    needs.instance(bath, "hit", waiting);
    for (const BathTaps::Segment& s : BathTaps::segments())
        needs.label(bath, s.label, s.first).instance(bath, s.foam, waiting);
}
