// Metafiles: a picture recorded and played back equals the same drawing done directly; the bits,
// disk metafiles and copies; the player's checks against malformed records; deletions, pattern
// brushes and clipping regions recorded as the format lays them out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi_canvas.h"
#include "tests/platform/support/dib_builder.h"
#include "tests/platform/support/metafile_builder.h"

namespace {

std::vector<std::uint32_t> pixels_of(const BitmapCanvas& c) { return gdi_bitmap_surface(c.bitmap)->pixels(); }

// A memory bitmap with a small picture, the source of the transfers below.
struct SourceBitmap {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap;
    HGDIOBJ old;
    explicit SourceBitmap(bool mono) {
        bitmap = mono ? CreateBitmap(8, 6, 1, 1, nullptr) : CreateBitmap(8, 6, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, 8, 6, WHITENESS);
        for (int i = 0; i < 6; ++i) SetPixelV(dc, i, i, mono ? RGB(0, 0, 0) : RGB(200, 30, 90));
        SetPixelV(dc, 7, 0, mono ? RGB(0, 0, 0) : RGB(0, 120, 255));
    }
    ~SourceBitmap() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Everything the recorder knows, drawn on any DC.
void draw_scene(HDC dc) {
    SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, -10, -5, nullptr);
    SetWindowExtEx(dc, 200, 100, nullptr);
    SetViewportOrgEx(dc, 4, 2, nullptr);
    SetViewportExtEx(dc, 210, 105, nullptr);
    const HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    const HPEN thick = CreatePen(PS_SOLID, 5, RGB(0, 128, 0));
    const HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0));
    const HBRUSH solid = CreateSolidBrush(RGB(255, 255, 0));
    const HGDIOBJ old_pen = SelectObject(dc, pen);
    const HGDIOBJ old_brush = SelectObject(dc, hatch);
    SetBkColor(dc, RGB(220, 220, 255));
    Rectangle(dc, 0, 0, 60, 40);
    SetBkMode(dc, TRANSPARENT);
    Ellipse(dc, 70, 0, 130, 40);
    SelectObject(dc, thick);
    SelectObject(dc, solid);
    RoundRect(dc, 140, 0, 190, 40, 12, 10);
    MoveToEx(dc, 0, 50, nullptr);
    LineTo(dc, 60, 90);
    Arc(dc, 70, 50, 110, 90, 110, 70, 70, 70);
    // Deleting a pen that is no longer selected frees its slot for the next object.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(thick);
    Pie(dc, 110, 50, 150, 90, 150, 70, 130, 50);
    Chord(dc, 150, 50, 190, 90, 150, 70, 190, 70);
    const POINT tri[] = {{0, 95}, {30, 95}, {15, 120}, {5, 99}};
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, tri, 4);
    const POINT zig[] = {{40, 95}, {50, 120}, {60, 95}, {70, 120}};
    Polyline(dc, zig, 4);
    const POINT two[] = {{80, 95}, {100, 95}, {90, 115}, {105, 100}, {125, 100}, {115, 120}};
    const int counts[] = {3, 3};
    PolyPolygon(dc, two, counts, 2);
    SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, 10, 10, 50, 30);
    SetROP2(dc, R2_COPYPEN);
    PatBlt(dc, 130, 112, 20, 8, PATINVERT);
    SetPixelV(dc, 195, 120, RGB(1, 2, 3));

    // Text: a font of the recording, colours, alignment, clipping and advances.
    LOGFONTA lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    const HFONT font = CreateFontIndirectA(&lf);
    const HGDIOBJ old_font = SelectObject(dc, font);
    SetTextColor(dc, RGB(128, 0, 128));
    TextOutA(dc, 0, 125, "Metafile", 8);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    SetBkMode(dc, OPAQUE);
    RECT box{100, 125, 190, 145};
    const int dx[] = {9, 9, 9, 9, 9};
    ExtTextOutA(dc, 190, 145, ETO_OPAQUE | ETO_CLIPPED, &box, "Kuv\xE9s", 5, dx);

    // Transfers from colour and monochrome bitmaps, plain and stretched, and a pattern brush.
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // FillRect and FrameRect reach the metafile as PatBlt strips in logical units, which match the
    // direct drawing where a logical unit is a pixel.
    RECT fill{130, 175, 190, 190};
    FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    FrameRect(dc, &fill, static_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    RECT inv{150, 180, 170, 205};
    InvertRect(dc, &inv);
    {
        SourceBitmap colour(false), mono(true);
        BitBlt(dc, 10, 230, 8, 6, colour.dc, 0, 0, SRCCOPY);
        StretchBlt(dc, 30, 230, 16, 12, colour.dc, 0, 0, 8, 6, SRCINVERT);
        SetTextColor(dc, RGB(0, 90, 0));
        SetBkColor(dc, RGB(255, 200, 200));
        BitBlt(dc, 60, 230, 8, 6, mono.dc, 0, 0, SRCCOPY);
        const HBRUSH pattern = CreatePatternBrush(mono.bitmap);
        SelectObject(dc, pattern);
        PatBlt(dc, 80, 230, 24, 16, PATCOPY);
        SelectObject(dc, solid);
        DeleteObject(pattern);
    }

    // Clipping inside a saved state, undone by RestoreDC.
    SaveDC(dc);
    IntersectClipRect(dc, 120, 225, 160, 250);
    ExcludeClipRect(dc, 130, 230, 140, 240);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 110, 220, 170, 260);
    RestoreDC(dc, -1);
    Ellipse(dc, 175, 225, 205, 255);

    SelectObject(dc, old_font);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(font);
    DeleteObject(pen);
    DeleteObject(hatch);
    DeleteObject(solid);
    RestoreDC(dc, -1);
}

