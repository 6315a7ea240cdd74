// Window classes of the framework: the class registry, the per-class handler tables, the shared
// window procedure, the event records handed to the handlers, the per-window records, and a few
// window utilities.
//
// A framework class is registered with a handler-table factory. The first WM_CREATE of a window of
// the class runs the factory once: it builds the class's HandlerTable (win_create_handler_table,
// which fills in the defaults) and sets its own slots. For every message the shared window
// procedure finds the table through the class words, the window's WindowRecord through the table's
// get_record slot, decodes the message into an EventRecord and calls the slot for it. A slot
// answers non-zero when it handled the message; otherwise the message goes to the system's default
// processing for a plain window, an MDI frame or an MDI child.
//
// Storage: class word 0 holds the number 32123 once the table exists and class word 1 the table;
// window word 0 holds the record. Words are pointer-sized, so a class has 2 and a window 1 word.
// A table or a record is accepted only when it is a live memory block (mem_handle).
#pragma once

#include <cstdint>

#include "framework/draw/rect.h"
#include "platform/types.h"

struct DrawContext;
struct EventRecord;
struct HandlerTable;
struct List;

// ---- Records ----------------------------------------------------------------------------------

// Kind flags of a WindowRecord.
inline constexpr std::uint16_t WIN_PLAIN = 1;
inline constexpr std::uint16_t WIN_MDI_FRAME = 2;
inline constexpr std::uint16_t WIN_MDI_CHILD = 4;

// The per-window record (zero-filled). A class may ask for a larger record that begins with it.
struct WindowRecord {
    HWND owner;            // window to which a view forwards its events, or null
    HCURSOR client_cursor; // cursor over the client area, or null for the class cursor
    HMENU menu;            // the window's menu bar
    HMENU window_menu;     // the submenu that lists MDI children
    HACCEL accelerators;   // table the message loop uses while this window is active
    HWND toolbar;          // the current toolbar
    HWND status_bar;       // the current status bar
    std::uint16_t flags;   // WIN_PLAIN, WIN_MDI_FRAME or WIN_MDI_CHILD
};

// ---- Event records ----------------------------------------------------------------------------

struct EventButton {
    std::int16_t button;  // 1 left, 2 middle, 3 right
    std::int16_t left, middle, right;  // 1 for the button of this message
    std::int16_t left_held, middle_held, right_held, shift, ctrl, esc;
    int x, y;  // client coordinates, signed (negative while the mouse is captured outside)
    Point model;  // the point in model units, set by a graph view before it forwards the event
};

struct EventMove {
    std::int16_t left_held, middle_held, right_held, shift, ctrl, esc;
    int x, y;
    int prev_x, prev_y;  // the program-wide last point
    int moves;           // mouse moves since the last button press
    Point model;         // the point in model units, set by a graph view before it forwards the event
};

struct EventScroll {
    int code;      // SB_* code (low word of wParam)
    int bar;       // 0 horizontal, 1 vertical
    int position;  // the bar's position, or the thumb position
    int final;     // 1, or 0 while the thumb is tracked
};

// What every handler slot receives: a header, then the fields of the message's kind.
struct EventRecord {
    HandlerTable* table;
    WindowRecord* record;  // may be null (WM_CREATE)
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    // Spare words, 0 unless a graph view forwards the event to its owner: then the first is 1 and
    // the second the event record the view received (pointer-sized).
    std::intptr_t reserved[2];
    union {
        // WM_SIZE (whole client area), WM_ERASEBKGND (whole client area, draw context) and
        // WM_PAINT (the rectangle to repaint, draw context). The context lives during the call only.
        struct {
            Rect* area;
            DrawContext* dc;
        } paint;
        // WM_COMMAND: id = low word of wParam; WM_SYSCOMMAND: id = the whole wParam. checked is
        // non-zero when the item is checked in win_menu_of the window.
        struct {
            UINT id;
            int checked;
        } command;
        // WM_MENUSELECT.
        struct {
            HMENU menu;
            std::uint16_t item;
            std::uint16_t flags;
        } menu_select;
        // WM_KEYDOWN, WM_KEYUP, WM_CHAR.
        struct {
            std::uint16_t key;
            std::uint16_t repeat;
        } key;
        EventButton button;
        EventMove move;
        EventScroll scroll;
        // The graph editor's tool box (on_tool_chosen, on_tool_double): its eight extension words.
        struct {
            std::int32_t words[8];
        } tool;
    };
};

