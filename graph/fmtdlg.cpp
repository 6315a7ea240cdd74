// The formats dialog (102): the classes of the working list at the left; the shown class's default
// size, its text elements with their fonts and its three colours at the right (see fmtdlg.h).
//
// The controls hold the shown class's edits until another class is chosen or OK is pressed; only
// then are they stored into its entry, so that an invalid size keeps that class shown.
#include "graph/fmtdlg.h"

#include <array>

#include "framework/draw/colour.h"
#include "framework/draw/font.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/fontdlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

constexpr int kSizeDigits = 5;        // the size fields take at most 5 characters
constexpr int kFontTextSize = 256;    // "Face size, Bold, Italic, ..."
constexpr int kSwatchOffset = 3;      // a colour button's swatch is its id + 3

int g_shown = 0;  // index of the class shown while the dialog runs

ClassFormat* entry_at(List* list, int index) { return static_cast<ClassFormat*>(list_at(list, index)); }
ClassTextElement* element_at(ClassFormat* entry, int index) {
    return entry ? static_cast<ClassTextElement*>(list_at(&entry->elements, index)) : nullptr;
}

int selection(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0)); }
void set_selection(HWND dialog, int id, int index) { SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

// The swatch control, when it is a live image button (a missing one must not read as black).
HWND swatch(HWND dialog, int id) {
    const HWND w = GetDlgItem(dialog, id);
    return w && bmpbtn_record(w) ? w : 0;
}

struct ColourSlot {
    int swatch;
    Colour ClassFormat::*colour;
    std::int32_t ClassFormat::*changed;
};
constexpr std::array<ColourSlot, 3> kColours{{
    {FMTDLG_PEN_SWATCH, &ClassFormat::pen, &ClassFormat::pen_changed},
    {FMTDLG_FILL_SWATCH, &ClassFormat::fill, &ClassFormat::fill_changed},
    {FMTDLG_TEXT_SWATCH, &ClassFormat::text, &ClassFormat::text_changed},
}};

void show_font(HWND dialog, const ClassTextElement* element) {
    char text[kFontTextSize] = {};
    if (element) font_describe(text, element->font);
    SetDlgItemTextA(dialog, FMTDLG_FONT_TEXT, text);
}

void show_entry(HWND dialog, ClassFormat* entry) {
    const bool sized = entry && entry->width && entry->height;
    for (const int id : {FMTDLG_SIZE_LABEL, FMTDLG_WIDTH, FMTDLG_HEIGHT}) {
        if (sized) ctl_enable(dialog, id);
        else ctl_disable(dialog, id);
    }
    if (sized) {
        ctl_set_int(dialog, FMTDLG_WIDTH, entry->width);
        ctl_set_int(dialog, FMTDLG_HEIGHT, entry->height);
    } else {
        SetDlgItemTextA(dialog, FMTDLG_WIDTH, "");
        SetDlgItemTextA(dialog, FMTDLG_HEIGHT, "");
    }
    SendDlgItemMessageA(dialog, FMTDLG_ELEMENTS, LB_RESETCONTENT, 0, 0);
    for (int i = 0; entry && i < list_count(&entry->elements); ++i)
        SendDlgItemMessageA(dialog, FMTDLG_ELEMENTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(element_at(entry, i)->name));
    set_selection(dialog, FMTDLG_ELEMENTS, 0);
    show_font(dialog, element_at(entry, 0));
    if (!entry) return;
    for (const ColourSlot& slot : kColours)
        if (const HWND w = swatch(dialog, slot.swatch)) bmpbtn_set_colour(w, entry->*slot.colour);
}

bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

// Stores the controls into the class shown; false (after the range message) for a size outside
// 720..72000. An empty size keeps the saved one.
bool store_shown(HWND dialog, List* list) {
    ClassFormat* entry = entry_at(list, g_shown);
    if (!entry) return true;
    if (enabled(dialog, FMTDLG_WIDTH) && enabled(dialog, FMTDLG_HEIGHT)) {
        for (const int id : {FMTDLG_WIDTH, FMTDLG_HEIGHT})
            if (!ctl_validate_long(dialog, id, VALIDATE_RANGE, CLSFMT_SIZE_MIN, CLSFMT_SIZE_MAX)) return false;
        LONG width = entry->saved_width, height = entry->saved_height;
        ctl_get_long(dialog, FMTDLG_WIDTH, &width, entry->saved_width);
        ctl_get_long(dialog, FMTDLG_HEIGHT, &height, entry->saved_height);
        entry->width = width;
        entry->height = height;
        if (width != entry->saved_width || height != entry->saved_height) entry->changed = 1;
    }
    for (const ColourSlot& slot : kColours) {
        const HWND w = swatch(dialog, slot.swatch);
        if (!w || bmpbtn_colour(w) == entry->*slot.colour) continue;
        entry->*slot.colour = bmpbtn_colour(w);
        entry->*slot.changed = 1;
        entry->changed = 1;
    }
    return true;
}

// The font dialog edits the element's current font. The saved font stays held (by the host); a
// font chosen here before is the element's own reference and is let go when replaced.
void choose_font(HWND dialog, List* list) {
    ClassFormat* entry = entry_at(list, selection(dialog, FMTDLG_CLASSES));
    ClassTextElement* element = element_at(entry, selection(dialog, FMTDLG_ELEMENTS));
    if (!element) return;
    const int release = element->changed && element->font != element->saved_font ? 1 : 0;
    if (!fontdlg_choose_font(dialog, &element->font, release)) return;
    element->changed = 1;
    entry->changed = 1;
    show_font(dialog, element);
}

void choose_colour(HWND dialog, int button) {
    const HWND w = swatch(dialog, button + kSwatchOffset);
    if (!w) return;
    Colour colour = bmpbtn_colour(w);
    if (color_choose(dialog, &colour)) bmpbtn_set_colour(w, colour);
}

void init(HWND dialog, List* list) {
    dlg_bind_params(dialog);
    ctl_limit_text(dialog, FMTDLG_WIDTH, kSizeDigits);
    ctl_limit_text(dialog, FMTDLG_HEIGHT, kSizeDigits);
    for (int i = 0; i < list_count(list); ++i)
        SendDlgItemMessageA(dialog, FMTDLG_CLASSES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry_at(list, i)->name));
    set_selection(dialog, FMTDLG_CLASSES, 0);
    g_shown = 0;
    show_entry(dialog, entry_at(list, 0));
}

