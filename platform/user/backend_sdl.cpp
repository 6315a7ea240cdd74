// The desktop display back end on SDL2 (X11 and Wayland alike).
//
// Each top-level window of the layer is a borderless desktop window as large as the whole
// window: the layer draws its own frame, caption and menu bar into its surface, so what the
// desktop shows is pixel for pixel the surface a headless run draws. The caption is also the
// desktop window's title; the desktop's window manager moves and sizes the window through the
// layer's own hit test (caption and borders). Changed rectangles are gathered per window and
// copied to the desktop window's surface before the back end next looks for input.
//
// Input: mouse events in screen coordinates (the desktop window's position plus the point in it),
// keys as virtual keys, typed text as CP1252 characters of its own (UTF-8 from the desktop),
// focus, closing, moving and sizing. The clipboard's text is the desktop's (UTF-8, LF line ends
// there; CP1252, CR LF here).
#include <SDL.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/display.h"
#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/sdl_keys.h"
#include "platform/user/user.h"

namespace user {

namespace {

// A rectangle that holds nothing: the first union sets it.
constexpr RECT kNoRect{0, 0, 0, 0};

bool is_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT unite(const RECT& a, const RECT& b) {
    if (is_empty(a)) return b;
    if (is_empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

struct DesktopWindow {
    HWND handle = 0;
    gdi::Surface surface;
    SDL_Window* sdl = nullptr;  // made when the window is first shown
    POINT position{};
    std::string caption;        // CP1252
    bool visible = false;
    bool takes_keyboard = true; // false: a menu or a drop-down list
    RECT dirty = kNoRect;       // surface rectangle not yet shown
};

// Modifier keys, whose state the desktop may report again when the keyboard focus moves.
bool is_modifier(SDL_Keycode key) {
    switch (key) {
    case SDLK_LALT: case SDLK_RALT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: return true;
    default: return false;
    }
}

std::string lf_to_crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string crlf_to_lf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// The desktop's sizing and moving areas are the layer's own hit-test answers.
SDL_HitTestResult hit_test(SDL_Window* window, const SDL_Point* point, void* data);

class SdlBackend final : public DisplayBackend {
public:
    ~SdlBackend() override {
        for (auto& [h, w] : windows_)
            if (w->sdl) SDL_DestroyWindow(w->sdl);
        for (auto& [shape, cursor] : cursors_)
            if (cursor) SDL_FreeCursor(cursor);
        if (arrow_) SDL_FreeCursor(arrow_);
        SDL_StopTextInput();
        SDL_Quit();  // also ends the D-Bus connection of the input method
    }

    gdi::Surface* create_surface(HWND window, int width, int height) override {
        auto& w = windows_[window];
        if (w && w->sdl) SDL_DestroyWindow(w->sdl);
        w = std::make_unique<DesktopWindow>();
        w->handle = window;
        w->surface = gdi::Surface(std::max(0, width), std::max(0, height));
        return &w->surface;
    }

    void resize_surface(HWND window, int width, int height) override {
        DesktopWindow* w = find(window);
        if (!w) return;
        w->surface.resize(std::max(0, width), std::max(0, height));
        w->dirty = RECT{0, 0, w->surface.width(), w->surface.height()};
        if (w->sdl) {
            int cw = 0, ch = 0;
            SDL_GetWindowSize(w->sdl, &cw, &ch);
            if (cw != std::max(1, width) || ch != std::max(1, height)) SDL_SetWindowSize(w->sdl, std::max(1, width), std::max(1, height));
        }
    }

    void destroy_surface(HWND window) override {
        auto it = windows_.find(window);
        if (it == windows_.end()) return;
        if (it->second->sdl) SDL_DestroyWindow(it->second->sdl);
        windows_.erase(it);
    }

    gdi::Surface* surface(HWND window) override {
        DesktopWindow* w = find(window);
        return w ? &w->surface : nullptr;
    }

    void set_visible(HWND window, bool visible, bool activate) override {
        DesktopWindow* w = find(window);
        if (!w || w->visible == visible) return;
        w->visible = visible;
        if (!visible) {
            if (w->sdl) SDL_HideWindow(w->sdl);
            return;
        }
        if (!w->sdl && !make_window(*w, activate)) return;
        w->takes_keyboard = activate;
        SDL_Window* had_keyboard = SDL_GetKeyboardFocus();
        SDL_ShowWindow(w->sdl);
        if (activate)
            focus(*w);
        else if (had_keyboard && had_keyboard != w->sdl)
            // Without a window manager the desktop gives every window shown the keyboard, a
            // menu too: it goes back to the window that had it.
            SDL_SetWindowInputFocus(had_keyboard);
        w->dirty = RECT{0, 0, w->surface.width(), w->surface.height()};
        flush();
    }

    void activate(HWND window) override {
        DesktopWindow* w = find(window);
        if (!w || !w->sdl || !w->visible) return;
        // A window that has the keyboard may still lie below another one: it comes to the front.
        if (SDL_GetKeyboardFocus() == w->sdl) {
            SDL_RaiseWindow(w->sdl);
            return;
        }
        focus(*w);
    }

    void minimize(HWND window) override {
        if (DesktopWindow* w = find(window); w && w->sdl) SDL_MinimizeWindow(w->sdl);
    }

    void place(HWND window, POINT at) override {
        DesktopWindow* w = find(window);
        if (!w) return;
        w->position = at;
        if (!w->sdl) return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(w->sdl, &x, &y);
        if (x != at.x || y != at.y) SDL_SetWindowPosition(w->sdl, at.x, at.y);
    }

    void set_caption(HWND window, const std::string& caption) override {
        DesktopWindow* w = find(window);
        if (!w || w->caption == caption) return;
        w->caption = caption;
        if (w->sdl) SDL_SetWindowTitle(w->sdl, cp1252_to_utf8(caption).c_str());
    }

    void show_rect(HWND window, const RECT& rect) override {
        if (DesktopWindow* w = find(window)) w->dirty = unite(w->dirty, rect);
    }

    bool poll_event(InputEvent& out) override {
        flush();
        while (pending_.empty()) {
            SDL_Event e;
            if (!SDL_PollEvent(&e)) return false;
            translate(e);
        }
        out = pending_.front();
        pending_.pop_front();
        return true;
    }

    // Waits by looking for events every few milliseconds. SDL's own blocking wait is not used: it
    // keeps a window to send its wake-up to, and on X11 that may be a window destroyed since
    // (a menu or a box just closed), which is an X error that ends the program.
    bool wait_event(DWORD timeout_ms) override {
        flush();
        if (!pending_.empty()) return true;
        const Uint64 start = SDL_GetTicks64();
        for (;;) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
            const Uint64 waited = SDL_GetTicks64() - start;
            if (timeout_ms != kWaitForever && waited >= timeout_ms) return true;
            const Uint64 left = timeout_ms == kWaitForever ? kWaitStepMs : timeout_ms - waited;
            SDL_Delay(static_cast<Uint32>(std::min<Uint64>(left, kWaitStepMs)));
        }
    }

    bool interactive() const override { return true; }

    void set_cursor(const CursorShape* shape) override {
        SDL_Cursor* cursor = nullptr;
        if (shape && shape->width > 0 && shape->height > 0) {
            auto& made = cursors_[shape];
            if (!made) {
                SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
                    const_cast<std::uint32_t*>(shape->argb.data()), shape->width, shape->height, 32,
                    shape->width * 4, SDL_PIXELFORMAT_ARGB8888);
                if (pixels) {
                    made = SDL_CreateColorCursor(pixels, shape->hotspot.x, shape->hotspot.y);
                    SDL_FreeSurface(pixels);
                }
            }
            cursor = made;
        }
        if (!cursor) {
            if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
            cursor = arrow_;
        }
        if (cursor) SDL_SetCursor(cursor);
    }

    void clipboard_publish(const std::string& text) override {
        SDL_SetClipboardText(cp1252_to_utf8(crlf_to_lf(text)).c_str());
    }

    bool clipboard_fetch(std::string& text) override {
        if (!SDL_HasClipboardText()) return false;
        char* utf8 = SDL_GetClipboardText();
        if (!utf8) return false;
        text = lf_to_crlf(utf8_to_cp1252(utf8));
        SDL_free(utf8);
        return !text.empty();
    }

    HWND handle_of(SDL_Window* sdl) const {
        for (const auto& [h, w] : windows_)
            if (w->sdl == sdl) return h;
        return 0;
    }

    // Copies every changed rectangle of a shown window to its desktop window.
    void flush() {
        for (auto& [h, w] : windows_) {
            if (!w->visible || !w->sdl || is_empty(w->dirty)) continue;
            show(*w);
        }
    }

private:
    DesktopWindow* find(HWND window) {
        auto it = windows_.find(window);
        return it == windows_.end() ? nullptr : it->second.get();
    }

    DesktopWindow* find_by_id(Uint32 sdl_id) {
        SDL_Window* sdl = SDL_GetWindowFromID(sdl_id);
        if (!sdl) return nullptr;
        for (auto& [h, w] : windows_)
            if (w->sdl == sdl) return w.get();
        return nullptr;
    }

    // Raises the window and gives it the keyboard. The desktop reports focus changes late: a
    // report for another window that comes soon after is one of an earlier request, not the
    // person's choice, and is dropped.
    void focus(DesktopWindow& w) {
        SDL_RaiseWindow(w.sdl);
        SDL_SetWindowInputFocus(w.sdl);
        focus_requested_ = w.handle;
        focus_requested_at_ = SDL_GetTicks64();
    }

    bool stale_focus(HWND window) const {
        return window != focus_requested_ && SDL_GetTicks64() - focus_requested_at_ < kFocusSettleMs;
    }

    bool make_window(DesktopWindow& w, bool activate) {
        // A window shown without taking the keyboard is a menu or a drop-down list. A window with
        // a sizing frame may be sized by the desktop (without the flag the desktop is told that
        // its smallest and largest sizes are the size it has).
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(w.handle, GWL_STYLE));
        Uint32 kind = activate ? 0u : static_cast<Uint32>(SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
        if (activate && (style & WS_THICKFRAME)) kind |= SDL_WINDOW_RESIZABLE;
        w.sdl = SDL_CreateWindow(cp1252_to_utf8(w.caption).c_str(), w.position.x, w.position.y, std::max(1, w.surface.width()),
                                 std::max(1, w.surface.height()), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | kind);
        if (!w.sdl) {
            script_log(std::string("display: cannot open a window: ") + SDL_GetError());
            return false;
        }
        SDL_SetWindowHitTest(w.sdl, hit_test, this);
        if (activate && (style & WS_THICKFRAME))
            SDL_SetWindowMinimumSize(w.sdl, GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK));
        // An owned window stays above its owner: the window manager is told whose it is.
        if (activate)
            if (DesktopWindow* owner = find(GetWindow(w.handle, GW_OWNER)); owner && owner->sdl)
                SDL_SetWindowModalFor(w.sdl, owner->sdl);
        return true;
    }

