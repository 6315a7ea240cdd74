// External editing of texts through a temporary file (see textedit.h).
#include "model/textedit.h"

#include <cstring>
#include <string>
#include <vector>

#include "framework/base/extprog.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/gtext.h"
#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/msgbox.h"
#include "framework/base/settings.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "framework/window/wclass.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/system.h"
#include "platform/user/user.h"

namespace {

// Lets the user edit a memory text in a separate program and keeps the choice of editors. An edit
// loads the settings into g, writes the text to the file named by g_temp and opens a modal wait
// box, whose procedure starts the program and polls its window by timer. When the box ends with 1,
// the file is read back and the caller's handle replaced; the file is deleted in either case. The
// dialog procedures get their data from g and g_temp, not from parameters, so one external edit
// can run at a time.
constexpr int kPathSize = 1024;        // the temporary file's name
// The marker has exactly 25 characters, so the comparison covers all of it and ignores whatever
// follows on the line.
constexpr int kMarkerLength = 25;      // characters of the marker compared
constexpr int kFirstLineMax = 80;
constexpr UINT_PTR kWaitTimer = 201;
constexpr UINT kWaitTickMs = 500;
// 1025 fits the low word of wParam and differs from IDCANCEL (2), so the wait box can tell its own
// command from the user's.
constexpr UINT kStartCommand = WM_USER + 1;  // posted to the wait box: start the editor

// Zeroed at the start, so the external editor is off until the settings say otherwise. It also
// carries the wait box's timer, which is not a setting.
EditorSettings g{};
// Emptied on each way out of an external edit, so a name found here after a failed creation or
// write means a file to delete.
char g_temp[kPathSize];  // the file of the external edit in progress

// max leaves out the terminator, so out needs max + 1 bytes. With max 120 and a text of 200
// characters, n is 120 and out[120] gets the zero. A null text gives an empty string.
void copy_bounded(char* out, int max, const char* text) {
    const std::size_t n = text ? strnlen(text, static_cast<std::size_t>(max)) : 0;
    if (n) std::memcpy(out, text, n);
    out[n] = 0;
}

void default_string(unsigned id, char* out, int max) {
    char* text = res_load_string(id);
    copy_bounded(out, max, text);
    mem_free(text);
}

// The editor's command line split into the program and its leading arguments, then the file name
// as one argument of its own: nothing goes through a shell.
HWND start_editor(HWND owner, const char* command, const char* file) {
    // For the command "edit.exe -n" and a file "a b.txt" the program is edit.exe and the arguments
    // are -n, then a b.txt with its blank intact, then the closing null.
    std::vector<std::string> words = prog_split_arguments(command);
    if (words.empty()) return 0;
    // These pointers lead into words, which must stay alive and unchanged until the start call has
    // returned.
    std::vector<const char*> args;
    for (std::size_t i = 1; i < words.size(); ++i) args.push_back(words[i].c_str());
    args.push_back(file);
    args.push_back(nullptr);
    return prog_start_args(owner, nullptr, words[0].c_str(), args.data());
}

// Writes the marker and the text; the copy written loses its trailing CR, LF and backslashes,
// the caller's text keeps them.
bool write_temp(HWND owner, HGLOBAL text) {
    Stream* s = stream_open(owner, g_temp, FM_CREATE);
    if (!s) return false;
    // The marker goes first because read_temp accepts the file by its first line.
    bool ok = stream_write_line(TEXTEDIT_MARKER, s, false, true) != 0;
    // A null handle is an empty text: the file then holds just the marker and still counts as
    // written.
    if (ok && text) {
        const char* p = static_cast<const char*>(GlobalLock(text));
        // The block's size bounds the length, so a text that fills its block without a terminator
        // is not read past the end.
        std::string copy = p ? std::string(p, strnlen(p, GlobalSize(text))) : std::string();
        if (p) GlobalUnlock(text);
        while (!copy.empty() && (copy.back() == '\r' || copy.back() == '\n' || copy.back() == '\\')) copy.pop_back();
        ok = stream_write_wrapped(copy.data(), s, false, false) != 0;
    }
    // The close stands left of && so that it also happens after a failed write; a failing close
    // makes the result false too.
    return stream_close(s) != 0 && ok;
}

// Reads the file back: 1 with the new text in the handle, 0 with the text unchanged (-1: the
// marker was missing).
int read_temp(HWND owner, HGLOBAL* text) {
    Stream* s = stream_open(owner, g_temp, FM_READ);
    if (!s) return 0;
    // All zero, so when no line can be read the test below fails and the result stays -1.
    char first[kFirstLineMax + 1] = {};
    stream_read_line(s, first, kFirstLineMax, false);
    int result = -1;
    if (first[0] && std::strncmp(first, TEXTEDIT_MARKER, kMarkerLength) == 0) {
        // The old text is freed only once the marker is confirmed; on a format error the caller
        // still has it.
        if (*text) GlobalFree(*text);
        *text = 0;
        // An emptied text is a change too: with nothing or only blanks after the marker the handle
        // ends up null and the result is 1.
        if (char* rest = stream_read_rest(s, false)) {
            const HGLOBAL block = GlobalHandle(rest);
            // Tested before the unlock, because rest may be read only while the block is locked.
            const bool blank = str_is_blank(rest) != 0;
            GlobalUnlock(block);
            if (blank) GlobalFree(block);
            else *text = block;
        }
        result = 1;
    }
    stream_close(s);
    return result;
}

}  // namespace

