// Internal records of the window system, shared by its source files. Not for use outside
// platform/user, platform/comdlg and platform/ctl3d.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/script/script.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"

namespace gdi {
class Surface;
}

namespace user {

struct CursorShape;

// A cursor of the program's resources (cursor_shape.cpp); null when it has none of that name or
// its image is damaged.
std::shared_ptr<CursorShape> load_cursor_shape(HINSTANCE instance, LPCSTR name);

// Per-window state of the system's own window kinds (controls, dialogs, the MDI client).
struct WindowState {
    virtual ~WindowState() = default;
};

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cls_extra = 0;
    int wnd_extra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HICON icon_small = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    LPCSTR menu_name = nullptr;  // as given: a pointer or MAKEINTRESOURCE number
    std::string menu_name_text;  // a copy of a text menu name
    std::vector<BYTE> extra;
    bool system = false;
    int windows = 0;  // live windows of the class
};

struct ScrollState {
    int min = 0;
    int max = 100;
    int pos = 0;
    UINT page = 0;
    int track = 0;
    UINT disabled_arrows = 0;
    bool tracking = false;  // the thumb is being dragged: it is drawn at track
};

struct Window {
    HWND handle = 0;
    WindowClass* cls = nullptr;
    HWND parent = 0;  // the desktop for top-level windows
    HWND owner = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    UINT_PTR id = 0;
    std::string text;
    RECT rect{};  // window rectangle in the parent's client coordinates (screen for top-level)
    WNDPROC proc = nullptr;
    LONG_PTR user_data = 0;
    HINSTANCE instance = 0;
    std::vector<BYTE> extra;
    HMENU menu = 0;       // menu bar of a window that is not a child
    HMENU sys_menu = 0;   // its own copy of the system menu, made on request
    std::vector<HWND> children;  // front: top of the z-order
    bool destroying = false;
    bool alive = true;
    bool redraw = true;
    // Update region (one rectangle, client coordinates) and pending erase / frame.
    bool has_update = false;
    RECT update{};
    bool erase = false;
    bool frame = false;
    ScrollState hscroll, vscroll;
    std::unique_ptr<WindowState> state;
    std::map<std::string, HANDLE> props;
    RECT normal_rect{};  // rectangle to restore from minimised or maximised
    bool has_normal_rect = false;
    HWND last_active_popup = 0;
};

// The window table. Handles are never handed out twice; destroyed windows are kept until no
// message of theirs is being processed.
Window* find_window(HWND handle);             // live windows only
Window* find_window_or_desktop(HWND handle);  // 0 is not the desktop
Window& desktop();
bool is_top_level(const Window& w);           // parent is the desktop
Window* top_level_of(HWND handle);            // the top-level ancestor (itself when top-level)
// Puts a window into its siblings' z-order (front: top) at the top; a top-level window that is
// not top-most goes below the top-most ones.
void insert_on_top(std::vector<HWND>& siblings, const Window& w);

// Non-client layout.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Insets client_insets(const Window& w);
int frame_width(const Window& w);  // the sizing, dialog or thin frame, without the edges
// The caption's height: its bar and the line under it that parts it from the menu bar or the
// client area, as SM_CYCAPTION counts them; 0 without a caption.
int caption_height(const Window& w);
constexpr int kCaptionLine = 1;  // the line under the bar
int menu_bar_height(const Window& w);
POINT window_origin_screen(const Window& w);
POINT client_origin_screen(const Window& w);
RECT client_rect(const Window& w);  // 0, 0, width, height
// The window's rectangle relative to its top-level window's surface, and its client origin there.
POINT window_origin_in_surface(const Window& w);
POINT client_origin_in_surface(const Window& w);
gdi::Surface* surface_of(const Window& w);

// WM_GETMINMAXINFO of a window, the system's defaults filled in before the window sees it.
MINMAXINFO min_max_info(const Window& w);
// Moves or sizes a window as the user asks (movesize.cpp): command is WM_SYSCOMMAND's SC_MOVE or
// SC_SIZE; its low bits say whether a press started it (SC_MOVE | HTCAPTION, SC_SIZE | WMSZ_*
// edge, the press at screen in screen coordinates) or the keyboard did (no low bits).
void move_size_window(HWND window, WPARAM command, POINT screen);

