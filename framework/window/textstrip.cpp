// Layout and file buttons of the text dialogs with a tool strip (see textstrip.h).
#include "framework/window/textstrip.h"

#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/window/hooks.h"
#include "platform/user/user.h"

namespace {

// Fits a dialog's tool strip, buttons and text control to a new client size, and passes the text
// on for saving or printing. Distances are held in dialog units and turned into pixels for the
// given dialog, so they follow its font; the overhang alone is in pixels. A missing control is
// skipped. Saving and printing work on a temporary copy of the text.
constexpr int kStripLeft = -1;
constexpr int kStripHeight = 20;
constexpr int kButtonTop = 2;
constexpr int kTextMargin = 2;
constexpr int kTextTopBelowStrip = 22;
constexpr int kStripOverhang = 4;  // pixels

void move_button(HWND dialog, int id, int from_right, int client_width) {
    const HWND button = GetDlgItem(dialog, id);
    if (!button) return;
    const RECT r = strip_rect_in_dialog(dialog, button);
    // The distance runs from the right edge of the client area to the left edge of the button:
    // with a width of 400 and a distance that maps to 45 pixels, the button starts at 355. Its
    // size is kept.
    MoveWindow(button, client_width - strip_du_x(dialog, from_right), strip_du_y(dialog, kButtonTop), r.right - r.left,
               r.bottom - r.top, TRUE);
}

}  // namespace

int strip_du_x(HWND dialog, int units) {
    RECT r{0, 0, units, 0};
    // MapDialogRect converts whole rectangles, so the length travels in one edge and the others
    // stay 0. It needs a real dialog window.
    MapDialogRect(dialog, &r);
    return r.right;
}

int strip_du_y(HWND dialog, int units) {
    RECT r{0, 0, 0, units};
    MapDialogRect(dialog, &r);
    return r.bottom;
}

RECT strip_rect_in_dialog(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // The rectangle is converted as two points, from the screen (window 0) to the dialog's client
    // area, which is what MoveWindow expects for a child.
    MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void strip_layout(HWND dialog, int width, int height, const StripButton* buttons, int count) {
    const HWND strip = GetDlgItem(dialog, STRIP_TOOL_STRIP);
    if (strip) {
        const RECT r = strip_rect_in_dialog(dialog, strip);
        // The left constant is negative, so subtracting it widens the strip: if -1 unit maps to -2
        // pixels, a width of 400 gives 400 + 4 + 2 = 406.
        MoveWindow(strip, r.left, r.top, width + kStripOverhang - strip_du_x(dialog, kStripLeft),
                   strip_du_y(dialog, kStripHeight), TRUE);
    }
    for (int i = 0; buttons && i < count; ++i) move_button(dialog, buttons[i].id, buttons[i].from_right, width);
    if (const HWND text = GetDlgItem(dialog, STRIP_TEXT)) {
        const RECT r = strip_rect_in_dialog(dialog, text);
        const int top = strip_du_y(dialog, strip ? kTextTopBelowStrip : kTextMargin);
        // The corner stays where it is; only the size changes. With margins of 3 pixels and a top
        // of 36, a height of 300 leaves 300 - 3 - 36 = 261.
        MoveWindow(text, r.left, r.top, width - strip_du_x(dialog, kTextMargin) - strip_du_x(dialog, kTextMargin),
                   height - strip_du_y(dialog, kTextMargin) - top, TRUE);
    }
    InvalidateRect(dialog, nullptr, TRUE);
}

int strip_text_length(HWND dialog, int id) {
    const HWND text = GetDlgItem(dialog, id);
    return text ? GetWindowTextLengthA(text) : 0;
}

char* strip_copy_text(HWND dialog, int id) {
    const int length = strip_text_length(dialog, id);
    // The extra byte holds the closing zero, so an empty text still gives a valid block. The
    // caller frees it with mem_free; null means no memory.
    auto* copy = static_cast<char*>(mem_alloc(static_cast<DWORD>(length) + 1));
    if (copy) GetDlgItemTextA(dialog, id, copy, length + 1);
    return copy;
}

void strip_save_text(HWND dialog, int id) {
    // A missing control counts as length 0 too, so no save is started for it.
    if (strip_text_length(dialog, id) == 0) return;
    if (char* copy = strip_copy_text(dialog, id)) {
        text_save_file(dialog, copy, nullptr);
        mem_free(copy);
    }
}

void strip_print_text(HWND dialog, int id, int word_wrap) {
    if (strip_text_length(dialog, id) == 0) return;
    if (char* copy = strip_copy_text(dialog, id)) {
        // The copy is freed right after the call, so the text is valid for the hook only until it
        // returns.
        prn_print_text(dialog, copy, nullptr, word_wrap);
        mem_free(copy);
    }
}
