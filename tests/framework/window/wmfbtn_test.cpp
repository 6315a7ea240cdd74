// The metafile button: picture, push and toggle buttons drawn and pressed, their notifications,
// the check mark, creation data and pictures set later.
#include "framework/window/wmfbtn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/draw/gdicache.h"
#include "framework/draw/wmf.h"
#include "framework/window/support/win_env.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

constexpr int kW = 40;
constexpr int kH = 30;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A placeable picture filled with blue from corner to corner (window 0,0 - 100,100).
std::vector<BYTE> blue_picture() {
    const HDC mf = CreateMetaFileA(nullptr);
    SetWindowOrgEx(mf, 0, 0, nullptr);
    SetWindowExtEx(mf, 100, 100, nullptr);
    const HBRUSH blue = CreateSolidBrush(kBlue);
    SelectObject(mf, blue);
    PatBlt(mf, 0, 0, 100, 100, PATCOPY);
    SelectObject(mf, GetStockObject(WHITE_BRUSH));
    DeleteObject(blue);
    const HMETAFILE h = CloseMetaFile(mf);
    std::vector<BYTE> out(WMF_PLACEABLE_HEADER_SIZE);
    wmf_placeable_header(out.data(), 2540, 2540);
    std::vector<BYTE> bits(GetMetaFileBitsEx(h, 0, nullptr));
    GetMetaFileBitsEx(h, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(h);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

class WmfBtn : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        picture_ = blue_picture();
        const PlatformResource items[] = {
            {"METAFILE", 0, "BLUE", 0, picture_.data(), static_cast<DWORD>(picture_.size())},
            {"METAFILE", 0, nullptr, 901, picture_.data(), static_cast<DWORD>(picture_.size())},
        };
        platform_register_resources(items, 2);
        ASSERT_EQ(wmfbtn_register_class(0), 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = parent_proc;
        wc.hInstance = PLATFORM_INSTANCE;
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "WmfParent";
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, "WmfParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, PLATFORM_INSTANCE,
                                  nullptr);
        commands().clear();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        gdi_pen_cache_free();
        gdi_brush_cache_free();
        WinEnv::TearDown();
    }

    static std::vector<std::pair<WPARAM, LPARAM>>& commands() {
        static std::vector<std::pair<WPARAM, LPARAM>> seen;
        return seen;
    }
    static LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_COMMAND) commands().push_back({wp, lp});
        return DefWindowProcA(w, m, wp, lp);
    }

    HWND make(const char* name, int id, DWORD style, const WmfBtnCreateData* data = nullptr) {
        const HWND b = wmfbtn_create(name, id, data, style, 10, 10, kW, kH, parent_);
        EXPECT_NE(b, 0u);
        UpdateWindow(b);
        return b;
    }
    static COLORREF at(HWND w, int x, int y) {
        const HDC dc = GetDC(w);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(w, dc);
        return c;
    }
    // The blue picture's box in the button.
    static RECT blue_box(HWND w) {
        RECT r{kW, kH, -1, -1};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (at(w, x, y) == kBlue) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    static void mouse(HWND w, UINT message, int x, int y, bool held) {
        SendMessageA(w, message, held ? MK_LBUTTON : 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }

    std::vector<BYTE> picture_;
    HWND parent_ = 0;
};

TEST_F(WmfBtn, APictureButtonFromATemplateFillsItselfAndReportsPresses) {
    const HWND b = make("BLUE", -1, WMFBTN_PICTURE);  // a template's child id -1, no creation data
    const auto* rec = reinterpret_cast<const WmfBtnRecord*>(win_record(b));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->x_inset, 0);
    EXPECT_EQ(rec->background, 0xFFFFFFu);
    EXPECT_EQ(GetWindowLongPtrA(b, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
    const RECT box = blue_box(b);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, kW);  // played into (0, 0, right - 1, bottom - 1): the whole client area
    EXPECT_EQ(box.bottom, kH);

    mouse(b, WM_LBUTTONDOWN, 5, 5, true);
    pump();
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(LOWORD(commands()[0].first), 0xFFFF);
    EXPECT_EQ(HIWORD(commands()[0].first), WMFBTN_NOTIFY_PRESS);
    EXPECT_EQ(commands()[0].second, static_cast<LPARAM>(b));
    // The press checked it: the area is inverted at once and stays so when repainted.
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(at(b, 5, 5), RGB(255, 255, 0));
    InvalidateRect(b, nullptr, TRUE);
    UpdateWindow(b);
    EXPECT_EQ(at(b, 5, 5), RGB(255, 255, 0));
    EXPECT_EQ(at(b, kW - 1, kH - 1), RGB(255, 255, 0));
    wmfbtn_uncheck(b);
    EXPECT_EQ(at(b, 5, 5), kBlue);

    mouse(b, WM_LBUTTONDBLCLK, 5, 5, true);
    pump();
    ASSERT_EQ(commands().size(), 2u);
    EXPECT_EQ(HIWORD(commands()[1].first), WMFBTN_NOTIFY_DOUBLE);
    // Disabled, it takes no presses.
    EnableWindow(b, FALSE);
    mouse(b, WM_LBUTTONDOWN, 5, 5, true);
    pump();
    EXPECT_EQ(commands().size(), 2u);
}

TEST_F(WmfBtn, APushButtonPlaysItsPictureInsideTheFaceAndMovesItWhenPressed) {
    const HWND b = make("901", 77, WMFBTN_PUSH);  // a resource number
    EXPECT_EQ(GetWindowLongPtrA(b, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_TRANSPARENT));
    RECT box = blue_box(b);
    // Raised: the face is (0, 0) to (w - 1, h - 1), the picture 4 pixels inside it.
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.top, 4);
    EXPECT_EQ(box.right, kW - 1 - 4);
    EXPECT_EQ(box.bottom, kH - 1 - 4);
    EXPECT_EQ(at(b, 0, 10), kBlack);  // the face's outline
    EXPECT_EQ(at(b, 2, 10), GetSysColor(COLOR_BTNFACE));

    mouse(b, WM_LBUTTONDOWN, 10, 10, true);
    box = blue_box(b);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, kW - 4);
    EXPECT_EQ(GetCapture(), b);
    pump();
    EXPECT_TRUE(commands().empty());  // a press of a push button reports nothing yet

    mouse(b, WM_LBUTTONUP, 10, 10, false);
    pump();
    EXPECT_EQ(blue_box(b).left, 4);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(LOWORD(commands()[0].first), 77);
    EXPECT_EQ(HIWORD(commands()[0].first), WMFBTN_NOTIFY_CLICK);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(WmfBtn, MovingOffAHeldButtonAndReleasingPostsNothing) {
    const HWND b = make("BLUE", 5, WMFBTN_PUSH);
    mouse(b, WM_LBUTTONDOWN, 10, 10, true);
    mouse(b, WM_MOUSEMOVE, kW + 5, 10, true);
    EXPECT_EQ(blue_box(b).left, 4);  // raised again while the pointer is outside
    mouse(b, WM_MOUSEMOVE, 10, 10, true);
    EXPECT_EQ(blue_box(b).left, 5);
    mouse(b, WM_MOUSEMOVE, -3, 10, true);
    mouse(b, WM_LBUTTONUP, -3, 10, false);
    pump();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(GetWindowLongPtrA(b, GWL_STYLE) & (WMFBTN_HELD | WMFBTN_INSIDE), 0);
}

