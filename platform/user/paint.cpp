// Device contexts of windows, update rectangles, WM_PAINT / WM_ERASEBKGND / WM_NCPAINT, the
// default drawing of frames, scrolling of window contents, saving a window as a picture.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

struct DcInfo {
    HWND window;
    bool screen;
    RECT shown;  // surface rectangle reported as changed on release
};

std::unordered_map<HDC, DcInfo>& dcs() {
    static std::unordered_map<HDC, DcInfo> d;
    return d;
}

RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The part of a window's client area (client == true) or whole window that its ancestors leave
// visible, in surface coordinates.
RECT visible_in_surface(const Window& w, bool client) {
    const POINT o = client ? client_origin_in_surface(w) : window_origin_in_surface(w);
    RECT r;
    if (client) {
        const RECT c = client_rect(w);
        r = {o.x, o.y, o.x + c.right, o.y + c.bottom};
    } else {
        r = {o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
    }
    for (const Window* p = (w.style & WS_CHILD) ? find_window(w.parent) : nullptr; p;
         p = (p->style & WS_CHILD) ? find_window(p->parent) : nullptr) {
        const POINT po = client_origin_in_surface(*p);
        const RECT pc = client_rect(*p);
        r = intersect(r, RECT{po.x, po.y, po.x + pc.right, po.y + pc.bottom});
    }
    return r;
}

HDC make_dc(Window& w, bool client, const RECT* client_clip) {
    gdi::Surface* s = surface_of(w);
    if (!s) return 0;
    const POINT origin = client ? client_origin_in_surface(w) : window_origin_in_surface(w);
    RECT clip = visible_in_surface(w, client);
    if (client_clip) {
        const RECT c{origin.x + client_clip->left, origin.y + client_clip->top, origin.x + client_clip->right,
                     origin.y + client_clip->bottom};
        clip = intersect(clip, c);
    }
    // The DC's clip is in device units: relative to the origin.
    const RECT device_clip{clip.left - origin.x, clip.top - origin.y, clip.right - origin.x, clip.bottom - origin.y};
    const HDC dc = gdi_create_window_dc(w.handle, s, origin, &device_clip);
    if (dc) dcs()[dc] = DcInfo{w.handle, false, clip};
    return dc;
}

void release_dc(HDC dc) {
    auto it = dcs().find(dc);
    if (it == dcs().end()) return;
    const DcInfo info = it->second;
    dcs().erase(it);
    if (info.screen) {
        DeleteDC(dc);
        return;
    }
    gdi_release_window_dc(dc);
    if (Window* top = top_level_of(info.window); top && !empty(info.shown))
        backend().show_rect(top->handle, info.shown);
}

bool paintable(const Window& w) { return IsWindowVisible(w.handle) && !(w.style & WS_MINIMIZE && w.style & WS_CHILD); }

HWND find_paint(HWND start, HWND filter) {
    Window* w = find_window_or_desktop(start);
    if (!w) return 0;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = find_window(*it);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        const bool match = filter == 0 || c->handle == filter || IsChild(filter, c->handle);
        if (match && (c->has_update || c->frame) && paintable(*c)) return c->handle;
        if (const HWND deeper = find_paint(c->handle, filter)) return deeper;
    }
    return 0;
}

// Invalidates, frame and all, the visible children that a rectangle of the parent's client area
// (client coordinates) covers, and their children.
void invalidate_children(const Window& parent, const RECT& r, bool erase) {
    const std::vector<HWND> kids = parent.children;
    for (HWND h : kids) {
        Window* k = find_window(h);
        if (!k || !(k->style & WS_VISIBLE) || empty(intersect(k->rect, r))) continue;
        const Insets in = client_insets(*k);
        RECT local = r;
        OffsetRect(&local, -(k->rect.left + in.left), -(k->rect.top + in.top));
        k->frame = true;
        invalidate(*k, &local, erase, true);
    }
}

