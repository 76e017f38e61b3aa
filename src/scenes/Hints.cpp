#include "scenes/Hints.h"

#include "MyVar.h"
#include "platform/Runtime.h"

namespace {
constexpr HintRow kHints[] = {
    {"Symbol13_43", &MyVar::hint1},   // face 1, on the sun of the living-room picture
    {"Symbol28_290", &MyVar::hint2},  // face 2, in the porthole of the study's rocket poster
    {"Symbol55_370", &MyVar::hint3},  // face 3, in the compass of the hobby-room map
};
}  // namespace

std::span<const HintRow> hintClips() { return kHints; }

HintClip::HintClip(bool& seen) {
    addFrameScript(kSeenFrame, [&seen] { seen = true; });
}

void registerHints(rt::Runtime& runtime) {
    for (const HintRow& hint : kHints) {
        runtime.registry.add(hint.className, [&hint] { return std::make_shared<HintClip>(*hint.seen); });
        runtime.needs.clip(hint.className, HintClip::kSeenFrame);
    }
}
