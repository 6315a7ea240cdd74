// The ComboBox control: a selection field (an edit control, or drawn by the combo box for a
// drop-down list) over the item list it shares with the ListBox (itemlist.h). The drop-down list
// itself is combodrop.cpp.
#include <algorithm>
#include <cstring>

#include "platform/user/combodrop.h"
#include "platform/user/itemlist.h"

using namespace user;

namespace {

// Answers the messages of a combo box from an ItemList, which holds the items and the current
// index, and, except in a drop-down list, from a child edit that holds the text. Selections go
// through combo_select, which sets the index, then the text, and tells the parent only of the
// user's own choices. Opening and closing go through CB_SHOWDROPDOWN, which may run drop_down
// until the list is done with. Messages to the parent or the edit can destroy the combo box, so
// several paths look its state up again by handle before going on.
struct ComboState final : WindowState {
    ItemList list;
    HFONT font = 0;
    // Stays 0 in a drop-down list, whose text is kept in the window itself.
    HWND edit = 0;
    bool dropped = false;
    bool extended_ui = false;
    // True while the combo box itself writes to the edit, so that the resulting EN_CHANGE and
    // EN_UPDATE are not passed to the parent as typing.
    bool setting_text = false;
    UINT limit = 0;
    // 0 means as wide as the client area.
    int dropped_width = 0;
    int list_height = 0;  // height of the dropped-down list (the template's height less the field)
};

constexpr int kComboEditId = 1001;

// The low two style bits hold the kind as a number, not as flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2
// and CBS_DROPDOWNLIST 3.
DWORD combo_kind(const Window& w) { return w.style & 0x3; }

// A drop-down combo box is as high as its selection field. The height it is made or sized with
// (as in a dialog template) is that of the field and its list together.
int field_height(const ComboState& s) { return static_cast<int>(s.list.item_height) + 6; }

// Asks for exactly field_height, which WM_WINDOWPOSCHANGING lets through without touching
// list_height. With items 16 high the field is 22.
void fit_combo_field(HWND h, const ComboState& s) {
    Window* w = find_window(h);
    if (!w || combo_kind(*w) == CBS_SIMPLE || w->rect.bottom - w->rect.top == field_height(s)) return;
    SetWindowPos(h, 0, 0, 0, w->rect.right - w->rect.left, field_height(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void set_combo_text(HWND h, ComboState& s, const std::string& text) {
    if (s.edit) {
        s.setting_text = true;
        SetWindowTextA(s.edit, text.c_str());
        // The edit's notifications may have destroyed the combo box, and s with it, so the flag is
        // cleared only if the state is still there.
        if (state_of<ComboState>(h)) s.setting_text = false;
    } else if (Window* w = find_window(h)) {
        // Written directly, because WM_SETTEXT would search the list and come back here through
        // combo_select.
        w->text = text;
        invalidate(*w, nullptr, true, false);
    }
}

// An index that is not valid clears the selection and empties the text. The text is set before the
// parent is told, so a CBN_SELCHANGE handler already reads the new one.
void combo_select(HWND h, ComboState& s, int index, bool user) {
    ItemList& l = s.list;
    l.cur = l.valid(index) ? index : -1;
    set_combo_text(h, s, l.valid(index) ? l.text_of(index) : std::string());
    if (user) notify_parent(h, CBN_SELCHANGE);
}

// The height of the dropped-down list: the one the combo box was made with, or eight items.
int list_height(const ComboState& s) {
    // With items 16 high and no stored height, 3 items give 48, 20 items give 128, and an empty
    // list still gets one row of 16.
    return s.list_height > 0 ? s.list_height : static_cast<int>(s.list.item_height) * std::max(1, std::min(s.list.count(), 8));
}

int dropped_width(const Window& w, const ComboState& s) {
    return s.dropped_width ? s.dropped_width : static_cast<int>(client_rect(w).right);
}

// Handed to combo_drop_track so that it can look the list up by handle; null once the combo box is
// gone or closed up.
ItemList* dropped_list(HWND h) {
    ComboState* s = state_of<ComboState>(h);
    return s && s->dropped ? &s->list : nullptr;
}

// On a desktop the dropped-down list shows and is tracked until the person picks an item (the
// selection changes: CBN_SELCHANGE and CBN_SELENDOK, as for the script's select) or closes it
// (CBN_SELENDCANCEL); either way it is closed up (CBN_CLOSEUP).
void drop_down(HWND h) {
    ComboState* s = state_of<ComboState>(h);
    const Window* w = find_window(h);
    if (!s || !w || !s->dropped) return;
    const int picked = combo_drop_track(h, dropped_list, list_height(*s), dropped_width(*w, *s), s->edit != 0);
    // The combo box may have been destroyed during tracking, so the earlier pointers are not used
    // again.
    if (!(s = state_of<ComboState>(h))) return;
    if (s->list.valid(picked)) {
        combo_select(h, *s, picked, true);
        if (find_window(h)) notify_parent(h, CBN_SELENDOK);
    } else {
        notify_parent(h, CBN_SELENDCANCEL);
    }
    // The parent may have closed the list while handling the notification; testing dropped keeps
    // CBN_CLOSEUP from being sent twice.
    if ((s = state_of<ComboState>(h)) && s->dropped) SendMessageA(h, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace

namespace user {

LRESULT combobox_proc(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = nullptr;
    auto* s = list_state<ComboState>(h, w, true);
    if (!w) return 0;
    if (!s) return DefWindowProcA(h, message, wparam, lparam);
    ItemList& l = s->list;
    const int i = static_cast<int>(wparam);
    switch (message) {
    case WM_NCCREATE:
        // The scroll bar styles of a combo box are its list's: the field itself has none (a
        // bar in its frame would stand as an empty square beside the arrow).
        w->style &= ~(WS_VSCROLL | WS_HSCROLL);
        return DefWindowProcA(h, message, wparam, lparam);
    case WM_CREATE: {
        // Made 120 high with a field of 22, the combo box keeps 98 for its list. This has to be
        // read before fit_combo_field shrinks the window; a height no greater than the field's
        // gives 0, so the list is then sized by its items.
        if (combo_kind(*w) != CBS_SIMPLE) s->list_height = std::max(0, static_cast<int>(w->rect.bottom - w->rect.top) - field_height(*s));
        fit_combo_field(h, *s);
        // Returning -1 from WM_CREATE makes the creation fail.
        if (!(w = find_window(h)) || !(s = state_of<ComboState>(h))) return -1;
        if (combo_kind(*w) != CBS_DROPDOWNLIST) {
            const RECT c = client_rect(*w);
            DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            if (w->style & CBS_UPPERCASE) es |= ES_UPPERCASE;
            if (w->style & CBS_LOWERCASE) es |= ES_LOWERCASE;
            const std::string initial = w->text;
            // The right-hand 16 pixels are left to the arrow button. WM_SIZE and WM_PAINT use the
            // same width, so the three must change together.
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
        // Selections made by the program do not notify the parent. An index that is not valid
        // clears the selection and returns CB_ERR.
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
        // Asking for the state it is already in, or asking a CBS_SIMPLE combo box, returns TRUE
        // without any notification.
        if ((wparam != 0) != s->dropped && combo_kind(*w) != CBS_SIMPLE) {
            // Changed before the parent is told, so CB_GETDROPPEDSTATE answers with the new state
            // inside its handler.
            s->dropped = wparam != 0;
            notify_parent(h, s->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
            // When combo_drop_shown is false nothing is tracked, and the combo box counts as
            // dropped until a later message closes it.
            if (wparam && combo_drop_shown()) drop_down(h);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
    case CB_SETEDITSEL:
        if (!s->edit) return CB_ERR;
        // Both halves are sign-extended, so 0xFFFF becomes -1. An lparam of 0xFFFF0000 thus gives
        // start 0 and end -1, which selects all the text.
        SendMessageA(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lparam)))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lparam)))));
        return TRUE;
    case CB_GETEDITSEL:
        if (!s->edit) return CB_ERR;
        return SendMessageA(s->edit, EM_GETSEL, wparam, lparam);
    case CB_GETITEMHEIGHT: return l.item_height;
    case CB_SETITEMHEIGHT:
        // The field and the list items share one height, so wparam, which would tell them apart,
        // is not looked at.
        if (LOWORD(static_cast<std::uintptr_t>(lparam)) == 0) return CB_ERR;
        l.item_height = LOWORD(static_cast<std::uintptr_t>(lparam));
        return 0;
    case CB_SETEXTENDEDUI: s->extended_ui = wparam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s->extended_ui ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lparam) return CB_ERR;
        RECT r;
        GetWindowRect(h, &r);
        r.bottom += list_height(*s);
        *reinterpret_cast<RECT*>(lparam) = r;
        return TRUE;
    }
    case CB_GETTOPINDEX: return l.top;
    case CB_SETTOPINDEX:
        if (!l.valid(i)) return CB_ERR;
        l.top = i;
        return 0;
    case CB_SETDROPPEDWIDTH: s->dropped_width = i; return i;
    case CB_GETDROPPEDWIDTH: return dropped_width(*w, *s);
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
        // Without an edit, the text can only choose an existing item. If there is no exact match,
        // the selection stays as it was.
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
                // Changes made through set_combo_text are held back; the rest reach the parent as
                // edits.
                if (!s->setting_text) notify_parent(h, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!s->setting_text) notify_parent(h, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS: notify_parent(h, CBN_SETFOCUS); break;
            case EN_KILLFOCUS:
                // Focus going from the edit to the combo box stays within the control, and
                // WM_SETFOCUS hands it back to the edit, so the parent is not told of a loss.
                if (GetFocus() != h) notify_parent(h, CBN_KILLFOCUS);
                break;
            default: break;
            }
        }
        return 0;
    case WM_SETFOCUS:
        if (s->edit) {
            // The edit's EN_SETFOCUS comes back through WM_COMMAND and becomes CBN_SETFOCUS, so it
            // is not sent here as well.
            SetFocus(s->edit);
            SendMessageA(s->edit, EM_SETSEL, 0, -1);
        } else {
            notify_parent(h, CBN_SETFOCUS);
            invalidate(*w, nullptr, true, false);
        }
        return 0;
    case WM_KILLFOCUS:
        if (!s->edit) {
            // Closed first, so the parent gets CBN_CLOSEUP before CBN_KILLFOCUS.
            if (s->dropped) SendMessageA(h, CB_SHOWDROPDOWN, FALSE, 0);
            notify_parent(h, CBN_KILLFOCUS);
            if ((w = find_window(h))) invalidate(*w, nullptr, true, false);
        }
        return 0;
    case WM_KEYDOWN: {
        // With nothing selected (-1), Up and Down both lead to item 0. In an empty list the
        // targets are 0 or -1, and the validity test below drops them.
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
        // Typing chooses an item only where there is no edit to take the characters and the list
        // holds strings.
        if (s->edit || !l.strings) return 0;
        const char text[2] = {static_cast<char>(wparam), 0};
        // Control characters are ignored. The unsigned comparison keeps characters from 0x80 up
        // from counting as negative and being dropped too.
        if (static_cast<unsigned char>(text[0]) < ' ') return 0;
        const int found = l.find(l.cur, reinterpret_cast<LPARAM>(text), false);
        if (found != CB_ERR && found != l.cur) combo_select(h, *s, found, true);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(s->edit ? s->edit : h);
        // Moving the focus runs other handlers that may destroy the combo box, so its state is
        // fetched again before the list is toggled.
        if ((s = state_of<ComboState>(h)) && combo_kind(*find_window(h)) != CBS_SIMPLE)
            SendMessageA(h, CB_SHOWDROPDOWN, !s->dropped, 0);
        return 0;
    // Keeps the dialog manager from taking the arrow keys and characters handled above.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wparam);
        if (s->edit) SendMessageA(s->edit, WM_SETFONT, wparam, lparam);
        if (!l.owner_draw && s->font && (s = state_of<ComboState>(h))) {
            // The field follows the font's height; field and list together keep their height.
            const int total = field_height(*s) + s->list_height;
            s->list.fit_to_font(s->font);
            // A stored height of 0 is left alone, so the list goes on being sized by its items.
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
        // A new height is taken as field and list together: with a field of 22, a request for 150
        // stores 128 for the list and leaves the window 22 high. A request for exactly the field's
        // height keeps the stored list height.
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
    // Reports the background as erased, since WM_PAINT fills the whole client area itself.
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
            // Without a pen the triangle is only filled, with no outline added round it.
            const HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
            const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
            Polygon(dc, arrow, 3);
            SelectObject(dc, old_brush);
            SelectObject(dc, old_pen);
        }
        if (!s->edit) {
            const HGDIOBJ old = s->font ? SelectObject(dc, s->font) : 0;
            // Inset by one pixel so that the item does not paint over the frame.
            const RECT field{1, 1, button.left, c.bottom - 1};
            const bool focus = GetFocus() == h;
            // The field shows its item highlighted only while it has the focus.
            draw_item(l, dc, l.cur, field, focus && l.is_selected(l.cur), focus, true);
            // The font is taken out of the device context before painting ends, as one still
            // selected cannot be properly deleted by its owner.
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
