// Menus, the system menu, popup menus and accelerator tables.
#include <algorithm>
#include <cstring>

#include "platform/kernel/resource.h"
#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"
#include "platform/user/menutrack.h"

using namespace user;

namespace {

// Keeps menus and accelerator tables in two maps keyed by handle and serves the Windows-style
// calls on them. A handle becomes a Menu through find_menu, and calls such as CheckMenuItem reach
// their item through locate, by position or by command id, down into submenus. New items are
// shaped by make_item, whether they come from a call, a resource template or the built-in system
// menu. A popup item holds just its submenu's handle, so searching and destroying follow handles
// from menu to menu. Popup tracking goes to a person or to a script command, and accelerators turn
// key messages into the command a menu item would send.
struct MenuItem {
    UINT flags = 0;   // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_BITMAP, MF_POPUP, MF_SEPARATOR, ...
    UINT_PTR id = 0;  // command id
    // Stays 0 unless the item was made with MF_POPUP; the submenu itself lives in the menu table.
    HMENU popup = 0;
    std::string text;
    HBITMAP bitmap = 0;
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = false;
};

struct Accel {
    std::vector<ACCEL> entries;
};

struct MenuTables {
    std::unordered_map<HMENU, Menu> menus;
    HMENU next = 0x20000;
    std::unordered_map<HACCEL, Accel> accels;
    HACCEL next_accel = 0x30000;
};

MenuTables& mt() {
    // Built on first use, so the tables exist whenever a call reaches them.
    static MenuTables t;
    return t;
}

// The pointer goes into the table. Adding other menus leaves it valid, but destroying this menu
// does not, so look it up again after a call that may destroy menus.
Menu* find_menu(HMENU h) {
    auto it = mt().menus.find(h);
    return it == mt().menus.end() ? nullptr : &it->second;
}

HMENU new_menu(bool popup) {
    const HMENU h = mt().next++;
    // Indexing the map is what creates the empty menu under the new handle.
    mt().menus[h].popup = popup;
    return h;
}

// Finds an item by command (searching submenus) or by position. Answers the menu holding it and
// its position.
bool locate(HMENU menu, UINT item, UINT flags, HMENU& holder, int& pos) {
    Menu* m = find_menu(menu);
    if (!m) return false;
    // By position just this menu is looked at, with no search of submenus. Position 3 in a menu of
    // 3 items fails.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return false;
        holder = menu;
        pos = static_cast<int>(item);
        return true;
    }
    // The menu's own commands come before those of submenus, so when an id occurs twice the one
    // nearest the top wins. Separators are passed over because they carry id 0 and would otherwise
    // answer a search for command 0.
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            holder = menu;
            pos = static_cast<int>(i);
            return true;
        }
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const HMENU sub = m->items[i].popup;
        // The recursion writes holder and pos itself, so on success they name the submenu and the
        // place in it, not this menu.
        if ((m->items[i].flags & MF_POPUP) && sub && locate(sub, item, flags, holder, pos)) return true;
    }
    // A popup item can be addressed by its submenu handle.
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if ((m->items[i].flags & MF_POPUP) && m->items[i].popup == item) {
            holder = menu;
            pos = static_cast<int>(i);
            return true;
        }
    return false;
}

// The item that locate() finds, or null.
MenuItem* find_item(HMENU menu, UINT item, UINT flags) {
    HMENU holder = 0;
    int pos = 0;
    if (!locate(menu, item, flags, holder, pos)) return nullptr;
    // The pointer goes into the item vector, so it is good until items are added to or removed
    // from that menu.
    return &find_menu(holder)->items[static_cast<std::size_t>(pos)];
}

MenuItem make_item(UINT flags, UINT_PTR id, LPCSTR item) {
    MenuItem it;
    it.flags = flags & ~(MF_BYPOSITION | MF_APPEND | MF_DELETE | MF_CHANGE | MF_REMOVE | MF_INSERT);
    it.id = id;
    // For a popup item the id argument is the submenu's handle; it is kept both as id and as
    // popup.
    if (flags & MF_POPUP) it.popup = static_cast<HMENU>(id);
    if (flags & MF_BITMAP) {
        // With MF_BITMAP the text argument is a bitmap handle in pointer form, so it must not be
        // read as a string.
        it.bitmap = static_cast<HBITMAP>(reinterpret_cast<std::uintptr_t>(item));
    } else if (!(flags & MF_SEPARATOR) && !(flags & MF_OWNERDRAW) && item) {
        it.text = item;
    }
    if (flags & MF_SEPARATOR) it.id = 0;
    if (it.popup)
        if (Menu* sub = find_menu(it.popup)) sub->popup = true;
    return it;
}