HMETAFILE record(const std::function<void(HDC)>& draw, const char* file = nullptr) {
    const HDC mf = CreateMetaFileA(file);
    draw(mf);
    return CloseMetaFile(mf);
}

std::vector<std::uint8_t> bits_of(HMETAFILE mf) {
    std::vector<std::uint8_t> bits(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(bits.size()), bits.data());
    return bits;
}

TEST(GdiMetafile, PlayingARecordingDrawsWhatTheCallsDrawDirectly) {
    BitmapCanvas direct(240, 270), played(240, 270);
    draw_scene(direct.dc);
    const int objects = gdi_object_count();
    const HMETAFILE mf = record(draw_scene);
    ASSERT_NE(mf, 0u);
    EXPECT_EQ(gdi_object_count(), objects);  // the metafile DC and its objects are gone
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(gdi_object_count(), objects);  // everything the player made is deleted
    EXPECT_EQ(pixels_of(played), pixels_of(direct));
    // Something was drawn in every band of the scene.
    EXPECT_NE(pixels_of(played), pixels_of(BitmapCanvas(240, 270)));
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, MoreObjectsThanWordsInTheLargestRecordKeepTheirSlots) {
    // 40 pens in their own slots, each record small: the header's slot count is not its record size.
    auto lines = [](HDC dc) {
        std::vector<HPEN> pens;
        for (int i = 0; i < 40; ++i) {
            pens.push_back(CreatePen(PS_SOLID, 1, RGB(i * 6, 255 - i * 6, 0)));
            SelectObject(dc, pens.back());
            MoveToEx(dc, 0, i, nullptr);
            LineTo(dc, 30, i);
        }
        SelectObject(dc, GetStockObject(BLACK_PEN));
        for (HPEN p : pens) DeleteObject(p);
    };
    BitmapCanvas direct(30, 40), played(30, 40);
    lines(direct.dc);
    const HMETAFILE mf = record(lines);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(pixels_of(played), pixels_of(direct));
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, ThePlayerGivesTheDcItsStateBack) {
    BitmapCanvas c(40, 40);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    SelectObject(c.dc, pen);
    SetTextColor(c.dc, RGB(9, 9, 9));
    const int level = SaveDC(c.dc);
    HPEN stray = 0;
    const HMETAFILE mf = record([&stray](HDC dc) {
        stray = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
        SelectObject(dc, stray);  // never deleted by the picture
        SetTextColor(dc, RGB(255, 0, 0));
        SetMapMode(dc, MM_LOMETRIC);
        IntersectClipRect(dc, 0, 0, 5, -5);
        RestoreDC(dc, -3);  // more than the picture saved: refused
        RestoreDC(dc, 1);
    });
    const int objects = gdi_object_count();
    EXPECT_TRUE(PlayMetaFile(c.dc, mf));
    EXPECT_EQ(gdi_object_count(), objects);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetTextColor(c.dc), RGB(9, 9, 9));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    RECT clip{};
    EXPECT_EQ(GetClipBox(c.dc, &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, 40);
    EXPECT_EQ(SaveDC(c.dc), level + 1);  // the caller's saved states are all there
    RestoreDC(c.dc, level);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    DeleteObject(stray);
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, BitsHeaderAndRecordLayout) {
    const HMETAFILE mf = record([](HDC dc) {
        const HPEN pen = CreatePen(PS_DOT, 2, RGB(0x11, 0x22, 0x33));
        SelectObject(dc, pen);
        Rectangle(dc, 1, 2, 300, -4);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    });
    const std::vector<std::uint8_t> b = bits_of(mf);
    auto w = [&](std::size_t i) { return b[2 * i] | b[2 * i + 1] << 8; };
    ASSERT_EQ(b.size() % 2, 0u);
    EXPECT_EQ(w(0), 1);        // memory metafile
    EXPECT_EQ(w(1), 9);        // header words
    EXPECT_EQ(w(2), 0x0300);   // version
    EXPECT_EQ(w(3) | w(4) << 16, static_cast<int>(b.size() / 2));
    EXPECT_EQ(w(5), 2);        // slots: the dotted pen, then the stock pen in the slot after it
    const std::vector<int> records = {
        // size, function, parameters
        8, 0, 0x02FA, 2, 2, 0, 0x2211, 0x33,  // CreatePenIndirect (size is 32 bits: 8, 0)
        4, 0, 0x012D, 0,                      // SelectObject 0
        7, 0, 0x041B, 0xFFFC, 300, 2, 1,      // Rectangle bottom, right, top, left
    };
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(w(9 + i), records[i]) << "word " << 9 + i;
    EXPECT_EQ(w(b.size() / 2 - 3), 3);  // META_EOF closes the records
    EXPECT_EQ(w(b.size() / 2 - 1), 0);

    // The bits travel: SetMetaFileBitsEx takes a copy, and refuses what is not a metafile.
    const HMETAFILE copy = SetMetaFileBitsEx(static_cast<UINT>(b.size()), b.data());
    EXPECT_EQ(bits_of(copy), b);
    std::vector<std::uint8_t> bad = b;
    bad[0] = 3;
    EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(bad.size()), bad.data()), 0u);
    EXPECT_EQ(SetMetaFileBitsEx(10, b.data()), 0u);
    EXPECT_EQ(GetMetaFileBitsEx(0, 0, nullptr), 0u);
    DeleteMetaFile(copy);
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, DiskMetafilesAndCopies) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mvqlk_gdi_metafile";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "disk.wmf").string(), copied = (dir / "copy.wmf").string();
    const HMETAFILE mf = record([](HDC dc) { Ellipse(dc, 0, 0, 10, 10); }, path.c_str());
    ASSERT_NE(mf, 0u);
    const std::vector<std::uint8_t> b = bits_of(mf);
    EXPECT_EQ(b[0], 2);  // disk metafile
    EXPECT_EQ(std::filesystem::file_size(path), b.size());
    const HMETAFILE read = GetMetaFileA(path.c_str());
    EXPECT_EQ(bits_of(read), b);

    const HMETAFILE memory = CopyMetaFileA(mf, nullptr);
    EXPECT_EQ(bits_of(memory), b);
    const HMETAFILE disk = CopyMetaFileA(mf, copied.c_str());
    EXPECT_EQ(std::filesystem::file_size(copied), b.size());
    // A file that cannot be written gives no metafile, at close as at copying.
    const std::string nowhere = (dir / "missing" / "x.wmf").string();
    EXPECT_EQ(CopyMetaFileA(mf, nowhere.c_str()), 0u);
    EXPECT_EQ(record([](HDC dc) { Ellipse(dc, 0, 0, 10, 10); }, nowhere.c_str()), 0u);
    EXPECT_EQ(GetMetaFileA(nowhere.c_str()), 0u);
    for (HMETAFILE h : {mf, read, memory, disk}) EXPECT_TRUE(DeleteMetaFile(h));
    EXPECT_FALSE(DeleteMetaFile(mf));
    std::filesystem::remove_all(dir);
}

