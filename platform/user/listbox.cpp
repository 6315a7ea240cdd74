// The ListBox control, on the item list it shares with the ComboBox (itemlist.h): the list's
// functions, and the control's selection, keys and painting.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/itemlist.h"

namespace user {

// Turns list box messages into changes of an ItemList and paints the result. The window's
// ListBoxState is made at its first message by list_state, which calls setup_list to read the
// styles and, for fixed owner drawing, ask the owner for the row height. Mouse and keyboard
// selection goes through user_select, which updates the flags and caret, scrolls, repaints and
// notifies the parent; the LB_ messages change the list directly and send no LBN_SELCHANGE.
// Changes reach the screen through redraw, which adjusts the scroll bar before invalidating, and
// WM_PAINT then draws rows from the top index down.
void draw_item(ItemList& l, HDC dc, int index, const RECT& rc, bool sel, bool focus, bool field) {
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
        // An index outside the list still reaches the owner, with item data 0; -1 arrives as the
        // largest UINT in itemID.
        d.itemData = l.valid(index) ? l.items[static_cast<std::size_t>(index)].data : 0;
        send(l.owner, WM_DRAWITEM, l.ctl_id, reinterpret_cast<LPARAM>(&d));
        return;
    }
    if (!l.valid(index)) return;
    // FillRect takes a system colour's index plus one in place of a brush handle. An unselected
    // row is not filled here, so the caller must have painted the background already.
    if (sel) FillRect(dc, &rc, static_cast<HBRUSH>((COLOR_HIGHLIGHT + 1)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // Only the text is moved in by two pixels; the highlight and the focus rectangle keep the full
    // width of rc.
    RECT t = rc;
    t.left += 2;
    const std::string& text = l.items[static_cast<std::size_t>(index)].text;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focus) DrawFocusRect(dc, &rc);
}

// Copies the styles into flags once, when list_state makes the state. Code that reads the flags
// does not see a later style change, while user_select reads the window's style afresh.
void setup_list(ItemList& l, HWND h, const Window& w, bool combo) {
    l.control = h;
    l.ctl_id = static_cast<UINT>(w.id);
    l.owner = (w.style & WS_CHILD) ? w.parent : w.owner;
    if (combo) {
        l.ctl_type = ODT_COMBOBOX;
        l.sorted = w.style & CBS_SORT;
        l.owner_draw = w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
        l.variable = w.style & CBS_OWNERDRAWVARIABLE;
        // Decides what an item is: with strings set, insert reads its value as a text pointer,
        // otherwise it stores the value as plain data. Only an owner-drawn list without the
        // HASSTRINGS style has no texts.
        l.strings = !l.owner_draw || (w.style & CBS_HASSTRINGS);
    } else {
        l.sorted = w.style & LBS_SORT;
        l.multi = w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
        l.owner_draw = w.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
        l.variable = w.style & LBS_OWNERDRAWVARIABLE;
        l.strings = !l.owner_draw || (w.style & LBS_HASSTRINGS);
    }
    // Fixed-height rows are measured once, here, for the whole list. Rows of variable height are
    // measured one by one in ItemList::measure as they are inserted.
    if (l.owner_draw && !l.variable) {
        MEASUREITEMSTRUCT m{};
        m.CtlType = l.ctl_type;
        m.CtlID = l.ctl_id;
        m.itemID = 0;
        m.itemHeight = l.item_height;
        send(l.owner, WM_MEASUREITEM, l.ctl_id, reinterpret_cast<LPARAM>(&m));
        // An owner that answers 0 leaves the default height, which also keeps zero-high rows out
        // of the list.
        if (m.itemHeight) l.item_height = m.itemHeight;
    }
}

// Adds up row heights from the first shown item until y falls inside one. With first 2 and rows 16
// high, y 20 is past item 2 (0 to 15) and inside item 3 (16 to 31), so the answer is 3. A y below
// the last item gives -1.
int index_at(const ItemList& l, int y, int first) {
    if (y < 0) return -1;
    int at = 0;
    for (int i = std::max(first, 0); i < l.count(); ++i) {
        const int h = l.height_of(i);
        if (y < at + h) return i;
        at += h;
    }
    return -1;
}

}  // namespace user

using namespace user;

