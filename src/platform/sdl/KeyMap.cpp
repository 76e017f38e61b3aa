/*
 * Tells the window's fullscreen shortcut from other keys and reduces SDL's scancodes to the
 * runtime's few.
 */
#include "KeyMap.h"

namespace rt::desktop {

bool togglesFullscreen(const SDL_Keysym& key) {
    bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    // Either Alt key will do; Enter without Alt is left alone.
    return key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT));
}

Key runtimeKey(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    default: return Key::Other;
    }
}

}  // namespace rt::desktop