TEST(GdiMetafile, AMetafileDcRecordsInsteadOfDrawing) {
    const HDC mf = CreateMetaFileA(nullptr);
    EXPECT_EQ(GetObjectType(mf), OBJ_METADC);
    EXPECT_EQ(GetDeviceCaps(mf, TECHNOLOGY), DT_METAFILE);
    EXPECT_EQ(SetMapMode(mf, MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(GetMapMode(mf), MM_ANISOTROPIC);  // attributes are kept as on any DC
    SIZE text{};
    EXPECT_TRUE(GetTextExtentPoint32A(mf, "abc", 3, &text));
    EXPECT_GT(text.cx, 0);
    EXPECT_EQ(CloseMetaFile(0), 0u);
    const HMETAFILE h = CloseMetaFile(mf);
    EXPECT_NE(h, 0u);
    EXPECT_EQ(CloseMetaFile(mf), 0u);  // the DC is gone
    DeleteMetaFile(h);
    // A metafile DC deleted without closing leaves nothing behind.
    const int objects = gdi_object_count();
    const HDC dropped = CreateMetaFileA(nullptr);
    SelectObject(dropped, GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(DeleteDC(dropped));
    EXPECT_EQ(gdi_object_count(), objects);
}

// Draws on a canvas directly and through a recording played on another: the two pictures match,
// and something was drawn.
void expect_played_as_drawn(const std::function<void(HDC)>& draw, int width, int height) {
    BitmapCanvas direct(width, height), played(width, height);
    draw(direct.dc);
    const HMETAFILE mf = record(draw);
    ASSERT_NE(mf, 0u);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(pixels_of(played), pixels_of(direct));
    EXPECT_NE(pixels_of(played), pixels_of(BitmapCanvas(width, height)));
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, StretchDibitsIsRecorded) {
    constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 255);
    const std::vector<BYTE> colour =
        make_dib({.width = 6, .height = 4, .bits = 24, .colour = [](int x, int y) { return RGB(40 * x, 60 * y, 200); }});
    const std::vector<BYTE> top_down = make_dib({.width = 5,
                                                 .height = -3,
                                                 .bits = 8,
                                                 .table = {kRed, kGreen, kBlue},
                                                 .colour = [&](int x, int y) { return (x + y) % 3 == 0 ? kRed : y == 1 ? kGreen : kBlue; }});
    // Black and white rows keep their own colours, whatever the DC's text and background colours.
    const std::vector<BYTE> mono = make_dib({.width = 8,
                                             .height = 2,
                                             .bits = 1,
                                             .table = {RGB(0, 0, 0), RGB(255, 255, 255)},
                                             .colour = [](int x, int y) { return (x + y) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255); }});
    auto draw = [&](HDC dc) {
        auto dib = [](const std::vector<BYTE>& d, int what) -> const void* {
            DibLayout l{};
            gdi_dib_check(d.data(), d.size(), true, &l);
            return what ? static_cast<const void*>(d.data() + l.bits_offset) : d.data();
        };
        auto info = [&](const std::vector<BYTE>& d) { return static_cast<const BITMAPINFO*>(dib(d, 0)); };
        SetTextColor(dc, kRed);
        SetBkColor(dc, kBlue);
        // Enlarged; a part of a bottom-up DIB (rows counted from its bottom); mirrored.
        EXPECT_EQ(StretchDIBits(dc, 2, 2, 12, 8, 0, 0, 6, 4, dib(colour, 1), info(colour), DIB_RGB_COLORS, SRCCOPY), 4);
        StretchDIBits(dc, 20, 2, 6, 4, 2, 1, 3, 2, dib(colour, 1), info(colour), DIB_RGB_COLORS, SRCCOPY);
        StretchDIBits(dc, 35, 2, -6, 4, 0, 0, 6, 4, dib(colour, 1), info(colour), DIB_RGB_COLORS, SRCCOPY);
        StretchDIBits(dc, 2, 14, 10, 6, 0, 0, 5, 3, dib(top_down, 1), info(top_down), DIB_RGB_COLORS, SRCINVERT);
        StretchDIBits(dc, 20, 14, 16, 4, 0, 0, 8, 2, dib(mono, 1), info(mono), DIB_RGB_COLORS, SRCCOPY);
        // An operation without a source needs no rows.
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 40, 3, 0, 0, 0, 0, nullptr, info(mono), DIB_RGB_COLORS, DSTINVERT), 2);
        // Refused as on any DC: palette indexes, a malformed header.
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 4, 4, dib(mono, 1), info(mono), DIB_PAL_COLORS, SRCCOPY), 0);
        std::vector<BYTE> bad = colour;
        put16(bad, 14, 7);
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 4, 4, dib(colour, 1), info(bad), DIB_RGB_COLORS, SRCCOPY), 0);
    };
    expect_played_as_drawn(draw, 40, 22);
}

