// Played pictures kept as pixels: a metafile played again into a DC in the same state leaves the
// pixels a record-by-record play leaves, over any destination, under a clip, in a changed state, and
// when the metafile does more than the kept form can hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/kernel/kernel.h"
#include "tests/platform/gdi_canvas.h"

namespace {

constexpr int kW = 160, kH = 90;

// A destination that differs at every pixel, so that raster operations and transparent gaps show.
void paint_pattern(HDC dc) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) SetPixelV(dc, x, y, RGB(x * 7 % 256, y * 5 % 256, (x ^ y) * 3 % 256));
}

HMETAFILE record(const std::function<void(HDC)>& draw) {
    const HDC mf = CreateMetaFileA(nullptr);
    SetWindowOrgEx(mf, 0, 0, nullptr);
    SetWindowExtEx(mf, 100, 50, nullptr);
    draw(mf);
    return CloseMetaFile(mf);
}

// Lines, fills and raster operations, opaque and transparent text, and a line that runs on past the
// picture's side.
void shapes(HDC dc) {
    const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    const HPEN thick = CreatePen(PS_SOLID, 3, RGB(0, 90, 0));
    const HGDIOBJ old_brush = SelectObject(dc, yellow);
    const HGDIOBJ old_pen = SelectObject(dc, thick);
    Rectangle(dc, 2, 2, 40, 30);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, 45, 5, 95, 45);
    SetROP2(dc, R2_XORPEN);
    Rectangle(dc, 20, 10, 70, 40);
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, 0, 48, nullptr);
    LineTo(dc, 160, 48);
    SetROP2(dc, R2_COPYPEN);
    SetTextColor(dc, RGB(200, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 4, 32, "Transparent text", 16);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 128));
    TextOutA(dc, 50, 20, "Opaque", 6);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(thick);
    DeleteObject(yellow);
}

// What the DC brings: its brush, pen, text colour and raster operation.
void inherited(HDC dc) {
    Rectangle(dc, 10, 10, 90, 40);
    TextOutA(dc, 12, 12, "Inherited", 9);
}

// A hatch (aligned to the device, not to the picture): played record by record each time.
void hatched(HDC dc) {
    const HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0));
    const HGDIOBJ old = SelectObject(dc, hatch);
    Rectangle(dc, 5, 5, 95, 45);
    SelectObject(dc, old);
    DeleteObject(hatch);
}

void play_into(HDC dc, HMETAFILE metafile, int x, int y) {
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, x, y, nullptr);
    SetViewportExtEx(dc, 101, 51, nullptr);
    PlayMetaFile(dc, metafile);
    RestoreDC(dc, saved);
}

void watch_nothing(void*, std::uint16_t, const std::uint8_t*, std::size_t) {}

using Prepare = std::function<void(HDC)>;

// The pixels of a play onto the pattern after the setup; `direct` plays record by record (a
// watcher of the player turns the kept pictures off).
std::vector<std::uint32_t> played(HMETAFILE metafile, int x, int y, const Prepare& setup, bool direct) {
    BitmapCanvas canvas(kW, kH);
    paint_pattern(canvas.dc);
    if (setup) setup(canvas.dc);
    if (direct) gdi::metafile_watch_playing(watch_nothing, nullptr);
    play_into(canvas.dc, metafile, x, y);
    if (direct) gdi::metafile_watch_playing(nullptr, nullptr);
    return gdi_bitmap_surface(canvas.bitmap)->pixels();
}

// Plays the metafile three times (the first keeps it, the others put the kept pixels down) and
// compares each with the record-by-record play.
void expect_same_as_direct(HMETAFILE metafile, int x, int y, const Prepare& setup = {}) {
    const std::vector<std::uint32_t> want = played(metafile, x, y, setup, true);
    for (int round = 0; round < 3; ++round) EXPECT_EQ(played(metafile, x, y, setup, false), want) << "round " << round;
}

TEST(MetafileCache, PlaysAgainAsTheRecordsDo) {
    struct Case {
        const char* name;
        void (*draw)(HDC);
        Prepare setup;
    };
    const Prepare red_on_green = [](HDC dc) {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, RGB(0, 255, 0));
        SetROP2(dc, R2_MASKPEN);
    };
    const Prepare clipped = [](HDC dc) { IntersectClipRect(dc, 30, 20, 90, 60); };
    const std::vector<Case> cases = {
        {"shapes", shapes, {}},
        {"shapes, clipped", shapes, clipped},
        {"inherited", inherited, {}},
        {"inherited, red on green", inherited, red_on_green},
        {"hatched", hatched, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HMETAFILE metafile = record(c.draw);
        ASSERT_TRUE(metafile);
        for (const POINT at : {POINT{0, 0}, POINT{30, 25}, POINT{-20, 50}}) {
            SCOPED_TRACE(at.x);
            expect_same_as_direct(metafile, at.x, at.y, c.setup);
        }
        DeleteMetaFile(metafile);
    }
}

TEST(MetafileCache, FollowsTheDcStateAndTheBits) {
    const HMETAFILE metafile = record(inherited);
    ASSERT_TRUE(metafile);
    // Plays in one state, then in another: the second is not the kept first.
    for (const COLORREF colour : {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0)}) {
        const Prepare setup = [colour](HDC dc) { SetTextColor(dc, colour); };
        expect_same_as_direct(metafile, 10, 10, setup);
    }
    // The text of the block changed in place: the next play shows the new text.
    const auto size = GlobalSize(metafile);
    auto* bits = static_cast<char*>(GlobalLock(metafile));
    ASSERT_TRUE(bits);
    char* text = static_cast<char*>(std::memchr(bits, 'I', size));
    ASSERT_TRUE(text);
    const std::vector<std::uint32_t> before = played(metafile, 10, 10, {}, false);
    std::memcpy(text, "Different", 9);
    GlobalUnlock(metafile);
    const std::vector<std::uint32_t> after = played(metafile, 10, 10, {}, false);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, played(metafile, 10, 10, {}, true));
    DeleteMetaFile(metafile);
}

}  // namespace
