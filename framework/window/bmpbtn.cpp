// The bitmap button `KuvBmpBtn` (bmpbtn.h): creation, painting, the mouse and the check mark.
#include "framework/window/bmpbtn.h"

#include <cstdlib>

#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/colour.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/rect.h"
#include "framework/window/btnface.h"
#include "framework/window/look3d.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr int kPenSolid = 1;          // pen cache style code of a solid pen
constexpr int kDefaultImageWidth = 16;  // the size of a button without image
constexpr int kDefaultImageHeight = 15;

DWORD style_of(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }
DWORD kind_of(HWND w) { return style_of(w) & BMPBTN_KIND_MASK; }
bool has(HWND w, DWORD bits) { return (style_of(w) & bits) == bits; }

void set_state(HWND w, DWORD bits, bool on) {
    const DWORD style = style_of(w);
    SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(on ? style | bits : style & ~bits));
}

void post(HWND w, const BmpBtnRecord* rec, WORD code, bool with_id = true) {
    const WORD id = with_id ? static_cast<WORD>(rec->command_id & 0xFFFF) : 0;
    PostMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(w));
}

void repaint(HWND w, bool erase = false) {
    InvalidateRect(w, nullptr, erase ? TRUE : FALSE);
    UpdateWindow(w);
}

// Fills the rectangle with a plain colour (0xRRGGBB).
void fill_colour(HDC dc, const RECT& r, std::uint32_t colour) {
    const HBRUSH brush = CreateSolidBrush(color_to_gdi(colour));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Inverts the rectangle (drawing it twice restores the picture).
void invert_rect(HDC dc, const RECT& r) {
    const int saved = SaveDC(dc);
    SetROP2(dc, R2_NOT);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    RestoreDC(dc, saved);
}

// The check mark's rectangle of an image button drawn at once: the client area, inside the insets
// when the button has a border.
void invert_check_mark(HWND w, const BmpBtnRecord* rec) {
    RECT r{};
    GetClientRect(w, &r);
    if (has(w, BMPBTN_BORDER)) InflateRect(&r, -rec->x_inset, -rec->y_inset);
    const HDC dc = GetDC(w);
    invert_rect(dc, r);
    ReleaseDC(w, dc);
}

void let_image_go(BmpBtnRecord* rec) {
    if (rec->image) {
        if (rec->from_file) DeleteObject(rec->image);
        else bmp_cache_release(rec->image);
    }
    if (rec->palette) DeleteObject(rec->palette);
    rec->image = 0;
    rec->palette = 0;
    rec->from_file = 0;
}

HBITMAP cached_image(const char* name) {
    if (name[0] >= '0' && name[0] <= '9') return bmp_cache_get_id(std::atoi(name));
    return bmp_cache_get(name);
}

void on_create(HWND w, const CREATESTRUCTA* cs) {
    auto* rec = static_cast<BmpBtnRecord*>(mem_alloc(sizeof(BmpBtnRecord)));
    if (!rec) return;
    const int child_id = GetDlgCtrlID(w);
    const auto* data = static_cast<const BmpBtnCreateData*>(cs->lpCreateParams);
    if (child_id != 0 || !data) {
        rec->background = rec->second = COLOUR_WHITE;
        rec->pen_colour = COLOUR_BLACK;
        rec->command_id = child_id != 0 ? child_id : -1;
    } else {
        rec->background = data->background;
        rec->second = data->second;
        rec->pen_colour = data->pen_colour;
        rec->x_inset = data->x_inset;
        rec->y_inset = data->y_inset;
        rec->command_id = -1;
    }
    rec->pen = gdi_pen_get(kPenSolid, rec->pen_colour, 0);
    const char* text = cs->lpszName;
    if (text && text[0]) {
        if (text[0] >= '0' && text[0] <= '9') {
            rec->image = cached_image(text);
        } else if (path_has_extension(text, nullptr)) {
            rec->image = bmp_file_load(w, text, &rec->palette);
            rec->from_file = rec->image != 0;
        } else {
            rec->image = bmp_cache_get(text);
        }
    }
    BITMAP bm{};
    if (rec->image && GetObjectA(rec->image, sizeof bm, &bm)) {
        rec->image_width = static_cast<std::uint16_t>(bm.bmWidth);
        rec->image_height = static_cast<std::uint16_t>(bm.bmHeight);
    } else {
        rec->image_width = kDefaultImageWidth;
        rec->image_height = kDefaultImageHeight;
    }
    const DWORD kind = cs->style & BMPBTN_KIND_MASK;
    if (kind == BMPBTN_PUSH || kind == BMPBTN_TOGGLE) SetWindowLongA(w, GWL_EXSTYLE, WS_EX_TRANSPARENT);
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(rec));
}