TEST_F(WmfBtn, AToggleButtonShowsItsCheckedFaceAndAClickUnchecksIt) {
    const HWND b = make("BLUE", 6, WMFBTN_TOGGLE);
    SendMessageA(b, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
    // State 27: pressed (the face moves in at the top left) and dithered.
    EXPECT_EQ(blue_box(b).left, 5);
    EXPECT_EQ(at(b, kW - 3, 3) != at(b, kW - 3, 4), true);  // dither: alternate pixels
    mouse(b, WM_LBUTTONDOWN, 10, 10, true);
    mouse(b, WM_LBUTTONUP, 10, 10, false);
    pump();
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(blue_box(b).left, 4);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(HIWORD(commands()[0].first), WMFBTN_NOTIFY_CLICK);
    mouse(b, WM_LBUTTONDOWN, 10, 10, true);
    mouse(b, WM_LBUTTONUP, 10, 10, false);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
}

TEST_F(WmfBtn, CreationDataBordersAndPicturesSetLater) {
    WmfBtnCreateData data{0x00FF00, 0xFF0000, {1, 2, 3}, 3, 2};  // green, red pen, insets 3 and 2
    const HWND b = make("BLUE", 0, WMFBTN_PICTURE | WMFBTN_BORDER, &data);
    const auto* rec = reinterpret_cast<const WmfBtnRecord*>(win_record(b));
    EXPECT_EQ(rec->command, -1);
    EXPECT_EQ(at(b, 0, 0), RGB(255, 0, 0));    // the border in the pen colour
    EXPECT_EQ(at(b, 1, 1), RGB(0, 255, 0));    // the background inside the insets
    const RECT box = blue_box(b);
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.top, 2);

    EXPECT_EQ(wmfbtn_set_picture_name(b, "NO_SUCH"), 0);
    EXPECT_EQ(blue_box(b).right, -1);  // no picture: nothing played
    EXPECT_EQ(wmfbtn_set_picture(b, wmf_load_resource("BLUE")), 1);
    EXPECT_EQ(blue_box(b).left, 3);
    EXPECT_EQ(wmfbtn_set_picture_name(b, "901"), 1);
    EXPECT_EQ(wmfbtn_set_picture(0, 0), 0);
    EXPECT_EQ(wmfbtn_create(nullptr, 1, nullptr, 0, 0, 0, 10, 10, parent_), 0u);
    // Destroying the buttons frees their pictures and gives their pen and brush back.
    GdiCacheEntry brush{}, pen{}, brush_after{}, pen_after{};
    ASSERT_EQ(gdi_brush_entry(rec->brush, &brush), 1);
    ASSERT_EQ(gdi_pen_entry(rec->pen, &pen), 1);
    const HBRUSH green = rec->brush;
    const HPEN red = rec->pen;
    DestroyWindow(b);
    gdi_brush_entry(green, &brush_after);
    gdi_pen_entry(red, &pen_after);
    EXPECT_EQ(brush_after.refs, brush.refs - 1);
    EXPECT_EQ(pen_after.refs, pen.refs - 1);
}