TEST(GdiMetafile, TabbedAndFormattedTextIsRecorded) {
    auto draw = [](HDC dc) {
        LOGFONTA lf{};
        lf.lfHeight = -12;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
        const HFONT font = CreateFontIndirectA(&lf);
        const HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 160));
        const int stops[] = {40, 90}, every[] = {30};
        // Given stops from an origin left of the text; the answer is the size of the whole text.
        const LONG size = TabbedTextOutA(dc, 14, 2, "ab\tcd\te", 7, 2, stops, 4);
        EXPECT_EQ(LOWORD(size), 94 - 14 + LOWORD(GetTabbedTextExtentA(dc, "e", 1, 0, nullptr)));
        // Opaque cells under the tabs; default stops; a right and baseline alignment; one interval.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(200, 230, 255));
        TabbedTextOutA(dc, 4, 20, "\tx\t\ty\t", 6, 0, nullptr, 0);
        SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
        TabbedTextOutA(dc, 190, 52, "r\tq", 3, 1, every, 0);
        SetTextAlign(dc, TA_CENTER);
        TabbedTextOutA(dc, 100, 56, "c\tm", 3, 1, every, 0);
        // DrawText ignores the DC's alignment: wrapped and centred lines with mnemonics, expanded
        // tabs at the right, and clipping to the rectangle.
        SetBkMode(dc, TRANSPARENT);
        RECT wrap{10, 72, 120, 112};
        DrawTextA(dc, "&File and &&more words to wrap", -1, &wrap, DT_CENTER | DT_WORDBREAK);
        RECT tabs{10, 114, 190, 134};
        DrawTextA(dc, "a\tb&x", -1, &tabs, DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        SetBkMode(dc, OPAQUE);
        RECT clip{130, 72, 160, 86};
        DrawTextA(dc, "Clipped &text\tend", -1, &clip, DT_SINGLELINE | DT_EXPANDTABS);
        SelectObject(dc, old);
        DeleteObject(font);
    };
    expect_played_as_drawn(draw, 200, 140);
}

// ---- Malformed metafiles -----------------------------------------------------------------------

