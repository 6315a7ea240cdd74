// Window classes, handler tables, window records and the shared window procedure.
#include "framework/window/wclass.h"

#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/list.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/draw/dc.h"
#include "framework/window/hooks.h"
#include "framework/window/menu.h"
#include "framework/window/winmain.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// Class and window words (pointer-sized): class word 0 the magic number, class word 1 the table;
// window word 0 the record.
constexpr int kClassWordMagic = 0;
// The words are addressed by byte offset: with 8-byte pointers the table is at 8 and a class needs
// 16 extra bytes.
constexpr int kClassWordTable = static_cast<int>(sizeof(LONG_PTR));
constexpr int kClassBytes = 2 * static_cast<int>(sizeof(LONG_PTR));
constexpr int kWindowWordRecord = 0;
constexpr int kWindowBytes = static_cast<int>(sizeof(LONG_PTR));

constexpr int kRegistryCapacity = 16;
// Together with its terminating zero this fills the 30-byte buffer of
// win_registry_find_for_window; a longer name is cut to it before the search.
constexpr int kWindowClassNameRead = 29;  // characters of a window's class name that are compared
// A WM_MENUCHAR answer with 1 in the high word tells Windows to close the active menu.
constexpr LRESULT kMenuCharClose = 0x10000;
constexpr UINT kMenuFlagPopup = 0x10;
constexpr UINT kMenuFlagSysMenu = 0x2000;

// Null until the first win_registry_open, which win_registry_add calls itself.
List* g_registry = nullptr;

// Program-wide mouse bookkeeping, shared by all windows.
int g_last_x = 0;
int g_last_y = 0;
// Moves since the last button press: a press sets 1 and each move adds one after its handler has
// run.
int g_moves = 0;

// The pending command and the kept pointer.
HWND g_deferred_window = 0;
// There is room for one command only; a later win_defer_command replaces the one that waits.
UINT g_deferred_command = 0;
void* g_kept_pointer = nullptr;

// A pointer read from a class or window word counts only when mem_handle knows it. Otherwise the
// callers act as if there were no record or no table.
bool is_live_block(const void* p) { return p && mem_handle(p) != 0; }

bool is_mdi_child(HWND window) {
    const HWND client = mdi_client();
    return client && window && GetParent(window) == client;
}

HWND active_mdi_child() {
    const HWND client = mdi_client();
    return client ? static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : 0;
}

std::int16_t key_state_bit(WPARAM wparam, WPARAM bit) { return (wparam & bit) ? 1 : 0; }

// The button messages: slot, button number and whether the message is a press.
struct ButtonMessage {
    UINT message;
    // A member pointer, so that one constant row can pick the slot in whichever handler table the
    // window's class has.
    Handler HandlerTable::*slot;
    std::int16_t button;
    bool press;
};

// Double clicks have press false, so they do not restart the move count or the last point.
constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, &HandlerTable::on_left_down, 1, true},
    {WM_MBUTTONDOWN, &HandlerTable::on_middle_down, 2, true},
    {WM_RBUTTONDOWN, &HandlerTable::on_right_down, 3, true},
    {WM_LBUTTONUP, &HandlerTable::on_left_up, 1, false},
    {WM_MBUTTONUP, &HandlerTable::on_middle_up, 2, false},
    {WM_RBUTTONUP, &HandlerTable::on_right_up, 3, false},
    {WM_LBUTTONDBLCLK, &HandlerTable::on_left_double, 1, false},
    {WM_MBUTTONDBLCLK, &HandlerTable::on_middle_double, 2, false},
    {WM_RBUTTONDBLCLK, &HandlerTable::on_right_double, 3, false},
};

// Null is an ordinary answer: dispatch uses it to tell the button messages from the rest.
const ButtonMessage* find_button_message(UINT message) {
    for (const auto& b : kButtonMessages)
        if (b.message == message) return &b;
    return nullptr;
}

// What a slot call made of the message: handled (with the answer) or left to default processing.
struct Outcome {
    // Kept apart from the answer because 0 can be a real answer, as for WM_INITMENUPOPUP or a
    // refused WM_CLOSE.
    bool handled;
    LRESULT answer;
};

constexpr Outcome kUnhandled{false, 0};

// A handler's result does two jobs: non-zero stops default processing and is also what the window
// procedure returns.
Outcome by_result(int result) { return {result != 0, result}; }

