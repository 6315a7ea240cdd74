// Painting through window DCs: WM_ERASEBKGND and WM_PAINT draw into the window's surface, only
// where the window was invalidated; the saved picture holds what was drawn; controls of a dialog
// stay visible over the dialog and over the group box around them.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/dlgtemplate.h"
#include "user_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr COLORREF kBackground = RGB(200, 0, 0);

struct PaintLog {
    int erases = 0;
    int paints = 0;
    RECT last_paint{};
    BOOL last_erase_flag = FALSE;
    COLORREF ink = RGB(0, 0, 255);
};
PaintLog g_paint;

LRESULT painting_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_ERASEBKGND: ++g_paint.erases; break;  // the class brush fills the client area
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(w, &ps);
        ++g_paint.paints;
        g_paint.last_paint = ps.rcPaint;
        g_paint.last_erase_flag = ps.fErase;
        const HBRUSH ink = CreateSolidBrush(g_paint.ink);
        const RECT square{10, 10, 30, 30};
        FillRect(dc, &square, ink);
        DeleteObject(ink);
        EndPaint(w, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(w, m, wp, lp);
}


// A 24-bit bottom-up .BMP as written by platform_save_window_bitmap.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    static std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
    static Picture load(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        Picture pic;
        pic.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (pic.bytes.size() < 54 || pic.bytes[0] != 'B' || pic.bytes[1] != 'M') return {};
        pic.width = static_cast<int>(le32(&pic.bytes[18]));
        pic.height = static_cast<int>(le32(&pic.bytes[22]));
        return pic;
    }
    COLORREF at(int x, int y) const {
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
        const std::size_t offset = le32(&bytes[10]) + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
        return RGB(bytes[offset + 2], bytes[offset + 1], bytes[offset]);
    }
};

class PaintTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_paint = PaintLog{};
        background_ = CreateSolidBrush(kBackground);
        WNDCLASSA wc{};
        wc.lpfnWndProc = painting_proc;
        wc.hbrBackground = background_;
        wc.lpszClassName = "Painted";
        RegisterClassA(&wc);
    }
    void TearDown() override {
        UserTest::TearDown();
        DeleteObject(background_);
    }
    HBRUSH background_ = 0;
};

TEST_F(PaintTest, EraseAndPaintReachTheSurfaceAndTheSavedPicture) {
    const HWND w = CreateWindowExA(0, "Painted", "Picture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 200, 150, 0, 0, 0, nullptr);
    pump();
    EXPECT_EQ(g_paint.erases, 1);
    EXPECT_EQ(g_paint.paints, 1);
    EXPECT_EQ(client_pixel(w, 5, 5), kBackground);
    EXPECT_EQ(client_pixel(w, 15, 15), RGB(0, 0, 255));
    EXPECT_EQ(client_pixel(w, 30, 30), kBackground) << "right and bottom edges are outside the rectangle";

    const fs::path path = fs::temp_directory_path() / ("user_paint_test_" + std::to_string(getpid()) + ".bmp");
    ASSERT_TRUE(platform_save_window_bitmap(w, path.c_str()));
    const Picture pic = Picture::load(path);
    fs::remove(path);
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    ASSERT_EQ(pic.width, wr.right - wr.left);
    ASSERT_EQ(pic.height, wr.bottom - wr.top);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    const int cx = origin.x - wr.left, cy = origin.y - wr.top;  // the client area within the picture
    EXPECT_EQ(pic.at(cx + 15, cy + 15), RGB(0, 0, 255));
    EXPECT_EQ(pic.at(cx + cr.right - 1, cy + cr.bottom - 1), kBackground);
    EXPECT_EQ(pic.at(pic.width / 2 + 30, cy / 2), GetSysColor(COLOR_ACTIVECAPTION))
        << "the caption of the active window, between its title and its buttons";
    EXPECT_EQ(pic.at(0, 0), RGB(0, 0, 0)) << "the outer frame line";
}

TEST_F(PaintTest, OnlyTheInvalidatedPartIsPaintedAgain) {
    const HWND w = CreateWindowExA(0, "Painted", "Picture", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, 0, 0, 0, nullptr);
    pump();
    g_paint = PaintLog{};
    g_paint.ink = RGB(0, 160, 0);

    // Without erasing: the background stays, the new ink lands only inside the update rectangle.
    const RECT part{20, 0, 100, 80};
    InvalidateRect(w, &part, FALSE);
    pump();
    EXPECT_EQ(g_paint.erases, 0);
    EXPECT_EQ(g_paint.paints, 1);
    EXPECT_TRUE(EqualRect(&g_paint.last_paint, &part));
    EXPECT_EQ(client_pixel(w, 15, 15), RGB(0, 0, 255)) << "outside the update rectangle";
    EXPECT_EQ(client_pixel(w, 25, 15), RGB(0, 160, 0));

    // Two invalidations before the paint come as one, with the erase of either.
    const RECT a{0, 0, 10, 10}, b{50, 50, 60, 60};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    pump();
    EXPECT_EQ(g_paint.paints, 2);
    EXPECT_EQ(g_paint.erases, 1);
    EXPECT_FALSE(g_paint.last_erase_flag) << "the background was erased";
    const RECT both{0, 0, 60, 60};
    EXPECT_TRUE(EqualRect(&g_paint.last_paint, &both));

    // A window that is not visible is not painted; once shown it is.
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, TRUE);
    pump();
    EXPECT_EQ(g_paint.paints, 2);
    ShowWindow(w, SW_SHOW);
    pump();
    EXPECT_EQ(g_paint.paints, 3);
}

