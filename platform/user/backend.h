// The display back end: the only part of the window system that knows where pixels and input
// come from. The window system owns one surface per top-level window through it, tells it where
// the window stands, its caption and which rectangle changed, asks it for input events when the
// queue is empty (and lets it wait for them), and exchanges clipboard text with it.
// Two back ends: headless (surfaces in memory, input events only from what tests push, the
// clipboard inside the process, a virtual clock; the input script is read by the message loop,
// not here) and the desktop one on SDL2 (a desktop window per top-level window, desktop input
// and clipboard, a real clock). Texts cross this interface in the layer's code page (CP1252).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace user {

struct InputEvent {
    enum class Kind {
        mouse_move,
        button_down,
        button_up,
        wheel,       // wheel_delta: WHEEL_DELTA (120) per notch, away from the user positive
        key_down,
        key_up,
        character,   // a typed character (character: its CP1252 code)
        close,       // the desktop asks to close window
        activate,    // the desktop gave window the focus
        moved,       // the desktop moved window: point is its new top-left corner
        resized,     // the desktop resized window: size is its new width and height
    };
    Kind kind = Kind::mouse_move;
    HWND window = 0;   // the top-level window the event belongs to (0: at the point)
    POINT point{};     // screen coordinates (mouse events, moved)
    SIZE size{};       // resized
    int button = 0;    // 1 left, 2 right, 3 middle
    int virtual_key = 0;
    int wheel_delta = 0;
    unsigned char character = 0;
    // Key events of a back end that delivers typed text as character events of its own: the
    // keys themselves then make only the control characters (Enter, Tab, Ctrl+letter...).
    bool text_apart = false;
};

// A cursor of the program's resources as the desktop shows it: pixels 0xAARRGGBB, top row first
// (transparent where the mask lets the screen through), and the hot spot.
struct CursorShape {
    int width = 0, height = 0;
    POINT hotspot{};
    std::vector<std::uint32_t> argb;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    // Surfaces of top-level windows, as large as the whole window.
    virtual gdi::Surface* create_surface(HWND window, int width, int height) = 0;
    virtual void resize_surface(HWND window, int width, int height) = 0;
    virtual void destroy_surface(HWND window) = 0;
    virtual gdi::Surface* surface(HWND window) = 0;
    // activate: the window takes the keyboard when it is shown (not for menus and drop-downs).
    virtual void set_visible(HWND window, bool visible, bool activate = true) = 0;
    // The window system made the window the active one: the desktop gives it the keyboard.
    virtual void activate(HWND) {}
    // The person asked to minimise the window: the desktop iconifies it (and gives it back
    // unchanged when the person restores it from the desktop).
    virtual void minimize(HWND) {}
    // Where the window stands (screen coordinates of its top-left corner) and its caption.
    virtual void place(HWND, POINT) {}
    virtual void set_caption(HWND, const std::string&) {}
    // A rectangle of the surface (surface coordinates) was drawn and may be shown.
    virtual void show_rect(HWND window, const RECT& rect) = 0;
    // The next input event, if one is waiting. Never blocks.
    virtual bool poll_event(InputEvent& out) = 0;
    // Waits until an input event is waiting or timeout_ms have passed on the layer's clock
    // (kWaitForever: no limit). Answers false when the back end has no input to wait for
    // (headless: the queue then moves its virtual clock or ends the program).
    static constexpr DWORD kWaitForever = 0xFFFFFFFF;
    virtual bool wait_event(DWORD /*timeout_ms*/) { return false; }
    // Whether a person gives the input (message boxes and choosers then wait for one).
    virtual bool interactive() const { return false; }
    // The cursor shown over the program's windows: a shape of the program's, or null for the
    // system's arrow. The shape lives as long as the program.
    virtual void set_cursor(const CursorShape*) {}
    // Clipboard text leaving the program (CF_TEXT at CloseClipboard) and entering it.
    virtual void clipboard_publish(const std::string& text) = 0;
    virtual bool clipboard_fetch(std::string& text) = 0;
};

DisplayBackend& backend();
// Replaces the back end (windows that exist keep the surfaces of the old one: call it at start).
void set_backend(std::unique_ptr<DisplayBackend> backend);

// The headless back end: tests push input events into it.
class HeadlessBackend;
std::unique_ptr<DisplayBackend> make_headless_backend();
// Pushes an input event into the headless back end (ignored by other back ends).
void headless_push_event(const InputEvent& event);

// The desktop back end on SDL2; null when no display can be opened (the reason is logged).
std::unique_ptr<DisplayBackend> make_sdl_backend();

}  // namespace user