Outcome call(Handler slot, HWND window, EventRecord& event) {
    return slot ? by_result(slot(window, &event)) : kUnhandled;
}

// Must pick the procedure that fits the window, because the MDI ones keep the frame, the client
// window and the children in step. Flags of 0, as for a window without a record, lead to
// DefWindowProcA.
LRESULT default_processing(HWND window, std::uint16_t flags, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT answer;
    if (flags & WIN_MDI_FRAME) {
        switch (message) {
        case WM_SIZE:
        case WM_SETFOCUS:
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_MENUCHAR: answer = DefFrameProcA(window, mdi_client(), message, wparam, lparam); break;
        default: answer = DefWindowProcA(window, message, wparam, lparam); break;
        }
    } else if (flags & WIN_MDI_CHILD) {
        answer = DefMDIChildProcA(window, message, wparam, lparam);
    } else {
        answer = DefWindowProcA(window, message, wparam, lparam);
    }
    // The default procedure still runs for WM_MENUCHAR, but its answer is replaced, so an unknown
    // menu key closes the menu.
    return message == WM_MENUCHAR ? kMenuCharClose : answer;
}

Rect client_rect(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return Rect{r.left, r.top, r.right, r.bottom};
}

// Area and dc live only as long as this call, so a handler must not keep the pointers it finds in
// the event.
Outcome paint(HWND window, HandlerTable& table, EventRecord& event) {
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(window, &ps);
    Rect area{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
    DrawContext* dc = dc_create(window, hdc);
    event.paint.area = &area;
    event.paint.dc = dc;
    // Windows sets fErase when the background still needs erasing, for instance after
    // WM_ERASEBKGND was answered with 0. The slot's result does not matter here.
    if (ps.fErase && table.on_erase) table.on_erase(window, &event);
    const Outcome outcome = call(table.on_paint, window, event);
    // The drawing context wraps hdc, so it goes before EndPaint releases hdc.
    dc_destroy(dc);
    EndPaint(window, &ps);
    return outcome;
}

Outcome erase(HWND window, HandlerTable& table, EventRecord& event) {
    if (!table.on_erase) return kUnhandled;
    // The area is the whole client rectangle here, whereas in WM_PAINT it is the part to be
    // repainted.
    Rect area = client_rect(window);
    DrawContext* dc = dc_create(window, static_cast<HDC>(event.wparam));
    event.paint.area = &area;
    event.paint.dc = dc;
    const Outcome outcome = call(table.on_erase, window, event);
    dc_destroy(dc);
    return outcome;
}

// A press at (10, 10) stores that point and sets the count to 1. A move to (12, 10) then reports
// previous (10, 10) and 1 move, and leaves (12, 10) and 2 for the next one.
Outcome mouse_move(HWND window, HandlerTable& table, EventRecord& event) {
    evt_decode_move(&event);
    event.move.prev_x = g_last_x;
    event.move.prev_y = g_last_y;
    event.move.moves = g_moves;
    // The held left button alone chooses the slot; with only the right button down the move goes
    // to on_mouse_move.
    const Outcome outcome = call(event.move.left_held ? table.on_drag : table.on_mouse_move, window, event);
    // Stored after the handler and whatever it answers, so an unhandled move counts as well.
    g_last_x = event.move.x;
    g_last_y = event.move.y;
    ++g_moves;
    return outcome;
}

Outcome button(HWND window, HandlerTable& table, EventRecord& event, const ButtonMessage& b) {
    evt_decode_button(&event);
    // The bookkeeping is brought up to date before the slot is called; releases and double clicks
    // leave it alone.
    if (b.press) {
        g_last_x = event.button.x;
        g_last_y = event.button.y;
        g_moves = 1;
    }
    return call(table.*b.slot, window, event);
}

// Dispatch of a message of a window that has a record (step 6 of the procedure).
Outcome dispatch(HWND window, HandlerTable& table, EventRecord& event) {
    const UINT message = event.message;
    const WPARAM wparam = event.wparam;
    const LPARAM lparam = event.lparam;
    switch (message) {
    case WM_ENDSESSION:
        // The session goes on: the window lives on, and so does its record.
        if (!wparam) return call(table.on_other, window, event);
        // When the session does end, Windows may stop the program without sending WM_DESTROY, so
        // the cleanup happens now.
        [[fallthrough]];
    case WM_DESTROY: {
        // The slot runs while the record is still there and may use it; afterwards event.record
        // must not be touched. Since the window word is then empty, a WM_DESTROY that follows
        // WM_ENDSESSION finds no record and does not run the slot twice.
        const int result = table.on_destroy ? table.on_destroy(window, &event) : 0;
        win_free_record(window);
        return {true, result};
    }
    case WM_SIZE:
        // A minimised window has no useful client size, so on_size is not called and only the
        // default processing sees the message.
        if (wparam == SIZE_MINIMIZED || IsIconic(window)) return kUnhandled;
        {
            Rect area = client_rect(window);
            event.paint.area = &area;
            // There is nothing to draw with during a size change, so an on_size handler must do
            // without the dc. In an MDI frame its answer of 0 lets DefFrameProcA fit the client
            // window to the new size.
            event.paint.dc = nullptr;
            return call(table.on_size, window, event);
        }
    case WM_PAINT: return paint(window, table, event);
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // A non-zero answer of the slot keeps the window (and refuses the end of the session).
        if (table.on_close && table.on_close(window, &event)) return {true, 0};
        // Default processing then closes the window, or agrees to the end of the session.
        return kUnhandled;
    case WM_ERASEBKGND: return erase(window, table, event);
    case WM_SETCURSOR:
        // Child windows pass WM_SETCURSOR up to their parents, so wparam is compared to leave a
        // child's cursor alone. Borders and other non-client parts keep the default cursors.
        if (event.record->client_cursor && static_cast<HWND>(wparam) == window && LOWORD(lparam) == HTCLIENT) {
            SetCursor(event.record->client_cursor);
            return {true, 1};
        }
        return kUnhandled;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        event.key.key = LOWORD(wparam);
        event.key.repeat = LOWORD(static_cast<std::uintptr_t>(lparam));
        const Handler slot = message == WM_KEYDOWN ? table.on_key_down
                             : message == WM_KEYUP ? table.on_key_up
                                                   : table.on_char;
        return call(slot, window, event);
    }
    case WM_COMMAND: {
        if (!table.on_command) return kUnhandled;
        event.command.id = LOWORD(wparam);
        event.command.checked = static_cast<int>(menu_is_checked(win_menu_of(window), event.command.id));
        int result = table.on_command(window, &event);
        // The window's own handler comes first and the frame service sees only what it left. If
        // both answer 0, DefFrameProcA gets the command, which it needs for its window list.
        if (result == 0 && (event.record->flags & WIN_MDI_FRAME)) {
            const auto frame_command = frame_services().mdi_frame_command;
            result = frame_command ? frame_command(window, &event) : 0;
        }
        return by_result(result);
    }
    case WM_SYSCOMMAND:
        if (!table.on_sys_command) return kUnhandled;
        // The whole wparam is taken as the id, not just the low word as for WM_COMMAND.
        event.command.id = static_cast<UINT>(wparam);
        event.command.checked = static_cast<int>(menu_is_checked(win_menu_of(window), event.command.id));
        return call(table.on_sys_command, window, event);
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Must be set before evt_decode_scroll, which passes it to GetScrollPos; 0 means the
        // horizontal bar and 1 the vertical one.
        event.scroll.bar = message == WM_HSCROLL ? 0 : 1;
        if (!evt_decode_scroll(&event)) return kUnhandled;
        return call(message == WM_HSCROLL ? table.on_hscroll : table.on_vscroll, window, event);
    case WM_INITMENUPOPUP:
        if (table.on_init_menu_popup) table.on_init_menu_popup(window, &event);
        // Counts as handled whatever the slot answers, while WM_MENUSELECT below goes on to
        // default processing in every case.
        return {true, 0};
    case WM_MENUSELECT:
        event.menu_select.menu = static_cast<HMENU>(lparam);
        event.menu_select.item = LOWORD(wparam);
        event.menu_select.flags = HIWORD(wparam);
        if (table.on_menu_select) table.on_menu_select(window, &event);
        return kUnhandled;
    case WM_MOUSEMOVE: return mouse_move(window, table, event);
    case WM_MDIACTIVATE: {
        // The service may be absent; the message then gets default processing, which an MDI child
        // depends on for its activation.
        const auto on_activate = frame_services().mdi_on_activate;
        return on_activate ? by_result(on_activate(window, &event)) : kUnhandled;
    }
    default:
        if (const ButtonMessage* b = find_button_message(message)) return button(window, table, event, *b);
        return call(table.on_other, window, event);
    }
}

