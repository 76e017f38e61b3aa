#pragma once
// What the headless runner boots: a content folder, the classes that script it, and a probe.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/GameProbe.h"
#include "platform/Runtime.h"

namespace rt::headless {

struct Boot {
    std::filesystem::path contentDir;
    // Binds the scripted classes and declares the content's needs, before the content loads.
    std::function<void(Runtime&)> install;
    // Tells where the started game's bar lies and reads its state; may be empty.
    std::function<std::unique_ptr<GameProbe>()> makeProbe;
};

}  // namespace rt::headless
