// Metafile pictures: recording through a viewport and playing back, sizes, copies, METAFILE
// resources and placeable .WMF files (read back by an independent reader, wmf2svg of libwmf).
#include "framework/draw/wmf.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/display.h"
#include "framework/draw/dc.h"
#include "framework/draw/dctext.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/support/temp_dir.h"
#include "framework/draw/viewport.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/display.h"
#include "platform/kernel/kernel.h"
#include "platform/script/script.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

// Takes metafile pictures from recording to playback, and to files and back, over a bitmap of 100
// by 100 pixels. The fixture joins a memory DC, the bitmap and a viewport; the recording tests
// send drawing calls through the viewport's context into a metafile DC and end with a picture
// handle, which is played onto the same bitmap to compare pixels. The size, copy, file and
// resource tests start from a small metafile or an empty picture instead. A picture is a global
// block with a MetafilePictRecord in it, so the tests lock it to look inside, unlock it, and
// release it with wmf_free.
constexpr int kSide = 100;  // device pixels of the viewport, one model inch

class WmfTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        resources_install();
        platform_set_display_config(DisplayConfig{});
        display_forget();
        dc_forget_display_settings();
        dc_set_export_color(1);  // recorded in colour, so that it compares with the screen
        canvas_dc_ = CreateCompatibleDC(0);
        bitmap_ = CreateBitmap(kSide, kSide, 1, 32, nullptr);
        // The DC's first bitmap is kept because TearDown must select it back: GDI does not delete
        // a bitmap that is still selected.
        old_ = SelectObject(canvas_dc_, bitmap_);
        PatBlt(canvas_dc_, 0, 0, kSide, kSide, WHITENESS);
        vp_ = Viewport{};
        dc_init(&vp_.dc, 0);
        vp_.dc.dc = canvas_dc_;
        vp_.model_window = {0, 0, 7199, 7199};
        vp_.device_rect = {0, 0, kSide - 1, kSide - 1};
        vp_.scale = VP_SCALE_ONE;
        // Comes after the windows and the scale are set, since the matrices are worked out from
        // them: 7200 model units over 100 pixels, or 72 units to a pixel.
        vp_update_matrices(&vp_);
    }
    // Undoes SetUp in reverse: the context lets go of the DC first, then the bitmap is deselected
    // and deleted, then the DC goes. The cached pens and brushes are freed after that, when the
    // canvas DC can no longer have one of them selected.
    void TearDown() override {
        dc_detach(&vp_.dc);
        SelectObject(canvas_dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(canvas_dc_);
        gdi_pen_cache_free();
        gdi_brush_cache_free();
        platform_user_reset();
        display_forget();
        dc_forget_display_settings();
    }

    // A snapshot by value, row after row, so the pixel (x, y) is at y * kSide + x and a later
    // clear() does not change it.
    std::vector<std::uint32_t> pixels() const { return gdi_bitmap_surface(bitmap_)->pixels(); }
    void clear() { PatBlt(canvas_dc_, 0, 0, kSide, kSide, WHITENESS); }

    // As a member it is made before SetUp runs and removed after TearDown, so the Windows
    // directory stays redirected throughout both.
    TempDir dir_{"mvqlk-wmf", TempDir::Use::WindowsDirectory};
    HDC canvas_dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_ = 0;
    Viewport vp_{};
};

// A grey rectangle with an ellipse inside it, recorded in memory because the file name is null.
// The brush is a stock object and needs no deletion. The handle passes to the caller.
HMETAFILE small_metafile() {
    const HDC dc = CreateMetaFileA(nullptr);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, 0, 0, 50, 25);
    Ellipse(dc, 10, 5, 40, 20);
    return CloseMetaFile(dc);
}

// The first call, without a buffer, answers the size; the second fills a buffer of that size.
std::vector<BYTE> bits_of(HMETAFILE mf) {
    std::vector<BYTE> bits(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(bits.size()), bits.data());
    return bits;
}