// The held buttons, shift keys, Esc and the client point of a mouse message, for a button or a
// move record.
template <class MouseRecord>
void decode_keys_and_point(MouseRecord& r, const EventRecord& event) {
    // A template because button and move records are separate types with the same field names.
    // Buttons, Shift and Ctrl come from the message itself; Esc is not part of it and is asked
    // from the keyboard state.
    const WPARAM keys = event.wparam;
    r.left_held = key_state_bit(keys, MK_LBUTTON);
    r.middle_held = key_state_bit(keys, MK_MBUTTON);
    r.right_held = key_state_bit(keys, MK_RBUTTON);
    r.shift = key_state_bit(keys, MK_SHIFT);
    r.ctrl = key_state_bit(keys, MK_CONTROL);
    r.esc = static_cast<std::int16_t>(kbd_esc_down());
    // These macros keep the sign: with the mouse captured, a point left of or above the client
    // area is negative.
    r.x = GET_X_LPARAM(event.lparam);
    r.y = GET_Y_LPARAM(event.lparam);
}

}  // namespace

// ---- Class registry -----------------------------------------------------------------------------

int win_register_class(const char* class_name, const char* menu_name, const char* icon_name,
                       HandlerFactory factory) {
    if (!class_name) return 0;
    WNDCLASSA existing{};
    // An already registered class is a success, but nothing is added to the registry then, so the
    // factory of this call is not used.
    if (GetClassInfoA(app_instance(), class_name, &existing)) return 1;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = win_window_proc;
    wc.cbClsExtra = kClassBytes;
    wc.cbWndExtra = kWindowBytes;
    wc.hInstance = app_instance();
    wc.hIcon = icon_name ? LoadIconA(app_instance(), icon_name) : 0;
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszMenuName = menu_name;
    wc.lpszClassName = class_name;
    // The registry row follows only after a successful registration, so a failure leaves no row
    // behind.
    if (!RegisterClassA(&wc)) return 0;
    win_registry_add(class_name, factory);  // without a row the class gets default processing only
    return 1;
}

