// The metafile button (see wmfbtn.h).
#include "framework/window/wmfbtn.h"

#include <cctype>
#include <cstdlib>

#include "framework/base/appval.h"
#include "framework/draw/dc.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/wmf.h"
#include "framework/window/btnface.h"
#include "framework/window/look3d.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr int kGdiSolid = 1;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::int16_t kButtonInset = 4;  // push and toggle buttons without creation data
constexpr int kTextMax = 80;              // a resource name or number
// The face drawn without an image: the image size the button face routine is given.
constexpr int kFaceImageWidth = 16;
constexpr int kFaceImageHeight = 15;

WmfBtnRecord* record_of(HWND window) { return reinterpret_cast<WmfBtnRecord*>(win_record(window)); }

DWORD style_of(HWND window) { return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)); }
DWORD kind_of(HWND window) { return style_of(window) & WMFBTN_KIND_MASK; }

void set_state(HWND window, DWORD bits, bool on) {
    const DWORD style = style_of(window);
    const DWORD next = on ? style | bits : style & ~bits;
    if (next != style) SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(next));
}

bool has(HWND window, DWORD bits) { return (style_of(window) & bits) == bits; }

void repaint(HWND window, bool erase) {
    InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
    UpdateWindow(window);
}

void notify(HWND window, WORD code) {
    const WmfBtnRecord* rec = record_of(window);
    const WORD id = static_cast<WORD>(rec ? rec->command : -1);
    PostMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(window));
}

MetafilePict load_picture(const char* name) {
    if (!name || !*name) return 0;
    if (std::isdigit(static_cast<unsigned char>(name[0]))) return wmf_load_resource_id(std::atoi(name));
    return wmf_load_resource(name);
}

// The picture button's check mark: the client area (inside the insets with a border) inverted.
void invert_mark(HWND window) {
    const WmfBtnRecord* rec = record_of(window);
    DrawContext* ctx = dc_create(window, 0);
    if (!ctx) return;
    Rect r{};
    dc_page_rect(ctx, &r);
    if (rec && has(window, WMFBTN_BORDER)) geom_rect_inflate(&r, -rec->x_inset, -rec->y_inset);
    dc_xor_rect(ctx, &r);
    dc_destroy(ctx);
}

void set_checked(HWND window, bool checked) {
    if (has(window, WMFBTN_CHECKED) == checked) return;
    set_state(window, WMFBTN_CHECKED, checked);
    const DWORD kind = kind_of(window);
    if (kind == WMFBTN_PUSH || kind == WMFBTN_TOGGLE)
        repaint(window, false);
    else if (kind == WMFBTN_PICTURE)
        invert_mark(window);
}

// The area of the event filled as the picture button's background.
void erase_background(const WmfBtnRecord* rec, HWND window, EventRecord* event) {
    DrawContext* ctx = event->paint.dc;
    Rect area = event->paint.area ? *event->paint.area : Rect{};
    if (has(window, WMFBTN_FACE_COLOUR)) {
        dc_fill_rect(ctx, &area, look3d_face_brush());
    } else {
        dc_set_back_color(ctx, rec->background);
        dc_erase_rect(ctx, &area);
    }
}

int on_create(HWND window, EventRecord* event) {
    auto* rec = reinterpret_cast<WmfBtnRecord*>(win_create_record(window, sizeof(WmfBtnRecord)));
    if (!rec) return 0;
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(event->lparam);
    const auto* data = cs ? static_cast<const WmfBtnCreateData*>(cs->lpCreateParams) : nullptr;
    const int id = GetDlgCtrlID(window);
    const DWORD kind = kind_of(window);
    if (id != 0 || !data) {
        rec->background = kWhite;
        rec->pen_colour = kBlack;
        const bool face = kind == WMFBTN_PUSH || kind == WMFBTN_TOGGLE;
        rec->x_inset = rec->y_inset = face ? kButtonInset : 0;
        rec->command = id != 0 ? id : -1;
    } else {
        rec->background = data->background;
        rec->pen_colour = data->pen_colour;
        rec->x_inset = data->x_inset;
        rec->y_inset = data->y_inset;
        rec->command = -1;
    }
    rec->brush = gdi_brush_get(kGdiSolid, rec->background, 0);
    rec->pen = gdi_pen_get(kGdiSolid, rec->pen_colour, 0);
    char text[kTextMax + 1] = {};
    win_get_text(window, text, kTextMax);
    rec->picture = load_picture(text);
    if (kind == WMFBTN_PUSH || kind == WMFBTN_TOGGLE) SetWindowLongPtrA(window, GWL_EXSTYLE, WS_EX_TRANSPARENT);
    return 1;
}

int on_destroy(HWND window, EventRecord*) {
    WmfBtnRecord* rec = record_of(window);
    if (!rec) return 1;
    wmf_free(rec->picture);
    rec->picture = 0;
    if (rec->brush) gdi_brush_release(rec->brush);
    if (rec->pen) gdi_pen_release(rec->pen);
    rec->brush = 0;
    rec->pen = 0;
    return 1;
}

int on_erase(HWND window, EventRecord* event) {
    const WmfBtnRecord* rec = record_of(window);
    if (kind_of(window) == WMFBTN_PICTURE && rec && rec->brush) erase_background(rec, window, event);
    return 1;
}

