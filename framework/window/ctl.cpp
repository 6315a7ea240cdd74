// Dialog controls and field validation.
#include "framework/window/ctl.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/window/look3d.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

// A null handle gives 0 here, since GetWindowLongPtrA fails on it.
DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)); }

// The control's text, read into a buffer of max + 1 bytes (max characters at most).
std::string read_field(HWND dialog, int id, int max) {
    // The buffer starts zeroed, so a missing control reads as an empty text, the same as an empty
    // field. The extra byte is for the terminator, which GetDlgItemTextA counts in its size.
    std::string buf(static_cast<std::size_t>(max) + 1, '\0');
    GetDlgItemTextA(dialog, id, buf.data(), max + 1);
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

std::string whole_text(HWND control) {
    const int n = GetWindowTextLengthA(control);
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    GetWindowTextA(control, buf.data(), n + 1);
    // Cut to the characters really copied, as the length asked for beforehand may be larger than
    // the text.
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

// The field's text (up to 255 characters) rewritten through the case conversion.
template <typename Convert>
void rewrite_case(HWND dialog, int id, Convert convert) {
    if (!GetDlgItem(dialog, id)) return;
    std::string text = read_field(dialog, id, 255);
    // The conversion works in place on the terminated buffer and keeps the length.
    convert(text.data());
    SetDlgItemTextA(dialog, id, text.c_str());
}

void set_text_var(const char* name, long value) {
    // Room for a 64-bit long: at most 20 characters with the sign, and the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    tmpl_set_var(name, TV_TEXT, text);
}

void set_long_var(const char* name, LONG value) {
    const std::int32_t v = value;
    tmpl_set_var(name, TV_LONG, &v);
}

void set_real_var(const char* name, float value) { tmpl_set_var(name, TV_FLOAT, &value); }

// The answer is always 0, so a check can report its message and fail in one return statement.
int refuse(HWND dialog, int id, UINT message) {
    msg_field_error(dialog, id, message);
    return 0;
}

// A long from the leading digits of a text, as atol reads it; false when the text gives 0 (other
// than the text "0") or a value beyond 32 bits.
bool parse_long(const std::string& text, LONG& out) {
    // Zero needs its own test, because strtoll also answers 0 for a text without digits. Only the
    // exact text "0" counts: "00" and "-0" are refused below along with "abc".
    if (text == "0") {
        out = 0;
        return true;
    }
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // The 14 characters the callers read fit a long long, so it is the 32-bit bounds that catch
    // large values: "3000000000" parses, exceeds 2147483647 and is refused.
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX || v == 0) return false;
    out = static_cast<LONG>(v);
    return true;
}

// A real as atof reads it; false when the text reads as 0 (other than "0", "0.0" and "0.00").
bool parse_real(const std::string& text, float& out) {
    // These spellings include what this file writes itself: ctl_set_real puts "0.0" in a field and
    // ctl_validate_real "0.00", so both must read back as zero. Other spellings, such as "0.000",
    // are refused.
    if (text == "0" || text == "0.0" || text == "0.00") {
        out = 0.0f;
        return true;
    }
    const float v = static_cast<float>(std::atof(text.c_str()));
    // The test follows the narrowing to float, so a number too small for a float, such as "1e-60",
    // is refused too.
    if (v == 0.0f) return false;
    out = v;
    return true;
}

// The range rules shared by the three checks, on values of one type.
template <typename T, typename SetVar>
int check_rules(HWND dialog, int id, int flags, T value, T a, T b, SetVar set_var) {
    // The rules run in a fixed order and the first one broken ends the check, so the user gets one
    // message. The sign comes before the bounds: with a = -5, b = 5 and VALIDATE_RANGE alone, -3
    // is refused as negative although it lies in the range.
    if (value < 0 && !(flags & VALIDATE_NEGATIVE)) return refuse(dialog, id, CTL_MSG_NEGATIVE);
    if ((flags & VALIDATE_MIN) && value < a) {
        // The bound is stored before refuse raises the message, so the variable already holds it
        // at that point; the same order is kept in the rules below.
        set_var("@MINVAL", a);
        return refuse(dialog, id, CTL_MSG_BELOW_MIN);
    }
    if ((flags & VALIDATE_MAX) && value > b) {
        set_var("@MAXVAL", b);
        return refuse(dialog, id, CTL_MSG_ABOVE_MAX);
    }
    bool equal = (flags & VALIDATE_EQUAL) != 0;
    if (flags & VALIDATE_RANGE) {
        // A range of one value becomes the equality rule: with a = b = 5, the value 7 skips the
        // range message, sets @EQUVAL to 5 and is refused as not equal. Otherwise both ends belong
        // to the range.
        if (a == b) {
            equal = true;
        } else if (value < a || value > b) {
            set_var("@MINVAL", a);
            set_var("@MAXVAL", b);
            return refuse(dialog, id, CTL_MSG_OUT_OF_RANGE);
        }
    }
    // Here a is the wanted value and b plays no part, whereas for the minimum and range rules a is
    // the lower bound.
    if (equal && value != a) {
        set_var("@EQUVAL", a);
        return refuse(dialog, id, CTL_MSG_NOT_EQUAL);
    }
    return 1;
}

// A negative amount shrinks the rectangle.
RECT inflated(const RECT& r, int by) {
    return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

}  // namespace

// ---- Kinds ------------------------------------------------------------------------------------

int ctl_class_is(HWND dialog, int id, const char* class_name) {
    const HWND h = GetDlgItem(dialog, id);
    if (!h || !class_name) return 0;
    char name[20] = {};
    GetClassNameA(h, name, sizeof name);
    // Case is ignored because window class names are case-insensitive in Windows.
    return str_compare_nocase(name, class_name) == 0 ? 1 : 0;
}

int ctl_is_edit(HWND dialog, int id) { return ctl_class_is(dialog, id, "Edit"); }
int ctl_is_listbox(HWND dialog, int id) { return ctl_class_is(dialog, id, "ListBox"); }
int ctl_is_combo(HWND dialog, int id) { return ctl_class_is(dialog, id, "ComboBox"); }

int ctl_is_check_button(HWND dialog, int id) {
    if (!ctl_class_is(dialog, id, "Button")) return 0;
    // The low four bits hold the button type, and 0 is the plain push button. Every other type
    // gives 1, the default push button (1) and the group box (7) included.
    return (style_of(GetDlgItem(dialog, id)) & 0xF) != 0 ? 1 : 0;
}

int ctl_is_state_button(HWND dialog, int id) {
    if (!ctl_class_is(dialog, id, "Button")) return 0;
    // Three bits are tested instead of four, which changes the answer for type 8 alone: 8 & 7 is
    // 0, while 9 & 7 is 1 and 11 & 7 is 3.
    return (style_of(GetDlgItem(dialog, id)) & 0x7) != 0 ? 1 : 0;
}

// ---- Texts and values -------------------------------------------------------------------------

int ctl_get_text(HWND dialog, int id, char* buffer, int max) {
    if (!buffer) return 0;
    // Emptied first, so that a missing control leaves a valid empty text.
    buffer[0] = '\0';
    const HWND h = GetDlgItem(dialog, id);
    if (!h) return 0;
    // A negative max means no limit: the caller's buffer must then hold the whole text and its
    // terminator. Otherwise it needs max + 1 bytes, and a longer text is cut.
    if (max < 0) {
        const int n = GetWindowTextLengthA(h);
        GetWindowTextA(h, buffer, n + 1);
    } else {
        GetWindowTextA(h, buffer, max + 1);
    }
    return buffer[0] ? 1 : 0;
}

int ctl_get_path(HWND dialog, int id, char* path, int max) {
    if (!path) return 0;
    path[0] = '\0';
    if (max < 0) return 0;
    const HWND h = GetDlgItem(dialog, id);
    // A missing control is no error here: the path stays empty and the answer is 1.
    if (!h) return 1;
    const std::string text = whole_text(h);
    // A path that is too long is refused with a message instead of being cut, since a shortened
    // path would name another file. The caller's buffer stays empty in that case.
    if (text.size() > static_cast<std::size_t>(max)) {
        tmpl_set_var("@FILENAME", TV_TEXT, text.c_str());
        msg_field_error(dialog, id, IDS_INVALID_FILE_NAME);
        return 0;
    }
    std::memcpy(path, text.c_str(), text.size() + 1);
    return 1;
}

void ctl_set_text(HWND dialog, int id, const char* text) {
    if (text) SetDlgItemTextA(dialog, id, text);
}

void ctl_copy_text(HWND dialog, int target_id, int source_id) {
    const HWND source = GetDlgItem(dialog, source_id);
    // Without a source the target keeps its text.
    if (!source) return;
    SetDlgItemTextA(dialog, target_id, whole_text(source).c_str());
}

void ctl_set_char(HWND dialog, int id, char c) {
    // A zero character makes an empty text and so clears the field.
    const char text[2] = {c, '\0'};
    SetDlgItemTextA(dialog, id, text);
}

void ctl_set_int(HWND dialog, int id, LONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    SetDlgItemTextA(dialog, id, text);
}

void ctl_set_real(HWND dialog, int id, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    SetDlgItemTextA(dialog, id, text);
}

int ctl_get_int(HWND dialog, int id, int* out, int def) {
    if (!out) return 0;
    // This read only tells an empty field from a filled one; the number itself is taken from the
    // control below. A missing control counts as empty and gives the default.
    if (read_field(dialog, id, 9).empty()) {
        *out = def;
        return 1;
    }
    BOOL ok = FALSE;
    const int v = static_cast<int>(GetDlgItemInt(dialog, id, &ok, TRUE));
    // The flag is needed because GetDlgItemInt also returns 0 on failure. A refused text leaves
    // *out as it was.
    if (!ok) return refuse(dialog, id, CTL_MSG_NOT_A_NUMBER);
    *out = v;
    return 1;
}

int ctl_get_long(HWND dialog, int id, LONG* out, LONG def) {
    if (!out) return 0;
    const std::string text = read_field(dialog, id, 14);
    if (text.empty()) {
        *out = def;
        return 1;
    }
    // Parsed into a local, so *out changes only on success.
    LONG v = 0;
    if (!parse_long(text, v)) return refuse(dialog, id, CTL_MSG_NOT_A_NUMBER);
    *out = v;
    return 1;
}

int ctl_get_real(HWND dialog, int id, float* out, float def) {
    if (!out) return 0;
    const std::string text = read_field(dialog, id, 19);
    if (text.empty()) {
        *out = def;
        return 1;
    }
    float v = 0.0f;
    if (!parse_real(text, v)) return refuse(dialog, id, CTL_MSG_NOT_A_NUMBER);
    *out = v;
    return 1;
}

int ctl_get_char(HWND dialog, int id, char* out) {
    // One character is enough, and out may be null when the caller only wants to know whether
    // there is one.
    const std::string text = read_field(dialog, id, 1);
    if (text.empty()) return 0;
    if (out) *out = text[0];
    return 1;
}

int ctl_has_text(HWND dialog, int id, int complain) {
    const HWND h = GetDlgItem(dialog, id);
    if (h && GetWindowTextLengthA(h) > 0) return 1;
    // A missing control is treated like an empty one, complaint included.
    if (complain) msg_field_error(dialog, id, CTL_MSG_TEXT_REQUIRED);
    return 0;
}

void ctl_set_upper(HWND dialog, int id) { rewrite_case(dialog, id, CharUpperA); }
void ctl_set_lower(HWND dialog, int id) { rewrite_case(dialog, id, CharLowerA); }

int ctl_set_text_from_global(HWND dialog, int id, HGLOBAL block) {
    if (!block) return 0;
    // The block must hold a terminated text. It is only locked for the copy and stays the
    // caller's.
    if (const auto* text = static_cast<const char*>(GlobalLock(block))) {
        SetDlgItemTextA(dialog, id, text);
        GlobalUnlock(block);
    }
    return 1;
}

int ctl_get_text_to_global(HWND dialog, int id, HGLOBAL* block) {
    if (!block) return 0;
    const HWND h = GetDlgItem(dialog, id);
    const std::string text = h ? whole_text(h) : std::string();
    const auto n = static_cast<DWORD>(text.size());
    // On entry *block must be null or a block of the gmem_ functions, because it is resized or
    // freed here; the caller owns whatever it holds afterwards.
    if (*block) {
        // An empty field frees the old block and answers 1. With no old block nothing is
        // allocated, and the null test further down answers 0.
        if (n == 0) {
            gmem_free(*block);
            *block = 0;
            return 1;
        }
        // A failed resize keeps the old block (and its text) for the caller.
        const HGLOBAL resized = gmem_realloc(*block, n + 1);
        if (!resized) return 0;
        *block = resized;
    } else if (n > 0) {
        *block = gmem_alloc(n + 1);
    }
    if (!*block) return 0;
    auto* p = static_cast<char*>(GlobalLock(*block));
    if (!p) return 0;
    // The count n + 1 takes the terminator along, matching the size allocated.
    std::memcpy(p, text.c_str(), n + 1);
    GlobalUnlock(*block);
    return 1;
}

// ---- Validation -------------------------------------------------------------------------------

int ctl_validate_int(HWND dialog, int id, int flags, int a, int b) {
    // An empty field passes unless a number is required, and none of the range rules is applied to
    // it.
    if (read_field(dialog, id, 9).empty())
        return (flags & VALIDATE_REQUIRED) ? refuse(dialog, id, CTL_MSG_NUMBER_REQUIRED) : 1;
    BOOL ok = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(dialog, id, &ok, TRUE));
    if (!ok) return refuse(dialog, id, CTL_MSG_NOT_A_NUMBER);
    if (!check_rules(dialog, id, flags, value, a, b, [](const char* n, int v) { set_text_var(n, v); })) return 0;
    // The accepted number is written back in plain form, so "007" becomes "7". A refused field
    // keeps what the user typed.
    ctl_set_int(dialog, id, value);
    return 1;
}