int win_register_control_class(HINSTANCE instance, const char* class_name, WNDPROC proc, LPCSTR cursor,
                               HBRUSH background) {
    // Control classes bring their own window procedure, so they get no class words, no registry
    // row and no handler table, just the window word for a record.
    if (!class_name || !proc) return 0;
    WNDCLASSA existing{};
    if (GetClassInfoA(instance, class_name, &existing)) return 1;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = kWindowBytes;
    wc.hInstance = instance;
    // Stock cursors belong to the system and are loaded with instance 0.
    wc.hCursor = LoadCursorA(0, cursor ? cursor : IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = class_name;
    return RegisterClassA(&wc) ? 1 : 0;
}

// Reads window word 0 for every kind of window here, including the text view and the toolbar. A
// window without such a word yields 0 and so null.
void* win_control_record(HWND window) {
    if (!window) return nullptr;
    void* record = reinterpret_cast<void*>(GetWindowLongPtrA(window, kWindowWordRecord));
    return is_live_block(record) ? record : nullptr;
}

int win_registry_open() {
    if (!g_registry) g_registry = list_create(sizeof(ClassRegistryEntry), kRegistryCapacity, kRegistryCapacity);
    return g_registry ? 1 : 0;
}

int win_registry_close() {
    list_destroy(g_registry);
    // Nulling the pointer lets a later win_registry_open build a new list.
    g_registry = nullptr;
    return 1;
}

int win_registry_add(const char* class_name, HandlerFactory factory) {
    if (!class_name || !factory || !win_registry_open()) return 0;
    // A name that is already there answers 1 and keeps its first factory; the new one is ignored.
    if (win_registry_find(class_name)) return 1;
    ClassRegistryEntry row{};
    // The name is cut to the field, with room left for its terminating zero.
    str_copy_n(row.name, class_name, CLASS_NAME_FIELD - 1);
    row.factory = factory;
    return list_append(g_registry, &row);
}

ClassRegistryEntry* win_registry_find(const char* class_name) {
    if (!class_name) return nullptr;
    for (int i = 0; i < list_count(g_registry); ++i) {
        auto* row = static_cast<ClassRegistryEntry*>(list_at(g_registry, i));
        // Upper and lower case must match, although Windows itself ignores case in class names.
        if (std::strcmp(row->name, class_name) == 0) return row;
    }
    return nullptr;
}

ClassRegistryEntry* win_registry_find_for_window(HWND window) {
    char name[kWindowClassNameRead + 1] = {};
    if (!window || !GetClassNameA(window, name, sizeof name)) return nullptr;
    return win_registry_find(name);
}

// The handler table belongs to the class, not to a window, so the factory runs only for the first
// window. Its words are zeroed before that, so that until a table is set win_handler_table answers
// null.
int win_init_class_once(HWND window) {
    ClassRegistryEntry* row = win_registry_find_for_window(window);
    if (!row) return 0;
    if (!row->initialised) {
        SetClassLongPtrA(window, kClassWordMagic, 0);
        SetClassLongPtrA(window, kClassWordTable, 0);
        const HandlerFactory factory = row->factory;
        // Marked before the factory runs, so a window of the same class created inside it would
        // not start it a second time. A factory that sets no table is not called again either.
        row->initialised = 1;
        factory(window);
    }
    return 1;
}

// Meant for a class's factory, which can then replace single slots of the returned table. Both
// class words are needed: win_handler_table checks the magic number before it trusts the pointer.
HandlerTable* win_create_handler_table(HWND window) {
    auto* table = static_cast<HandlerTable*>(mem_alloc(sizeof(HandlerTable)));
    if (!table) return nullptr;
    win_handlers_set_defaults(table);
    SetClassLongPtrA(window, kClassWordMagic, HANDLER_TABLE_MAGIC);
    SetClassLongPtrA(window, kClassWordTable, reinterpret_cast<LONG_PTR>(table));
    return table;
}

// Gives every slot assigned here a handler that fits its message. A default answering 0 passes the
// message on to default processing, one answering 1 ends it, and slots not named here stay null.
void win_handlers_set_defaults(HandlerTable* table) {
    if (!table) return;
    *table = HandlerTable{};
    table->on_create = win_default_create;
    table->on_destroy = win_default_destroy;
    table->on_close = win_default_close;
    table->get_record = win_record;
    table->release_record = win_release_record;
    table->on_erase = win_default_erase;
    for (Handler HandlerTable::*slot :
         {&HandlerTable::on_paint, &HandlerTable::on_size, &HandlerTable::on_hscroll, &HandlerTable::on_vscroll,
          &HandlerTable::on_left_down, &HandlerTable::on_middle_down, &HandlerTable::on_right_down,
          &HandlerTable::on_left_up, &HandlerTable::on_middle_up, &HandlerTable::on_right_up,
          &HandlerTable::on_left_double, &HandlerTable::on_middle_double, &HandlerTable::on_right_double,
          &HandlerTable::on_mouse_move, &HandlerTable::on_drag, &HandlerTable::on_command,
          &HandlerTable::on_tool_chosen, &HandlerTable::on_tool_double, &HandlerTable::on_other})
        table->*slot = win_default_unhandled;
    table->on_init_menu_popup = win_default_init_menu_popup;
    table->on_menu_select = win_default_menu_select;
    table->on_sys_command = win_default_sys_command;
    // Key messages end here by default: the answer 1 keeps them from the default window procedure.
    table->on_key_down = win_default_swallow;
    table->on_key_up = win_default_swallow;
    table->on_char = win_default_swallow;
}

HandlerTable* win_handler_table(HWND window) {
    // The magic number is compared first, so that the second class word is never read as a pointer
    // in a class that did not set it.
    if (!window || GetClassLongPtrA(window, kClassWordMagic) != HANDLER_TABLE_MAGIC) return nullptr;
    auto* table = reinterpret_cast<HandlerTable*>(GetClassLongPtrA(window, kClassWordTable));
    return is_live_block(table) ? table : nullptr;
}

int win_free_handler_table(HWND window) {
    HandlerTable* table = win_handler_table(window);
    if (!table) return 0;
    mem_free(table);
    // With both words zero, the other windows of the class find no table and get default
    // processing only.
    SetClassLongPtrA(window, kClassWordMagic, 0);
    SetClassLongPtrA(window, kClassWordTable, 0);
    return 1;
}

// ---- Window records -----------------------------------------------------------------------------

WindowRecord* win_create_record(HWND window, DWORD size) {
    if (!window) return nullptr;
    // A record always holds the common fields, whatever size is asked for.
    if (size < sizeof(WindowRecord)) size = sizeof(WindowRecord);
    auto* record = static_cast<WindowRecord*>(mem_alloc(size));
    if (!record) return nullptr;
    record->flags = WIN_PLAIN;
    // The window procedure makes no record itself. Until one is stored here, a window gets its
    // on_create call and otherwise default processing.
    SetWindowLongPtrA(window, kWindowWordRecord, reinterpret_cast<LONG_PTR>(record));
    return record;
}

// Zeroes the common fields but destroys nothing: menus, accelerators and windows named in the
// record remain their owner's business. Fields behind the common head are not touched.
int win_record_reset(HWND, WindowRecord* record) {
    if (!record) return 0;
    record->owner = 0;
    record->client_cursor = 0;
    record->menu = 0;
    record->window_menu = 0;
    record->accelerators = 0;
    record->toolbar = 0;
    record->status_bar = 0;
    record->flags = WIN_PLAIN;
    return 1;
}

WindowRecord* win_record(HWND window) { return static_cast<WindowRecord*>(win_control_record(window)); }

// The counterpart of win_record in the handler table; win_record hands out a plain pointer, so
// there is nothing to undo.
void win_release_record(WindowRecord*) {}

int win_free_record(HWND window) {
    WindowRecord* record = win_record(window);
    if (!record) return 0;
    // The word is emptied first, so win_record cannot find the block once it is freed.
    SetWindowLongPtrA(window, kWindowWordRecord, 0);
    return mem_free(record);
}

// ---- The window procedure -----------------------------------------------------------------------

LRESULT win_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Has to come before the table is looked up, because the first window of a class gets its
    // table from the factory that runs here.
    if (message == WM_CREATE) win_init_class_once(window);
    HandlerTable* table = win_handler_table(window);
    WindowRecord* record = nullptr;
    if (table && table->get_record) record = table->get_record(window);
    const std::uint16_t flags = record ? record->flags : 0;
    if (!table) return default_processing(window, flags, message, wparam, lparam);

    EventRecord event{};
    evt_init(&event, table, record, window, message, wparam, lparam);
    if (message == WM_CREATE) {
        // The creation is refused only by -1.
        if (table->on_create) return table->on_create(window, &event);
        return default_processing(window, flags, message, wparam, lparam);
    }
    // This also covers the messages that arrive before the record is made and after WM_DESTROY has
    // freed it.
    if (!record) return default_processing(window, flags, message, wparam, lparam);

    const Outcome outcome = dispatch(window, *table, event);
    if (outcome.handled) return outcome.answer;
    return default_processing(window, flags, message, wparam, lparam);
}

