// The drop-down list of a combo box on a desktop: a top-level window of class "ComboLBox" below
// the combo box that never becomes active, tracked like an open menu. While it shows, the combo
// box holds the capture and one nested loop takes the mouse and the keys: the item under the
// pointer is the hot one, releasing the button on an item (or Enter, F4, Tab) picks the hot item,
// a press outside the list or Esc closes it without a pick, the wheel and the scroll bar scroll
// it, the arrow and paging keys move the hot item, and a typed letter goes to the next item that
// begins with it (in a drop-down list) or to the edit field (in a drop-down combo box, whose hot
// item then follows the text typed). Other messages (painting, timers) are dispatched as usual.
#include "platform/user/combodrop.h"

#include <algorithm>

#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

namespace user {

namespace {

constexpr char kDropClass[] = "ComboLBox";
constexpr int kArrowSide = 16;  // the scroll bar's arrow boxes, as the window system draws them
constexpr int kWheelRows = 3;   // rows scrolled by a notch of the wheel

struct Drop {
    HWND combo = 0;
    HWND window = 0;
    DroppedList list_of = nullptr;
    int hot = -1;
    int top = 0;
    bool done = false;
    int chosen = -1;
    bool has_edit = false;
    bool dragging = false;  // the scroll bar's track is held
};

Drop* g_drop = nullptr;

int client_height(HWND window) {
    RECT c;
    GetClientRect(window, &c);
    return c.bottom;
}

// The largest first row that still fills the list to its bottom.
int last_top(const ItemList& l, int height) {
    int top = l.count();
    for (int used = 0; top > 0 && used + l.height_of(top - 1) <= height; --top) used += l.height_of(top - 1);
    return std::min(top, std::max(0, l.count() - 1));
}

void set_top(Drop& d, const ItemList& l, int top) {
    top = std::clamp(top, 0, last_top(l, client_height(d.window)));
    if (top == d.top) return;
    d.top = top;
    SetScrollPos(d.window, SB_VERT, top, TRUE);
    InvalidateRect(d.window, nullptr, FALSE);
}

// Makes an item hot and scrolls it into view.
void set_hot(Drop& d, const ItemList& l, int hot) {
    if (!l.valid(hot)) return;
    if (hot < d.top) {
        set_top(d, l, hot);
    } else {
        const int height = client_height(d.window);
        int top = d.top, used = 0;
        for (int k = top; k <= hot; ++k) used += l.height_of(k);
        while (used > height && top < hot) used -= l.height_of(top++);
        set_top(d, l, top);
    }
    if (hot == d.hot) return;
    d.hot = hot;
    InvalidateRect(d.window, nullptr, FALSE);
}


void paint(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(window, &c);
    FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
    ItemList* l = g_drop && g_drop->window == window ? g_drop->list_of(g_drop->combo) : nullptr;
    if (l) {
        const auto font = static_cast<HFONT>(SendMessageA(g_drop->combo, WM_GETFONT, 0, 0));
        const HGDIOBJ old = font ? SelectObject(dc, font) : 0;
        int y = 0;
        for (int k = g_drop->top; k < l->count() && y < c.bottom; ++k) {
            const int height = l->height_of(k);
            const bool hot = k == g_drop->hot;
            draw_item(*l, dc, k, RECT{0, y, c.right, y + height}, hot, hot, false);
            y += height;
        }
        if (old) SelectObject(dc, old);
    }
    EndPaint(window, &ps);
}

LRESULT drop_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(window); return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
}

void register_drop_class() {
    static bool done = false;
    if (done) return;
    done = true;
    register_system_class(kDropClass, drop_proc, CS_SAVEBITS, 0, LoadCursorA(0, IDC_ARROW), 0);
}

// The list's scroll bar in screen coordinates (empty without one).
RECT scroll_bar_of(HWND window) {
    RECT outer, c;
    GetWindowRect(window, &outer);
    GetClientRect(window, &c);
    POINT corner{c.right, 0};
    ClientToScreen(window, &corner);
    return RECT{corner.x, corner.y, outer.right - 1, corner.y + c.bottom};  // inside the border
}

// The first row for a point along the scroll bar's track.
int top_at(const Drop& d, const ItemList& l, const RECT& bar, POINT p) {
    const int track = std::max(1, static_cast<int>(bar.bottom - bar.top) - 2 * kArrowSide);
    const int along = std::clamp(static_cast<int>(p.y - bar.top) - kArrowSide, 0, track);
    return static_cast<int>(static_cast<long long>(along) * (last_top(l, client_height(d.window)) + 1) / track);
}

void mouse(Drop& d, const ItemList& l, UINT message, POINT screen, WPARAM wparam) {
    RECT window;
    GetWindowRect(d.window, &window);
    POINT client = screen;
    ScreenToClient(d.window, &client);
    RECT c;
    GetClientRect(d.window, &c);
    const bool in_list = PtInRect(&c, client);
    const int row = in_list && !d.dragging ? index_at(l, client.y, d.top) : -1;
    const RECT bar = scroll_bar_of(d.window);
    switch (message) {
    case WM_MOUSEMOVE:
        if (d.dragging) set_top(d, l, top_at(d, l, bar, screen));
        else if (row >= 0) set_hot(d, l, row);
        return;
    case WM_MOUSEWHEEL:
        set_top(d, l, d.top - static_cast<short>(HIWORD(wparam)) / WHEEL_DELTA * kWheelRows);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (row >= 0) {
            set_hot(d, l, row);
        } else if (PtInRect(&bar, screen)) {
            // The arrows scroll a row; a press on the track moves the list there and drags it.
            if (screen.y < bar.top + kArrowSide) {
                set_top(d, l, d.top - 1);
            } else if (screen.y >= bar.bottom - kArrowSide) {
                set_top(d, l, d.top + 1);
            } else {
                d.dragging = true;
                set_top(d, l, top_at(d, l, bar, screen));
            }
        } else if (!PtInRect(&window, screen)) {
            d.done = true;  // a press outside closes the list
        }
        return;
    case WM_LBUTTONUP:
        // The release of the press that opened the list (over the combo box) leaves it open, and
        // so does the end of a drag of the scroll bar.
        if (d.dragging) {
            d.dragging = false;
        } else if (row >= 0) {
            d.chosen = row;
            d.done = true;
        }
        return;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!PtInRect(&window, screen)) d.done = true;
        return;
    default: return;
    }
}