// ---- Handler tables ---------------------------------------------------------------------------

using Handler = int (*)(HWND window, EventRecord* event);

inline constexpr LONG_PTR HANDLER_TABLE_MAGIC = 32123;
inline constexpr int HANDLER_SLOTS = 42;
inline constexpr int HANDLER_DEFAULT_SLOTS = 31;  // slots 0 to 30 get the defaults

// 42 slots, in this order; slots 31 to 41 stay empty for a class's own use.
struct HandlerTable {
    Handler on_create;           // 0  WM_CREATE (also before the window has a record)
    Handler on_destroy;          // 1  WM_DESTROY, WM_ENDSESSION (session ending)
    Handler on_close;            // 2  WM_CLOSE, WM_QUERYENDSESSION: non-zero refuses
    WindowRecord* (*get_record)(HWND window);  // 3  every message, before dispatch
    void (*release_record)(WindowRecord* record);  // 4  never called by the procedure
    Handler on_erase;            // 5  WM_ERASEBKGND, and WM_PAINT when erasing is asked
    Handler on_paint;            // 6  WM_PAINT
    Handler on_size;             // 7  WM_SIZE unless minimised
    Handler on_hscroll;          // 8
    Handler on_vscroll;          // 9
    Handler on_left_down;        // 10
    Handler on_middle_down;      // 11
    Handler on_right_down;       // 12
    Handler on_left_up;          // 13
    Handler on_middle_up;        // 14
    Handler on_right_up;         // 15
    Handler on_left_double;      // 16
    Handler on_middle_double;    // 17
    Handler on_right_double;     // 18
    Handler on_mouse_move;       // 19 WM_MOUSEMOVE, left button up
    Handler on_drag;             // 20 WM_MOUSEMOVE, left button held
    Handler on_init_menu_popup;  // 21
    Handler on_menu_select;      // 22
    Handler on_command;          // 23
    Handler on_sys_command;      // 24
    Handler on_key_down;         // 25
    Handler on_key_up;           // 26
    Handler on_char;             // 27
    Handler on_tool_chosen;      // 28 called by the graph editor's tool box, not the procedure
    Handler on_tool_double;      // 29 likewise
    Handler on_other;            // 30 any other message of a window that has a record
    Handler own[HANDLER_SLOTS - HANDLER_DEFAULT_SLOTS];  // 31-41
};
static_assert(sizeof(HandlerTable) == HANDLER_SLOTS * sizeof(void*));

using HandlerFactory = HandlerTable* (*)(HWND window);

// ---- Class registry ---------------------------------------------------------------------------

inline constexpr int CLASS_NAME_FIELD = 32;  // names of up to 31 characters

struct ClassRegistryEntry {
    char name[CLASS_NAME_FIELD];  // compared exactly, case included
    HandlerFactory factory;
    std::int32_t initialised;  // set once the factory has run
};

// 1 when the class is registered now or was already registered with the system; 0 when the system
// refuses it. A new class gets double-clicks, redraw on resizing, the shared window procedure, two
// class words and one window word, the program instance, the icon (a name, MAKEINTRESOURCE number
// or null), the arrow cursor, the application-workspace colour and the menu (or null). Only a newly
// registered class gets a registry row.
int win_register_class(const char* class_name, const char* menu_name, const char* icon_name,
                       HandlerFactory factory);
int win_registry_open();   // 1 once the registry exists; 0 when it cannot be made
int win_registry_close();  // 1; the registry is destroyed
// 0 for a null name or factory or when the registry cannot be opened; 1 when the name is already
// present; else the append's answer.
int win_registry_add(const char* class_name, HandlerFactory factory);
ClassRegistryEntry* win_registry_find(const char* class_name);
// The row of the window's class (its name read up to 29 characters), or null.
ClassRegistryEntry* win_registry_find_for_window(HWND window);
// 0 when the window's class has no row; else 1, after running the factory the first time.
int win_init_class_once(HWND window);
// A new table with the defaults, stored in the window's class words; null when out of memory.
HandlerTable* win_create_handler_table(HWND window);
void win_handlers_set_defaults(HandlerTable* table);
// The class's table, or null unless class word 0 is 32123 and word 1 a live block.
HandlerTable* win_handler_table(HWND window);
// 1 when the table was freed and both class words cleared; 0 without a valid table.
int win_free_handler_table(HWND window);