// ---- Event decoding -----------------------------------------------------------------------------

void evt_init(EventRecord* event, HandlerTable* table, WindowRecord* record, HWND window, UINT message,
              WPARAM wparam, LPARAM lparam) {
    if (!event) return;
    event->table = table;
    event->record = record;
    event->window = window;
    event->message = message;
    event->wparam = wparam;
    event->lparam = lparam;
    event->reserved[0] = 0;
    event->reserved[1] = 0;
}

void evt_decode_button(EventRecord* event) {
    if (!event) return;
    EventButton& b = event->button;
    const ButtonMessage* m = find_button_message(event->message);
    // For a message that is not a button message the number is 0, and left, middle and right are
    // all false. These say which button changed, while left_held and its like say what is down:
    // after a left release left is 1 and left_held 0.
    b.button = m ? m->button : 0;
    b.left = b.button == 1;
    b.middle = b.button == 2;
    b.right = b.button == 3;
    decode_keys_and_point(b, *event);
}

void evt_decode_move(EventRecord* event) {
    if (!event) return;
    EventMove& m = event->move;
    decode_keys_and_point(m, *event);
}

int evt_decode_scroll(EventRecord* event) {
    if (!event) return 0;
    EventScroll& s = event->scroll;
    s.code = LOWORD(event->wparam);
    switch (s.code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN:
    case SB_TOP:
    case SB_BOTTOM:
        s.final = 1;
        // Line, page and end codes carry no position, so this is where the bar stands before the
        // scroll; moving it is up to the handler.
        s.position = GetScrollPos(event->window, s.bar);
        return 1;
    case SB_THUMBPOSITION:
        s.final = 1;
        // The position comes in 16 bits, so it ranges from 0 to 65535.
        s.position = HIWORD(event->wparam);
        return 1;
    case SB_THUMBTRACK:
        // The thumb is still being dragged; SB_THUMBPOSITION brings the final position when it is
        // let go.
        s.final = 0;
        s.position = HIWORD(event->wparam);
        return 1;
    // Other codes, such as SB_ENDSCROLL, ask for no movement, so the caller leaves them to default
    // processing.
    default: return 0;
    }
}