// A DIB record (META_STRETCHDIB, 8 x 2 pixels drawn at 0,0) around a DIB header with fields
// changed; rows: the bytes of pixel data present.
std::vector<int> stretch_dib(std::uint32_t header, int width, int height, int planes, int bits, int compression,
                             int used, int rows) {
    std::vector<std::uint8_t> dib(40, 0);
    auto put = [&](int at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, header, 4);
    put(4, static_cast<std::uint32_t>(width), 4);
    put(8, static_cast<std::uint32_t>(height), 4);
    put(12, planes, 2);
    put(14, bits, 2);
    put(16, compression, 4);
    put(32, used, 4);
    dib.resize(dib.size() + static_cast<std::size_t>(rows), 0);  // black pixels
    std::vector<int> params = {0x0020, 0x00CC, 0, 2, 8, 0, 0, 2, 8, 0, 0};
    for (std::size_t i = 0; i < dib.size(); i += 2) params.push_back(dib[i] | (i + 1 < dib.size() ? dib[i + 1] << 8 : 0));
    return rec(0x0F43, params);
}

// META_CREATEREGION of one scan [left, 30) x [0, 30), with the scan count and the scan's two x
// counts as given (2, 2 for a sound record).
std::vector<int> region_record(int scans, int count, int count2, int left = 0) {
    return rec(0x06FF, {0, 6, 0, 0, 2 * 18, scans, 1, left, 0, 30, 30, count, 0, 30, left, 30, count2});
}

TEST(GdiMetafile, MalformedRecordsAreSkippedOrEndThePlay) {
    const std::vector<int> black_box = rec(0x041B, {20, 20, 10, 10});  // Rectangle 10,10 - 20,20
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bits;
        bool box_drawn;    // the rectangle recorded after the bad record is drawn
        bool dib_drawn;    // a black 8 x 2 DIB at the top left corner
    };
    std::vector<Case> cases = {
        {"valid DIB", metafile_bits({stretch_dib(40, 8, 2, 1, 24, 0, 0, 48), black_box}), true, true},
        {"unknown record", metafile_bits({rec(0x0777, {1, 2, 3}), black_box}), true, false},
        {"escape", metafile_bits({rec(0x0626, {15, 4, 0, 0}), black_box}), true, false},
        {"record of 2 words", metafile_bits({{2, 0, 0x041B}, black_box}), false, false},
        {"record past the end", metafile_bits({{900, 0, 0x041B, 1, 1, 1, 1}}), false, false},
        {"record size above 2^31", metafile_bits({{0, 0x8000, 0x041B}, black_box}), false, false},
        {"short rectangle", metafile_bits({rec(0x041B, {5, 5}), black_box}), true, false},
        {"polygon count too large", metafile_bits({rec(0x0324, {50, 0, 0, 5, 5}), black_box}), true, false},
        {"polypolygon counts too large", metafile_bits({rec(0x0538, {2, 3, 60000, 0, 0, 1, 1, 2, 2}), black_box}), true, false},
        {"text longer than its record", metafile_bits({rec(0x0521, {200, 0x4141, 0, 0}), black_box}), true, false},
        {"ext text rectangle missing", metafile_bits({rec(0x0A32, {0, 0, 4, ETO_OPAQUE}), black_box}), true, false},
        {"select of a slot past the count", metafile_bits({rec(0x012D, {7}), black_box}), true, false},
        {"select of an empty slot", metafile_bits({rec(0x012D, {0}), rec(0x01F0, {0}), black_box}), true, false},
        {"more objects than slots",
         metafile_bits({rec(0x02FC, {0, 0, 0, 0}), rec(0x02FC, {0, 0xFF, 0, 0}), rec(0x012D, {0}), black_box}), true, false},
        {"core header", metafile_bits({stretch_dib(12, 8, 2, 1, 24, 0, 0, 48)}), false, false},
        {"header of 20 bytes", metafile_bits({stretch_dib(20, 8, 2, 1, 24, 0, 0, 48), black_box}), true, false},
        {"two planes", metafile_bits({stretch_dib(40, 8, 2, 2, 24, 0, 0, 48), black_box}), true, false},
        {"7 bits per pixel", metafile_bits({stretch_dib(40, 8, 2, 1, 7, 0, 0, 48), black_box}), true, false},
        {"run-length compressed", metafile_bits({stretch_dib(40, 8, 2, 1, 8, 1, 0, 1040), black_box}), true, false},
        {"more colours than 2^bits", metafile_bits({stretch_dib(40, 8, 2, 1, 1, 0, 3, 20), black_box}), true, false},
        {"zero width", metafile_bits({stretch_dib(40, 0, 2, 1, 24, 0, 0, 48), black_box}), true, false},
        {"side above 32767", metafile_bits({stretch_dib(40, 40000, 1, 1, 1, 0, 0, 5000), black_box}), true, false},
        {"more than 64 M pixels", metafile_bits({stretch_dib(40, 32000, 32000, 1, 1, 0, 0, 16), black_box}), true, false},
        {"header of 128 bytes", metafile_bits({stretch_dib(128, 8, 2, 1, 24, 0, 0, 88 + 48), black_box}), true, false},
        {"257 colours at 24 bits", metafile_bits({stretch_dib(40, 8, 2, 1, 24, 0, 257, 257 * 4 + 48), black_box}), true, false},
        {"rows outside the block", metafile_bits({stretch_dib(40, 8, 2, 1, 24, 0, 0, 46), black_box}), true, false},
        // Regions: one scan of [0, 30) x [0, 30), then the scan count or the scan's counts broken.
        {"clipping region", metafile_bits({region_record(1, 2, 2), rec(0x012C, {0}), black_box}), true, false},
        {"region of more scans than it holds", metafile_bits({region_record(2, 2, 2), rec(0x012C, {0}), black_box}), true, false},
        {"region scan of an odd count", metafile_bits({region_record(1, 3, 3), rec(0x012C, {0}), black_box}), true, false},
        {"region scan counts that differ", metafile_bits({region_record(1, 2, 4), rec(0x012C, {0}), black_box}), true, false},
        {"region record too short", metafile_bits({rec(0x06FF, {0, 6, 0}), rec(0x012C, {0}), black_box}), true, false},
        {"region selected from a pen's slot", metafile_bits({rec(0x02FA, {0, 1, 0, 0, 0}), rec(0x012C, {0}), black_box}), true, false},
        {"clipping region away from the box",
         metafile_bits({region_record(1, 2, 2, 25), rec(0x012C, {0}), black_box}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(c.bits.size()), c.bits.data());
        ASSERT_NE(mf, 0u);
        BitmapCanvas canvas(30, 30);
        SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
        const int objects = gdi_object_count();
        EXPECT_TRUE(PlayMetaFile(canvas.dc, mf));
        EXPECT_EQ(gdi_object_count(), objects);
        EXPECT_EQ(GetPixel(canvas.dc, 15, 15) == RGB(0, 0, 0), c.box_drawn);
        EXPECT_EQ(GetPixel(canvas.dc, 7, 1) == RGB(0, 0, 0), c.dib_drawn);
        EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH), GetStockObject(BLACK_BRUSH));
        DeleteMetaFile(mf);
    }
    // Bits without a metafile header are not played.
    BitmapCanvas canvas(4, 4);
    EXPECT_FALSE(PlayMetaFile(canvas.dc, 0));
    std::vector<std::uint8_t> bits = metafile_bits({});
    const HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
    EXPECT_FALSE(PlayMetaFile(0, mf));
    DeleteMetaFile(mf);
}

}  // namespace

