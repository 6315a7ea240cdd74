// Window classes, the window table, creation and destruction, window words, texts, relations.
#include <algorithm>
#include <cstring>

#include "platform/kernel/display.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

namespace user {

namespace {

// The whole mutable state of window management, reached through tables(). Classes, windows and the
// desktop sit behind unique_ptr, so their addresses stay fixed while the containers grow;
// Window::cls and the pointers that find_window hands out depend on that.
struct Tables {
    std::vector<std::unique_ptr<WindowClass>> classes;
    // Atoms count up from 0xC000 and so fit in 16 bits, which lets find_class take an atom cast to
    // a name pointer and tell it from a text by IS_INTRESOURCE.
    ATOM next_atom = 0xC000;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    // Windows that release_window took out of the table. They stay allocated until
    // free_dead_windows, so a Window pointer held across a send still points at an object after a
    // handler destroyed that window.
    std::vector<std::unique_ptr<Window>> dead;
    // Counts up and is not put back by platform_user_reset, so a stale handle from before a reset
    // does not name a window created after it.
    HWND next_handle = 0x1000;
    std::unique_ptr<Window> desk;
    // Number of default positions handed out so far; create_window takes it modulo 8 to stagger
    // overlapped windows.
    int cascade = 0;
};

// Never destroyed: a program may end (normally, or with exit code 3 from deep inside a message
// loop) while windows still exist, and their states release GDI objects whose table may already
// be gone by then.
Tables& tables() {
    static Tables& t = *new Tables;
    return t;
}

// Lies below the first value of next_handle, so it cannot collide with a created window. The
// desktop is not in the window table: find_window answers null for this handle, and code that
// accepts the desktop must call find_window_or_desktop.
constexpr HWND kDesktopHandle = 0x0010;

// Runs on each desktop() call, so a change of the display configuration shows up in the desktop's
// rectangle without any notification.
void sync_desktop_rect(Window& d) {
    const DisplayConfig& c = platform_display_config();
    d.rect = {0, 0, c.width, c.height};
}

// The sign is tested before the cast, since a negative offset would turn into a huge unsigned one.
// The word must fit as a whole: with 8 extra bytes, offset 4 and size 4 pass (4 + 4 <= 8), offset
// 4 and size 8 do not (12 > 8).
bool valid_word(const std::vector<BYTE>& extra, int offset, std::size_t size) {
    return offset >= 0 && static_cast<std::size_t>(offset) + size <= extra.size();
}

// A word of a window's or class's extra bytes; 0 for one that does not lie inside them.
template <class T>
T get_extra(const std::vector<BYTE>& extra, int offset) {
    T v{};
    // Copied with memcpy because the offset may be any byte position, and a direct read through a
    // cast pointer would need an aligned address.
    if (valid_word(extra, offset, sizeof(T))) std::memcpy(&v, extra.data() + offset, sizeof(T));
    return v;
}

// Sets a word of the extra bytes; answers the old value (0, and nothing set, outside them).
template <class T>
T set_extra(std::vector<BYTE>& extra, int offset, T value) {
    if (!valid_word(extra, offset, sizeof(T))) return 0;
    const T old = get_extra<T>(extra, offset);
    std::memcpy(extra.data() + offset, &value, sizeof(T));
    return old;
}

}  // namespace

// ---- Texts ----------------------------------------------------------------------------------

std::string lower_ascii(std::string s) {
    // Only A to Z change; bytes above 127 are left alone, so accented letters in class and
    // property names compare by case.
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool equal_nocase(const std::string& a, const std::string& b) { return lower_ascii(a) == lower_ascii(b); }

// Brings both forms of a Win32 name to one string: a text stays as it is, a number cast to a
// pointer becomes "#" and its digits, so 5 gives "#5". Null gives an empty string. The number must
// be recognised before the pointer is read as text, because it is no valid address.
std::string name_of(LPCSTR name_or_id) {
    if (!name_or_id) return {};
    if (IS_INTRESOURCE(name_or_id))
        return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name_or_id));
    return name_or_id;
}

// Answers the upper-case character after the first single '&', or 0 for none. "Save && E&xit"
// gives 'X': the doubled '&' stands for a literal one and is stepped over as a pair. A lone '&' at
// the very end is ignored because the loop needs a character after it.
int mnemonic_of(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        char c = text[i + 1];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return static_cast<unsigned char>(c);
    }
    return 0;
}

// Searches round the list starting just after current, so repeated presses of one mnemonic walk
// through all items that share it. With count 4, current 1 and matches at 1 and 3, the order tried
// is 2, 3, 0, 1: the answer is 3 and found is 2. The current item comes last and is answered only
// when it is the sole match. No match, or a count of 0, gives -1.
int next_mnemonic_match(int count, int current, const std::function<bool(int)>& matches, int& found) {
    found = 0;
    int next = -1;
    // A current item outside the list becomes -1, so that the first index tried is (-1 + 1) %
    // count = 0.
    const int from = current < 0 || current >= count ? -1 : current;
    for (int k = 1; k <= count; ++k) {
        const int index = (from + k) % count;
        if (!matches(index)) continue;
        // Counting goes on after the first hit, since the caller gets the number of matches as
        // well as the next one.
        if (found++ == 0) next = index;
    }
    return next;
}

// ---- The window table -----------------------------------------------------------------------

Window& desktop() {
    // Built on first use. The desktop is an ordinary Window whose children list holds the
    // top-level windows, front first in z-order, but it has neither a class nor a surface of its
    // own here.
    auto& t = tables();
    if (!t.desk) {
        t.desk = std::make_unique<Window>();
        t.desk->handle = kDesktopHandle;
        t.desk->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
    }
    sync_desktop_rect(*t.desk);
    return *t.desk;
}

