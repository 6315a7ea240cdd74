// Bitmaps: the resource bitmap cache, drawing stretched and centred, sizes in model units, the
// conversions between bitmaps and packed DIBs, and .BMP files (read back by an independent reader).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "framework/base/mem.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/dc.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/viewport.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/script/script.h"
#include "resources/resources.h"
#include "platform/support/dib_builder.h"
#include "platform/support/image_reader.h"
#include "support/blocks.h"
#include "support/temp_dir.h"
#include "tests/platform/gdi_canvas.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255), kBlack = 0;

using Canvas = BitmapCanvas;

// A 32-bit bitmap whose pixel (x, y) is RGB(x * 20, y * 20, 0).
HBITMAP gradient(int w, int h) {
    const HBITMAP bmp = CreateBitmap(w, h, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bmp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(dc, x, y, RGB(static_cast<BYTE>(x * 20), static_cast<BYTE>(y * 20), 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        script_load_text("");
        script_clear_log_lines();
        objects_ = gdi_object_count();
    }
    void TearDown() override {
        bmp_cache_free_all();
        platform_clear_resources();
        script_clear();
        EXPECT_EQ(gdi_object_count(), objects_);  // nothing left behind
    }
    TempDir dir_{"mvqlk-bitmap", TempDir::Use::WindowsDirectory};
    int objects_ = 0;
};

TEST_F(BitmapTest, CacheSharesAResourceBitmapByNameAndNumber) {
    const std::vector<BYTE> dib = make_dib({.width = 2, .height = 2, .bits = 24, .colour = [](int, int) { return kRed; }});
    const PlatformResource items[] = {
        {nullptr, 2, nullptr, 123, dib.data(), static_cast<DWORD>(dib.size())},
        {nullptr, 2, "BTN_TEST", 0, dib.data(), static_cast<DWORD>(dib.size())},
    };
    platform_register_resources(items, std::size(items));

    const HBITMAP by_name = bmp_cache_get("123");
    ASSERT_NE(by_name, 0u);
    EXPECT_EQ(bitmap_pixel(by_name, 1, 1), kRed);
    EXPECT_EQ(bmp_cache_get_id(123), by_name);  // the same entry, under the name "123"
    EXPECT_EQ(bmp_cache_count("123"), 2);
    EXPECT_EQ(bmp_cache_get("MISSING"), 0u);     // nothing cached for a missing resource
    EXPECT_EQ(bmp_cache_get("btn_test"), bmp_cache_get("btn_test"));
    EXPECT_EQ(bmp_cache_size(), 2);               // names are case-sensitive in the cache
    EXPECT_EQ(bmp_cache_get("A_NAME_OF_TWENTY_FOUR_CH"), 0u);

    EXPECT_EQ(bmp_cache_release(by_name), 1);
    EXPECT_EQ(GetObjectType(by_name), OBJ_BITMAP);  // one reference left
    EXPECT_EQ(bmp_cache_release(by_name), 1);
    EXPECT_EQ(GetObjectType(by_name), 0u);
    EXPECT_EQ(bmp_cache_size(), 1);
    const HBITMAP other = bmp_cache_get("btn_test");
    for (int i = 0; i < 3; ++i) bmp_cache_release(other);
    EXPECT_EQ(bmp_cache_size(), 0);  // the cache went with its last entry
    EXPECT_EQ(bmp_cache_release(other), 1);  // not cached: ignored
    EXPECT_EQ(bmp_cache_release(0), 0);
    bmp_cache_get("123");
    EXPECT_EQ(bmp_cache_free_all(), 1);
    EXPECT_EQ(bmp_cache_size(), 0);
}

TEST_F(BitmapTest, DrawingCentresAndClipsOrStretches) {
    const HBITMAP bmp = gradient(10, 10);
    Canvas canvas(12, 12);
    const Rect four{4, 4, 8, 8};
    // Unstretched into a 4 x 4 rectangle: the middle 4 x 4 pixels of the picture.
    bmp_draw(0, canvas.dc, bmp, 0, &four, nullptr, 0, 0);
    EXPECT_EQ(canvas.at(4, 4), RGB(60, 60, 0));
    EXPECT_EQ(canvas.at(7, 7), RGB(120, 120, 0));
    EXPECT_EQ(canvas.at(3, 4), kWhite);
    EXPECT_EQ(canvas.at(8, 8), kWhite);
    // A clip rectangle cuts the centred picture further.
    PatBlt(canvas.dc, 0, 0, 12, 12, WHITENESS);
    const Rect clip{6, 6, 20, 20};
    bmp_draw(0, canvas.dc, bmp, 0, &four, &clip, 0, 0);
    EXPECT_EQ(canvas.at(5, 5), kWhite);
    EXPECT_EQ(canvas.at(6, 6), RGB(100, 100, 0));
    EXPECT_EQ(canvas.at(10, 10), RGB(180, 180, 0));  // the clip, not the rectangle, bounds the part
    EXPECT_EQ(canvas.at(11, 11), kWhite);
    // Stretched: the whole picture shrunk to 4 x 4.
    PatBlt(canvas.dc, 0, 0, 12, 12, WHITENESS);
    bmp_draw(0, canvas.dc, bmp, 0, &four, nullptr, 1, 0);
    EXPECT_EQ(canvas.at(4, 4), RGB(20, 20, 0));
    EXPECT_EQ(canvas.at(7, 7), RGB(160, 160, 0));
    EXPECT_EQ(canvas.at(8, 8), kWhite);
    EXPECT_EQ(GetStretchBltMode(canvas.dc), COLORONCOLOR);
    DeleteObject(bmp);

    // A monochrome bitmap shrinks black-on-white: a lone black pixel survives.
    const HBITMAP mono = CreateBitmap(4, 4, 1, 1, nullptr);
    HDC mdc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mdc, mono);
    PatBlt(mdc, 0, 0, 4, 4, WHITENESS);
    SetPixel(mdc, 1, 1, kBlack);
    SelectObject(mdc, old);
    DeleteDC(mdc);
    PatBlt(canvas.dc, 0, 0, 12, 12, WHITENESS);
    const Rect two{0, 0, 2, 2};
    bmp_draw(0, canvas.dc, mono, 0, &two, nullptr, 1, 0);
    EXPECT_EQ(GetStretchBltMode(canvas.dc), BLACKONWHITE);
    EXPECT_EQ(canvas.at(0, 0), kBlack);
    DeleteObject(mono);
}

float seventy_two() { return 72.0f; }

TEST_F(BitmapTest, DrawingContextsDrawThroughTheInstalledService) {
    DrawDeviceServices printer{};
    printer.prn_dpi_x = seventy_two;
    dc_install_device_services(&printer);
    bmp_install_draw_service();
    EXPECT_EQ(dc_device_services()->prn_dpi_x, seventy_two);  // the other services are kept
    EXPECT_EQ(dc_device_services()->bmp_draw, bmp_draw);

    resources_install();  // the settings section's name
    const HBITMAP bmp = gradient(4, 4);
    Canvas canvas(8, 8);
    DrawContext* context = dc_create(0, canvas.dc);
    ASSERT_NE(context, nullptr);
    const Rect where{2, 2, 6, 6};
    dc_draw_bitmap(context, bmp, 0, &where, nullptr, 0);
    EXPECT_EQ(canvas.at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(5, 5), RGB(60, 60, 0));
    dc_destroy(context);
    dc_install_device_services(nullptr);
    dc_forget_display_settings();
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));  // the caches' objects can go
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    gdi_pen_cache_free();
    gdi_brush_cache_free();
    DeleteObject(bmp);
}

