#include "Game.h"

namespace game {

void install(rt::Runtime&) {}

std::unique_ptr<rt::GameProbe> makeProbe() { return nullptr; }

}  // namespace game