namespace {

struct ListBoxState final : WindowState {
    ItemList list;
    HFONT font = 0;
    int columns_width = 0;
    int extent = 0;
    int scrolls = -1;  // made with WS_VSCROLL (1) or without (0); -1 until the first message
};

// Rows that the client area shows whole (at least one).
int rows_shown(HWND h, const ItemList& l) {
    RECT c;
    GetClientRect(h, &c);
    // Whole rows only: a client area 100 high with rows of 16 gives 6. The count uses the common
    // item_height even when heights vary, and the inner maximum prevents a division by zero.
    return std::max(1, static_cast<int>(c.bottom / static_cast<LONG>(std::max<UINT>(l.item_height, 1))));
}

// The scroll bar of a list made with one follows its items: the range the items, the page the
// rows shown, the thumb the top index. It shows only while there is more than a page.
void sync_scroll_bar(HWND h, const ListBoxState& s) {
    if (s.scrolls != 1) return;
    const ItemList& l = s.list;
    // The range ends at the last index, not at the count: 20 items with 6 rows shown give a
    // maximum of 19 and a page of 6, so the thumb stops at 14, where items 14 to 19 fill the page.
    set_vertical_bar(h, std::max(0, l.count() - 1), static_cast<UINT>(rows_shown(h, l)), l.top, false);
}

void redraw(HWND h) {
    Window* w = find_window(h);
    if (!w) return;
    if (const auto* s = dynamic_cast<const ListBoxState*>(w->state.get())) sync_scroll_bar(h, *s);
    // The window is looked up again because changing the bar can run other code. With redrawing
    // switched off by WM_SETREDRAW the bar still follows the items, but nothing is invalidated.
    if ((w = find_window(h)) && w->redraw) invalidate(*w, nullptr, true, false);
}

// The focus notifications pass always, so they reach the parent even without LBS_NOTIFY; the
// others depend on that style.
void notify(HWND h, WORD code, bool always = false) {
    Window* w = find_window(h);
    if (!w) return;
    if (always || (w->style & LBS_NOTIFY)) notify_parent(h, code);
}

// A user's change of the selection in a list box (mouse or keyboard).
void user_select(HWND h, ListBoxState& s, int index, bool shift, bool ctrl) {
    ItemList& l = s.list;
    // A click below the last item arrives as -1 and ends here, leaving the selection as it was.
    if (!l.valid(index)) return;
    Window* w = find_window(h);
    if (!w) return;
    if (w->style & LBS_NOSEL) return;
    if (w->style & LBS_EXTENDEDSEL) {
        // The anchor stays put while Shift extends, so the next Shift selection starts from the
        // same item: with anchor 5, choosing 2 selects 2 to 5, and then choosing 7 selects 5 to 7.
        // Without a valid anchor, Shift acts like a plain or Ctrl selection, which sets one.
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
        // Choosing the current item again changes nothing, so the parent gets no LBN_SELCHANGE.
        if (l.cur == index) return;
        l.cur = index;
    }
    // Scrolling comes before redraw, since redraw puts the bar's thumb at the top index. The
    // parent is told last, when its handler can already read the finished selection.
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
    // A window that carries a state of another kind gets default handling only.
    if (!s) return DefWindowProcA(h, message, wparam, lparam);
    ItemList& l = s->list;
    // Many LB_ messages carry an index here; the signed conversion lets -1 keep its special
    // meaning.
    const int i = static_cast<int>(wparam);
    // Recorded once, so the list still counts as made with a scroll bar whatever later becomes of
    // the style bit.
    if (s->scrolls < 0) s->scrolls = (w->style & WS_VSCROLL) ? 1 : 0;
    switch (message) {
    case WM_VSCROLL: {
        const int top = scrolled_top(wparam, l.top, rows_shown(h, l), l.count());
        if (top >= 0 && top != l.top) {
            l.top = top;
            redraw(h);
        }
        return 0;
    }
    case LB_ADDSTRING: {
        const int r = l.insert(-1, lparam, true);
        redraw(h);
        return r;
    }
    case LB_INSERTSTRING: {
        // The given position is used even in a sorted list; -1 appends, and an index beyond the
        // end gives LB_ERR.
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
        // Both -1 and an index outside the list clear the selection and answer LB_ERR, so that
        // answer does not mean that nothing changed.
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
        // Here the index is in lparam and the on/off flag in wparam. An index of -1 sets every
        // item and leaves caret and anchor alone.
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
        // wparam is the room in the caller's array, so at most that many indexes are written; with
        // a null array they are only counted.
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
            // The order of the ends carries the on/off choice: 2 to 5 selects items 2 to 5, while
            // 5 to 2 clears the same items.
            if (first > last) {
                on = false;
                std::swap(first, last);
            }
        }
        for (int k = std::max(0, first); k <= last && k < l.count(); ++k) l.items[static_cast<std::size_t>(k)].selected = on;
        redraw(h);
        return 0;
    }
    // The search starts after the given index and wraps round: in a list of 4, starting from 2 it
    // tries 3, 0, 1 and then 2.
    case LB_FINDSTRING: return l.find(i, lparam, false);
    case LB_FINDSTRINGEXACT: return l.find(i, lparam, true);
    case LB_SELECTSTRING: {
        const int found = l.find(i, lparam, false);
        if (found == LB_ERR) return LB_ERR;
        // In a multiple-selection list the found item joins the selection; the others stay
        // selected.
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
        // Index 0 is accepted for an empty list too, where no index is valid.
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
        // Items above the top row get a negative position, reckoned with the common height: with
        // top 3 and rows of 16, item 1 is at -32 and item 5 at 32.
        if (i < l.top) y = -static_cast<int>(l.item_height) * (l.top - i);
        const RECT c = client_rect(*w);
        *reinterpret_cast<RECT*>(lparam) = {0, y, c.right, y + l.height_of(i)};
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        const int y = GET_Y_LPARAM(lparam);
        const int idx = index_at(l, y, l.top);
        // The high word 1 says that the point is on no item; the low word then names the last
        // item, or 0 for an empty list.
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
        // SetFocus sends messages whose handlers may destroy this window, so it must be found
        // again before going on.
        if (!(w = find_window(h))) return 0;
        const int idx = index_at(l, GET_Y_LPARAM(lparam), l.top);
        user_select(h, *s, idx, (wparam & MK_SHIFT) != 0, (wparam & MK_CONTROL) != 0);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int idx = index_at(l, GET_Y_LPARAM(lparam), l.top);
        if (l.valid(idx)) {
            // An item already selected is left alone, because in a LBS_MULTIPLESEL list
            // user_select would toggle it off.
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
            // The owner answers -2 when it has dealt with the key itself, an index of 0 or more to
            // select that item, and -1 to let the usual handling below go on.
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
        // In such a list the arrow keys move only the caret, without a notification; Space toggles
        // the item under it.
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
        // Items without texts cannot be searched by letter, so the owner picks the item; a
        // negative answer selects nothing.
        if (!l.strings) {
            const LRESULT r = send(l.owner, WM_CHARTOITEM, MAKEWPARAM(static_cast<WORD>(wparam), static_cast<WORD>(std::max(l.cur, 0))),
                                   static_cast<LPARAM>(h));
            if (r >= 0) user_select(h, *s, static_cast<int>(r), false, false);
            return 0;
        }
        const char text[2] = {static_cast<char>(wparam), 0};
        if (static_cast<unsigned char>(text[0]) < ' ') return 0;
        // Searching from after the caret makes a repeated letter step through its matches: in Ant,
        // Bee, Bat with Bee current, typing b goes to Bat, and again back to Bee.
        const int found = l.find(l.cur, reinterpret_cast<LPARAM>(text), false);
        if (found != LB_ERR) user_select(h, *s, found, false, false);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: redraw(h); notify(h, LBN_SETFOCUS, true); return 0;
    case WM_KILLFOCUS: redraw(h); notify(h, LBN_KILLFOCUS, true); return 0;
    case WM_SETFONT: {
        s->font = static_cast<HFONT>(wparam);
        // An owner-drawn list keeps the height its owner gave; the font sets the row height only
        // where the list draws its own texts.
        if (!l.owner_draw && s->font) l.fit_to_font(s->font);
        if (lparam) redraw(h);
        return 0;
    }
    case WM_GETFONT: return s->font;
    // Reports the background as erased, because WM_PAINT fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        // Done before BeginPaint and before the client rectangle is read, as showing or hiding the
        // bar changes the client width.
        sync_scroll_bar(h, *s);
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        if (!dc) return 0;
        w = find_window(h);
        const RECT c = client_rect(*w);
        fill_control_background(*w, dc, WM_CTLCOLORLISTBOX, c);
        const HGDIOBJ old = s->font ? SelectObject(dc, s->font) : 0;
        const bool focused = GetFocus() == h;
        int y = 0;
        // Stops at the first row that would begin below the client area, so a last row that fits
        // only in part is still drawn.
        for (int k = l.top; k < l.count() && y < c.bottom; ++k) {
            const int height = l.height_of(k);
            draw_item(l, dc, k, RECT{0, y, c.right, y + height}, l.is_selected(k), focused && k == l.cur, false);
            y += height;
        }
        if (old) SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    // Clearing before the default handling sends the owner its WM_DELETEITEM messages, so that it
    // can release the data of the items.
    case WM_DESTROY: l.clear(); return DefWindowProcA(h, message, wparam, lparam);
    default: return DefWindowProcA(h, message, wparam, lparam);
    }
}

}  // namespace user
