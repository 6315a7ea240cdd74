// The internal text dialogs (20004 to 20006), the read-only preview (20024) and the script font:
// a multi-line edit under a tool strip of file and clipboard buttons, kept filling the dialog
// when it is sized (see textedit.h).
#include <cstring>

#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/tmpl.h"
#include "framework/draw/font.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/fontdlg.h"
#include "framework/window/look3d.h"
#include "framework/window/textstrip.h"
#include "model/textedit.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

// Push buttons of the strip and their distances from the right edge, in dialog units.
constexpr StripButton kTextButtons[] = {{TEXTEDIT_OK, 34}, {IDCANCEL, 68}};
// strip_layout gets the number of buttons separately (2 for the text dialogs, 1 for the preview),
// so a button added to either table needs the count in its call changed too.
constexpr StripButton kPreviewButtons[] = {{IDCANCEL, 38}};
constexpr int kScriptFontSize = 101;  // the setting's text: 100 characters

// The text dialog that runs: the text being edited (null: empty), the caption string id (0: the
// template's) and the word wrap of Print. Only one text dialog runs at a time.
struct TextDialogState {
    HGLOBAL text;
    unsigned caption;
    int print_wrap;
};
// textedit_run_internal fills this before the dialog starts, the dialog procedure reads it, and
// the edited text comes back through it.
TextDialogState g{};

// The expanded string belongs to the caller and is freed once the window has copied it. When the
// string cannot be loaded, the template's caption stays.
void set_caption(HWND dialog, unsigned caption) {
    if (!caption) return;
    if (char* text = res_load_expanded(caption)) {
        SetWindowTextA(dialog, text);
        mem_free(text);
    }
}

void send_to_edit(HWND dialog, UINT message) { SendDlgItemMessageA(dialog, TEXTEDIT_EDIT, message, 0, 0); }

// Open: a text file the user picks replaces the edit control's text.
void open_file(HWND dialog) {
    char* text = text_load_file(dialog, nullptr);
    // Without a loaded file the present text is kept.
    if (!text) return;
    SetDlgItemTextA(dialog, TEXTEDIT_EDIT, text);
    // The text is a pointer into a locked global block. Its handle is recovered from the pointer,
    // then unlocked and freed, after the edit control has made its own copy.
    const HGLOBAL block = GlobalHandle(text);
    GlobalUnlock(block);
    GlobalFree(block);
}

// Windows sends this message even before WM_INITDIALOG, so nothing here depends on the dialog's
// state. The limits are those of the whole window, in pixels.
int min_track_size(LPARAM lparam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
    info->ptMinTrackSize.x = TEXTEDIT_MIN_WIDTH;
    info->ptMinTrackSize.y = TEXTEDIT_MIN_HEIGHT;
    return 1;
}

// Null means that the control uses the system font.
HFONT control_font(HWND dialog, int id) {
    return static_cast<HFONT>(SendDlgItemMessageA(dialog, id, WM_GETFONT, 0, 0));
}

// A table font with a reference of its own set on the control and redrawn.
void set_table_font(HWND dialog, int id, HFONT font) {
    if (!font) return;
    font_add_ref(font);
    SendDlgItemMessageA(dialog, id, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
}

}  // namespace

// ---- Text dialogs ------------------------------------------------------------------------------

int textedit_run_internal(HWND owner, HGLOBAL* text, int resource, unsigned caption, int print_wrap) {
    if (!text) return 0;
    g = TextDialogState{*text, caption, print_wrap};
    const INT_PTR result = dlg_run_modal(owner, textedit_text_dialog_proc, resource);
    const bool accepted = result > 0;
    if (accepted) *text = g.text;
    // The handle now belongs to the caller again, so no copy of it is kept between runs.
    g.text = 0;
    g.caption = 0;
    return accepted ? 1 : 0;
}

int textedit_run_text_dialog(HWND owner, HGLOBAL* text) {
    // Caption 0 keeps the template's title, and the last 0 prints without word wrap.
    return textedit_run_internal(owner, text, TEXTEDIT_SMALL_DIALOG, 0, 0);
}

LRESULT textedit_text_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG:
        set_caption(dialog, g.caption);
        ctl_set_text_from_global(dialog, TEXTEDIT_EDIT, g.text);
        ShowWindow(GetDlgItem(dialog, IDOK), SW_HIDE);
        SetFocus(GetDlgItem(dialog, TEXTEDIT_EDIT));
        // The focus was set by hand, and returning 0 stops Windows from moving it.
        return 0;
    case WM_SIZE:
        // A minimised window reports no usable client size, so the controls keep their places
        // until it is restored.
        if (wparam != SIZE_MINIMIZED) strip_layout(dialog, LOWORD(lparam), HIWORD(lparam), kTextButtons, 2);
        return 0;
    case WM_GETMINMAXINFO: return min_track_size(lparam);
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK:
            // Enter reaches the hidden default button: it breaks the line instead of closing.
            SendDlgItemMessageA(dialog, TEXTEDIT_EDIT, WM_CHAR, '\n', 0);
            SetFocus(GetDlgItem(dialog, TEXTEDIT_EDIT));
            return 1;
        // The outcome of reading the text is the dialog's result. If it is 0, the dialog ends just
        // as with Cancel and textedit_run_internal keeps the caller's handle.
        case TEXTEDIT_OK: EndDialog(dialog, ctl_get_text_to_global(dialog, TEXTEDIT_EDIT, &g.text)); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        case TEXTEDIT_OPEN: open_file(dialog); return 1;
        case TEXTEDIT_SAVE: strip_save_text(dialog, TEXTEDIT_EDIT); return 1;
        case TEXTEDIT_PRINT: strip_print_text(dialog, TEXTEDIT_EDIT, g.print_wrap); return 1;
        case TEXTEDIT_UNDO: send_to_edit(dialog, WM_UNDO); return 1;
        case TEXTEDIT_CUT: send_to_edit(dialog, WM_CUT); return 1;
        case TEXTEDIT_COPY: send_to_edit(dialog, WM_COPY); return 1;
        case TEXTEDIT_PASTE: send_to_edit(dialog, WM_PASTE); return 1;
        case TEXTEDIT_CLEAR: send_to_edit(dialog, WM_CLEAR); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

