// The desktop back end, run on SDL's offscreen video driver (no display needed): what a window
// draws reaches its desktop window, desktop events become the window system's messages (typed
// text as CP1252 characters, keys without doubled characters, presses at their client point),
// the clipboard's text is the desktop's, and the clock is real. The colour dialog and a combo
// box's list are answered with desktop input.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/comdlg/comdlg.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/memory.h"
#include "platform/user/backend.h"
#include "platform/user/display_choice.h"
#include "user_fixture.h"

namespace {

std::vector<std::string> g_seen;

LRESULT red_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(w, &ps);
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &ps.rcPaint, red);
        DeleteObject(red);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        g_seen.push_back("down " + std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp)));
        return 0;
    case WM_TIMER: g_seen.push_back("timer"); return 0;
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

SDL_Window* desktop_window_at(int x, int y) {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) {
            int wx = 0, wy = 0;
            SDL_GetWindowPosition(w, &wx, &wy);
            if (wx == x && wy == y && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN)) return w;
        }
    return nullptr;
}

void push_text(SDL_Window* window, const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window ? SDL_GetWindowID(window) : 0;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

void push_key(SDL_Window* window, Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window ? SDL_GetWindowID(window) : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

class SdlBackendTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // No desktop session: SDL's input method stays off the session bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        setenv("MVQLK_DISPLAY", "sdl", 1);
        if (!platform_choose_display()) GTEST_SKIP() << "SDL's offscreen video driver is not available";
        chosen_ = true;
        g_seen.clear();
        register_test_class("Red", red_proc);
    }
    void TearDown() override {
        UserTest::TearDown();
        if (chosen_) {
            user::set_backend(user::make_headless_backend());
            platform_clock_use_real(false);
        }
        unsetenv("MVQLK_DISPLAY");
    }
    bool chosen_ = false;
};

TEST_F(SdlBackendTest, ChoiceMakesTheClockReal) {
    EXPECT_TRUE(user::backend().interactive());
    EXPECT_TRUE(platform_clock_is_real());
    const DWORD before = GetTickCount();
    platform_clock_advance(100000);
    EXPECT_LT(GetTickCount() - before, 1000u) << "a real clock is not advanced on purpose";
}

TEST_F(SdlBackendTest, DrawingReachesTheDesktopWindow) {
    const HWND w = CreateWindowExA(0, "Red", "Red", WS_POPUP | WS_VISIBLE, 30, 40, 64, 48, 0, 0, 0, nullptr);
    pump();
    SDL_Window* sdl = desktop_window_at(30, 40);
    ASSERT_NE(sdl, nullptr);
    SDL_Surface* s = SDL_GetWindowSurface(sdl);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 64);
    ASSERT_EQ(s->h, 48);
    Uint32 pixel = 0;
    SDL_ConvertPixels(1, 1, s->format->format, static_cast<Uint8*>(s->pixels) + 20 * s->pitch + 10 * s->format->BytesPerPixel,
                      s->pitch, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);

    // A press in the desktop window arrives at its client point.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(sdl);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 5;
    e.button.y = 7;
    SDL_PushEvent(&e);
    pump();
    EXPECT_EQ(g_seen, std::vector<std::string>{"down 5,7"});
    DestroyWindow(w);
}

TEST_F(SdlBackendTest, TypedTextReachesAnEditAsCp1252) {
    const HWND top = CreateWindowExA(0, "Red", "Top", WS_POPUP | WS_VISIBLE, 100, 100, 200, 60, 0, 0, 0, nullptr);
    const HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 150, 20, top, 0, 0, nullptr);
    pump();
    SetFocus(edit);
    SDL_Window* sdl = desktop_window_at(100, 100);
    ASSERT_NE(sdl, nullptr);
    // A letter key comes with its text; an accented letter of a national layout comes as text
    // alone; Backspace makes its control character from the key.
    push_key(sdl, SDL_KEYDOWN, SDLK_a);
    push_text(sdl, "a");
    push_key(sdl, SDL_KEYUP, SDLK_a);
    push_text(sdl, "\xC3\xA9");  // é in UTF-8
    push_text(sdl, "x");
    push_key(sdl, SDL_KEYDOWN, SDLK_BACKSPACE);
    push_key(sdl, SDL_KEYUP, SDLK_BACKSPACE);
    push_text(sdl, "\xE2\x82\xAC");  // the euro sign: 0x80 in CP1252
    pump();
    char text[32] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_EQ(std::string(text), "a\xE9\x80");
    DestroyWindow(top);
}

TEST_F(SdlBackendTest, ClipboardTextIsTheDesktops) {
    const HWND w = CreateWindowExA(0, "Red", "Clip", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
    const char mine[] = "caf\xE9\r\nbar";
    ASSERT_TRUE(OpenClipboard(w));
    EmptyClipboard();
    const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, sizeof mine);
    std::memcpy(GlobalLock(g), mine, sizeof mine);
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "caf\xC3\xA9\nbar");
    SDL_free(desktop);
    DestroyWindow(w);

    // Text another program put there comes in as CP1252 with CR LF line ends.
    platform_user_reset();
    SDL_SetClipboardText("\xC3\xBC\nz");
    ASSERT_TRUE(OpenClipboard(0));
    const HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, 0u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "\xFC\r\nz");
    GlobalUnlock(h);
    CloseClipboard();
}