// GetKeyState sets the top bit while a key is down, which makes its result negative.
int kbd_shift_down() { return GetKeyState(VK_SHIFT) < 0 ? 1 : 0; }
int kbd_ctrl_down() { return GetKeyState(VK_CONTROL) < 0 ? 1 : 0; }

int kbd_esc_down() {
    // Read once, at the first call; a later change of the setting has no effect while the program
    // runs.
    static const int use_esc = settings_get_bool("UseEsc", 1);
    return use_esc && GetKeyState(VK_ESCAPE) < 0 ? 1 : 0;
}

// ---- Default handlers ---------------------------------------------------------------------------

int win_default_create(HWND, EventRecord*) { return 1; }
int win_default_destroy(HWND, EventRecord*) { return 1; }
int win_default_unhandled(HWND, EventRecord*) { return 0; }
int win_default_swallow(HWND, EventRecord*) { return 1; }

int win_default_close(HWND window, EventRecord* event) {
    // Answering 0 lets the window close. Only an MDI frame asks further, and a non-zero answer
    // from mdi_close_all keeps it open.
    if (!event || !event->record || !(event->record->flags & WIN_MDI_FRAME)) return 0;
    const auto close_all = frame_services().mdi_close_all;
    return close_all ? close_all(window) : 0;
}