    void show(DesktopWindow& w) {
        SDL_Surface* target = SDL_GetWindowSurface(w.sdl);
        if (!target) return;
        RECT r = w.dirty;
        w.dirty = kNoRect;
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, std::min(w.surface.width(), target->w));
        r.bottom = std::min<LONG>(r.bottom, std::min(w.surface.height(), target->h));
        if (is_empty(r)) return;
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        const int bpp = target->format->BytesPerPixel;
        auto* dst = static_cast<Uint8*>(target->pixels) + r.top * target->pitch + r.left * bpp;
        SDL_ConvertPixels(r.right - r.left, r.bottom - r.top, SDL_PIXELFORMAT_RGB888, w.surface.row(r.top) + r.left,
                          w.surface.width() * 4, target->format->format, dst, target->pitch);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        const SDL_Rect shown{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_UpdateWindowSurfaceRects(w.sdl, &shown, 1);
    }

    POINT screen_point(const DesktopWindow& w, int x, int y) {
        last_mouse_ = POINT{w.position.x + x, w.position.y + y};
        return last_mouse_;
    }

    void push(InputEvent e) { pending_.push_back(e); }

    void translate(const SDL_Event& e) {
        InputEvent out;
        switch (e.type) {
        case SDL_WINDOWEVENT: {
            DesktopWindow* w = find_by_id(e.window.windowID);
            if (!w) return;
            out.window = w->handle;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: out.kind = InputEvent::Kind::close; push(out); return;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (!w->takes_keyboard) menu_has_keyboard_ = false;
                return;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                menu_has_keyboard_ = !w->takes_keyboard;
                focus_moved_at_ = e.window.timestamp;
                if (menu_has_keyboard_ || stale_focus(w->handle)) return;
                out.kind = InputEvent::Kind::activate;
                push(out);
                return;
            case SDL_WINDOWEVENT_MOVED:
                if (e.window.data1 == w->position.x && e.window.data2 == w->position.y) return;
                w->position = POINT{e.window.data1, e.window.data2};
                out.kind = InputEvent::Kind::moved;
                out.point = w->position;
                push(out);
                return;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (e.window.data1 == w->surface.width() && e.window.data2 == w->surface.height()) return;
                out.kind = InputEvent::Kind::resized;
                out.size = SIZE{e.window.data1, e.window.data2};
                push(out);
                return;
            case SDL_WINDOWEVENT_EXPOSED: w->dirty = RECT{0, 0, w->surface.width(), w->surface.height()}; return;
            default: return;
            }
        }
        case SDL_MOUSEMOTION: {
            DesktopWindow* w = find_by_id(e.motion.windowID);
            if (!w) return;
            out.kind = InputEvent::Kind::mouse_move;
            out.window = w->handle;
            out.point = screen_point(*w, e.motion.x, e.motion.y);
            push(out);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            DesktopWindow* w = find_by_id(e.button.windowID);
            if (!w) return;
            const int b = e.button.button;
            out.button = b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : 0;
            if (!out.button) return;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::button_down : InputEvent::Kind::button_up;
            out.window = w->handle;
            out.point = screen_point(*w, e.button.x, e.button.y);
            push(out);
            return;
        }
        case SDL_MOUSEWHEEL: {
            DesktopWindow* w = find_by_id(e.wheel.windowID);
            const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (!w || notches == 0) return;
            out.kind = InputEvent::Kind::wheel;
            out.window = w->handle;
            out.point = last_mouse_;
            out.wheel_delta = notches * WHEEL_DELTA;
            push(out);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The desktop reports the modifier keys again when the keyboard focus moves, as they
            // stood when it moved: those reports are not keys pressed now.
            if (is_modifier(e.key.keysym.sym) && (menu_has_keyboard_ || e.key.timestamp - focus_moved_at_ <= kFocusEchoMs)) return;
            key_mods_ = static_cast<SDL_Keymod>(e.key.keysym.mod);
            const int vk = sdl_virtual_key(e.key.keysym.sym);
            if (!vk) return;
            DesktopWindow* w = find_by_id(e.key.windowID);
            out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::key_down : InputEvent::Kind::key_up;
            out.window = w ? w->handle : 0;
            out.virtual_key = vk;
            out.text_apart = true;
            push(out);
            return;
        }
        case SDL_TEXTINPUT: {
            // With Ctrl or the left Alt held a key is a command (an accelerator, a mnemonic), not
            // text; AltGr (with or without Ctrl, as some desktops report it) types text. What was
            // held is what the key events before the text said: the desktop's state now may
            // already be that of keys released later (fast typing, xdotool).
            const SDL_Keymod mods = key_mods_;
            if ((mods & KMOD_LALT) || ((mods & KMOD_CTRL) && !(mods & (KMOD_RALT | KMOD_MODE)))) return;
            DesktopWindow* w = find_by_id(e.text.windowID);
            for (const char c : utf8_to_cp1252(e.text.text)) {
                out.kind = InputEvent::Kind::character;
                out.window = w ? w->handle : 0;
                out.character = static_cast<unsigned char>(c);
                push(out);
            }
            return;
        }
        default: return;
        }
    }

