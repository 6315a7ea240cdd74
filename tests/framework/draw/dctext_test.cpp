// Text on drawing contexts: fonts at the zoom, measuring plain and wrapped texts, and drawing
// them into rectangles.
#include "framework/draw/dctext.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/support/temp_dir.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/display.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "tests/platform/gdi_canvas.h"

namespace {

constexpr int kW = 240;
constexpr int kH = 120;
constexpr COLORREF kInk = RGB(0, 0, 255);

class DcTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        resources_install();
        c_ = dc_create(0, mem_);
        const FontSpec s{"Arial", 10, 1};
        font_ = font_get(&s);
        dc_select_font(c_, font_);
    }
    void TearDown() override {
        dc_set_widen_text(1);
        SelectObject(mem_, GetStockObject(SYSTEM_FONT));
        dc_destroy(c_);
        font_close();
        gdi_pen_cache_free();
        gdi_brush_cache_free();
        platform_user_reset();
    }
    // The width of a text on the DC, without widening.
    int w(const char* text) const {
        SIZE s{};
        GetTextExtentPoint32A(mem_, text, static_cast<int>(std::char_traits<char>::length(text)), &s);
        return s.cx;
    }
    int lh() const {
        int h = 0;
        dc_text_metrics(c_, 0, nullptr, &h, nullptr, nullptr, nullptr);
        return h;
    }
    RECT ink() const { return canvas_.extent(kInk); }
    bool blank() const { return ink().right < 0; }
    void clear() const { PatBlt(mem_, 0, 0, kW, kH, WHITENESS); }
    void draw(Rect r, const char* text, int flags, bool lines = false) {
        dc_set_bk_mode(c_, TRANSPARENT);
        SetTextColor(mem_, kInk);
        if (lines)
            dc_draw_text_lines(c_, &r, text, -1, flags);
        else
            dc_draw_text(c_, &r, text, -1, flags);
    }

    TempDir dir_{"mvqlk-dctext", TempDir::Use::WindowsDirectory};
    BitmapCanvas canvas_{kW, kH};
    HDC mem_ = canvas_.dc;
    DrawContext* c_ = nullptr;
    HFONT font_ = 0;
};

TEST_F(DcTextTest, MetricsAndPlainExtents) {
    int ave = 0, line = 0, ascent = 0, descent = 0, external = 0;
    EXPECT_EQ(dc_text_metrics(c_, font_, &ave, &line, &ascent, &descent, &external), 1);
    EXPECT_EQ(ave, 6);
    EXPECT_EQ(line, 15);  // Arial 10 points: height 15, no external leading
    EXPECT_EQ(ascent + descent, 15);
    dc_set_widen_text(0);
    struct Case {
        const char* text;
        int width;
        int lines;
    };
    const Case kCases[] = {
        {"", w(" "), 1},                                // an empty text is one space
        {"Hello", w("Hello"), 1},
        {"Hello\r\n\r\nWide world", w("Wide world"), 3},  // the empty line counts a space
        {"a\rbb\ncc", w("bb"), 3},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.text);
        int width = -1, height = -1;
        EXPECT_EQ(dc_text_extent(c_, 0, k.text, &width, &height), 1);
        EXPECT_EQ(width, k.width);
        EXPECT_EQ(height, k.lines * line);
        EXPECT_EQ(dc_text_height(c_, 0, k.text), k.lines * line);
    }
    EXPECT_EQ(dc_text_height(nullptr, 0, "x"), 8);
    EXPECT_EQ(dc_text_height_unzoomed(c_, 0, nullptr), 8);
    EXPECT_EQ(dc_text_extent(c_, 0, nullptr, nullptr, nullptr), 0);

    // Widening: a tenth more on a screen context, nothing on a printer context.
    dc_set_widen_text(1);
    const int plain = w("The quick brown fox jumps");
    int width = 0;
    dc_text_extent(c_, 0, "The quick brown fox jumps", &width, nullptr);
    EXPECT_EQ(width, plain + plain / 10);
    c_->printer = 1;
    dc_text_extent(c_, 0, "The quick brown fox jumps", &width, nullptr);
    EXPECT_EQ(width, plain);
}

TEST_F(DcTextTest, ZoomSelectsScaledCopies) {
    const int normal = lh();
    dc_set_zoom(c_, 2.0f);
    dc_select_font(c_, font_);
    EXPECT_EQ(c_->current_font, font_);
    EXPECT_NE(GetCurrentObject(mem_, OBJ_FONT), font_);
    const int zoomed = lh();
    EXPECT_GE(zoomed, 2 * normal - 2);
    // Unzoomed measures at 1.0 and keep the context's zoom.
    EXPECT_EQ(dc_text_height_unzoomed(c_, font_, "x"), normal);
    EXPECT_FLOAT_EQ(c_->zoom, 2.0f);
    // The copy is made once per font and zoom.
    dc_select_font(c_, font_);
    const HGDIOBJ copy = GetCurrentObject(mem_, OBJ_FONT);
    dc_select_font(c_, font_);
    EXPECT_EQ(GetCurrentObject(mem_, OBJ_FONT), copy);
    // Back to the previous font; a null font changes nothing.
    EXPECT_EQ(dc_select_font(c_, 0), c_->previous_font);
    EXPECT_EQ(dc_restore_font(c_), c_->current_font);
    EXPECT_EQ(dc_select_font(nullptr, font_), 0u);
}