int ctl_validate_long(HWND dialog, int id, int flags, LONG a, LONG b) {
    const std::string text = read_field(dialog, id, 14);
    if (text.empty()) return (flags & VALIDATE_REQUIRED) ? refuse(dialog, id, CTL_MSG_NUMBER_REQUIRED) : 1;
    LONG value = 0;
    if (!parse_long(text, value)) return refuse(dialog, id, CTL_MSG_NOT_A_NUMBER);
    // Unlike the int and real checks, the field is rewritten before the rules run, so a value they
    // refuse is already shown as it was read: "0042x" stands as "42" when the message comes.
    ctl_set_int(dialog, id, value);
    if (!check_rules(dialog, id, flags, value, a, b, set_long_var)) return 0;
    ctl_set_int(dialog, id, value);
    return 1;
}

int ctl_validate_real(HWND dialog, int id, int flags, float a, float b) {
    const std::string text = read_field(dialog, id, 19);
    if (text.empty()) return (flags & VALIDATE_REQUIRED) ? refuse(dialog, id, CTL_MSG_NUMBER_REQUIRED) : 1;
    float value = 0.0f;
    if (!parse_real(text, value)) return refuse(dialog, id, CTL_MSG_NOT_A_NUMBER);
    if (!check_rules(dialog, id, flags, value, a, b, set_real_var)) return 0;
    char out[64];
    // Two decimals are kept, so the field can differ from the value checked: 0.004 passes as it
    // is, then shows "0.00" and reads as zero the next time.
    std::snprintf(out, sizeof out, "%.2f", static_cast<double>(value));
    SetDlgItemTextA(dialog, id, out);
    return 1;
}

