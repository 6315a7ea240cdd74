// Input: the commands of the input script, turned into the messages a user's actions would cause
// (the events of the display back end are turned into messages in backend_input.cpp).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/grid.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

[[noreturn]] void script_error(const ScriptCommand& cmd, const std::string& problem) {
    const std::string what = "script line " + std::to_string(cmd.line) + " (" + cmd.verb +
                             (cmd.rest.empty() ? "" : " " + cmd.rest) + "): " + problem;
    script_fail(what);
}

// Takes the text only as a whole: "12a" fails because strtol stops before the terminator. Base 0
// also accepts C prefixes, so "0x10" gives 16 and "010" gives 8. Empty text is refused first,
// since strtol would leave end at the terminator and it would pass as 0. On failure out keeps its
// old value.
bool parse_int(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (!end || *end) return false;
    out = static_cast<int>(v);
    return true;
}

// Tries the direct children of a window before going down into each child in turn, so where an id
// occurs twice, a direct child wins over one nested deeper. Answers 0 when the subtree has no such
// id or the parent is no longer a known window.
HWND search_descendants(HWND parent, int id) {
    if (const HWND direct = GetDlgItem(parent, id)) return direct;
    Window* w = find_window(parent);
    if (!w) return 0;
    for (HWND h : w->children)
        if (const HWND deeper = search_descendants(h, id)) return deeper;
    return 0;
}

// The control with an id: in the active window first, then in the other visible windows that
// take input (not those that a modal dialog has disabled).
HWND find_control(int id) {
    // The same id may be in use in several windows at once; the active window has the first say,
    // and the loop below then skips it because it was already searched.
    const HWND active = GetActiveWindow();
    if (active)
        if (const HWND h = search_descendants(active, id)) return h;
    for (HWND top : desktop().children) {
        if (top == active || !IsWindowVisible(top) || !IsWindowEnabled(top)) continue;
        if (const HWND h = search_descendants(top, id)) return h;
    }
    return 0;
}

// Resolves the first argument to an enabled control or ends the script with an error. Callers can
// rely on a usable handle and on args[0] being there. do_click does its own lookup, because there
// a missing control can still be valid.
HWND control_arg(const ScriptCommand& cmd) {
    int id = 0;
    if (cmd.args.empty() || !parse_int(cmd.args[0], id)) script_error(cmd, "a control id is needed");
    const HWND h = find_control(id);
    if (!h) script_error(cmd, "no control " + cmd.args[0] + " in the active window");
    if (!IsWindowEnabled(h)) script_error(cmd, "control " + cmd.args[0] + " is disabled");
    return h;
}

DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)); }

