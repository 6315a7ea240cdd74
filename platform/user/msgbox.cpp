// Message boxes and beeps. With an input script (or no person to ask) the script answers them;
// on a desktop without a script a box is a dialog of the window system: the text, the buttons of
// its type, the default button of its MB_DEFBUTTON bits. Either way the box and its answer are
// one line of the log.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/internal.h"

namespace {

struct AnswerWord {
    std::string_view word;
    int id;
};

constexpr std::array<AnswerWord, 7> kAnswerWords{{
    {"ok", IDOK},
    {"cancel", IDCANCEL},
    {"abort", IDABORT},
    {"retry", IDRETRY},
    {"ignore", IDIGNORE},
    {"yes", IDYES},
    {"no", IDNO},
}};

std::string_view word_of(int id) {
    for (const auto& a : kAnswerWords)
        if (a.id == id) return a.word;
    return "?";
}

int id_of(std::string_view word) {
    for (const auto& a : kAnswerWords)
        if (a.word == word) return a.id;
    return 0;
}

// Whether a box of this type has a button with this id.
bool has_button(UINT type, int id) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return id == IDOK || id == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return id == IDABORT || id == IDRETRY || id == IDIGNORE;
    case MB_YESNOCANCEL: return id == IDYES || id == IDNO || id == IDCANCEL;
    case MB_YESNO: return id == IDYES || id == IDNO;
    case MB_RETRYCANCEL: return id == IDRETRY || id == IDCANCEL;
    default: return id == IDOK;
    }
}

// Line breaks are written as the two characters \n so that a box stays on one log line.
std::string one_line(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') {
            if (p[1] == '\n') ++p;
            out += "\\n";
        } else if (*p == '\n') {
            out += "\\n";
        } else {
            out += *p;
        }
    }
    return out;
}

// The buttons of a box's type, in their order, and their captions.
std::vector<int> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

const char* caption_of(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "?";
    }
}

constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;
constexpr int kMargin = 12;        // pixels around the text and below the buttons
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;       // between the icon and the text
// Room a caption needs beside its text: the text's inset and the system menu box and close
// button at its ends.
constexpr int kCaptionTextInset = 4;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 400;  // longer lines wrap

struct BoxRun {
    UINT type;
    std::vector<int> buttons;
};

// The system icon of a box's MB_ICON bits, or 0.
LPCSTR icon_of(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// The client width that the caption's text and its buttons need.
int caption_width(HWND dlg) {
    char caption[512];
    const int n = GetWindowTextA(dlg, caption, sizeof caption);
    const HDC dc = GetWindowDC(dlg);
    SIZE size{};
    GetTextExtentPoint32A(dc, caption, n, &size);
    ReleaseDC(dlg, dc);
    return kCaptionTextInset + size.cx + kMargin + 2 * GetSystemMetrics(SM_CXSIZE);
}

// Lays the box out in pixels once its font is known, centred over its owner (or the screen).
void lay_out_box(HWND dlg, const BoxRun& box) {
    const HWND text = GetDlgItem(dlg, kTextId);
    char buffer[4096];
    GetWindowTextA(text, buffer, sizeof buffer);
    const HDC dc = GetDC(dlg);
    const HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessageA(dlg, WM_GETFONT, 0, 0)));
    RECT measure{0, 0, kMaxTextWidth, 0};
    DrawTextA(dc, buffer, -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    const int n = static_cast<int>(box.buttons.size());
    const int buttons_width = n * kButtonWidth + (n - 1) * kButtonGap;
    // The icon stands left of the text, the text in the middle of the icon's height when shorter.
    const HWND icon = GetDlgItem(dlg, kIconId);
    const int text_left = kMargin + (icon ? kIconSize + kIconGap : 0);
    const int content_height = std::max<int>(measure.bottom, icon ? kIconSize : 0);
    const int contents = text_left - kMargin + measure.right;
    const int width = std::max({contents + 2 * kMargin, buttons_width + 2 * kMargin, caption_width(dlg)});
    const int height = kMargin + content_height + kMargin + kButtonHeight + kMargin;
    if (icon) MoveWindow(icon, kMargin, kMargin, kIconSize, kIconSize, FALSE);
    MoveWindow(text, text_left, kMargin + (content_height - measure.bottom) / 2, measure.right + 1, measure.bottom, FALSE);
    int x = (width - buttons_width) / 2;
    for (int id : box.buttons) {
        MoveWindow(GetDlgItem(dlg, id), x, kMargin + content_height + kMargin, kButtonWidth, kButtonHeight, FALSE);
        x += kButtonWidth + kButtonGap;
    }
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dlg, GWL_EXSTYLE)));
    const int cx = outer.right - outer.left, cy = outer.bottom - outer.top;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (const HWND owner = GetWindow(dlg, GW_OWNER)) GetWindowRect(owner, &area);
    SetWindowPos(dlg, 0, std::max<int>(0, (area.left + area.right - cx) / 2), std::max<int>(0, (area.top + area.bottom - cy) / 2),
                 cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT box_proc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        const auto* box = reinterpret_cast<const BoxRun*>(lparam);
        SetWindowLongPtrA(dlg, DWLP_USER, lparam);
        if (const LPCSTR icon = icon_of(box->type))
            SendDlgItemMessageA(dlg, kIconId, STM_SETICON, static_cast<WPARAM>(LoadIconA(0, icon)), 0);
        lay_out_box(dlg, *box);
        const std::size_t def = ((box->type & MB_DEFMASK) >> 8) < box->buttons.size() ? (box->type & MB_DEFMASK) >> 8 : 0;
        SetFocus(GetDlgItem(dlg, box->buttons[def]));
        SendMessageA(dlg, DM_SETDEFID, static_cast<WPARAM>(box->buttons[def]), 0);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    const auto* box = reinterpret_cast<const BoxRun*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (!box) return FALSE;
    int id = LOWORD(wparam);
    // Escape answers Cancel, or OK in a box that has only OK; a box without either keeps waiting.
    if (id == IDCANCEL && !has_button(box->type, IDCANCEL)) id = box->buttons.size() == 1 ? box->buttons[0] : 0;
    if (id && has_button(box->type, id)) EndDialog(dlg, id);
    return TRUE;
}