// Siblings do not clip each other: a window that painted may have drawn over siblings above it.
// Those with WS_EX_TRANSPARENT, which stand over what lies beneath them, are painted again
// afterwards over the overlap, so that the z-order shows (the one-pixel overlap of toolbar
// buttons, a group frame over its controls).
void repaint_transparent_above(const Window& w, const RECT& painted) {
    if (!(w.style & WS_CHILD)) return;
    Window* parent = find_window(w.parent);
    if (!parent) return;
    const Insets in = client_insets(w);
    RECT area = painted;  // in the parent's client coordinates
    OffsetRect(&area, w.rect.left + in.left, w.rect.top + in.top);
    const std::vector<HWND> siblings = parent->children;  // front: top of the z-order
    for (HWND h : siblings) {
        if (h == w.handle) break;
        Window* s = find_window(h);
        if (!s || !(s->ex_style & WS_EX_TRANSPARENT) || !(s->style & WS_VISIBLE)) continue;
        RECT overlap = intersect(area, s->rect);
        if (empty(overlap)) continue;
        const Insets sin = client_insets(*s);
        // A captioned sibling (a floating tool box) is drawn over in its frame too, and its own
        // children over its client area.
        const RECT client{s->rect.left + sin.left, s->rect.top + sin.top, s->rect.right - sin.right,
                          s->rect.bottom - sin.bottom};
        const RECT inside = intersect(overlap, client);
        if (!EqualRect(&overlap, &inside)) s->frame = true;
        OffsetRect(&overlap, -(s->rect.left + sin.left), -(s->rect.top + sin.top));
        invalidate(*s, &overlap, false, true);
    }
}

// The caption's buttons: a raised face (sunken while pressed) with its glyph in the middle.
enum class Glyph { close, maximize, restore, minimize, system_menu };

void draw_caption_button(HDC dc, const RECT& r, Glyph glyph, bool pressed) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (pressed)
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    else
        draw_raised_edge(dc, r);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    const int shift = pressed ? 1 : 0;
    const int cx = (r.left + r.right) / 2 - 1 + shift, cy = (r.top + r.bottom) / 2 - 1 + shift;
    auto fill = [&](int x0, int y0, int x1, int y1, COLORREF c) {  // both ends included
        const RECT f{x0, y0, x1 + 1, y1 + 1};
        const HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &f, b);
        DeleteObject(b);
    };
    auto frame = [&](int x0, int y0, int x1, int y1) {
        fill(x0, y0, x1, y0 + 1, ink);  // a window's caption is two pixels thick
        fill(x0, y1, x1, y1, ink);
        fill(x0, y0, x0, y1, ink);
        fill(x1, y0, x1, y1, ink);
    };
    switch (glyph) {
    case Glyph::close:
        // Two crossed strokes two pixels wide, 8 by 7 pixels.
        for (int i = 0; i < 7; ++i) {
            fill(cx - 3 + i, cy - 3 + i, cx - 2 + i, cy - 3 + i, ink);
            fill(cx + 3 - i, cy - 3 + i, cx + 4 - i, cy - 3 + i, ink);
        }
        break;
    case Glyph::maximize: frame(cx - 4, cy - 4, cx + 4, cy + 4); break;
    case Glyph::restore:
        frame(cx - 1, cy - 4, cx + 4, cy + 1);
        fill(cx - 4, cy - 1, cx + 1, cy + 4, GetSysColor(COLOR_BTNFACE));
        frame(cx - 4, cy - 1, cx + 1, cy + 4);
        break;
    case Glyph::minimize: fill(cx - 3, cy + 3, cx + 2, cy + 4, ink); break;
    case Glyph::system_menu:
        // The bar of the space key that opens the menu, white with a dark shadow.
        fill(cx - 4, cy, cx + 4, cy + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        fill(cx - 3, cy + 2, cx + 5, cy + 2, GetSysColor(COLOR_BTNSHADOW));
        fill(cx + 5, cy + 1, cx + 5, cy + 2, GetSysColor(COLOR_BTNSHADOW));
        break;
    }
}