int on_paint(HWND window, EventRecord* event) {
    const WmfBtnRecord* rec = record_of(window);
    DrawContext* ctx = event->paint.dc;
    if (!rec || !ctx) return 1;
    Rect r{};
    dc_page_rect(ctx, &r);
    const DWORD kind = kind_of(window);
    // A picture button's background goes first: filled after the border, it would cover it.
    if (kind == WMFBTN_PICTURE) erase_background(rec, window, event);
    if (has(window, WMFBTN_BORDER)) {
        dc_select_pen(ctx, rec->pen);
        dc_select_brush(ctx, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
        Rect border = r;
        dc_rectangle(ctx, &border);
    }
    const bool pressed = has(window, WMFBTN_HELD | WMFBTN_INSIDE);
    if (kind == WMFBTN_PUSH || kind == WMFBTN_TOGGLE) {
        int state = pressed ? BTNFACE_PRESSED_EMPTY : BTNFACE_RAISED_EMPTY;
        if (kind == WMFBTN_TOGGLE && !pressed && has(window, WMFBTN_CHECKED)) state = BTNFACE_CHECKED_EMPTY;
        if (state == BTNFACE_RAISED_EMPTY) {
            --r.x1;
            --r.y1;
        } else {
            ++r.x0;
            ++r.y0;
        }
        btnface_draw(ctx->dc, 0, 0, r.x1 - r.x0, r.y1 - r.y0, 0, kFaceImageWidth, kFaceImageHeight, 0, state);
        geom_rect_inflate(&r, -rec->x_inset, -rec->y_inset);
    } else if (kind == WMFBTN_PICTURE) {
        geom_rect_inflate(&r, -rec->x_inset, -rec->y_inset);
    }
    Rect play{r.x0, r.y0, r.x1 - 1, r.y1 - 1};
    wmf_play(ctx, rec->picture, &play);
    if (kind == WMFBTN_PICTURE && has(window, WMFBTN_CHECKED)) dc_xor_rect(ctx, &r);
    return 1;
}

bool inside_client(HWND window, int x, int y) {
    RECT client{};
    GetClientRect(window, &client);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

int on_left_down(HWND window, EventRecord*) {
    if (!IsWindowEnabled(window)) return 1;
    const DWORD kind = kind_of(window);
    if (kind == WMFBTN_PICTURE) {
        wmfbtn_check(window);
        notify(window, WMFBTN_NOTIFY_PRESS);
    } else if (kind == WMFBTN_PUSH || kind == WMFBTN_TOGGLE) {
        set_state(window, WMFBTN_HELD | WMFBTN_INSIDE, true);
        repaint(window, false);
        win_capture_mouse(window);
    }
    return 1;
}

int on_drag(HWND window, EventRecord* event) {
    if (!has(window, WMFBTN_HELD)) return 1;
    const bool inside = inside_client(window, event->move.x, event->move.y);
    if (inside != has(window, WMFBTN_INSIDE)) {
        set_state(window, WMFBTN_INSIDE, inside);
        repaint(window, false);
    }
    return 1;
}

int on_left_up(HWND window, EventRecord*) {
    if (!IsWindowEnabled(window) || !has(window, WMFBTN_HELD)) return 1;
    const DWORD kind = kind_of(window);
    if (kind != WMFBTN_PUSH && kind != WMFBTN_TOGGLE) return 1;
    const bool inside = has(window, WMFBTN_INSIDE);
    set_state(window, WMFBTN_HELD | WMFBTN_INSIDE, false);
    win_release_mouse();
    if (!inside) return 1;
    if (kind == WMFBTN_PUSH) {
        repaint(window, false);
    } else if (has(window, WMFBTN_CHECKED)) {
        wmfbtn_uncheck(window);
    } else {
        wmfbtn_check(window);
    }
    notify(window, WMFBTN_NOTIFY_CLICK);
    return 1;
}

int on_left_double(HWND window, EventRecord*) {
    if (IsWindowEnabled(window) && kind_of(window) == WMFBTN_PICTURE) notify(window, WMFBTN_NOTIFY_DOUBLE);
    return 1;
}

int on_other(HWND window, EventRecord* event) {
    switch (event->message) {
        case WM_ENABLE: repaint(window, true); return 1;
        case BM_GETCHECK: return has(window, WMFBTN_CHECKED) ? 1 : 0;
        case BM_SETCHECK: set_checked(window, event->wparam != 0); return 1;
        default: return 0;
    }
}

}  // namespace

int wmfbtn_register_class(HINSTANCE) { return win_register_class(WMFBTN_CLASS, nullptr, nullptr, wmfbtn_handlers); }

HandlerTable* wmfbtn_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = on_create;
    table->on_destroy = on_destroy;
    table->on_erase = on_erase;
    table->on_paint = on_paint;
    table->on_left_down = on_left_down;
    table->on_left_up = on_left_up;
    table->on_left_double = on_left_double;
    table->on_drag = on_drag;
    table->on_other = on_other;
    return table;
}

HWND wmfbtn_create(const char* picture_name, int command, const WmfBtnCreateData* data, DWORD style, int x, int y,
                   int width, int height, HWND parent) {
    if (!picture_name) return 0;
    return CreateWindowExA(0, WMFBTN_CLASS, picture_name, style | WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                           static_cast<HMENU>(static_cast<UINT>(command)), app_instance(),
                           const_cast<WmfBtnCreateData*>(data));
}

void wmfbtn_check(HWND button) {
    if (button) set_checked(button, true);
}

void wmfbtn_uncheck(HWND button) {
    if (button) set_checked(button, false);
}

int wmfbtn_set_picture_name(HWND button, const char* name) {
    WmfBtnRecord* rec = button ? record_of(button) : nullptr;
    if (!rec) return 0;
    wmf_free(rec->picture);
    rec->picture = load_picture(name);
    repaint(button, true);
    return rec->picture ? 1 : 0;
}

int wmfbtn_set_picture(HWND button, MetafilePict picture) {
    WmfBtnRecord* rec = button ? record_of(button) : nullptr;
    if (!rec) return 0;
    wmf_free(rec->picture);
    rec->picture = picture;
    repaint(button, true);
    return 1;
}