int ask_on_desktop(HWND owner, const char* text, const char* caption, UINT type) {
    BoxRun box{type, buttons_of(type)};
    std::vector<DialogItemTemplate> items;
    items.push_back({"Static", text ? text : "", kTextId, 0, 0, 10, 10, WS_VISIBLE | SS_NOPREFIX, 0});
    if (icon_of(type)) items.push_back({"Static", "", kIconId, 0, 0, 10, 10, WS_VISIBLE | SS_ICON, 0});
    for (int id : box.buttons)
        items.push_back({"Button", caption_of(id), id, 0, 0, 10, 10, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0});
    const DialogTemplate tmpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 100, 50,
                              caption ? caption : "Error", nullptr, nullptr, 8, "MS Sans Serif", items.data(),
                              static_cast<int>(items.size())};
    const INT_PTR r = DialogBoxIndirectParamA(0, &tmpl, owner, box_proc, reinterpret_cast<LPARAM>(&box));
    return r > 0 ? static_cast<int>(r) : (has_button(type, IDCANCEL) ? IDCANCEL : box.buttons.front());
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string line_caption = one_line(caption ? caption : "Error");
    const std::string line_text = one_line(text);
    if (!script_active() && user::backend().interactive()) {
        const int id = ask_on_desktop(owner, text, caption, type);
        script_log("box " + line_caption + " | " + line_text + " | " + std::string(word_of(id)));
        return id;
    }
    ScriptCommand cmd;
    if (!script_take("answer", cmd)) {
        const std::string what = "message box \"" + line_caption + "\"";
        // For a terminal without a script: the caption without its framing blanks, then the text.
        std::string_view shown_caption = caption ? caption : "Error";
        while (!shown_caption.empty() && shown_caption.front() == ' ') shown_caption.remove_prefix(1);
        while (!shown_caption.empty() && shown_caption.back() == ' ') shown_caption.remove_suffix(1);
        script_exhausted(what.c_str(), std::string(shown_caption) + "\n" + (text ? text : ""));
    }
    const std::string word = user::lower_ascii(cmd.args.empty() ? std::string() : cmd.args.front());
    const int id = id_of(word);
    if (id == 0 || !has_button(type, id)) {
        script_fail("script line " + std::to_string(cmd.line) + " answers \"" + word + "\" to message box \"" +
                    line_caption + "\", which has no such button");
    }
    script_log("box " + line_caption + " | " + line_text + " | " + std::string(word_of(id)));
    return id;
}

BOOL MessageBeep(UINT type) {
    script_log("beep " + std::to_string(type));
    return TRUE;
}