// A file that cannot be opened gives an empty vector, so a missing file shows up as a size
// mismatch in the caller.
std::vector<BYTE> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the graph editor would draw through the viewport's context, in device units.
void draw_shapes(DrawContext* c) {
    // Pens and brushes come from the shared caches, so nothing is deleted here; TearDown frees
    // them.
    dc_select_pen(c, gdi_pen_get(GDI_STYLE_SOLID, 0x0000FF, 2));
    dc_select_brush(c, gdi_brush_get(GDI_STYLE_SOLID, 0xFFCC00, 0));
    Rect r{10, 10, 60, 40};
    dc_rectangle(c, &r);
    Rect e{50, 30, 90, 90};
    dc_ellipse(c, &e);
    Point a{5, 95}, b{95, 50};
    dc_select_pen(c, gdi_pen_get(3, 0xFF0000, 1));
    dc_line(c, &a, &b);
    Rect f{70, 5, 95, 20};
    dc_fill_rect(c, &f, gdi_brush_get(2, 0x008000, 4));
}

// Draws the shapes directly as the reference, wipes the canvas, records the same calls and plays
// them back. The match must be exact, pixel for pixel.
TEST_F(WmfTest, ARecordedPicturePlaysBackAsDrawn) {
    draw_shapes(&vp_.dc);
    const std::vector<std::uint32_t> direct = pixels();
    clear();

    // The baseline for the object count at the end, taken before a recording starts.
    const int objects = gdi_object_count();
    ASSERT_EQ(wmf_record_begin(&vp_, nullptr), 1);
    EXPECT_EQ(wmf_record_begin(&vp_, nullptr), 0);  // one recording at a time
    EXPECT_EQ(GetObjectType(vp_.dc.dc), OBJ_METADC);
    EXPECT_EQ(vp_.dc.metafile_export, 1);
    const Rect model{0, 0, 7199, 7199};
    // The extent goes in while the recording is open. 7199 - 0 + 1 = 7200 model units are one
    // inch, which the record gives as 2540 hundredths of a millimetre.
    wmf_record_extent(&vp_, &model);
    draw_shapes(&vp_.dc);
    const MetafilePict picture = wmf_record_end(&vp_);
    ASSERT_NE(picture, 0u);
    EXPECT_EQ(vp_.dc.dc, canvas_dc_);  // the context is given back
    EXPECT_EQ(vp_.dc.metafile_export, 0);
    EXPECT_EQ(pixels(), std::vector<std::uint32_t>(kSide * kSide, 0xFFFFFF));  // nothing drawn meanwhile

    const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    EXPECT_EQ(rec->mm, MM_ANISOTROPIC);
    EXPECT_EQ(rec->x_ext, 2540);  // one inch
    EXPECT_EQ(rec->y_ext, 2540);
    GlobalUnlock(picture);

    // Played onto the device rectangle of the recorded extent, the picture lands where it was drawn.
    Rect area{};
    geom_matrix_apply_rect(&area, &model, &vp_.model_to_device);
    std::swap(area.x0, area.x1);  // turned over: normalised in place
    wmf_play(&vp_.dc, picture, &area);
    EXPECT_LE(area.x0, area.x1);
    EXPECT_EQ(pixels(), direct);
    // Playing needs a mapping mode of its own; the caller's must be back afterwards, or later
    // drawing on this DC would be scaled.
    EXPECT_EQ(GetMapMode(canvas_dc_), MM_TEXT);

    // Half the size: the picture is mapped onto the rectangle it is played into.
    clear();
    // Corners are inclusive, so 0 to 49 is 50 pixels, half of the 100 recorded.
    Rect half{0, 0, kSide / 2 - 1, kSide / 2 - 1};
    wmf_play(&vp_.dc, picture, &half);
    const std::vector<std::uint32_t> small = pixels();
    EXPECT_NE(small, direct);
    // The last pixel, (99, 99), lies outside the half-size area and must stay white. The next
    // check looks at (15, 12), which is (30, 24) at full size, inside the rectangle from (10, 10)
    // to (60, 40).
    EXPECT_EQ(small[(kSide - 1) * kSide + kSide - 1], 0xFFFFFFu);
    EXPECT_NE(small[12 * kSide + 15], 0xFFFFFFu);  // the rectangle's fill, at half scale
    wmf_free(picture);
    EXPECT_EQ(wmf_record_end(&vp_), 0u);  // no recording under way
    EXPECT_LE(gdi_object_count(), objects + 4);  // the cached pens and brushes of draw_shapes
}

