// The Button and Static controls.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

// What a button remembers between messages; button_proc makes it on the window's first message and
// keeps it in the window's state. Mouse, key and BM_ messages change these fields and invalidate
// the window, and paint_button later draws from them, so a change that is not followed by an
// invalidate stays unseen. Presses from mouse, space bar and BM_CLICK all end in click(), which
// updates the check and tells the parent.
struct ButtonState final : WindowState {
    // 0 is clear, 1 is checked, and 2 is the third state of the 3-state kinds.
    int check = 0;
    // Set while the mouse button or space bar holds the button down, or by BM_SETSTATE. Losing the
    // focus clears it.
    bool pushed = false;
    bool focused = false;
    // Borrowed from whoever sent WM_SETFONT: it is selected for painting but not deleted here. 0
    // leaves the device context's own font in place.
    HFONT font = 0;
    HANDLE image = 0;
};

// The font and image handles are only borrowed, as for a button. STM_SETICON and STM_SETIMAGE fill
// the same image field, so the later of the two wins.
struct StaticState final : WindowState {
    HFONT font = 0;
    HANDLE image = 0;
};

// The kind is a number in the masked bits, not a set of flags, so callers compare it with ==.
// Flags such as BS_NOTIFY and BS_LEFTTEXT lie outside the mask.
DWORD type_of(const Window& w) { return w.style & BS_TYPEMASK; }

bool is_checkable(DWORD t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_RADIOBUTTON || t == BS_3STATE || t == BS_AUTO3STATE ||
           t == BS_AUTORADIOBUTTON;
}

// The message goes to the parent together with the device context, so the parent can set text
// colours there as well as return a brush. A window that is not a child, or a parent that answers
// 0, gets the default brush. Callers must set their own text colours after this call, or the
// parent's answer could replace them, and they do not delete the brush.
HBRUSH parent_brush(HWND control, HDC dc, UINT message) {
    Window* w = find_window(control);
    HBRUSH b = 0;
    if (w && (w->style & WS_CHILD)) b = static_cast<HBRUSH>(send(w->parent, message, static_cast<WPARAM>(dc), static_cast<LPARAM>(control)));
    if (!b) b = static_cast<HBRUSH>(DefWindowProcA(control, message, static_cast<WPARAM>(dc), static_cast<LPARAM>(control)));
    return b;
}

// The structure lives on the stack, which is enough because the parent draws before send returns.
// The caller must keep the paint open until then, since the parent draws into the same device
// context. Windows that are not children have no parent to ask and stay undrawn.
void send_draw_item(HWND control, HDC dc, UINT type, UINT state) {
    Window* w = find_window(control);
    if (!w || !(w->style & WS_CHILD)) return;
    DRAWITEMSTRUCT d{};
    d.CtlType = type;
    d.CtlID = static_cast<UINT>(w->id);
    d.itemID = 0;
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = state;
    d.hwndItem = control;
    d.hDC = dc;
    d.rcItem = client_rect(*w);
    send(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&d));
}

// Radio buttons of the same group as the button, the button excluded.
std::vector<HWND> group_of(HWND button) {
    // The result is a copy, so click() can send messages to the buttons without holding on to the
    // parent's child list.
    std::vector<HWND> out;
    Window* w = find_window(button);
    if (!w) return out;
    Window* p = find_window(w->parent);
    if (!p) return out;
    const auto& all = p->children;
    auto pos = std::find(all.begin(), all.end(), button);
    if (pos == all.end()) return out;
    std::size_t start = static_cast<std::size_t>(pos - all.begin());
    // Walks back to the child that opens the group, or to the first child if none has WS_GROUP. A
    // button that has WS_GROUP itself stops the walk at once.
    while (start > 0) {
        Window* c = find_window(all[start]);
        if (c && (c->style & WS_GROUP)) break;
        --start;
    }
    for (std::size_t i = start; i < all.size(); ++i) {
        Window* c = find_window(all[i]);
        if (!c) continue;
        // The opening child carries WS_GROUP too, so the test skips it; the next one with the flag
        // starts another group. With the flag on children 0 and 3, a click on child 2 walks back
        // to 0, looks at 0, 1 and 2, and stops at 3.
        if (i > start && (c->style & WS_GROUP)) break;
        if (all[i] != button && class_is(all[i], "Button") && type_of(*c) == BS_AUTORADIOBUTTON) out.push_back(all[i]);
    }
    return out;
}

