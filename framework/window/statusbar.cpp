// The status bar window: class, record, texts and painting.
#include "framework/window/statusbar.h"

#include <cstring>

#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/draw/font.h"
#include "framework/draw/rect.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "framework/window/wclass.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

// Shows one line of text in a framed child window and remembers one earlier text. A record made in
// WM_CREATE and freed in WM_DESTROY holds the texts and the font, and the functions that change
// the text find it through the window. They draw the new text directly, while WM_PAINT draws the
// two frames as well. Registering the class must come before creating a bar; it also puts the
// bar's functions into the frame services, through which menu help reaches the current bar.
constexpr int kX = 0, kY = 440, kWidth = 640, kHeight = 22;      // placed by statusbar_layout later
constexpr int kFontPoints = 8;
constexpr char kFontFace[] = "MS Sans Serif";
// Tried when no font can be had for the first face.
constexpr char kFallbackFace[] = "Helv";

// The text area inside the two frames, and the frames' insets.
constexpr int kTextInsetX = 8, kTextInsetTop = 4, kTextInsetBottom = 3;
// In a client area of 640 x 22 the outer frame spans 0,1 to 640,22, the inner one 4,3 to 636,20
// and the text area 8,4 to 632,19. The text area has to stay inside the inner frame, because it is
// filled anew at every text change without redrawing the frames.
constexpr int kInnerInsetX = 4, kInnerInsetY = 2;

HWND g_current = 0;

// The bar's font: a table font of the face at 8 points, plain.
HFONT table_font(const char* face) {
    FontSpec spec{};
    // Copying one character less than the field holds leaves the last byte at the zero set above,
    // so a long face name still ends properly.
    str_copy_n(spec.face, face, FONT_SPEC_FACE - 1);
    spec.size = kFontPoints;
    return font_get(&spec);
}

RECT client_of(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

void draw_text_area(HWND window, HDC dc, const StatusBarRecord* record) {
    RECT area = client_of(window);
    area.left += kTextInsetX;
    area.right -= kTextInsetX;
    area.top += kTextInsetTop;
    area.bottom -= kTextInsetBottom;
    // The text is drawn with a transparent background, so the old one must be wiped first. Without
    // a record the area is left blank.
    FillRect(dc, &area, look3d_face_brush());
    if (!record) return;
    const HGDIOBJ old_font = record->font ? SelectObject(dc, record->font) : 0;
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, record->text, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SetBkMode(dc, old_mode);
    // The shared font must not stay selected in the device context, as a selected font cannot be
    // deleted properly.
    if (old_font) SelectObject(dc, old_font);
}

void redraw_text(HWND bar, const StatusBarRecord* record) {
    // Drawing at once, not through WM_PAINT, makes a message visible even while the program is
    // busy and handles no messages.
    const HDC dc = GetDC(bar);
    if (!dc) return;
    draw_text_area(bar, dc, record);
    ReleaseDC(bar, dc);
}

void paint(HWND window) {
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(window, &ps);
    const RECT client = client_of(window);
    // The frame starts one pixel down, so the top line of the bar keeps the background colour.
    Rect outer{client.left, client.top + 1, client.right, client.bottom};
    look3d_rect(window, dc, &outer, LOOK3D_RAISED);
    Rect inner{outer.x0 + kInnerInsetX, outer.y0 + kInnerInsetY, outer.x1 - kInnerInsetX, outer.y1 - kInnerInsetY};
    look3d_rect(window, dc, &inner, LOOK3D_SUNKEN);
    draw_text_area(window, dc, statusbar_record(window));
    EndPaint(window, &ps);
}

int create_record(HWND window) {
    auto* record = static_cast<StatusBarRecord*>(mem_alloc(sizeof(StatusBarRecord)));
    if (!record) return 0;
    record->parent = GetParent(window);
    record->font = table_font(kFontFace);
    if (!record->font) record->font = table_font(kFallbackFace);
    // Counts this bar as a user of the table font; destroy_record gives the reference back with
    // font_release.
    font_add_ref(record->font);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(record));
    return 1;
}

void destroy_record(HWND window) {
    StatusBarRecord* record = statusbar_record(window);
    if (!record) return;
    if (record->font) font_release(record->font);
    // The window forgets the record before the memory is freed, so a message that arrives later
    // finds none instead of a dead pointer.
    SetWindowLongPtrA(window, 0, 0);
    mem_free(record);
}