// A font selected while recording is replaced by one made for the metafile. The test follows that
// font's handle and then looks in the recorded bytes for its selection and its deletion.
TEST_F(WmfTest, TheRecordingEndsByDeletingItsExportFont) {
    const HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_EQ(wmf_record_begin(&vp_, nullptr), 1);
    const HDC metafile_dc = vp_.dc.dc;
    dc_select_font(&vp_.dc, font);  // a new export font, selected into the metafile DC
    const HGDIOBJ export_font = GetCurrentObject(metafile_dc, OBJ_FONT);
    EXPECT_NE(export_font, font);
    TextOutA(metafile_dc, 5, 5, "ab", 2);
    const MetafilePict picture = wmf_record_end(&vp_);
    ASSERT_NE(picture, 0u);
    // Type 0 means that the handle no longer names an object.
    EXPECT_EQ(GetObjectType(export_font), 0u);  // deleted while still selected
    const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    const std::vector<BYTE> bits = bits_of(rec->hmf);
    GlobalUnlock(picture);
    // The records end with the font's deletion (META_DELETEOBJECT of the slot it was selected
    // from), then META_EOF.
    const std::vector<BYTE> tail(bits.end() - 14, bits.end());
    // A record is its size in 16-bit words (four bytes), a function number (two bytes) and its
    // parameters. The deletion takes 4 words and the end record 3, hence the 14 bytes of the tail.
    // The slot number is copied from the deletion, so the search below finds a selection of that
    // same slot.
    const std::vector<BYTE> select_font{4, 0, 0, 0, 0x2D, 0x01, tail[6], tail[7]};
    EXPECT_EQ(tail, (std::vector<BYTE>{4, 0, 0, 0, 0xF0, 0x01, tail[6], tail[7], 3, 0, 0, 0, 0, 0}));
    EXPECT_NE(std::search(bits.begin(), bits.end(), select_font.begin(), select_font.end()), bits.end());
    wmf_free(picture);
    // The caller's own font is not touched by the recording and is still the test's to delete.
    DeleteObject(font);
}

TEST_F(WmfTest, RecordingAZoomedViewportForcesTheScaleForTheRecordingOnly) {
    vp_.scale = 1600.0f;
    vp_.dc.zoom = 2.0f;
    vp_update_matrices(&vp_);
    // A copy of the whole matrix: the comparison at the end is byte for byte, so a restored matrix
    // that is merely close would fail.
    const Matrix zoomed = vp_.model_to_device;
    ASSERT_EQ(wmf_record_begin(&vp_, nullptr), 1);
    EXPECT_FLOAT_EQ(vp_.scale, VP_SCALE_ONE);
    EXPECT_FLOAT_EQ(vp_.dc.zoom, 1.0f);
    Point p{7199, 7199}, d{};
    geom_matrix_apply_point(&d, &p, &vp_.model_to_device);
    EXPECT_EQ(d.x, kSide - 1);  // 1:1 while recording
    const MetafilePict picture = wmf_record_end(&vp_);
    EXPECT_FLOAT_EQ(vp_.scale, 1600.0f);
    EXPECT_FLOAT_EQ(vp_.dc.zoom, 2.0f);
    EXPECT_EQ(std::memcmp(&vp_.model_to_device, &zoomed, sizeof zoomed), 0);
    wmf_free(picture);
    EXPECT_EQ(wmf_record_begin(nullptr, nullptr), 0);
}

