// The item list that the ListBox and ComboBox controls share (listbox.cpp, combobox.cpp and the
// combo box's drop-down list, combodrop.cpp): items with texts or data, the selection, owner
// drawing through the owner's WM_MEASUREITEM, WM_DRAWITEM, WM_COMPAREITEM and WM_DELETEITEM.
// Internal to platform/user.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/user/internal.h"

namespace user {

inline std::string folded(std::string s) {
    if (!s.empty()) CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
    UINT height = 16;
};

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

// Draws an item into rc: highlighted when sel, with the focus rectangle when focus; field: the
// selection field of a combo box (ODS_COMBOBOXEDIT for an owner-drawn one).
void draw_item(ItemList& l, HDC dc, int index, const RECT& rc, bool sel, bool focus, bool field);
// Sets the list up from its control's window and styles (combo: a combo box's list).
void setup_list(ItemList& l, HWND h, const Window& w, bool combo);
// The item at a client y of a list that shows the item first in its top row (-1: none).
int index_at(const ItemList& l, int y, int first);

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

}  // namespace user
