// List box and combo box helpers.
#include "framework/window/listhelp.h"

#include <cstring>

#include "framework/base/mem.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kGridRowCount = 1054;  // the grid's row-count message

// The messages of one kind of list: a list box, or the list part of a combo box.
struct ListMessages {
    UINT add, insert, count, text_len, text, cur_sel, set_cur_sel;
};
constexpr ListMessages kListBox{LB_ADDSTRING, LB_INSERTSTRING, LB_GETCOUNT, LB_GETTEXTLEN,
                                LB_GETTEXT,   LB_GETCURSEL,    LB_SETCURSEL};
constexpr ListMessages kCombo{CB_ADDSTRING, CB_INSERTSTRING, CB_GETCOUNT, CB_GETLBTEXTLEN,
                              CB_GETLBTEXT, CB_GETCURSEL,    CB_SETCURSEL};

LRESULT send(HWND dialog, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendDlgItemMessageA(dialog, id, message, wparam, lparam);
}

LPARAM text_arg(const char* text) { return reinterpret_cast<LPARAM>(text); }

int item_count(HWND dialog, int id, const ListMessages& m) {
    if (!GetDlgItem(dialog, id)) return 0;
    const auto n = static_cast<int>(send(dialog, id, m.count));
    return n < 0 ? 0 : n;
}

void add(HWND dialog, int id, const ListMessages& m, const char* text) {
    if (text) send(dialog, id, m.add, 0, text_arg(text));
}

void insert(HWND dialog, int id, const ListMessages& m, int index, const char* text) {
    if (text) send(dialog, id, m.insert, static_cast<WPARAM>(index), text_arg(text));
}

// The index of the first item equal to the text (items longer than max skipped), or -1. The
// item buffer comes from mem_alloc, so a failure shows the out-of-memory box.
int find_exact(HWND dialog, int id, const ListMessages& m, const char* text, int max) {
    if (!text || max < 0) return -1;
    const int n = item_count(dialog, id, m);
    if (n == 0) return -1;
    auto* buffer = static_cast<char*>(mem_alloc(static_cast<DWORD>(max) + 1));
    if (!buffer) return -1;
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i) {
        const auto len = static_cast<int>(send(dialog, id, m.text_len, static_cast<WPARAM>(i)));
        if (len < 0 || len > max) continue;
        send(dialog, id, m.text, static_cast<WPARAM>(i), text_arg(buffer));
        if (std::strcmp(buffer, text) == 0) found = i;
    }
    mem_free(buffer);
    return found;
}

int get_text(HWND dialog, int id, const ListMessages& m, int index, char* buffer, int size) {
    if (!buffer || size <= 0 || index < 0 || index >= item_count(dialog, id, m)) return 0;
    const auto len = static_cast<int>(send(dialog, id, m.text_len, static_cast<WPARAM>(index)));
    if (len < 0 || len > size) return 0;
    send(dialog, id, m.text, static_cast<WPARAM>(index), text_arg(buffer));
    return 1;
}

int current_text(HWND dialog, int id, const ListMessages& m, char* buffer, int size) {
    if (!buffer) return 0;
    buffer[0] = '\0';
    if (!GetDlgItem(dialog, id)) return 0;
    const auto sel = static_cast<int>(send(dialog, id, m.cur_sel));
    if (sel < 0) return 0;
    return get_text(dialog, id, m, sel, buffer, size);
}

int selection(HWND dialog, int id, const ListMessages& m) {
    if (!GetDlgItem(dialog, id)) return -1;
    const auto sel = static_cast<int>(send(dialog, id, m.cur_sel));
    return sel < 0 ? -1 : sel;
}

int select(HWND dialog, int id, const ListMessages& m, int index) {
    if (!GetDlgItem(dialog, id)) return 0;
    const int previous = selection(dialog, id, m);
    if (index >= 0 && send(dialog, id, m.set_cur_sel, static_cast<WPARAM>(index)) >= 0) return 1;
    if (previous >= 0) send(dialog, id, m.set_cur_sel, static_cast<WPARAM>(previous));
    return 0;
}

int replace(HWND dialog, int id, int index, const char* text, bool redraw_again) {
    if (!text || index < 0 || index >= item_count(dialog, id, kListBox)) return 0;
    send(dialog, id, WM_SETREDRAW, FALSE);
    send(dialog, id, LB_DELETESTRING, static_cast<WPARAM>(index));
    if (redraw_again) send(dialog, id, WM_SETREDRAW, TRUE);
    send(dialog, id, LB_INSERTSTRING, static_cast<WPARAM>(index), text_arg(text));
    return 1;
}

void set_button(HWND dialog, int id, bool enabled) {
    if (enabled) ctl_enable(dialog, id);
    else ctl_disable(dialog, id);
}

}  // namespace

int list_item_count(HWND dialog, int id) {
    if (dlg_grid_is_grid(dialog, id)) return static_cast<int>(send(dialog, id, kGridRowCount));
    return item_count(dialog, id, kListBox);
}

// ---- List boxes -------------------------------------------------------------------------------