TEST_F(WmfTest, SizesFromRectanglesAndBack) {
    // No metafile is needed, as the test looks at the extents alone.
    const MetafilePict picture = wmf_make_picture(0, 0, 0);
    // Sides are inclusive: 71999 + 1 = 72000 units are 10 inches, or 25400. Twenty inches would be
    // 50800, above the limit of 32000, so both sides are multiplied by 32000 / 50800. The float
    // product falls just short of 32000 and 1600 and is cut to 31999 and 1599.
    struct Case {
        Rect model;
        LONG width, height;
    } cases[] = {
        {{0, 0, 71999, 7199}, 25400, 2540},    // 10 by 1 inch
        {{0, 0, 143999, 7199}, 31999, 1599},   // 20 by 1 inch: scaled to 32000 by the float factor
        {{7199, 7199, 0, 0}, 2540, 2540},      // turned over: normalised in place
    };
    // Each case is taken by value because wmf_set_extent may reorder the corners of the rectangle
    // it is given.
    for (Case c : cases) {
        ASSERT_EQ(wmf_set_extent(nullptr, picture, &c.model), 1);
        EXPECT_LE(c.model.x0, c.model.x1);
        const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
        EXPECT_EQ(rec->mm, MM_ANISOTROPIC);
        EXPECT_EQ(rec->x_ext, c.width);
        EXPECT_EQ(rec->y_ext, c.height);
        GlobalUnlock(picture);
    }
    Rect device{0, 0, 95, 47};  // 96 x 48 pixels at 96 dpi
    ASSERT_EQ(wmf_set_extent_device(nullptr, picture, &device), 1);
    auto* rec = static_cast<MetafilePictRecord*>(GlobalLock(picture));
    EXPECT_EQ(rec->x_ext, 2540);
    EXPECT_EQ(rec->y_ext, 1270);
    GlobalUnlock(picture);

    // Starts as a single unit, so the resulting size comes from the picture: 2540 * 7200 / 2540 =
    // 7200 wide and 1270 * 7200 / 2540 = 3600 high.
    Rect r{1000, 1000, 1000, 1000};
    ASSERT_EQ(wmf_size_rect(picture, &r), 1);
    EXPECT_EQ(geom_rect_width(&r), 7200);
    EXPECT_EQ(geom_rect_height(&r), 3600);
    EXPECT_EQ(wmf_size_rect(0, &r), 0);
    EXPECT_EQ(wmf_set_extent(nullptr, 0, &r), 0);
    wmf_free(picture);
}

TEST_F(WmfTest, SizesAtTheEndsOfTheRangeStayThere) {
    // A graph symbol reaching 2147483647 and a pasted picture 2,000,000,000 wide: their sizes do
    // not fit the other unit; they stay at the largest side a picture has, or at the end of LONG.
    const MetafilePict picture = wmf_make_picture(0, 0, 0);
    // The widths are 2^31 and 2^32, and neither fits in a LONG. The first is about 757.6 million
    // hundredths of a millimetre, so the height becomes 2540 * 32000 / 757.6 million, about 0.1,
    // and is cut to 0.
    for (Rect model : {Rect{0, 0, 2147483647, 7199}, Rect{-2147483647 - 1, 0, 2147483647, 7199}}) {
        ASSERT_EQ(wmf_set_extent(nullptr, picture, &model), 1);
        const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
        EXPECT_GE(rec->x_ext, 31999);
        EXPECT_LE(rec->x_ext, 32000);
        EXPECT_EQ(rec->y_ext, 0);  // 2540 scaled down with the larger side
        GlobalUnlock(picture);
    }
    auto* rec = static_cast<MetafilePictRecord*>(GlobalLock(picture));
    // In model units this is 2,000,000,000 * 7200 / 2540, about 5.67 thousand million, more than a
    // LONG can hold.
    rec->x_ext = 2000000000;
    rec->y_ext = -2000000000;
    GlobalUnlock(picture);
    Rect r{0, 0, 0, 0};
    ASSERT_EQ(wmf_size_rect(picture, &r), 1);
    // Widened to 64 bits first, as the subtraction and the added 1 could overflow in 32.
    EXPECT_EQ(std::int64_t{r.x1} - r.x0 + 1, 2147483647);  // the largest width, about the old centre
    wmf_free(picture);
}

TEST_F(WmfTest, CopiesOwnTheirMetafile) {
    const MetafilePict picture = wmf_make_picture(small_metafile(), 1234, 567);
    const MetafilePict copy = wmf_copy(picture);
    ASSERT_NE(copy, 0u);
    const auto* a = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    const auto* b = static_cast<const MetafilePictRecord*>(GlobalLock(copy));
    // Different handles with equal bytes show a copy of the metafile itself, not a second
    // reference to it. That is why the original can be freed before the copy is played.
    EXPECT_NE(a->hmf, b->hmf);
    EXPECT_EQ(bits_of(a->hmf), bits_of(b->hmf));
    EXPECT_EQ(b->x_ext, 1234);
    EXPECT_EQ(b->y_ext, 567);
    GlobalUnlock(picture);
    GlobalUnlock(copy);
    wmf_free(picture);  // the copy lives on
    Rect area{0, 0, 49, 24};
    wmf_play(&vp_.dc, copy, &area);
    EXPECT_EQ(GetPixel(canvas_dc_, 25, 2), RGB(128, 128, 128));
    wmf_free(copy);
    EXPECT_EQ(wmf_copy(0), 0u);
}