// The one test of whether a handle is still alive. After any send, look the handle up again here
// before going on with the window, because its procedure may have destroyed it.
Window* find_window(HWND handle) {
    if (handle == 0) return nullptr;
    auto& t = tables();
    auto it = t.windows.find(handle);
    return it == t.windows.end() ? nullptr : it->second.get();
}

Window* find_window_or_desktop(HWND handle) {
    if (handle == kDesktopHandle) return &desktop();
    return find_window(handle);
}

// Decided by the parent link and not by the style: a WS_CHILD window created directly on the
// desktop counts as top-level too and gets a surface.
bool is_top_level(const Window& w) { return w.parent == kDesktopHandle; }

// Climbs the parent links until the window below the desktop is reached. Gives null for an unknown
// handle and for the desktop itself, as neither is in the table.
Window* top_level_of(HWND handle) {
    Window* w = find_window(handle);
    while (w && !is_top_level(*w)) w = find_window(w->parent);
    return w;
}

// Ends the life of the Window objects kept in dead, along with the state they own. Call it only
// where no caller further up still holds a pointer or reference to a destroyed window.
void free_dead_windows() { tables().dead.clear(); }

// The front of a siblings list is the top of the z-order. An ordinary top-level window goes below
// the topmost ones: into [T1, T2, A], where T1 and T2 have WS_EX_TOPMOST, it is inserted before A.
// A topmost window, or one that is not top-level, goes to the very front.
void insert_on_top(std::vector<HWND>& siblings, const Window& w) {
    auto at = siblings.begin();
    if (is_top_level(w) && !(w.ex_style & WS_EX_TOPMOST))
        at = std::find_if(siblings.begin(), siblings.end(), [](HWND h) {
            const Window* o = find_window(h);
            // A handle without a window also ends the search, so a stale entry cannot be
            // dereferenced.
            return !o || !(o->ex_style & WS_EX_TOPMOST);
        });
    siblings.insert(at, w.handle);
}

// ---- Non-client layout ----------------------------------------------------------------------

int caption_height(const Window& w) { return (w.style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0; }

// Child windows have no menu bar; create_window stores their menu argument as the control id
// instead. The height is a fixed single row, however many titles the menu has.
int menu_bar_height(const Window& w) { return (!(w.style & WS_CHILD) && w.menu) ? 19 : 0; }

// The widest frame wins, so the order of the tests matters. WS_CAPTION contains the WS_DLGFRAME
// bit, so a captioned window without WS_THICKFRAME gets 3 and not the 1 of WS_BORDER.
int frame_width(const Window& w) {
    if (w.style & WS_THICKFRAME) return 4;
    if ((w.style & WS_DLGFRAME) || (w.ex_style & WS_EX_DLGMODALFRAME)) return 3;
    return (w.style & WS_BORDER) ? 1 : 0;
}

// Distances from the window rectangle to the client area on each side; client_rect and the origin
// functions below all build on it, so sizes and positions agree. For example WS_THICKFRAME with
// WS_EX_CLIENTEDGE gives 4 + 2 = 6 on every side, and WS_VSCROLL makes the right side 22. A
// minimised window has no insets at all.
Insets client_insets(const Window& w) {
    Insets in;
    if (w.style & WS_MINIMIZE) return in;
    int border = frame_width(w);
    if (w.ex_style & WS_EX_CLIENTEDGE) border += 2;
    if (w.ex_style & WS_EX_STATICEDGE) border += 1;
    in.left = in.right = in.top = in.bottom = border;
    in.top += caption_height(w) + menu_bar_height(w);
    if (w.style & WS_VSCROLL) in.right += 16;
    if (w.style & WS_HSCROLL) in.bottom += 16;
    // A window too small for its frame has an empty client area.
    const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    // With left 6 and right 22 in a window 10 wide, right shrinks to 4 and the client width is 0.
    // The left inset is not reduced, so a window narrower than that still needs the clamp in
    // client_rect.
    if (in.left + in.right > width) in.right = std::max(0, width - in.left);
    if (in.top + in.bottom > height) in.bottom = std::max(0, height - in.top);
    return in;
}

// The client area in its own coordinates, so left and top are 0 and right and bottom are width and
// height, never negative.
RECT client_rect(const Window& w) {
    const Insets in = client_insets(w);
    const int width = w.rect.right - w.rect.left - in.left - in.right;
    const int height = w.rect.bottom - w.rect.top - in.top - in.bottom;
    return {0, 0, std::max(0, width), std::max(0, height)};
}

// A window's rect is relative to its parent's client area, so this and client_origin_screen call
// each other up the tree until the desktop ends it at 0, 0. For a parent at 100, 50 with insets of
// 4 left and 23 top, a child at 10, 10 lands at 114, 83. A missing parent counts as 0, 0.
POINT window_origin_screen(const Window& w) {
    if (w.handle == kDesktopHandle) return {0, 0};
    Window* p = find_window_or_desktop(w.parent);
    POINT base = p ? client_origin_screen(*p) : POINT{0, 0};
    return {base.x + w.rect.left, base.y + w.rect.top};
}

POINT client_origin_screen(const Window& w) {
    if (w.handle == kDesktopHandle) return {0, 0};
    const POINT o = window_origin_screen(w);
    const Insets in = client_insets(w);
    return {o.x + in.left, o.y + in.top};
}

// A surface covers its whole top-level window, frame included, with its origin at that window's
// corner. Subtracting the top-level window's screen origin therefore turns screen positions into
// surface positions; the top-level window itself gives 0, 0.
POINT window_origin_in_surface(const Window& w) {
    const Window* top = top_level_of(w.handle);
    if (!top) return {0, 0};
    const POINT a = window_origin_screen(w), b = window_origin_screen(*top);
    return {a.x - b.x, a.y - b.y};
}

// Subtracts the window origin of the top-level window, not its client origin. For the top-level
// window itself the result is thus its left and top insets.
POINT client_origin_in_surface(const Window& w) {
    const Window* top = top_level_of(w.handle);
    if (!top) return {0, 0};
    const POINT a = client_origin_screen(w), b = window_origin_screen(*top);
    return {a.x - b.x, a.y - b.y};
}

// Children draw into the surface of their top-level window, so anything drawn for one must be
// shifted by the two functions above.
gdi::Surface* surface_of(const Window& w) {
    const Window* top = top_level_of(w.handle);
    return top ? backend().surface(top->handle) : nullptr;
}

// ---- Classes --------------------------------------------------------------------------------

WindowClass* find_class(LPCSTR name_or_atom) {
    if (!name_or_atom) return nullptr;
    // System classes are registered before the lookup, so a program can create a standard control
    // without having registered anything first.
    register_system_classes();
    auto& t = tables();
    // An atom identifies one class whichever kind it is, as both kinds draw from the same counter;
    // only a lookup by name needs the order of preference below.
    if (IS_INTRESOURCE(name_or_atom)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name_or_atom));
        for (auto& c : t.classes)
            if (c->atom == atom) return c.get();
        return nullptr;
    }
    const std::string name = lower_ascii(name_or_atom);
    // The program's classes first, then the system's.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& c : t.classes)
            if (c->system == (pass == 1) && lower_ascii(c->name) == name) return c.get();
    return nullptr;
}