void key(Drop& d, const ItemList& l, int vk, bool alt) {
    const int rows = std::max(1, client_height(d.window) / static_cast<int>(std::max<UINT>(l.item_height, 1)));
    const int from = d.hot;
    switch (vk) {
    case VK_ESCAPE: d.done = true; return;
    case VK_RETURN:
    case VK_TAB:
    case VK_F4:
        d.chosen = d.hot;
        d.done = true;
        return;
    case VK_UP:
    case VK_DOWN:
        if (alt) {
            d.chosen = d.hot;
            d.done = true;
            return;
        }
        set_hot(d, l, from < 0 ? 0 : from + (vk == VK_DOWN ? 1 : -1));
        return;
    case VK_HOME: set_hot(d, l, 0); return;
    case VK_END: set_hot(d, l, l.count() - 1); return;
    case VK_PRIOR: set_hot(d, l, std::max(0, from - rows)); return;
    case VK_NEXT: set_hot(d, l, std::min(l.count() - 1, std::max(0, from + rows))); return;
    default: return;
    }
}

// The item that the combo box's edit field begins, for the hot item to follow what is typed.
int item_of_field(HWND combo, const ItemList& l) {
    char text[256] = {};
    GetWindowTextA(combo, text, sizeof text);
    return text[0] ? l.find(-1, reinterpret_cast<LPARAM>(text), false) : -1;
}

