/*
 * Connects content class names to the C++ classes that drive them, and lists the frames, labels
 * and child instances those classes address. Both functions read the same constants and row tables
 * as the puzzles, so a row added to a table is registered and declared without a change here.
 */
#include "objects/CompoundPuzzles.h"

#include "objects/BathTaps.h"
#include "objects/DrawerChest.h"
#include "objects/TwoLockChest.h"
#include "platform/Runtime.h"

using namespace objects;

void registerCompoundPuzzles(rt::Runtime& runtime) {
    auto& r = runtime.registry;
    r.add<TwoLockChest>(TwoLockChest::kClassName);
    for (const ChestLockRow& lock : kChestLocks)
        r.add(lock.className, [&lock] { return std::make_shared<ChestLock>(lock); });
    r.add<DrawerChest>(DrawerChest::kClassName);
    // One C++ class serves every drawer, and the row tells them apart. The factory holds a
    // reference to its row, which works because kDrawers outlives the registration.
    for (const DrawerRow& drawer : kDrawers)
        r.add(drawer.className, [&drawer] { return std::make_shared<Drawer>(drawer); });
    r.add<BathTaps>(BathTaps::kClassName);
}

void declareCompoundNeeds(rt::ContentNeeds& needs) {
    const char* chest = TwoLockChest::kClassName;
    needs.clip(chest, TwoLockChest::kLocksFrame);
    needs.label(chest, "a3", TwoLockChest::kSlotsFrame).label(chest, "a4", TwoLockChest::kLocksFrame);
    needs.instance(chest, "hit", 1).instance(chest, "hit", TwoLockChest::kSlotsFrame);
    needs.instance(chest, "d1", TwoLockChest::kSlotsFrame).instance(chest, "d2", TwoLockChest::kSlotsFrame);
    for (const ChestLockRow& lock : kChestLocks) {
        needs.instance(chest, lock.instance, TwoLockChest::kLocksFrame);
        needs.clip(lock.className, ChestLock::kOpenFrame).label(lock.className, "a3", ChestLock::kOpenFrame);
    }

    needs.clip(DrawerChest::kClassName, DrawerChest::kOpenFrame).instance(DrawerChest::kClassName, "blade", DrawerChest::kOpenFrame);
    for (const DrawerRow& drawer : kDrawers) {
        needs.clip(drawer.className, Drawer::kOpenFrame).label(drawer.className, "a3", Drawer::kOpenFrame);
        // The closed drawer arms "cc" on frame 1, so the instance must exist there.
        needs.instance(drawer.className, "cc", 1);
    }

    const char* bath = BathTaps::kClassName;
    // This is 74 + 1 = 75, the frame where the bath waits for soaps and shows the foam.
    const int waiting = BathTaps::kFillingLast + 1;
    needs.clip(bath, BathTaps::kEndLast).label(bath, "a3", waiting).label(bath, "end", BathTaps::kEndFirst);
    for (const BathTaps::Tap& tap : BathTaps::taps()) needs.instance(bath, tap.area, 1).instance(bath, tap.clip, 1);
    needs.instance(bath, "hit", waiting);
    for (const BathTaps::Segment& s : BathTaps::segments())
        needs.label(bath, s.label, s.first).instance(bath, s.foam, waiting);
}
