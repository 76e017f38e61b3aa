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
    // Reads the started game's state; may be empty for content that has no game state.
    std::function<std::unique_ptr<GameProbe>()> makeProbe;
};

}  // namespace rt::headless
