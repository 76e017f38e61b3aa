#include "scenes/Hints.h"

#include "MyVar.h"
#include "platform/Runtime.h"

namespace {
constexpr HintRow kHints[] = {
    {"Symbol13_43", &MyVar::hint1},
    {"Symbol28_290", &MyVar::hint2},
    {"Symbol55_370", &MyVar::hint3},
};
}  // namespace

std::span<const HintRow> hintClips() { return kHints; }

HintClip::HintClip(bool& seen) {
    addFrameScript(kSeenFrame, [&seen] { seen = true; });
}

Symbol13_43::Symbol13_43() : HintClip(*kHints[0].seen) {}
Symbol28_290::Symbol28_290() : HintClip(*kHints[1].seen) {}
Symbol55_370::Symbol55_370() : HintClip(*kHints[2].seen) {}

void registerHints(rt::Runtime& runtime) {
    runtime.registry.add<Symbol13_43>(kHints[0].className);
    runtime.registry.add<Symbol28_290>(kHints[1].className);
    runtime.registry.add<Symbol55_370>(kHints[2].className);
    for (const HintRow& hint : kHints) runtime.needs.clip(hint.className, HintClip::kSeenFrame);
}
