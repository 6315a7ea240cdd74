// The ListBox and ComboBox controls, which share one item list.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
    UINT height = 16;
};

std::string folded(std::string s) {
    if (!s.empty()) CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// The items of a list box or of a combo box's list, with their selection.
struct ItemList {
    std::vector<Item> items;
    int cur = -1;     // selected item (single selection) / caret
    int anchor = -1;  // start of an extended selection
    int top = 0;
    UINT item_height = 16;
    bool sorted = false;
    bool multi = false;     // LBS_MULTIPLESEL or LBS_EXTENDEDSEL
    bool strings = true;    // items have texts (not owner-drawn data only)
    bool owner_draw = false;
    bool variable = false;  // owner-drawn with variable heights
    UINT ctl_type = ODT_LISTBOX;
    HWND owner = 0;    // receives WM_MEASUREITEM, WM_DRAWITEM, WM_DELETEITEM, WM_COMPAREITEM
    HWND control = 0;  // the list box or combo box
    UINT ctl_id = 0;

    int count() const { return static_cast<int>(items.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }

    int compare(const Item& a, const Item& b) const {
        if (strings) {
            const std::string x = folded(a.text), y = folded(b.text);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        COMPAREITEMSTRUCT c{};
        c.CtlType = ctl_type;
        c.CtlID = ctl_id;
        c.hwndItem = control;
        c.itemID1 = static_cast<UINT>(-1);
        c.itemData1 = a.data;
        c.itemID2 = 0;
        c.itemData2 = b.data;
        return static_cast<int>(send(owner, WM_COMPAREITEM, ctl_id, reinterpret_cast<LPARAM>(&c)));
    }

    void measure(int index) {
        if (!owner_draw || !variable || !valid(index)) return;
        MEASUREITEMSTRUCT m{};
        m.CtlType = ctl_type;
        m.CtlID = ctl_id;
        m.itemID = static_cast<UINT>(index);
        m.itemHeight = item_height;
        m.itemData = items[static_cast<std::size_t>(index)].data;
        send(owner, WM_MEASUREITEM, ctl_id, reinterpret_cast<LPARAM>(&m));
        if (valid(index)) items[static_cast<std::size_t>(index)].height = m.itemHeight;
    }

    int insert(int index, LPARAM value, bool keep_order) {
        Item it;
        if (strings)
            it.text = value ? reinterpret_cast<LPCSTR>(value) : "";
        else
            it.data = static_cast<ULONG_PTR>(value);
        it.height = item_height;
        if (keep_order && sorted) {
            index = count();
            for (int i = 0; i < count(); ++i)
                if (compare(it, items[static_cast<std::size_t>(i)]) < 0) {
                    index = i;
                    break;
                }
        } else if (index < 0) {
            index = count();
        } else if (index > count()) {
            return LB_ERR;
        }
        items.insert(items.begin() + index, std::move(it));
        if (cur >= index) ++cur;
        if (anchor >= index) ++anchor;
        measure(index);
        return index;
    }

    void send_delete(int index) {
        if (!valid(index)) return;
        const Item& it = items[static_cast<std::size_t>(index)];
        if (!owner_draw && it.data == 0) return;
        DELETEITEMSTRUCT d{};
        d.CtlType = ctl_type;
        d.CtlID = ctl_id;
        d.itemID = static_cast<UINT>(index);
        d.hwndItem = control;
        d.itemData = it.data;
        send(owner, WM_DELETEITEM, ctl_id, reinterpret_cast<LPARAM>(&d));
    }

    int erase(int index) {
        if (!valid(index)) return LB_ERR;
        send_delete(index);
        if (!valid(index)) return LB_ERR;
        items.erase(items.begin() + index);
        if (cur == index) cur = multi ? std::min(cur, count() - 1) : -1;
        else if (cur > index) --cur;
        if (anchor >= count()) anchor = count() - 1;
        if (top >= count()) top = std::max(0, count() - 1);
        return count();
    }

    void clear() {
        for (int i = 0; i < count(); ++i) send_delete(i);
        items.clear();
        cur = anchor = -1;
        top = 0;
    }

    std::string text_of(int i) const {
        if (!valid(i)) return {};
        const Item& it = items[static_cast<std::size_t>(i)];
        if (strings) return it.text;
        std::string raw(sizeof(ULONG_PTR), '\0');
        std::memcpy(raw.data(), &it.data, sizeof(ULONG_PTR));
        return raw;
    }

    LRESULT get_text(int i, LPSTR buffer) const {
        if (!valid(i) || !buffer) return LB_ERR;
        const Item& it = items[static_cast<std::size_t>(i)];
        if (!strings) {
            std::memcpy(buffer, &it.data, sizeof(ULONG_PTR));
            return sizeof(ULONG_PTR);
        }
        std::memcpy(buffer, it.text.c_str(), it.text.size() + 1);
        return static_cast<LRESULT>(it.text.size());
    }

    int find(int start, LPARAM value, bool exact) const {
        const int n = count();
        if (n == 0) return LB_ERR;
        const std::string wanted = (strings && value) ? folded(reinterpret_cast<LPCSTR>(value)) : std::string();
        int i = (start < -1 || start >= n) ? -1 : start;
        for (int step = 0; step < n; ++step) {
            i = (i + 1) % n;
            const Item& it = items[static_cast<std::size_t>(i)];
            if (!strings) {
                if (it.data == static_cast<ULONG_PTR>(value)) return i;
                continue;
            }
            const std::string t = folded(it.text);
            if (exact ? t == wanted : t.compare(0, wanted.size(), wanted) == 0) return i;
        }
        return LB_ERR;
    }

    int height_of(int i) const {
        return static_cast<int>(variable ? items[static_cast<std::size_t>(i)].height : item_height);
    }

    // The DIR listing added to the list (LB_DIR, CB_DIR): the index of the last name added, or
    // LB_ERR (which is also CB_ERR).
    LRESULT add_directory(WPARAM kinds, LPARAM spec) {
        std::vector<std::string> names;
        if (!directory_listing(static_cast<UINT>(kinds), reinterpret_cast<LPCSTR>(spec), names)) return LB_ERR;
        LRESULT last = LB_ERR;
        for (const std::string& n : names) last = insert(-1, reinterpret_cast<LPARAM>(n.c_str()), true);
        return last;
    }

    bool is_selected(int i) const {
        if (!valid(i)) return false;
        return multi ? items[static_cast<std::size_t>(i)].selected : i == cur;
    }

    void select_only(int i) {
        for (auto& it : items) it.selected = false;
        if (valid(i)) items[static_cast<std::size_t>(i)].selected = true;
        cur = i;
    }

    // Items of a list that draws its own texts are as high as a line of its font.
    void fit_to_font(HFONT font) {
        const HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        const HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm{};
        if (GetTextMetricsA(dc, &tm) && tm.tmHeight > 0) item_height = static_cast<UINT>(tm.tmHeight);
        SelectObject(dc, old);
        DeleteDC(dc);
    }

    void ensure_visible(HWND h) {
        if (!valid(cur)) return;
        if (cur < top) top = cur;
        RECT r;
        GetClientRect(h, &r);
        const int rows = std::max(1, static_cast<int>(r.bottom / static_cast<LONG>(std::max<UINT>(item_height, 1))));
        if (cur >= top + rows) top = cur - rows + 1;
    }
};

struct ListBoxState final : WindowState {
    ItemList list;
    HFONT font = 0;
    int columns_width = 0;
    int extent = 0;
};

struct ComboState final : WindowState {
    ItemList list;
    HFONT font = 0;
    HWND edit = 0;
    bool dropped = false;
    bool extended_ui = false;
    bool setting_text = false;
    UINT limit = 0;
    int dropped_width = 0;
    int list_height = 0;  // height of the dropped-down list (the template's height less the field)
};

void redraw(HWND h) {
    if (Window* w = find_window(h); w && w->redraw) invalidate(*w, nullptr, true, false);
}

void notify(HWND h, WORD code, bool always = false) {
    Window* w = find_window(h);
    if (!w) return;
    if (always || (w->style & LBS_NOTIFY)) notify_parent(h, code);
}

void draw_item(ItemList& l, HDC dc, int index, const RECT& rc, bool focus, bool field) {
    // The selection field of a combo box shows its item highlighted only while it has the focus.
    const bool sel = l.is_selected(index) && (!field || focus);
    if (l.owner_draw) {
        DRAWITEMSTRUCT d{};
        d.CtlType = l.ctl_type;
        d.CtlID = l.ctl_id;
        d.itemID = static_cast<UINT>(index);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = (sel ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (field ? ODS_COMBOBOXEDIT : 0);
        d.hwndItem = l.control;
        d.hDC = dc;
        d.rcItem = rc;
        d.itemData = l.valid(index) ? l.items[static_cast<std::size_t>(index)].data : 0;
        send(l.owner, WM_DRAWITEM, l.ctl_id, reinterpret_cast<LPARAM>(&d));
        return;
    }
    if (!l.valid(index)) return;
    if (sel) FillRect(dc, &rc, static_cast<HBRUSH>((COLOR_HIGHLIGHT + 1)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT t = rc;
    t.left += 2;
    const std::string& text = l.items[static_cast<std::size_t>(index)].text;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focus) DrawFocusRect(dc, &rc);
}

void setup_list(ItemList& l, HWND h, const Window& w, bool combo) {
    l.control = h;
    l.ctl_id = static_cast<UINT>(w.id);
    l.owner = (w.style & WS_CHILD) ? w.parent : w.owner;
    if (combo) {
        l.ctl_type = ODT_COMBOBOX;
        l.sorted = w.style & CBS_SORT;
        l.owner_draw = w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
        l.variable = w.style & CBS_OWNERDRAWVARIABLE;
        l.strings = !l.owner_draw || (w.style & CBS_HASSTRINGS);
    } else {
        l.sorted = w.style & LBS_SORT;
        l.multi = w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
        l.owner_draw = w.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
        l.variable = w.style & LBS_OWNERDRAWVARIABLE;
        l.strings = !l.owner_draw || (w.style & LBS_HASSTRINGS);
    }
    if (l.owner_draw && !l.variable) {
        MEASUREITEMSTRUCT m{};
        m.CtlType = l.ctl_type;
        m.CtlID = l.ctl_id;
        m.itemID = 0;
        m.itemHeight = l.item_height;
        send(l.owner, WM_MEASUREITEM, l.ctl_id, reinterpret_cast<LPARAM>(&m));
        if (m.itemHeight) l.item_height = m.itemHeight;
    }
}

// The list control's window (null once it is gone) and its state, made and set up at its first
// message (another state is answered as null).
template <class State>
State* list_state(HWND h, Window*& w, bool combo) {
    w = find_window(h);
    if (!w) return nullptr;
    if (!w->state) {
        w->state = std::make_unique<State>();
        setup_list(dynamic_cast<State*>(w->state.get())->list, h, *w, combo);
        if (!(w = find_window(h))) return nullptr;
    }
    return dynamic_cast<State*>(w->state.get());
}

int index_at(const ItemList& l, int y) {
    if (y < 0) return -1;
    int at = 0;
    for (int i = l.top; i < l.count(); ++i) {
        const int h = l.height_of(i);
        if (y < at + h) return i;
        at += h;
    }
    return -1;
}

// A user's change of the selection in a list box (mouse or keyboard).
void user_select(HWND h, ListBoxState& s, int index, bool shift, bool ctrl) {
    ItemList& l = s.list;
    if (!l.valid(index)) return;
    Window* w = find_window(h);
    if (!w) return;
    if (w->style & LBS_NOSEL) return;
    if (w->style & LBS_EXTENDEDSEL) {
        if (shift && l.valid(l.anchor)) {
            for (auto& it : l.items) it.selected = false;
            for (int i = std::min(l.anchor, index); i <= std::max(l.anchor, index); ++i) l.items[static_cast<std::size_t>(i)].selected = true;
        } else if (ctrl) {
            l.items[static_cast<std::size_t>(index)].selected = !l.items[static_cast<std::size_t>(index)].selected;
            l.anchor = index;
        } else {
            l.select_only(index);
            l.anchor = index;
        }
        l.cur = index;
    } else if (w->style & LBS_MULTIPLESEL) {
        l.items[static_cast<std::size_t>(index)].selected = !l.items[static_cast<std::size_t>(index)].selected;
        l.cur = index;
    } else {
        if (l.cur == index) return;
        l.cur = index;
    }
    l.ensure_visible(h);
    redraw(h);
    notify(h, LBN_SELCHANGE);
}

}  // namespace

namespace user {

LRESULT listbox_proc(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = nullptr;
    auto* s = list_state<ListBoxState>(h, w, false);
    if (!w) return 0;
    if (!s) return DefWindowProcA(h, message, wparam, lparam);
    ItemList& l = s->list;
    const int i = static_cast<int>(wparam);
    switch (message) {
    case LB_ADDSTRING: {
        const int r = l.insert(-1, lparam, true);
        redraw(h);
        return r;
    }
    case LB_INSERTSTRING: {
        const int r = l.insert(i, lparam, false);
        redraw(h);
        return r;
    }
    case LB_DELETESTRING: {
        const int r = l.erase(i);
        redraw(h);
        return r;
    }
    case LB_RESETCONTENT: l.clear(); redraw(h); return 0;
    case LB_GETCOUNT: return l.count();
    case LB_GETTEXT: return l.get_text(i, reinterpret_cast<LPSTR>(lparam));
    case LB_GETTEXTLEN: return l.valid(i) ? static_cast<LRESULT>(l.text_of(i).size()) : LB_ERR;
    case LB_SETCURSEL:
        if (l.multi) return LB_ERR;
        if (i == -1 || !l.valid(i)) {
            l.cur = -1;
            redraw(h);
            return LB_ERR;
        }
        l.cur = i;
        l.ensure_visible(h);
        redraw(h);
        return i;
    case LB_GETCURSEL: return l.valid(l.cur) ? l.cur : LB_ERR;
    case LB_SETSEL: {
        if (!l.multi) return LB_ERR;
        const int idx = static_cast<int>(lparam);
        if (idx == -1) {
            for (auto& it : l.items) it.selected = wparam != 0;
        } else {
            if (!l.valid(idx)) return LB_ERR;
            l.items[static_cast<std::size_t>(idx)].selected = wparam != 0;
            l.cur = idx;
            l.anchor = idx;
        }
        redraw(h);
        return 0;
    }
    case LB_GETSEL: return l.valid(i) ? (l.is_selected(i) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        if (!l.multi) return LB_ERR;
        return std::count_if(l.items.begin(), l.items.end(), [](const Item& it) { return it.selected; });
    case LB_GETSELITEMS: {
        if (!l.multi) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lparam);
        int n = 0;
        for (int k = 0; k < l.count() && n < i; ++k)
            if (l.items[static_cast<std::size_t>(k)].selected) {
                if (out) out[n] = k;
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!l.multi) return LB_ERR;
        int first, last;
        bool on = true;
        if (message == LB_SELITEMRANGE) {
            first = LOWORD(static_cast<std::uintptr_t>(lparam));
            last = HIWORD(static_cast<std::uintptr_t>(lparam));
            on = wparam != 0;
        } else {
            first = static_cast<int>(wparam);
            last = static_cast<int>(lparam);
            if (first > last) {
                on = false;
                std::swap(first, last);
            }
        }
        for (int k = std::max(0, first); k <= last && k < l.count(); ++k) l.items[static_cast<std::size_t>(k)].selected = on;
        redraw(h);
        return 0;
    }
    case LB_FINDSTRING: return l.find(i, lparam, false);
    case LB_FINDSTRINGEXACT: return l.find(i, lparam, true);
    case LB_SELECTSTRING: {
        const int found = l.find(i, lparam, false);
        if (found == LB_ERR) return LB_ERR;
        if (l.multi) l.items[static_cast<std::size_t>(found)].selected = true;
        l.cur = found;
        l.ensure_visible(h);
        redraw(h);
        return found;
    }
    case LB_GETITEMDATA: return l.valid(i) ? static_cast<LRESULT>(l.items[static_cast<std::size_t>(i)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!l.valid(i)) return LB_ERR;
        l.items[static_cast<std::size_t>(i)].data = static_cast<ULONG_PTR>(lparam);
        return TRUE;
    case LB_GETTOPINDEX: return l.top;
    case LB_SETTOPINDEX:
        if (!l.valid(i) && !(i == 0 && l.count() == 0)) return LB_ERR;
        l.top = i;
        redraw(h);
        return 0;
    case LB_GETITEMHEIGHT:
        if (l.variable) return l.valid(i) ? static_cast<LRESULT>(l.items[static_cast<std::size_t>(i)].height) : LB_ERR;
        return l.item_height;
    case LB_SETITEMHEIGHT: {
        const UINT height = LOWORD(static_cast<std::uintptr_t>(lparam));
        if (height == 0 || height > 255) return LB_ERR;
        if (l.variable) {
            if (!l.valid(i)) return LB_ERR;
            l.items[static_cast<std::size_t>(i)].height = height;
        } else {
            l.item_height = height;
        }
        redraw(h);
        return 0;
    }
    case LB_GETCARETINDEX: return l.cur;
    case LB_SETCARETINDEX:
        if (!l.valid(i)) return LB_ERR;
        l.cur = i;
        redraw(h);
        return 0;
    case LB_GETANCHORINDEX: return l.anchor;
    case LB_SETANCHORINDEX:
        if (!l.valid(i)) return LB_ERR;
        l.anchor = i;
        return 0;
    case LB_GETITEMRECT: {
        if (!l.valid(i) || !lparam) return LB_ERR;
        int y = 0;
        for (int k = l.top; k < i; ++k) y += l.height_of(k);
        if (i < l.top) y = -static_cast<int>(l.item_height) * (l.top - i);
        const RECT c = client_rect(*w);
        *reinterpret_cast<RECT*>(lparam) = {0, y, c.right, y + l.height_of(i)};
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        const int y = GET_Y_LPARAM(lparam);
        const int idx = index_at(l, y);
        if (idx < 0) return MAKELONG(static_cast<WORD>(std::max(0, l.count() - 1)), 1);
        return MAKELONG(static_cast<WORD>(idx), 0);
    }
    case LB_SETHORIZONTALEXTENT: s->extent = i; return 0;
    case LB_GETHORIZONTALEXTENT: return s->extent;
    case LB_SETCOLUMNWIDTH: s->columns_width = i; return 0;
    case LB_SETTABSTOPS: return TRUE;
    case LB_INITSTORAGE: l.items.reserve(l.items.size() + static_cast<std::size_t>(i)); return static_cast<LRESULT>(l.items.capacity());
    case LB_DIR: {
        const LRESULT last = l.add_directory(wparam, lparam);
        redraw(h);
        return last;
    }
    case LB_ADDFILE: {
        const int r = l.insert(-1, lparam, true);
        redraw(h);
        return r;
    }
    case LB_SETCOUNT: return LB_ERR;
    case LB_SETLOCALE:
    case LB_GETLOCALE: return 0;
    case WM_SETREDRAW:
        w->redraw = wparam != 0;
        if (wparam) invalidate(*w, nullptr, true, false);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(h);
        if (!(w = find_window(h))) return 0;
        const int idx = index_at(l, GET_Y_LPARAM(lparam));
        user_select(h, *s, idx, (wparam & MK_SHIFT) != 0, (wparam & MK_CONTROL) != 0);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int idx = index_at(l, GET_Y_LPARAM(lparam));
        if (l.valid(idx)) {
            if (!l.is_selected(idx)) user_select(h, *s, idx, false, false);
            notify(h, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        int target = l.cur;
        if (w->style & LBS_WANTKEYBOARDINPUT) {
            const LRESULT r = send(l.owner, WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(wparam), static_cast<WORD>(std::max(l.cur, 0))),
                                   static_cast<LPARAM>(h));
            if (r == -2) return 0;
            if (r >= 0) {
                user_select(h, *s, static_cast<int>(r), false, false);
                return 0;
            }
        }
        RECT c;
        GetClientRect(h, &c);
        const int page = std::max(1, static_cast<int>(c.bottom / static_cast<LONG>(std::max<UINT>(l.item_height, 1))));
        switch (static_cast<int>(wparam)) {
        case VK_UP: target = std::max(0, l.cur - 1); break;
        case VK_DOWN: target = std::min(l.count() - 1, l.cur + 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = l.count() - 1; break;
        case VK_PRIOR: target = std::max(0, l.cur - page); break;
        case VK_NEXT: target = std::min(l.count() - 1, l.cur + page); break;
        case VK_SPACE:
            if ((w->style & LBS_MULTIPLESEL) && l.valid(l.cur)) {
                user_select(h, *s, l.cur, false, false);
            }
            return 0;
        default: return 0;
        }
        if (l.count() == 0) return 0;
        if (target < 0) target = 0;
        if (w->style & LBS_MULTIPLESEL) {
            l.cur = target;
            l.ensure_visible(h);
            redraw(h);
            return 0;
        }
        user_select(h, *s, target, key_down(VK_SHIFT), false);
        return 0;
    }
    case WM_CHAR: {
        if (!l.strings) {
            const LRESULT r = send(l.owner, WM_CHARTOITEM, MAKEWPARAM(static_cast<WORD>(wparam), static_cast<WORD>(std::max(l.cur, 0))),
                                   static_cast<LPARAM>(h));
            if (r >= 0) user_select(h, *s, static_cast<int>(r), false, false);
            return 0;
        }
        const char text[2] = {static_cast<char>(wparam), 0};
        if (static_cast<unsigned char>(text[0]) < ' ') return 0;
        const int found = l.find(l.cur, reinterpret_cast<LPARAM>(text), false);
        if (found != LB_ERR) user_select(h, *s, found, false, false);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: redraw(h); notify(h, LBN_SETFOCUS, true); return 0;
    case WM_KILLFOCUS: redraw(h); notify(h, LBN_KILLFOCUS, true); return 0;
    case WM_SETFONT: {
        s->font = static_cast<HFONT>(wparam);
        if (!l.owner_draw && s->font) l.fit_to_font(s->font);
        if (lparam) redraw(h);
        return 0;
    }
    case WM_GETFONT: return s->font;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        if (!dc) return 0;
        w = find_window(h);
        const RECT c = client_rect(*w);
        fill_control_background(*w, dc, WM_CTLCOLORLISTBOX, c);
        const HGDIOBJ old = s->font ? SelectObject(dc, s->font) : 0;
        const bool focused = GetFocus() == h;
        int y = 0;
        for (int k = l.top; k < l.count() && y < c.bottom; ++k) {
            const int height = l.height_of(k);
            draw_item(l, dc, k, RECT{0, y, c.right, y + height}, focused && k == l.cur, false);
            y += height;
        }
        if (old) SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_DESTROY: l.clear(); return DefWindowProcA(h, message, wparam, lparam);
    default: return DefWindowProcA(h, message, wparam, lparam);
    }
}

// ---- ComboBox ---------------------------------------------------------------------------------------

namespace {

constexpr int kComboEditId = 1001;

DWORD combo_kind(const Window& w) { return w.style & 0x3; }

// A drop-down combo box is as high as its selection field. The height it is made or sized with
// (as in a dialog template) is that of the field and its list together.
int field_height(const ComboState& s) { return static_cast<int>(s.list.item_height) + 6; }

void fit_combo_field(HWND h, const ComboState& s) {
    Window* w = find_window(h);
    if (!w || combo_kind(*w) == CBS_SIMPLE || w->rect.bottom - w->rect.top == field_height(s)) return;
    SetWindowPos(h, 0, 0, 0, w->rect.right - w->rect.left, field_height(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void set_combo_text(HWND h, ComboState& s, const std::string& text) {
    if (s.edit) {
        s.setting_text = true;
        SetWindowTextA(s.edit, text.c_str());
        if (state_of<ComboState>(h)) s.setting_text = false;
    } else if (Window* w = find_window(h)) {
        w->text = text;
        invalidate(*w, nullptr, true, false);
    }
}

void combo_select(HWND h, ComboState& s, int index, bool user) {
    ItemList& l = s.list;
    l.cur = l.valid(index) ? index : -1;
    set_combo_text(h, s, l.valid(index) ? l.text_of(index) : std::string());
    if (user) notify_parent(h, CBN_SELCHANGE);
}

}  // namespace

LRESULT combobox_proc(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = nullptr;
    auto* s = list_state<ComboState>(h, w, true);
    if (!w) return 0;
    if (!s) return DefWindowProcA(h, message, wparam, lparam);
    ItemList& l = s->list;
    const int i = static_cast<int>(wparam);
    switch (message) {
    case WM_CREATE: {
        if (combo_kind(*w) != CBS_SIMPLE) s->list_height = std::max(0, static_cast<int>(w->rect.bottom - w->rect.top) - field_height(*s));
        fit_combo_field(h, *s);
        if (!(w = find_window(h)) || !(s = state_of<ComboState>(h))) return -1;
        if (combo_kind(*w) != CBS_DROPDOWNLIST) {
            const RECT c = client_rect(*w);
            DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            if (w->style & CBS_UPPERCASE) es |= ES_UPPERCASE;
            if (w->style & CBS_LOWERCASE) es |= ES_LOWERCASE;
            const std::string initial = w->text;
            const HWND e = CreateWindowExA(0, "Edit", initial.c_str(), es, 0, 0, std::max(0, static_cast<int>(c.right) - 16),
                                           c.bottom, h, static_cast<HMENU>(kComboEditId), w->instance, nullptr);
            if ((s = state_of<ComboState>(h))) s->edit = e;
        }
        return 0;
    }
    case CB_ADDSTRING: return l.insert(-1, lparam, true);
    case CB_INSERTSTRING: return l.insert(i, lparam, false);
    case CB_DELETESTRING: return l.erase(i);
    case CB_RESETCONTENT:
        l.clear();
        set_combo_text(h, *s, "");
        return CB_OKAY;
    case CB_GETCOUNT: return l.count();
    case CB_GETLBTEXT: return l.get_text(i, reinterpret_cast<LPSTR>(lparam));
    case CB_GETLBTEXTLEN: return l.valid(i) ? static_cast<LRESULT>(l.text_of(i).size()) : CB_ERR;
    case CB_SETCURSEL:
        combo_select(h, *s, i, false);
        return l.valid(i) ? i : CB_ERR;
    case CB_GETCURSEL: return l.valid(l.cur) ? l.cur : CB_ERR;
    case CB_FINDSTRING: return l.find(i, lparam, false);
    case CB_FINDSTRINGEXACT: return l.find(i, lparam, true);
    case CB_SELECTSTRING: {
        const int found = l.find(i, lparam, false);
        if (found == CB_ERR) return CB_ERR;
        combo_select(h, *s, found, false);
        return found;
    }
    case CB_GETITEMDATA: return l.valid(i) ? static_cast<LRESULT>(l.items[static_cast<std::size_t>(i)].data) : CB_ERR;
    case CB_SETITEMDATA:
        if (!l.valid(i)) return CB_ERR;
        l.items[static_cast<std::size_t>(i)].data = static_cast<ULONG_PTR>(lparam);
        return TRUE;
    case CB_LIMITTEXT:
        s->limit = static_cast<UINT>(wparam);
        if (s->edit) SendMessageA(s->edit, EM_LIMITTEXT, wparam, 0);
        return s->edit ? TRUE : CB_ERR;
    case CB_SHOWDROPDOWN:
        if ((wparam != 0) != s->dropped && combo_kind(*w) != CBS_SIMPLE) {
            s->dropped = wparam != 0;
            notify_parent(h, s->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
    case CB_SETEDITSEL:
        if (!s->edit) return CB_ERR;
        SendMessageA(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lparam)))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lparam)))));
        return TRUE;
    case CB_GETEDITSEL:
        if (!s->edit) return CB_ERR;
        return SendMessageA(s->edit, EM_GETSEL, wparam, lparam);
    case CB_GETITEMHEIGHT: return l.item_height;
    case CB_SETITEMHEIGHT:
        if (LOWORD(static_cast<std::uintptr_t>(lparam)) == 0) return CB_ERR;
        l.item_height = LOWORD(static_cast<std::uintptr_t>(lparam));
        return 0;
    case CB_SETEXTENDEDUI: s->extended_ui = wparam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s->extended_ui ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lparam) return CB_ERR;
        RECT r;
        GetWindowRect(h, &r);
        r.bottom += s->list_height > 0 ? s->list_height
                                       : static_cast<LONG>(l.item_height) * std::max(1, std::min(l.count(), 8));
        *reinterpret_cast<RECT*>(lparam) = r;
        return TRUE;
    }
    case CB_GETTOPINDEX: return l.top;
    case CB_SETTOPINDEX:
        if (!l.valid(i)) return CB_ERR;
        l.top = i;
        return 0;
    case CB_SETDROPPEDWIDTH: s->dropped_width = i; return i;
    case CB_GETDROPPEDWIDTH: return s->dropped_width ? s->dropped_width : static_cast<LRESULT>(client_rect(*w).right);
    case CB_GETHORIZONTALEXTENT:
    case CB_SETHORIZONTALEXTENT:
    case CB_SETLOCALE:
    case CB_GETLOCALE: return 0;
    case CB_INITSTORAGE: l.items.reserve(l.items.size() + static_cast<std::size_t>(i)); return static_cast<LRESULT>(l.items.capacity());
    case CB_DIR: return l.add_directory(wparam, lparam);
    case WM_SETTEXT: {
        const std::string text = lparam ? reinterpret_cast<LPCSTR>(lparam) : "";
        if (s->edit) {
            set_combo_text(h, *s, text);
            return TRUE;
        }
        const int found = l.find(-1, lparam, true);
        if (found == CB_ERR) return CB_ERR;
        combo_select(h, *s, found, false);
        return TRUE;
    }
    case WM_GETTEXT:
        if (s->edit) return SendMessageA(s->edit, WM_GETTEXT, wparam, lparam);
        return DefWindowProcA(h, message, wparam, lparam);
    case WM_GETTEXTLENGTH:
        if (s->edit) return SendMessageA(s->edit, WM_GETTEXTLENGTH, 0, 0);
        return static_cast<LRESULT>(w->text.size());
    case WM_COMMAND:
        if (LOWORD(wparam) == kComboEditId && static_cast<HWND>(lparam) == s->edit) {
            switch (HIWORD(wparam)) {
            case EN_CHANGE:
                if (!s->setting_text) notify_parent(h, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!s->setting_text) notify_parent(h, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS: notify_parent(h, CBN_SETFOCUS); break;
            case EN_KILLFOCUS:
                if (GetFocus() != h) notify_parent(h, CBN_KILLFOCUS);
                break;
            default: break;
            }
        }
        return 0;
    case WM_SETFOCUS:
        if (s->edit) {
            SetFocus(s->edit);
            SendMessageA(s->edit, EM_SETSEL, 0, -1);
        } else {
            notify_parent(h, CBN_SETFOCUS);
            invalidate(*w, nullptr, true, false);
        }
        return 0;
    case WM_KILLFOCUS:
        if (!s->edit) {
            if (s->dropped) SendMessageA(h, CB_SHOWDROPDOWN, FALSE, 0);
            notify_parent(h, CBN_KILLFOCUS);
            if ((w = find_window(h))) invalidate(*w, nullptr, true, false);
        }
        return 0;
    case WM_KEYDOWN: {
        int target = l.cur;
        switch (static_cast<int>(wparam)) {
        case VK_UP: target = std::max(0, l.cur - 1); break;
        case VK_DOWN: target = std::min(l.count() - 1, l.cur + 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = l.count() - 1; break;
        case VK_F4: SendMessageA(h, CB_SHOWDROPDOWN, !s->dropped, 0); return 0;
        default: return 0;
        }
        if (l.valid(target) && target != l.cur) combo_select(h, *s, target, true);
        return 0;
    }
    case WM_CHAR: {
        if (s->edit || !l.strings) return 0;
        const char text[2] = {static_cast<char>(wparam), 0};
        if (static_cast<unsigned char>(text[0]) < ' ') return 0;
        const int found = l.find(l.cur, reinterpret_cast<LPARAM>(text), false);
        if (found != CB_ERR && found != l.cur) combo_select(h, *s, found, true);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(s->edit ? s->edit : h);
        if ((s = state_of<ComboState>(h)) && combo_kind(*find_window(h)) != CBS_SIMPLE)
            SendMessageA(h, CB_SHOWDROPDOWN, !s->dropped, 0);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wparam);
        if (s->edit) SendMessageA(s->edit, WM_SETFONT, wparam, lparam);
        if (!l.owner_draw && s->font && (s = state_of<ComboState>(h))) {
            // The field follows the font's height; field and list together keep their height.
            const int total = field_height(*s) + s->list_height;
            s->list.fit_to_font(s->font);
            if (s->list_height > 0) s->list_height = std::max(0, total - field_height(*s));
            fit_combo_field(h, *s);
        }
        return 0;
    case WM_GETFONT: return s->font;
    case WM_ENABLE:
        if (s->edit) EnableWindow(s->edit, wparam != 0);
        if ((w = find_window(h))) invalidate(*w, nullptr, true, false);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
        if (pos && !(pos->flags & SWP_NOSIZE) && combo_kind(*w) != CBS_SIMPLE && pos->cy != field_height(*s)) {
            s->list_height = std::max(0, pos->cy - field_height(*s));
            pos->cy = field_height(*s);
        }
        return DefWindowProcA(h, message, wparam, lparam);
    }
    case WM_SIZE:
        if (s->edit)
            MoveWindow(s->edit, 0, 0, std::max(0, static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lparam))) - 16),
                       HIWORD(static_cast<std::uintptr_t>(lparam)), TRUE);
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        if (!dc) return 0;
        w = find_window(h);
        const RECT c = client_rect(*w);
        fill_control_background(*w, dc, WM_CTLCOLOREDIT, c);
        const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(dc, &c, black);
        RECT button{std::max(0, static_cast<int>(c.right) - 16), 0, c.right, c.bottom};
        FillRect(dc, &button, static_cast<HBRUSH>((COLOR_BTNFACE + 1)));
        FrameRect(dc, &button, black);
        {
            // The arrow of the drop-down button.
            const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
            const POINT arrow[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
            const HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
            const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
            Polygon(dc, arrow, 3);
            SelectObject(dc, old_brush);
            SelectObject(dc, old_pen);
        }
        if (!s->edit) {
            const HGDIOBJ old = s->font ? SelectObject(dc, s->font) : 0;
            const RECT field{1, 1, button.left, c.bottom - 1};
            draw_item(l, dc, l.cur, field, GetFocus() == h, true);
            if (old) SelectObject(dc, old);
        }
        EndPaint(h, &ps);
        return 0;
    }
    case WM_DESTROY: l.clear(); return DefWindowProcA(h, message, wparam, lparam);
    default: return DefWindowProcA(h, message, wparam, lparam);
    }
}

}  // namespace user
