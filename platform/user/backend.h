// The display back end: the only part of the window system that knows where pixels and input
// come from. The window system owns one surface per top-level window through it, tells it which
// rectangle changed, asks it for input events when the queue is empty, and exchanges clipboard
// text with it. Today's back end is headless: surfaces live in memory, input events come only from
// what tests push (the input script is read by the message loop, not here), the clipboard stays
// inside the process.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace user {

struct InputEvent {
    enum class Kind { mouse_move, button_down, button_up, key_down, key_up, close };
    Kind kind = Kind::mouse_move;
    HWND window = 0;   // the top-level window the event belongs to (0: at the point)
    POINT point{};     // screen coordinates (mouse events)
    int button = 0;    // 1 left, 2 right, 3 middle
    int virtual_key = 0;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    // Surfaces of top-level windows, as large as the whole window.
    virtual gdi::Surface* create_surface(HWND window, int width, int height) = 0;
    virtual void resize_surface(HWND window, int width, int height) = 0;
    virtual void destroy_surface(HWND window) = 0;
    virtual gdi::Surface* surface(HWND window) = 0;
    virtual void set_visible(HWND window, bool visible) = 0;
    // A rectangle of the surface (surface coordinates) was drawn and may be shown.
    virtual void show_rect(HWND window, const RECT& rect) = 0;
    // The next input event, if one is waiting. Never blocks.
    virtual bool poll_event(InputEvent& out) = 0;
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

}  // namespace user