// ---- Settings -------------------------------------------------------------------------------

int textedit_load_settings() {
    // Later calls return here, so values stored by the settings dialog stay in g and are not read
    // again.
    if (g.loaded) return 1;
    g.use_external = settings_get_bool("UseTextEditor", g.use_external) != 0;
    settings_get_string("TextEditorName", g.text_editor_name, TEXTEDIT_NAME_MAX + 1, "");
    settings_get_string("TextEditorExe", g.text_editor_exe, TEXTEDIT_EXE_MAX + 1, "");
    settings_get_string("FileEditorName", g.file_editor_name, TEXTEDIT_NAME_MAX + 1, "");
    settings_get_string("FileEditorExe", g.file_editor_exe, TEXTEDIT_EXE_MAX + 1, "");
    if (!g.text_editor_name[0]) textedit_default_editor_name(g.text_editor_name);
    if (!g.text_editor_exe[0]) textedit_default_editor_exe(g.text_editor_exe);
    // Comes after the default was tried. From here on use_external implies a program to start, and
    // edit_with relies on that.
    if (!g.text_editor_exe[0]) g.use_external = false;
    if (!g.file_editor_name[0]) textedit_default_editor_name(g.file_editor_name);
    if (!g.file_editor_exe[0]) textedit_default_editor_exe(g.file_editor_exe);
    g.loaded = true;
    return 1;
}

const EditorSettings* textedit_settings() { return &g; }
// This zeroes g.timer as well, and the wait box ignores its ticks while that is 0, so it must not
// be called while the box is open.
void textedit_forget_settings() { g = EditorSettings{}; }

int textedit_default_editor_name(char* buffer) {
    if (!buffer) return 0;
    default_string(IDS_TEXTEDIT_DEFAULT_NAME, buffer, TEXTEDIT_NAME_MAX);
    return buffer[0] != 0;
}

int textedit_default_editor_exe(char* buffer) {
    if (!buffer) return 0;
    default_string(IDS_TEXTEDIT_DEFAULT_EXE, buffer, TEXTEDIT_EXE_MAX);
    return buffer[0] != 0;
}

// ---- Editing ----------------------------------------------------------------------------------

