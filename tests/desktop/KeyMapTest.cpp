/*
 * Checks how the desktop reads SDL keys: which of them switch fullscreen, and which runtime key a
 * scancode becomes.
 */
#include <gtest/gtest.h>

#include "platform/sdl/KeyMap.h"

namespace {

// The braces zero the remaining fields, so a case depends on its scancode and modifiers alone.
SDL_Keysym keysym(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.scancode = scancode;
    k.mod = mod;
    return k;
}

TEST(KeyMap, F11AndAltEnterToggleFullscreenAndNothingElseDoes) {
    struct Case {
        SDL_Keysym key;
        bool toggles;
    } cases[] = {
        {keysym(SDL_SCANCODE_F11), true},
        {keysym(SDL_SCANCODE_RETURN, KMOD_LALT), true},
        {keysym(SDL_SCANCODE_KP_ENTER, KMOD_RALT), true},
        {keysym(SDL_SCANCODE_RETURN), false},
        {keysym(SDL_SCANCODE_RETURN, KMOD_LCTRL), false},
        {keysym(SDL_SCANCODE_LALT, KMOD_LALT), false},
        {keysym(SDL_SCANCODE_ESCAPE), false},
    };
    // Enter toggles only together with Alt: alone or with Ctrl it does nothing, and neither does
    // Alt by itself.
    for (const auto& c : cases)
        EXPECT_EQ(rt::desktop::togglesFullscreen(c.key), c.toggles) << SDL_GetScancodeName(c.key.scancode);
}

TEST(KeyMap, EscapeIsNotTheBackKey) {
    EXPECT_EQ(rt::desktop::runtimeKey(SDL_SCANCODE_ESCAPE), rt::Key::Escape);
    EXPECT_EQ(rt::desktop::runtimeKey(SDL_SCANCODE_AC_BACK), rt::Key::Back);
    EXPECT_EQ(rt::desktop::runtimeKey(SDL_SCANCODE_DOWN), rt::Key::Other);
}

}  // namespace