TEST_F(WmfBtn, TheAboutBoxPicturesDrawTheirWordsInsideTheButton) {
    // The About box's pictures at their sizes there (dialog units 110 x 24 and 48 x 22), and the
    // tool banner squeezed into a button of half its proportions: the words, navy on white,
    // reach well to the right and end before the button's right edge, so that none is cut there.
    struct Case {
        const char* picture;
        int width, height;
    };
    for (const Case& c : {Case{"WMF_KUVTOOLS", 165, 36}, Case{"WMF_LOGO", 72, 35}, Case{"WMF_KUVTOOLS", 96, 48}}) {
        SCOPED_TRACE(c.picture);
        const HWND b = wmfbtn_create(c.picture, -1, nullptr, WMFBTN_PICTURE, 10, 10, c.width, c.height, parent_);
        ASSERT_NE(b, 0u);
        UpdateWindow(b);
        int last_ink = -1;
        for (int x = c.width / 2; x < c.width; ++x)
            for (int y = 0; y < c.height; ++y)
                if (at(b, x, y) == RGB(0, 40, 110)) last_ink = std::max(last_ink, x);
        EXPECT_GT(last_ink, c.width * 3 / 4) << "the words reach well to the right";
        EXPECT_LT(last_ink, c.width - 2) << "and end inside the face";
        DestroyWindow(b);

        // Played unclipped onto the left half of a surface twice as wide, the picture leaves the
        // right half blank: nothing of it lies beyond its own extent, where a button cuts it.
        const MetafilePict picture = wmf_load_resource(c.picture);
        ASSERT_NE(picture, 0u);
        const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
        const HMETAFILE metafile = rec->hmf;
        GlobalUnlock(picture);
        const HDC screen = GetDC(0);
        const HDC dc = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 2 * c.width, c.height);
        ReleaseDC(0, screen);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        const RECT all{0, 0, 2 * c.width, c.height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetMapMode(dc, MM_ANISOTROPIC);
        SetViewportExtEx(dc, c.width, c.height, nullptr);
        PlayMetaFile(dc, metafile);
        SetMapMode(dc, MM_TEXT);
        int outside = 0;
        for (int x = c.width; x < 2 * c.width; ++x)
            for (int y = 0; y < c.height; ++y) outside += GetPixel(dc, x, y) != RGB(255, 255, 255);
        EXPECT_EQ(outside, 0);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        wmf_free(picture);
    }
}

}  // namespace