LRESULT ignores_paint(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) {
        ++g_paint.paints;
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(PaintTest, AWindowThatDoesNotPaintIsAskedOnce) {
    register_test_class("Lazy", ignores_paint);
    const HWND w = CreateWindowExA(0, "Lazy", "Lazy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 80, 0, 0, 0, nullptr);
    MSG m;
    for (int i = 0; i < 100 && PeekMessageA(&m, 0, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&m);
    EXPECT_EQ(g_paint.paints, 1);
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    const HDC dc = GetWindowDC(w);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "its frame is drawn all the same";
    ReleaseDC(w, dc);
}

// The frame is drawn again when the window's caption changes its look (activation), not for an
// invalidated client area: a window redrawn all over keeps its caption as it is.
TEST_F(PaintTest, FrameIsDrawnForActivationNotForInvalidation) {
    const HWND first = CreateWindowExA(0, "Painted", "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 120, 90, 0, 0, 0, nullptr);
    pump();
    const auto caption = [&] {
        const HDC dc = GetWindowDC(first);
        const COLORREF c = GetPixel(dc, 60, GetSystemMetrics(SM_CYFRAME) + 2);
        ReleaseDC(first, dc);
        return c;
    };
    EXPECT_EQ(caption(), GetSysColor(COLOR_ACTIVECAPTION));
    // Painted over by hand: a redraw of the client area leaves it.
    const HDC dc = GetWindowDC(first);
    const RECT band{0, 0, 120, 30};
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(first, dc);
    InvalidateRect(first, nullptr, TRUE);
    pump();
    EXPECT_EQ(caption(), RGB(255, 255, 255)) << "the client area only was drawn again";
    const HWND second = CreateWindowExA(0, "Painted", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 0, 120, 90, 0, 0, 0, nullptr);
    pump();
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(caption(), GetSysColor(COLOR_INACTIVECAPTION)) << "the caption shows the window is not active";
}

// A dialog with a check box inside a group box; the parent answers the static colour message with
// its own text colour.
constexpr COLORREF kLabelInk = RGB(0, 0, 160);
constexpr DialogItemTemplate kItems[] = {
    {"Button", "Options", -1, 4, 4, 100, 40, WS_VISIBLE | BS_GROUPBOX, 0},
    {"Button", "Triggers", 102, 10, 16, 80, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"ComboBox", nullptr, 103, 4, 50, 100, 60, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
};
constexpr DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, 0, 0, 0, 110, 120,
                                    "Look", nullptr, nullptr, 8, "MS Sans Serif", kItems, static_cast<int>(std::size(kItems))};

LRESULT look_proc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITDIALOG: CheckDlgButton(dlg, 102, BST_CHECKED); return TRUE;
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(static_cast<HWND>(lp)) != 102) return FALSE;
        SetTextColor(static_cast<HDC>(wp), kLabelInk);
        SetBkColor(static_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
        return static_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default: return FALSE;
    }
}

bool has_colour(HWND w, const RECT& area, COLORREF colour) {
    const HDC dc = GetDC(w);
    bool found = false;
    for (int y = area.top; y < area.bottom && !found; ++y)
        for (int x = area.left; x < area.right && !found; ++x) found = GetPixel(dc, x, y) == colour;
    ReleaseDC(w, dc);
    return found;
}

TEST_F(PaintTest, DialogControlsStayVisibleOverTheirGroupBoxAndTheDialog) {
    const HWND dlg = CreateDialogIndirectParamA(0, &kDialog, 0, look_proc, 0);
    ASSERT_TRUE(dlg);
    pump();
    const HWND check = GetDlgItem(dlg, 102);
    RECT box;
    GetClientRect(check, &box);
    // The check mark in the middle of the box at the left, and the label in the parent's colour.
    const int middle = box.bottom / 2;
    EXPECT_EQ(client_pixel(check, 6, middle), RGB(0, 0, 0));
    EXPECT_TRUE(has_colour(check, RECT{16, 0, box.right, box.bottom}, kLabelInk));

    // The dialog paints its whole face again: the controls draw themselves again over it.
    InvalidateRect(dlg, nullptr, TRUE);
    pump();
    EXPECT_EQ(client_pixel(check, 6, middle), RGB(0, 0, 0));

    // The drop-down combo box is as high as its field; its list keeps the template's height.
    const HWND combo = GetDlgItem(dlg, 103);
    RECT field, list;
    GetWindowRect(combo, &field);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    RECT template_rect{4, 50, 104, 110};
    MapDialogRect(dlg, &template_rect);
    EXPECT_EQ(field.bottom - field.top, SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0) + 6);
    EXPECT_EQ(list.top, field.top);
    EXPECT_EQ(list.bottom - list.top, template_rect.bottom - template_rect.top);
    // So it stays when it is sized again.
    MoveWindow(combo, 0, 0, 120, 200, TRUE);
    GetWindowRect(combo, &field);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    EXPECT_EQ(field.bottom - field.top, SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0) + 6);
    EXPECT_EQ(list.bottom - list.top, 200);
    DestroyWindow(dlg);
}

}  // namespace