// Builds one level and calls itself for each popup entry. The cursor p is shared by reference, so
// when a nested call returns it stands just past that submenu's last entry. For File (popup),
// Open, Exit with MF_END, Help with MF_END, the nested call takes Open and Exit, and the outer
// level goes on at Help and ends there.
HMENU build_from_template(const MenuTemplateItem*& p, bool popup) {
    const HMENU h = new_menu(popup);
    for (;;) {
        const MenuTemplateItem& t = *p++;
        // Saved before the recursion, because MF_END on a popup entry closes the level that holds
        // the popup, not the submenu whose entries follow.
        const bool last = t.flags & MF_END;
        const UINT flags = t.flags & ~MF_END;
        if (flags & MF_POPUP) {
            const HMENU sub = build_from_template(p, true);
            // t still refers to the popup's own entry here, although p has moved past the whole
            // submenu.
            find_menu(h)->items.push_back(make_item(flags, sub, t.text));
        } else if ((flags & MF_SEPARATOR) || (!t.text && t.id == 0)) {
            find_menu(h)->items.push_back(make_item(flags | MF_SEPARATOR, 0, nullptr));
        } else {
            find_menu(h)->items.push_back(make_item(flags, t.id, t.text));
        }
        if (last) break;
    }
    return h;
}

// The grayed states come from the window's style at the moment of building. A plain window with
// WS_THICKFRAME, neither minimised nor maximised, gets Restore grayed and Move and Size enabled.
HMENU default_system_menu(const Window& w) {
    const HMENU m = new_menu(true);
    auto add = [&](UINT flags, UINT_PTR id, const char* text) { find_menu(m)->items.push_back(make_item(flags, id, text)); };
    const bool child = w.style & WS_CHILD;
    add(MF_STRING | ((w.style & (WS_MINIMIZE | WS_MAXIMIZE)) ? 0 : MF_GRAYED), SC_RESTORE, "&Restore");
    add(MF_STRING | (w.style & WS_MAXIMIZE ? MF_GRAYED : 0), SC_MOVE, "&Move");
    add(MF_STRING | ((w.style & WS_THICKFRAME) && !(w.style & (WS_MINIMIZE | WS_MAXIMIZE)) ? 0 : MF_GRAYED), SC_SIZE, "&Size");
    if (w.style & WS_MINIMIZEBOX) add(MF_STRING | (w.style & WS_MINIMIZE ? MF_GRAYED : 0), SC_MINIMIZE, "Mi&nimize");
    if (w.style & WS_MAXIMIZEBOX) add(MF_STRING | (w.style & WS_MAXIMIZE ? MF_GRAYED : 0), SC_MAXIMIZE, "Ma&ximize");
    add(MF_SEPARATOR, 0, nullptr);
    add(MF_STRING, SC_CLOSE, child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    // A child window gets the Ctrl shortcuts and an item to go to the next window.
    if (child) {
        add(MF_SEPARATOR, 0, nullptr);
        add(MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    return m;
}

}  // namespace

namespace user {

void menu_reset() {
    // The handle counters are left as they are, so a handle from before the reset does not come to
    // name a menu made after it.
    mt().menus.clear();
    mt().accels.clear();
}

// Answers the chain of menus and positions from root down to the command. If the command is the
// first item of the menu's second popup, path becomes {root, 1}, {submenu, 0}. On failure path is
// left untouched. Unlike locate, it does not match a popup item by its submenu handle.
bool menu_find_path(HMENU root, UINT id, std::vector<std::pair<HMENU, int>>& path) {
    Menu* m = find_menu(root);
    if (!m) return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == id) {
            path.assign(1, {root, static_cast<int>(i)});
            return true;
        }
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.flags & MF_POPUP) || !it.popup) continue;
        // Each submenu is searched into a list of its own, which is joined behind this level's
        // step only on success.
        std::vector<std::pair<HMENU, int>> sub;
        if (menu_find_path(it.popup, id, sub)) {
            path.clear();
            path.emplace_back(root, static_cast<int>(i));
            path.insert(path.end(), sub.begin(), sub.end());
            return true;
        }
    }
    return false;
}