TEST_F(DcTextTest, WrappedExtents) {
    const int line = lh();
    struct Case {
        const char* text;
        int wrap;
        int width;
        int lines;
    };
    const Case kCases[] = {
        {"aaa bbb ccc", w("aaa bbb "), w("aaa bbb "), 2},
        {"aaa bbb ccc", 1000, w("aaa bbb ccc"), 1},
        // A word wider than the width at the start of a line takes a line of its own, counted
        // whole in the widest line.
        {"verylongword x", 10, w("verylongword "), 2},
        {"x verylongword", w("x "), w("verylongword"), 2},
        // Line ends close lines; each counts a line after it.
        {"ab\r\ncdef", 1000, w("cdef"), 2},
        {"ab\r\n", 1000, w("ab"), 2},
        {"", 1000, w(" "), 1},
        // Break characters end pieces too: "one-two" breaks after the hyphen.
        {"one-two", w("one-"), w("one-"), 2},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.text);
        int width = -1, height = -1;
        EXPECT_EQ(dc_wrap_extent(c_, 0, k.text, k.wrap, &width, &height), 1);
        EXPECT_EQ(width, k.width);
        EXPECT_EQ(height, k.lines * line);
    }
    // The wrapped measure leaves the widening switch on.
    dc_set_widen_text(0);
    dc_wrap_extent(c_, 0, "a b", 100, nullptr, nullptr);
    EXPECT_EQ(dc_widen_text(), 1);
}

TEST_F(DcTextTest, SingleLinesAreCentredByOneCall) {
    const int line = lh();
    draw({0, 0, kW, 60}, "Centre", TEXT_SINGLE_LINE | TEXT_CENTER | TEXT_VCENTER);
    const RECT r = ink();
    const int left = (kW - w("Centre")) / 2;
    EXPECT_GE(r.left, left);
    EXPECT_LE(r.right, left + w("Centre"));
    EXPECT_GE(r.top, (60 - line) / 2);
    EXPECT_LE(r.bottom, (60 - line) / 2 + line);
    // Afterwards: black text, opaque background.
    EXPECT_EQ(GetTextColor(mem_), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(mem_), OPAQUE);
    // An opaque single line paints its background in the context's colour.
    clear();
    dc_set_back_color(c_, 0x00FF00);
    Rect box{10, 10, 200, 40};
    dc_draw_text(c_, &box, "Opaque", -1, TEXT_SINGLE_LINE | TEXT_OPAQUE);
    EXPECT_EQ(GetPixel(mem_, 11, 11), RGB(0, 255, 0));
}

TEST_F(DcTextTest, LineRendererSkipsLinesPastTheBottomAndWraps) {
    const int line = lh();
    // Three lines into a rectangle two lines high: the third starts at the bottom and is skipped.
    draw({0, 0, kW, 2 * line}, "first\nsecond\nthird", TEXT_LEFT, true);
    EXPECT_LE(ink().bottom, 2 * line);
    EXPECT_EQ(GetTextAlign(mem_), TA_LEFT);
    // Wrapped, bottom aligned: the lines end at the rectangle's bottom.
    clear();
    draw({0, 0, w("aaa bbb "), 100}, "aaa bbb ccc", TEXT_WRAP | TEXT_BOTTOM, true);
    EXPECT_GE(ink().top, 100 - 2 * line);
    EXPECT_LE(ink().bottom, 100);
    // A word wider than the rectangle is clipped in clipped mode, overflows in text-out mode.
    clear();
    draw({0, 0, 30, 100}, "verylongword", TEXT_WRAP, true);
    EXPECT_LE(ink().right, 30);
    clear();
    draw({0, 0, 30, 100}, "verylongword", TEXT_WRAP | TEXT_NO_CLIP, true);
    EXPECT_GT(ink().right, 30);
    // A rectangle without width draws nothing wrapped.
    clear();
    draw({50, 0, 50, 100}, "abc def", TEXT_WRAP | TEXT_NO_CLIP, true);
    EXPECT_TRUE(blank());
    // Right-aligned wrapped text drawn at points stands against the right edge.
    clear();
    draw({0, 0, 200, 100}, "aaa bbb ccc", TEXT_WRAP | TEXT_NO_CLIP | TEXT_RIGHT, true);
    EXPECT_FALSE(blank());
    EXPECT_LE(ink().right, 200);
    EXPECT_GT(ink().right, 200 - 4);
}

TEST_F(DcTextTest, NoClipNeedsAQuarterZoom) {
    // At a zoom below 0.25 the flag is ignored and the text is clipped to the rectangle.
    for (const float zoom : {0.2f, 0.25f}) {
        SCOPED_TRACE(zoom);
        clear();
        dc_set_zoom(c_, zoom);
        const FontSpec big{"Arial", 60, 1};
        dc_select_font(c_, font_get(&big));
        draw({0, 0, 12, 100}, "WWWW", TEXT_NO_CLIP, true);
        if (zoom < 0.25f)
            EXPECT_LE(ink().right, 12);
        else
            EXPECT_GT(ink().right, 12);
    }
}

}  // namespace