// The kinds that are not automatic keep their check as it is: they just report the click, and the
// parent sets the check with BM_SETCHECK if it wants to.
void click(HWND button) {
    Window* w = find_window(button);
    if (!w) return;
    auto* s = dynamic_cast<ButtonState*>(w->state.get());
    if (!s) return;
    switch (type_of(*w)) {
    case BS_AUTOCHECKBOX: s->check = s->check ? 0 : 1; break;
    // Goes round 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: s->check = (s->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
        s->check = 1;
        // The others are cleared by message, so each one repaints itself. BM_SETCHECK does not
        // notify the parent, which therefore hears a single BN_CLICKED, from the button chosen.
        for (HWND other : group_of(button)) SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
        break;
    default: break;
    }
    // The messages above may have run code that destroyed the button, so it is looked up again.
    // The notification comes last because the parent may close the whole window in its answer;
    // nothing here touches the button afterwards.
    if ((w = find_window(button))) invalidate(*w, nullptr, true, false);
    notify_parent(button, BN_CLICKED);
}

// The square of a check box and the circle of a radio button.
constexpr int kBoxSize = 13;
// The check mark, 7 by 7 pixels, set in the middle of the box: a short stroke down to the
// right and a long one up to the right, each three pixels high.
constexpr int kMarkSize = 7;
constexpr const char* kCheckMark[kMarkSize] = {
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};

// The box of a check box or radio button: white inside, grey while it is pressed or the
// control disabled; a check mark (grey in the third state) or a dot when it is chosen.
void draw_box(HDC dc, const RECT& b, bool radio, int check, bool pushed, bool disabled) {
    const COLORREF inside = GetSysColor(pushed || disabled || check == 2 ? COLOR_BTNFACE : COLOR_WINDOW);
    const COLORREF ink = GetSysColor(disabled || check == 2 ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME));
    const HBRUSH fill = CreateSolidBrush(inside);
    if (radio) {
        const HGDIOBJ old_pen = SelectObject(dc, pen);
        const HGDIOBJ old_brush = SelectObject(dc, fill);
        Ellipse(dc, b.left, b.top, b.right, b.bottom);
        if (check) {
            const HBRUSH dot = CreateSolidBrush(ink);
            const HPEN dot_pen = CreatePen(PS_SOLID, 1, ink);
            SelectObject(dc, dot);
            SelectObject(dc, dot_pen);
            // Four pixels in from each side of the 13-pixel box leaves a dot 5 pixels across.
            Ellipse(dc, b.left + 4, b.top + 4, b.right - 4, b.bottom - 4);
            SelectObject(dc, pen);
            DeleteObject(dot_pen);
            DeleteObject(dot);
        }
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
    } else {
        FillRect(dc, &b, fill);
        const HBRUSH frame = CreateSolidBrush(GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME));
        FrameRect(dc, &b, frame);
        DeleteObject(frame);
        if (check) {
            // (13 - 7) / 2 puts the mark 3 pixels in from the left and top, with 3 left over on
            // the other sides.
            const int x0 = b.left + (kBoxSize - kMarkSize) / 2, y0 = b.top + (kBoxSize - kMarkSize) / 2;
            for (int y = 0; y < kMarkSize; ++y)
                for (int x = 0; x < kMarkSize; ++x)
                    if (kCheckMark[y][x] == '#') SetPixel(dc, x0 + x, y0 + y, ink);
        }
    }
    DeleteObject(fill);
    DeleteObject(pen);
}