// ---- Notifications and state ------------------------------------------------------------------

void ctl_send_notify(HWND dialog, int id, int code) {
    // Sent, so the dialog has handled the notification when this returns. The id and the code are
    // each cut to 16 bits to share wParam.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                 static_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Posted, so the dialog handles it later from its message queue, after the caller has gone on.
void ctl_post_notify(HWND dialog, int id, int code) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                 static_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void ctl_limit_text(HWND dialog, int id, int max) {
    // A combo box takes its own message, as its edit field is a separate child window.
    SendDlgItemMessageA(dialog, id, ctl_is_combo(dialog, id) ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(max), 0);
}

void ctl_enable(HWND dialog, int id) {
    if (const HWND h = GetDlgItem(dialog, id)) EnableWindow(h, TRUE);
}

void ctl_disable(HWND dialog, int id) {
    const HWND h = GetDlgItem(dialog, id);
    if (!h) return;
    // Read before the control is disabled, because disabling can itself change the focus. A
    // disabled control takes no keys, so the focus moves on to the OK button if the dialog has
    // one.
    const bool had_focus = GetFocus() == h;
    EnableWindow(h, FALSE);
    if (had_focus) {
        if (const HWND ok = GetDlgItem(dialog, IDOK)) SetFocus(ok);
    }
}

void ctl_hide(HWND dialog, int id) {
    const HWND h = GetDlgItem(dialog, id);
    if (!h) return;
    RECT r{};
    GetWindowRect(h, &r);
    ShowWindow(h, SW_HIDE);
    if (look3d_setting()) {
        // GetWindowRect answers in screen coordinates, while InvalidateRect wants those of the
        // dialog's client area; the two points are the rectangle's corners.
        MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&r), 2);
        // Hiding uncovers only the control's own rectangle, so the pixel around it is added: a
        // control at (10, 10)-(60, 30) invalidates (9, 9)-(61, 31).
        const RECT area = inflated(r, 1);
        InvalidateRect(dialog, &area, FALSE);
    }
}

