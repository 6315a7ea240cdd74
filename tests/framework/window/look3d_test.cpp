// The 3-D look: the 3-D control library below Windows 4, colour requests, frames and lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_env.h"
#include "framework/draw/rect.h"

namespace {

constexpr DWORD kVisible = WS_VISIBLE | WS_TABSTOP;

const DialogItemTemplate kItems[] = {
    {"Edit", "", 101, 10, 10, 60, 12, kVisible | WS_BORDER, 0},
    {"ListBox", "", 102, 10, 30, 60, 30, kVisible | WS_BORDER, 0},
    {"ComboBox", "", 103, 10, 70, 60, 40, kVisible | CBS_DROPDOWNLIST, 0},
    {"Static", "label", 104, 80, 10, 40, 8, WS_VISIBLE, 0},
    {"Button", "group", 105, 80, 30, 60, 40, WS_VISIBLE | BS_GROUPBOX, 0},
    {"Edit", "", 106, 80, 80, 40, 12, WS_BORDER, 0},  // hidden: no frame
};
const DialogTemplate kDialog{WS_POPUP, 0, 0, 0, 160, 120, nullptr, nullptr, nullptr, 0, nullptr, kItems,
                             static_cast<int>(std::size(kItems))};

constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory device context with a bitmap, filled red.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h) {
        const HDC screen = GetDC(0);
        dc_ = CreateCompatibleDC(screen);
        bmp_ = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(0, screen);
        old_ = SelectObject(dc_, bmp_);
        clear();
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    void clear() {
        const HBRUSH red = CreateSolidBrush(kRed);
        RECT all{0, 0, w_, h_};
        FillRect(dc_, &all, red);
        DeleteObject(red);
    }
    HDC dc() const { return dc_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    int w_, h_;
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
};

DWORD version(int major, int minor) { return (PLATFORM_DEFAULT_VERSION & 0xFFFF0000u) | static_cast<DWORD>(minor << 8 | major); }

class Look3d : public DialogsEnv {
protected:
    void set_look_setting(const char* value) const {
        WritePrivateProfileStringA("Morvanta/QLK", "Dlg3DLook", value, "MVQLK.INI");
    }
    static COLORREF dark() { return GetSysColor(COLOR_BTNSHADOW); }
    static COLORREF light() { return GetSysColor(COLOR_BTNHIGHLIGHT); }
};

TEST_F(Look3d, LibraryOnlyBelowVersion4) {
    struct Case {
        int major, minor;
        const char* setting;
        int registered;
    };
    const Case cases[] = {
        {3, 10, "yes", 1}, {3, 10, "no", 0}, {3, 95, "yes", 0},  // 3.95 counts as 4.0
        {4, 0, "yes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " " + c.setting);
        ctl3d_reset_calls();
        platform_set_version(version(c.major, c.minor));
        set_look_setting(c.setting);
        EXPECT_EQ(look3d_start(), 1);
        EXPECT_EQ(look3d_registered(), c.registered);
        EXPECT_EQ(ctl3d_calls().registered, c.registered);
        EXPECT_EQ(ctl3d_calls().auto_subclassed, c.registered);
        EXPECT_EQ(look3d_enabled(), std::string(c.setting) == "yes" ? 1 : 0);
        look3d_stop();
        EXPECT_EQ(ctl3d_calls().unregistered, c.registered);
        EXPECT_EQ(look3d_registered(), 0);
    }
}

TEST_F(Look3d, DialogSettingsStartTheLook) {
    platform_set_version(version(3, 10));
    EXPECT_EQ(dlg_settings_open(), 1);
    EXPECT_EQ(look3d_registered(), 1);
    EXPECT_EQ(dlg_settings_open(), 1);  // read once: no second registration
    EXPECT_EQ(ctl3d_calls().registered, 1);
    EXPECT_EQ(dlg_settings_close(), 1);
    EXPECT_EQ(look3d_registered(), 0);
}

TEST_F(Look3d, ColourRequests) {
    const HWND d = make_dialog(kDialog, idle_proc);
    const HWND stat = GetDlgItem(d, 104);
    Canvas canvas(400, 300);
    const HDC dc = canvas.dc();
    const auto wp = static_cast<WPARAM>(dc);
    LRESULT result = -1;

    look3d_start();  // Windows 4, setting yes: the framework paints
    SetBkMode(dc, OPAQUE);
    EXPECT_EQ(look3d_ctl_color(d, WM_CTLCOLORBTN, wp, 0, &result), 1);
    EXPECT_EQ(result, static_cast<LRESULT>(look3d_face_brush()));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    SetBkMode(dc, OPAQUE);
    EXPECT_EQ(look3d_ctl_color(d, WM_CTLCOLORSTATIC, wp, static_cast<LPARAM>(stat), &result), 1);
    EXPECT_EQ(result, static_cast<LRESULT>(look3d_face_brush()));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EnableWindow(stat, FALSE);  // a disabled static is drawn on an opaque background
    EXPECT_EQ(look3d_ctl_color(d, WM_CTLCOLORSTATIC, wp, static_cast<LPARAM>(stat), &result), 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);

    EXPECT_EQ(look3d_ctl_color(d, WM_CTLCOLORDLG, wp, static_cast<LPARAM>(d), &result), 1);
    EXPECT_EQ(result, static_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH)));
    EXPECT_EQ(canvas.at(5, 5), GetSysColor(COLOR_BTNFACE));  // the client area is filled

    EXPECT_EQ(look3d_ctl_color(d, WM_CTLCOLOREDIT, wp, 0, &result), 0);
    EXPECT_EQ(look3d_ctl_color(d, WM_SYSCOLORCHANGE, 0, 0, &result), 1);
    EXPECT_EQ(ctl3d_calls().colour_changes, 0);

    // Setting off: every colour request goes on to the system's defaults.
    look3d_change_setting(0);
    for (UINT m : {WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, WM_CTLCOLORDLG})
        EXPECT_EQ(look3d_ctl_color(d, m, wp, static_cast<LPARAM>(stat), &result), 0) << m;

    // Registered with the library (Windows 3): the library's subclassing colours them.
    platform_set_version(version(3, 10));
    look3d_change_setting(1);
    ASSERT_EQ(look3d_registered(), 1);
    for (UINT m : {WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, WM_CTLCOLORDLG}) {
        result = -1;
        EXPECT_EQ(look3d_ctl_color(d, m, wp, static_cast<LPARAM>(stat), &result), 1) << m;
        EXPECT_EQ(result, 0) << m;
    }
    EXPECT_EQ(look3d_ctl_color(d, WM_SYSCOLORCHANGE, 0, 0, &result), 1);
    EXPECT_EQ(ctl3d_calls().colour_changes, 1);
}

