// Button faces, pixel by pixel: outline, edges of small and large faces, the image's place raised
// and pressed, the embossed disabled image, the dithered checked face, and open/close cycles.
#include <gtest/gtest.h>

#include "framework/window/btnface.h"
#include "framework/window/support/win_env.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/platform/gdi_canvas.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0), kGreen = RGB(0, 128, 0);

// A canvas filled red, so that pixels left alone show.
struct Canvas : BitmapCanvas {
    Canvas(int w, int h) : BitmapCanvas(w, h, kRed) {}
};

class BtnFaceTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        face_ = GetSysColor(COLOR_BTNFACE);
        shadow_ = GetSysColor(COLOR_BTNSHADOW);
        highlight_ = GetSysColor(COLOR_BTNHIGHLIGHT);
        // A strip of two 16 x 15 images on the face colour. Image 1 has a green pixel at its
        // top left, a black bar in row 7 (x 4 to 11) and a highlight pixel at (8, 10).
        strip_ = CreateBitmap(32, 15, 1, 32, nullptr);
        HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, strip_);
        const HBRUSH face = CreateSolidBrush(face_);
        const RECT all{0, 0, 32, 15};
        FillRect(dc, &all, face);
        DeleteObject(face);
        SetPixel(dc, 16, 0, kGreen);
        for (int x = 4; x < 12; ++x) SetPixel(dc, 16 + x, 7, kBlack);
        SetPixel(dc, 16 + 8, 10, highlight_);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    void TearDown() override {
        btnface_close();
        DeleteObject(strip_);
        WinEnv::TearDown();
    }
    // Draws image 1 of the strip on a 24 x 22 face at (3, 2).
    void draw(Canvas& c, int state, int w = 24, int h = 22) {
        ASSERT_EQ(btnface_draw(c.dc, 3, 2, w, h, strip_, 16, 15, 1, state), 1);
    }
    COLORREF face_ = 0, shadow_ = 0, highlight_ = 0;
    HBITMAP strip_ = 0;
};

TEST_F(BtnFaceTest, RaisedAndPressedOutlineEdgesAndImagePlace) {
    Canvas c(40, 40);
    draw(c, BTNFACE_RAISED);
    // The outline leaves its corners alone.
    for (auto [x, y] : {std::pair{3, 2}, {26, 2}, {3, 23}, {26, 23}}) EXPECT_EQ(c.at(x, y), kRed) << x << "," << y;
    for (auto [x, y] : {std::pair{4, 2}, {25, 2}, {4, 23}, {3, 3}, {3, 22}, {26, 3}, {26, 22}})
        EXPECT_EQ(c.at(x, y), kBlack) << x << "," << y;
    // Raised: highlight top and left, shadow right and bottom with an inner shadow pair.
    EXPECT_EQ(c.at(4, 3), highlight_);
    EXPECT_EQ(c.at(24, 3), highlight_);
    EXPECT_EQ(c.at(4, 21), highlight_);
    EXPECT_EQ(c.at(25, 3), shadow_);
    EXPECT_EQ(c.at(4, 22), shadow_);
    EXPECT_EQ(c.at(24, 4), shadow_);
    EXPECT_EQ(c.at(5, 21), shadow_);
    EXPECT_EQ(c.at(5, 4), face_);  // a small face has no second highlight pair
    // The image's top left at (x + 4, y + 2); the black bar below it.
    EXPECT_EQ(c.at(7, 4), kGreen);
    EXPECT_EQ(c.at(11, 11), kBlack);
    EXPECT_EQ(c.at(6, 4), face_);

    Canvas p(40, 40);
    draw(p, BTNFACE_DOWN);
    EXPECT_EQ(p.at(8, 5), kGreen);  // one pixel right and down
    EXPECT_EQ(p.at(4, 3), shadow_);
    EXPECT_EQ(p.at(4, 21), shadow_);
    EXPECT_EQ(p.at(24, 3), shadow_);
    EXPECT_EQ(p.at(25, 12), face_);  // no edge on the right or at the bottom
    EXPECT_EQ(p.at(12, 22), face_);

    // A face larger than 40 pixels gets the second highlight pair.
    Canvas l(60, 40);
    draw(l, BTNFACE_RAISED, 50, 30);
    EXPECT_EQ(l.at(5, 4), highlight_);
    EXPECT_EQ(l.at(49, 4), highlight_);
    EXPECT_EQ(l.at(5, 28), highlight_);
}

TEST_F(BtnFaceTest, DisabledImageIsEmbossedInHighlightAndShadowOnly) {
    Canvas c(40, 40);
    draw(c, BTNFACE_GREYED);
    // The image's dark pixels become shadow in place, with highlight one pixel right and down.
    EXPECT_EQ(c.at(7, 4), shadow_);     // the green pixel
    EXPECT_EQ(c.at(8, 5), highlight_);
    EXPECT_EQ(c.at(11, 11), shadow_);   // the bar
    EXPECT_EQ(c.at(19, 12), highlight_);  // right of and below its last pixel
    EXPECT_EQ(c.at(15, 14), face_);     // the highlight pixel of the image is not part of the shape
    for (int y = 3; y < 23; ++y)
        for (int x = 4; x < 26; ++x) {
            const COLORREF px = c.at(x, y);
            EXPECT_TRUE(px == face_ || px == shadow_ || px == highlight_) << x << "," << y;
        }
}