bool menu_item_enabled(HMENU menu, UINT id) {
    const MenuItem* it = find_item(menu, id, MF_BYCOMMAND);
    // A command that is not found counts as disabled. Just the item's own flags are tested, not
    // those of the popups above it.
    return it && !(it->flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace user

// ---- Public functions -----------------------------------------------------------------------------

HMENU CreateMenu() { return new_menu(false); }
HMENU CreatePopupMenu() { return new_menu(true); }

BOOL DestroyMenu(HMENU menu) {
    Menu* m = find_menu(menu);
    if (!m) return FALSE;
    // The submenu handles are copied out because erasing the menu destroys its items. Erasing
    // before the recursion also ends it when a menu is reachable from itself: the second visit
    // finds no menu and answers FALSE.
    std::vector<HMENU> subs;
    for (auto& it : m->items)
        if ((it.flags & MF_POPUP) && it.popup) subs.push_back(it.popup);
    mt().menus.erase(menu);
    for (HMENU s : subs) DestroyMenu(s);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return find_menu(menu) != nullptr; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item) {
    Menu* m = find_menu(menu);
    if (!m) return FALSE;
    MenuItem it = make_item(flags, id, item);
    if ((m = find_menu(menu)) == nullptr) return FALSE;
    m->items.push_back(std::move(it));
    return TRUE;
}

// Inserts before the item found. By command that item may sit in a submenu, and the new item then
// goes into that submenu. When the place cannot be found the item is appended to the menu given.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item) {
    Menu* m = find_menu(menu);
    if (!m) return FALSE;
    HMENU holder = menu;
    int pos = 0;
    if (flags & MF_BYPOSITION) {
        // Position -1 and positions at or past the end mean append: with 3 items, position 2
        // inserts before the last and position 3 appends.
        if (position == static_cast<UINT>(-1) || position >= m->items.size()) return AppendMenuA(menu, flags, id, item);
        pos = static_cast<int>(position);
    } else if (!locate(menu, position, MF_BYCOMMAND, holder, pos)) {
        return AppendMenuA(menu, flags, id, item);
    }
    MenuItem it = make_item(flags, id, item);
    Menu* h = find_menu(holder);
    h->items.insert(h->items.begin() + pos, std::move(it));
    return TRUE;
}

// Replaces the whole item, so checks and grayed states not given again in flags are lost.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item) {
    HMENU holder = 0;
    int pos = 0;
    if (!locate(menu, position, flags & MF_BYPOSITION, holder, pos)) return FALSE;
    MenuItem it = make_item(flags, id, item);
    MenuItem& old = find_menu(holder)->items[static_cast<std::size_t>(pos)];
    // The replaced submenu is destroyed with its item, unless the new item carries the same handle
    // and still needs it.
    if ((old.flags & MF_POPUP) && old.popup && old.popup != it.popup) DestroyMenu(old.popup);
    find_menu(holder)->items[static_cast<std::size_t>(pos)] = std::move(it);
    return TRUE;
}