int win_default_erase(HWND, EventRecord* event) {
    if (event) {
        // Depends on paint or erase having filled in the dc and the area. White is laid down here,
        // and the answer 1 keeps Windows from filling with the class background brush.
        dc_set_back_color(event->paint.dc, 0xFFFFFF);
        dc_erase_rect(event->paint.dc, event->paint.area);
    }
    return 1;
}

int win_default_init_menu_popup(HWND window, EventRecord* event) {
    if (!event || !event->record || !(event->record->flags & WIN_MDI_FRAME)) return 0;
    if (window == app_frame_window()) {
        if (const auto refresh = frame_services().mru_refresh_menu) refresh(window, 0);
    }
    const HWND child = active_mdi_child();
    if (!child) return 0;
    // The active document window gets the same message, so its own handler can set the states of
    // the menu items. The toolbar uses this path too when a button is clicked.
    SendMessageA(child, event->message, event->wparam, event->lparam);
    return 1;
}

int win_default_menu_select(HWND window, EventRecord* event) {
    if (!event) return 0;
    if (event->record && (event->record->flags & WIN_MDI_FRAME)) {
        // A frame shows no help itself but hands the message to the active child, whose handler
        // decides. Without a child nothing is shown and the answer is 0.
        const HWND child = active_mdi_child();
        if (!child) return 0;
        SendMessageA(child, event->message, event->wparam, event->lparam);
        return 1;
    }
    win_show_menu_help(window, event);
    return 1;
}

int win_show_menu_help(HWND, EventRecord* event) {
    const FrameServices& fs = frame_services();
    const HWND bar = fs.statusbar_current ? fs.statusbar_current() : 0;
    if (!event) return 1;
    const auto& ms = event->menu_select;
    // Only a real command has a help text. Popups, the system menu, item 0 and a closed menu,
    // which comes without a handle, empty the status bar instead.
    if (ms.menu && ms.item != 0 && !(ms.flags & (kMenuFlagPopup | kMenuFlagSysMenu))) {
        if (fs.statusbar_set_text_id) fs.statusbar_set_text_id(bar, ms.item, 0);
    } else if (fs.statusbar_set_text) {
        fs.statusbar_set_text(bar, "", 0);
    }
    return 1;
}

int win_default_sys_command(HWND window, EventRecord* event) {
    // The answer 0 leaves the command to default processing, which moves, sizes or closes the
    // window.
    return event ? menu_run_accessory(window, event->command.id) : 0;
}

// ---- Window utilities ---------------------------------------------------------------------------