TEST_F(WmfTest, PlaceableFilesRoundTripAndReadElsewhere) {
    const std::string path = dir_.file("picture.wmf");
    const MetafilePict picture = wmf_make_picture(small_metafile(), 2540, 1270);
    ASSERT_EQ(wmf_file_save(0, picture, path.c_str()), 1);
    const std::vector<BYTE> bytes = file_bytes(path);
    const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    std::vector<BYTE> bits = bits_of(rec->hmf);
    GlobalUnlock(picture);
    // The first byte is the metafile's type: 1 in memory, 2 on disk. The same changed bytes are
    // expected from the loaded picture further down, so loading does not turn the type back.
    bits[0] = 2;  // the file holds the metafile as a disk metafile
    BYTE header[WMF_PLACEABLE_HEADER_SIZE];
    wmf_placeable_header(header, 2540, 1270);
    ASSERT_EQ(bytes.size(), WMF_PLACEABLE_HEADER_SIZE + bits.size());
    EXPECT_TRUE(std::equal(header, header + WMF_PLACEABLE_HEADER_SIZE, bytes.begin()));
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), bytes.begin() + WMF_PLACEABLE_HEADER_SIZE));

    const MetafilePict back = wmf_file_load(0, path.c_str());
    ASSERT_NE(back, 0u);
    const auto* got = static_cast<const MetafilePictRecord*>(GlobalLock(back));
    EXPECT_EQ(got->x_ext, 2540);
    EXPECT_EQ(got->y_ext, 1270);
    EXPECT_EQ(bits_of(got->hmf), bits);
    GlobalUnlock(back);
    wmf_free(back);
    wmf_free(picture);

    // An independent reader takes the file.
    if (std::system("command -v wmf2svg > /dev/null 2>&1") != 0) GTEST_SKIP() << "wmf2svg (libwmf-bin) is missing";
    // The skip above comes after the checks of saving and loading, so a machine without the tool
    // still runs those.
    const std::string svg = dir_.file("picture.svg");
    ASSERT_EQ(std::system(("wmf2svg -o " + svg + " " + path + " 2> /dev/null").c_str()), 0);
    const std::vector<BYTE> text = file_bytes(svg);
    const std::string s(text.begin(), text.end());
    EXPECT_NE(s.find("<svg"), std::string::npos);
    EXPECT_NE(s.find("ellipse"), std::string::npos);
}

