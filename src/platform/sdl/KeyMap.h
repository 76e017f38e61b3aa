#pragma once
// The keyboard's keys as the runtime's keys, and the window's own fullscreen shortcut.
#include <SDL.h>

#include "platform/Events.h"

namespace rt::desktop {

// F11 and Alt+Enter toggle fullscreen; the game never hears them.
bool togglesFullscreen(const SDL_Keysym& key);

Key runtimeKey(SDL_Scancode scancode);

}  // namespace rt::desktop
