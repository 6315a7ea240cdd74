// The file and colour choosers: dialogs of the window system, answered by the input script or,
// on a desktop without a script, by the person.
#include "platform/comdlg/comdlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/filename.h"
#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/internal.h"

namespace fs = std::filesystem;

namespace {

// The error of the latest chooser. Both kinds of chooser reset it on entry, and it is set when a
// chosen name doesn't fit the caller's buffer.
DWORD g_error = 0;

// The state of one open file chooser. It lives on the stack of run_file_dialog and is reached
// through g_current, so it is valid for as long as the modal dialog runs.
struct FileDialog {
    OPENFILENAMEA* ofn;
    bool save;
    std::string title;
    // Kept in the order of the type combo box, whose selected index is used directly as an index
    // here. A pattern typed by the user overwrites the second part.
    std::vector<std::pair<std::string, std::string>> filters;  // display text, pattern
    std::string answer;  // logged
};

// The innermost open chooser, or null. A hook may open another chooser, so the pointer is saved
// and put back around each run.
FileDialog* g_current = nullptr;

// The ids are the standard ones of the Windows file dialog, by which a hook can find the controls.
// Help and Network lack WS_VISIBLE and so start hidden; Help is shown on request. The type combo
// has no CBS_SORT, since sorting would separate its indexes from the filters.
constexpr DialogItemTemplate kFileItems[] = {
    {"Static", "File &name:", stc3, 6, 6, 76, 9, WS_VISIBLE, 0},
    {"Edit", "", edt1, 6, 16, 90, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"ListBox", "", lst1, 6, 32, 90, 68, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 0},
    {"Static", "&Directories:", stc5, 110, 6, 92, 9, WS_VISIBLE, 0},
    {"Static", "", stc1, 110, 18, 92, 9, WS_VISIBLE | SS_NOPREFIX, 0},
    {"ListBox", "", lst2, 110, 32, 92, 68, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 0},
    {"Static", "List files of &type:", stc2, 6, 104, 90, 9, WS_VISIBLE, 0},
    {"ComboBox", "", cmb1, 6, 114, 90, 36, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
    {"Static", "Dri&ves:", stc4, 110, 104, 92, 9, WS_VISIBLE, 0},
    {"ComboBox", "", cmb2, 110, 114, 92, 68, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
    {"Button", "OK", IDOK, 208, 6, 50, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 208, 24, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    {"Button", "&Help", pshHelp, 208, 46, 50, 14, WS_TABSTOP, 0},
    {"Button", "Net&work...", psh14, 208, 114, 50, 14, WS_TABSTOP, 0},
    {"Button", "&Read only", chx1, 208, 68, 50, 12, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
};

// Names are ANSI here and reach the file system through filename.h: a listed name that code
// page 1252 cannot hold shows '?' there.
std::string current_dir() {
    std::string dir;
    return platform_dir_current(dir) ? dir : std::string();
}

bool is_directory(const std::string& name) { return platform_is_directory(name.c_str()); }

bool exists(const std::string& name) {
    struct stat st;
    return platform_file_stat(name.c_str(), &st) == 0;
}

// Rebuilds both lists from the process's current directory and the selected type. There is no
// directory kept in the dialog itself, so whoever changes the current directory or the pattern has
// to call this afterwards.
void fill_lists(HWND dlg, FileDialog& d) {
    SendDlgItemMessageA(dlg, lst1, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(dlg, lst2, LB_RESETCONTENT, 0, 0);
    const LRESULT type = SendDlgItemMessageA(dlg, cmb1, CB_GETCURSEL, 0, 0);
    // A combo box without a selection answers with a negative number; that case, and an index
    // beyond the filters, falls back to "*".
    const std::string pattern =
        (type >= 0 && static_cast<std::size_t>(type) < d.filters.size()) ? d.filters[static_cast<std::size_t>(type)].second : "*";
    const std::string dir = current_dir();
    SetDlgItemTextA(dlg, stc1, dir.c_str());
    // The parent entry is added by hand, so there is a way up even if the directory is empty or
    // can't be listed.
    SendDlgItemMessageA(dlg, lst2, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
    std::vector<DirectoryEntry> entries;
    platform_dir_list(dir.c_str(), entries);
    for (const DirectoryEntry& e : entries) {
        const std::string& name = e.name;
        // Directories are shown whatever the pattern is, so that one can still walk through them.
        // The brackets are display only and are taken off again in enter_listed_directory.
        if (e.directory)
            SendDlgItemMessageA(dlg, lst2, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("[" + name + "]").c_str()));
        else if (user::file_name_matches(name, pattern))
            SendDlgItemMessageA(dlg, lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void enter_listed_directory(HWND dlg, FileDialog& d) {
    const LRESULT i = SendDlgItemMessageA(dlg, lst2, LB_GETCURSEL, 0, 0);
    if (i < 0) return;
    char text[1024];
    // LB_GETTEXT takes no buffer size, so the length is asked first: up to 1023 characters fit
    // together with the closing zero, and a longer entry is ignored.
    if (SendDlgItemMessageA(dlg, lst2, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof text)) return;
    SendDlgItemMessageA(dlg, lst2, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    std::string name = text;
    // Takes off just the outer pair of brackets: "[..]" gives "..", and a directory that is itself
    // called "[old]", listed as "[[old]]", gives "[old]".
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    platform_dir_change(name.c_str());
    fill_lists(dlg, d);
}

// Calls the caller's hook if the flag and the function are both present. Zero means "not handled",
// which is also the answer when there is no hook, so the dialog then does its own work.
UINT_PTR call_hook(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    FileDialog* d = g_current;
    if (!d || !(d->ofn->Flags & OFN_ENABLEHOOK) || !d->ofn->lpfnHook) return 0;
    return d->ofn->lpfnHook(dlg, m, wp, lp);
}

// OK: answers true when the dialog may end with the name in the file-name field.
bool accept(HWND dlg, FileDialog& d) {
    OPENFILENAMEA* ofn = d.ofn;
    // The whole field: a name is refused when it is too long, never cut.
    const HWND field = GetDlgItem(dlg, edt1);
    // One character more than the text length makes room for the closing zero that GetWindowTextA
    // writes; the next line shrinks the string to what was really copied. A five-letter name uses
    // a buffer of 6 and ends up with size 5.
    std::string name(static_cast<std::size_t>(std::max(0, GetWindowTextLengthA(field))) + 1, '\0');
    name.resize(static_cast<std::size_t>(GetWindowTextA(field, name.data(), static_cast<int>(name.size()))));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // An empty field, or one of blanks alone, keeps the dialog open without a message.
    // take_choose_file relies on this after changing the directory.
    if (name.empty()) return false;
    if (name.find_first_of("*?") != std::string::npos) {
        // A pattern lists the files that match it.
        if (d.filters.empty()) d.filters.emplace_back(name, name);
        const LRESULT type = SendDlgItemMessageA(dlg, cmb1, CB_GETCURSEL, 0, 0);
        // Typing *.bak while a type is selected replaces that type's pattern until another one is
        // typed or the dialog ends. The text shown in the combo box stays as it was.
        d.filters[type >= 0 ? static_cast<std::size_t>(type) : 0].second = name;
        fill_lists(dlg, d);
        return false;
    }
    fs::path p(name);  // for its parts only: the file system is asked through filename.h
    // A directory name is a step to that directory, not an answer, so the dialog stays open with
    // new lists. This comes before the default extension is added, which would turn "docs" into
    // "docs.txt".
    if (is_directory(name)) {
        platform_dir_change(name.c_str());
        fill_lists(dlg, d);
        return false;
    }
    // Relative names are resolved against the current directory, which moves as the user walks
    // through the lists.
    if (p.is_relative()) p = fs::path(current_dir()) / p;
    // With the default extension "txt", "report" becomes "report.txt" and "report.v2" stays. The
    // existence and overwrite checks come later, so they test the name that will be returned.
    if (!p.has_extension() && ofn->lpstrDefExt && *ofn->lpstrDefExt) p += std::string(".") + ofn->lpstrDefExt;
    // Folds "." and ".." as text, without asking the file system: "/a/b/../c.txt" becomes
    // "/a/c.txt".
    const std::string full = p.lexically_normal().string();
    if ((ofn->Flags & OFN_FILEMUSTEXIST) && !exists(p.string())) {
        const std::string msg = full + "\nFile not found.\nPlease verify the correct filename was given.";
        MessageBoxA(dlg, msg.c_str(), d.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if ((ofn->Flags & OFN_PATHMUSTEXIST) && !is_directory(p.parent_path().string())) {
        const std::string msg = full + "\nPath does not exist.\nPlease verify the correct path was given.";
        MessageBoxA(dlg, msg.c_str(), d.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Asked for saving alone. An answer other than Yes returns to the dialog, where another name
    // can be given.
    if (d.save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists(p.string())) {
        const std::string msg = full + " already exists.\nDo you want to replace it?";
        if (MessageBoxA(dlg, msg.c_str(), d.title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
    }
    // The full name must fit the caller's buffer; a longer one is refused, never cut.
    if (!ofn->lpstrFile || full.size() + 1 > ofn->nMaxFile) {
        // True still closes the dialog, but g_error makes file_dialog_proc end it with 0: the
        // caller gets FALSE and can read the reason from CommDlgExtendedError. The caller's buffer
        // has not been written to.
        g_error = FNERR_BUFFERTOOSMALL;
        return true;
    }
    std::memcpy(ofn->lpstrFile, full.c_str(), full.size() + 1);
    const std::size_t slash = full.find_last_of('/');
    const std::size_t offset = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = full.find_last_of('.');
    ofn->nFileOffset = static_cast<WORD>(offset);
    // For "/home/a.txt" the name starts at 6 and the extension at 8. Without an extension the
    // offset is that of the closing zero. A dot that begins the name, as in "/home/.rc", doesn't
    // count, because it must lie beyond the start of the name.
    ofn->nFileExtension = static_cast<WORD>((dot != std::string::npos && dot > offset) ? dot + 1 : full.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        const std::string title = full.substr(offset);
        // Unlike the full name, the title may be cut: with room for 8, "report.txt" is stored as
        // "report." and a closing zero.
        const std::size_t k = std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.data(), k);
        ofn->lpstrFileTitle[k] = 0;
    }
    // The flag is an output as well as an input: the old bit is cleared first, so that unticking
    // the box reaches the caller.
    ofn->Flags = (ofn->Flags & ~OFN_READONLY) | (IsDlgButtonChecked(dlg, chx1) ? OFN_READONLY : 0);
    d.answer = full;
    return true;
}

// Sets the dialog up and then offers each message to the hook before handling it. Messages that
// arrive when no chooser is registered are left to the default handling.
LRESULT file_dialog_proc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    FileDialog* d = g_current;
    if (!d) return FALSE;
    if (m == WM_INITDIALOG) {
        OPENFILENAMEA* ofn = d->ofn;
        SetWindowTextA(dlg, d->title.c_str());
        for (const auto& f : d->filters) SendDlgItemMessageA(dlg, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
        // nFilterIndex counts from 1, the combo box from 0: 2 selects entry 1. Zero and numbers
        // beyond the list select the first entry.
        const DWORD index = ofn->nFilterIndex ? ofn->nFilterIndex - 1 : 0;
        SendDlgItemMessageA(dlg, cmb1, CB_SETCURSEL, index < d->filters.size() ? index : 0, 0);
        SendDlgItemMessageA(dlg, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("/"));
        SendDlgItemMessageA(dlg, cmb2, CB_SETCURSEL, 0, 0);
        if (ofn->lpstrFile) {
            // The length is limited by nMaxFile, so a buffer without a closing zero isn't read
            // past its end.
            const std::string proposed(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
            SetDlgItemTextA(dlg, edt1, proposed.c_str());
        }
        if (ofn->Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
        if (ofn->Flags & OFN_SHOWHELP) ShowWindow(GetDlgItem(dlg, pshHelp), SW_SHOW);
        CheckDlgButton(dlg, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
        fill_lists(dlg, *d);
        // The hook sees WM_INITDIALOG last, with the caller's structure as lParam, when the
        // controls are filled and can be changed. Its answer is not used here.
        call_hook(dlg, m, wp, reinterpret_cast<LPARAM>(ofn));
        return TRUE;
    }
    if (call_hook(dlg, m, wp, lp)) return TRUE;
    // The pointer is read again because the hook has just run code of its own, which may have
    // opened and closed choosers.
    if (!(d = g_current)) return FALSE;
    if (m == WM_COMMAND) {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        if (id == IDOK) {
            if (accept(dlg, *d)) EndDialog(dlg, g_error ? 0 : 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            d->answer = "cancel";
            EndDialog(dlg, 0);
            return TRUE;
        }
        if (id == lst1 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            const LRESULT i = SendDlgItemMessageA(dlg, lst1, LB_GETCURSEL, 0, 0);
            char text[1024];
            if (i >= 0 && SendDlgItemMessageA(dlg, lst1, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof text)) {
                SendDlgItemMessageA(dlg, lst1, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                SetDlgItemTextA(dlg, edt1, text);
            }
            // Posted and not sent, so the list box finishes with its double click before OK can
            // close the dialog. The name is already in the field by then.
            if (code == LBN_DBLCLK) PostMessageA(dlg, WM_COMMAND, IDOK, 0);
            return TRUE;
        }
        // A single click on a directory does nothing; entering it takes a double click, since that
        // replaces both lists.
        if (id == lst2 && code == LBN_DBLCLK) {
            enter_listed_directory(dlg, *d);
            return TRUE;
        }
        if (id == cmb1 && code == CBN_SELCHANGE) {
            fill_lists(dlg, *d);
            return TRUE;
        }
    }
    return FALSE;
}

// "choose-file PATH" while the file dialog is open: the path goes into the file-name field (a
// directory becomes the current one) and OK is pressed; without a path, Cancel.
bool take_choose_file(const ScriptCommand& cmd) {
    if (cmd.verb != "choose-file" || !g_current) return false;
    const HWND dlg = GetActiveWindow();
    // If a message box lies over the chooser, the active window has no file-name field and the
    // command is not taken by this function.
    if (!dlg || !GetDlgItem(dlg, edt1)) return false;
    const std::string path = cmd.rest;
    if (path.empty()) {
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    if (is_directory(path)) {
        platform_dir_change(path.c_str());
        fill_lists(dlg, *g_current);
        // With the field empty, the OK posted below changes nothing in accept, so the chooser
        // stays open in the new directory, while a hook that picks directories can take that OK as
        // its answer.
        SetDlgItemTextA(dlg, edt1, "");
    } else {
        SetDlgItemTextA(dlg, edt1, path.c_str());
    }
    // Sent in the form of a real button click, with the code and the button's handle, so that a
    // hook can't tell it from one.
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    return true;
}

BOOL run_file_dialog(OPENFILENAMEA* ofn, bool save) {
    g_error = 0;
    if (!ofn) return FALSE;
    FileDialog d{ofn, save, ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open"), {}, {}};
    // The filter is a row of zero-terminated pairs closed by an empty string: "Text", "*.txt", ""
    // makes one filter. If the last pattern is missing, p already stands on the closing zero; it
    // is then not moved on, which ends the loop instead of running past the list.
    for (const char* p = ofn->lpstrFilter; p && *p;) {
        std::string text = p;
        p += text.size() + 1;
        std::string pattern = p;
        p += pattern.size() + (*p ? 1 : 0);
        d.filters.emplace_back(std::move(text), std::move(pattern));
    }
    // Taken before the caller's initial directory is entered, since OFN_NOCHANGEDIR promises a
    // return to where the process was before the call.
    const std::string start_dir = current_dir();
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) platform_dir_change(ofn->lpstrInitialDir);
    const DialogTemplate tmpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 264, 134,
                              d.title.c_str(), nullptr, nullptr, 8, "MS Sans Serif", kFileItems,
                              static_cast<int>(std::size(kFileItems))};
    // One chooser at a time; the one before (a chooser opened from a hook) comes back after.
    struct Restore {
        FileDialog* previous;
        user::ScriptChooser chooser;
        // Done in a destructor so that leaving the function by any path takes g_current off the
        // local d before d is gone and gives the script its former chooser back.
        ~Restore() {
            g_current = previous;
            user::set_script_chooser(chooser);
        }
    } restore{g_current, user::set_script_chooser(take_choose_file)};
    g_current = &d;
    // Preset so that it changes when accept succeeds. A result of 1 with "cancel" still in place
    // therefore means that a hook ended the dialog.
    d.answer = "cancel";
    const INT_PTR r = DialogBoxIndirectParamA(0, &tmpl, ofn->hwndOwner, file_dialog_proc, 0);
    // A hook that ends the dialog with OK itself (a directory chooser) chose the current directory.
    if (r == 1 && d.answer == "cancel") d.answer = current_dir();
    script_log("file " + d.title + " | " + (r == 1 ? d.answer : std::string("cancel")));
    // Applies after OK and Cancel alike, and after the log line, which may itself have needed the
    // directory the user had reached.
    if ((ofn->Flags & OFN_NOCHANGEDIR) && !start_dir.empty()) platform_dir_change(start_dir.c_str());
    return r == 1 ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return run_file_dialog(ofn, false); }
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return run_file_dialog(ofn, true); }

namespace {

// The colour dialog on a desktop: the red, green and blue parts (0 to 255) of the colour.
constexpr int kRed = 706, kGreen = 707, kBlue = 708;
constexpr DialogItemTemplate kColorItems[] = {
    {"Static", "&Red:", -1, 8, 10, 36, 9, WS_VISIBLE, 0},
    {"Edit", "", kRed, 48, 8, 36, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0},
    {"Static", "&Green:", -1, 8, 28, 36, 9, WS_VISIBLE, 0},
    {"Edit", "", kGreen, 48, 26, 36, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0},
    {"Static", "&Blue:", -1, 8, 46, 36, 9, WS_VISIBLE, 0},
    {"Edit", "", kBlue, 48, 44, 36, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0},
    {"Button", "OK", IDOK, 96, 8, 44, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 96, 26, 44, 14, WS_VISIBLE | WS_TABSTOP, 0},
};

// The caller's structure arrives with WM_INITDIALOG and is kept in DWLP_USER for the later
// messages; a command that comes before it finds null and is ignored.
LRESULT color_dialog_proc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    auto* cc = reinterpret_cast<CHOOSECOLORA*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (m == WM_INITDIALOG) {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        cc = reinterpret_cast<CHOOSECOLORA*>(lp);
        // Without CC_RGBINIT the caller's rgbResult is not a starting colour, so the fields begin
        // at 0, 0, 0.
        const COLORREF c = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
        SetDlgItemInt(dlg, kRed, GetRValue(c), FALSE);
        SetDlgItemInt(dlg, kGreen, GetGValue(c), FALSE);
        SetDlgItemInt(dlg, kBlue, GetBValue(c), FALSE);
        return TRUE;
    }
    if (m != WM_COMMAND || !cc) return FALSE;
    if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    if (LOWORD(wp) != IDOK) return FALSE;
    // The parts are collected here and written to rgbResult once all three have passed, so a wrong
    // number can't leave the caller with half a colour.
    UINT parts[3] = {};
    const int ids[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        BOOL ok = FALSE;
        parts[i] = GetDlgItemInt(dlg, ids[i], &ok, FALSE);
        // An empty field fails through ok and 256 through the range. The dialog stays open with
        // the focus on the first field at fault.
        if (!ok || parts[i] > 255) {
            MessageBoxA(dlg, "Enter a number from 0 to 255.", "Color", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dlg, ids[i]));
            return TRUE;
        }
    }
    cc->rgbResult = RGB(static_cast<BYTE>(parts[0]), static_cast<BYTE>(parts[1]), static_cast<BYTE>(parts[2]));
    EndDialog(dlg, 1);
    return TRUE;
}

BOOL choose_color_on_desktop(CHOOSECOLORA* cc) {
    const DialogTemplate tmpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 40, 40, 148, 64, "Color",
                              nullptr, nullptr, 8, "MS Sans Serif", kColorItems, static_cast<int>(std::size(kColorItems))};
    const INT_PTR r = DialogBoxIndirectParamA(0, &tmpl, cc->hwndOwner, color_dialog_proc, reinterpret_cast<LPARAM>(cc));
    // Anything but 1 counts as cancelled, a dialog that could not be created included; rgbResult
    // is then unchanged.
    if (r != 1) {
        script_log("color cancel");
        return FALSE;
    }
    script_log("color " + std::to_string(GetRValue(cc->rgbResult)) + " " + std::to_string(GetGValue(cc->rgbResult)) + " " +
               std::to_string(GetBValue(cc->rgbResult)));
    return TRUE;
}

}  // namespace

// The dialog is shown if no script is active and the backend can talk to a person. Otherwise the
// colour comes from the script's next choose-color command, as three numbers or "cancel" in any
// case of letters.
BOOL ChooseColorA(CHOOSECOLORA* cc) {
    g_error = 0;
    if (!cc) return FALSE;
    if (!script_active() && user::backend().interactive()) return choose_color_on_desktop(cc);
    ScriptCommand cmd;
    if (!script_take("choose-color", cmd)) script_exhausted("colour chooser");
    if (cmd.args.size() == 1 && user::lower_ascii(cmd.args[0]) == "cancel") {
        script_log("color cancel");
        return FALSE;
    }
    int rgb[3] = {0, 0, 0};
    bool ok = cmd.args.size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) {
        char* end = nullptr;
        const long v = std::strtol(cmd.args[i].c_str(), &end, 10);
        // The whole word must be a number: "12a" fails because end stops at the "a". A number too
        // large for long is returned by strtol as its limit and fails the range test. The loop
        // ends at the first bad part.
        ok = end && !*end && v >= 0 && v <= 255;
        rgb[i] = static_cast<int>(v);
    }
    if (!ok) {
        script_fail("script line " + std::to_string(cmd.line) +
                    ": choose-color needs three numbers from 0 to 255 or \"cancel\"");
    }
    cc->rgbResult = RGB(static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2]));
    // Logged in the same form as on the desktop, for example "color 255 0 0", so both ways of
    // choosing give the same log.
    script_log("color " + std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]));
    return TRUE;
}

// Keeps its value until the next chooser starts. After a FALSE, zero means that the user cancelled
// or the dialog did not run, and a nonzero value that the answer could not be delivered.
DWORD CommDlgExtendedError() { return g_error; }