HWND win_create_window(HWND parent, const char* class_name, const char* title) {
    if (!class_name || !title) return 0;
    // Without a parent this is a top-level window; with one it becomes an MDI child that fills the
    // client area, or fails with 0 when there is no MDI client.
    if (!parent)
        return CreateWindowA(class_name, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, app_instance(), nullptr);
    const HWND client = mdi_client();
    RECT area{};
    GetClientRect(client ? client : parent, &area);
    MDICREATESTRUCTA mcs{};
    mcs.szClass = class_name;
    mcs.szTitle = title;
    mcs.hOwner = app_instance();
    mcs.x = 0;
    mcs.y = 0;
    mcs.cx = area.right - area.left;
    mcs.cy = area.bottom - area.top;
    mcs.style = WS_CLIPCHILDREN;
    // The parent travels along as the creation parameter, since the window's actual parent is the
    // MDI client.
    mcs.lParam = static_cast<LPARAM>(parent);
    return client ? static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))) : 0;
}

HMENU win_menu_of(HWND window) {
    // An MDI child has no menu bar of its own; its commands are in the menu of the frame, which is
    // the parent of the client window.
    if (is_mdi_child(window)) return GetMenu(GetParent(mdi_client()));
    return GetMenu(window);
}

int win_set_text(HWND window, const char* text) {
    if (!window || !text) return 0;
    SetWindowTextA(window, text);
    return 1;
}

// The buffer needs max + 1 bytes, because the end mark is also written at buffer[max]. At most max
// - 1 characters are read, and a max of 0 or less gives an empty string.
int win_get_text(HWND window, char* buffer, int max) {
    if (!window || !buffer) return 0;
    if (max < 0) max = 0;
    if (max > 0) GetWindowTextA(window, buffer, max);
    buffer[max] = 0;
    return 1;
}

int win_set_text_res(HWND window, UINT string_id) {
    if (!window || string_id == 0) return 0;
    // The loaded text belongs to this function and is freed after use. When it cannot be loaded
    // the title stays as it was, and the answer is still 1.
    if (char* text = res_load_expanded(string_id)) {
        SetWindowTextA(window, text);
        mem_free(text);
    }
    return 1;
}

void win_show_scroll_bars(HWND window, int show) { ShowScrollBar(window, SB_BOTH, show); }
void win_show_hscroll_bar(HWND window, int show) { ShowScrollBar(window, SB_HORZ, show); }
void win_show_vscroll_bar(HWND window, int show) { ShowScrollBar(window, SB_VERT, show); }

int win_has_scroll_bars(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) ? 1 : 0;
}

void win_center(HWND window) {
    if (!window) return;
    RECT own{};
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    RECT around{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
    if (const HWND parent = GetParent(window)) GetWindowRect(parent, &around);
    // A window 200 wide over a parent from 100 to 700 lands at 100 + (600 - 200) / 2 = 300. One
    // 900 wide would land at 100 - 150 = -50 and is moved to 0, so its upper left corner stays in
    // view.
    int x = around.left + ((around.right - around.left) - width) / 2;
    int y = around.top + ((around.bottom - around.top) - height) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    MoveWindow(window, x, y, width, height, TRUE);
}

// Answers the cursor shown before, which the caller hands to win_restore_cursor when the work is
// done.
HCURSOR win_wait_cursor() { return SetCursor(LoadCursorA(0, IDC_WAIT)); }
HCURSOR win_restore_cursor(HCURSOR cursor) { return SetCursor(cursor); }
HWND win_capture_mouse(HWND window) { return SetCapture(window); }
void win_release_mouse() { ReleaseCapture(); }

void win_defer_command(HWND window, UINT command) {
    // A null window or command 0 changes nothing, so a command already waiting stays.
    if (!window || command == 0) return;
    g_deferred_window = window;
    g_deferred_command = command;
}

void win_post_deferred_command() {
    if (g_deferred_window && g_deferred_command)
        PostMessageA(g_deferred_window, WM_COMMAND, g_deferred_command, 0);
    // Cleared after posting, so one deferred command is posted once only.
    win_cancel_deferred_command();
}

void win_cancel_deferred_command() {
    g_deferred_window = 0;
    g_deferred_command = 0;
}

// Just remembers the pointer for win_kept_pointer, without copying or freeing what it points to; a
// new pointer replaces the old one.
void* win_keep_pointer(void* pointer) {
    g_kept_pointer = pointer;
    return pointer;
}

void* win_kept_pointer() { return g_kept_pointer; }