int textedit_edit_external(HWND owner, HGLOBAL* text) {
    if (!text) return 0;
    textedit_load_settings();
    if (!g.use_external || !g.text_editor_exe[0]) return 0;
    HCURSOR cursor = win_wait_cursor();
    // One exclusive file with its final name: no other file can take its place in a shared
    // directory between its creation and its use.
    if (!platform_temp_file("QVT", ".txt", g_temp, sizeof g_temp) || !write_temp(owner, *text)) {
        if (g_temp[0]) std::remove(g_temp);
        g_temp[0] = 0;
        win_restore_cursor(cursor);
        return 0;
    }
    win_restore_cursor(cursor);
    int result = 0;
    // When the start failed or the user stopped waiting, the file is not read and *text stays as
    // it was.
    if (textedit_wait_for_editor(owner)) {
        cursor = win_wait_cursor();
        const int read = read_temp(owner, text);
        win_restore_cursor(cursor);
        // Only the missing marker is reported; a file that cannot be reopened gives 0 and ends
        // quietly with the old text.
        if (read < 0) msg_error(owner, IDS_TEXTEDIT_FORMAT_ERROR);
        result = read > 0 ? 1 : 0;
    }
    std::remove(g_temp);
    g_temp[0] = 0;
    return result;
}

namespace {

// An external edit that gives 0 is not followed by the internal dialog: a failed start and an edit
// given up by the user both come back as 0.
int edit_with(HWND owner, HGLOBAL* text, int resource, unsigned caption, int print_wrap) {
    if (!text) return 0;
    textedit_load_settings();
    if (g.use_external) return textedit_edit_external(owner, text);
    return textedit_run_internal(owner, text, resource, caption, print_wrap);
}

}  // namespace

// The last argument goes with the dialog: 1 for the one whose edit wraps words, 0 in
// textedit_edit_text for the one that scrolls sideways.
int textedit_edit_description(HWND owner, HGLOBAL* text, unsigned caption) {
    return edit_with(owner, text, TEXTEDIT_DESCRIPTION_DIALOG, caption, 1);
}
int textedit_edit_annotation(HWND owner, HGLOBAL* text, unsigned caption) {
    return edit_with(owner, text, TEXTEDIT_DESCRIPTION_DIALOG, caption, 1);
}
int textedit_edit_text(HWND owner, HGLOBAL* text, unsigned caption) {
    return edit_with(owner, text, TEXTEDIT_TEXT_DIALOG, caption, 0);
}

// Needs g.text_editor_exe and g_temp filled beforehand, because the box takes its command and file
// from there. Any dialog result other than 1 becomes 0.
int textedit_wait_for_editor(HWND owner) {
    return dlg_run_modal(owner, textedit_wait_proc, TEXTEDIT_WAIT_DIALOG) == 1 ? 1 : 0;
}

// The bound data separates two phases. While there is none, only the posted start command acts;
// once the editor's window is bound, Cancel can end the wait and the timer watches the window.
LRESULT textedit_wait_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG:
        // Posted, not sent, so the initialisation is finished before the editor starts.
        PostMessageA(dialog, WM_COMMAND, kStartCommand, 0);
        return 1;
    case WM_COMMAND:
        if (dlg_bound_data(dialog)) {
            // The editor runs: the box stays unless the user chooses to stop waiting; the text
            // then stays as it was and the file is deleted.
            if (LOWORD(wparam) == IDCANCEL && msg_ask(dialog, IDS_TEXTEDIT_STOP_WAITING, MB_YESNO) == IDYES) {
                KillTimer(dialog, kWaitTimer);
                // KillTimer does not remove a WM_TIMER that is already queued; the zero makes the
                // timer case drop it.
                g.timer = 0;
                dlg_unbind(dialog);
                EndDialog(dialog, 0);
            }
            return 1;
        }
        if (LOWORD(wparam) == kStartCommand) {
            const HWND editor = start_editor(dialog, g.text_editor_exe, g_temp);
            if (!editor) {
                EndDialog(dialog, 0);
                return 1;
            }
            // The bound data is the window handle itself, not a pointer to memory. It has to be
            // set first, since dlg_bind_params takes no value.
            dlg_set_param(reinterpret_cast<void*>(static_cast<std::uintptr_t>(editor)));
            dlg_bind_params(dialog);
            g.timer = SetTimer(dialog, kWaitTimer, kWaitTickMs, nullptr);
        }
        return 1;
    case WM_TIMER: {
        if (wparam != kWaitTimer || !g.timer) return 0;
        const auto editor = static_cast<HWND>(reinterpret_cast<std::uintptr_t>(dlg_bound_data(dialog)));
        // The editor counts as ended when its window is gone, which is noticed at the next tick,
        // about 500 ms later at most.
        if (!IsWindow(editor)) {
            KillTimer(dialog, kWaitTimer);
            g.timer = 0;
            dlg_unbind(dialog);
            EndDialog(dialog, 1);
        }
        return 1;
    }
    default: return 0;
    }
}