void on_destroy(HWND w) {
    BmpBtnRecord* rec = bmpbtn_record(w);
    if (!rec) return;
    let_image_go(rec);
    gdi_pen_release(rec->pen);
    SetWindowLongPtrA(w, 0, 0);
    mem_free(rec);
}

// The face state of a push or toggle button.
int face_state(HWND w) {
    const bool checked = has(w, BMPBTN_CHECKED), pressed = has(w, BMPBTN_HELD | BMPBTN_INSIDE);
    if (kind_of(w) == BMPBTN_PUSH) {
        if (!IsWindowEnabled(w)) return BTNFACE_GREYED;
        return pressed ? BTNFACE_DOWN : BTNFACE_RAISED;
    }
    if (!IsWindowEnabled(w)) return checked ? BTNFACE_CHECKED_GREYED : BTNFACE_GREYED;
    if (pressed) return BTNFACE_DOWN;
    return checked ? BTNFACE_CHECKED : BTNFACE_RAISED;
}

void on_paint(HWND w) {
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(w, &ps);
    BmpBtnRecord* rec = bmpbtn_record(w);
    if (!dc || !rec) {
        EndPaint(w, &ps);
        return;
    }
    RECT client{};
    GetClientRect(w, &client);
    if (has(w, BMPBTN_BORDER)) {
        const HGDIOBJ old_pen = SelectObject(dc, rec->pen ? rec->pen : GetStockObject(BLACK_PEN));
        const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
    }
    const Rect inset{client.left + rec->x_inset, client.top + rec->y_inset, client.right - rec->x_inset,
                     client.bottom - rec->y_inset};
    const Rect whole{client.left, client.top, client.right, client.bottom};
    Rect clip{};
    geom_rect_intersect(&clip, &inset, &whole);
    const DWORD kind = kind_of(w);
    if (kind == BMPBTN_IMAGE) {
        if (has(w, BMPBTN_FACE_BACK)) FillRect(dc, &client, look3d_face_brush());
        else if (rec->second != rec->background) fill_colour(dc, client, rec->second);
        if (rec->image) bmp_draw(w, dc, rec->image, rec->palette, &inset, &clip, has(w, BMPBTN_STRETCH) ? 1 : 0, 0);
        if (has(w, BMPBTN_CHECKED)) invert_rect(dc, RECT{clip.x0, clip.y0, clip.x1, clip.y1});
    } else if (kind == BMPBTN_PUSH || kind == BMPBTN_TOGGLE) {
        btnface_draw(dc, 0, 0, inset.x1 - inset.x0, inset.y1 - inset.y0, rec->image, rec->image_width,
                     rec->image_height, 0, face_state(w));
    }
    EndPaint(w, &ps);
}

LRESULT on_erase(HWND w, HDC dc) {
    const BmpBtnRecord* rec = bmpbtn_record(w);
    if (rec && kind_of(w) == BMPBTN_IMAGE) {
        RECT client{};
        GetClientRect(w, &client);
        if (has(w, BMPBTN_FACE_BACK)) FillRect(dc, &client, look3d_face_brush());
        else fill_colour(dc, client, rec->background);
    }
    return 1;
}

void on_press(HWND w, BmpBtnRecord* rec) {
    const DWORD kind = kind_of(w);
    if (kind == BMPBTN_IMAGE) {
        bmpbtn_check(w);
        post(w, rec, BMPBTN_N_PICKED);
    } else if (kind == BMPBTN_PUSH || kind == BMPBTN_TOGGLE) {
        set_state(w, BMPBTN_HELD | BMPBTN_INSIDE, true);
        repaint(w);
        SetCapture(w);
        if (has(w, BMPBTN_TRACK)) post(w, rec, BMPBTN_N_TRACK);
    }
}

void on_move(HWND w, BmpBtnRecord* rec, LPARAM lparam) {
    if (!has(w, BMPBTN_HELD)) return;
    RECT client{};
    GetClientRect(w, &client);
    const bool inside = PtInRect(&client, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    const bool was_inside = has(w, BMPBTN_INSIDE);
    set_state(w, BMPBTN_INSIDE, inside);
    if (has(w, BMPBTN_TRACK)) post(w, rec, BMPBTN_N_TRACK, inside);
    if (inside != was_inside) repaint(w);
}

void on_release(HWND w, BmpBtnRecord* rec) {
    const DWORD kind = kind_of(w);
    if ((kind != BMPBTN_PUSH && kind != BMPBTN_TOGGLE) || !has(w, BMPBTN_HELD)) return;
    set_state(w, BMPBTN_HELD, false);
    ReleaseCapture();
    if (!has(w, BMPBTN_INSIDE)) return;
    if (kind == BMPBTN_PUSH) {
        repaint(w);
    } else if (has(w, BMPBTN_CHECKED)) {
        bmpbtn_uncheck(w);
    } else {
        bmpbtn_check(w);
    }
    post(w, rec, BMPBTN_N_CLICKED);
}

void set_checked(HWND w, bool on) {
    const BmpBtnRecord* rec = bmpbtn_record(w);
    if (!rec || has(w, BMPBTN_CHECKED) == on) return;
    set_state(w, BMPBTN_CHECKED, on);
    const DWORD kind = kind_of(w);
    if (kind == BMPBTN_IMAGE) invert_check_mark(w, rec);
    else if (kind == BMPBTN_PUSH || kind == BMPBTN_TOGGLE) repaint(w);
}

}  // namespace

