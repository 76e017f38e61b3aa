/*
 * Registers the factories of the lock clips and declares the frames, labels and children they rely
 * on. Needs that depend on the lock table can be worked out only once it is read, so they wait in
 * a callback given to the library. The fixed ones are declared directly by declareLockNeeds().
 */
#include "objects/Locks.h"

#include <string>
#include <utility>

#include "objects/LetterLock.h"
#include "objects/LockTable.h"
#include "objects/WheelLock.h"
#include "platform/Runtime.h"

namespace {

using objects::LetterLock;
using objects::WheelLock;
using objects::WheelLockRow;

// What the locks need of their clips follows their table, which holds every lock once it has read.
void declareTableNeeds(rt::ContentNeeds& needs, const objects::LockTable& table) {
    for (const WheelLockRow& row : objects::wheelLocks()) {
        const objects::LockEntry* lock = table.wheel(row.className);
        // No null test is needed: parse() refuses a table that lacks a listed lock or one of its
        // frame names.
        const int open = lock->frame("open");
        needs.clip(row.className, open).label(row.className, "a3", open);
        needs.instance(row.className, "cc", 1);
        // One wheel child for each number of the code: a code of three needs d1, d2 and d3.
        for (size_t k = 1; k <= lock->code.size(); ++k)
            needs.instance(row.className, "d" + std::to_string(k), WheelLock::kWheelsFrame);
        for (const objects::ItemOffer& item : row.items)
            if (item.taken) needs.instance(row.className, item.picture, open);
    }

    const objects::LockEntry* lock = table.letterLock();
    const char* letters = LetterLock::kClassName;
    const int message = lock->frame("message"), keypad = lock->frame("keypad");
    const int accepted = lock->frame("accepted"), page = lock->frame("page");
    // The resting frames rise strictly, so "page" is the highest and sets how many frames the clip
    // needs.
    needs.clip(letters, page);
    const std::pair<const char*, int> labels[] = {{"a3", message}, {"a4", keypad}, {"a5", accepted}, {"a6", page}};
    for (const auto& [label, frame] : labels) needs.label(letters, label, frame);
    needs.instance(letters, "cc2", message).instance(letters, "crtbtn", keypad);
    for (int k = 1; k <= LetterLock::kKeys; ++k) needs.instance(letters, "d" + std::to_string(k), keypad);
    for (int k = 1; k <= LetterLock::kCells; ++k) needs.instance(letters, "c" + std::to_string(k), keypad);
    needs.instance(letters, "dds", accepted).instance(letters, "dd1", page);
}

}  // namespace

void registerLockClips(rt::Runtime& runtime) {
    auto& r = runtime.registry;
    // Each factory keeps a reference to its row, so the rows must outlive the registry.
    for (const WheelLockRow& row : objects::wheelLocks())
        r.add(row.className, [&row] { return std::make_shared<WheelLock>(row); });
    r.add<LetterLock>(LetterLock::kClassName);
    r.add<objects::LetterKey>("LetterKey");
    // Loading comes first, since the needs are computed from the table just read.
    runtime.library.readWith([&needs = runtime.needs](const rt::Library& content) {
        objects::loadLocks(content);
        declareTableNeeds(needs, objects::loadedLocks());
    });
}

void declareLockNeeds(rt::ContentNeeds& needs) {
    needs.instance("Symbol97_415", "lock", 2);
    needs.instance("Symbol103_425", "fg", LetterLock::kPrinterFrame);
    needs.clip("LetterCell", LetterLock::kBlankCell);
}