// Opens the caller's own file and returns without waiting, so 1 says that the editor started, not
// that the file was changed.
int textedit_edit_file(HWND owner, const char* name) {
    if (!name || !*name) return 0;
    textedit_load_settings();
    char command[TEXTEDIT_EXE_MAX + 1];
    copy_bounded(command, TEXTEDIT_EXE_MAX, g.file_editor_exe);
    return start_editor(owner, command, name) ? 1 : 0;
}

// ---- The editor settings dialog (20022) ---------------------------------------------------------

namespace {

// The text editor's fields go with the External Editor choice.
void enable_text_editor(HWND dialog, bool on) {
    for (const int id : {TEXTEDIT_EDITOR_NAME, TEXTEDIT_EDITOR_EXE, TEXTEDIT_EDITOR_BROWSE}) {
        if (on) ctl_enable(dialog, id);
        else ctl_disable(dialog, id);
    }
}

// The field's current text is handed to the file dialog, and the field changes only when a file
// was chosen.
void choose_editor(HWND dialog, int id) {
    char path[PATH_BUF_SIZE] = {};
    ctl_get_text(dialog, id, path, TEXTEDIT_EXE_MAX);
    if (filedlg_open(dialog, IDS_TEXTEDIT_CHOOSE_EDITOR, "*.exe|*.exe|", path)) SetDlgItemTextA(dialog, id, path);
}

// Both checks come before the first write, so a refusal leaves g and the stored settings as they
// were. The text editor's program is required only with the external choice, the file editor's
// with either.
bool store_settings(HWND dialog) {
    const bool external = IsDlgButtonChecked(dialog, TEXTEDIT_EXTERNAL) == BST_CHECKED;
    if (external && !ctl_has_text(dialog, TEXTEDIT_EDITOR_EXE, 1)) return false;
    if (!ctl_has_text(dialog, TEXTEDIT_FILE_EDITOR_EXE, 1)) return false;
    g.use_external = external;
    settings_set_bool("UseTextEditor", external ? 1 : 0);
    struct Field {
        int id;
        char* value;
        int max;
        const char* key;
    };
    const Field fields[] = {{TEXTEDIT_EDITOR_NAME, g.text_editor_name, TEXTEDIT_NAME_MAX, "TextEditorName"},
                            {TEXTEDIT_EDITOR_EXE, g.text_editor_exe, TEXTEDIT_EXE_MAX, "TextEditorExe"},
                            {TEXTEDIT_FILE_EDITOR_NAME, g.file_editor_name, TEXTEDIT_NAME_MAX, "FileEditorName"},
                            {TEXTEDIT_FILE_EDITOR_EXE, g.file_editor_exe, TEXTEDIT_EXE_MAX, "FileEditorExe"}};
    // The text editor's fields are saved with the internal choice too. An empty name is stored
    // empty, and the default replaces it at the next load.
    for (const Field& f : fields) {
        ctl_get_text(dialog, f.id, f.value, f.max);
        settings_set_string(f.key, f.value);
    }
    return true;
}

}  // namespace