BmpBtnRecord* bmpbtn_record(HWND button) {
    return button ? reinterpret_cast<BmpBtnRecord*>(GetWindowLongPtrA(button, 0)) : nullptr;
}

int bmpbtn_register_class(HINSTANCE instance) {
    WNDCLASSA existing{};
    if (GetClassInfoA(instance, BMPBTN_CLASS, &existing)) return 1;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = bmpbtn_window_proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = BMPBTN_CLASS;
    return RegisterClassA(&wc) ? 1 : 0;
}

HWND bmpbtn_create(HINSTANCE instance, HWND parent, const char* image_name, int command_id,
                   const BmpBtnCreateData* data, DWORD style, int x, int y, int width, int height) {
    if (!image_name) return 0;
    return CreateWindowExA(0, BMPBTN_CLASS, image_name, style | WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                           static_cast<HMENU>(command_id), instance, const_cast<BmpBtnCreateData*>(data));
}

void bmpbtn_check(HWND button) { set_checked(button, true); }
void bmpbtn_uncheck(HWND button) { set_checked(button, false); }

void bmpbtn_set_colour(HWND button, std::uint32_t colour) {
    BmpBtnRecord* rec = bmpbtn_record(button);
    if (!rec || kind_of(button) != BMPBTN_IMAGE) return;
    rec->background = rec->second = colour;
    InvalidateRect(button, nullptr, TRUE);
}

std::uint32_t bmpbtn_colour(HWND button) {
    const BmpBtnRecord* rec = bmpbtn_record(button);
    return rec ? rec->background : 0;
}

int bmpbtn_set_image_name(HWND button, const char* name) {
    BmpBtnRecord* rec = bmpbtn_record(button);
    if (!rec || !name) return 0;
    let_image_go(rec);
    rec->image = cached_image(name);
    InvalidateRect(button, nullptr, TRUE);
    return rec->image ? 1 : 0;
}

int bmpbtn_set_image(HWND button, HBITMAP bitmap) {
    BmpBtnRecord* rec = bmpbtn_record(button);
    if (!rec) return 0;
    let_image_go(rec);
    rec->image = bitmap;
    InvalidateRect(button, nullptr, TRUE);
    return 1;
}

int bmpbtn_set_image_size(HWND button, int width, int height) {
    BmpBtnRecord* rec = bmpbtn_record(button);
    if (!rec) return 0;
    if (width) rec->image_width = static_cast<std::uint16_t>(width);
    if (height) rec->image_height = static_cast<std::uint16_t>(height);
    return 1;
}

LRESULT bmpbtn_window_proc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    BmpBtnRecord* rec = bmpbtn_record(w);
    switch (message) {
        case WM_CREATE: on_create(w, reinterpret_cast<const CREATESTRUCTA*>(lparam)); return 0;
        case WM_DESTROY: on_destroy(w); return 0;
        case WM_PAINT: on_paint(w); return 0;
        case WM_ERASEBKGND: return on_erase(w, static_cast<HDC>(wparam));
        case WM_ENABLE:
            InvalidateRect(w, nullptr, FALSE);
            return 1;
        case BM_GETCHECK: return has(w, BMPBTN_CHECKED) ? 1 : 0;
        case BM_SETCHECK:
            if (wparam) bmpbtn_check(w);
            else bmpbtn_uncheck(w);
            return 1;
        case WM_LBUTTONDOWN:
            if (rec && IsWindowEnabled(w)) on_press(w, rec);
            return 0;
        case WM_MOUSEMOVE:
            if (rec) on_move(w, rec, lparam);
            return 0;
        case WM_LBUTTONUP:
            if (rec) on_release(w, rec);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (rec && IsWindowEnabled(w) && kind_of(w) == BMPBTN_IMAGE) post(w, rec, BMPBTN_N_DBLCLK);
            return 0;
        default: return DefWindowProcA(w, message, wparam, lparam);
    }
}