// Whether a window's caption is drawn active: a top-level window while it is the active one,
// or one of its owned or child windows; an MDI child only while it is its client's active child.
bool caption_active(const Window& w) {
    const HWND active = GetActiveWindow();
    if (!active) return false;
    if ((w.style & WS_CHILD) && is_mdi_client(w.parent)) {
        const Window* top = top_level_of(w.handle);
        return top && top->handle == active &&
               static_cast<HWND>(send(w.parent, WM_MDIGETACTIVE)) == w.handle;
    }
    return active == w.handle || (top_level_of(w.handle) && active == top_level_of(w.handle)->handle);
}

}  // namespace

namespace user {

CaptionButtons caption_buttons(const Window& w) {
    CaptionButtons b{};
    if (!caption_height(w)) return b;
    const int bar = caption_height(w) - kCaptionLine;
    const int border = frame_width(w);
    const int width = w.rect.right - w.rect.left;
    const int top = border + kCaptionButtonInset, bottom = border + bar - kCaptionButtonInset;
    const int side = bar - 2;  // a button's width
    if (w.style & WS_SYSMENU) {
        b.system_menu = RECT{border + 1, top, border + 1 + side, bottom};
        b.close = RECT{width - border - 2 - side, top, width - border - 2, bottom};
    }
    int right = (w.style & WS_SYSMENU) ? b.close.left - 2 : width - border - 2;
    if (w.style & WS_MAXIMIZEBOX) {
        b.maximize = RECT{right - side, top, right, bottom};
        right -= side;
    }
    if (w.style & WS_MINIMIZEBOX) b.minimize = RECT{right - side, top, right, bottom};
    return b;
}

void paint_caption_buttons(HDC dc, const Window& w, int pressed_hit) {
    const CaptionButtons b = caption_buttons(w);
    if (!IsRectEmpty(&b.system_menu)) draw_caption_button(dc, b.system_menu, Glyph::system_menu, pressed_hit == HTSYSMENU);
    if (!IsRectEmpty(&b.close)) draw_caption_button(dc, b.close, Glyph::close, pressed_hit == HTCLOSE);
    if (!IsRectEmpty(&b.maximize))
        draw_caption_button(dc, b.maximize, (w.style & WS_MAXIMIZE) ? Glyph::restore : Glyph::maximize,
                            pressed_hit == HTMAXBUTTON);
    if (!IsRectEmpty(&b.minimize))
        draw_caption_button(dc, b.minimize, (w.style & WS_MINIMIZE) ? Glyph::restore : Glyph::minimize,
                            pressed_hit == HTMINBUTTON);
}

void invalidate(Window& w, const RECT* rect, bool erase, bool children) {
    const RECT c = client_rect(w);
    RECT r = rect ? intersect(*rect, c) : c;
    if (!rect) w.frame = true;
    if (!empty(r)) {
        if (w.has_update) {
            w.update = RECT{std::min(w.update.left, r.left), std::min(w.update.top, r.top),
                            std::max(w.update.right, r.right), std::max(w.update.bottom, r.bottom)};
        } else {
            w.update = r;
            w.has_update = true;
        }
        if (erase) w.erase = true;
    }
    if (children) invalidate_children(w, r, erase);
}

void validate(Window& w, const RECT* rect) {
    if (!rect) {
        w.has_update = false;
        w.erase = false;
        w.update = {0, 0, 0, 0};
        return;
    }
    if (w.has_update && rect->left <= w.update.left && rect->top <= w.update.top && rect->right >= w.update.right &&
        rect->bottom >= w.update.bottom) {
        w.has_update = false;
        w.erase = false;
    }
}

HWND next_window_to_paint(HWND filter) { return find_paint(desktop().handle, filter); }

void invalidate_parent_area(const Window& w) {
    if (!(w.style & WS_CHILD)) return;
    Window* p = find_window(w.parent);
    if (!p) return;
    invalidate(*p, &w.rect, true, true);
}

void paint_reset() {
    std::vector<HDC> open;
    for (auto& [dc, info] : dcs()) open.push_back(dc);
    for (HDC dc : open) release_dc(dc);
}

void default_paint(HWND window) {
    PAINTSTRUCT ps;
    if (BeginPaint(window, &ps)) EndPaint(window, &ps);
}

LRESULT default_erase(HWND window, HDC dc) {
    Window* w = find_window(window);
    if (!w || !dc || !w->cls->background) return 0;
    const RECT c = client_rect(*w);
    FillRect(dc, &c, w->cls->background);  // a brush or a COLOR_xxx + 1
    return 1;
}

void default_nc_paint(HWND window) {
    Window* w = find_window(window);
    if (!w) return;
    const Insets in = client_insets(*w);
    if (!in.left && !in.top && !in.right && !in.bottom) return;
    const HDC dc = GetWindowDC(window);
    if (!dc) return;
    const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const int border = frame_width(*w);
    const auto frame_brush = static_cast<HBRUSH>((w->style & WS_THICKFRAME ? COLOR_ACTIVEBORDER : COLOR_BTNFACE) + 1);
    for (int i = 0; i < border; ++i) {
        RECT r{i, i, width - i, height - i};
        FrameRect(dc, &r, i == 0 ? black : frame_brush);
    }
    int y = border;
    if (const int cap = caption_height(*w)) {
        const bool active = caption_active(*w);
        RECT r{border, y, width - border, y + cap - kCaptionLine};
        FillRect(dc, &r, static_cast<HBRUSH>((
                             (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION) + 1)));
        const RECT line{border, r.bottom, width - border, y + cap};
        FillRect(dc, &line, static_cast<HBRUSH>(COLOR_WINDOWFRAME + 1));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // The text runs between the system menu box and the buttons, which are drawn over it.
        const CaptionButtons b = caption_buttons(*w);
        RECT t = r;
        t.left = (IsRectEmpty(&b.system_menu) ? r.left : b.system_menu.right) + 4;
        DrawTextA(dc, w->text.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        paint_caption_buttons(dc, *w, HTNOWHERE);
        y += cap;
    }
    if (const int mb = menu_bar_height(*w)) {
        RECT r{border, y, width - border, y + mb};
        FillRect(dc, &r, static_cast<HBRUSH>((COLOR_MENU + 1)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        const std::vector<RECT> items = menu_bar_item_rects(*w, dc);
        for (std::size_t i = 0; i < items.size(); ++i) {
            char text[128];
            if (IsRectEmpty(&items[i]) ||
                GetMenuStringA(w->menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION) <= 0)
                continue;
            const bool selected = static_cast<int>(i) == menu_bar_selected(window);
            if (selected) FillRect(dc, &items[i], GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            RECT tr{items[i].left + kMenuBarItemPad, items[i].top, items[i].right - kMenuBarItemPad, items[i].bottom};
            DrawTextA(dc, text, -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    if (w->style & WS_VSCROLL) draw_scroll_bar(dc, window_bar_rect(*w, SB_VERT), true, w->vscroll);
    if (w->style & WS_HSCROLL) draw_scroll_bar(dc, window_bar_rect(*w, SB_HORZ), false, w->hscroll);
    if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
        const RECT v = window_bar_rect(*w, SB_VERT), h = window_bar_rect(*w, SB_HORZ);
        const RECT corner{v.left, h.top, v.right, h.bottom};
        FillRect(dc, &corner, static_cast<HBRUSH>((COLOR_BTNFACE + 1)));
    }
    ReleaseDC(window, dc);
}

std::vector<RECT> menu_bar_item_rects(const Window& w, HDC dc) {
    std::vector<RECT> items;
    const int mb = menu_bar_height(w);
    if (!mb || !w.menu) return items;
    const int border = frame_width(w);
    const int top = border + caption_height(w);
    // Titles stand 12 pixels apart, the first 6 pixels from the frame; each item reaches half
    // way to its neighbours so that the items touch.
    int x = border + 6;
    const int n = GetMenuItemCount(w.menu);
    for (int i = 0; i < n; ++i) {
        char text[128];
        if (GetMenuStringA(w.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION) <= 0) {
            items.push_back(RECT{});
            continue;
        }
        SIZE size{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        items.push_back(RECT{x - kMenuBarItemPad, top, x + size.cx + 4 + kMenuBarItemPad, top + mb});
        x += size.cx + 12;
    }
    return items;
}

void fill_control_background(const Window& w, HDC dc, UINT ctl_color_message, const RECT& rect) {
    HBRUSH brush = (w.style & WS_CHILD) ? static_cast<HBRUSH>(send(w.parent, ctl_color_message, static_cast<WPARAM>(dc),
                                                                   static_cast<LPARAM>(w.handle)))
                                        : 0;
    if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &rect, brush);
}

LRESULT default_ctl_color(UINT message, HDC dc) {
    const bool white = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int back = white ? COLOR_WINDOW : (message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : COLOR_BTNFACE);
    if (dc) {
        SetTextColor(dc, GetSysColor(white ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(back));
    }
    return static_cast<LRESULT>(GetSysColorBrush(back));
}

}  // namespace user

// ---- Public functions -------------------------------------------------------------------------

HDC GetDC(HWND window) {
    if (!window || window == GetDesktopWindow()) {
        const HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        if (dc) dcs()[dc] = DcInfo{0, true, {}};
        return dc;
    }
    Window* w = find_window(window);
    return w ? make_dc(*w, true, nullptr) : 0;
}

HDC GetWindowDC(HWND window) {
    if (!window) return GetDC(0);
    Window* w = find_window(window);
    return w ? make_dc(*w, false, nullptr) : 0;
}

int ReleaseDC(HWND, HDC dc) {
    if (!dcs().count(dc)) return 0;
    release_dc(dc);
    return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* ps) {
    Window* w = find_window(window);
    if (!w || !ps) return 0;
    std::memset(ps, 0, sizeof *ps);
    caret_paint_begin();
    if (w->frame) {
        w->frame = false;
        send(window, WM_NCPAINT, 1, 0);
        if (!(w = find_window(window))) {
            caret_paint_end();
            return 0;
        }
    }
    const RECT area = w->has_update ? w->update : RECT{0, 0, 0, 0};
    const bool erase = w->erase;
    validate(*w, nullptr);
    ps->rcPaint = area;
    const HDC dc = make_dc(*w, true, &area);
    ps->hdc = dc;
    if (!dc) caret_paint_end();  // no EndPaint follows a failed BeginPaint
    if (erase && dc && !empty(area)) {
        ps->fErase = send(window, WM_ERASEBKGND, static_cast<WPARAM>(dc)) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    if (ps->hdc) {
        release_dc(ps->hdc);
        caret_paint_end();
    }
    // Children drawn over by the parent's painting draw themselves again.
    if (Window* w = find_window(window); w && !empty(ps->rcPaint)) {
        invalidate_children(*w, ps->rcPaint, true);
        if ((w = find_window(window)) != nullptr) repaint_transparent_above(*w, ps->rcPaint);
    }
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (!window) {
        for (HWND h : desktop().children)
            if (Window* w = find_window(h)) invalidate(*w, nullptr, erase, true);
        return TRUE;
    }
    Window* w = find_window(window);
    if (!w) return FALSE;
    // Only the client area: the frame (caption, menu bar, borders) is not drawn again for it.
    const bool frame = w->frame;
    invalidate(*w, rect, erase != FALSE, !(w->style & WS_CLIPCHILDREN) || !rect);
    w->frame = frame;
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    Window* w = find_window(window);
    if (!w) return FALSE;
    validate(*w, rect);
    if (!rect) w->frame = false;
    return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
    if (!region) return InvalidateRect(window, nullptr, erase);
    RECT box;
    if (!GetRgnBox(region, &box)) return TRUE;
    return InvalidateRect(window, &box, erase);
}

BOOL ValidateRgn(HWND window, HRGN region) {
    if (!region) return ValidateRect(window, nullptr);
    RECT box;
    if (!GetRgnBox(region, &box)) return TRUE;
    return ValidateRect(window, &box);
}

BOOL GetUpdateRect(HWND window, RECT* out, BOOL erase) {
    Window* w = find_window(window);
    if (!w) return FALSE;
    if (out) *out = w->has_update ? w->update : RECT{0, 0, 0, 0};
    if (erase && w->has_update && w->erase) {
        const HDC dc = GetDC(window);
        w->erase = false;
        send(window, WM_ERASEBKGND, static_cast<WPARAM>(dc));
        ReleaseDC(window, dc);
    }
    return w->has_update;
}

BOOL UpdateWindow(HWND window) {
    Window* w = find_window(window);
    if (!w) return FALSE;
    if ((w->has_update || w->frame) && IsWindowVisible(window)) {
        send(window, WM_PAINT);
        if ((w = find_window(window))) validate(*w, nullptr);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
    Window* w = window ? find_window(window) : nullptr;
    if (window && !w) return FALSE;
    RECT box;
    if (region && GetRgnBox(region, &box)) rect = &box;
    if (!w) {
        for (HWND h : desktop().children) RedrawWindow(h, nullptr, 0, flags);
        return TRUE;
    }
    if (flags & RDW_INVALIDATE) {
        invalidate(*w, rect, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
        if (flags & RDW_FRAME) w->frame = true;
    }
    if (flags & RDW_VALIDATE) {
        validate(*w, rect);
        if (flags & RDW_NOFRAME) w->frame = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(window);
        if (flags & RDW_ALLCHILDREN) {
            std::vector<HWND> kids;
            if ((w = find_window(window))) kids = w->children;
            for (HWND h : kids) RedrawWindow(h, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }
    return TRUE;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
    Window* w = find_window(window);
    if (!w) return FALSE;
    const RECT c = client_rect(*w);
    RECT area = scroll ? intersect(*scroll, c) : c;
    if (clip) area = intersect(area, *clip);
    gdi::Surface* s = surface_of(*w);
    caret_paint_begin();  // the caret stays where it is, not with the contents
    if (s && !empty(area) && IsWindowVisible(window)) {
        const POINT o = client_origin_in_surface(*w);
        const RECT vis = visible_in_surface(*w, true);
        const RECT src{o.x + area.left, o.y + area.top, o.x + area.right, o.y + area.bottom};
        const RECT limit = intersect(src, vis);
        // Copy through a buffer so that overlapping moves are right.
        std::vector<std::uint32_t> copy;
        const int width = limit.right - limit.left, height = limit.bottom - limit.top;
        if (width > 0 && height > 0) {
            copy.resize(static_cast<std::size_t>(width) * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) copy[static_cast<std::size_t>(y) * width + x] = s->get(limit.left + x, limit.top + y);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int tx = limit.left + x + dx, ty = limit.top + y + dy;
                    if (tx >= limit.left && tx < limit.right && ty >= limit.top && ty < limit.bottom)
                        s->set(tx, ty, copy[static_cast<std::size_t>(y) * width + x]);
                }
        }
    }
    caret_paint_end();
    if (!scroll) {
        // The children move with the contents.
        const std::vector<HWND> kids = w->children;
        for (HWND h : kids)
            if (Window* k = find_window(h)) {
                k->rect.left += dx;
                k->rect.right += dx;
                k->rect.top += dy;
                k->rect.bottom += dy;
            }
    }
    // The uncovered strips are to be painted.
    if (dx > 0) {
        RECT r{area.left, area.top, std::min(area.right, area.left + dx), area.bottom};
        invalidate(*w, &r, true, true);
    } else if (dx < 0) {
        RECT r{std::max(area.left, area.right + dx), area.top, area.right, area.bottom};
        invalidate(*w, &r, true, true);
    }
    if (dy > 0) {
        RECT r{area.left, area.top, area.right, std::min(area.bottom, area.top + dy)};
        invalidate(*w, &r, true, true);
    } else if (dy < 0) {
        RECT r{area.left, std::max(area.top, area.bottom + dy), area.right, area.bottom};
        invalidate(*w, &r, true, true);
    }
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    if (!dc || !icon) return FALSE;
    if (draw_system_icon(dc, x, y, icon)) return TRUE;
    RECT r{x, y, x + 32, y + 32};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

bool platform_save_window_bitmap(HWND window, const char* path) {
    Window* w = find_window(window);
    if (!w || !path) return false;
    gdi::Surface* s = surface_of(*w);
    if (!s) return false;
    const POINT o = window_origin_in_surface(*w);
    const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (width <= 0 || height <= 0) return false;
    gdi::Surface copy(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) copy.set(x, y, s->get(o.x + x, o.y + y));
    return copy.write_bmp(path);
}