bool is_mouse_message(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

void run(Drop& d) {
    SetCapture(d.combo);
    while (!d.done) {
        MSG m;
        const BOOL r = GetMessageA(&m, 0, 0, 0);
        if (r == 0) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (r < 0) continue;
        ItemList* l = find_window(d.combo) ? d.list_of(d.combo) : nullptr;
        if (!l || !find_window(d.window)) break;  // closed or gone meanwhile
        if (is_mouse_message(m.message)) {
            mouse(d, *l, m.message, m.pt, m.wParam);
        } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            TranslateMessage(&m);
            const int vk = static_cast<int>(m.wParam);
            const bool moves = vk == VK_ESCAPE || vk == VK_RETURN || vk == VK_TAB || vk == VK_F4 || vk == VK_UP || vk == VK_DOWN ||
                               vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT;
            // Home, End and the like edit the text of a drop-down combo box.
            if (moves && !(d.has_edit && (vk == VK_HOME || vk == VK_END)))
                key(d, *l, vk, m.message == WM_SYSKEYDOWN);
            else
                DispatchMessageA(&m);
        } else if (m.message == WM_CHAR) {
            const auto ch = static_cast<unsigned char>(m.wParam);
            if (d.has_edit) {
                DispatchMessageA(&m);
                if ((l = d.list_of(d.combo)) && find_window(d.window)) set_hot(d, *l, item_of_field(d.combo, *l));
            } else if (ch >= ' ' && l->strings) {
                const char text[2] = {static_cast<char>(ch), 0};
                set_hot(d, *l, l->find(d.hot, reinterpret_cast<LPARAM>(text), false));
            }
        } else if (m.message != WM_SYSCHAR) {
            DispatchMessageA(&m);
        }
    }
    if (GetCapture() == d.combo) ReleaseCapture();
}

}  // namespace

bool combo_drop_shown() { return !script_active() && backend().interactive(); }

int combo_drop_track(HWND combo, DroppedList list_of, int height, int width, bool has_edit) {
    ItemList* l = list_of ? list_of(combo) : nullptr;
    if (g_drop || !l || !find_window(combo)) return -1;
    register_drop_class();
    Drop d;
    d.combo = combo;
    d.list_of = list_of;
    d.hot = l->cur;
    d.has_edit = has_edit;
    // The list is as high as its items, up to the height given, and a row at least.
    int items = 0;
    for (int k = 0; k < l->count(); ++k) items += l->height_of(k);
    const int rows_height = std::max(static_cast<int>(l->item_height), std::min(height, items));
    const bool scrolls = items > rows_height;
    RECT at;
    GetWindowRect(combo, &at);
    const int outer = rows_height + 2;  // one pixel of border around the rows
    const int y = at.bottom + outer > GetSystemMetrics(SM_CYSCREEN) && at.top - outer >= 0 ? at.top - outer : at.bottom;
    const Window* top = top_level_of(combo);
    const HWND owner = top ? top->handle : 0;
    d.window = CreateWindowExA(WS_EX_TOPMOST, kDropClass, "", WS_POPUP | WS_BORDER | (scrolls ? WS_VSCROLL : 0), at.left, y,
                               std::max(width, 1), outer, owner, 0, 0, nullptr);
    if (!d.window) return -1;
    struct Tracking {
        Drop* outer;
        HWND window;
        ~Tracking() {
            g_drop = outer;
            if (find_window(window)) DestroyWindow(window);
        }
    } tracking{g_drop, d.window};
    g_drop = &d;
    if (scrolls) SetScrollRange(d.window, SB_VERT, 0, last_top(*l, client_height(d.window)), FALSE);
    if (l->valid(d.hot)) set_hot(d, *l, d.hot);
    ShowWindow(d.window, SW_SHOWNA);
    UpdateWindow(d.window);
    run(d);
    return d.chosen;
}

}  // namespace user
