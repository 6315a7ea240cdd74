// The frame control (see framectl.h).
#include "framework/window/framectl.h"

#include "framework/draw/rect.h"
#include "framework/window/look3d.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// Draws a static decoration whose kind and look are both read from the window's style word at each
// paint, so the control stores nothing of its own. The window procedure sends painting to one
// switch over the kind, and answers enabling and erasing by putting the disabled bit back.
// Registration has to come before creation, which needs the class.
constexpr int kLinePair = 2;  // a 3-D line is a dark and a light line of one pixel each

// Writes the style directly because EnableWindow would send WM_ENABLE back into the handler that
// calls this.
void keep_disabled(HWND window) {
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    if (!(style & WS_DISABLED)) SetWindowLongPtrA(window, GWL_STYLE, style | WS_DISABLED);
}

void paint(HWND window, HDC dc) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    const int look = static_cast<int>(style & FRAMECTL_LOOK_MASK);
    RECT client{};
    GetClientRect(window, &client);
    const Rect all{client.left, client.top, client.right, client.bottom};
    switch (style & FRAMECTL_KIND_MASK) {
        case 1:
        case 6: {
            const Rect top{all.x0, all.y0, all.x1, all.y0 + kLinePair};
            look3d_hline(window, dc, &top, look);
            break;
        }
        case 2: {
            const Rect left{all.x0, all.y0, all.x0 + kLinePair, all.y1};
            look3d_vline(window, dc, &left, look);
            break;
        }
        case 3: look3d_rect(window, dc, &all, look); break;
        case 4:
            FillRect(dc, &client, look3d_face_brush());
            look3d_rect(window, dc, &all, look);
            break;
        case 5: {
            RECT band = client;
            // The high word of the base units is the height of the system font: 16 gives a band
            // over rows 0 to 15.
            band.bottom = band.top + HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
            // The parent's brush makes the band match the dialog. It is filled first, since the
            // group box draws over it.
            FillRect(dc, &band, look3d_dialog_brush(GetParent(window)));
            look3d_group_box(window, dc, &all, look);
            break;
        }
        case 7: {
            // The lower edge is exclusive: a height of 40 gives rows 38 and 39.
            const Rect bottom{all.x0, all.y1 - kLinePair, all.x1, all.y1};
            look3d_hline(window, dc, &bottom, look);
            break;
        }
        default: break;
    }
}

}  // namespace

int framectl_register_class(HINSTANCE instance) {
    WNDCLASSA existing{};
    // Registering a name twice fails, so an existing class counts as success.
    if (GetClassInfoA(instance, FRAMECTL_CLASS, &existing)) return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = framectl_window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = FRAMECTL_CLASS;
    return RegisterClassA(&wc) ? 1 : 0;
}

HWND framectl_create(HINSTANCE instance, HWND parent, DWORD style, int x, int y, int width, int height) {
    // A transparent window is painted after the siblings beneath it; kind 4 fills its whole area
    // and does not need that.
    const DWORD ex_style = (style & FRAMECTL_KIND_MASK) == 4 ? 0 : WS_EX_TRANSPARENT;
    return CreateWindowExA(ex_style, FRAMECTL_CLASS, nullptr, style | WS_DISABLED, x, y, width, height, parent, 0,
                           instance, nullptr);
}

LRESULT framectl_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ENABLE:
        // Answering 1 without drawing tells Windows the background is done, so the class brush is
        // not used for it.
        case WM_ERASEBKGND: keep_disabled(window); return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            const HDC dc = BeginPaint(window, &ps);
            if (dc) paint(window, dc);
            EndPaint(window, &ps);
            return 0;
        }
        default: return DefWindowProcA(window, message, wparam, lparam);
    }
}
