#pragma once
// What the page calls: the game's boot is handed over once by the program's main.
#include "platform/headless/Boot.h"

namespace rt::web {

void setBoot(headless::Boot boot);

}  // namespace rt::web
