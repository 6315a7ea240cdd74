// The program's pictures: every toolbar and move-button bitmap, the dictionary picture and the
// icon group are resources that load, and the bitmaps keep to what the button faces expect.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/support/button_pictures.h"
#include "resources/resources.h"

namespace {

TEST(ResourcePictures, ButtonBitmapsAreSixteenByFifteenOnTheFace) {
    resources_install();
    const HINSTANCE program = GetModuleHandleA(nullptr);
    const COLORREF face = RGB(192, 192, 192), highlight = RGB(255, 255, 255);
    for (const char* name : kButtonPictures) {
        const HBITMAP bmp = LoadBitmapA(program, name);
        ASSERT_NE(bmp, 0u) << name;
        BITMAP bm{};
        GetObjectA(bmp, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 16) << name;
        EXPECT_EQ(bm.bmHeight, 15) << name;
        // Drawn on the face colour, with a shape (neither face nor highlight) to emboss.
        HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, bmp);
        int faces = 0, shape = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                faces += c == face;
                shape += c != face && c != highlight;
            }
        EXPECT_GT(faces, 24) << name;
        EXPECT_GT(shape, 10) << name;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    const HBITMAP dict = LoadBitmapA(program, "BMP_DICT");
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(dict, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 48);
    EXPECT_EQ(bm.bmHeight, 64);
    DeleteObject(dict);
    EXPECT_NE(FindResourceA(program, MAKEINTRESOURCE(131), RT_GROUP_ICON), 0u);
}

}  // namespace
