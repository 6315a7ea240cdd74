// The 3-D look of framework dialogs and controls.
#include "framework/window/look3d.h"

#include "framework/base/appval.h"
#include "framework/base/build.h"
#include "framework/base/settings.h"
#include "framework/draw/rect.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr const char* kSettingKey = "Dlg3DLook";

struct LookState {
    bool setting = true;     // Dlg3DLook as last read or changed
    bool registered = false; // registered with the 3-D control library
    bool painting = true;    // the drawing operations use the button colours
    bool have_objects = false;
    HBRUSH face = 0;
    HPEN light = 0;
    HPEN dark = 0;
};

LookState g_look;

// Selects a pen and a brush for the time of one drawing and puts the old ones back.
class Selection {
public:
    Selection(HDC dc, HPEN pen) : dc_(dc) {
        old_pen_ = SelectObject(dc, pen);
        old_brush_ = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    }
    ~Selection() {
        SelectObject(dc_, old_brush_);
        SelectObject(dc_, old_pen_);
    }
    void pen(HPEN p) { SelectObject(dc_, p); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_pen_;
    HGDIOBJ old_brush_;
};

HPEN black_pen() { return static_cast<HPEN>(GetStockObject(BLACK_PEN)); }

void line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// The style actually drawn and the pens it uses.
struct Pens {
    int base;
    HPEN light;
    HPEN dark;
};

Pens pens_for(int style) {
    int base = style & ~LOOK3D_BLACK_DARK;
    switch (base) {
    case LOOK3D_ETCHED:
    case LOOK3D_BUMP:
    case LOOK3D_SUNKEN:
    case LOOK3D_RAISED:
    case LOOK3D_BLACK:
    case LOOK3D_NONE: break;
    default: base = LOOK3D_BLACK; break;
    }
    if (!g_look.painting && base != LOOK3D_NONE) base = LOOK3D_BLACK;
    const HPEN dark = (style & LOOK3D_BLACK_DARK) ? black_pen() : look3d_dark_pen();
    return Pens{base, look3d_light_pen(), dark};
}

// A line pair along the top (horizontal) or down the left side (vertical).
void line_pair(HDC dc, const Rect& r, int style, bool horizontal) {
    const Pens p = pens_for(style);
    if (p.base == LOOK3D_NONE) return;
    auto draw = [&](int offset) {
        if (horizontal) line(dc, r.x0, r.y0 + offset, r.x1, r.y0 + offset);
        else line(dc, r.x0 + offset, r.y0, r.x0 + offset, r.y1);
    };
    Selection sel(dc, black_pen());
    if (p.base == LOOK3D_ETCHED || p.base == LOOK3D_BUMP) {
        const bool etched = p.base == LOOK3D_ETCHED;
        sel.pen(etched ? p.dark : p.light);
        draw(0);
        sel.pen(etched ? p.light : p.dark);
        draw(1);
    } else {
        draw(0);
    }
}

}  // namespace

// ---- Start and setting ------------------------------------------------------------------------

int look3d_start() {
    look3d_stop();
    g_look.setting = settings_get_bool(kSettingKey, 1) != 0;
    if (g_look.setting && winver_major() < 4 && !g_look.registered) {
        if (Ctl3dRegister(app_instance())) {
            g_look.registered = true;
            Ctl3dAutoSubclass(app_instance());
        }
    }
    g_look.painting = g_look.setting;
    look3d_create_objects();
    return 1;
}

int look3d_stop() {
    if (g_look.registered) {
        Ctl3dUnregister(app_instance());
        g_look.registered = false;
    }
    look3d_free_objects();
    return 1;
}

int look3d_setting() {
    dlg_settings_open();
    return g_look.setting ? 1 : 0;
}

void look3d_change_setting(int flag) {
    g_look.setting = flag != 0;
    look3d_set_enabled(flag);
    settings_set_bool(kSettingKey, flag);
    if (flag) look3d_start();
    else look3d_stop();
}

int look3d_registered() { return g_look.registered ? 1 : 0; }

// ---- Colour requests --------------------------------------------------------------------------

int look3d_ctl_color(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    LRESULT dummy = 0;
    LRESULT& out = result ? *result : dummy;
    out = 0;
    const bool colour_request = message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC;
    if (g_look.registered && colour_request) return 1;  // the library's subclassing colours them
    const auto dc = static_cast<HDC>(wparam);
    switch (message) {
    case WM_CTLCOLORBTN:
        if (!look3d_setting()) return 0;
        SetBkMode(dc, TRANSPARENT);
        out = static_cast<LRESULT>(look3d_face_brush());
        return 1;
    case WM_CTLCOLORDLG: {
        if (!look3d_setting()) return 0;
        RECT client{};
        GetClientRect(dialog, &client);
        FillRect(dc, &client, look3d_face_brush());
        look3d_frame_controls(dialog, dc);
        out = static_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
        if (!look3d_setting()) return 0;
        if (IsWindowEnabled(static_cast<HWND>(lparam))) {
            SetBkMode(dc, TRANSPARENT);
            out = static_cast<LRESULT>(look3d_face_brush());
        } else {
            SetBkMode(dc, OPAQUE);
        }
        return 1;
    case WM_SYSCOLORCHANGE:
        if (g_look.registered) Ctl3dColorChange();
        return 1;
    default: return 0;
    }
}

int look3d_frame_controls(HWND dialog, HDC dc) {
    const bool frame_combos = winver_major() <= 3;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        const int id = GetDlgCtrlID(child);
        if (!ctl_is_edit(dialog, id) && !ctl_is_listbox(dialog, id) && !(frame_combos && ctl_is_combo(dialog, id)))
            continue;
        RECT w{};
        GetWindowRect(child, &w);
        MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&w), 2);
        const Rect frame{w.left - 1, w.top - 1, w.right + 1, w.bottom + 1};
        look3d_rect(dialog, dc, &frame, LOOK3D_SUNKEN);
    }
    return 1;
}

