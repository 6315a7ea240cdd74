// Menus picked by a person: the menu bar opened by a press on it or by Alt and a title's
// mnemonic, the system menu opened by its box, and popup menus (TrackPopupMenu on a desktop).
// Each open popup is a top-level window of class "#32768" that never becomes active; while the
// menu is open the owner holds the capture and one nested loop takes the mouse and the keys:
// moving over a title or an item selects it, releasing the button on an item (or Enter, or its
// mnemonic) picks it, Esc closes one level, a press outside closes all. The owner gets the
// messages Windows gives: WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP for each popup,
// WM_MENUSELECT for each selection, WM_EXITMENULOOP, and WM_COMMAND (WM_SYSCOMMAND for the system
// menu) for the item picked.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/internal.h"
#include "platform/user/menutrack.h"

namespace user {

namespace {

// Runs an open menu as a modal loop and yields the command id picked, or 0. menu_track_bar and
// menu_track_popup fill a Tracker on the stack, publish it through g_tracker for painting, open
// the first popup and enter run. run passes input to mouse, key and character, which change the
// stack of levels, the hot rows and the selected title, and end the loop by setting done. Messages
// sent to the owner run its code in between, so its window is looked up again before further use.
// A pick leaves as a posted message or as a return value once the popups are closed.
constexpr char kPopupClass[] = "#32768";
constexpr int kRowPad = 4;          // above and below an item's text
constexpr int kSeparatorHeight = 8;
constexpr int kCheckSpace = 18;     // left of the text: the check mark
constexpr int kArrowSpace = 18;     // right of the text: the submenu arrow
constexpr int kAcceleratorGap = 24; // between an item's text and its accelerator text

// A copy of an item taken when its popup opens, for painting and hit testing. Changes made to the
// menu afterwards do not show until the popup is opened again.
struct Row {
    RECT rect{};          // client coordinates of the popup
    UINT state = 0;       // GetMenuState
    UINT id = 0;          // command id, 0xFFFFFFFF for a submenu
    std::string text;     // before the tab
    std::string accelerator;  // after the tab
    bool separator() const { return (state & MF_SEPARATOR) != 0; }
    bool submenu() const { return (state & MF_POPUP) != 0; }
    bool enabled() const { return !(state & (MF_GRAYED | MF_DISABLED)); }
};

struct Level {
    HMENU menu = 0;
    HWND window = 0;
    // Index into rows of the selected row, -1 for none.
    int hot = -1;
    std::vector<Row> rows;
};

struct Tracker {
    HWND owner = 0;
    HMENU bar = 0;                // 0: a popup menu alone
    std::vector<RECT> bar_items;  // screen coordinates
    int bar_hot = -1;
    bool system = false;          // the system menu: picks are WM_SYSCOMMAND
    // The open popups, outermost first; the last is the deepest and the one the keyboard acts on.
    // Empty while a bar title without a popup is selected.
    std::vector<Level> levels;
    bool done = false;
    // Stays 0 unless pick_hot takes a command, so each other way out of the loop reports no pick.
    UINT chosen = 0;
};

// Null while no menu is open. Both tracking functions refuse to start when it is set, so one menu
// is tracked at a time.
Tracker* g_tracker = nullptr;

// The menu being tracked, for the popups' painting and the menu bar's highlight.
struct Tracking {
    // The pointer is to a Tracker on the caller's stack. Tying it to a scope clears it on each
    // return, including the early ones when the owner dies.
    explicit Tracking(Tracker& t) : outer(g_tracker) { g_tracker = &t; }
    ~Tracking() { g_tracker = outer; }
    Tracking(const Tracking&) = delete;
    Tracking& operator=(const Tracking&) = delete;
    Tracker* outer;
};

// Right and bottom edges are outside, so a point on the line between two rows belongs to the lower
// one alone.
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

int text_width(HDC dc, const std::string& text) {
    // Without the mnemonic marks.
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the mark and keeps the character after it: "&Open" is measured as "Open" and "A &&
        // B" as "A & B". A lone mark at the very end is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    SIZE size{};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return size.cx;
}

void paint_popup(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    const Level* level = nullptr;
    // A window not yet on the tracker's stack finds no level and gets just its background, which
    // is why open_level pushes the level before showing the window.
    if (g_tracker)
        for (const Level& l : g_tracker->levels)
            if (l.window == window) level = &l;
    if (level) {
        SetBkMode(dc, TRANSPARENT);
        for (std::size_t i = 0; i < level->rows.size(); ++i) {
            const Row& row = level->rows[i];
            RECT r = row.rect;
            if (row.separator()) {
                // Two one-pixel lines, dark above light, make an etched groove. For a row from 20
                // to 28, y is 24, so the dark line is at 23 and the light one at 24.
                const int y = (r.top + r.bottom) / 2;
                RECT line{r.left + 2, y - 1, r.right - 2, y};
                FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
                OffsetRect(&line, 0, 1);
                FillRect(dc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
                continue;
            }
            const bool hot = static_cast<int>(i) == level->hot;
            if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            const COLORREF ink = !row.enabled() ? GetSysColor(COLOR_GRAYTEXT)
                                 : hot          ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                : GetSysColor(COLOR_MENUTEXT);
            SetTextColor(dc, ink);
            RECT t{r.left + kCheckSpace, r.top, r.right - kArrowSpace, r.bottom};
            DrawTextA(dc, row.text.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            // Shares the text's rectangle but is right-aligned, so accelerators line up in a
            // column. DT_NOPREFIX draws an & as itself.
            if (!row.accelerator.empty())
                DrawTextA(dc, row.accelerator.c_str(), -1, &t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            const HPEN pen = CreatePen(PS_SOLID, 1, ink);
            const HGDIOBJ old = SelectObject(dc, pen);
            const int mid = (r.top + r.bottom) / 2;
            if (row.state & MF_CHECKED) {
                // A tick: down to the right, then up.
                for (int k = 0; k < 2; ++k) {
                    MoveToEx(dc, r.left + 5, mid - 1 + k, nullptr);
                    LineTo(dc, r.left + 8, mid + 2 + k);
                    LineTo(dc, r.left + 13, mid - 3 + k);
                }
            }
            if (row.submenu()) {
                // A small triangle pointing right.
                for (int k = 0; k < 4; ++k) {
                    MoveToEx(dc, r.right - 12 + k, mid - 3 + k, nullptr);
                    LineTo(dc, r.right - 12 + k, mid + 4 - k);
                }
            }
            // The old pen goes back first, because a pen still selected into a device context must
            // not be deleted.
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
    EndPaint(window, &ps);
}

LRESULT popup_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // A click on a popup must not take activation from the owner, whose window stays active while
    // the menu is open.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Claims the erasing is done, since paint_popup fills the whole client area; erasing first
    // would make it flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint_popup(window); return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
}

void register_popup_class() {
    static bool done = false;
    if (done) return;
    done = true;
    register_system_class(kPopupClass, popup_proc, CS_SAVEBITS, 0, LoadCursorA(0, IDC_ARROW), 0);
}

// Makes the rows in two passes, because the widest text and accelerator must be known before a
// rectangle can be set. The client size needed comes back through client.
std::vector<Row> layout_rows(HMENU menu, HDC dc, SIZE& client) {
    std::vector<Row> rows;
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int row_height = tm.tmHeight + 2 * kRowPad;
    int text_max = 0, accel_max = 0;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        Row row;
        row.state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        row.id = GetMenuItemID(menu, i);
        char text[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        std::string all = text;
        const std::size_t tab = all.find('\t');
        // Without a tab, tab is npos and the whole string becomes the text. "&Close\tAlt+F4"
        // splits into "&Close" and "Alt+F4".
        row.text = all.substr(0, tab);
        if (tab != std::string::npos) row.accelerator = all.substr(tab + 1);
        text_max = std::max(text_max, text_width(dc, row.text));
        accel_max = std::max(accel_max, text_width(dc, row.accelerator));
        rows.push_back(std::move(row));
    }
    // The gap is added only if some item has an accelerator. Texts up to 40 wide and accelerators
    // up to 30 give 18 + 40 + 24 + 30 + 18 = 130; without accelerators it is 76.
    const int width = kCheckSpace + text_max + (accel_max ? kAcceleratorGap + accel_max : 0) + kArrowSpace;
    int y = 0;
    for (Row& row : rows) {
        const int h = row.separator() ? kSeparatorHeight : row_height;
        row.rect = RECT{0, y, width, y + h};
        y += h;
    }
    client = SIZE{width, y};
    return rows;
}

void send_select(Tracker& t, HMENU menu, int pos) {
    if (!find_window(t.owner)) return;
    const UINT state = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
    // WM_MENUSELECT names a popup by its position in the menu and a command by its id.
    const UINT id = (state & MF_POPUP) ? static_cast<UINT>(pos) : GetMenuItemID(menu, pos);
    // GetMenuState puts a submenu's item count above the low byte, and the mask takes it out
    // again: 0x310 becomes 0x10.
    const UINT flags = (state & 0xFFFF & ~0xFF00u) | ((state & MF_POPUP) ? MF_POPUP : 0) | (t.system ? MF_SYSMENU : 0);
    send(t.owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)), static_cast<LPARAM>(menu));
}

// Closes the deepest popups first until keep are left; 0 closes them all.
void close_levels(Tracker& t, std::size_t keep) {
    while (t.levels.size() > keep) {
        const HWND w = t.levels.back().window;
        // Taken off the stack before its window is destroyed, so messages sent during the
        // destruction do not meet a level whose window is going away.
        t.levels.pop_back();
        if (find_window(w)) DestroyWindow(w);
    }
}

// Opens a popup menu at a screen point (its top-left corner).
void open_level(Tracker& t, HMENU menu, POINT at, int position_in_parent, bool select_first) {
    register_popup_class();
    // Sent before the items are measured, so the owner can still fill in or change the menu. If it
    // is empty afterwards, no popup opens.
    if (find_window(t.owner))
        send(t.owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu),
             MAKELPARAM(static_cast<WORD>(position_in_parent), t.system ? TRUE : FALSE));
    Level level;
    level.menu = menu;
    // The popup's window does not exist yet, so the text is measured on a screen device context.
    const HDC dc = GetDC(0);
    SIZE client{};
    level.rows = layout_rows(menu, dc, client);
    ReleaseDC(0, dc);
    if (level.rows.empty()) return;
    // One pixel of border around the items.
    level.window = CreateWindowExA(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP | WS_BORDER, at.x, at.y, client.cx + 2,
                                   client.cy + 2, t.owner, 0, 0, nullptr);
    if (!level.window) return;
    // Set when the keyboard opened the popup; with the mouse the pointer decides which row is hot.
    if (select_first)
        for (std::size_t i = 0; i < level.rows.size(); ++i)
            if (!level.rows[i].separator()) {
                level.hot = static_cast<int>(i);
                break;
            }
    t.levels.push_back(std::move(level));
    ShowWindow(t.levels.back().window, SW_SHOWNA);
    UpdateWindow(t.levels.back().window);
    // Comes after the popup is shown and covers the row preselected above, which did not go
    // through set_hot.
    if (t.levels.back().hot >= 0) send_select(t, menu, t.levels.back().hot);
}

// The bar draws its selected title itself (menu_bar_selected).
void paint_bar(Tracker& t) {
    if (t.bar && find_window(t.owner)) send(t.owner, WM_NCPAINT, 1);
}

// Selects a title of the bar and opens its popup (a title without one is selected alone).
void select_bar_item(Tracker& t, int index, bool select_first) {
    close_levels(t, 0);
    t.bar_hot = index;
    paint_bar(t);
    if (index < 0) return;
    const RECT& r = t.bar_items[static_cast<std::size_t>(index)];
    send_select(t, t.bar, index);
    if (const HMENU sub = GetSubMenu(t.bar, index)) open_level(t, sub, POINT{r.left, r.bottom}, index, select_first);
}

int step_bar(const Tracker& t, int from, int step) {
    const int n = static_cast<int>(t.bar_items.size());
    for (int k = 1; k <= n; ++k) {
        // The double remainder keeps the index in range for steps to the left: with 3 titles, from
        // 0 with step -1, it gives (-1 + 3) % 3 = 2. Titles with an empty rectangle are passed
        // over.
        const int i = ((from + step * k) % n + n) % n;
        if (!IsRectEmpty(&t.bar_items[static_cast<std::size_t>(i)])) return i;
    }
    return from;
}

void set_hot(Tracker& t, std::size_t level_index, int hot) {
    Level& level = t.levels[level_index];
    // Mouse moves within one row end here, so the owner is not sent the same selection repeatedly.
    if (level.hot == hot) return;
    level.hot = hot;
    InvalidateRect(level.window, nullptr, FALSE);
    UpdateWindow(level.window);
    if (hot >= 0) send_select(t, level.menu, hot);
}

void open_submenu_of_hot(Tracker& t, bool select_first) {
    Level& level = t.levels.back();
    if (level.hot < 0 || !level.rows[static_cast<std::size_t>(level.hot)].submenu()) return;
    const HMENU sub = GetSubMenu(level.menu, level.hot);
    if (!sub) return;
    RECT window;
    GetWindowRect(level.window, &window);
    const RECT& row = level.rows[static_cast<std::size_t>(level.hot)].rect;
    // The popup overlaps its parent by two pixels and starts level with the row. Opening pushes
    // onto t.levels, which can move the vector's contents, so level and row must not be used after
    // this call.
    open_level(t, sub, POINT{window.right - 2, window.top + row.top}, level.hot, select_first);
}

// The item of the deepest level that is hot is picked: a submenu opens, a command ends the menu.
void pick_hot(Tracker& t) {
    if (t.levels.empty()) return;
    const Level& level = t.levels.back();
    if (level.hot < 0) return;
    const Row& row = level.rows[static_cast<std::size_t>(level.hot)];
    // A grayed item does nothing and the menu stays open.
    if (!row.enabled() || row.separator()) return;
    if (row.submenu()) {
        open_submenu_of_hot(t, true);
        return;
    }
    t.chosen = row.id;
    t.done = true;
}

// The level and row at a screen point: answers false when the point is over no open popup.
bool row_at(const Tracker& t, POINT p, std::size_t& level_index, int& row) {
    // Goes from the deepest popup outwards, because a submenu overlaps its parent and lies on top.
    // A point on both belongs to the submenu.
    for (std::size_t k = t.levels.size(); k-- > 0;) {
        RECT window;
        GetWindowRect(t.levels[k].window, &window);
        if (!contains(window, p)) continue;
        level_index = k;
        // Stays -1 when the point is on the popup's border or on a separator: still over the
        // popup, but over no item.
        row = -1;
        POINT c = p;
        ScreenToClient(t.levels[k].window, &c);
        const auto& rows = t.levels[k].rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (contains(rows[i].rect, c) && !rows[i].separator()) row = static_cast<int>(i);
        return true;
    }
    return false;
}

// An empty rectangle contains no point, so titles that are not laid out are not hit.
int bar_item_at(const Tracker& t, POINT p) {
    for (std::size_t i = 0; i < t.bar_items.size(); ++i)
        if (contains(t.bar_items[i], p)) return static_cast<int>(i);
    return -1;
}

void mouse(Tracker& t, UINT message, POINT p) {
    std::size_t k = 0;
    int row = -1;
    const bool over_popup = row_at(t, p, k, row);
    // An open popup covers the bar, so titles are tried only when the point is over no popup.
    const int title = over_popup ? -1 : bar_item_at(t, p);
    const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_NCLBUTTONDOWN;
    const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_NCLBUTTONUP;
    if (over_popup) {
        // Popups deeper than the one under the pointer close first. That makes level k the last
        // one, which pick_hot and open_submenu_of_hot act on.
        close_levels(t, k + 1);
        set_hot(t, k, row);
        if (row >= 0 && t.levels[k].rows[static_cast<std::size_t>(row)].submenu() && !release) open_submenu_of_hot(t, false);
        // Releasing on a command picks it; on a submenu row pick_hot opens the submenu with its
        // first item selected.
        if (release && row >= 0) pick_hot(t);
        return;
    }
    if (title >= 0) {
        if (press && title == t.bar_hot && !t.levels.empty()) {
            t.done = true;  // a press on the open title closes the menu
            return;
        }
        // With a menu open, merely moving to another title switches to its popup; the open title
        // is left alone.
        if (title != t.bar_hot || t.levels.empty()) select_bar_item(t, title, false);
        return;
    }
    // Moves and releases outside change nothing, so the menu stays open after the click that
    // opened it.
    if (press) t.done = true;  // a press outside the menu closes it
}

void key(Tracker& t, int vk) {
    const bool in_sub = t.levels.size() > 1;
    switch (vk) {
    case VK_ESCAPE:
        // Esc goes back one level, and closing the outermost popup ends the menu.
        if (!t.levels.empty()) close_levels(t, t.levels.size() - 1);
        if (t.levels.empty()) t.done = true;
        return;
    case VK_MENU:
    case VK_F10: t.done = true; return;
    case VK_LEFT:
        // Left in a submenu returns to its parent; in the first popup it goes to the title before,
        // if there is a bar.
        if (in_sub) close_levels(t, t.levels.size() - 1);
        else if (t.bar) select_bar_item(t, step_bar(t, t.bar_hot, -1), true);
        return;
    case VK_RIGHT:
        // Right opens the submenu of the hot row, and on any other row goes on to the next title
        // of the bar.
        if (!t.levels.empty() && t.levels.back().hot >= 0 &&
            t.levels.back().rows[static_cast<std::size_t>(t.levels.back().hot)].submenu())
            open_submenu_of_hot(t, true);
        else if (t.bar) select_bar_item(t, step_bar(t, t.bar_hot, 1), true);
        return;
    case VK_UP:
    case VK_DOWN: {
        if (t.levels.empty()) {
            if (t.bar && t.bar_hot >= 0) select_bar_item(t, t.bar_hot, true);
            return;
        }
        const Level& level = t.levels.back();
        const int n = static_cast<int>(level.rows.size());
        const int step = vk == VK_DOWN ? 1 : -1;
        // With no row selected the start lies just outside the list: for 5 rows Down steps from -1
        // to 0, and Up from 5 to 4.
        int i = level.hot < 0 ? (step > 0 ? -1 : n) : level.hot;
        // Wraps at both ends and skips separators. Bounded by n, so a menu of nothing but
        // separators cannot loop forever.
        for (int k = 0; k < n; ++k) {
            i = ((i + step) % n + n) % n;
            if (!level.rows[static_cast<std::size_t>(i)].separator()) break;
        }
        set_hot(t, t.levels.size() - 1, i);
        return;
    }
    case VK_RETURN:
        if (t.levels.empty() && t.bar && t.bar_hot >= 0) select_bar_item(t, t.bar_hot, true);
        else pick_hot(t);
        return;
    default: return;
    }
}

// A mnemonic selects its item; a title opens its menu, a command is picked when no other item of
// the menu shares the mnemonic (otherwise each press selects the next of them in turn).
void character(Tracker& t, unsigned char ch) {
    const int wanted = std::toupper(ch);
    int found = 0;
    if (t.levels.empty()) {
        if (!t.bar) return;
        const auto matches = [&t, wanted](int i) {
            if (IsRectEmpty(&t.bar_items[static_cast<std::size_t>(i)])) return false;
            char text[128] = {};
            GetMenuStringA(t.bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            return mnemonic_of(text) == wanted;
        };
        // The search goes on from the selected title, so pressing a shared mnemonic again moves to
        // the next match.
        const int next = next_mnemonic_match(static_cast<int>(t.bar_items.size()), t.bar_hot, matches, found);
        if (next >= 0) select_bar_item(t, next, true);
        return;
    }
    const Level& level = t.levels.back();
    const auto matches = [&level, wanted](int i) {
        const auto& row = level.rows[static_cast<std::size_t>(i)];
        return !row.separator() && mnemonic_of(row.text) == wanted;
    };
    const int next = next_mnemonic_match(static_cast<int>(level.rows.size()), level.hot, matches, found);
    if (next < 0) return;
    set_hot(t, t.levels.size() - 1, next);
    // found is the number of rows sharing the mnemonic. With one match the item is picked at once;
    // with two or more it is just selected and waits for Enter or another press.
    if (found == 1) pick_hot(t);
}

bool is_mouse_message(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCLBUTTONDBLCLK);
}

// The nested loop of an open menu; answers the command picked (0 for none).
UINT run(Tracker& t) {
    // Sends the mouse input to the owner even outside its window, so that a press elsewhere can
    // close the menu.
    SetCapture(t.owner);
    while (!t.done) {
        MSG m;
        const BOOL r = GetMessageA(&m, 0, 0, 0);
        if (r == 0) {
            // WM_QUIT ends this loop but is meant for the program's own, so it is posted again
            // with the same exit code.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // A message taken by a message filter hook is not handled again here.
        if (r < 0 || CallMsgFilterA(&m, MSGF_MENU)) continue;
        if (!find_window(t.owner)) break;
        if (is_mouse_message(m.message)) {
            // m.pt is in screen coordinates, whichever window the message was for. The wheel is
            // swallowed.
            if (m.message != WM_MOUSEWHEEL) mouse(t, m.message, m.pt);
        } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            // Queues the character message that character() gets on a later turn; without it
            // mnemonics would not work.
            TranslateMessage(&m);
            key(t, static_cast<int>(m.wParam));
        } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
            character(t, static_cast<unsigned char>(m.wParam));
        } else if (m.message != WM_KEYUP && m.message != WM_SYSKEYUP) {
            DispatchMessageA(&m);
        }
    }
    // Each way out of the loop comes through here, so popups, capture and the bar's highlight are
    // cleared for a pick, a cancel or a quit alike.
    close_levels(t, 0);
    // The capture is released only if the owner still has it, since another window may have taken
    // it meanwhile.
    if (GetCapture() == t.owner) ReleaseCapture();
    // Reset before the bar is painted, so the title is drawn unselected.
    t.bar_hot = -1;
    if (find_window(t.owner)) {
        paint_bar(t);
        // Flags of 0xFFFF with no menu handle tell the owner that the menu has closed.
        send(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    }
    return t.chosen;
}

// Posted rather than sent, so the command is handled from the owner's own message loop after
// tracking has ended, and its handler can open another menu.
void deliver(const Tracker& t, UINT chosen) {
    if (!chosen || !find_window(t.owner)) return;
    if (t.system)
        post(t.owner, WM_SYSCOMMAND, chosen, 0);
    else
        post(t.owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
}

}  // namespace

int menu_bar_selected(HWND window) {
    // -1 for any window but the tracked owner, and also while a popup menu without a bar is open.
    return (g_tracker && g_tracker->owner == window && g_tracker->bar) ? g_tracker->bar_hot : -1;
}

// A mnemonic of 0 means a press at screen; otherwise the title is found by the mnemonic and screen
// is not used. When no title fits it returns before any message is sent.
void menu_track_bar(HWND window, POINT screen, int mnemonic) {
    Window* w = find_window(window);
    if (!w || g_tracker || !w->menu || (w->style & WS_CHILD)) return;
    Tracker t;
    t.owner = window;
    t.bar = w->menu;
    const HDC dc = GetWindowDC(window);
    t.bar_items = menu_bar_item_rects(*w, dc);
    ReleaseDC(window, dc);
    RECT wr;
    GetWindowRect(window, &wr);
    // From window to screen coordinates, to match the mouse positions. Empty rectangles stay as
    // they are and keep marking titles to skip.
    for (RECT& r : t.bar_items)
        if (!IsRectEmpty(&r)) OffsetRect(&r, wr.left, wr.top);
    int first = -1;
    if (mnemonic) {
        for (std::size_t i = 0; i < t.bar_items.size() && first < 0; ++i) {
            char text[128] = {};
            GetMenuStringA(t.bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (!IsRectEmpty(&t.bar_items[i]) && mnemonic_of(text) == std::toupper(mnemonic)) first = static_cast<int>(i);
        }
        if (first < 0) return;
    } else {
        first = bar_item_at(t, screen);
        if (first < 0) return;
    }
    // Set before the first message, so a handler that tries to open another menu is refused.
    const Tracking tracking(t);
    send(window, WM_ENTERMENULOOP, FALSE);
    // Each message runs the owner's code, which may destroy the window, so it is checked again
    // before the next step.
    if (!find_window(window)) return;
    send(window, WM_INITMENU, static_cast<WPARAM>(t.bar));
    if (!find_window(window)) return;
    // Opened from the keyboard, the popup starts with its first item selected; opened by a press,
    // with none.
    select_bar_item(t, first, mnemonic != 0);
    const UINT chosen = run(t);
    if (find_window(window)) send(window, WM_EXITMENULOOP, FALSE);
    deliver(t, chosen);
}

// Answers 0 when nothing was picked or the menu could not open, and leaves posting the command to
// the caller. notify controls the messages that mark the start and end of the loop.
UINT menu_track_popup(HMENU menu, HWND owner, POINT at, bool system, bool notify) {
    if (!IsMenu(menu) || !find_window(owner) || g_tracker) return 0;
    Tracker t;
    t.owner = owner;
    t.system = system;
    const Tracking tracking(t);
    if (notify) {
        send(owner, WM_ENTERMENULOOP, TRUE);
        if (system && find_window(owner)) send(owner, WM_INITMENU, static_cast<WPARAM>(menu));
    }
    if (!find_window(owner)) return 0;
    open_level(t, menu, at, 0, false);
    // No level means the menu was empty or its window could not be made; run would then capture
    // the mouse with nothing to show.
    const UINT chosen = t.levels.empty() ? 0 : run(t);
    if (notify && find_window(owner)) send(owner, WM_EXITMENULOOP, TRUE);
    return chosen;
}

void menu_track_system(HWND window) {
    Window* w = find_window(window);
    if (!w || !(w->style & WS_SYSMENU)) return;
    const HMENU sys = GetSystemMenu(window, FALSE);
    RECT wr;
    GetWindowRect(window, &wr);
    const int border = frame_width(*w);
    // menu_track_popup tracks with a Tracker of its own; this one just tells deliver the owner and
    // that the pick is a WM_SYSCOMMAND.
    Tracker t;
    t.owner = window;
    t.system = true;
    // Opens below the caption, inside the left border: with the window at (100, 50), a border of 4
    // and a caption of 18, at (104, 72).
    const UINT chosen = menu_track_popup(sys, window, POINT{wr.left + border, wr.top + border + caption_height(*w)}, true, true);
    deliver(t, chosen);
}

}  // namespace user