TEST_F(Look3d, ChangeSettingWritesItAndSwitchesPainting) {
    look3d_start();
    look3d_change_setting(0);
    char value[8];
    GetPrivateProfileStringA("Morvanta/QLK", "Dlg3DLook", "", value, sizeof value, "MVQLK.INI");
    EXPECT_STREQ(value, "no");
    EXPECT_EQ(look3d_enabled(), 0);
    EXPECT_EQ(look3d_setting(), 0);
    look3d_change_setting(1);
    GetPrivateProfileStringA("Morvanta/QLK", "Dlg3DLook", "", value, sizeof value, "MVQLK.INI");
    EXPECT_STREQ(value, "yes");
    EXPECT_EQ(look3d_enabled(), 1);
}

// One pixel expected after a drawing.
struct Pixel {
    int x, y;
    COLORREF colour;
};

TEST_F(Look3d, RectanglesAndLines) {
    look3d_start();
    Canvas canvas(40, 40);
    const Rect r{10, 10, 20, 20};
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF red = kRed;
    struct Case {
        const char* what;
        void (*draw)(HWND, HDC, const Rect*, int);
        int style;
        bool painting;
        std::vector<Pixel> pixels;
    };
    const Case cases[] = {
        // Sunken: dark top and left edges, light bottom and right edges one pixel inside.
        {"sunken", look3d_rect, LOOK3D_SUNKEN, true,
         {{10, 10, dark()}, {19, 10, dark()}, {10, 19, dark()}, {11, 19, light()}, {19, 19, light()},
          {19, 11, light()}, {20, 10, red}, {15, 15, red}}},
        {"raised", look3d_rect, LOOK3D_RAISED, true, {{10, 10, light()}, {10, 18, light()}, {19, 19, dark()}, {19, 11, dark()}}},
        {"etched", look3d_rect, LOOK3D_ETCHED, true,
         {{10, 10, dark()}, {18, 18, dark()}, {11, 11, light()}, {19, 19, light()}, {19, 10, red}}},
        {"black dark", look3d_rect, LOOK3D_SUNKEN | LOOK3D_BLACK_DARK, true, {{10, 10, black}, {19, 19, light()}}},
        {"black", look3d_rect, LOOK3D_BLACK, true, {{10, 10, black}, {19, 19, black}, {15, 15, red}}},
        {"unknown style", look3d_rect, 99, true, {{10, 10, black}, {19, 19, black}}},
        {"none", look3d_rect, LOOK3D_NONE, true, {{10, 10, red}, {19, 19, red}}},
        {"painting off", look3d_rect, LOOK3D_SUNKEN, false, {{10, 10, black}, {19, 19, black}, {19, 10, black}}},
        {"etched hline", look3d_hline, LOOK3D_ETCHED, true, {{10, 10, dark()}, {19, 10, dark()}, {10, 11, light()}, {10, 12, red}}},
        {"bump vline", look3d_vline, LOOK3D_BUMP, true, {{10, 10, light()}, {10, 19, light()}, {11, 10, dark()}, {12, 10, red}}},
        {"sunken hline", look3d_hline, LOOK3D_SUNKEN, true, {{10, 10, black}, {10, 11, red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look3d_set_enabled(c.painting ? 1 : 0);
        canvas.clear();
        c.draw(0, canvas.dc(), &r, c.style);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(canvas.at(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }
    look3d_rect(0, 0, &r, LOOK3D_BLACK);  // no context: nothing
    look3d_rect(0, canvas.dc(), nullptr, LOOK3D_BLACK);
}

TEST_F(Look3d, ControlFramesAndWindowsVersion) {
    const HWND d = make_dialog(kDialog, idle_proc);
    look3d_start();
    // The pixel one left of a control's window rectangle: the dark side of its sunken frame.
    auto frame_pixel = [&](const Canvas& canvas, int id) {
        RECT w{};
        GetWindowRect(GetDlgItem(d, id), &w);
        MapWindowPoints(0, d, reinterpret_cast<POINT*>(&w), 2);
        return canvas.at(w.left - 1, (w.top + w.bottom) / 2);
    };
    for (const int major : {4, 3}) {
        SCOPED_TRACE("Windows " + std::to_string(major));
        platform_set_version(version(major, major == 3 ? 10 : 0));
        Canvas canvas(400, 300);
        EXPECT_EQ(look3d_frame_controls(d, canvas.dc()), 1);
        EXPECT_EQ(frame_pixel(canvas, 101), dark());
        EXPECT_EQ(frame_pixel(canvas, 102), dark());
        EXPECT_EQ(frame_pixel(canvas, 103), major == 3 ? dark() : kRed);  // combo boxes only on Windows 3
        EXPECT_EQ(frame_pixel(canvas, 104), kRed);                          // statics never
        EXPECT_EQ(frame_pixel(canvas, 106), kRed);                          // hidden controls never
    }
}

TEST_F(Look3d, GroupBoxCaption) {
    const HWND d = make_dialog(kDialog, idle_proc);
    const HWND group = GetDlgItem(d, 105);
    look3d_start();
    // Base units 8 x 16: the frame's top line lies at y 10 + 6, the caption box starts at y 12.
    const Rect r{10, 10, 110, 60};
    const int line_y = 16;
    {
        SetWindowTextA(group, "Ab");  // fits: the box starts one character width in
        Canvas canvas(200, 100);
        look3d_group_box(group, canvas.dc(), &r, LOOK3D_ETCHED);
        EXPECT_EQ(canvas.at(14, line_y), dark());
        EXPECT_NE(canvas.at(18, line_y), dark());
        EXPECT_EQ(canvas.at(10, 30), dark());  // the frame's left side
    }
    {
        SetWindowTextA(group, "A caption much wider than the frame it stands on");
        Canvas canvas(200, 100);
        look3d_group_box(group, canvas.dc(), &r, LOOK3D_ETCHED);
        // Too wide: the box starts half a character in and is the frame less one character wide.
        EXPECT_EQ(canvas.at(13, line_y), dark());
        EXPECT_NE(canvas.at(14, line_y), dark());
        EXPECT_NE(canvas.at(105, line_y), dark());
        EXPECT_EQ(canvas.at(106, line_y), dark());
        int outside = 0;  // the text is cut at the box: nothing drawn right of the frame
        for (int y = 12; y < 40; ++y)
            for (int x = 111; x < 200; ++x) outside += canvas.at(x, y) != kRed;
        EXPECT_EQ(outside, 0);
    }
    {
        SetWindowTextA(group, "");  // no text: the frame only
        Canvas canvas(200, 100);
        look3d_group_box(group, canvas.dc(), &r, LOOK3D_ETCHED);
        EXPECT_EQ(canvas.at(18, line_y), dark());
    }
}

}  // namespace
