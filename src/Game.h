#pragma once
// The game as the backends see it: install its classes into a runtime, and read its state.
#include <memory>

#include "platform/GameProbe.h"
#include "platform/Runtime.h"

namespace game {

// Binds every scripted clip class and declares what the code needs of the content.
void install(rt::Runtime& runtime);
// Reads the running game's state for the headless runner.
std::unique_ptr<rt::GameProbe> makeProbe();

}  // namespace game