// Compares the class name without regard to case; a handle without a window answers false.
bool class_is(HWND handle, const char* name) {
    Window* w = find_window(handle);
    return w && w->cls && equal_nocase(w->cls->name, name);
}

// A class's menu name: a number as given, a text as the class's own copy.
void set_menu_name(WindowClass& c, LPCSTR name) {
    if (name && !IS_INTRESOURCE(name)) {
        // menu_name points into the class's own string, so the caller's buffer may go away
        // afterwards. The WindowClass must stay where it is for this, as a moved short string
        // would leave the pointer behind.
        c.menu_name_text = name;
        c.menu_name = c.menu_name_text.c_str();
    } else {
        c.menu_name = name;
    }
}

// Answers the new atom, or 0 when the class is refused: no name, no procedure, negative extra
// sizes, a number in place of a name, or a name already taken. It does not register the system
// classes itself, which the public functions do before they call it.
ATOM register_class(const WNDCLASSEXA& wc, bool system) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) return 0;
    if (IS_INTRESOURCE(wc.lpszClassName)) return 0;
    auto& t = tables();
    const std::string name = lower_ascii(wc.lpszClassName);
    // Names are compared only within one kind. A program may therefore register a class with a
    // system class's name, and find_class then prefers the program's.
    for (auto& c : t.classes)
        if (c->system == system && lower_ascii(c->name) == name) return 0;  // already registered
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    c->atom = t.next_atom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->cls_extra = wc.cbClsExtra;
    c->wnd_extra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->icon_small = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    set_menu_name(*c, wc.lpszMenuName);
    // The class extra bytes start as zero and are shared by all windows of the class; the window
    // extra bytes are allocated for each window in create_window.
    c->extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    c->system = system;
    const ATOM atom = c->atom;
    t.classes.push_back(std::move(c));
    return atom;
}

// Fields not given here stay zero: a system class has no icon, no menu, no module and no class
// extra bytes.
ATOM register_system_class(const char* name, WNDPROC proc, UINT style, int wnd_extra, HCURSOR cursor,
                           HBRUSH background) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = wnd_extra;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return register_class(wc, true);
}

// ---- Creation -------------------------------------------------------------------------------

namespace {

// w.parent must already name the parent, because is_top_level reads it to choose between the two
// orders.
void link_child(Window& parent, Window& w) {
    if (is_top_level(w))
        insert_on_top(parent.children, w);
    else
        // Child windows follow their older siblings: the z-order of a dialog's controls is the
        // order of its template, which is also its tab order.
        parent.children.push_back(w.handle);
}

// WM_PARENTNOTIFY of a child's creation or destruction to its parent and on up through the
// ancestors that are children themselves, unless a window on the way asks for none. Answers
// whether any was sent.
bool notify_parents(const Window& child, UINT event) {
    // Reads the child before anything is sent. The message carries the event in the low word and
    // the control id in the high word of wParam, with the child's handle in lParam.
    if (!(child.style & WS_CHILD) || (child.ex_style & WS_EX_NOPARENTNOTIFY)) return false;
    const HWND handle = child.handle;
    const WPARAM wp = MAKEWPARAM(event, static_cast<WORD>(child.id));
    // Goes on upwards only while the window just notified is itself a child, so a top-level window
    // is the last one told and owners are not.
    for (Window* pw = find_window(child.parent); pw; pw = (pw->style & WS_CHILD) ? find_window(pw->parent) : nullptr) {
        send(pw->handle, WM_PARENTNOTIFY, wp, static_cast<LPARAM>(handle));
        // A parent with WS_EX_NOPARENTNOTIFY still receives the message; the bit only stops it
        // from travelling further up.
        if (pw->ex_style & WS_EX_NOPARENTNOTIFY) break;
    }
    return true;
}

// Removes the handle from the parent's list only; the child's own parent field is left to the
// caller. A parent that no longer exists is no error.
void unlink_child(HWND parent, HWND child) {
    Window* p = find_window_or_desktop(parent);
    if (!p) return;
    auto& list = p->children;
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
}

}  // namespace