int ctl_show_range(HWND dialog, int first, int last, int show, int enable) {
    // Both ends are included and ids without a control are skipped, so a range may have gaps.
    for (int id = first; id <= last; ++id) {
        const HWND h = GetDlgItem(dialog, id);
        if (!h) continue;
        if (show) {
            ShowWindow(h, SW_SHOW);
            // With enable set, the enabled state follows the visibility: shown controls are
            // enabled, hidden ones disabled. With 0 it is left alone.
            if (enable) ctl_enable(dialog, id);
        } else {
            ctl_hide(dialog, id);
            if (enable) ctl_disable(dialog, id);
        }
    }
    // The id after the range, whichever controls were found.
    return last + 1;
}

void ctl_draw_item_selection(const DRAWITEMSTRUCT* item, int inflation, int fill) {
    if (!item || !item->hDC) return;
    const RECT r = inflated(item->rcItem, inflation);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // Filling covers the item, so it has to come before the item's content is drawn. The frame
    // leaves the inside alone; unselected, it is drawn in the window colour and so wipes out an
    // earlier black one, provided the inflation is the same. The brushes are the system's and must
    // not be deleted.
    if (fill)
        FillRect(item->hDC, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    else
        FrameRect(item->hDC, &r,
                  selected ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : GetSysColorBrush(COLOR_WINDOW));
}

void ctl_draw_item_focus(const DRAWITEMSTRUCT* item, int inflation) {
    if (!item || !item->hDC) return;
    const RECT r = inflated(item->rcItem, inflation);
    // DrawFocusRect works by XOR: a second call with the same rectangle removes the first. The
    // item's state is not looked at, so the caller decides when to call.
    DrawFocusRect(item->hDC, &r);
}