// ---- Painting switch and drawing objects ------------------------------------------------------

int look3d_enabled() { return g_look.painting ? 1 : 0; }

void look3d_set_enabled(int flag) {
    const bool on = flag != 0;
    if (on == g_look.painting) return;
    g_look.painting = on;
    look3d_create_objects();
}

int look3d_create_objects() {
    look3d_free_objects();
    const bool on = g_look.painting;
    g_look.face = CreateSolidBrush(GetSysColor(on ? COLOR_BTNFACE : COLOR_WINDOW));
    g_look.light = CreatePen(PS_SOLID, 0, GetSysColor(on ? COLOR_BTNHIGHLIGHT : COLOR_WINDOW));
    g_look.dark = CreatePen(PS_SOLID, 0, GetSysColor(on ? COLOR_BTNSHADOW : COLOR_WINDOW));
    g_look.have_objects = true;
    return 1;
}

int look3d_free_objects() {
    if (g_look.face) DeleteObject(g_look.face);
    if (g_look.light) DeleteObject(g_look.light);
    if (g_look.dark) DeleteObject(g_look.dark);
    g_look.face = 0;
    g_look.light = 0;
    g_look.dark = 0;
    g_look.have_objects = false;
    return 1;
}

HBRUSH look3d_face_brush() {
    if (!g_look.have_objects) look3d_create_objects();
    return g_look.face;
}

HPEN look3d_light_pen() {
    if (!g_look.have_objects) look3d_create_objects();
    return g_look.light;
}

HPEN look3d_dark_pen() {
    if (!g_look.have_objects) look3d_create_objects();
    return g_look.dark;
}

HBRUSH look3d_dialog_brush(HWND dialog) {
    if (look3d_setting() || !dialog) return look3d_face_brush();
    const auto brush = static_cast<HBRUSH>(DefWindowProcA(dialog, WM_CTLCOLORDLG, 0, static_cast<LPARAM>(dialog)));
    return brush ? brush : look3d_face_brush();
}

// ---- Lines and frames -------------------------------------------------------------------------

void look3d_hline(HWND, HDC dc, const Rect* rect, int style) {
    if (!dc || !rect) return;
    line_pair(dc, *rect, style, true);
}

void look3d_vline(HWND, HDC dc, const Rect* rect, int style) {
    if (!dc || !rect) return;
    line_pair(dc, *rect, style, false);
}

void look3d_rect(HWND, HDC dc, const Rect* rect, int style) {
    if (!dc || !rect) return;
    const Pens p = pens_for(style);
    if (p.base == LOOK3D_NONE) return;
    const Rect& r = *rect;
    Selection sel(dc, black_pen());
    switch (p.base) {
    case LOOK3D_ETCHED:
    case LOOK3D_BUMP: {
        const bool etched = p.base == LOOK3D_ETCHED;
        sel.pen(etched ? p.dark : p.light);
        Rectangle(dc, r.x0, r.y0, r.x1 - 1, r.y1 - 1);
        sel.pen(etched ? p.light : p.dark);
        Rectangle(dc, r.x0 + 1, r.y0 + 1, r.x1, r.y1);
        break;
    }
    case LOOK3D_SUNKEN:
    case LOOK3D_RAISED: {
        const bool sunken = p.base == LOOK3D_SUNKEN;
        sel.pen(sunken ? p.dark : p.light);
        line(dc, r.x0, r.y0, r.x1, r.y0);
        line(dc, r.x0, r.y0, r.x0, r.y1);
        sel.pen(sunken ? p.light : p.dark);
        line(dc, r.x0 + 1, r.y1 - 1, r.x1, r.y1 - 1);
        line(dc, r.x1 - 1, r.y0 + 1, r.x1 - 1, r.y1);
        break;
    }
    default:  // LOOK3D_BLACK
        Rectangle(dc, r.x0, r.y0, r.x1, r.y1);
        break;
    }
}

void look3d_group_box(HWND window, HDC dc, const Rect* rect, int style) {
    if (!dc || !rect) return;
    const LONG units = GetDialogBaseUnits();
    const int cw = LOWORD(static_cast<std::uintptr_t>(units));
    const int ch = HIWORD(static_cast<std::uintptr_t>(units));

    Rect frame = *rect;
    frame.y0 += 3 * ch / 8;
    look3d_rect(window, dc, &frame, style);

    char text[81] = {};
    if (GetWindowTextA(window, text, sizeof text) <= 0 || !text[0]) return;

    const HWND parent = GetParent(window);
    const auto font = parent ? static_cast<HGDIOBJ>(SendMessageA(parent, WM_GETFONT, 0, 0)) : 0;
    const HGDIOBJ old_font = font ? SelectObject(dc, font) : 0;
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::char_traits<char>::length(text)), &size);

    const int width = rect->x1 - rect->x0;
    RECT box{};
    UINT format = DT_SINGLELINE;
    if (size.cx > width - 2 * cw) {
        box.left = rect->x0 + cw / 2;
        box.right = box.left + (width - cw);
        format |= DT_LEFT;
    } else {
        box.left = rect->x0 + cw;
        box.right = box.left + size.cx + cw / 2;
        format |= DT_CENTER;
    }
    box.top = rect->y0 + ch / 8;
    box.bottom = box.top + size.cy;
    FillRect(dc, &box, look3d_dialog_brush(parent));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, -1, &box, format);
    SetBkMode(dc, old_mode);
    if (font) SelectObject(dc, old_font);
}