TEST_F(BitmapTest, SizeInModelUnitsFollowsScaleAndMatrix) {
    const HBITMAP bmp = CreateBitmap(30, 20, 1, 32, nullptr);
    Viewport vp{};
    vp.scale = VP_SCALE_ONE;
    geom_matrix_set(&vp.device_to_model, 10, 0, 0, -10, 500, 500);  // y upward: a size stays positive
    Rect r{0, 0, 100, 100};
    ASSERT_EQ(bmp_size_rect(&vp, bmp, &r), 1);
    EXPECT_EQ(geom_rect_width(&r), 300);
    EXPECT_EQ(geom_rect_height(&r), 200);
    vp.scale = 6400;  // twice as much model shown: the pixels stand for half as much
    ASSERT_EQ(bmp_size_rect(&vp, bmp, &r), 1);
    EXPECT_EQ(geom_rect_width(&r), 150);
    EXPECT_EQ(geom_rect_height(&r), 100);
    EXPECT_EQ(bmp_size_rect(nullptr, bmp, &r), 0);
    DeleteObject(bmp);
}

TEST_F(BitmapTest, DibHeadersAndConversions) {
    // dib_init_header rounds the depth up to 1, 4, 8 or 24.
    const struct {
        int bits;
        WORD depth;
        DWORD image;  // for 5 x 3
    } depths[] = {{0, 1, 12}, {1, 1, 12}, {2, 4, 12}, {5, 8, 24}, {16, 24, 48}, {32, 24, 48}};
    for (const auto& d : depths) {
        BITMAPINFOHEADER h{};
        EXPECT_EQ(dib_init_header(&h, 5, 3, d.bits), d.image) << d.bits;
        EXPECT_EQ(h.biBitCount, d.depth);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biPlanes, 1);
    }

    // A 16-colour 5 x 3 bitmap: 16 colour-table entries, rows of 4 bytes, image size 12.
    const HBITMAP bmp = CreateBitmap(5, 3, 1, 4, nullptr);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 5, 3, WHITENESS);
    SetPixel(dc, 4, 0, kRed);
    SetPixel(dc, 0, 2, kBlue);
    SelectObject(dc, old);
    DeleteDC(dc);
    const PackedDib dib = dib_from_bitmap(bmp, 0);
    ASSERT_NE(dib, 0u);
    EXPECT_EQ(GlobalSize(dib), 40u + 64 + 12);
    const void* header = GlobalLock(dib);
    EXPECT_EQ(dib_color_count(header), 16);
    EXPECT_EQ(dib_color_table_size(header), 64);
    EXPECT_EQ(dib_bits(header), static_cast<const BYTE*>(header) + 104);
    EXPECT_EQ(dib_width(header), 5);
    EXPECT_EQ(dib_height(header), 3);
    EXPECT_EQ(static_cast<const BITMAPINFOHEADER*>(header)->biSizeImage, 12u);
    GlobalUnlock(dib);
    const HPALETTE palette = dib_create_palette(dib);
    ASSERT_NE(palette, 0u);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 16u);
    const HBITMAP back = dib_to_bitmap(dib, palette);
    EXPECT_EQ(bitmap_pixel(back, 4, 0), kRed);
    EXPECT_EQ(bitmap_pixel(back, 0, 2), kBlue);
    EXPECT_EQ(bitmap_pixel(back, 2, 1), kWhite);
    DeleteObject(back);
    DeleteObject(palette);
    gmem_free(dib);
    DeleteObject(bmp);

    // A true-colour bitmap becomes a 24-bit DIB without colour table (and without palette).
    const HBITMAP colour = gradient(3, 2);
    const PackedDib deep = dib_from_bitmap(colour, 0);
    const void* h24 = GlobalLock(deep);
    EXPECT_EQ(static_cast<const BITMAPINFOHEADER*>(h24)->biBitCount, 24);
    EXPECT_EQ(dib_color_count(h24), 0);
    GlobalUnlock(deep);
    EXPECT_EQ(dib_create_palette(deep), 0u);
    const HBITMAP copy = bmp_copy(0, colour);
    EXPECT_EQ(bitmap_pixel(copy, 2, 1), RGB(40, 20, 0));
    DeleteObject(copy);
    gmem_free(deep);
    DeleteObject(colour);

    // A block whose rows end early gives no bitmap.
    std::vector<BYTE> bytes = make_dib({.width = 4, .height = 4, .bits = 8, .table = {kRed}});
    bytes.pop_back();
    const PackedDib short_dib = block_of(bytes);
    EXPECT_EQ(dib_to_bitmap(short_dib, 0), 0u);
    EXPECT_EQ(dib_create_palette(short_dib), 0u);
    gmem_free(short_dib);
}