void end(HWND dialog, int result) {
    dlg_unbind(dialog);
    EndDialog(dialog, result);
}

LRESULT command(HWND dialog, int id, int code, List* list) {
    switch (id) {
    case FMTDLG_CLASSES:
        if (code != LBN_SELCHANGE) return 0;
        if (!store_shown(dialog, list)) {
            set_selection(dialog, FMTDLG_CLASSES, g_shown);
        } else {
            g_shown = selection(dialog, FMTDLG_CLASSES);
            show_entry(dialog, entry_at(list, g_shown));
        }
        return 1;
    case FMTDLG_ELEMENTS:
        if (code == LBN_SELCHANGE)
            show_font(dialog, element_at(entry_at(list, selection(dialog, FMTDLG_CLASSES)), selection(dialog, FMTDLG_ELEMENTS)));
        else if (code == LBN_DBLCLK) choose_font(dialog, list);
        return 1;
    case FMTDLG_FONT: choose_font(dialog, list); return 1;
    case FMTDLG_PEN:
    case FMTDLG_FILL:
    case FMTDLG_TEXT: choose_colour(dialog, id); return 1;
    case FMTDLG_RESET:
        clsfmt_list_reset(list);
        show_entry(dialog, entry_at(list, selection(dialog, FMTDLG_CLASSES)));
        return 1;
    case IDOK:
        if (store_shown(dialog, list)) end(dialog, 1);
        return 1;
    case IDCANCEL:
        clsfmt_list_cancel(list);
        end(dialog, 0);
        return 1;
    default: return 0;
    }
}

}  // namespace

int ged_formats_dialog(HWND window, List* list) {
    if (!list) return 0;
    dlg_set_param(list);
    return dlg_run_modal(window, ged_formats_dialog_proc, FMTDLG_DIALOG) == 1 ? 1 : 0;
}

LRESULT ged_formats_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    auto* list = static_cast<List*>(message == WM_INITDIALOG ? dlg_param() : dlg_bound_data(dialog));
    if (!list) return 0;
    switch (message) {
    case WM_INITDIALOG: init(dialog, list); return 1;
    case WM_COMMAND: return command(dialog, LOWORD(wparam), HIWORD(wparam), list);
    default: return 0;
    }
}