namespace {

// ---- Records as the format lays them out ------------------------------------------------------

// The words of a metafile after its header.
std::vector<int> records_of(HMETAFILE mf) {
    constexpr std::size_t wmf_header_bytes = 18;
    const std::vector<std::uint8_t> b = bits_of(mf);
    std::vector<int> words;
    for (std::size_t i = wmf_header_bytes; i + 1 < b.size(); i += 2) words.push_back(b[i] | b[i + 1] << 8);
    return words;
}

// The records one after another, closed by META_EOF.
std::vector<int> records(const std::vector<std::vector<int>>& list) {
    std::vector<int> out;
    for (const auto& r : list) out.insert(out.end(), r.begin(), r.end());
    out.insert(out.end(), {3, 0, 0});
    return out;
}

// Bytes as words, the last one padded with 0.
std::vector<int> words_of(const std::vector<BYTE>& bytes) {
    std::vector<int> out;
    for (std::size_t i = 0; i < bytes.size(); i += 2) out.push_back(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0));
    return out;
}

int slots_of(HMETAFILE mf) {
    const std::vector<std::uint8_t> b = bits_of(mf);
    return b[10] | b[11] << 8;
}

// META_CREATEPENINDIRECT of a solid pen: style, width x, width y, colour.
std::vector<int> solid_pen(COLORREF c, int width = 1) {
    return rec(0x02FA, {PS_SOLID, width, 0, static_cast<int>(c & 0xFFFF), static_cast<int>(c >> 16)});
}

