// Pictures of the bitmap work, enlarged four times, into the folder named by argv[1]:
//   bitmaps_faces.png     button faces of three toolbar images in every state the framework draws
//   bitmaps_button.png    a toolbar bitmap button released, pressed, a toggle checked, disabled
//   bitmaps_pictures.png  every toolbar and move-button bitmap, the dictionary and the icon
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/appval.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/btnface.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/backend.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "tests/platform/gdi_canvas.h"
#include "tests/platform/support/button_pictures.h"

namespace {

// Each source pixel becomes a 4 x 4 block, so the 310 x 104 canvas of the button faces is saved as
// 1240 x 416.
constexpr int kZoom = 4;
constexpr COLORREF kBackdrop = RGB(0x44, 0x44, 0x66);

// A canvas on a dark backdrop, with white labels.
struct Canvas : BitmapCanvas {
    Canvas(int w, int h) : BitmapCanvas(w, h, kBackdrop) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
    }
};

// Writes the surface enlarged kZoom times as a PNG file.
void save_enlarged(const gdi::Surface& s, const std::string& path) {
    gdi::Surface big(s.width() * kZoom, s.height() * kZoom);
    // Integer division picks the source pixel: target columns 0 to 3 read column 0 and column 4
    // reads column 1. Nothing is blended, so single pixels keep hard edges.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.set(x, y, s.get(x / kZoom, y / kZoom));
    if (!big.write_png(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

void save_canvas(const Canvas& c, const std::string& path) { save_enlarged(*gdi_bitmap_surface(c.bitmap), path); }

void label(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text))); }

void faces(const std::string& dir) {
    // The state values go to btnface_draw unchanged and are printed above their columns, so a face
    // in the picture can be matched to its number.
    const int states[] = {2, 3, 4, 11, 13, 10, 18, 19, 27, 26};
    const char* const images[] = {"BTN_SAVE", "BTN_CUT", "BTN_HELP"};
    // Ten columns 30 apart and three rows 28 apart give 310 x 104. The last column starts at x 278
    // and the last row at y 74; a longer list widens the canvas by itself.
    Canvas c(10 + 30 * static_cast<int>(std::size(states)), 20 + 28 * static_cast<int>(std::size(images)));
    for (std::size_t col = 0; col < std::size(states); ++col) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", states[col]);
        label(c.dc, 10 + 30 * static_cast<int>(col), 2, text);
    }
    for (std::size_t row = 0; row < std::size(images); ++row) {
        // One strip serves the ten faces of its row, so it is deleted after the inner loop.
        const HBITMAP strip = LoadBitmapA(app_instance(), images[row]);
        for (std::size_t col = 0; col < std::size(states); ++col)
            btnface_draw(c.dc, 8 + 30 * static_cast<int>(col), 18 + 28 * static_cast<int>(row), 24, 22, strip, 16, 15, 0,
                         states[col]);
        DeleteObject(strip);
    }
    save_canvas(c, dir + "/bitmaps_faces.png");
}