// Creation with a state made before the first message (dialogs, MDI children).
HWND create_window(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int cx,
                   int cy, HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param,
                   std::unique_ptr<WindowState> state);

template <class T>
T* state_of(HWND handle) {
    Window* w = find_window(handle);
    return w ? dynamic_cast<T*>(w->state.get()) : nullptr;
}

// Class lookup (case-insensitive, system classes after the program's).
WindowClass* find_class(LPCSTR name_or_atom);
bool class_is(HWND handle, const char* name);  // case-insensitive class name comparison
void register_system_classes();
// A class of the system (global, registered before the program's), as the built-in controls are.
ATOM register_system_class(const char* name, WNDPROC proc, UINT style, int wnd_extra, HCURSOR cursor,
                           HBRUSH background);

// Messages.
LRESULT send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
void post(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
// A control's WM_COMMAND notification to its parent.
void notify_parent(HWND control, WORD code);
// Runs a nested modal loop until done() answers true. Answers false when WM_QUIT ended it (the
// quit message has been posted again). filter_code: the MSGF_* code for the message-filter hook.
bool modal_loop(HWND dialog, int filter_code, const std::function<bool()>& done);

// A mark in the reserved bits of a key message's lParam: the key comes from a display back end
// that delivers typed text as characters of its own, so TranslateMessage makes only the control
// characters of such a key (Enter, Tab, Backspace, Escape, Ctrl+letter).
constexpr LPARAM kKeyTextApart = LPARAM{1} << 25;

// Key state of the keyboard as seen by the message being processed.
void set_key_down(int vk, bool down);
bool key_down(int vk);

// Focus and activation helpers.
void activate_window(HWND top);
void window_hidden(HWND handle);  // activation and focus leave a hidden or destroyed window
void set_focus_internal(HWND handle);

// Painting.
void invalidate(Window& w, const RECT* rect, bool erase, bool children);
void validate(Window& w, const RECT* rect);
HWND next_window_to_paint(HWND filter);
void invalidate_parent_area(const Window& w);  // the area a window covers in its parent
void paint_reset();
// The rectangles of a window's menu-bar items in window coordinates, one per item (empty for an
// item without a title, which the bar does not show); dc is a DC of the window, for the font.
// A title is drawn kMenuBarItemPad pixels inside its rectangle.
constexpr int kMenuBarItemPad = 4;
std::vector<RECT> menu_bar_item_rects(const Window& w, HDC dc);
// The title of a window's menu bar that an open menu has selected, -1 for none.
int menu_bar_selected(HWND window);
// Fills rect with the brush a child control's parent gives for the WM_CTLCOLOR* message (the
// window colour when the window is not a child or the parent gives none).
void fill_control_background(const Window& w, HDC dc, UINT ctl_color_message, const RECT& rect);

// Menus.
void menu_reset();
bool menu_find_path(HMENU root, UINT id, std::vector<std::pair<HMENU, int>>& path);
bool menu_item_enabled(HMENU menu, UINT id);

// Dialog internals.
bool is_dialog(HWND handle);
std::string dialog_template_name(HWND handle);
HWND dialog_default_button(HWND dialog);

// MDI internals.
bool is_mdi_client(HWND handle);
void mdi_child_gone(HWND client, HWND child);
void mdi_child_text_changed(HWND child);

// Timers.
void timer_kill_window(HWND window);
void timers_reset();

// Clipboard, cursors, caret.
void clipboard_reset();
void clipboard_window_gone(HWND window);
void cursor_reset();
void caret_window_gone(HWND window);
// The caret (caret.cpp): forgotten with its window, hidden with it, taken off the surface while
// any window paints or scrolls and put back afterwards.
void caret_forget_window(HWND window);
void caret_window_hidden(HWND window);
void caret_reset();
void caret_paint_begin();
void caret_paint_end();
// The caption's system menu box and buttons (paint.cpp), in window coordinates; empty where
// the window's style has none. paint_caption_buttons draws them, one shown pressed (its hit
// code: HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTSYSMENU; HTNOWHERE for none).
struct CaptionButtons {
    RECT system_menu, close, maximize, minimize;
};
constexpr int kCaptionButtonInset = 2;  // between the caption's edges and its buttons
CaptionButtons caption_buttons(const Window& w);
void paint_caption_buttons(HDC dc, const Window& w, int pressed_hit);

// The raised edge of a button face (button.cpp): light above and left, dark below and right.
void draw_raised_edge(HDC dc, const RECT& face);

// Scroll bars (scroll.cpp). The parts of a bar in the coordinates of the bar's rectangle: the
// arrows at its ends, the track between them, the thumb on the track (empty when the range is
// empty or the track too short).
struct ScrollParts {
    RECT up, track, thumb, down;
};
ScrollParts scroll_parts(const RECT& bar, bool vertical, const ScrollState& s);
// A window's scroll bar (SB_VERT, SB_HORZ) in window coordinates.
RECT window_bar_rect(const Window& w, int bar);
void draw_scroll_bar(HDC dc, const RECT& bar, bool vertical, const ScrollState& s);
// Follows the mouse after a press on a window's scroll bar (SB_VERT, SB_HORZ) or on a
// scroll-bar control (SB_CTL) until the button is let go: arrows and track repeat while held,
// the thumb is dragged. The scroll messages go to the window, or for a control to its parent.
void track_scroll_bar(HWND window, int bar, POINT screen);
// For a control that scrolls by rows: the top row after a WM_VSCROLL code (wparam) from top, with
// rows shown of count, kept within the rows; -1 for a code that does not move (SB_ENDSCROLL).
// The same for pixels or columns scrolled sideways (WM_HSCROLL), an arrow moving by line.
int scrolled_top(WPARAM wparam, int top, int rows, int count, int line = 1);
// Sets a window's bar (SB_VERT, SB_HORZ) to a range from 0, a page and a position, only when
// one of them changed (so that painting may call it); keep_shown: SIF_DISABLENOSCROLL.
void set_window_bar(HWND window, int bar, int max, UINT page, int pos, bool keep_shown);
void set_vertical_bar(HWND window, int max, UINT page, int pos, bool keep_shown);

// Draws one of the message box icons (IDI_HAND, IDI_EXCLAMATION, IDI_QUESTION, IDI_ASTERISK) with
// its top-left corner at (x, y); false for any other icon.
bool draw_system_icon(HDC dc, int x, int y, HICON icon);

// Hooks.
void hooks_reset();
LRESULT call_hook_chain(int kind, int code, WPARAM wp, LPARAM lp);

// Stand-in windows of started programs (standin.cpp): the spawn hook, and one step of a real-time
// wait while a started program runs (false when none runs).
void standins_install();
bool standins_wait(DWORD limit_ms);

// Queue.
void queue_reset();
void queue_window_gone(HWND window);
void free_dead_windows();

// Script input: the next command turned into messages. Answers false when there is none that can
// be used now; a command that does not fit what the program can take is a script error.
bool script_input_step(const char*& waiting_for);
// One input event turned into messages exactly as the display back end's own (capture, button
// state and MK_ bits, double-click timing); the script's mouse verbs use it.
struct InputEvent;
void deliver_input_event(const InputEvent& e);
// A chooser that is open takes its script commands ("choose-file ...") through this handler; it
// answers true when it took the command.
using ScriptChooser = bool (*)(const ScriptCommand& cmd);
ScriptChooser set_script_chooser(ScriptChooser chooser);  // answers the one before

// File names: a name against templates separated by ';' ("*.pdm;*.txt"), in any case, as on DOS.
bool file_name_matches(const std::string& name, const std::string& patterns);
// The names that LB_DIR and CB_DIR add for a template such as "models/*.pdm" (no directory: the
// current one): the matching files, then with DDL_DIRECTORY the subdirectories as "[name]" and
// "[..]"; with DDL_EXCLUSIVE only the kinds asked for. Names starting with '.' are hidden
// (DDL_HIDDEN lists them). Answers false when the directory cannot be read.
bool directory_listing(UINT kinds, const char* spec, std::vector<std::string>& names);

// Texts.
std::string lower_ascii(std::string s);
bool equal_nocase(const std::string& a, const std::string& b);
std::string name_of(LPCSTR name_or_id);  // "#123" for a number, else the text
int mnemonic_of(const std::string& text);  // the character after '&' (upper case), or 0
// A mnemonic shared by several items selects them in turn: the first item after current (-1:
// from the first) among count items for which matches answers true, or -1; found receives how
// many match, so that the caller acts on the item only when it is the only one.
int next_mnemonic_match(int count, int current, const std::function<bool(int)>& matches, int& found);

}  // namespace user