TEST(GdiMetafile, DeletingAnObjectRecordsItsDeletionInEveryMetafileThatUsesIt) {
    const HDC still = CreateMetaFileA(nullptr), before = CreateMetaFileA(nullptr), never = CreateMetaFileA(nullptr);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    SelectObject(still, pen);  // still selected when deleted
    SelectObject(before, GetStockObject(BLACK_PEN));
    SelectObject(before, pen);
    SelectObject(before, GetStockObject(BLACK_PEN));  // selected and selected out again (a stock pen: width 0)
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    // The freed slot is the next object's.
    const HPEN next = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    SelectObject(still, next);
    SelectObject(still, GetStockObject(BLACK_PEN));
    DeleteObject(next);
    const HMETAFILE a = CloseMetaFile(still), b = CloseMetaFile(before), c = CloseMetaFile(never);
    const std::vector<int> select0 = rec(0x012D, {0}), select1 = rec(0x012D, {1}), delete0 = rec(0x01F0, {0});
    EXPECT_EQ(records_of(a), records({solid_pen(RGB(1, 2, 3)), select0, delete0, solid_pen(RGB(4, 5, 6)), select0,
                                      solid_pen(0, 0), select1, delete0}));
    EXPECT_EQ(records_of(b), records({solid_pen(0, 0), select0, solid_pen(RGB(1, 2, 3)), select1, select0, rec(0x01F0, {1})}));
    EXPECT_EQ(records_of(c), records({}));
    EXPECT_EQ(slots_of(a), 2);
    for (HMETAFILE h : {a, b, c}) DeleteMetaFile(h);

    // A DC that draws keeps what is selected into it: deleting it there fails.
    BitmapCanvas canvas(4, 4);
    const HPEN held = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    SelectObject(canvas.dc, held);
    EXPECT_FALSE(DeleteObject(held));
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(held));
}

TEST(GdiMetafile, APictureThatDeletesItsSelectedPenPlaysAsDrawn) {
    // Deleting the selected pen and drawing on with it, as the framework's recording does with its
    // export font: the copy draws what the calls draw on a DC that keeps the pen.
    expect_played_as_drawn(
        [](HDC dc) {
            const HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
            const HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, 2, 2, nullptr);
            LineTo(dc, 30, 20);
            SelectObject(dc, old);
            DeleteObject(pen);
            Rectangle(dc, 5, 10, 25, 18);
        },
        32, 24);
    BitmapCanvas played(32, 24);
    const int objects = gdi_object_count();
    const HDC dc = CreateMetaFileA(nullptr);
    const HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    SelectObject(dc, pen);
    LineTo(dc, 30, 20);
    EXPECT_TRUE(DeleteObject(pen));
    LineTo(dc, 0, 20);
    const HMETAFILE mf = CloseMetaFile(dc);
    EXPECT_EQ(gdi_object_count(), objects);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(gdi_object_count(), objects);
    EXPECT_EQ(played.at(15, 20), RGB(200, 0, 0));  // the line after the deletion is drawn with the pen
    DeleteMetaFile(mf);
}

// A 1-bit DIB of 8 x 8 pixels (40-byte header, colour table black and white, bottom-up rows of
// 32 bits) whose row y has the bits of pattern[y], as a BS_PATTERN brush's record holds it.
std::vector<BYTE> mono_pattern_dib(const BYTE (&pattern)[8]) {
    std::vector<BYTE> v(40 + 8 + 8 * 4, 0);
    put32(v, 0, 40);
    put32(v, 4, 8);
    put32(v, 8, 8);
    put16(v, 12, 1);   // planes
    put16(v, 14, 1);   // bits per pixel
    put32(v, 20, 32);  // image size
    v[44] = v[45] = v[46] = 0xFF;  // entry 1: white
    for (int y = 0; y < 8; ++y) v[48 + 4 * (7 - y)] = pattern[y];
    return v;
}

TEST(GdiMetafile, PatternBrushesTravelWithTheirBits) {
    static constexpr BYTE kStripes[8] = {0xF0, 0xF0, 0x0F, 0x0F, 0xAA, 0x55, 0xFF, 0x00};
    // A monochrome bitmap's brush is BS_PATTERN with the bitmap's bits; it draws in the text and
    // background colours wherever it is played.
    std::vector<BYTE> rows(16, 0);
    for (int y = 0; y < 8; ++y) rows[2 * y] = kStripes[y];  // rows of 16 bits
    const HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows.data());
    const HBRUSH pattern = CreatePatternBrush(mono);
    // A DIB pattern brush goes with the DIB it was made from.
    const std::vector<BYTE> dib = make_dib({.width = 8, .height = 8, .bits = 4,
                                             .table = {RGB(0, 0, 0), RGB(0, 150, 0), RGB(250, 200, 0)},
                                             .colour = [](int x, int y) {
                                                 return (x + y) % 3 == 0 ? RGB(0, 150, 0) : x > y ? RGB(250, 200, 0) : RGB(0, 0, 0);
                                             }});
    const HBRUSH dib_brush = CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS);
    ASSERT_NE(dib_brush, 0u);
    auto draw = [&](HDC dc) {
        SetTextColor(dc, RGB(220, 0, 0));
        SetBkColor(dc, RGB(0, 0, 230));
        const HGDIOBJ old = SelectObject(dc, pattern);
        Rectangle(dc, 0, 0, 20, 20);
        SelectObject(dc, dib_brush);
        Rectangle(dc, 20, 0, 40, 20);
        SelectObject(dc, old);
    };
    const HMETAFILE mf = record(draw);
    std::vector<int> pattern_params = {3, 0};  // BS_PATTERN, DIB_RGB_COLORS
    const std::vector<int> mono_words = words_of(mono_pattern_dib(kStripes));
    pattern_params.insert(pattern_params.end(), mono_words.begin(), mono_words.end());
    std::vector<int> dib_params = {5, 0};  // BS_DIBPATTERN, DIB_RGB_COLORS
    const std::vector<int> dib_words = words_of(dib);
    dib_params.insert(dib_params.end(), dib_words.begin(), dib_words.end());
    EXPECT_EQ(records_of(mf), records({rec(0x0209, {0xDC, 0}), rec(0x0201, {0, 0xE6}), rec(0x0142, pattern_params),
                                       rec(0x012D, {0}), rec(0x041B, {20, 20, 0, 0}), rec(0x0142, dib_params),
                                       rec(0x012D, {1}), rec(0x041B, {20, 40, 0, 20}),
                                       rec(0x02FC, {BS_SOLID, 0xFFFF, 0xFF, 0}), rec(0x012D, {2})}));
    BitmapCanvas direct(40, 20), played(40, 20);
    draw(direct.dc);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(pixels_of(played), pixels_of(direct));
    EXPECT_GT(played.count(RGB(220, 0, 0), 1, 1, 19, 19), 50);   // the 0 bits in the text colour
    EXPECT_GT(played.count(RGB(0, 0, 230), 1, 1, 19, 19), 50);   // the 1 bits in the background colour
    EXPECT_GT(played.count(RGB(250, 200, 0), 21, 1, 39, 19), 50);  // the DIB in its own colours
    DeleteMetaFile(mf);
    DeleteObject(pattern);
    DeleteObject(dib_brush);
    DeleteObject(mono);
}