    static constexpr Uint64 kFocusSettleMs = 500;
    static constexpr Uint64 kWaitStepMs = 5;  // how often a wait looks for input: unnoticeable
    static constexpr Uint32 kFocusEchoMs = 20;  // modifier reports this soon after a focus change
    std::map<HWND, std::unique_ptr<DesktopWindow>> windows_;
    std::map<const CursorShape*, SDL_Cursor*> cursors_;  // made on first use
    SDL_Cursor* arrow_ = nullptr;
    HWND focus_requested_ = 0;
    Uint64 focus_requested_at_ = 0;
    std::deque<InputEvent> pending_;
    POINT last_mouse_{};
    SDL_Keymod key_mods_ = KMOD_NONE;  // the modifiers of the last key event translated
    bool menu_has_keyboard_ = false;   // the desktop gave a menu or drop-down the keyboard
    Uint32 focus_moved_at_ = 0;        // event time of the last focus change
};

SDL_HitTestResult hit_test(SDL_Window* window, const SDL_Point* point, void* data) {
    const HWND handle = static_cast<SdlBackend*>(data)->handle_of(window);
    RECT r;
    if (!handle || !point || !GetWindowRect(handle, &r)) return SDL_HITTEST_NORMAL;
    // A window a modal dialog has disabled is neither moved nor sized: its presses reach the
    // layer, which brings the dialog forward.
    if (!IsWindowEnabled(handle)) return SDL_HITTEST_NORMAL;
    const LPARAM at = MAKELPARAM(static_cast<WORD>(r.left + point->x), static_cast<WORD>(r.top + point->y));
    switch (SendMessageA(handle, WM_NCHITTEST, 0, at)) {
    case HTCAPTION: return SDL_HITTEST_DRAGGABLE;
    case HTLEFT: return SDL_HITTEST_RESIZE_LEFT;
    case HTRIGHT: return SDL_HITTEST_RESIZE_RIGHT;
    case HTTOP: return SDL_HITTEST_RESIZE_TOP;
    case HTBOTTOM: return SDL_HITTEST_RESIZE_BOTTOM;
    case HTTOPLEFT: return SDL_HITTEST_RESIZE_TOPLEFT;
    case HTTOPRIGHT: return SDL_HITTEST_RESIZE_TOPRIGHT;
    case HTBOTTOMLEFT: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default: return SDL_HITTEST_NORMAL;
    }
}

}  // namespace

std::unique_ptr<DisplayBackend> make_sdl_backend() {
    // The program keeps its own handling of Ctrl+C; a click that activates a window is also a click.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The layer's pixels are copied straight into each window's framebuffer (shared memory on
    // X11): no renderer, so no OpenGL library is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        script_log(std::string("display: no desktop display: ") + SDL_GetError());
        return nullptr;
    }
    SDL_StartTextInput();
    // The screen the layer reports is the desktop's.
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        DisplayConfig config = platform_display_config();
        config.width = mode.w;
        config.height = mode.h;
        platform_set_display_config(config);
    }
    return std::make_unique<SdlBackend>();
}

}  // namespace user

