// SDL key codes to virtual keys. Letters and digits are their upper-case ASCII codes; the
// punctuation keys of a US layout have the OEM codes Windows gives them. The right Alt key has
// none: on national layouts it is AltGr, which types characters (they come as text).
#include "platform/user/sdl_keys.h"

#include <array>

#include "platform/user/constants.h"

namespace user {

namespace {

struct KeyPair {
    SDL_Keycode key;
    int vk;
};

constexpr std::array<KeyPair, 51> kKeys{{
    {SDLK_RETURN, VK_RETURN},     {SDLK_KP_ENTER, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},    {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},
    {SDLK_DELETE, VK_DELETE},     {SDLK_INSERT, VK_INSERT},     {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},           {SDLK_PAGEUP, VK_PRIOR},      {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_LEFT, VK_LEFT},         {SDLK_RIGHT, VK_RIGHT},       {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},         {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},     {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},  {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_PAUSE, VK_PAUSE},       {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_APPLICATION, 0x5D},     {SDLK_HELP, VK_HELP},         {SDLK_CLEAR, VK_CLEAR},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},  {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_SEMICOLON, 0xBA},       {SDLK_EQUALS, 0xBB},          {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},           {SDLK_PERIOD, 0xBE},          {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},       {SDLK_LEFTBRACKET, 0xDB},     {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD},    {SDLK_QUOTE, 0xDE},           {SDLK_LGUI, 0x5B},
    {SDLK_RGUI, 0x5C},            {SDLK_SELECT, VK_SELECT},     {SDLK_SEPARATOR, VK_SEPARATOR},
    {SDLK_KP_COMMA, VK_SEPARATOR},
}};

}  // namespace

int sdl_virtual_key(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return key;
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return VK_F1 + 12 + (key - SDLK_F13);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    for (const auto& k : kKeys)
        if (k.key == key) return k.vk;
    return 0;
}

}  // namespace user