// Puts a text into a control and then reports it to the parent as typing would. What must be
// reported by hand depends on the class, since some controls send their own notifications on
// WM_SETTEXT and others stay silent.
void do_set(const ScriptCommand& cmd) {
    const HWND h = control_arg(cmd);
    const std::string text = script_text_after(cmd, 1);
    if (class_is(h, kGridClassName)) {
        // "set GRID COLUMN TEXT": typed into that cell of the current row.
        int col = 0;
        // The general text above starts at argument 1, which for a grid is the column, so the
        // cell's text is taken again from argument 2. "set 40 3 abc" types "abc" into column 3 of
        // grid 40.
        if (cmd.args.size() < 2 || !parse_int(cmd.args[1], col)) script_error(cmd, "a grid column is needed");
        const std::string cell = script_text_after(cmd, 2);
        SendMessageA(h, GM_USERTYPE, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(cell.c_str()));
    } else if (class_is(h, "Edit")) {
        SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // A multi-line edit does not report programmatic changes; typed ones it does.
        if (style_of(h) & ES_MULTILINE) {
            // EN_UPDATE goes before EN_CHANGE, the order an edit control uses for typed text.
            notify_parent(h, EN_UPDATE);
            notify_parent(h, EN_CHANGE);
        }
        // This must follow the text: setting the text of an edit control clears its modify flag,
        // and a program that asks EM_GETMODIFY would take the field as untouched.
        SendMessageA(h, EM_SETMODIFY, TRUE, 0);
    } else if (class_is(h, "ComboBox")) {
        // The low two bits of the style hold the kind of combo box: 1 simple, 2 drop-down, 3
        // drop-down list. They are one number and not separate flags, so they are compared as a
        // whole. A drop-down list has no edit field and can take only a text that is one of its
        // items.
        if ((style_of(h) & 0x3) == CBS_DROPDOWNLIST) {
            // A start index of -1 searches the whole list from its first item, and the exact form
            // does not accept an item that merely begins with the text.
            const LRESULT i = SendMessageA(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
            if (i == CB_ERR) script_error(cmd, "the list has no item \"" + text + "\"");
            SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            // CB_SETCURSEL does not notify the parent, so without this the dialog would show the
            // new item but not react to it.
            notify_parent(h, CBN_SELCHANGE);
        } else {
            SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            notify_parent(h, CBN_EDITUPDATE);
            notify_parent(h, CBN_EDITCHANGE);
        }
    } else {
        SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The work above was done with sent messages, which need not leave anything in the queue.
    // WM_NULL puts a message there that has no effect of its own. The other commands here that act
    // by sending end in the same way.
    post(h, WM_NULL);
}

// Brings a button to the wanted state, 1 when none is given, by the way its type allows: real
// clicks for automatic types, a set state plus a notification for the others.
void do_check(const ScriptCommand& cmd) {
    const HWND h = control_arg(cmd);
    int want = 1;
    if (cmd.args.size() >= 2 && !parse_int(cmd.args[1], want)) script_error(cmd, "the state must be 0, 1 or 2");
    if (!class_is(h, "Button")) script_error(cmd, "control " + cmd.args[0] + " is not a button");
    const DWORD type = style_of(h) & BS_TYPEMASK;
    const bool is_auto = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    // A button already in the wanted state gets no click, so the parent sees no BN_CLICKED and its
    // handler does not run a second time.
    if (SendMessageA(h, BM_GETCHECK, 0, 0) == want) {
        post(h, WM_NULL);
        return;
    }
    // Clicking a radio button cannot turn it off, so the mark is removed directly, without a
    // notification to the parent.
    if (radio && want == 0) {
        SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
    } else if (is_auto) {
        // Each click moves an automatic button one state on. A three-state box goes 0, 1, 2, 0, so
        // getting from 1 to 0 takes two clicks. The limit of three ends the loop when the type
        // cannot reach the state, such as 2 on a two-state box. The window is looked up before
        // each turn because a click handler may destroy it.
        for (int i = 0; i < 3 && find_window(h) && SendMessageA(h, BM_GETCHECK, 0, 0) != want; ++i)
            SendMessageA(h, BM_CLICK, 0, 0);
    } else {
        // A button that is not automatic leaves its mark to the program. The state is set before
        // BN_CLICKED goes out, so a handler that reads it finds the new value.
        SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(want), 0);
        notify_parent(h, BN_CLICKED);
    }
    post(h, WM_NULL);
}

// Chooses a grid row, a list item or a combo item and tells the parent, since the selection
// messages of list and combo boxes do not do so themselves.
void do_select(const ScriptCommand& cmd) {
    const HWND h = control_arg(cmd);
    const std::string text = script_text_after(cmd, 1);
    if (class_is(h, kGridClassName)) {
        // "select GRID ROW": the user moves to that row (one past the last appends).
        int row = 0;
        if (!parse_int(text, row)) script_error(cmd, "a grid row is needed");
        // The column is the grid's current one, so the user moves straight up or down. The move
        // runs the full row-change notifications, and a handler may refuse it.
        SendMessageA(h, GM_USERMOVE, static_cast<WPARAM>(SendMessageA(h, GM_GETCURCOL, 0, 0)), row);
    } else if (class_is(h, "ListBox")) {
        // "#N" picks item N by index: the items of an owner-drawn list have no text to match.
        int index = 0;
        LRESULT i = LB_ERR;
        // In a list of 3 items "#2" picks the last one, while "#3" is out of range and ends in the
        // error below. A lone "#" or a text such as "#abc" is not an index and is looked for as
        // item text.
        if (text.size() > 1 && text[0] == '#' && parse_int(text.substr(1), index))
            i = index >= 0 && index < SendMessageA(h, LB_GETCOUNT, 0, 0) ? index : LB_ERR;
        else
            i = SendMessageA(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        if (i == LB_ERR) script_error(cmd, "the list has no item \"" + text + "\"");
        // LB_SETCURSEL works only on single-selection lists. In the other kinds LB_SETSEL adds the
        // item to those already selected, and the caret is moved to it as a click would do.
        if (style_of(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
            SendMessageA(h, LB_SETSEL, TRUE, i);
            SendMessageA(h, LB_SETCARETINDEX, static_cast<WPARAM>(i), 0);
        } else {
            SendMessageA(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
        // Without LBS_NOTIFY a list box does not report selections to its parent, so none is made
        // up here.
        if (style_of(h) & LBS_NOTIFY) notify_parent(h, LBN_SELCHANGE);
    } else if (class_is(h, "ComboBox")) {
        const LRESULT i = SendMessageA(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        if (i == CB_ERR) {
            // A text that is not in the list is an error for a drop-down list. The kinds with an
            // edit field take it as typed text and report it with the edit notifications in place
            // of CBN_SELCHANGE.
            if ((style_of(h) & 0x3) == CBS_DROPDOWNLIST) script_error(cmd, "the list has no item \"" + text + "\"");
            SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            notify_parent(h, CBN_EDITUPDATE);
            notify_parent(h, CBN_EDITCHANGE);
        } else {
            SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            notify_parent(h, CBN_SELCHANGE);
            notify_parent(h, CBN_SELENDOK);
        }
    } else {
        script_error(cmd, "control " + cmd.args[0] + " is not a list box or combo box");
    }
    post(h, WM_NULL);
}

// Clicks a control by the means that suit its class: BM_CLICK for buttons, a notification for
// static controls, mouse messages for the rest.
void do_click(const ScriptCommand& cmd) {
    int id = 0;
    if (cmd.args.empty() || !parse_int(cmd.args[0], id)) script_error(cmd, "a control id is needed");
    const HWND h = find_control(id);
    if (!h) {
        // A dialog takes OK and Cancel even without such buttons.
        const HWND active = GetActiveWindow();
        if (active && is_dialog(active) && (id == IDOK || id == IDCANCEL)) {
            // The message looks like the one a real button sends, except that the control handle
            // is 0 because no such button exists.
            post(active, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
            return;
        }
        script_error(cmd, "no control " + cmd.args[0] + " in the active window");
    }
    if (!IsWindowEnabled(h)) script_error(cmd, "control " + cmd.args[0] + " is disabled");
    if (class_is(h, "Button")) {
        // Posted, not sent: the step ends before the click is handled. A handler that opens a
        // modal dialog then runs from the message loop and not inside this function.
        post(h, BM_CLICK);
        return;
    }
    if (class_is(h, "Static")) {
        // A static control reports clicks only when it has SS_NOTIFY; without it the click has no
        // effect, as for a user.
        if (style_of(h) & SS_NOTIFY) notify_parent(h, STN_CLICKED);
        post(h, WM_NULL);
        return;
    }
    // Any other control gets a press and release of the left button in its middle.
    RECT r;
    // A client rectangle starts at 0,0, so half of right and bottom is its middle: a client area
    // of 80 by 20 is hit at 40,10.
    GetClientRect(h, &r);
    const LPARAM at = MAKELPARAM(static_cast<WORD>(r.right / 2), static_cast<WORD>(r.bottom / 2));
    post(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    post(h, WM_LBUTTONUP, 0, at);
}

// A double click in the middle of a control: press, release, the second press as a double click
// (or a plain press for a class without double clicks), release.
void do_dblclick(const ScriptCommand& cmd) {
    const HWND h = control_arg(cmd);
    RECT r;
    GetClientRect(h, &r);
    int x = r.right / 2, y = r.bottom / 2;
    // In a list box the double click hits the item with the caret (the middle of a short list
    // would be below its last item).
    char cls[16] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (equal_nocase(cls, "ListBox")) {
        const LRESULT caret = SendMessageA(h, LB_GETCARETINDEX, 0, 0);
        RECT item{};
        // Without a caret item, or when its rectangle cannot be had, y stays in the middle of the
        // control. An item from 32 to 48 is hit at 40.
        if (caret >= 0 && SendMessageA(h, LB_GETITEMRECT, static_cast<WPARAM>(caret), reinterpret_cast<LPARAM>(&item)) != LB_ERR)
            y = (item.top + item.bottom) / 2;
    }
    const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    Window* w = find_window(h);
    const bool doubles = w && (w->cls->style & CS_DBLCLKS);
    post(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    post(h, WM_LBUTTONUP, 0, at);
    post(h, doubles ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
    post(h, WM_LBUTTONUP, 0, at);
}

// The active window sized as by dragging its border: width and height of the whole window.
void do_size(const ScriptCommand& cmd) {
    int width = 0, height = 0;
    if (cmd.args.size() < 2 || !parse_int(cmd.args[0], width) || !parse_int(cmd.args[1], height) || width < 0 ||
        height < 0)
        script_error(cmd, "a width and a height are needed");
    const HWND active = GetActiveWindow();
    if (!active) script_error(cmd, "no window is active");
    // The program's handlers run during each of these sent messages and may destroy the window, so
    // it is looked up again before every further step.
    send(active, WM_ENTERSIZEMOVE);
    if (find_window(active)) SetWindowPos(active, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (find_window(active)) send(active, WM_EXITSIZEMOVE);
    post(active, WM_NULL);
}

// The window whose menu holds an item: the active window or one of its owners. A window that is
// disabled (the owner of a modal dialog) takes no menu pick.
bool find_menu_item(UINT id, HWND& window, HMENU& root, bool& system, std::vector<std::pair<HMENU, int>>& path) {
    // Goes from the active window up its chain of owners, so a command can be picked from the main
    // window's menu while an owned window without that item is active. In each window the menu bar
    // is searched before the system menu. On success the output arguments tell where the item was
    // found; path leads from the root menu to it.
    for (HWND w = GetActiveWindow(); w; w = GetWindow(w, GW_OWNER)) {
        if (!IsWindowEnabled(w)) continue;
        if (const HMENU m = GetMenu(w); m && menu_find_path(m, id, path)) {
            window = w;
            root = m;
            system = false;
            return true;
        }
        Window* rec = find_window(w);
        if (rec && (rec->style & WS_SYSMENU)) {
            // FALSE asks for the window's current system menu; TRUE would reset it and lose items
            // the program added.
            const HMENU s = GetSystemMenu(w, FALSE);
            if (s && menu_find_path(s, id, path)) {
                window = w;
                root = s;
                system = true;
                return true;
            }
        }
    }
    return false;
}

// Replays what a program sees while a user opens the menus down to an item and picks it: the loop
// begins, each popup is announced, the item is highlighted, the menu closes, and last comes the
// command. The order matters because programs update their items in the WM_INITMENU and
// WM_INITMENUPOPUP handlers.
void do_menu(const ScriptCommand& cmd) {
    int id = 0;
    if (cmd.args.empty() || !parse_int(cmd.args[0], id)) script_error(cmd, "a command id is needed");
    HWND window = 0;
    HMENU root = 0;
    bool system = false;
    std::vector<std::pair<HMENU, int>> path;
    if (!find_menu_item(static_cast<UINT>(id), window, root, system, path))
        script_error(cmd, "no menu item " + cmd.args[0] + " in the menu of the active window");
    send(window, WM_ENTERMENULOOP, FALSE);
    send(window, WM_INITMENU, static_cast<WPARAM>(root));
    // The system menu is itself a popup, so it is announced as one before any popup within it. A
    // menu bar gets no such message.
    if (system) send(window, WM_INITMENUPOPUP, static_cast<WPARAM>(root), MAKELPARAM(0, TRUE));
    // path: (menu, position) from the root down to the item.
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const HMENU parent = path[k].first;
        const int pos = path[k].second;
        const HMENU popup = GetSubMenu(parent, pos);
        // For an entry that opens a popup the low word is its position in the parent menu; for a
        // plain item, as further below, it is the command id.
        send(window, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(pos), static_cast<WORD>(GetMenuState(parent, static_cast<UINT>(pos), MF_BYPOSITION) | MF_POPUP | (system ? MF_SYSMENU : 0))),
             static_cast<LPARAM>(parent));
        send(window, WM_INITMENUPOPUP, static_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(pos), system ? TRUE : FALSE));
    }
    const HMENU holder = path.back().first;
    // Read after the popups were announced, so the state includes what the handlers just changed.
    const UINT state = GetMenuState(holder, static_cast<UINT>(path.back().second), MF_BYPOSITION);
    send(window, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>((state & 0xFF) | (system ? MF_SYSMENU : 0))),
         static_cast<LPARAM>(holder));
    // Flags of 0xFFFF with no menu tell the program that the menu was closed, which is where it
    // usually clears the help text in its status bar.
    send(window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    send(window, WM_EXITMENULOOP, FALSE);
    // One of the handlers above may have destroyed the window, and then there is nothing left to
    // take the command.
    if (!find_window(window)) return;
    // Checked only now, because a program may enable or grey the item while its popup opens; an
    // earlier check could see an outdated state.
    if (!menu_item_enabled(holder, static_cast<UINT>(id))) script_error(cmd, "menu item " + cmd.args[0] + " is disabled");
    if (system)
        post(window, WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
    else
        post(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

struct KeyName {
    const char* name;
    int vk;
};

// Names must be in lower case, since parse_key lowers the word before comparing. The array size
// must match the number of entries: with too few, the rest would hold null names that the
// comparison cannot take.
constexpr std::array<KeyName, 32> kKeyNames{{
    {"tab", VK_TAB},        {"enter", VK_RETURN},  {"return", VK_RETURN}, {"esc", VK_ESCAPE},
    {"escape", VK_ESCAPE},  {"space", VK_SPACE},   {"back", VK_BACK},     {"backspace", VK_BACK},
    {"del", VK_DELETE},     {"delete", VK_DELETE}, {"ins", VK_INSERT},    {"insert", VK_INSERT},
    {"home", VK_HOME},      {"end", VK_END},       {"pgup", VK_PRIOR},    {"pageup", VK_PRIOR},
    {"prior", VK_PRIOR},    {"pgdn", VK_NEXT},     {"pagedown", VK_NEXT}, {"next", VK_NEXT},
    {"up", VK_UP},          {"down", VK_DOWN},     {"left", VK_LEFT},     {"right", VK_RIGHT},
    {"comma", 0xBC},        {"period", 0xBE},      {"minus", 0xBD},       {"plus", VK_ADD},
    {"apps", 0x5D},         {"pause", VK_PAUSE},   {"help", VK_HELP},     {"clear", VK_CLEAR},
}};

// Turns one key name, in any case, into a virtual key code, or 0 when it is unknown. Letters and
// digits have their upper-case ASCII code, so "a" gives 0x41.
int parse_key(const std::string& word) {
    const std::string w = lower_ascii(word);
    if (w.size() == 1) {
        const char c = w[0];
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if (c >= '0' && c <= '9') return c;
        switch (c) {
        case ',': return 0xBC;
        case '.': return 0xBE;
        case '-': return 0xBD;
        case '=': return 0xBB;
        case ';': return 0xBA;
        case '/': return 0xBF;
        default: return 0;
        }
    }
    // "f5" gives VK_F1 + 4. A lone "f" was already taken as the letter above, and "f25" falls
    // through to the table and ends as unknown.
    if (w.size() >= 2 && w[0] == 'f') {
        int n = 0;
        if (parse_int(w.substr(1), n) && n >= 1 && n <= 24) return VK_F1 + n - 1;
    }
    for (const auto& k : kKeyNames)
        if (w == k.name) return k.vk;
    return 0;
}

// mouse down|up|move|dblclick left|right|middle X Y [shift] [ctrl]: X and Y are client coordinates
// of the active window; the keys named are held from this command until a mouse command that does
// not name them. The events take the display's input path, so capture, the MK_ bits and the
// double-click timing behave as they do for a user.
void do_mouse(const ScriptCommand& cmd) {
    // A button must be named even for a move, because X and Y are read from fixed places.
    // Arguments from the fifth on are the held keys.
    if (cmd.args.size() < 4) script_error(cmd, "mouse needs an action, a button and X Y");
    const std::string action = lower_ascii(cmd.args[0]);
    const std::string which = lower_ascii(cmd.args[1]);
    const int button = which == "left" ? 1 : which == "right" ? 2 : which == "middle" ? 3 : 0;
    if (!button) script_error(cmd, "unknown mouse button \"" + cmd.args[1] + "\"");
    char* end_x = nullptr;
    char* end_y = nullptr;
    const long x = std::strtol(cmd.args[2].c_str(), &end_x, 10);
    const long y = std::strtol(cmd.args[3].c_str(), &end_y, 10);
    if (*end_x || *end_y) script_error(cmd, "X and Y must be numbers");
    bool shift = false, ctrl = false;
    for (std::size_t i = 4; i < cmd.args.size(); ++i) {
        const std::string k = lower_ascii(cmd.args[i]);
        if (k == "shift")
            shift = true;
        else if (k == "ctrl" || k == "control")
            ctrl = true;
        else
            script_error(cmd, "unknown key \"" + cmd.args[i] + "\"");
    }
    const HWND active = GetActiveWindow();
    if (!active) script_error(cmd, "no window is active");
    // Both keys are set on each mouse command, so one that is not named is released here. This
    // comes before the events, which are to see the new key state.
    set_key_down(VK_SHIFT, shift);
    set_key_down(VK_CONTROL, ctrl);
    POINT at{static_cast<LONG>(x), static_cast<LONG>(y)};
    // Script positions are relative to the active window's client area, but the event carries
    // screen coordinates.
    ClientToScreen(active, &at);
    InputEvent e;
    e.point = at;
    e.button = button;
    auto deliver = [&](InputEvent::Kind kind) {
        e.kind = kind;
        deliver_input_event(e);
    };
    if (action == "down") {
        deliver(InputEvent::Kind::button_down);
    } else if (action == "up") {
        deliver(InputEvent::Kind::button_up);
    } else if (action == "move") {
        deliver(InputEvent::Kind::mouse_move);
    } else if (action == "dblclick") {
        // There is no event kind for a double click: two full clicks at the same point are
        // delivered, and the input path has to recognise the second press.
        deliver(InputEvent::Kind::button_down);
        deliver(InputEvent::Kind::button_up);
        deliver(InputEvent::Kind::button_down);
        deliver(InputEvent::Kind::button_up);
    } else {
        script_error(cmd, "unknown mouse action \"" + cmd.args[0] + "\"");
    }
}

void do_key(const ScriptCommand& cmd) {
    if (cmd.args.empty()) script_error(cmd, "a key name is needed");
    std::string spec = cmd.args[0];
    bool ctrl = false, shift = false, alt = false;
    int vk = 0;
    std::size_t start = 0;
    // Cuts the word at each plus sign. "ctrl+shift+f4" sets ctrl, then shift, then finds no
    // further plus and reads "f4" as the key. A modifier counts as one only when a plus follows,
    // so the last part is looked up as a key name.
    for (;;) {
        const std::size_t plus = spec.find('+', start);
        std::string part = spec.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (part.empty() && plus != std::string::npos) part = "+";  // "ctrl++"
        const std::string p = lower_ascii(part);
        if (plus != std::string::npos && (p == "ctrl" || p == "control")) {
            ctrl = true;
        } else if (plus != std::string::npos && p == "shift") {
            shift = true;
        } else if (plus != std::string::npos && p == "alt") {
            alt = true;
        } else {
            vk = parse_key(part);
            break;
        }
        start = plus + 1;
    }
    if (!vk) script_error(cmd, "unknown key \"" + spec + "\"");
    // Keys go to the window with the focus; the active window gets them when no window has it.
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!target) script_error(cmd, "no window has the keyboard");
    const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    const UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
    // Bit 29 of lParam tells that Alt is held while the key is pressed.
    const LPARAM alt_bit = alt ? (1 << 29) : 0;
    // Repeat count 1 with bits 30 and 31 set: the key was down before and is now being released.
    const LPARAM release = static_cast<LPARAM>(0xC0000001u);
    // Modifiers go down before the key and come up after it in reverse order, so the key's own
    // messages lie between them.
    if (ctrl) post(target, WM_KEYDOWN, VK_CONTROL, 1);
    if (shift) post(target, WM_KEYDOWN, VK_SHIFT, 1);
    if (alt) post(target, WM_SYSKEYDOWN, VK_MENU, 1 | alt_bit);
    post(target, down, static_cast<WPARAM>(vk), 1 | alt_bit);
    post(target, up, static_cast<WPARAM>(vk), release | alt_bit);
    if (alt) post(target, WM_KEYUP, VK_MENU, release);
    if (shift) post(target, WM_KEYUP, VK_SHIFT, release);
    if (ctrl) post(target, WM_KEYUP, VK_CONTROL, release);
}

// Compares a window with the dialog a script names. A numbered template is called "#" plus its
// decimal number, so "120" and "0x78" both match "#120"; other names are compared without regard
// to case. A window without a template name does not match.
bool dialog_matches(HWND window, const std::string& wanted) {
    const std::string name = dialog_template_name(window);
    if (name.empty()) return false;
    int n = 0;
    if (parse_int(wanted, n)) return name == "#" + std::to_string(n);
    return equal_nocase(name, wanted);
}

// Holds the text that waiting_for points to after script_input_step returns. The next wait
// overwrites it, so a caller that wants to keep the text must copy it.
std::string g_waiting;
ScriptChooser g_chooser = nullptr;

}  // namespace

namespace user {

// Answers the chooser that was set before, so a caller can put it back when done. A null chooser
// turns the hook off.
ScriptChooser set_script_chooser(ScriptChooser chooser) {
    const ScriptChooser old = g_chooser;
    g_chooser = chooser;
    return old;
}

// Carries out at most one script command. True means a command was taken; false means the script
// has none or its next one must wait. While it waits the command stays in the script and is tried
// again at the next call. waiting_for is written only in that case, so the caller must set it
// beforehand.
bool script_input_step(const char*& waiting_for) {
    ScriptCommand cmd;
    if (!script_peek(cmd)) return false;
    const std::string& verb = cmd.verb;
    if (verb == "dialog") {
        if (cmd.args.empty()) {
            script_next(cmd);
            script_error(cmd, "a dialog number is needed");
        }
        const HWND active = GetActiveWindow();
        if (active && dialog_matches(active, cmd.args[0])) {
            script_next(cmd);
            post(active, WM_NULL);
            return true;
        }
        g_waiting = "script line " + std::to_string(cmd.line) + " waits for dialog " + cmd.args[0] +
                    ", which is not open";
        waiting_for = g_waiting.c_str();
        return false;
    }
    if (g_chooser && (verb == "choose-file" || verb == "choose-color")) {
        ScriptCommand taken = cmd;
        // The command leaves the script only when the chooser accepts it; otherwise the step goes
        // on to report a wait below.
        if (g_chooser(cmd)) {
            script_next(taken);
            return true;
        }
    }
    if (verb == "answer" || verb == "choose-file" || verb == "choose-color") {
        g_waiting = "script line " + std::to_string(cmd.line) + " (" + verb + ") waits for " +
                    (verb == "answer" ? "a message box" : verb == "choose-file" ? "a file chooser" : "a colour chooser");
        waiting_for = g_waiting.c_str();
        return false;
    }
    // Taken before it is run: a handler reached by a sent message may run a message loop that
    // steps the script again, and that step must find the next command, not this one.
    script_next(cmd);
    if (verb == "set") {
        do_set(cmd);
    } else if (verb == "check") {
        do_check(cmd);
    } else if (verb == "select") {
        do_select(cmd);
    } else if (verb == "click") {
        do_click(cmd);
    } else if (verb == "dblclick") {
        do_dblclick(cmd);
    } else if (verb == "size") {
        do_size(cmd);
    } else if (verb == "menu") {
        do_menu(cmd);
    } else if (verb == "key") {
        do_key(cmd);
    } else if (verb == "mouse") {
        do_mouse(cmd);
    } else if (verb == "close") {
        const HWND active = GetActiveWindow();
        if (!active) script_error(cmd, "no window is active");
        // Posted as a request, so the window's own handler decides whether it really closes.
        post(active, WM_CLOSE);
    } else {
        script_error(cmd, "unknown command");
    }
    return true;
}

}  // namespace user

// Runs one script step if a window is active and the next command has one of the listed verbs. Any
// other command stays in the script and the answer is false. A "dialog" command whose dialog is
// not open also gives false; the reason for the wait is dropped here.
bool platform_script_window_step() {
    ScriptCommand cmd;
    if (!script_peek(cmd) || !GetActiveWindow()) return false;
    static constexpr std::string_view kWindowVerbs[] = {"dialog", "set", "check", "select", "click", "key", "mouse", "close"};
    if (std::find(std::begin(kWindowVerbs), std::end(kWindowVerbs), cmd.verb) == std::end(kWindowVerbs)) return false;
    const char* waiting_for = nullptr;
    return user::script_input_step(waiting_for);
}