TEST_F(WmfTest, FilesThatAreNoPicture) {
    const std::string path = dir_.file("bad.wmf");
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before it is loaded. Each call replaces the previous content.
    auto write = [&](std::vector<BYTE> b) { std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size())); };
    BYTE header[WMF_PLACEABLE_HEADER_SIZE];
    wmf_placeable_header(header, 2540, 2540);
    write(std::vector<BYTE>(header, header + WMF_PLACEABLE_HEADER_SIZE));
    EXPECT_EQ(wmf_file_load(0, path.c_str()), 0u);  // exactly 22 bytes
    std::vector<BYTE> wrong_key(header, header + WMF_PLACEABLE_HEADER_SIZE);
    // One flipped bit spoils the key. The padding to 60 bytes takes the file past the bare header
    // length, so its size is not what gets it refused.
    wrong_key[0] ^= 1;
    wrong_key.resize(60, 0);
    write(wrong_key);
    EXPECT_EQ(wmf_file_load(0, path.c_str()), 0u);
    std::vector<BYTE> no_units(header, header + WMF_PLACEABLE_HEADER_SIZE);
    // Bytes 14 and 15 hold the units per inch, which the size is divided by; zero must be refused
    // before that division.
    no_units[14] = no_units[15] = 0;
    no_units.resize(60, 0);
    write(no_units);
    EXPECT_EQ(wmf_file_load(0, path.c_str()), 0u);
    EXPECT_EQ(wmf_file_load(0, nullptr), 0u);
    EXPECT_EQ(wmf_file_load(0, ""), 0u);

    // A box of 10000 units at 720 per inch is 352 mm: its size stays positive.
    std::vector<BYTE> big(header, header + WMF_PLACEABLE_HEADER_SIZE);
    // The low byte comes first: 0x2710 is 10000.
    big[10] = 0x10, big[11] = 0x27;  // right 10000
    const std::vector<BYTE> bits = bits_of(small_metafile());
    big.insert(big.end(), bits.begin(), bits.end());
    write(big);
    const MetafilePict picture = wmf_file_load(0, path.c_str());
    ASSERT_NE(picture, 0u);
    // 10000 * 2540 / 720 = 35277.7, cut to 35277. As a signed 16-bit number this would be
    // negative. The limit of 32000 that wmf_set_extent keeps to is not applied here.
    EXPECT_EQ(static_cast<const MetafilePictRecord*>(GlobalLock(picture))->x_ext, 35277);
    GlobalUnlock(picture);
    wmf_free(picture);
}

TEST_F(WmfTest, AFailedWriteLeavesNoFile) {
    const std::string path = dir_.file("cut.wmf");
    const MetafilePict picture = wmf_make_picture(small_metafile(), 2540, 1270);
    // Files may not grow past 30 bytes: the header goes in, the metafile does not.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that wmf_file_save can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Just the soft limit is lowered. An ordinary process can raise that again up to the hard
    // limit, but could not restore a lowered hard one.
    small.rlim_cur = 30;
    setrlimit(RLIMIT_FSIZE, &small);
    const int saved = wmf_file_save(0, picture, path.c_str());
    // Put back before the checks, because the limit holds for the whole process, including files
    // the test runner writes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(saved, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    script_load_text("answer ok\n");  // and the file that cannot be made
    EXPECT_EQ(wmf_file_save(0, picture, (dir_.path() + "/missing/x.wmf").c_str()), 0);
    script_clear();
    EXPECT_EQ(wmf_file_save(0, 0, path.c_str()), 0);
    wmf_free(picture);
}

TEST_F(WmfTest, MetafileResourcesByNameAndNumber) {
    BYTE header[WMF_PLACEABLE_HEADER_SIZE];
    wmf_placeable_header(header, 2540, 1270);
    header[0] = 0;  // the key of a resource is not checked
    std::vector<BYTE> data(header, header + WMF_PLACEABLE_HEADER_SIZE);
    const std::vector<BYTE> bits = bits_of(small_metafile());
    data.insert(data.end(), bits.begin(), bits.end());
    // The entries point into data, which therefore stays unchanged from here on. The third has the
    // same address but ends after the header, so it has no metafile.
    const PlatformResource items[] = {
        {"METAFILE", 0, "TEST_PICTURE", 0, data.data(), static_cast<DWORD>(data.size())},
        {"METAFILE", 0, nullptr, 77, data.data(), static_cast<DWORD>(data.size())},
        {"METAFILE", 0, "HEADER_ONLY", 0, data.data(), WMF_PLACEABLE_HEADER_SIZE},
    };
    platform_register_resources(items, 3);
    // The name is registered in capitals and asked for in small letters, so the lookup must ignore
    // case.
    for (MetafilePict p : {wmf_load_resource("test_picture"), wmf_load_resource_id(77)}) {
        ASSERT_NE(p, 0u);
        const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(p));
        EXPECT_EQ(rec->x_ext, 2540);
        EXPECT_EQ(rec->y_ext, 1270);
        EXPECT_EQ(bits_of(rec->hmf), bits);
        GlobalUnlock(p);
        wmf_free(p);
    }
    EXPECT_EQ(wmf_load_resource("HEADER_ONLY"), 0u);
    EXPECT_EQ(wmf_load_resource("NO_SUCH_PICTURE"), 0u);
    EXPECT_EQ(wmf_load_resource(nullptr), 0u);
}

}  // namespace