TEST_F(BitmapTest, FilesRoundTripAndRefuseWhatIsNotABitmap) {
    const HBITMAP bmp = gradient(7, 5);
    const std::string path = dir_.file("picture.bmp");
    ASSERT_EQ(bmp_file_save(0, path.c_str(), bmp, 0), 1);
    if (image_reader_available()) {
        const auto image = read_image_with_pil(path);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format, "BMP");
        ASSERT_EQ(image->width, 7);
        ASSERT_EQ(image->height, 5);
        EXPECT_EQ(image->at(6, 4), 0x785000u);  // RGB(120, 80, 0)
        EXPECT_EQ(image->at(0, 0), 0u);
    }
    HPALETTE palette = 1;
    const HBITMAP loaded = bmp_file_load(0, path.c_str(), &palette);
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(palette, 0u);  // 24 bits: no colour table, no palette
    EXPECT_EQ(bitmap_pixel(loaded, 6, 4), RGB(120, 80, 0));
    DeleteObject(loaded);

    // An 8-bit file hands out the palette of its colour table.
    const std::vector<BYTE> dib = make_dib({.width = 3, .height = 2, .bits = 8, .table = {kRed, kBlue},
                                            .colour = [](int x, int) { return x ? kBlue : kRed; }});
    std::string file = "BM" + std::string(12, '\0') + std::string(dib.begin(), dib.end());
    const std::string eight = dir_.file("eight.bmp");
    std::ofstream(eight, std::ios::binary) << file;
    const HBITMAP indexed = bmp_file_load(0, eight.c_str(), &palette);
    ASSERT_NE(indexed, 0u);
    ASSERT_NE(palette, 0u);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 2u);
    EXPECT_EQ(bitmap_pixel(indexed, 0, 0), kRed);
    EXPECT_EQ(bitmap_pixel(indexed, 2, 1), kBlue);
    DeleteObject(indexed);
    DeleteObject(palette);

    // Not "BM", a malformed DIB after "BM", an empty path: null, and no box of their own.
    const std::string not_bm = dir_.file("not.bmp");
    std::ofstream(not_bm, std::ios::binary) << "XX" << file.substr(2);
    file[14 + 14] = 7;  // 7 bits per pixel
    const std::string bad = dir_.file("bad.bmp");
    std::ofstream(bad, std::ios::binary) << file;
    for (const std::string& p : {not_bm, bad, std::string()}) {
        EXPECT_EQ(bmp_file_load(0, p.c_str(), &palette), 0u) << p;
        EXPECT_EQ(palette, 0u);
    }
    EXPECT_TRUE(script_log_lines().empty());
    EXPECT_EQ(bmp_file_save(0, path.c_str(), 0, 0), 0);
    DeleteObject(bmp);
}

}  // namespace
