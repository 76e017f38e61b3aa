#pragma once
// A small room for exercising the headless runner: a curtain over a lamp, a button that rolls a
// ball to be dragged into a box, a fan on a switch behind a plant, and a scrolling item bar.
#include <filesystem>

#include "platform/Runtime.h"
#include "platform/headless/Boot.h"

void demoInstall(rt::Runtime& runtime);
// The demo's boot: its content folder, its classes, no game state to probe.
rt::headless::Boot demoBoot(const std::filesystem::path& contentDir);
