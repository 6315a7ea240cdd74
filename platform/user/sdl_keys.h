// Virtual keys of the desktop's keys (SDL key codes, which follow the keyboard layout).
#pragma once

#include <SDL.h>

namespace user {

// The virtual key of a key, or 0 for a key the window system has none for (an accented letter
// of a national layout: it reaches the program as the character it types).
int sdl_virtual_key(SDL_Keycode key);

}  // namespace user