TEST_F(SdlBackendTest, AnEmptyQueueWaitsInRealTimeForTheNextTimer) {
    const HWND w = CreateWindowExA(0, "Red", "Timer", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
    pump();
    SetTimer(w, 1, 40, nullptr);
    const auto start = std::chrono::steady_clock::now();
    MSG m;
    while (GetMessageA(&m, 0, 0, 0)) {
        DispatchMessageA(&m);
        if (!g_seen.empty()) break;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(g_seen, std::vector<std::string>{"timer"});
    EXPECT_GE(waited.count(), 35);
    KillTimer(w, 1);
    DestroyWindow(w);
}

// The colour dialog as a person answers it: the keys typed before it opens wait in the desktop's
// queue and reach the window with the focus (no desktop window is named). A dialog still open
// after a few seconds is cancelled, so that a fault fails the case instead of waiting for ever.
void cancel_dialog(HWND, UINT, UINT_PTR, DWORD) {
    if (const HWND active = GetActiveWindow()) PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
}

void type(const char* text) {
    push_text(nullptr, text);
}

void press(SDL_Keycode key) {
    push_key(nullptr, SDL_KEYDOWN, key);
    push_key(nullptr, SDL_KEYUP, key);
}

TEST_F(SdlBackendTest, ColourDialogTakesTheTypedParts) {
    const HWND owner = CreateWindowExA(0, "Red", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    pump();
    const UINT_PTR guard = SetTimer(0, 0, 5000, cancel_dialog);
    struct Case {
        const char* what;
        std::vector<std::string> input;  // text, or a key: "Tab", "Return", "Escape"
        BOOL answer;
        COLORREF colour;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the parts typed over the initial ones, Enter", {"200", "Tab", "100", "Return"}, TRUE, RGB(200, 100, 30),
         {"color 200 100 30"}},
        {"Esc cancels", {"9", "Escape"}, FALSE, RGB(10, 20, 30), {"color cancel"}},
        {"a part above 255 is refused with a box, then Esc", {"300", "Return", "Return", "Escape"}, FALSE, RGB(10, 20, 30),
         {"box Color | Enter a number from 0 to 255. | ok", "color cancel"}},
    };
    for (const Case& c : cases) {
        script_clear_log_lines();
        for (const std::string& in : c.input) {
            if (in == "Tab") press(SDLK_TAB);
            else if (in == "Return") press(SDLK_RETURN);
            else if (in == "Escape") press(SDLK_ESCAPE);
            else type(in.c_str());
        }
        CHOOSECOLORA cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = owner;
        cc.Flags = CC_RGBINIT;
        cc.rgbResult = RGB(10, 20, 30);
        EXPECT_EQ(ChooseColorA(&cc), c.answer) << c.what;
        EXPECT_EQ(cc.rgbResult, c.colour) << c.what;
        EXPECT_EQ(script_log_lines(), c.log) << c.what;
        EXPECT_EQ(GetActiveWindow(), owner) << c.what << ": the owner is active again";
    }
    KillTimer(0, guard);
    DestroyWindow(owner);
}

// A combo box's list on the desktop: a press on the arrow shows it as a desktop window of its own
// below the combo box, a popup menu that takes no keyboard; while it shows, the presses go to the
// combo box's capture (here through the desktop window of the dialog, as a pointer grab delivers
// them) and a press on a row picks it. A list still open after a few seconds is closed with Esc,
// so that a fault fails instead of waiting for ever.
struct ComboOnDesktop {
    SDL_Window* dialog = nullptr;
    POINT list_at{};    // the list's top-left corner on the screen
    POINT row{};        // the middle of its third row, in the dialog's desktop window
    bool popup_seen = false;
};
ComboOnDesktop g_combo;

void push_mouse(SDL_Window* window, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// While the list shows: look at its desktop window, then press on the third row.
void pick_third_row(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    SDL_Window* list = desktop_window_at(g_combo.list_at.x, g_combo.list_at.y);
    g_combo.popup_seen = list && (SDL_GetWindowFlags(list) & SDL_WINDOW_POPUP_MENU);
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) push_mouse(g_combo.dialog, type, g_combo.row.x, g_combo.row.y);
}

void close_list(HWND, UINT, UINT_PTR, DWORD) {
    if (const HWND capture = GetCapture()) PostMessageA(capture, WM_KEYDOWN, VK_ESCAPE, 1);
}

TEST_F(SdlBackendTest, ComboBoxListIsADesktopPopup) {
    const HWND top = CreateWindowExA(0, "Red", "Combo", WS_POPUP | WS_VISIBLE, 60, 50, 240, 200, 0, 0, 0, nullptr);
    const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 120, top, 0, 0, nullptr);
    for (const char* t : {"one", "two", "three"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    pump();
    g_combo = ComboOnDesktop{};
    g_combo.dialog = desktop_window_at(60, 50);
    ASSERT_NE(g_combo.dialog, nullptr);
    RECT field;
    GetWindowRect(combo, &field);
    const int row_height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    g_combo.list_at = POINT{field.left, field.bottom};
    g_combo.row = POINT{field.left + 20 - 60, field.bottom + 1 + 2 * row_height + row_height / 2 - 50};
    push_mouse(g_combo.dialog, SDL_MOUSEBUTTONDOWN, field.right - 8 - 60, field.top + 5 - 50);
    push_mouse(g_combo.dialog, SDL_MOUSEBUTTONUP, field.right - 8 - 60, field.top + 5 - 50);
    SetTimer(0, 0, 50, pick_third_row);
    const UINT_PTR guard = SetTimer(0, 0, 5000, close_list);
    MSG m;
    while (!FindWindowA("ComboLBox", nullptr) && PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    pump();
    KillTimer(0, guard);
    EXPECT_TRUE(g_combo.popup_seen) << "the list is a popup menu window of the desktop below the combo box";
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(FindWindowA("ComboLBox", nullptr), 0u);
    DestroyWindow(top);
}

}  // namespace
