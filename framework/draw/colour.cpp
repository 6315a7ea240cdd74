// Colours: text form, conversions, palette copy and the colour dialog.
#include "framework/draw/colour.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"

namespace {

// The leading decimal number of a text, as a 32-bit value (no range check).
std::uint32_t leading_number(const char* text) {
    return static_cast<std::uint32_t>(std::strtoll(text, nullptr, 10));
}

}  // namespace

Colour color_parse(const char* text) {
    if (!text) return COLOUR_WHITE;
    std::vector<char> buf(text, text + std::strlen(text));
    buf.push_back('\0');
    str_normalize_spaces(buf.data());

    std::vector<const char*> pieces;
    for (char* p = buf.data(); *p;) {
        pieces.push_back(p);
        char* blank = std::strchr(p, ' ');
        if (!blank) break;
        *blank = '\0';
        p = blank + 1;
    }
    if (pieces.size() >= 3)
        return (leading_number(pieces[0]) << 16) + (leading_number(pieces[1]) << 8) + leading_number(pieces[2]);

    // One or two pieces: the first one decides (the blank after it has been cut).
    str_lower(buf.data());
    const char* s = buf.data();
    const char* digits = nullptr;
    if (s[0] == '0' && s[1] == 'x')
        digits = s + 2;
    else if (s[0] == 'h')
        digits = s + 1;
    if (!digits) return leading_number(s);
    std::uint32_t value = 0;
    for (const char* p = digits; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            value = (value << 4) | static_cast<std::uint32_t>(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            value = (value << 4) | static_cast<std::uint32_t>(*p - 'a' + 10);
        else
            return COLOUR_WHITE;
    }
    return value;
}

int color_format(char* out, Colour colour) {
    if (!out) return 1;
    std::snprintf(out, COLOUR_TEXT_MAX + 1, "%d %d %d", static_cast<int>((colour >> 16) & 0xFF),
                  static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF));
    return 1;
}

int color_write_setting(const char* key, Colour colour) {
    if (!key) return 1;
    char text[20];
    color_format(text, colour);
    settings_set_string(key, text);
    return 1;
}

HPALETTE color_copy_palette(HPALETTE palette) {
    if (!palette) return 0;
    WORD count = 0;
    if (GetObjectA(palette, sizeof count, &count) <= 0 || count == 0) return 0;
    const DWORD size = static_cast<DWORD>(sizeof(LOGPALETTE) + (count - 1) * sizeof(PALETTEENTRY));
    auto* copy = static_cast<LOGPALETTE*>(mem_alloc(size));
    if (!copy) return 0;
    copy->palVersion = 0x300;
    copy->palNumEntries = count;
    GetPaletteEntries(palette, 0, count, copy->palPalEntry);
    for (WORD i = 0; i < count; ++i) copy->palPalEntry[i].peFlags = 0;
    const HPALETTE result = CreatePalette(copy);
    mem_free(copy);
    return result;
}

UINT_PTR color_dialog_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (fsys_dialog_ctl_color(dialog, message, wparam, lparam, &result)) return static_cast<UINT_PTR>(result);
    return 0;
}

void color_dialog_setup(CHOOSECOLORA* dialog, COLORREF* custom16, HWND owner, Colour colour) {
    if (!dialog || !custom16) return;
    for (int i = 0; i < 16; ++i) custom16[i] = RGB(255, 255, 255);
    *dialog = CHOOSECOLORA{};
    dialog->lStructSize = sizeof *dialog;
    dialog->hwndOwner = owner;
    dialog->rgbResult = color_to_gdi(colour);
    dialog->lpCustColors = custom16;
    dialog->Flags = CC_RGBINIT | CC_ENABLEHOOK;
    dialog->lpfnHook = color_dialog_hook;
}

int color_choose(HWND owner, Colour* colour) {
    if (!colour) return 0;
    CHOOSECOLORA dialog;
    COLORREF custom[16];
    color_dialog_setup(&dialog, custom, owner, *colour);
    if (!ChooseColorA(&dialog)) return 0;
    *colour = color_from_gdi(dialog.rgbResult);
    return 1;
}