// Menu help of the window procedure reaches the current bar through the frame services.
void install_services() {
    // Starts from the services already installed and replaces three of them, so the others are
    // kept.
    FrameServices services = frame_services();
    services.statusbar_current = statusbar_current;
    services.statusbar_set_text = [](HWND bar, const char* text, int save) {
        statusbar_set_text(bar, text, save);
        return 1;
    };
    services.statusbar_set_text_id = [](HWND bar, UINT id, int save) {
        statusbar_set_text_id(bar, id, save);
        return 1;
    };
    hooks_install_frame_services(&services);
}

}  // namespace

int statusbar_register_class(HINSTANCE instance) {
    // Runs on every call, before it is known whether the class can be registered.
    install_services();
    return win_register_control_class(instance, STATUSBAR_CLASS, statusbar_window_proc, IDC_ARROW,
                                      static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
}

HWND statusbar_create_window(HINSTANCE instance, HWND parent, DWORD style) {
    // WM_CREATE is handled inside this call, so the record is normally in place by the time the
    // bar becomes current.
    g_current = CreateWindowA(STATUSBAR_CLASS, "", style | WS_CHILD | WS_VISIBLE, kX, kY, kWidth, kHeight, parent, 0,
                              instance, nullptr);
    return g_current;
}

HWND statusbar_current() { return g_current; }

HWND statusbar_set_current(HWND bar) {
    g_current = bar;
    return bar;
}

StatusBarRecord* statusbar_record(HWND bar) { return static_cast<StatusBarRecord*>(win_control_record(bar)); }

void statusbar_set_text(HWND bar, const char* text, int save) {
    StatusBarRecord* record = statusbar_record(bar);
    if (!record) return;
    // Comes before the comparison below, so the shown text is saved even when the new text is
    // equal to it and nothing is redrawn.
    if (save) str_copy(record->saved, record->text);
    if (!text) {
        record->text[0] = 0;
    } else {
        if (std::strcmp(text, record->text) == 0) return;
        str_copy_n(record->text, text, STATUSBAR_TEXT_MAX);
        // The array has 161 places: a text of 200 characters is cut to 160, and the zero goes to
        // index 160.
        record->text[STATUSBAR_TEXT_MAX] = 0;
    }
    redraw_text(bar, record);
}

void statusbar_set_text_id(HWND bar, UINT id, int save) {
    if (id == 0 || !statusbar_record(bar)) return;
    char text[STATUSBAR_TEXT_MAX] = {};
    // The module is the instance the bar was created with, so the string ids must belong to that
    // module's resources.
    const auto module = static_cast<HINSTANCE>(GetWindowLongPtrA(bar, GWLP_HINSTANCE));
    if (LoadStringA(module, id, text, sizeof text) <= 0) text[0] = 0;
    statusbar_set_text(bar, text, save);
}

void statusbar_save_text(HWND bar) {
    if (StatusBarRecord* record = statusbar_record(bar)) str_copy(record->saved, record->text);
}

void statusbar_restore_text(HWND bar) {
    StatusBarRecord* record = statusbar_record(bar);
    if (!record) return;
    str_copy(record->text, record->saved);
    // Only one text is kept: a second restore without a save in between shows an empty bar.
    record->saved[0] = 0;
    redraw_text(bar, record);
}

void statusbar_layout(HWND bar) {
    StatusBarRecord* record = statusbar_record(bar);
    if (!record) return;
    RECT own{};
    GetWindowRect(bar, &own);
    const RECT parent = client_of(record->parent);
    // The window rectangle is in screen coordinates, so only the difference is used. In a parent
    // client area of 800 x 600 a bar 22 high goes to 0,578 with size 800 x 22.
    const int height = own.bottom - own.top;
    SetWindowPos(bar, 0, 0, parent.bottom - height, parent.right, height, SWP_NOACTIVATE | SWP_NOZORDER);
    // The right ends of the frames move with the width, so the whole bar is redrawn, not just the
    // newly uncovered part.
    InvalidateRect(bar, nullptr, FALSE);
}

LRESULT statusbar_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        // Without a record the bar still paints its frames; it then ignores every text.
        create_record(window);
        // A disabled child gets no mouse input; Windows passes it to the parent instead.
        SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_DISABLED);
        return 0;
    case WM_DESTROY:
        destroy_record(window);
        return 0;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_ERASEBKGND: {
        const RECT client = client_of(window);
        // Erasing with the face brush here and answering 1 keeps the brush of the window class
        // from being used.
        FillRect(static_cast<HDC>(wparam), &client, look3d_face_brush());
        return 1;
    }
    case WM_SETTEXT: return 0;  // the text is set through statusbar_set_text only
    case WM_ENABLE: return 1;
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
}
