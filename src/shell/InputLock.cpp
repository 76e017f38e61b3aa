/*
 * Asks whether a runtime exists before reaching for it, so a call without a running game yields an
 * empty lock.
 */
#include "shell/InputLock.h"

#include "platform/Runtime.h"

InputLock InputLock::ofGame() {
    auto* root = rt::Runtime::exists() ? rt::runtime().rootClip() : nullptr;
    return root ? InputLock(*root) : InputLock();
}