// Takes the item out but leaves a submenu alive, so the caller can use its handle again;
// DeleteMenu destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    HMENU holder = 0;
    int pos = 0;
    if (!locate(menu, position, flags & MF_BYPOSITION, holder, pos)) return FALSE;
    auto& items = find_menu(holder)->items;
    items.erase(items.begin() + pos);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    HMENU holder = 0;
    int pos = 0;
    if (!locate(menu, position, flags & MF_BYPOSITION, holder, pos)) return FALSE;
    auto& items = find_menu(holder)->items;
    // A copy, because the erase below ends the item's life and the submenu handle is needed after
    // it.
    const MenuItem it = items[static_cast<std::size_t>(pos)];
    items.erase(items.begin() + pos);
    if ((it.flags & MF_POPUP) && it.popup) DestroyMenu(it.popup);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = find_menu(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return 0;
    const MenuItem& it = m->items[static_cast<std::size_t>(position)];
    return (it.flags & MF_POPUP) ? it.popup : 0;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = find_menu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = find_menu(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return 0xFFFFFFFFu;
    const MenuItem& it = m->items[static_cast<std::size_t>(position)];
    // A popup has no command id, so it gives the same answer as a bad position.
    if (it.flags & MF_POPUP) return 0xFFFFFFFFu;
    return static_cast<UINT>(it.id);
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    // Emptied first, so a caller that ignores a result of 0 still reads a terminated string.
    if (buffer && size > 0) buffer[0] = 0;
    const MenuItem* found = find_item(menu, item, flags & MF_BYPOSITION);
    if (!found) return 0;
    const std::string& text = found->text;
    // Without a usable buffer the answer is the full length, which lets a caller measure before
    // allocating.
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    // One byte is kept for the terminator: "Open" into a buffer of 3 gives "Op" and the result 2.
    const int n = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const MenuItem* it = find_item(menu, item, flags & MF_BYPOSITION);
    if (!it) return 0xFFFFFFFFu;
    const UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_POPUP | MF_SEPARATOR |
                                    MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_OWNERDRAW | MF_DEFAULT);
    if (it->flags & MF_POPUP) {
        const int count = GetMenuItemCount(it->popup);
        // For a popup the item count goes above the low byte of state bits: an enabled popup
        // (0x10) with 3 items gives 0x310. A submenu handle that no longer names a menu counts -1,
        // which is raised to 0.
        return (state & 0xFF) | (static_cast<UINT>(std::max(count, 0)) << 8);
    }
    return state;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find_item(menu, item, flags & MF_BYPOSITION);
    if (!it) return 0xFFFFFFFFu;
    const DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    // The answer is the state before the change: MF_CHECKED or 0.
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find_item(menu, item, flags & MF_BYPOSITION);
    // -1 marks a missing item, since 0 already means that the item was enabled.
    if (!it) return -1;
    const BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

// Checks one item of the range first to last and clears the others; numbers without an item are
// passed over. The result tells whether check itself was found.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool found = false;
    for (UINT i = first; i <= last; ++i) {
        MenuItem* it = find_item(menu, i, flags & MF_BYPOSITION);
        if (!it) continue;
        if (i == check) {
            it->flags |= MF_CHECKED;
            found = true;
        } else {
            it->flags &= ~MF_CHECKED;
        }
        // Leaves before i can wrap: with last at 0xFFFFFFFF the loop condition alone would hold
        // for any i.
        if (i == last) break;
    }
    return found;
}

BOOL HiliteMenuItem(HWND, HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find_item(menu, item, flags & MF_BYPOSITION);
    if (!it) return FALSE;
    it->flags = (it->flags & ~MF_HILITE) | (flags & MF_HILITE);
    return TRUE;
}

HMENU GetMenu(HWND window) {
    Window* w = find_window(window);
    return (w && !(w->style & WS_CHILD)) ? w->menu : 0;
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT item, RECT* rect) {
    Window* w = find_window(window);
    // Serves the window's own menu bar only; a popup or another menu answers FALSE.
    if (!rect || !w || !menu || GetMenu(window) != menu) return FALSE;
    const HDC dc = GetWindowDC(window);
    const std::vector<RECT> items = menu_bar_item_rects(*w, dc);
    ReleaseDC(window, dc);
    if (item >= items.size() || IsRectEmpty(&items[item])) return FALSE;
    RECT wr;
    GetWindowRect(window, &wr);
    *rect = items[item];
    // The bar's rectangles are relative to the window's corner. With the window at (100, 50), an
    // item at left 4 and top 23 ends up at 104, 73.
    OffsetRect(rect, wr.left, wr.top);
    return TRUE;
}

