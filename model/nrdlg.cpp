// The Name and Code dialog (203): edits the two naming rules, one side at a time. The code side's
// controls carry the name side's ids plus 10 and lie on top of them.
#include "model/nrdlg.h"

#include <cstdlib>
#include <cstring>

#include "framework/base/msgbox.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "model/naming.h"
#include "platform/user/user.h"

namespace {

// Control ids of the name side; the code side adds kCodeSide.
constexpr int kNameRadio = 250, kCodeRadio = 251;
constexpr int kUseDefaults = 252, kMaxLength = 253, kUpper = 254, kLower = 255, kCaseSensitive = 256;
constexpr int kUseList = 257, kAllowAll = 258, kAllowed = 259, kInvalid = 260, kNoAccent = 261;
constexpr int kCodeSide = 10;
constexpr int kDefaults = 272;
constexpr int kHelpContext = 20121;
constexpr unsigned IDS_INVALID_VALUE = 20515;
constexpr int kLengthLimit = 30;

int side(bool names) { return names ? 0 : kCodeSide; }
NamingRule* rule_of(bool names) { return names ? naming_name_rule() : naming_code_rule(); }
bool names_shown(HWND dialog) { return IsDlgButtonChecked(dialog, kNameRadio) == BST_CHECKED; }
void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The length field as a number (false after the message on the field when it is none); a value
// outside 1..30 is 30.
bool read_length(HWND dialog, int id, std::int32_t& out) {
    char text[16] = {};
    ctl_get_text(dialog, id, text, sizeof text - 1);
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end) {
        msg_field_error(dialog, id, CTL_MSG_NOT_A_NUMBER);
        return false;
    }
    out = v < 1 || v > kLengthLimit ? kLengthLimit : static_cast<int>(v);
    return true;
}

}  // namespace

void nrdlg_show_side(HWND dialog, int names) {
    const int hide = side(!names), show = side(names);
    for (int id = kUseDefaults; id <= kNoAccent; ++id) {
        ShowWindow(GetDlgItem(dialog, id + hide), SW_HIDE);
        EnableWindow(GetDlgItem(dialog, id + hide), FALSE);
    }
    for (int id = kUseDefaults; id <= kNoAccent; ++id) {
        ShowWindow(GetDlgItem(dialog, id + show), SW_SHOWNA);
        EnableWindow(GetDlgItem(dialog, id + show), TRUE);
    }
}

void nrdlg_fill(HWND dialog, int names) {
    const NamingRule* r = rule_of(names);
    const int s = side(names);
    check(dialog, kUseDefaults + s, r->use_defaults);
    ctl_set_int(dialog, kMaxLength + s, r->max_length);
    check(dialog, kUpper + s, r->upper_case);
    check(dialog, kLower + s, r->lower_case);
    check(dialog, kCaseSensitive + s, r->case_sensitive);
    check(dialog, kAllowAll + s, r->allow_all);
    check(dialog, kUseList + s, !r->allow_all);
    ctl_set_text(dialog, kAllowed + s, r->allowed);
    ctl_set_text(dialog, kInvalid + s, r->invalid);
    check(dialog, kNoAccent + s, r->no_accent);
}

int nrdlg_check_list(HWND dialog, int id) {
    char list[NAMING_LIST_MAX + 1] = {};
    ctl_get_text(dialog, id, list, NAMING_LIST_MAX);
    if (naming_list_valid(list)) return 1;
    msg_field_error(dialog, id, IDS_INVALID_VALUE);
    return 0;
}

int nrdlg_store(HWND dialog, int names) {
    const int s = side(names);
    if (!nrdlg_check_list(dialog, kAllowed + s) || !nrdlg_check_list(dialog, kInvalid + s)) return 0;
    NamingRule* r = rule_of(names);
    // A length that is no number keeps the previous one and refuses the side.
    std::int32_t length = r->max_length;
    const bool length_ok = read_length(dialog, kMaxLength + s, length);
    r->max_length = length;
    r->use_defaults = checked(dialog, kUseDefaults + s);
    r->upper_case = checked(dialog, kUpper + s);
    r->lower_case = checked(dialog, kLower + s);
    r->case_sensitive = checked(dialog, kCaseSensitive + s);
    r->allow_all = checked(dialog, kAllowAll + s);
    ctl_get_text(dialog, kAllowed + s, r->allowed, NAMING_LIST_MAX);
    ctl_get_text(dialog, kInvalid + s, r->invalid, NAMING_LIST_MAX);
    r->no_accent = checked(dialog, kNoAccent + s);
    return length_ok ? 1 : 0;
}

LRESULT nrdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        check(dialog, kNameRadio, true);
        nrdlg_show_side(dialog, 1);
        nrdlg_fill(dialog, 1);
        nrdlg_fill(dialog, 0);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wparam);
    const int code = HIWORD(wparam);
    const int s = side(names_shown(dialog));
    switch (id) {
    case kNameRadio:
    case kCodeRadio: nrdlg_show_side(dialog, names_shown(dialog)); return 1;
    case kDefaults:
        // Each rule is shown at its defaults; the rules change only when OK stores the controls.
        for (const bool names : {true, false}) {
            const NamingRule saved = *rule_of(names);
            if (names) naming_name_defaults();
            else naming_code_defaults();
            nrdlg_fill(dialog, names);
            *rule_of(names) = saved;
        }
        return 1;
    case DLG_HELP_BUTTON: app_show_help(dialog, kHelpContext); return 1;
    case IDOK:
        for (const int list : {kAllowed, kInvalid, kAllowed + kCodeSide, kInvalid + kCodeSide})
            if (!nrdlg_check_list(dialog, list)) return 1;
        // Both sides are stored; a length that is no number keeps the dialog open.
        if (const NamingRule name = *naming_name_rule(), code = *naming_code_rule();
            !nrdlg_store(dialog, 1) || !nrdlg_store(dialog, 0)) {
            *naming_name_rule() = name;  // Cancel must still leave the rules as they were
            *naming_code_rule() = code;
            return 1;
        }
        naming_save();
        EndDialog(dialog, 1);
        return 1;
    case IDCANCEL: EndDialog(dialog, 0); return 1;
    default: break;
    }
    if (code == BN_CLICKED && (id == kUpper + s || id == kLower + s)) {
        // The two case boxes never stay checked together.
        check(dialog, id, !checked(dialog, id));
        if (checked(dialog, id)) check(dialog, id == kUpper + s ? kLower + s : kUpper + s, false);
        return 1;
    }
    if (code == BN_CLICKED && id >= kUseDefaults && id <= kNoAccent + kCodeSide) {
        // Plain check boxes and radio pairs: the procedure sets their marks.
        const int base = id >= kUseDefaults + kCodeSide ? id - kCodeSide : id;
        if (base == kUseList || base == kAllowAll) {
            check(dialog, id, true);
            check(dialog, base == kUseList ? id + 1 : id - 1, false);
        } else if (base == kUseDefaults || base == kCaseSensitive || base == kNoAccent) {
            check(dialog, id, !checked(dialog, id));
        }
        return 1;
    }
    if (code == EN_SETFOCUS && id == kAllowed + s) {
        check(dialog, kUseList + s, true);
        check(dialog, kAllowAll + s, false);
        return 1;
    }
    return 0;
}

INT_PTR naming_dialog_run(HWND parent) { return dlg_run_modal(parent, nrdlg_proc, NRDLG_DIALOG); }