TEST(GdiMetafile, ClippingRegionsAreRecordedAndPlayed) {
    // Two boxes side by side, the right one split in two bands.
    const HRGN region = CreateRectRgn(2, 2, 12, 20);
    const HRGN right = CreateRectRgn(14, 2, 30, 8);
    const HRGN lower = CreateRectRgn(14, 12, 30, 20);
    CombineRgn(region, region, right, RGN_OR);
    CombineRgn(region, region, lower, RGN_OR);
    auto draw = [&](HDC dc) {
        SelectClipRgn(dc, region);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Rectangle(dc, 0, 0, 32, 24);
    };
    const HMETAFILE mf = record(draw);
    // The region object: next in chain, type 6, object count (32 bits), size in bytes, scans, the
    // most pairs in a scan, the box, then each scan: x count, top, bottom, pairs, x count again.
    const std::vector<int> scans = {4, 2, 8, 2, 12, 14, 30, 4,  //
                                    2, 8, 12, 2, 12, 2,         //
                                    4, 12, 20, 2, 12, 14, 30, 4};
    std::vector<int> region_object = {0, 6, 0, 0, static_cast<int>(2 * (11 + scans.size())), 3, 2, 2, 2, 30, 20};
    region_object.insert(region_object.end(), scans.begin(), scans.end());
    EXPECT_EQ(records_of(mf), records({rec(0x06FF, region_object), rec(0x012C, {0}), rec(0x01F0, {0}),
                                       rec(0x02FC, {BS_SOLID, 0, 0, 0}), rec(0x012D, {0}), rec(0x041B, {24, 32, 0, 0})}));
    EXPECT_EQ(slots_of(mf), 1);
    BitmapCanvas direct(32, 24), played(32, 24);
    draw(direct.dc);
    const int objects = gdi_object_count();
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(gdi_object_count(), objects);
    EXPECT_EQ(pixels_of(played), pixels_of(direct));
    EXPECT_EQ(played.at(13, 5), RGB(255, 255, 255));  // between the boxes
    EXPECT_EQ(played.at(20, 10), RGB(255, 255, 255));  // between the bands
    EXPECT_EQ(played.count(RGB(0, 0, 0)), 10 * 18 + 16 * 6 + 16 * 8);
    RECT clip{};
    GetClipBox(played.dc, &clip);
    EXPECT_EQ(clip.right, 32);  // the player gives the DC its clipping back
    DeleteMetaFile(mf);
    for (HRGN r : {region, right, lower}) DeleteObject(r);
}

TEST(GdiMetafile, BitsFromOutsideTakeTheirSizeFromTheCount) {
    const std::vector<std::uint8_t> good = metafile_bits({rec(0x041B, {20, 20, 10, 10})});
    struct Case {
        const char* what;
        int size_words;  // what the header says
    } cases[] = {{"size as given", static_cast<int>(good.size() / 2)}, {"doubled", static_cast<int>(good.size())}, {"zero", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bits = good;
        bits[6] = static_cast<std::uint8_t>(c.size_words);
        bits[7] = static_cast<std::uint8_t>(c.size_words >> 8);
        const HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
        ASSERT_NE(mf, 0u);
        EXPECT_EQ(bits_of(mf), good);
        DeleteMetaFile(mf);
    }
    std::vector<std::uint8_t> odd = good;
    odd.push_back(0);
    EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(odd.size()), odd.data()), 0u);
    EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(good.size() - 1), good.data()), 0u);
}

}  // namespace