// Makes a window in a fixed order: find class and parent, settle style and size, enter it in the
// table, then send WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE and the parent notification, and show
// it last. Any of these messages can destroy the window, so its handle is looked up again after
// each, and the answer is 0 if it is gone. The window owns state from here on.
HWND create_window(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int cx,
                   int cy, HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param,
                   std::unique_ptr<WindowState> state) {
    WindowClass* cls = find_class(class_name);
    if (!cls) return 0;
    Window* parent_window = nullptr;
    HWND owner = 0;
    // The parent argument means two things: a child needs an existing parent or the desktop, while
    // for other windows it names the owner and the parent is the desktop.
    if (style & WS_CHILD) {
        parent_window = find_window_or_desktop(parent);
        if (!parent_window) return 0;
    } else {
        if (parent) {
            // An owner is a top-level window. When a control is passed, the window that contains
            // it becomes the owner.
            Window* top = top_level_of(parent);
            if (!top) return 0;
            owner = top->handle;
        }
        parent_window = &desktop();
    }
    // Overlapped windows always have a caption.
    if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    // WS_CHILD wins over WS_POPUP, so later tests can rely on the two bits not both being set.
    if (style & WS_CHILD) style &= ~WS_POPUP;

    const DisplayConfig& d = platform_display_config();
    if (x == CW_USEDEFAULT) {
        if (!(style & (WS_CHILD | WS_POPUP))) {
            auto& t = tables();
            // The step runs 0, 26, 52 up to 182 for the first eight windows, and the ninth starts
            // at 0 again. A default x also replaces y.
            const int step = 26 * (t.cascade++ % 8);
            x = step;
            y = step;
        } else {
            x = y = 0;
        }
    }
    // Must come before the clamp below, since CW_USEDEFAULT is itself a negative int and would
    // become 0. A default width replaces the height too: a display of 1024 by 768 gives 768 by
    // 576.
    if (cx == CW_USEDEFAULT) {
        if (!(style & (WS_CHILD | WS_POPUP))) {
            cx = d.width * 3 / 4;
            cy = d.height * 3 / 4;
        } else {
            cx = cy = 0;
        }
    }
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;

    auto& t = tables();
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.handle = t.next_handle++;
    w.cls = cls;
    w.parent = parent_window->handle;
    w.owner = owner;
    // The window starts hidden whatever the caller asked for; ShowWindow at the end does the
    // showing, after the creation messages.
    w.style = style & ~WS_VISIBLE;
    w.ex_style = ex_style;
    w.rect = {x, y, x + cx, y + cy};
    // Each window has its own copy of the class procedure, so subclassing one through GWLP_WNDPROC
    // leaves the others alone.
    w.proc = cls->proc;
    w.instance = instance;
    w.extra.assign(static_cast<std::size_t>(cls->wnd_extra), 0);
    w.state = std::move(state);
    if (style & WS_CHILD) {
        // For a child this argument is the control id, not a menu handle.
        w.id = static_cast<UINT_PTR>(menu_or_id);
    } else if (menu_or_id) {
        w.menu = menu_or_id;
    } else if (cls->menu_name) {
        // The class's menu is the fallback when no menu was given. It is loaded from the module
        // that registered the class, or from the window's module if the class has none.
        w.menu = LoadMenuA(cls->instance ? cls->instance : instance, cls->menu_name);
    }
    const HWND handle = w.handle;
    ++cls->windows;
    // In the table before the first message, so that functions called from WM_NCCREATE find the
    // handle. From here on the table owns the object and w is only a reference to it.
    t.windows.emplace(handle, std::move(owned));
    link_child(*parent_window, w);
    if (is_top_level(w)) {
        // The surface exists before the first message, as a handler may draw while the window is
        // being created.
        backend().create_surface(handle, cx, cy);
        backend().place(handle, POINT{w.rect.left, w.rect.top});
        if (title && !IS_INTRESOURCE(title)) backend().set_caption(handle, title);
    }

    // Gives the procedure the caller's view: parent is the argument as passed, not the resolved
    // owner, and style still has WS_VISIBLE although the window's own style does not. Position and
    // size are the settled ones, with the defaults replaced.
    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu_or_id;
    cs.hwndParent = parent;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;

    // A zero answer refuses the window. DestroyWindow is used even this early, because table
    // entry, parent link, surface and class count already exist and must be undone.
    if (!send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(handle);
        return 0;
    }
    if (!find_window(handle)) return 0;
    // Only -1 refuses here, unlike WM_NCCREATE; 0 means go on.
    if (send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    Window* created = find_window(handle);
    if (!created) return 0;
    {
        // The size sent is that of the client area, width in the low word and height in the high
        // word, not the size of the window.
        const RECT c = client_rect(*created);
        send(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
    }
    if ((created = find_window(handle)) == nullptr) return 0;
    {
        // The position sent is the client area's corner relative to the parent's client area,
        // hence the window position plus the left and top insets.
        const Insets in = client_insets(*created);
        send(handle, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(created->rect.left + in.left), static_cast<WORD>(created->rect.top + in.top)));
    }
    if ((created = find_window(handle)) == nullptr) return 0;
    notify_parents(*created, WM_CREATE);
    if (!find_window(handle)) return 0;
    if (style & WS_MAXIMIZE) {
        // The bit is cleared first so that ShowWindow starts from a window that is not yet
        // maximised. When both bits are given, maximising wins.
        find_window(handle)->style &= ~WS_MAXIMIZE;
        ShowWindow(handle, SW_SHOWMAXIMIZED);
    } else if (style & WS_MINIMIZE) {
        find_window(handle)->style &= ~WS_MINIMIZE;
        ShowWindow(handle, SW_SHOWMINIMIZED);
    } else if (style & WS_VISIBLE) {
        ShowWindow(handle, SW_SHOW);
    }
    // Showing sends messages too, so the window may have gone during that last step.
    return find_window(handle) ? handle : 0;
}

// ---- Destruction ----------------------------------------------------------------------------

namespace {

// WM_DESTROY goes from the top down: a parent hears it while its children still exist and can read
// their contents.
void send_destroy(HWND handle) {
    Window* w = find_window(handle);
    if (!w) return;
    w->destroying = true;
    send(handle, WM_DESTROY);
    w = find_window(handle);
    if (!w) return;
    // A copy, since the handlers may destroy or move children and so change the list during the
    // loop. Children gone by then are skipped by the lookup at the start of each call.
    const std::vector<HWND> kids = w->children;
    for (HWND k : kids) send_destroy(k);
}

// WM_NCDESTROY goes from the bottom up, so it is the last message of the teardown for each window,
// after those of its children.
void send_nc_destroy(HWND handle) {
    Window* w = find_window(handle);
    if (!w) return;
    const std::vector<HWND> kids = w->children;
    for (HWND k : kids) send_nc_destroy(k);
    send(handle, WM_NCDESTROY);
}

// Takes a window out of every table without sending it teardown messages itself. Children go
// first. Timers, caret, clipboard and queue then drop the handle while it can still be looked up,
// and the table entry is removed last.
void release_window(HWND handle) {
    auto& t = tables();
    Window* w = find_window(handle);
    if (!w) return;
    const std::vector<HWND> kids = w->children;
    for (HWND k : kids) release_window(k);
    timer_kill_window(handle);
    caret_window_gone(handle);
    clipboard_window_gone(handle);
    queue_window_gone(handle);
    // Only a window that is no child owns a menu bar, and that menu dies with it. A menu to be
    // kept must be taken off the window with SetMenu beforehand.
    if (!(w->style & WS_CHILD)) {
        if (w->menu) DestroyMenu(w->menu);
        w->menu = 0;
    }
    if (w->sys_menu) DestroyMenu(w->sys_menu);
    w->sys_menu = 0;
    if (is_top_level(*w)) backend().destroy_surface(handle);
    const HWND parent = w->parent;
    unlink_child(parent, handle);
    // Told after the unlinking, so the client's children list no longer holds the window.
    if (is_mdi_client(parent)) mdi_child_gone(parent, handle);
    // Gives back the count taken in create_window; UnregisterClassA refuses as long as it is above
    // zero.
    if (w->cls) --w->cls->windows;
    w->alive = false;
    auto it = t.windows.find(handle);
    // The object moves to dead and is not freed, because callers up the stack may be in the middle
    // of a message to this very window. alive tells them that it is gone.
    t.dead.push_back(std::move(it->second));
    t.windows.erase(it);
}

}  // namespace

}  // namespace user

