// The cache of played pictures: a metafile played into a window or memory DC is kept as the pixels
// its play leaves, and the next play of the same bits in the same DC state puts those pixels down
// instead of drawing every record again (the main window plays its pictures on every redraw).
//
// Every record the cache takes combines its colour with the destination bit by bit (fills, lines,
// raster operations, one-bit text), so the result at a pixel over any destination d follows from
// its results over black (a) and over white (b): a ^ (d & (a ^ b)). A third play over a mixed
// colour checks that. A metafile that does not follow it, draws outside its viewport rectangle or
// holds any other record (flood fills, regions, palettes, bitmaps, patterns) is always played
// record by record; so is any play into a printer page, a metafile DC or a monochrome bitmap.
#include <algorithm>
#include <list>
#include <optional>

#include "platform/gdi/metafile_record.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace gdi {

namespace {

using namespace wmf;

// The pixels kept around the viewport rectangle: text may run on past a picture's side.
constexpr long long kMargin = 32;
constexpr long long kMaxPixels = 1ll << 20;       // larger plays are not kept
constexpr std::size_t kMaxBits = 1u << 20;        // nor larger metafiles
constexpr std::size_t kEntries = 8;               // plays kept, the most recently used first
constexpr std::uint32_t kProbe = 0x5AC33C;        // the destination of the checking play

// Records whose effect on a pixel is a bitwise function of the destination pixel alone.
bool bitwise_record(std::uint16_t function, const RecordParams& p) {
    switch (function) {
        case META_CREATEBRUSHINDIRECT: return p.words >= 1 && (p.u(0) == BS_SOLID || p.u(0) == BS_NULL);
        case META_SAVEDC:
        case META_RESTOREDC:
        case META_SETBKMODE:
        case META_SETMAPMODE:
        case META_SETROP2:
        case META_SETRELABS:
        case META_SETPOLYFILLMODE:
        case META_SETSTRETCHBLTMODE:
        case META_SETTEXTCHAREXTRA:
        case META_SETTEXTJUSTIFICATION:
        case META_SETTEXTALIGN:
        case META_SETBKCOLOR:
        case META_SETTEXTCOLOR:
        case META_SETMAPPERFLAGS:
        case META_SELECTOBJECT:
        case META_DELETEOBJECT:
        case META_CREATEPENINDIRECT:
        case META_CREATEFONTINDIRECT:
        case META_SETWINDOWORG:
        case META_SETWINDOWEXT:
        case META_SETVIEWPORTORG:
        case META_SETVIEWPORTEXT:
        case META_OFFSETWINDOWORG:
        case META_OFFSETVIEWPORTORG:
        case META_SCALEWINDOWEXT:
        case META_SCALEVIEWPORTEXT:
        case META_EXCLUDECLIPRECT:
        case META_INTERSECTCLIPRECT:
        case META_MOVETO:
        case META_LINETO:
        case META_POLYGON:
        case META_POLYLINE:
        case META_POLYPOLYGON:
        case META_RECTANGLE:
        case META_ROUNDRECT:
        case META_ELLIPSE:
        case META_ARC:
        case META_PIE:
        case META_CHORD:
        case META_SETPIXEL:
        case META_PATBLT:
        case META_TEXTOUT:
        case META_EXTTEXTOUT: return true;
        default: return false;
    }
}

bool bitwise_bits(const std::vector<std::uint8_t>& bits) {
    std::size_t at = kHeaderBytes;
    while (bits.size() - at >= 2 * static_cast<std::size_t>(kRecordMinWords)) {
        const RecordParams r{bits.data() + at, kRecordMinWords};
        const std::uint32_t words = r.dw(0);
        const std::uint16_t function = r.u(2);
        if (words < static_cast<std::uint32_t>(kRecordMinWords) || words > (bits.size() - at) / 2) return true;
        if (function == META_EOF) return true;
        if (!bitwise_record(function, RecordParams{bits.data() + at + 2 * kRecordMinWords, words - kRecordMinWords}))
            return false;
        at += 2 * static_cast<std::size_t>(words);
    }
    return true;
}

// What a play depends on besides the bits: the DC's state (its clip only cuts what is put down),
// its mapper flags and its resolution.
struct PlayState {
    DcState state;  // clip and bitmap left empty
    DWORD mapper_flags = 0;
    int dpi_x = 0, dpi_y = 0;
};

PlayState play_state(const DcObj& dc) {
    const DeviceCaps caps = device_caps(dc);
    PlayState s{dc.state, dc.mapper_flags, caps.dpi_x, caps.dpi_y};
    s.state.clip.reset();
    s.state.bitmap = 0;
    return s;
}

bool same_point(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
bool same_size(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

bool same(const PlayState& x, const PlayState& y) {
    const DcState& a = x.state;
    const DcState& b = y.state;
    return x.mapper_flags == y.mapper_flags && x.dpi_x == y.dpi_x && x.dpi_y == y.dpi_y && a.pen == b.pen &&
           a.brush == b.brush && a.font == b.font && a.palette == b.palette && a.rop2 == b.rop2 &&
           a.bk_mode == b.bk_mode && a.bk_colour == b.bk_colour && a.text_colour == b.text_colour &&
           a.poly_fill_mode == b.poly_fill_mode && a.stretch_mode == b.stretch_mode && a.text_align == b.text_align &&
           a.map_mode == b.map_mode && same_point(a.window_org, b.window_org) && same_size(a.window_ext, b.window_ext) &&
           same_point(a.viewport_org, b.viewport_org) && same_size(a.viewport_ext, b.viewport_ext) &&
           same_point(a.position, b.position) && same_point(a.brush_org, b.brush_org);
}

struct Entry {
    std::vector<std::uint8_t> bits;
    PlayState key;
    bool usable = false;          // false: the bits are played record by record
    RECT box{};                   // device rectangle of the pixels the play changes
    Surface on_black;             // a: the play over black
    Surface mask;                 // a ^ b: the bits the destination shows through
    bool opaque = false;          // the mask is 0 all over
};

std::list<Entry>& cache() {
    static std::list<Entry> entries;
    return entries;
}

// The DC's state allows keeping its plays: a window or colour memory DC that records nothing,
// drawing with a solid brush of a fixed colour, the default palette and a scaled mapping (the
// viewport rectangle bounds the picture).
bool cacheable_dc(HDC handle, DcObj& dc) {
    if (dc.kind != DcKind::Window && dc.kind != DcKind::Memory) return false;
    if (recording_metafile(handle)) return false;
    bool mono = false;
    if (!target_surface(dc, &mono) || mono) return false;
    if (dc.state.map_mode != MM_ANISOTROPIC && dc.state.map_mode != MM_ISOTROPIC) return false;
    if (dc.state.palette != stock_object(DEFAULT_PALETTE)) return false;
    const BrushObj* brush = find<BrushObj>(dc.state.brush);
    return brush && (brush->style == BS_SOLID || brush->style == BS_NULL) && brush->sys_colour < 0;
}

// The viewport rectangle with a margin of a half of its larger side and more; empty when too large.
std::optional<RECT> play_box(const DcState& s) {
    long long x0 = std::min<long long>(s.viewport_org.x, 0ll + s.viewport_org.x + s.viewport_ext.cx);
    long long x1 = std::max<long long>(s.viewport_org.x, 0ll + s.viewport_org.x + s.viewport_ext.cx);
    long long y0 = std::min<long long>(s.viewport_org.y, 0ll + s.viewport_org.y + s.viewport_ext.cy);
    long long y1 = std::max<long long>(s.viewport_org.y, 0ll + s.viewport_org.y + s.viewport_ext.cy);
    const long long margin = kMargin + std::max(x1 - x0, y1 - y0) / 2;
    x0 -= margin, y0 -= margin, x1 += margin, y1 += margin;
    const long long w = x1 - x0, h = y1 - y0;
    if (w * h > kMaxPixels || x0 < -kMaxBitmapSide || y0 < -kMaxBitmapSide || x1 > kMaxBitmapSide ||
        y1 > kMaxBitmapSide)
        return std::nullopt;
    return RECT{static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x1), static_cast<LONG>(y1)};
}

// The pixels the bits leave on a bitmap of the box filled with the background, played in the
// given state with the box's corner as device (0, 0).
Surface play_over(HDC like, const PlayState& key, const std::vector<std::uint8_t>& bits, const RECT& box,
                  std::uint32_t background) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    const HDC mem = CreateCompatibleDC(like);
    const HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    Surface out;
    if (mem && bitmap) {
        SelectObject(mem, bitmap);
        SelectObject(mem, key.state.pen);
        SelectObject(mem, key.state.brush);
        SelectObject(mem, key.state.font);
        if (BitmapObj* b = find<BitmapObj>(bitmap)) b->surface.fill(background);
        if (DcObj* m = find_dc(mem)) {
            DcState& s = m->state;
            const DcState& from = key.state;
            s.rop2 = from.rop2;
            s.bk_mode = from.bk_mode;
            s.bk_colour = from.bk_colour;
            s.text_colour = from.text_colour;
            s.poly_fill_mode = from.poly_fill_mode;
            s.stretch_mode = from.stretch_mode;
            s.text_align = from.text_align;
            s.map_mode = from.map_mode;
            s.window_org = from.window_org;
            s.window_ext = from.window_ext;
            s.viewport_org = {from.viewport_org.x - box.left, from.viewport_org.y - box.top};
            s.viewport_ext = from.viewport_ext;
            s.position = from.position;
            s.brush_org = {from.brush_org.x - box.left, from.brush_org.y - box.top};
            m->mapper_flags = key.mapper_flags;
        }
        play_metafile_bits(mem, bits);
        if (const BitmapObj* b = find<BitmapObj>(bitmap)) out = b->surface;
    }
    if (mem) DeleteDC(mem);
    if (bitmap) DeleteObject(bitmap);
    return out;
}

Entry make_entry(HDC like, const PlayState& key, const std::vector<std::uint8_t>& bits) {
    Entry e;
    e.bits = bits;
    e.key = key;
    const std::optional<RECT> box = play_box(key.state);
    if (!box || bits.size() > kMaxBits || !bitwise_bits(bits)) return e;
    e.box = *box;
    const Surface a = play_over(like, key, bits, e.box, 0);
    const Surface b = play_over(like, key, bits, e.box, 0xFFFFFF);
    const Surface c = play_over(like, key, bits, e.box, kProbe);
    const int w = e.box.right - e.box.left, h = e.box.bottom - e.box.top;
    if (a.width() != w || a.height() != h || b.width() != w || b.height() != h || c.width() != w || c.height() != h)
        return e;
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    bool opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t pa = a.row(y)[x], m = pa ^ b.row(y)[x];
            if ((pa ^ (kProbe & m)) != c.row(y)[x]) return e;  // not a bitwise play
            if (pa == 0 && m == 0xFFFFFF) continue;  // left alone
            // A change at the edge may go on beyond the box.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return e;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        }
    // Only the changed part is kept.
    x0 = std::min(x0, x1), y0 = std::min(y0, y1);
    Surface kept_a(x1 - x0, y1 - y0, 0), kept_mask(x1 - x0, y1 - y0, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t m = a.row(y)[x] ^ b.row(y)[x];
            kept_a.row(y - y0)[x - x0] = a.row(y)[x];
            kept_mask.row(y - y0)[x - x0] = m;
            opaque = opaque && m == 0;
        }
    e.usable = true;
    e.box = {e.box.left + x0, e.box.top + y0, e.box.left + x1, e.box.top + y1};
    e.on_black = std::move(kept_a);
    e.mask = std::move(kept_mask);
    e.opaque = opaque;
    return e;
}

void put_down(DcObj& dc, const Entry& e) {
    if (e.box.left >= e.box.right || e.box.top >= e.box.bottom) return;
    Painter painter(dc);
    const Region area = Region::rect(e.box.left, e.box.top, e.box.right, e.box.bottom);
    const int dx = -e.box.left, dy = -e.box.top;
    if (e.opaque) {
        painter.copy(area, e.on_black, dx, dy);
        return;
    }
    painter.overlay(area, e.on_black, e.mask, dx, dy);
}

}  // namespace

bool play_metafile_cached(HDC handle, const std::vector<std::uint8_t>& bits) {
    DcObj* dc = find_dc(handle);
    if (!dc || !cacheable_dc(handle, *dc)) return false;
    const PlayState key = play_state(*dc);
    std::list<Entry>& entries = cache();
    auto hit = std::find_if(entries.begin(), entries.end(),
                            [&](const Entry& e) { return same(e.key, key) && e.bits == bits; });
    if (hit != entries.end()) {
        entries.splice(entries.begin(), entries, hit);
    } else {
        // Made before it is looked up again: the plays add objects, which may move the DC.
        Entry made = make_entry(handle, key, bits);
        entries.push_front(std::move(made));
        if (entries.size() > kEntries) entries.pop_back();
        dc = find_dc(handle);
        if (!dc) return false;
    }
    const Entry& e = entries.front();
    if (!e.usable) return false;
    put_down(*dc, e);
    return true;
}

}  // namespace gdi