// Fills the controls and not g, so Cancel after the Default button leaves the settings unchanged.
int textedit_fill_default_editor(HWND dialog, int name_id, int exe_id) {
    char name[TEXTEDIT_NAME_MAX + 1];
    char exe[TEXTEDIT_EXE_MAX + 1];
    textedit_default_editor_name(name);
    textedit_default_editor_exe(exe);
    SetDlgItemTextA(dialog, name_id, name);
    SetDlgItemTextA(dialog, exe_id, exe);
    return 1;
}

int textedit_run_settings_dialog(HWND owner) {
    return dlg_run_modal(owner, textedit_settings_proc, TEXTEDIT_SETTINGS_DIALOG) == 1 ? 1 : 0;
}

LRESULT textedit_settings_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        textedit_load_settings();
        ctl_limit_text(dialog, TEXTEDIT_EDITOR_NAME, TEXTEDIT_NAME_MAX);
        ctl_limit_text(dialog, TEXTEDIT_FILE_EDITOR_NAME, TEXTEDIT_NAME_MAX);
        ctl_limit_text(dialog, TEXTEDIT_EDITOR_EXE, TEXTEDIT_EXE_MAX);
        ctl_limit_text(dialog, TEXTEDIT_FILE_EDITOR_EXE, TEXTEDIT_EXE_MAX);
        // CheckRadioButton clears the whole id range and checks one button, so the two ids must
        // stay neighbours (100 and 101).
        CheckRadioButton(dialog, TEXTEDIT_INTERNAL, TEXTEDIT_EXTERNAL, g.use_external ? TEXTEDIT_EXTERNAL : TEXTEDIT_INTERNAL);
        enable_text_editor(dialog, g.use_external);
        SetDlgItemTextA(dialog, TEXTEDIT_EDITOR_NAME, g.text_editor_name);
        SetDlgItemTextA(dialog, TEXTEDIT_EDITOR_EXE, g.text_editor_exe);
        SetDlgItemTextA(dialog, TEXTEDIT_FILE_EDITOR_NAME, g.file_editor_name);
        SetDlgItemTextA(dialog, TEXTEDIT_FILE_EDITOR_EXE, g.file_editor_exe);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case TEXTEDIT_INTERNAL:
    case TEXTEDIT_EXTERNAL:
        CheckRadioButton(dialog, TEXTEDIT_INTERNAL, TEXTEDIT_EXTERNAL, LOWORD(wparam));
        enable_text_editor(dialog, LOWORD(wparam) == TEXTEDIT_EXTERNAL);
        return 1;
    case TEXTEDIT_EDITOR_BROWSE: choose_editor(dialog, TEXTEDIT_EDITOR_EXE); return 1;
    case TEXTEDIT_FILE_EDITOR_BROWSE: choose_editor(dialog, TEXTEDIT_FILE_EDITOR_EXE); return 1;
    case TEXTEDIT_DEFAULT:
        CheckRadioButton(dialog, TEXTEDIT_INTERNAL, TEXTEDIT_EXTERNAL, TEXTEDIT_INTERNAL);
        enable_text_editor(dialog, false);
        textedit_fill_default_editor(dialog, TEXTEDIT_EDITOR_NAME, TEXTEDIT_EDITOR_EXE);
        textedit_fill_default_editor(dialog, TEXTEDIT_FILE_EDITOR_NAME, TEXTEDIT_FILE_EDITOR_EXE);
        return 1;
    case IDOK:
        // A refused store keeps the dialog open with the user's entries.
        if (store_settings(dialog)) EndDialog(dialog, 1);
        return 1;
    case IDCANCEL: EndDialog(dialog, 0); return 1;
    default: return 0;
    }
}