TEST_F(BtnFaceTest, CheckedFaceIsDitheredAroundTheImage) {
    Canvas c(40, 40);
    draw(c, BTNFACE_CHECKED);
    EXPECT_EQ(c.at(8, 5), kGreen);    // the pressed image stays
    EXPECT_EQ(c.at(12, 12), kBlack);
    EXPECT_EQ(c.at(4, 10), shadow_);  // the pressed shadow is not dithered
    // Face pixels inside and around the image form a chequer of face and highlight.
    for (int y = 4; y < 22; y += 3)
        for (int x = 5; x < 24; x += 3) {
            if (c.at(x, y) == kGreen || c.at(x, y) == kBlack) continue;
            const COLORREF a = c.at(x, y), right = c.at(x + 1, y);
            EXPECT_TRUE(a == face_ || a == highlight_) << x << "," << y;
            if (right != kGreen && right != kBlack) {
                EXPECT_NE(a, right) << x << "," << y;
            }
        }

    // Checked without image (27): the whole inner area but its first column and row.
    Canvas n(40, 40);
    ASSERT_EQ(btnface_draw(n.dc, 3, 2, 24, 22, 0, 16, 15, 0, 27), 1);
    for (int y = 3; y < 23; ++y) EXPECT_EQ(n.at(4, y), shadow_) << y;
    for (int x = 4; x < 26; ++x) EXPECT_EQ(n.at(x, 3), shadow_) << x;
    for (int y = 4; y < 23; ++y)
        for (int x = 5; x < 26; ++x) {
            EXPECT_TRUE(n.at(x, y) == face_ || n.at(x, y) == highlight_) << x << "," << y;
            if (x + 1 < 26) {
                EXPECT_NE(n.at(x, y), n.at(x + 1, y)) << x << "," << y;
            }
        }
    EXPECT_EQ(n.at(26, 12), kBlack);  // the outline stays

    // Without image and raised (18): outline, face and raised edges only.
    Canvas r(40, 40);
    ASSERT_EQ(btnface_draw(r.dc, 3, 2, 24, 22, 0, 16, 15, 0, 18), 1);
    EXPECT_EQ(r.at(4, 3), highlight_);
    EXPECT_EQ(r.at(25, 12), shadow_);
    for (int y = 4; y < 21; ++y)
        for (int x = 5; x < 24; ++x) ASSERT_EQ(r.at(x, y), face_) << x << "," << y;
}

TEST_F(BtnFaceTest, ShadowOnlyStateEmbossesInShadowAndKeepsHighlightPixels) {
    // State 10 (image and dither): the shape embossed in shadow alone, in place; the dither mask
    // counts the image's highlight pixels as shape, so they are neither embossed nor dithered.
    Canvas c(40, 40);
    draw(c, 10);
    EXPECT_EQ(c.at(7, 4), shadow_);      // the green pixel
    EXPECT_EQ(c.at(11, 11), shadow_);    // the bar
    EXPECT_EQ(c.at(15, 14), highlight_); // the image's highlight pixel
    int faces = 0, highlights = 0;
    for (int y = 4; y < 21; ++y)
        for (int x = 5; x < 23; ++x) {
            faces += c.at(x, y) == face_;
            highlights += c.at(x, y) == highlight_;
        }
    EXPECT_GT(faces, 100);
    EXPECT_GT(highlights, 100);
    // The smaller dither area of this state leaves the inner shadow pair alone.
    EXPECT_EQ(c.at(24, 12), shadow_);
    EXPECT_EQ(c.at(12, 21), shadow_);
}

TEST_F(BtnFaceTest, OpenCloseCyclesAndRefusals) {
    const int before = gdi_object_count();
    ASSERT_EQ(btnface_open(), 1);
    EXPECT_EQ(gdi_object_count(), before + 3);  // two contexts and the dither brush
    EXPECT_EQ(btnface_open(), 1);
    EXPECT_EQ(gdi_object_count(), before + 3);
    EXPECT_EQ(btnface_close(), 1);
    EXPECT_EQ(btnface_is_open(), 0);
    EXPECT_EQ(gdi_object_count(), before);
    ASSERT_EQ(btnface_open(), 1);  // a second open after a close makes the objects again
    EXPECT_EQ(gdi_object_count(), before + 3);
    btnface_close();
    // After a close a draw opens again and draws with live objects.
    Canvas c(40, 40);
    draw(c, BTNFACE_CHECKED);
    EXPECT_EQ(btnface_is_open(), 1);
    EXPECT_EQ(c.at(8, 5), kGreen);
    btnface_close();

    EXPECT_EQ(btnface_draw(0, 0, 0, 24, 22, strip_, 16, 15, 0, BTNFACE_RAISED), 0);
    EXPECT_EQ(btnface_draw(c.dc, 0, 0, 24, 22, 0, 16, 15, 0, BTNFACE_RAISED), 0);  // no strip
    EXPECT_EQ(btnface_draw(c.dc, 0, 0, 24, 22, 0, 16, 15, 0, 18), 1);              // none needed
    EXPECT_EQ(GetBkColor(c.dc), RGB(255, 255, 255));  // the DC's state comes back
}

}  // namespace