// Registers a control class that has a window procedure of its own (the status bar, the toolbar,
// the text view): double clicks, no icon, one window word for the control's record, the arrow or
// another cursor (IDC_*) and the background given (a brush or a system colour + 1). 1 when the
// class is already registered or was registered now; 0 when the system refuses it.
int win_register_control_class(HINSTANCE instance, const char* class_name, WNDPROC proc, LPCSTR cursor,
                               HBRUSH background);
// The record such a control keeps in window word 0 when it is a live memory block, else null.
void* win_control_record(HWND window);

// ---- Window records ---------------------------------------------------------------------------

// A new zero-filled record of that size (0: a plain WindowRecord; never less than one) with flags
// WIN_PLAIN, stored in window word 0; null for a null window or when out of memory.
WindowRecord* win_create_record(HWND window, DWORD size);
// 0 for a null record; else clears the seven fields before the flags, flags WIN_PLAIN, 1.
int win_record_reset(HWND window, WindowRecord* record);
// The record of window word 0 when it is a live block, else null.
WindowRecord* win_record(HWND window);
void win_release_record(WindowRecord* record);  // nothing
// 0 for a null window or one without a record; else clears the word and frees the block.
int win_free_record(HWND window);

// ---- The window procedure and event decoding --------------------------------------------------

LRESULT win_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Fills the header (the reserved words 0); nothing for a null event.
void evt_init(EventRecord* event, HandlerTable* table, WindowRecord* record, HWND window, UINT message,
              WPARAM wparam, LPARAM lparam);
void evt_decode_button(EventRecord* event);
// Fills the move fields up to y; the previous point and the moves are the procedure's.
void evt_decode_move(EventRecord* event);
// For an event whose bar is set: 1 when the message is passed on (code, position, final filled).
int evt_decode_scroll(EventRecord* event);
int kbd_shift_down();
int kbd_ctrl_down();
// 1 while Escape is held and the setting UseEsc (default yes, read on the first call) is on.
int kbd_esc_down();

// ---- Default handlers -------------------------------------------------------------------------

int win_default_create(HWND window, EventRecord* event);         // 1
int win_default_destroy(HWND window, EventRecord* event);        // 1
int win_default_close(HWND window, EventRecord* event);          // MDI frame: mdi_close_all
int win_default_erase(HWND window, EventRecord* event);          // white background; 1
int win_default_unhandled(HWND window, EventRecord* event);      // 0
int win_default_swallow(HWND window, EventRecord* event);        // 1 (key slots)
int win_default_init_menu_popup(HWND window, EventRecord* event);
int win_default_menu_select(HWND window, EventRecord* event);
int win_show_menu_help(HWND window, EventRecord* event);        // 1
int win_default_sys_command(HWND window, EventRecord* event);   // menu_run_accessory

// ---- Window utilities -------------------------------------------------------------------------

// Null for a null class name or title. Without a parent: an overlapped top-level window with
// clipped children at the default position and size. With a parent: an MDI child made through the
// MDI client, over the client's whole client area (the parent's when there is no client), its
// creation parameter being the parent.
HWND win_create_window(HWND parent, const char* class_name, const char* title);
// The frame's menu bar for an MDI child, else the window's own menu.
HMENU win_menu_of(HWND window);
int win_set_text(HWND window, const char* text);
// At most max - 1 characters and the terminator; the byte at max is also set to 0 (the buffer
// holds max + 1 bytes). 0 when the window or the buffer is null.
int win_get_text(HWND window, char* buffer, int max);
// 0 for a null window or id 0; else the text is the expanded resource string when it loads; 1.
int win_set_text_res(HWND window, UINT string_id);
void win_show_scroll_bars(HWND window, int show);
void win_show_hscroll_bar(HWND window, int show);
void win_show_vscroll_bar(HWND window, int show);
int win_has_scroll_bars(HWND window);
// Centres the window on its parent's (or owner's) window rectangle, else on the full-screen
// client area; negative coordinates become 0; repainted.
void win_center(HWND window);
HCURSOR win_wait_cursor();                  // the previous cursor
HCURSOR win_restore_cursor(HCURSOR cursor);  // the previous cursor
HWND win_capture_mouse(HWND window);         // the previous capture window
void win_release_mouse();
// One program-wide pending command: remembered (ignored for a null window or id 0), posted once as
// WM_COMMAND with lParam 0 and forgotten, or forgotten.
void win_defer_command(HWND window, UINT command);
void win_post_deferred_command();
void win_cancel_deferred_command();
// One program-wide pointer slot.
void* win_keep_pointer(void* pointer);
void* win_kept_pointer();

