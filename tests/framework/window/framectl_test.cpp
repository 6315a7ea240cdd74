// The frame control: each kind's drawing checked on the window's pixels, the look taken from the
// style, and a frame that stays disabled.
#include "framework/window/framectl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_env.h"

namespace {

constexpr int kW = 60;
constexpr int kH = 40;
constexpr COLORREF kParent = RGB(255, 0, 0);

class FrameCtl : public DialogsEnv {
protected:
    void SetUp() override {
        DialogsEnv::SetUp();
        look3d_start();
        ASSERT_EQ(framectl_register_class(PLATFORM_INSTANCE), 1);
        EXPECT_EQ(framectl_register_class(PLATFORM_INSTANCE), 1);  // already there
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = PLATFORM_INSTANCE;
        wc.hbrBackground = red_;
        wc.lpszClassName = "FrameParent";
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, "FrameParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, 0, 0, PLATFORM_INSTANCE,
                                  nullptr);
    }
    void TearDown() override {
        DestroyWindow(parent_);
        look3d_stop();
        DialogsEnv::TearDown();
        DeleteObject(red_);
    }

    // The frame's pixels, one character each: 'd' dark, 'l' light, 'f' face, '.' the parent's
    // red, 'k' black, '?' anything else.
    std::vector<std::string> picture(DWORD style, const char* text = nullptr) {
        const HWND frame = framectl_create(PLATFORM_INSTANCE, parent_, style | WS_CHILD | WS_VISIBLE, 10, 10, kW, kH);
        EXPECT_NE(frame, 0u);
        if (text) SetWindowTextA(frame, text);
        InvalidateRect(parent_, nullptr, TRUE);
        UpdateWindow(parent_);
        UpdateWindow(frame);
        const HDC dc = GetDC(frame);
        std::vector<std::string> rows;
        for (int y = 0; y < kH; ++y) {
            std::string row;
            for (int x = 0; x < kW; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                row += c == GetSysColor(COLOR_BTNSHADOW) ? 'd' : c == GetSysColor(COLOR_BTNHIGHLIGHT) ? 'l'
                     : c == GetSysColor(COLOR_BTNFACE) ? 'f' : c == kParent ? '.' : c == 0 ? 'k' : '?';
            }
            rows.push_back(row);
        }
        ReleaseDC(frame, dc);
        DestroyWindow(frame);
        return rows;
    }

    HWND parent_ = 0;
    HBRUSH red_ = CreateSolidBrush(kParent);
};

std::string column(const std::vector<std::string>& rows, int x) {
    std::string out;
    for (const std::string& r : rows) out += r[static_cast<std::size_t>(x)];
    return out;
}

TEST_F(FrameCtl, EachKindDrawsItsLine) {
    const std::string blank(kW, '.');
    struct Case {
        DWORD style;
        int row;  // -1: the left column pair
        const char* first;
        const char* second;
    } cases[] = {
        {0x0001, 0, "d", "l"},              // etched pair along the top
        {0x0006, 0, "d", "l"},
        {0x0101, 0, "l", "d"},              // bump: light, then dark
        {0x1007, kH - 2, "d", "l"},         // 0x1000 is not part of the look
        {0x0002, -1, "d", "l"},             // down the left side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const std::vector<std::string> rows = picture(c.style);
        if (c.row >= 0) {
            EXPECT_EQ(rows[c.row], std::string(kW, c.first[0]));
            EXPECT_EQ(rows[c.row + 1], std::string(kW, c.second[0]));
            for (int y = 0; y < kH; ++y) {
                if (y == c.row || y == c.row + 1) continue;
                EXPECT_EQ(rows[y], blank) << y;  // the rest shows through
            }
        } else {
            EXPECT_EQ(column(rows, 0), std::string(kH, c.first[0]));
            EXPECT_EQ(column(rows, 1), std::string(kH, c.second[0]));
            EXPECT_EQ(column(rows, 2), std::string(kH, '.'));
        }
    }
    for (DWORD nothing : {0x0000u, 0x0008u, 0x030Fu}) EXPECT_EQ(picture(nothing), std::vector<std::string>(kH, blank));
}

TEST_F(FrameCtl, RectanglesPanelsAndGroupFrames) {
    // Kind 3: an etched rectangle, the inside showing through.
    std::vector<std::string> rows = picture(0x0003);
    EXPECT_EQ(rows[0].substr(0, kW - 1), std::string(kW - 1, 'd'));
    EXPECT_EQ(rows[1][1], 'l');
    EXPECT_EQ(rows[kH / 2][kW / 2], '.');
    // Kind 4 with a sunken look: a grey panel in a sunken frame.
    rows = picture(0x0204);
    EXPECT_EQ(rows[kH / 2][kW / 2], 'f');
    EXPECT_EQ(rows[0][kW / 2], 'd');
    EXPECT_EQ(rows[kH - 1][kW / 2], 'l');
    // Kind 5: a grey band as high as the dialog base unit, then an etched frame titled with the text.
    const int band = HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    rows = picture(0x0005, " Files ");
    EXPECT_EQ(rows[1][kW - 3], 'f');
    EXPECT_EQ(rows[band - 1][kW - 3], 'f');
    EXPECT_EQ(rows[kH - 4][kW / 2], '.');   // below the band the inside shows through
    EXPECT_EQ(rows[kH - 2][kW / 2], 'd');   // the frame's bottom edge
    int text = 0;
    for (int y = 0; y < band; ++y)
        for (char c : rows[y].substr(0, kW / 2)) text += c == 'k';
    EXPECT_GT(text, 10);  // the title's letters
}

TEST_F(FrameCtl, WithTheLookOffATitledFrameStandsOnTheDialogsBackground) {
    // The dialog is no longer filled by the look but by its default background: the band and the
    // title's box are filled with that too, not with the window colour (white, 'l' here).
    look3d_change_setting(0);
    const int band = HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    const std::vector<std::string> rows = picture(0x0005, " Files ");
    look3d_change_setting(1);
    EXPECT_EQ(rows[1][kW - 3], 'f');
    EXPECT_EQ(rows[band - 1][kW - 3], 'f');
    int white = 0, text = 0;
    for (int y = 0; y < band; ++y)
        for (char c : rows[y]) white += c == 'l', text += c == 'k';
    EXPECT_EQ(white, 0);
    EXPECT_GT(text, 10);  // the title's letters (and the frame, drawn black with the look off)
}

TEST_F(FrameCtl, AFrameStaysDisabledAndTransparent) {
    const HWND line = framectl_create(PLATFORM_INSTANCE, parent_, WS_CHILD | 0x0001, 0, 0, 50, 2);
    const HWND panel = framectl_create(PLATFORM_INSTANCE, parent_, WS_CHILD | 0x0004, 0, 10, 50, 20);
    EXPECT_FALSE(IsWindowEnabled(line));
    EnableWindow(line, TRUE);
    EXPECT_FALSE(IsWindowEnabled(line));
    EXPECT_EQ(GetWindowLongPtrA(line, GWL_EXSTYLE) & WS_EX_TRANSPARENT, static_cast<LONG_PTR>(WS_EX_TRANSPARENT));
    EXPECT_EQ(GetWindowLongPtrA(panel, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
    EXPECT_EQ(GetDlgCtrlID(line), 0);
    char title[8] = "x";
    GetWindowTextA(line, title, sizeof title);
    EXPECT_STREQ(title, "");
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(PLATFORM_INSTANCE, "KuvFrame", &wc));
    EXPECT_EQ(wc.style, 0u);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
}

}  // namespace
