#include "objects/Locks.h"

#include <string>
#include <utility>

#include "objects/LetterLock.h"
#include "objects/WheelLock.h"
#include "platform/Runtime.h"

namespace {

using objects::LetterLock;
using objects::WheelLock;
using objects::WheelLockRow;

}  // namespace

void registerLockClips(rt::Runtime& runtime) {
    auto& r = runtime.registry;
    for (const WheelLockRow& row : objects::wheelLocks())
        r.add(row.className, [&row] { return std::make_shared<WheelLock>(row); });
    r.add<LetterLock>(LetterLock::kClassName);
    r.add<objects::LetterKey>("LetterKey");
}

void declareLockNeeds(rt::ContentNeeds& needs) {
    for (const WheelLockRow& row : objects::wheelLocks()) {
        needs.clip(row.className, row.rest).label(row.className, "a3", row.rest);
        needs.instance(row.className, "cc", 1);
        for (int k = 1; k <= row.wheelCount(); ++k)
            needs.instance(row.className, "d" + std::to_string(k), WheelLock::kWheelsFrame);
        for (const objects::ItemOffer& item : row.items)
            if (item.taken) needs.instance(row.className, item.picture, row.rest);
    }
    needs.instance("Symbol97_415", "lock", 2);

    needs.instance("Symbol103_425", "fg", LetterLock::kPrinterFrame);

    const char* letters = LetterLock::kClassName;
    needs.clip(letters, LetterLock::kPageFrame);
    const std::pair<const char*, int> labels[] = {{"a3", LetterLock::kMessageFrame}, {"a4", LetterLock::kKeypadFrame},
                                                  {"a5", LetterLock::kSolvedFrame}, {"a6", LetterLock::kPageFrame}};
    for (const auto& [label, frame] : labels) needs.label(letters, label, frame);
    needs.instance(letters, "cc2", LetterLock::kMessageFrame).instance(letters, "crtbtn", LetterLock::kKeypadFrame);
    for (int k = 1; k <= LetterLock::kKeys; ++k) needs.instance(letters, "d" + std::to_string(k), LetterLock::kKeypadFrame);
    for (int k = 1; k <= LetterLock::kCells; ++k) needs.instance(letters, "c" + std::to_string(k), LetterLock::kKeypadFrame);
    needs.instance(letters, "dds", LetterLock::kSolvedFrame).instance(letters, "dd1", LetterLock::kPageFrame);
    needs.clip("LetterCell", LetterLock::kBlankCell);
}
