// Screenshots of the frame control's kinds, metafile buttons (picture, push and toggle; released,
// pressed and checked) and the program's logo metafiles WMF_LOGO and WMF_KUVTOOLS.
// Usage: shots_metafiles <output folder>
#include <cstdio>
#include <string>

#include "framework/base/appval.h"
#include "framework/draw/dc.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/wmf.h"
#include "framework/window/framectl.h"
#include "framework/window/look3d.h"
#include "framework/window/wmfbtn.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resources.h"

// The button face routine belongs to the bitmap buttons; until it is part of the framework the
// shots draw faces with the tests' stand-in.

namespace {

// Two panels of live controls are built, painted and saved from their window DC, then two
// metafiles are played straight into memory bitmaps without any window. Both routes write under
// g_out, which main sets before anything is drawn, and print one line per file with its outcome.
// The 3D look is started and the control classes are registered before the first panel, and the
// look and the GDI caches are released only after the last picture.
std::string g_out;

// Lets every window paint what is waiting.
void pump() {
    // PeekMessageA returns at once when the queue is empty, so the loop ends; GetMessageA would
    // wait for more.
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

bool save(HWND window, const char* name) {
    // UpdateWindow paints only this window; the child controls get their WM_PAINT from pump. Both
    // must happen before the pixels are read, or controls would be missing from the picture.
    UpdateWindow(window);
    pump();
    const HDC dc = GetWindowDC(window);
    const std::string path = g_out + "/" + name;
    const bool ok = gdi_save_dc_image(dc, path);
    ReleaseDC(window, dc);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// Both panels use this. On the second call the class already exists, so registering it again fails
// harmlessly and the window is made from the first registration. WS_POPUP gives no caption or
// border, so the picture holds the panel alone.
HWND top_window(int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = app_instance();
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ShotsPanel";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "ShotsPanel", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0, app_instance(),
                           nullptr);
}

// A caption under a control, in the dialogs' font (in the system font the longer ones wrap and
// lose their second word).
void label(HWND parent, const char* text, int x, int y) {
    // Created at the first label and shared by the later ones. A control does not own the font it
    // is given, so the font must outlive them all. The negative height asks for characters of 11
    // pixels, not cells of 11.
    static const HFONT font =
        CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    const HWND w =
        CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE, x, y, 96, 14, parent, 0, app_instance(), nullptr);
    SendMessageA(w, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
}

void frames() {
    const HWND w = top_window(420, 250);
    // The style's low bits are the control's own and are combined with the WS_ bits when the frame
    // is created.
    struct Kind {
        DWORD style;
        const char* text;
    } kinds[] = {
        {0x0001, "1 top line"},   {0x0101, "1 bump"},       {0x0002, "2 left line"},    {0x0003, "3 rectangle"},
        {0x0203, "3 sunken"},     {0x0303, "3 raised"},     {0x0004, "4 panel"},        {0x0204, "4 sunken"},
        {0x0005, " Files "},      {0x0007, "7 bottom"},     {0x1007, "0x1007"},         {0x0403, "3 black"},
    };
    int i = 0;
    for (const Kind& k : kinds) {
        // Four frames to a row: number 5 lands at x = 10 + 1 * 102 = 112, y = 10 + 1 * 80 = 90.
        // The twelve kinds fill three rows, the last label ending at 170 + 56 + 14 = 240 of the
        // 250 pixels.
        const int x = 10 + (i % 4) * 102, y = 10 + (i / 4) * 80;
        label(w, k.text, x, y + 56);
        const HWND f = framectl_create(app_instance(), w, WS_CHILD | WS_VISIBLE | k.style, x, y, 92, 50);
        SetWindowTextA(f, k.text);
        ++i;
    }
    save(w, "metafiles_frames.png");
    DestroyWindow(w);
}

void buttons() {
    const HWND w = top_window(420, 170);
    const int bw = 96, bh = 48;
    const HWND picture = wmfbtn_create("WMF_LOGO", 101, nullptr, WMFBTN_PICTURE, 10, 10, bw, bh, w);
    const HWND checked = wmfbtn_create("WMF_LOGO", 102, nullptr, WMFBTN_PICTURE | WMFBTN_BORDER, 112, 10, bw, bh, w);
    const HWND push = wmfbtn_create("WMF_KUVTOOLS", 103, nullptr, WMFBTN_PUSH, 214, 10, bw, bh, w);
    const HWND held = wmfbtn_create("WMF_KUVTOOLS", 104, nullptr, WMFBTN_PUSH, 316, 10, bw, bh, w);
    const HWND toggle = wmfbtn_create("WMF_LOGO", 105, nullptr, WMFBTN_TOGGLE, 10, 90, bw, bh, w);
    const HWND toggled = wmfbtn_create("WMF_LOGO", 106, nullptr, WMFBTN_TOGGLE, 112, 90, bw, bh, w);
    // The two buttons below share this record, where the six above pass null.
    WmfBtnCreateData grey{0xC0C0C0, 0x000080, {0, 0, 0}, 6, 6};
    wmfbtn_create("WMF_KUVTOOLS", 0, &grey, WMFBTN_PICTURE | WMFBTN_BORDER, 214, 90, bw, bh, w);
    wmfbtn_create("WMF_LOGO", 0, &grey, WMFBTN_PICTURE | WMFBTN_FACE_COLOUR, 316, 90, bw, bh, w);
    label(w, "picture", 10, 60);
    label(w, "checked, border", 112, 60);
    label(w, "push", 214, 60);
    label(w, "push, held", 316, 60);
    label(w, "toggle", 10, 140);
    label(w, "toggle, checked", 112, 140);
    label(w, "insets, border", 214, 140);
    label(w, "on the face colour", 316, 140);
    (void)picture;
    (void)push;
    (void)toggle;
    // Everything is painted once in its initial state before the checks and the press change it.
    UpdateWindow(w);
    pump();
    wmfbtn_check(checked);
    wmfbtn_check(toggled);
    // No button-up follows until the picture is saved, so the button is caught pressed. The point
    // 10, 10 lies inside its 96 x 48 area.
    SendMessageA(held, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    save(w, "metafiles_buttons.png");
    SendMessageA(held, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    DestroyWindow(w);
}

// A picture played into a white memory bitmap at two sizes side by side.
void picture(const char* resource, int width, int height, const char* file) {
    const HDC dc = CreateCompatibleDC(0);
    // The 30 are three margins of 10: left, between and right. A width of 72 gives 72 + 144 + 30 =
    // 246.
    const int total = width + width * 2 + 30;
    const HBITMAP bitmap = CreateBitmap(total, height * 2 + 20, 1, 32, nullptr);
    // A new memory DC holds only a 1 x 1 monochrome bitmap, so a real one must be selected before
    // drawing.
    const HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, total, height * 2 + 20, WHITENESS);
    const MetafilePict pic = wmf_load_resource(resource);
    DrawContext* ctx = dc_create(0, dc);
    // Right and bottom are the last pixels covered, hence the - 1. For a width of 72 the small
    // picture spans 10 to 81 and the large one 92 to 235, leaving 10 pixels of the 246.
    Rect small{10, 10, 10 + width - 1, 10 + height - 1};
    Rect large{20 + width, 10, 20 + width + 2 * width - 1, 10 + 2 * height - 1};
    wmf_play(ctx, pic, &small);
    wmf_play(ctx, pic, &large);
    // The context goes first; the DC it was made on is still needed for saving.
    dc_destroy(ctx);
    wmf_free(pic);
    const std::string path = g_out + "/" + file;
    const bool ok = gdi_save_dc_image(dc, path) != 0;
    // The image can be written even when the metafile did not load, so that is noted separately.
    std::printf("%s %s%s\n", ok ? "wrote" : "FAILED", path.c_str(), pic ? "" : " (resource missing)");
    // A bitmap cannot be deleted while it is selected into a DC, so the old one is put back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    g_out = argv[1];
    resources_install();
    app_set_instance(PLATFORM_INSTANCE);
    look3d_start();
    framectl_register_class(app_instance());
    wmfbtn_register_class(app_instance());
    frames();
    buttons();
    // The About box shows the logo at 48 x 22 and the tool banner at 110 x 24 dialog units.
    picture("WMF_LOGO", 72, 36, "metafiles_logo.png");
    // 165 x 36 pixels are the 110 x 24 dialog units times 1.5.
    picture("WMF_KUVTOOLS", 165, 36, "metafiles_kuvtools.png");
    look3d_stop();
    gdi_pen_cache_free();
    gdi_brush_cache_free();
    return 0;
}
