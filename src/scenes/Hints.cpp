#include "scenes/Hints.h"

#include "MyVar.h"
#include "platform/Runtime.h"

namespace {
constexpr int kSeenFrame = 2;
}  // namespace

HintClip::HintClip(bool& seen) {
    addFrameScript(kSeenFrame, [&seen] { seen = true; });
}

Symbol13_43::Symbol13_43() : HintClip(MyVar::hint1) {}
Symbol28_290::Symbol28_290() : HintClip(MyVar::hint2) {}
Symbol55_370::Symbol55_370() : HintClip(MyVar::hint3) {}

void registerHints(rt::Runtime& runtime) {
    runtime.registry.add<Symbol13_43>("Symbol13_43");
    runtime.registry.add<Symbol28_290>("Symbol28_290");
    runtime.registry.add<Symbol55_370>("Symbol55_370");
    for (const char* hint : {"Symbol13_43", "Symbol28_290", "Symbol55_370"}) runtime.needs.clip(hint, kSeenFrame);
}