// Feeds one mouse event to the headless back end, then dispatches messages until the queue is
// empty. PeekMessageA does not wait, so the call returns once the windows have handled the event
// and what it set off. The point is in screen coordinates.
void press(int x, int y, user::InputEvent::Kind kind) {
    user::InputEvent e;
    e.kind = kind;
    e.point = {x, y};
    e.button = 1;
    user::headless_push_event(e);
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The move to 0,0 misses the parent window at 100,100; it serves to run the message loop without
// touching a button.
void pump() { press(0, 0, user::InputEvent::Kind::mouse_move); }

void button(const std::string& dir) {
    bmpbtn_register_class(app_instance());
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ShotParent";
    RegisterClassA(&wc);
    // A popup without border or caption has its client area at the window's corner, so a button's
    // screen position is 100,100 plus its place in the parent.
    const HWND parent = CreateWindowExA(0, "ShotParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 140, 30, 0, 0, 0, nullptr);
    // Released, pressed (held down below while the picture is taken), a checked toggle, disabled.
    bmpbtn_create(app_instance(), parent, "BTN_OPEN", 1, nullptr, 0x101, 5, 4, 24, 22);
    bmpbtn_create(app_instance(), parent, "BTN_OPEN", 2, nullptr, 0x101, 34, 4, 24, 22);
    const HWND checked = bmpbtn_create(app_instance(), parent, "BTN_ALIGNL", 3, nullptr, BMPBTN_TOGGLE, 63, 4, 24, 22);
    const HWND disabled = bmpbtn_create(app_instance(), parent, "BTN_SAVE", 4, nullptr, 0x101, 92, 4, 24, 22);
    // The check and the disabling come before the first pump, so the pending paint messages
    // already find these states.
    bmpbtn_check(checked);
    EnableWindow(disabled, FALSE);
    pump();
    // The middle of the second button: 100 + 34 + 12 = 146 across and 100 + 4 + 11 = 115 down. The
    // matching button_up is sent after the snapshot, because releasing earlier would lose the
    // pressed look.
    press(100 + 34 + 12, 100 + 4 + 11, user::InputEvent::Kind::button_down);
    const HDC dc = GetWindowDC(parent);
    save_enlarged(gdi_dc_snapshot(dc), dir + "/bitmaps_button.png");
    ReleaseDC(parent, dc);
    press(100 + 34 + 12, 100 + 4 + 11, user::InputEvent::Kind::button_up);
    DestroyWindow(parent);
}

// The 32 x 32 image of icon group 131, drawn through its mask onto the canvas.
void draw_icon(HDC dc, int x, int y) {
    const HRSRC group = FindResourceA(0, MAKEINTRESOURCE(131), RT_GROUP_ICON);
    const auto* dir = group ? static_cast<const BYTE*>(LockResource(LoadResource(0, group))) : nullptr;
    if (!dir) return;
    // A group directory has a 6-byte header and 14-byte entries whose last two bytes are the
    // image's id, low byte first. This reads the first entry: bytes 05 01 would give 0x0105, or
    // 261.
    const WORD id = static_cast<WORD>(dir[6 + 12] | dir[6 + 13] << 8);
    const HRSRC image = FindResourceA(0, MAKEINTRESOURCE(id), RT_ICON);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(0, image)));
    if (!bytes) return;
    // The image: an info header of twice the height, then the colour rows and the mask rows.
    std::vector<BYTE> dib(bytes, bytes + SizeofResource(0, image));
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    const int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight / 2;
    // An icon's header counts the colour and mask rows together, 64 for a 32-row image. It must be
    // halved before gdi_dib_check, so that the layout covers the colour rows alone and the mask
    // starts right after them.
    info->bmiHeader.biHeight = h;
    DibLayout l{};
    if (!gdi_dib_check(dib.data(), dib.size(), true, &l)) return;
    const BYTE* mask = dib.data() + l.bits_offset + l.image_size;
    const HBITMAP colours = CreateDIBitmap(0, &info->bmiHeader, CBM_INIT, dib.data() + l.bits_offset, info,
                                           DIB_RGB_COLORS);
    HDC from = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(from, colours);
    // Mask rows are one bit per pixel, padded to four bytes: a width of 32 takes 4 bytes, a width
    // of 33 takes 8.
    const int mask_row = (w + 31) / 32 * 4;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // Rows are stored bottom up and the highest bit is the leftmost pixel. With 32 rows,
            // row 0 is read from stored row 31, and column 10 is bit 5 of byte 1. A set bit leaves
            // the backdrop showing.
            const bool transparent = (mask[(h - 1 - row) * mask_row + col / 8] >> (7 - col % 8)) & 1;
            if (!transparent) SetPixel(dc, x + col, y + row, GetPixel(from, col, row));
        }
    // A bitmap cannot be deleted while selected into a context, so the old one goes back first.
    SelectObject(from, old);
    DeleteDC(from);
    DeleteObject(colours);
}

void pictures(const std::string& dir) {
    // Room for three rows of ten small pictures, with 72 pixels below for the dictionary and the
    // icon: 208 x 137.
    Canvas c(8 + 20 * 10, 8 + 19 * 3 + 72);
    for (std::size_t i = 0; i < std::size(kButtonPictures); ++i) {
        const HBITMAP bmp = LoadBitmapA(app_instance(), kButtonPictures[i]);
        HDC from = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(from, bmp);
        // Picture 23, for example, lands in column 3 of row 2, at x 68 and y 46.
        BitBlt(c.dc, 8 + 20 * static_cast<int>(i % 10), 8 + 19 * static_cast<int>(i / 10), 16, 15, from, 0, 0, SRCCOPY);
        SelectObject(from, old);
        DeleteDC(from);
        DeleteObject(bmp);
    }
    const HBITMAP dict = LoadBitmapA(app_instance(), "BMP_DICT");
    HDC from = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(from, dict);
    BitBlt(c.dc, 8, 8 + 19 * 3 + 4, 48, 64, from, 0, 0, SRCCOPY);
    SelectObject(from, old);
    DeleteDC(from);
    DeleteObject(dict);
    draw_icon(c.dc, 70, 8 + 19 * 3 + 4);
    save_canvas(c, dir + "/bitmaps_pictures.png");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    // The resources and the instance must be in place before the first bitmap is loaded through
    // app_instance(). btnface_close waits until the faces and buttons have been drawn.
    resources_install();
    app_set_instance(PLATFORM_INSTANCE);
    faces(dir);
    button(dir);
    pictures(dir);
    btnface_close();
    return 0;
}