BOOL SetMenu(HWND window, HMENU menu) {
    Window* w = find_window(window);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    if (menu && !find_menu(menu)) return FALSE;
    // Only going from no menu to a menu, or back, changes the frame's size; swapping one menu for
    // another just sets the frame flag, as DrawMenuBar does. The old menu is not destroyed here.
    const bool had = w->menu != 0;
    w->menu = menu;
    if (had != (menu != 0)) {
        // The client area changes size with the menu bar.
        SetWindowPos(window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else if ((w = find_window(window))) {
        w->frame = true;
    }
    return TRUE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
    Window* w = find_window(window);
    if (!w) return 0;
    // Reverting throws the window's own copy away and answers 0. The next call without revert
    // builds a new one from the style of that time.
    if (revert) {
        if (w->sys_menu) DestroyMenu(w->sys_menu);
        w->sys_menu = 0;
        return 0;
    }
    if (!w->sys_menu) w->sys_menu = default_system_menu(*w);
    return w->sys_menu;
}

BOOL DrawMenuBar(HWND window) {
    Window* w = find_window(window);
    if (!w) return FALSE;
    w->frame = true;
    return TRUE;
}

// Has two ways to get a pick: a nested loop when a person is at the desktop, or the next script
// command. In both, TPM_RETURNCMD hands the id back to the caller and otherwise it is posted to
// the owner as WM_COMMAND.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!find_menu(menu) || !find_window(owner)) return FALSE;
    if (!script_active() && backend().interactive()) {
        // A person picks from the menu on the desktop.
        const UINT chosen = menu_track_popup(menu, owner, POINT{x, y}, false, !(flags & TPM_NONOTIFY));
        if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
        if (chosen && find_window(owner)) post(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
        return TRUE;
    }
    // Sent before the script's command is checked, so the owner can still enable or add items that
    // the script is about to pick.
    if (!(flags & TPM_NONOTIFY)) {
        send(owner, WM_ENTERMENULOOP, TRUE);
        send(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu), 0);
    }
    ScriptCommand cmd;
    UINT chosen = 0;
    // The command is only peeked at until it proves to fit this menu. If the id is malformed,
    // absent or disabled, the command stays in the script and nothing is chosen.
    if (script_peek(cmd) && cmd.verb == "menu" && !cmd.args.empty()) {
        char* end = nullptr;
        // Base 0 accepts decimal, hex and octal: "0x10" gives 16. The test of end then refuses
        // trailing characters, as in "12a".
        const long id = std::strtol(cmd.args[0].c_str(), &end, 0);
        std::vector<std::pair<HMENU, int>> path;
        if (end && !*end && menu_find_path(menu, static_cast<UINT>(id), path) &&
            menu_item_enabled(menu, static_cast<UINT>(id))) {
            script_next(cmd);
            chosen = static_cast<UINT>(id);
        }
    } else if (script_peek(cmd) && cmd.verb == "key" && !cmd.args.empty() &&
               (lower_ascii(cmd.args[0]) == "esc" || lower_ascii(cmd.args[0]) == "escape")) {
        // Esc uses up the command and leaves chosen at 0, which closes the menu without a pick.
        script_next(cmd);
    }
    if (!(flags & TPM_NONOTIFY)) {
        send(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        send(owner, WM_EXITMENULOOP, TRUE);
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    // The owner is looked up again because the messages sent above may have destroyed it.
    if (chosen && find_window(owner)) post(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}

// The table must close each level with MF_END, since that mark is what stops the walk. The result
// is made as a menu bar, not a popup.
HMENU LoadMenuIndirectA(const MenuTemplateItem* items) {
    if (!items) return 0;
    const MenuTemplateItem* p = items;
    return build_from_template(p, false);
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    const HRSRC r = FindResourceA(instance, name, RT_MENU);
    if (!r) return 0;
    const HGLOBAL g = LoadResource(instance, r);
    const void* data = g ? LockResource(g) : nullptr;
    if (!data || SizeofResource(instance, r) < sizeof(MenuTemplateItem)) return 0;
    return LoadMenuIndirectA(static_cast<const MenuTemplateItem*>(data));
}

// ---- Accelerators ----------------------------------------------------------------------------------

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    if (!entries || count <= 0) return 0;
    const HACCEL h = mt().next_accel++;
    auto& a = mt().accels[h];
    a.entries.assign(entries, entries + count);
    // The end mark belongs to the resource form. The vector knows its own length, so the mark is
    // dropped and copies handed out do not carry it.
    for (auto& e : a.entries) e.fVirt &= static_cast<BYTE>(~FLASTACCEL);
    return h;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return mt().accels.erase(table) ? TRUE : FALSE; }

int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int count) {
    auto it = mt().accels.find(table);
    if (it == mt().accels.end()) return 0;
    const int n = static_cast<int>(it->second.entries.size());
    // Without an output array the answer is the number of entries, so a caller can size one first.
    if (!out) return n;
    const int m = std::min(n, count);
    std::copy_n(it->second.entries.begin(), m, out);
    return m;
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    const HRSRC r = FindResourceA(instance, name, RT_ACCELERATOR);
    if (!r) return 0;
    const HGLOBAL g = LoadResource(instance, r);
    const auto* data = g ? static_cast<const ACCEL*>(LockResource(g)) : nullptr;
    const std::size_t max = SizeofResource(instance, r) / sizeof(ACCEL);
    if (!data || max == 0) return 0;
    std::size_t n = 0;
    // Counts entries up to and including the one marked FLASTACCEL, but no more than the resource
    // holds. With room for 5 and the mark on the third, n is 3.
    while (n < max) {
        if (data[n++].fVirt & FLASTACCEL) break;
    }
    return CreateAcceleratorTableA(data, static_cast<int>(n));
}

// Answers 1 when the message matched an entry and is used up, even if no command was sent, so the
// caller should not translate or dispatch it further.
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg) {
    if (!msg || !find_window(window)) return 0;
    auto it = mt().accels.find(table);
    if (it == mt().accels.end()) return 0;
    const UINT m = msg->message;
    const bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    const bool chr = m == WM_CHAR || m == WM_SYSCHAR;
    if (!key && !chr) return 0;
    const bool shift = key_down(VK_SHIFT), ctrl = key_down(VK_CONTROL);
    // Bit 29 of lParam is the context code, set when Alt was down as the key message was made.
    const bool alt = key_down(VK_MENU) || (msg->lParam & (1 << 29));
    for (const ACCEL& a : it->second.entries) {
        if (a.fVirt & FVIRTKEY) {
            if (!key || a.key != static_cast<WORD>(msg->wParam)) continue;
            // All three modifiers must match exactly: an entry for Ctrl+S fits S with Ctrl down,
            // but not Ctrl+Shift+S.
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            // A character entry is compared with the character itself, which already reflects
            // Shift and Ctrl, so just Alt is tested.
            if (!chr || a.key != static_cast<WORD>(msg->wParam)) continue;
            if (((a.fVirt & FALT) != 0) != alt) continue;
        }
        // A command of the menu: the menu is initialised first and a disabled item sends nothing.
        Window* w = find_window(window);
        const HMENU bar = (w && !(w->style & WS_CHILD)) ? w->menu : 0;
        std::vector<std::pair<HMENU, int>> path;
        const HMENU sys = (w && w->sys_menu) ? w->sys_menu : 0;
        if (bar && menu_find_path(bar, a.cmd, path)) {
            send(window, WM_INITMENU, static_cast<WPARAM>(bar));
            // The last step of the path is the command, so each step before it is a popup to
            // announce. For {bar, 0}, {submenu, 2} one message goes out, for the popup at position
            // 0.
            for (std::size_t k = 0; k + 1 < path.size(); ++k)
                send(window, WM_INITMENUPOPUP, static_cast<WPARAM>(GetSubMenu(path[k].first, path[k].second)),
                     MAKELPARAM(static_cast<WORD>(path[k].second), FALSE));
            // Tested after the messages above, because the owner may enable or gray the item while
            // handling them.
            if (!menu_item_enabled(bar, a.cmd)) return 1;
        } else if (sys && menu_find_path(sys, a.cmd, path)) {
            // Reached when the bar lacks the command and the window already has a system menu of
            // its own.
            send(window, WM_SYSCOMMAND, a.cmd, 0);
            return 1;
        }
        // The 1 in the high word tells the window that the command came from an accelerator; menu
        // picks carry 0.
        if (find_window(window)) send(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