// ---- Script font -------------------------------------------------------------------------------

void textedit_apply_script_font(HWND dialog, int id) {
    // An id of 0 stands for the main edit control, here and in the two functions below.
    if (!id) id = TEXTEDIT_EDIT;
    char value[kScriptFontSize] = {};
    // The default is passed in, so a setting that was never stored still gives a script font. The
    // control keeps its present font when the value is empty or cannot be parsed.
    settings_get_string(TEXTEDIT_SCRIPT_FONT_KEY, value, sizeof value, TEXTEDIT_SCRIPT_FONT_DEFAULT);
    if (!value[0]) return;
    FontSpec spec{};
    if (!font_parse_spec(spec.face, &spec.size, &spec.style, value, 1)) return;
    set_table_font(dialog, id, font_get(&spec));
}

void textedit_refresh_script_font(HWND dialog, int id) {
    if (!id) id = TEXTEDIT_EDIT;
    char value[kScriptFontSize] = {};
    // Unlike textedit_apply_script_font, the default here is empty: with nothing stored, the
    // control's font is left alone.
    settings_get_string(TEXTEDIT_SCRIPT_FONT_KEY, value, sizeof value, "");
    if (!value[0]) return;
    FontSpec spec{};
    font_read_setting(TEXTEDIT_SCRIPT_FONT_KEY, spec.face, &spec.size, &spec.style);
    const HFONT font = font_get(&spec);
    // Comparing handles avoids a needless redraw and a further reference when the control already
    // has this font.
    if (font && font != control_font(dialog, id)) set_table_font(dialog, id, font);
}

int textedit_choose_script_font(HWND dialog, int id) {
    if (!id) id = TEXTEDIT_EDIT;
    FontSpec start{};
    // The dialog starts from the control's own font; one that cannot be described, such as a null
    // handle, is replaced by plain Arial 8 as the starting point.
    if (!font_spec_of(control_font(dialog, id), &start)) start = FontSpec{"Arial", 8, FONT_PLAIN};
    if (!fontdlg_run(dialog, &start)) return 0;
    FontSpec chosen{};
    // The choice is fetched from the font dialog's module, not from start, which only gave the
    // initial selection.
    font_last_chosen(&chosen);
    const HFONT font = font_get(&chosen);
    if (!font) return 0;
    set_table_font(dialog, id, font);
    // The control already shows the new font at this point; the value returned is that of storing
    // the setting.
    return font_write_setting(TEXTEDIT_SCRIPT_FONT_KEY, font);
}

// ---- Preview -----------------------------------------------------------------------------------

int textedit_run_preview(HWND owner, unsigned caption, const char* text) {
    // Only the pointer is passed, so the text must stay valid until this call returns. The cast
    // drops const, but the dialog procedure only reads the text.
    dlg_set_param(const_cast<char*>(text));
    // The caption number travels in a pointer-sized parameter and is turned back with dlg_number
    // in WM_INITDIALOG.
    dlg_set_param2(dlg_value(static_cast<std::intptr_t>(caption)));
    return dlg_run_modal(owner, textedit_preview_proc, TEXTEDIT_PREVIEW_DIALOG) == 1 ? 1 : 0;
}

void textedit_preview_layout(HWND dialog, int width, int height) {
    strip_layout(dialog, width, height, kPreviewButtons, 1);
}

LRESULT textedit_preview_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG: {
        dlg_bind_params(dialog);
        set_caption(dialog, static_cast<unsigned>(dlg_number(dlg_param2())));
        textedit_apply_script_font(dialog, TEXTEDIT_EDIT);
        // A null text leaves the edit control as the template made it.
        if (const auto* text = static_cast<const char*>(dlg_param())) SetDlgItemTextA(dialog, TEXTEDIT_EDIT, text);
        SetFocus(GetDlgItem(dialog, TEXTEDIT_EDIT));
        return 0;
    }
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED) textedit_preview_layout(dialog, LOWORD(lparam), HIWORD(lparam));
        return 0;
    case WM_GETMINMAXINFO: return min_track_size(lparam);
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDCANCEL:
            dlg_unbind(dialog);
            // Closing is the preview's normal end, so it gives 1, which textedit_run_preview
            // reports as success; another result there means that the dialog did not run.
            EndDialog(dialog, 1);
            return 1;
        case TEXTEDIT_SAVE: strip_save_text(dialog, TEXTEDIT_EDIT); return 1;
        case TEXTEDIT_COPY: send_to_edit(dialog, WM_COPY); return 1;
        // The preview's text scrolls horizontally: it is printed as shown, without word wrap.
        case TEXTEDIT_PRINT: strip_print_text(dialog, TEXTEDIT_EDIT, 0); return 1;
        default: return 0;
        }
    default: return 0;
    }
}