void paint_button(HWND handle, ButtonState& s) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(handle, &ps);
    if (!dc) return;
    Window* w = find_window(handle);
    const DWORD t = type_of(*w);
    RECT r = client_rect(*w);
    // An owner-drawn button is left wholly to the parent: no background, text or focus mark is
    // drawn here, and the state bits are all the parent learns about how it should look.
    if (t == BS_OWNERDRAW) {
        UINT state = 0;
        if (s.pushed) state |= ODS_SELECTED;
        if (s.focused) state |= ODS_FOCUS;
        if (w->style & WS_DISABLED) state |= ODS_DISABLED;
        send_draw_item(handle, dc, ODT_BUTTON, state);
        EndPaint(handle, &ps);
        return;
    }
    const bool push = t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON;
    // Asked before the text colours below are set, so that grey for a disabled button and the
    // button text colour win over what the parent put in the device context.
    const HBRUSH brush = parent_brush(handle, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    // A group box is drawn over the controls it holds: it leaves its inside alone.
    if (brush && t != BS_GROUPBOX) FillRect(dc, &r, brush);
    const HGDIOBJ old_font = s.font ? SelectObject(dc, s.font) : 0;
    SetBkMode(dc, TRANSPARENT);
    // Push buttons draw their text in the button text colour; the other kinds keep the colour
    // that the parent chose when it answered the colour message.
    if (w->style & WS_DISABLED)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    else if (push)
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // A system colour's index plus one serves as its brush, the usual Windows convention; the one
    // is added because index 0 would otherwise be a null handle. Such brushes are not created, so
    // they are not deleted either.
    const auto sys_brush = [](int index) { return static_cast<HBRUSH>(index + 1); };
    if (push) {
        RECT face = r;
        // The default button's black frame takes the outermost pixel, and the edge is drawn inside
        // it: a face of 0,0,75,23 becomes 1,1,74,22.
        if (t == BS_DEFPUSHBUTTON) {
            FrameRect(dc, &face, black);
            InflateRect(&face, -1, -1);
        }
        if (s.pushed) {
            FrameRect(dc, &face, sys_brush(COLOR_BTNSHADOW));
        } else {
            draw_raised_edge(dc, face);
        }
        // The text is centred in the whole button, not in the shrunken face, so it does not move
        // when the button becomes the default one. While pressed it shifts one pixel right and
        // down.
        RECT tr = r;
        if (s.pushed) OffsetRect(&tr, 1, 1);
        DrawTextA(dc, w->text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (s.focused) {
            RECT f = r;
            InflateRect(&f, -4, -4);
            DrawFocusRect(dc, &f);
        }
    } else if (t == BS_GROUPBOX) {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        // An etched frame through the middle of the first text line.
        RECT frame = r;
        frame.top += tm.tmHeight / 2;
        RECT light = frame;
        OffsetRect(&light, 1, 1);
        FrameRect(dc, &light, sys_brush(COLOR_BTNHIGHLIGHT));
        frame.right -= 1;
        frame.bottom -= 1;
        FrameRect(dc, &frame, sys_brush(COLOR_BTNSHADOW));
        if (!w->text.empty()) {
            SIZE size{};
            GetTextExtentPoint32A(dc, w->text.c_str(), static_cast<int>(w->text.size()), &size);
            // Blanks the frame behind the caption, with a 2-pixel gap at each end: a caption 40
            // wide clears 8 to 52 and its text runs from 10 to 50. This must follow the frame and
            // precede the text.
            RECT tr{8, 0, 8 + size.cx + 4, std::max<LONG>(size.cy, tm.tmHeight)};
            if (brush) FillRect(dc, &tr, brush);
            tr.left += 2;
            DrawTextA(dc, w->text.c_str(), -1, &tr, DT_LEFT | DT_SINGLELINE);
        }
    } else {
        const int top = (r.bottom - kBoxSize) / 2;
        const bool left_text = w->style & BS_LEFTTEXT;
        // The box is centred vertically and the text keeps 4 pixels away from it. In a control 100
        // wide the box covers 0 to 13 and the text starts at 17; with BS_LEFTTEXT the box covers
        // 87 to 100 and the text area ends at 83.
        const RECT b = left_text ? RECT{r.right - kBoxSize, top, r.right, top + kBoxSize} : RECT{0, top, kBoxSize, top + kBoxSize};
        draw_box(dc, b, t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON, s.check, s.pushed, (w->style & WS_DISABLED) != 0);
        RECT tr = left_text ? RECT{0, 0, r.right - kBoxSize - 4, r.bottom} : RECT{kBoxSize + 4, 0, r.right, r.bottom};
        DrawTextA(dc, w->text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (s.focused) DrawFocusRect(dc, &tr);
    }
    if (old_font) SelectObject(dc, old_font);
    EndPaint(handle, &ps);
}

}  // namespace

namespace user {

// Draws strips one pixel thick and leaves the inside alone, so the caller fills the face first.
// The light strips stop one pixel short, which gives the top right and bottom left corners to the
// dark ones. For a face of 0,0,10,10 the darkest lines lie at x = 9 and y = 9, and the softer
// shadow at x = 8 and y = 8.
void draw_raised_edge(HDC dc, const RECT& face) {
    // Light above and to the left, dark below and to the right.
    const auto sys_brush = [](int index) { return static_cast<HBRUSH>(index + 1); };
    const RECT top{face.left, face.top, face.right - 1, face.top + 1};
    const RECT left{face.left, face.top, face.left + 1, face.bottom - 1};
    const RECT bottom{face.left, face.bottom - 1, face.right, face.bottom};
    const RECT right{face.right - 1, face.top, face.right, face.bottom};
    const RECT inner_bottom{face.left + 1, face.bottom - 2, face.right - 1, face.bottom - 1};
    const RECT inner_right{face.right - 2, face.top + 1, face.right - 1, face.bottom - 1};
    FillRect(dc, &top, sys_brush(COLOR_BTNHIGHLIGHT));
    FillRect(dc, &left, sys_brush(COLOR_BTNHIGHLIGHT));
    FillRect(dc, &bottom, sys_brush(COLOR_3DDKSHADOW));
    FillRect(dc, &right, sys_brush(COLOR_3DDKSHADOW));
    FillRect(dc, &inner_bottom, sys_brush(COLOR_BTNSHADOW));
    FillRect(dc, &inner_right, sys_brush(COLOR_BTNSHADOW));
}

LRESULT button_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(handle);
    if (!w) return 0;
    if (!w->state) w->state = std::make_unique<ButtonState>();
    auto* s = dynamic_cast<ButtonState*>(w->state.get());
    // A window whose state belongs to another kind of control gets default handling instead of
    // having that state misread.
    if (!s) return DefWindowProcA(handle, message, wparam, lparam);
    const DWORD t = type_of(*w);
    switch (message) {
    case BM_GETCHECK: return is_checkable(t) ? s->check : 0;
    case BM_SETCHECK:
        if (is_checkable(t)) {
            s->check = static_cast<int>(wparam & 3);
            // The third state exists for the 3-state kinds alone: a 2 sent to an ordinary check
            // box is stored as 1.
            if (s->check == 2 && t != BS_3STATE && t != BS_AUTO3STATE) s->check = 1;
            invalidate(*w, nullptr, true, false);
        }
        return 0;
    case BM_GETSTATE:
        // The check fills the low bits and the flags lie above it, so a checked button with the
        // focus answers 1 | 8 = 9.
        return (is_checkable(t) ? s->check : 0) | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        s->pushed = wparam != 0;
        invalidate(*w, nullptr, true, false);
        return 0;
    case BM_SETSTYLE:
        // Replaces the kind and keeps all other style bits, so a push button can become the
        // default one without losing WS_DISABLED or WS_VISIBLE.
        w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wparam) & BS_TYPEMASK);
        if (lparam) invalidate(*w, nullptr, true, false);
        return 0;
    case BM_CLICK:
        if (w->style & WS_DISABLED) return 0;
        if (t != BS_GROUPBOX && GetFocus() != handle && IsWindowVisible(handle)) SetFocus(handle);
        // Taking the focus sends messages that may destroy the button, hence the second lookup
        // before the click.
        if (find_window(handle)) click(handle);
        return 0;
    case BM_GETIMAGE: return s->image;
    // The previous handle goes back to the sender, who can then free it; the control does not
    // delete it.
    case BM_SETIMAGE: {
        const HANDLE old = s->image;
        s->image = static_cast<HANDLE>(lparam);
        invalidate(*w, nullptr, true, false);
        return old;
    }
    case WM_NCHITTEST:
        // A group box lets the clicks through to the controls it frames.
        if (t == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProcA(handle, message, wparam, lparam);
    case WM_GETDLGCODE:
        if (t == BS_GROUPBOX) return DLGC_STATIC;
        if (t == BS_PUSHBUTTON || t == BS_USERBUTTON || t == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_LBUTTONDBLCLK:
        // These kinds report the second press of a double click and do not capture the mouse, so
        // the release that follows is ignored. The others treat it as a new press, which makes two
        // quick clicks on a check box toggle it twice.
        if (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON || t == BS_OWNERDRAW || (w->style & BS_NOTIFY)) {
            notify_parent(handle, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (t == BS_GROUPBOX) return 0;
        SetFocus(handle);
        // The focus change may have destroyed the window, and its state with it, so the lookup
        // must come before s is used again.
        if (!(w = find_window(handle))) return 0;
        // With the capture held, the release arrives here even when the mouse has left the button.
        SetCapture(handle);
        s->pushed = true;
        invalidate(*w, nullptr, true, false);
        return 0;
    case WM_LBUTTONUP: {
        // Without the capture the press did not begin on this button, or was taken away since, so
        // the release is no click.
        if (GetCapture() != handle) return 0;
        // Released before click(), so that a parent that opens a dialog in answer to BN_CLICKED
        // does not start it with the mouse captured.
        ReleaseCapture();
        if (!(w = find_window(handle))) return 0;
        s->pushed = false;
        invalidate(*w, nullptr, true, false);
        const RECT c = client_rect(*w);
        const POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        // Letting go outside the button cancels the press. The coordinates are read as signed, so
        // a point left of or above the button is negative and falls outside.
        if (PtInRect(&c, p)) click(handle);
        return 0;
    }
    case WM_KEYDOWN:
        if (wparam == static_cast<WPARAM>(VK_SPACE)) {
            // Key repeat just sets this again; the click waits for the key to come up.
            s->pushed = true;
            invalidate(*w, nullptr, true, false);
        }
        return 0;
    case WM_KEYUP:
        // A space bar pressed while another control had the focus leaves pushed false, so its
        // release here does not click. No invalidate is needed, as click() does that.
        if (wparam == static_cast<WPARAM>(VK_SPACE) && s->pushed) {
            s->pushed = false;
            click(handle);
        }
        return 0;
    case WM_CHAR: return 0;
    case WM_SETFOCUS:
        s->focused = true;
        invalidate(*w, nullptr, true, false);
        if (w->style & BS_NOTIFY) notify_parent(handle, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Moving the focus away during a press abandons it: the space bar's release will then find
        // nothing to click.
        s->pushed = false;
        invalidate(*w, nullptr, true, false);
        if (w->style & BS_NOTIFY) notify_parent(handle, BN_KILLFOCUS);
        return 0;
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wparam);
        if (lparam) invalidate(*w, nullptr, true, false);
        return 0;
    case WM_GETFONT: return s->font;
    case WM_ENABLE: invalidate(*w, nullptr, true, false); return 0;
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProcA(handle, message, wparam, lparam);
        if ((w = find_window(handle))) invalidate(*w, nullptr, true, false);
        return r;
    }
    // Claims the erasing as done: painting fills the background itself with the parent's brush,
    // which avoids a flash between the two.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint_button(handle, *s); return 0;
    default: return DefWindowProcA(handle, message, wparam, lparam);
    }
}

LRESULT static_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(handle);
    if (!w) return 0;
    if (!w->state) w->state = std::make_unique<StaticState>();
    auto* s = dynamic_cast<StaticState*>(w->state.get());
    if (!s) return DefWindowProcA(handle, message, wparam, lparam);
    const DWORD t = w->style & SS_TYPEMASK;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Without SS_NOTIFY the control is transparent to the mouse, and the window beneath it gets
    // the clicks.
    case WM_NCHITTEST: return (w->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (w->style & SS_NOTIFY) notify_parent(handle, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (w->style & SS_NOTIFY) notify_parent(handle, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (w->style & SS_NOTIFY) notify_parent(handle, wparam ? STN_ENABLE : STN_DISABLE);
        invalidate(*w, nullptr, true, false);
        return 0;
    // The icon comes in wparam here, while STM_SETIMAGE below takes its handle in lparam and the
    // image type in wparam.
    case STM_SETICON: {
        const HANDLE old = s->image;
        s->image = static_cast<HANDLE>(wparam);
        invalidate(*w, nullptr, true, false);
        return old;
    }
    case STM_GETICON: return s->image;
    case STM_SETIMAGE: {
        const HANDLE old = s->image;
        s->image = static_cast<HANDLE>(lparam);
        invalidate(*w, nullptr, true, false);
        return old;
    }
    case STM_GETIMAGE: return s->image;
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wparam);
        if (lparam) invalidate(*w, nullptr, true, false);
        return 0;
    case WM_GETFONT: return s->font;
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProcA(handle, message, wparam, lparam);
        if ((w = find_window(handle))) invalidate(*w, nullptr, true, false);
        return r;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(handle, &ps);
        if (!dc) return 0;
        w = find_window(handle);
        RECT r = client_rect(*w);
        if (t == SS_OWNERDRAW) {
            send_draw_item(handle, dc, ODT_STATIC, (w->style & WS_DISABLED) ? ODS_DISABLED : 0);
            EndPaint(handle, &ps);
            return 0;
        }
        // Sent for every kind that is not owner-drawn, the plain rectangles and frames too, though
        // those use stock brushes instead of the answer.
        const HBRUSH brush = parent_brush(handle, dc, WM_CTLCOLORSTATIC);
        switch (t) {
        case SS_BLACKRECT: FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
        case SS_GRAYRECT: FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))); break;
        case SS_WHITERECT: FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); break;
        case SS_BLACKFRAME: FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
        case SS_GRAYFRAME: FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))); break;
        case SS_WHITEFRAME: FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); break;
        case SS_ICON:
            if (brush) FillRect(dc, &r, brush);
            if (s->image) DrawIcon(dc, 0, 0, s->image);
            break;
        case SS_BITMAP: {
            if (brush) FillRect(dc, &r, brush);
            if (s->image) {
                const HDC mem = CreateCompatibleDC(dc);
                const HGDIOBJ old = SelectObject(mem, s->image);
                // Copied pixel for pixel from the top left corner without stretching, so a bitmap
                // larger than the control is cut off. The client rectangle starts at 0,0, so right
                // and bottom serve as width and height.
                BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
                // The bitmap belongs to the sender and must be out of the memory context before
                // that is deleted, so that it can be selected elsewhere again.
                SelectObject(mem, old);
                DeleteDC(mem);
            }
            break;
        }
        default: {
            if (brush) FillRect(dc, &r, brush);
            const HGDIOBJ old_font = s->font ? SelectObject(dc, s->font) : 0;
            SetBkMode(dc, TRANSPARENT);
            // Set after the parent's answer to the colour message, so a disabled text is grey
            // whatever colour the parent chose.
            if (w->style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            UINT format = (w->style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
            // The left, centred and right kinds wrap at words; every other kind that reaches this
            // branch is drawn as one line from the left.
            if (t == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
            else if (t == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
            else if (t == SS_LEFT) format |= DT_LEFT | DT_WORDBREAK;
            else format |= DT_LEFT | DT_SINGLELINE;
            DrawTextA(dc, w->text.c_str(), -1, &r, format | DT_EXPANDTABS);
            if (old_font) SelectObject(dc, old_font);
            break;
        }
        }
        EndPaint(handle, &ps);
        return 0;
    }
    default: return DefWindowProcA(handle, message, wparam, lparam);
    }
}

}  // namespace user