void listbox_add(HWND dialog, int id, const char* text) { add(dialog, id, kListBox, text); }

void listbox_insert(HWND dialog, int id, int index, const char* text) { insert(dialog, id, kListBox, index, text); }

int listbox_contains(HWND dialog, int id, const char* text, int max) {
    return find_exact(dialog, id, kListBox, text, max) >= 0 ? 1 : 0;
}

int listbox_get_text(HWND dialog, int id, int index, char* buffer, int size) {
    return get_text(dialog, id, kListBox, index, buffer, size);
}

int listbox_current_text(HWND dialog, int id, char* buffer, int size) {
    return current_text(dialog, id, kListBox, buffer, size);
}

int listbox_replace(HWND dialog, int id, int index, const char* text) { return replace(dialog, id, index, text, true); }

int listbox_replace_batch(HWND dialog, int id, int index, const char* text) {
    return replace(dialog, id, index, text, false);
}

int listbox_replace_current(HWND dialog, int id, const char* text) {
    const int sel = selection(dialog, id, kListBox);
    if (sel < 0) return 0;
    return listbox_replace(dialog, id, sel, text);
}

int listbox_selection(HWND dialog, int id) {
    if (dlg_grid_is_grid(dialog, id)) return dlg_grid_current_row(dialog, id);
    return selection(dialog, id, kListBox);
}

int listbox_select(HWND dialog, int id, int index) {
    if (dlg_grid_is_grid(dialog, id)) {
        dlg_grid_goto_row(dialog, id, index);
        return 1;
    }
    return select(dialog, id, kListBox, index);
}

int listbox_select_prefix(HWND dialog, int id, const char* text) {
    if (text && GetDlgItem(dialog, id)) send(dialog, id, LB_SELECTSTRING, 0, text_arg(text));
    return listbox_selection(dialog, id);
}

int listbox_sel_count(HWND dialog, int id) {
    if (!GetDlgItem(dialog, id)) return 0;
    const auto n = static_cast<int>(send(dialog, id, LB_GETSELCOUNT));
    return n < 0 ? 0 : n;
}

std::int32_t* listbox_sel_items(HWND dialog, int id) {
    const int n = listbox_sel_count(dialog, id);
    if (n <= 0) return nullptr;
    auto* items = static_cast<std::int32_t*>(mem_alloc(static_cast<DWORD>(n) * sizeof(std::int32_t)));
    if (!items) return nullptr;
    if (send(dialog, id, LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(items)) < 0) {
        mem_free(items);
        return nullptr;
    }
    return items;
}

void listbox_update_move_buttons(HWND dialog, int id) {
    const int count = list_item_count(dialog, id);
    const int sel = listbox_selection(dialog, id);
    bool back = true;     // previous, first, up
    bool forward = true;  // next, last, down
    if (count < 2) {
        back = forward = false;
    } else if (sel == 0) {
        back = false;
    } else if (sel == count - 1) {
        forward = false;
    }
    set_button(dialog, LIST_BTN_PREV, back);
    set_button(dialog, LIST_BTN_FIRST, back);
    set_button(dialog, LIST_BTN_UP, back);
    set_button(dialog, LIST_BTN_NEXT, forward);
    set_button(dialog, LIST_BTN_LAST, forward);
    set_button(dialog, LIST_BTN_DOWN, forward);
}

int listbox_move_selection(HWND dialog, int id, int button_id) {
    const int count = list_item_count(dialog, id);
    if (count < 2) return 0;
    const int sel = listbox_selection(dialog, id);
    switch (button_id) {
    case LIST_BTN_NEXT: return sel == count - 1 ? 0 : listbox_select(dialog, id, sel + 1);
    case LIST_BTN_PREV: return sel == 0 ? 0 : listbox_select(dialog, id, sel - 1);
    case LIST_BTN_FIRST: return sel == 0 ? 0 : listbox_select(dialog, id, 0);
    case LIST_BTN_LAST: return sel == count - 1 ? 0 : listbox_select(dialog, id, count - 1);
    default: return 0;
    }
}

// ---- Combo boxes ------------------------------------------------------------------------------

void combo_add(HWND dialog, int id, const char* text) { add(dialog, id, kCombo, text); }

void combo_insert(HWND dialog, int id, int index, const char* text) { insert(dialog, id, kCombo, index, text); }

int combo_contains(HWND dialog, int id, const char* text, int max) {
    return find_exact(dialog, id, kCombo, text, max) >= 0 ? 1 : 0;
}

int combo_get_text(HWND dialog, int id, int index, char* buffer, int size) {
    return get_text(dialog, id, kCombo, index, buffer, size);
}

int combo_current_text(HWND dialog, int id, char* buffer, int size) {
    return current_text(dialog, id, kCombo, buffer, size);
}

int combo_selection(HWND dialog, int id) { return selection(dialog, id, kCombo); }

int combo_select(HWND dialog, int id, int index) { return select(dialog, id, kCombo, index); }

int combo_select_text(HWND dialog, int id, const char* text, int max) {
    const int found = find_exact(dialog, id, kCombo, text, max);
    if (found >= 0) send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(found));
    return found;
}
