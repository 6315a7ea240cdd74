// Report types in a dialog's combo box: the list of [Report Types] filled into it and written
// back from it, choosing a type, and adding, renaming or deleting one by the name typed into the
// combo box's edit field.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/profile.h"
#include "platform/user/user.h"
#include "report/rpttypes.h"
#include "report/state.h"

namespace {

constexpr const char* kListSection = "Report Types";
constexpr int kValueMax = 80;
// Number comes from a file: a value in the millions would mean as many reads. No dialog lists
// more than this.
constexpr int kMaxTypes = 256;
constexpr UINT IDS_ASK_ADD_TYPE = 22320;     // Yes adds the typed name, No renames the current type
constexpr UINT IDS_ASK_DELETE_TYPE = 22321;

std::string ini_path() {
    char path[PATH_BUF_SIZE];
    rpt_ini_path(path);
    return path;
}

int type_count(const std::string& path) {
    const int n = static_cast<int>(GetPrivateProfileIntA(kListSection, "Number", 0, path.c_str()));
    return std::clamp(n, 0, kMaxTypes);
}

std::string type_key(int i) { return "Type" + std::to_string(i); }

LRESULT combo(HWND dialog, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendDlgItemMessageA(dialog, id, message, wparam, lparam);
}

// An item's text, at most the length of a type name.
std::string item_text(HWND dialog, int id, LRESULT index) {
    if (index < 0) return "";
    const LRESULT length = combo(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return "";
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    combo(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::min<std::size_t>(std::strlen(text.c_str()), RPT_TYPE_NAME_MAX));
    return text;
}

// The edit field's text, at most a type name long, trimmed and with blanks collapsed.
std::string typed_name(HWND dialog, int id) {
    char text[RPT_TYPE_NAME_MAX + 1] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    str_normalize_spaces(text);
    return text;
}

void set_type_var(const std::string& name) { tmpl_set_var("RPTTYPE", TV_TEXT, name.c_str()); }

void type_changed(HWND dialog) {
    if (const ReportTypeSetup* setup = rpt_types_current_setup(); setup->type_changed != nullptr)
        setup->type_changed(dialog);
}

}  // namespace

int rpt_types_fill_combo(HWND dialog, int id) {
    combo(dialog, id, CB_RESETCONTENT);
    const std::string path = ini_path();
    const int n = type_count(path);
    bool matched = false;
    for (int i = 1; i <= n; ++i) {
        char name[kValueMax + 1] = "";
        GetPrivateProfileStringA(kListSection, type_key(i).c_str(), "", name, sizeof name, path.c_str());
        if (name[0] == '\0') continue;
        const LRESULT index = combo(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        if (index >= 0 && std::strcmp(name, rpt_current_type()) == 0) {
            combo(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index));
            matched = true;
        }
    }
    if (!matched) {
        combo(dialog, id, CB_SETCURSEL, 0);
        rpt_set_current_type(item_text(dialog, id, 0).c_str());
    }
    return 1;
}

int rpt_types_write_combo(HWND dialog, int id) {
    const std::string path = ini_path();
    const int old = type_count(path);
    for (int i = 1; i <= old; ++i) WritePrivateProfileStringA(kListSection, type_key(i).c_str(), nullptr, path.c_str());
    WritePrivateProfileStringA(kListSection, "Number", nullptr, path.c_str());
    WritePrivateProfileStringA(kListSection, "Default", nullptr, path.c_str());
    const int count = std::clamp(static_cast<int>(combo(dialog, id, CB_GETCOUNT)), 0, kMaxTypes);
    WritePrivateProfileStringA(kListSection, "Number", std::to_string(count).c_str(), path.c_str());
    for (int i = 0; i < count; ++i)
        WritePrivateProfileStringA(kListSection, type_key(i + 1).c_str(), item_text(dialog, id, i).c_str(), path.c_str());
    const LRESULT selected = combo(dialog, id, CB_GETCURSEL);
    if (selected >= 0)
        WritePrivateProfileStringA(kListSection, "Default", item_text(dialog, id, selected).c_str(), path.c_str());
    return 1;
}

int rpt_type_choose(HWND dialog, int id) {
    const LRESULT selected = combo(dialog, id, CB_GETCURSEL);
    if (selected < 0) return 0;
    const std::string name = item_text(dialog, id, selected);
    if (name.empty()) return 1;
    rpt_set_current_type(name.c_str());
    rpt_type_load(name.c_str());
    type_changed(dialog);
    return 1;
}

int rpt_type_edit(HWND dialog, int id) {
    const std::string typed = typed_name(dialog, id);
    const std::string current = rpt_current_type();
    bool add = false, remove = false;
    if (!typed.empty() && typed != current) {
        // The name becomes a section of rpt.ini: one that would break the file is not taken.
        if (!rpt_type_name_valid(typed.c_str())) {
            MessageBeep(0);
            return 1;
        }
        set_type_var(typed);
        const int answer = msg_ask(dialog, IDS_ASK_ADD_TYPE, MB_YESNOCANCEL);
        // A question that could not be asked (its string is missing) changes nothing.
        if (answer == 0 || answer == IDCANCEL) return 1;
        add = true;
        remove = answer != IDYES;  // No renames the current type
    } else if (typed.empty()) {
        if (current.empty()) return 1;
        set_type_var(current);
        if (msg_ask(dialog, IDS_ASK_DELETE_TYPE, MB_YESNO) != IDYES) return 1;
        remove = true;
    }
    const std::string path = ini_path();
    if (remove && !current.empty()) {
        const LRESULT index =
            combo(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.c_str()));
        if (index >= 0) {
            combo(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index));
            combo(dialog, id, CB_DELETESTRING, static_cast<WPARAM>(index));
        }
        // Never the list's own section, whatever a hand-edited file named the current type.
        if (rpt_type_name_valid(current.c_str()))
            WritePrivateProfileStringA(current.c_str(), nullptr, nullptr, path.c_str());
    }
    if (add) {
        const LRESULT index = combo(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        combo(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index));
        rpt_set_current_type(typed.c_str());
        rpt_type_save_current();
    } else if (remove) {
        combo(dialog, id, CB_SETCURSEL, 0);
        const std::string first = typed_name(dialog, id);
        rpt_set_current_type(first.c_str());
        if (!first.empty()) {
            rpt_type_load(first.c_str());
            type_changed(dialog);
        }
    }
    rpt_types_write_combo(dialog, id);
    return 1;
}