using namespace user;

// Tears a window down in order: parent notification, owned windows, hiding, capture, WM_DESTROY,
// WM_NCDESTROY, release. Answers FALSE for an unknown handle, and for a window already being
// destroyed, so a handler that calls it again for the same window does no harm.
BOOL DestroyWindow(HWND handle) {
    Window* w = find_window(handle);
    if (!w || w->destroying) return FALSE;
    // The parents' handlers may have destroyed the window or begun to; in that case the work is
    // done elsewhere and this call stops.
    if (notify_parents(*w, WM_DESTROY) && (!(w = find_window(handle)) || w->destroying)) return FALSE;
    w->destroying = true;
    // Owned windows go first.
    if (is_top_level(*w)) {
        // Works on a copy, since each nested call removes windows from the desktop's list. Owned
        // windows may own others, which the recursion reaches.
        const std::vector<HWND> tops = desktop().children;
        for (HWND h : tops) {
            Window* o = find_window(h);
            if (o && o->owner == handle) DestroyWindow(h);
        }
    }
    // Destroying the owned windows ran program code, so the window is looked up again; if it has
    // gone meanwhile, the goal is reached and the answer is TRUE.
    if (!(w = find_window(handle))) return TRUE;
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        invalidate_parent_area(*w);
    }
    // Capture held by the window or a descendant is given up while the parent links that IsChild
    // climbs still exist.
    if (GetCapture() && (GetCapture() == handle || IsChild(handle, GetCapture()))) ReleaseCapture();
    window_hidden(handle);
    w->destroying = false;
    send_destroy(handle);
    send_nc_destroy(handle);
    release_window(handle);
    return TRUE;
}

// ---- Public functions: classes ----------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) return 0;
    // The older structure has no small icon, so that field stays 0; everything else is passed on
    // unchanged.
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    register_system_classes();
    return register_class(ex, false);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc) return 0;
    register_system_classes();
    return register_class(*wc, false);
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
    WindowClass* c = find_class(name);
    // System classes cannot be removed, and neither can a class with live windows, as those hold a
    // plain pointer to it.
    if (!c || c->system || c->windows > 0) return FALSE;
    auto& cl = tables().classes;
    cl.erase(std::remove_if(cl.begin(), cl.end(), [c](const auto& p) { return p.get() == c; }), cl.end());
    return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR name, WNDCLASSEXA* out) {
    WindowClass* c = find_class(name);
    if (!c || !out) return FALSE;
    out->cbSize = sizeof *out;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->cls_extra;
    out->cbWndExtra = c->wnd_extra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // This pointer and the class name point to the class's own storage and are not copies. They
    // hold only as long as the class is registered and, for the menu name, until it is set anew.
    out->lpszMenuName = c->menu_name;
    out->lpszClassName = c->name.c_str();
    out->hIconSm = c->icon_small;
    // The atom serves as the true answer, as it is not 0 for a registered class.
    return c->atom;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR name, WNDCLASSA* out) {
    WNDCLASSEXA ex{};
    const BOOL ok = GetClassInfoExA(instance, name, &ex);
    if (!ok || !out) return FALSE;
    out->style = ex.style;
    out->lpfnWndProc = ex.lpfnWndProc;
    out->cbClsExtra = ex.cbClsExtra;
    out->cbWndExtra = ex.cbWndExtra;
    out->hInstance = ex.hInstance;
    out->hIcon = ex.hIcon;
    out->hCursor = ex.hCursor;
    out->hbrBackground = ex.hbrBackground;
    out->lpszMenuName = ex.lpszMenuName;
    out->lpszClassName = ex.lpszClassName;
    return ok;
}

int GetClassNameA(HWND handle, LPSTR buffer, int size) {
    Window* w = find_window(handle);
    if (!w || !buffer || size <= 0) return 0;
    // Cut to leave room for the closing zero: "Button" into a buffer of 5 gives "Butt" and the
    // answer 4.
    const int n = std::min<int>(static_cast<int>(w->cls->name.size()), size - 1);
    std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

LONG_PTR GetClassLongPtrA(HWND handle, int index) {
    Window* w = find_window(handle);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    // Zero and above are byte offsets into the extra bytes, shared by all windows of the class;
    // the named fields all have negative indexes.
    if (index >= 0) return get_extra<LONG_PTR>(c.extra, index);
    switch (index) {
    case GCLP_MENUNAME: return reinterpret_cast<LONG_PTR>(c.menu_name);
    case GCLP_HBRBACKGROUND: return c.background;
    case GCLP_HCURSOR: return c.cursor;
    case GCLP_HICON: return c.icon;
    case GCLP_HICONSM: return c.icon_small;
    case GCLP_HMODULE: return c.instance;
    case GCL_CBWNDEXTRA: return c.wnd_extra;
    case GCL_CBCLSEXTRA: return c.cls_extra;
    case GCLP_WNDPROC: return reinterpret_cast<LONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
    default: return 0;
    }
}

LONG_PTR SetClassLongPtrA(HWND handle, int index, LONG_PTR value) {
    Window* w = find_window(handle);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    if (index >= 0) return set_extra<LONG_PTR>(c.extra, index, value);
    const LONG_PTR old = GetClassLongPtrA(handle, index);
    switch (index) {
    case GCLP_HBRBACKGROUND: c.background = static_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = static_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = static_cast<HICON>(value); break;
    case GCLP_HICONSM: c.icon_small = static_cast<HICON>(value); break;
    // Affects only windows created afterwards, since existing ones copied the procedure at
    // creation.
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    case GCLP_MENUNAME: set_menu_name(c, reinterpret_cast<LPCSTR>(value)); break;
    // The atom and the two extra sizes can be read but not set; the extra bytes were allocated to
    // those sizes.
    default: return 0;
    }
    return old;
}

DWORD GetClassLongA(HWND handle, int index) {
    Window* w = find_window(handle);
    if (!w) return 0;
    // Reads its own four bytes and does not narrow a LONG_PTR. With 8-byte pointers and just 4
    // extra bytes, a LONG_PTR at offset 0 would not fit and would read as 0.
    if (index >= 0) return get_extra<DWORD>(w->cls->extra, index);
    return static_cast<DWORD>(GetClassLongPtrA(handle, index));
}

DWORD SetClassLongA(HWND handle, int index, LONG value) {
    Window* w = find_window(handle);
    if (!w) return 0;
    if (index >= 0) return set_extra<DWORD>(w->cls->extra, index, static_cast<DWORD>(value));
    return static_cast<DWORD>(SetClassLongPtrA(handle, index, value));
}

WORD GetClassWord(HWND handle, int index) {
    Window* w = find_window(handle);
    if (!w) return 0;
    // The one named index that has a word form; other negative indexes fail the range check and
    // give 0.
    if (index == GCW_ATOM) return w->cls->atom;
    return get_extra<WORD>(w->cls->extra, index);
}

WORD SetClassWord(HWND handle, int index, WORD value) {
    Window* w = find_window(handle);
    return w ? set_extra<WORD>(w->cls->extra, index, value) : 0;
}

// ---- Public functions: windows -----------------------------------------------------------------

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int cx,
                     int cy, HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param) {
    // An MDI child is created by its client window: the arguments are packed into WM_MDICREATE and
    // the message's answer is the new handle. The creation parameter travels in lParam. Under any
    // other parent the bit has no effect here.
    if ((ex_style & WS_EX_MDICHILD) && is_mdi_client(parent)) {
        MDICREATESTRUCTA mcs{};
        mcs.szClass = class_name;
        mcs.szTitle = title;
        mcs.hOwner = instance;
        mcs.x = x;
        mcs.y = y;
        mcs.cx = cx;
        mcs.cy = cy;
        mcs.style = style;
        mcs.lParam = reinterpret_cast<LPARAM>(param);
        return static_cast<HWND>(send(parent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }
    return create_window(ex_style, class_name, title, style, x, y, cx, cy, parent, menu_or_id, instance,
                         param, nullptr);
}

// The desktop counts as a window although it is not in the table.
BOOL IsWindow(HWND handle) { return find_window(handle) != nullptr || handle == kDesktopHandle; }

// Climbs only through windows with WS_CHILD, so an owned popup is not a child of its owner, and a
// window is not its own child.
BOOL IsChild(HWND parent, HWND handle) {
    Window* w = find_window(handle);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = find_window(w->parent);
    }
    return FALSE;
}

BOOL IsWindowVisible(HWND handle) {
    Window* w = find_window(handle);
    if (!w) return FALSE;
    // Climbs while the window is a child. The visibility of an owner does not matter.
    for (; w; w = (w->style & WS_CHILD) ? find_window(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL IsWindowEnabled(HWND handle) {
    Window* w = find_window(handle);
    // Looks at the window's own bit only; a control in a disabled dialog still answers TRUE.
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND handle) {
    Window* w = find_window(handle);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle) {
    Window* w = find_window(handle);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

HWND GetDesktopWindow() { return desktop().handle; }

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* w = find_window(handle);
    if (!w) return FALSE;
    const BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Messages are sent only on a real change. The style bit is changed before WM_ENABLE, so a
    // handler that asks IsWindowEnabled gets the new state.
    if (enable && was_disabled) {
        w->style &= ~WS_DISABLED;
        send(handle, WM_ENABLE, TRUE);
        if ((w = find_window(handle))) invalidate(*w, nullptr, true, false);
    } else if (!enable && !was_disabled) {
        // Sent while the window is still enabled, so that it can end a drag or other mode before
        // it loses input.
        send(handle, WM_CANCELMODE);
        if (!(w = find_window(handle))) return was_disabled;
        w->style |= WS_DISABLED;
        const HWND focus = GetFocus();
        // A disabled window must not keep the focus, whether it holds it itself or one of its
        // descendants does.
        if (focus && (focus == handle || IsChild(handle, focus))) set_focus_internal(0);
        send(handle, WM_ENABLE, FALSE);
        if ((w = find_window(handle))) invalidate(*w, nullptr, true, false);
    }
    return was_disabled;
}

// ---- Window words -------------------------------------------------------------------------------

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
    Window* w = find_window(handle);
    if (!w) return 0;
    if (index >= 0) return get_extra<LONG_PTR>(w->extra, index);
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return w->instance;
    // Answers the parent for a child and the owner for others, the same choice as GetParent;
    // setting this index follows it too.
    case GWLP_HWNDPARENT: return (w->style & WS_CHILD) ? w->parent : w->owner;
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->ex_style);
    case GWLP_USERDATA: return w->user_data;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
    Window* w = find_window(handle);
    if (!w) return 0;
    if (index >= 0) return set_extra<LONG_PTR>(w->extra, index, value);
    // Read before the change, as the old value is the answer.
    const LONG_PTR old = GetWindowLongPtrA(handle, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = static_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
        if (w->style & WS_CHILD)
            SetParent(handle, static_cast<HWND>(value));
        else
            w->owner = static_cast<HWND>(value);
        break;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
    case GWL_STYLE: {
        // The visible bit is changed only through ShowWindow.
        const DWORD keep = w->style & WS_VISIBLE;
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | keep;
        break;
    }
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: w->user_data = value; break;
    default: return 0;
    }
    return old;
}

LONG GetWindowLongA(HWND handle, int index) {
    Window* w = find_window(handle);
    if (!w) return 0;
    // As with GetClassLongA, extra bytes are read at the width of LONG, so a LONG in the last four
    // bytes can be reached.
    if (index >= 0) return get_extra<LONG>(w->extra, index);
    return static_cast<LONG>(GetWindowLongPtrA(handle, index));
}

LONG SetWindowLongA(HWND handle, int index, LONG value) {
    Window* w = find_window(handle);
    if (!w) return 0;
    if (index >= 0) return set_extra<LONG>(w->extra, index, value);
    return static_cast<LONG>(SetWindowLongPtrA(handle, index, value));
}

WORD GetWindowWord(HWND handle, int index) {
    Window* w = find_window(handle);
    return w ? get_extra<WORD>(w->extra, index) : 0;
}

WORD SetWindowWord(HWND handle, int index, WORD value) {
    Window* w = find_window(handle);
    return w ? set_extra<WORD>(w->extra, index, value) : 0;
}

// ---- Texts and properties -------------------------------------------------------------------------

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    if (!find_window(handle)) return FALSE;
    // Goes through the window procedure and not straight to the stored text, so a control can
    // handle its own text. Null is sent as an empty text.
    return static_cast<BOOL>(send(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowTextA(HWND handle, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied first, so the caller has a closed string even if the handle is bad or the window
    // ignores the message.
    buffer[0] = 0;
    if (!find_window(handle)) return 0;
    return static_cast<int>(send(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND handle) {
    if (!find_window(handle)) return 0;
    return static_cast<int>(send(handle, WM_GETTEXTLENGTH));
}

BOOL SetPropA(HWND handle, LPCSTR name, HANDLE value) {
    Window* w = find_window(handle);
    if (!w || !name) return FALSE;
    // Keys ignore case and take numbers as well: the number 5 and the text "#5" name the same
    // property. Setting a name again replaces its value.
    w->props[lower_ascii(name_of(name))] = value;
    return TRUE;
}

HANDLE GetPropA(HWND handle, LPCSTR name) {
    Window* w = find_window(handle);
    if (!w || !name) return 0;
    auto it = w->props.find(lower_ascii(name_of(name)));
    // A missing property and a stored 0 give the same answer.
    return it == w->props.end() ? 0 : it->second;
}

HANDLE RemovePropA(HWND handle, LPCSTR name) {
    Window* w = find_window(handle);
    if (!w || !name) return 0;
    auto it = w->props.find(lower_ascii(name_of(name)));
    if (it == w->props.end()) return 0;
    // The handle is returned to the caller and not freed; the window only keeps the value.
    const HANDLE v = it->second;
    w->props.erase(it);
    return v;
}

// ---- Relations --------------------------------------------------------------------------------------

HWND GetParent(HWND handle) {
    Window* w = find_window(handle);
    if (!w) return 0;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND handle, HWND parent) {
    Window* w = find_window(handle);
    if (!w) return 0;
    // No parent means the desktop, which makes the window top-level.
    Window* np = parent ? find_window_or_desktop(parent) : &desktop();
    // A window cannot move under itself or one of its own descendants; the parent links would form
    // a loop and the functions that climb them would not end.
    if (!np || np->handle == handle || IsChild(handle, np->handle)) return 0;
    const HWND old = w->parent;
    const bool was_visible = w->style & WS_VISIBLE;
    // Done while the old parent link is in place, because the position on screen depends on it.
    if (was_visible) invalidate_parent_area(*w);
    const bool was_top = is_top_level(*w);
    unlink_child(old, handle);
    // Set before link_child, which reads it to decide where in the list the window goes. The rect
    // is kept and now counts from the new parent's client area; the style bits are not touched.
    w->parent = np->handle;
    link_child(*np, *w);
    // Surfaces belong to top-level windows only, so one is given up or created when the window
    // crosses that line. A move between two parents of the same kind changes nothing here.
    if (was_top && !is_top_level(*w)) backend().destroy_surface(handle);
    if (!was_top && is_top_level(*w)) {
        backend().create_surface(handle, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
        backend().place(handle, POINT{w->rect.left, w->rect.top});
        backend().set_caption(handle, w->text);
    }
    if (was_visible) invalidate(*w, nullptr, true, true);
    return old;
}

HWND GetWindow(HWND handle, UINT relation) {
    Window* w = find_window_or_desktop(handle);
    if (!w) return 0;
    // The front of the list: the topmost window on the desktop, or the oldest child of a window as
    // link_child appends them.
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_ENABLEDPOPUP) {
        // Goes from the top of the z-order down and takes the first owned window that is both
        // visible and enabled.
        for (HWND h : desktop().children) {
            Window* o = find_window(h);
            if (o && o->owner == handle && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return h;
        }
        return 0;
    }
    Window* p = find_window_or_desktop(w->parent);
    // The desktop has no siblings.
    if (!p || handle == desktop().handle) return 0;
    const auto& list = p->children;
    auto it = std::find(list.begin(), list.end(), handle);
    if (it == list.end()) return 0;
    switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // Next means further back in the list, which is lower in the z-order; at either end the answer
    // is 0.
    case GW_HWNDNEXT: return (it + 1) == list.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? 0 : *(it - 1);
    default: return 0;
    }
}

HWND GetTopWindow(HWND parent) { return GetWindow(parent ? parent : desktop().handle, GW_CHILD); }

HWND GetNextWindow(HWND handle, UINT relation) { return GetWindow(handle, relation); }

HWND GetLastActivePopup(HWND owner) {
    Window* w = find_window(owner);
    if (!w) return 0;
    // The remembered popup may have been destroyed since, so it is checked before use; without one
    // the owner itself is the answer.
    if (w->last_active_popup && find_window(w->last_active_popup)) return w->last_active_popup;
    return owner;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    // A copy, as the callback may create or destroy windows. Those destroyed meanwhile are
    // skipped, and those created meanwhile are not visited.
    const std::vector<HWND> tops = desktop().children;
    for (HWND h : tops)
        if (find_window(h) && !proc(h, data)) return FALSE;
    return TRUE;
}

namespace {
// Visits each child before its own descendants. False means the callback asked to stop and is
// passed up through all levels; a parent that has gone just counts as having no children.
bool enum_children(HWND parent, WNDENUMPROC proc, LPARAM data) {
    Window* w = find_window_or_desktop(parent);
    if (!w) return true;
    const std::vector<HWND> kids = w->children;
    for (HWND h : kids) {
        if (!find_window(h)) continue;
        if (!proc(h, data)) return false;
        // If the callback destroyed h, this call finds no window and the loop goes on with the
        // next sibling.
        if (!enum_children(h, proc, data)) return false;
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    // With no parent it starts at the desktop and so visits every top-level window and all their
    // descendants.
    return enum_children(parent ? parent : desktop().handle, proc, data) ? TRUE : FALSE;
}

HWND FindWindowA(LPCSTR class_name, LPCSTR title) {
    // Goes from the top of the z-order down and answers the first match. The class is compared by
    // atom or without regard to case, the title exactly. No program code runs in the loop, so the
    // list needs no copy.
    for (HWND h : desktop().children) {
        Window* w = find_window(h);
        if (!w) continue;
        if (class_name) {
            if (IS_INTRESOURCE(class_name)) {
                if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(class_name))) continue;
            } else if (!equal_nocase(w->cls->name, class_name)) {
                continue;
            }
        }
        if (title && w->text != title) continue;
        return h;
    }
    return 0;
}

int GetDlgCtrlID(HWND handle) {
    Window* w = find_window(handle);
    // The id has this meaning only for children; other windows answer 0.
    return (w && (w->style & WS_CHILD)) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = find_window_or_desktop(dialog);
    if (!w) return 0;
    // Control ids are 16-bit words in dialog templates.
    for (HWND h : w->children) {
        Window* c = find_window(h);
        // Only the low 16 bits count, so an id of -1 matches a control stored as 65535. Direct
        // children only; with duplicate ids the first in the list wins.
        if (c && static_cast<WORD>(c->id) == static_cast<WORD>(id)) return h;
    }
    return 0;
}

// ---- Tests ------------------------------------------------------------------------------------------

int platform_window_count() { return static_cast<int>(tables().windows.size()); }

// Runs the normal destruction first, so programs see their messages, then empties whatever is left
// by force. The handle and atom counters go on from where they were.
void platform_user_reset() {
    auto& t = tables();
    // Destroy top-level windows one by one (each destroys its children and owned windows).
    for (int guard = 0; guard < 10000 && !desktop().children.empty(); ++guard) {
        const HWND h = desktop().children.front();
        // The list is read anew on each round, since one call can remove several windows. The
        // bound on the loop ends it even if a handler keeps creating windows.
        if (!DestroyWindow(h)) {
            // A window that refuses (already being destroyed): drop it.
            release_window(h);
        }
    }
    t.windows.clear();
    t.dead.clear();
    desktop().children.clear();
    // Only the program's classes go; the system classes stay registered for the next run. This
    // comes after the windows are cleared, as they point to their classes.
    t.classes.erase(std::remove_if(t.classes.begin(), t.classes.end(), [](const auto& c) { return !c->system; }),
                    t.classes.end());
    // Windows dropped by the clearing above did not give back their count, so it is set to zero
    // here.
    for (auto& c : t.classes) c->windows = 0;
    t.cascade = 0;
    // The other parts of the window system clear their own state after the windows are gone, since
    // the destruction above still uses the queue, timers, menus and clipboard.
    queue_reset();
    timers_reset();
    hooks_reset();
    menu_reset();
    clipboard_reset();
    cursor_reset();
    paint_reset();
}
