// The metafile player (see metafile.h): every record is checked against the bits before its call
// is made, since metafiles come from files, resources and the clipboard.
//
// Checks: a record has at least its 3 words and ends inside the bits (the rest of the bits is
// unreadable otherwise, so playing stops there); every count fits the record's parameters; object
// slots lie below the header's object count; saved states are restored only down to the first one
// the metafile made; embedded DIBs pass gdi_dib_check; a region's scans fit its record and their
// counts agree. A record that fails its check is skipped (a create record still takes its slot).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/metafile.h"
#include "platform/gdi/metafile_format.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/memory.h"

namespace gdi {

namespace {

using namespace wmf;

// A slot that holds an object the player does not make (palettes, bitmaps of old pattern
// brushes, malformed regions): it keeps the numbering of later slots right and is never selected.
constexpr HGDIOBJ kPlaceholder = 0xFFFFFFFF;

using Params = RecordParams;

class Player {
public:
    // base: the DC's level saved just before playing.
    Player(HDC dc, int base, std::size_t objects) : dc_(dc), base_(base), objects_(objects, 0) {}
    ~Player() {
        for (HGDIOBJ o : objects_)
            if (o && o != kPlaceholder) DeleteObject(o);
        for (HGDIOBJ o : leftovers_) DeleteObject(o);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void play(std::uint16_t function, const Params& p);

private:
    void add_object(HGDIOBJ object);
    HGDIOBJ object_at(std::size_t index) const {
        return index < objects_.size() && objects_[index] != kPlaceholder ? objects_[index] : 0;
    }
    void delete_object(std::size_t index);
    void restore(int level);
    void points(std::uint16_t function, const Params& p);
    void poly_polygon(const Params& p);
    void text_out(const Params& p);
    void ext_text_out(const Params& p);
    // A DIB transfer; dib_at is the first parameter word of the DIB.
    void dib_blit(const Params& p, std::size_t dib_at, DWORD rop, int x, int y, int w, int h, int xs, int ys, int ws,
                  int hs);
    void stretch_dib(const Params& p);
    void pattern_brush(const Params& p);
    void create_region(const Params& p);

    HDC dc_;
    int base_;
    std::vector<HGDIOBJ> objects_;
    std::vector<HGDIOBJ> leftovers_;  // deleted by the metafile while still selected somewhere
    int depth_ = 0;                   // saved states the metafile made
};

void Player::add_object(HGDIOBJ object) {
    auto free = std::find(objects_.begin(), objects_.end(), HGDIOBJ{0});
    if (free == objects_.end()) {
        if (object && object != kPlaceholder) DeleteObject(object);
        return;
    }
    *free = object ? object : kPlaceholder;
}

void Player::delete_object(std::size_t index) {
    if (index >= objects_.size() || !objects_[index]) return;
    const HGDIOBJ o = objects_[index];
    objects_[index] = 0;
    if (o != kPlaceholder && !DeleteObject(o)) leftovers_.push_back(o);
}

void Player::restore(int level) {
    if (level < 0 && -level <= depth_) {
        if (RestoreDC(dc_, level)) depth_ += level;
    } else if (level > 0 && level <= depth_) {
        // Levels count the metafile's own saves; its first is the one above the player's.
        if (RestoreDC(dc_, base_ + level)) depth_ = level - 1;
    }
}

void Player::points(std::uint16_t function, const Params& p) {
    if (p.words < 1) return;
    const std::size_t n = p.u(0);
    if (1 + 2 * n > p.words) return;
    std::vector<POINT> pts(n);
    for (std::size_t i = 0; i < n; ++i) pts[i] = {p.s(1 + 2 * i), p.s(2 + 2 * i)};
    if (function == META_POLYGON)
        Polygon(dc_, pts.data(), static_cast<int>(n));
    else
        Polyline(dc_, pts.data(), static_cast<int>(n));
}

void Player::poly_polygon(const Params& p) {
    if (p.words < 1) return;
    const std::size_t polygons = p.u(0);
    if (polygons == 0 || 1 + polygons > p.words) return;
    std::vector<int> counts(polygons);
    std::size_t total = 0;
    for (std::size_t i = 0; i < polygons; ++i) total += counts[i] = p.u(1 + i);
    const std::size_t first = 1 + polygons;
    if (first + 2 * total > p.words) return;
    std::vector<POINT> pts(total);
    for (std::size_t i = 0; i < total; ++i) pts[i] = {p.s(first + 2 * i), p.s(first + 2 * i + 1)};
    PolyPolygon(dc_, pts.data(), counts.data(), static_cast<int>(polygons));
}

void Player::text_out(const Params& p) {
    TextRecord t;
    if (read_text_out(p, t)) TextOutA(dc_, t.x, t.y, t.text, static_cast<int>(t.length));
}

void Player::ext_text_out(const Params& p) {
    TextRecord t;
    if (!read_ext_text_out(p, t)) return;
    const RECT rect{t.left, t.top, t.right, t.bottom};
    ExtTextOutA(dc_, t.x, t.y, t.options, t.has_rect ? &rect : nullptr, t.text, static_cast<UINT>(t.length),
                t.dx.empty() ? nullptr : t.dx.data());
}

// A memory bitmap holding the pixels: monochrome for a 1-bit DIB of black and white (so that it
// draws in the DC's text and background colours, as a pattern from a monochrome bitmap does),
// else 32-bit.
HBITMAP bitmap_of(const std::uint8_t* dib, const DibLayout& layout) {
    Surface pixels = dib_to_surface(dib, layout);
    bool mono = layout.bits == 1 && layout.colours == 2;
    if (mono) {
        for (std::uint32_t c : pixels.pixels()) mono = mono && (c == 0 || c == 0xFFFFFF);
    }
    const HBITMAP bitmap = CreateBitmap(layout.width, layout.height, 1, mono ? 1 : 32, nullptr);
    if (BitmapObj* b = find<BitmapObj>(bitmap)) b->surface = std::move(pixels);
    return bitmap;
}

void Player::dib_blit(const Params& p, std::size_t dib_at, DWORD rop, int x, int y, int w, int h, int xs, int ys,
                      int ws, int hs) {
    const std::uint8_t* dib = p.at(std::min(dib_at, p.words));
    DibLayout layout{};
    if (!gdi_dib_check(dib, p.bytes_from(dib_at), true, &layout)) return;
    const HBITMAP bitmap = bitmap_of(dib, layout);
    const HDC memory = CreateCompatibleDC(dc_);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    StretchBlt(dc_, x, y, w, h, memory, xs, ys, ws, hs, rop);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// META_STRETCHDIB is StretchDIBits again, so that the DIB draws in its own colours (a 1-bit DIB
// made into a monochrome bitmap would take the DC's text and background colours instead).
void Player::stretch_dib(const Params& p) {
    constexpr std::size_t kDibAt = 11;
    DibLayout layout{};
    if (!gdi_dib_check(p.at(kDibAt), p.bytes_from(kDibAt), true, &layout)) return;
    const std::uint8_t* dib = p.at(kDibAt);
    StretchDIBits(dc_, p.s(10), p.s(9), p.s(8), p.s(7), p.s(6), p.s(5), p.s(4), p.s(3), dib + layout.bits_offset,
                  reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, p.dw(0));
}

// A monochrome bitmap of a 1-bit DIB's bits, whatever its colour table: the pattern of a
// BS_PATTERN brush, whose 0 bits take the text colour and 1 bits the background colour.
HBITMAP mono_bitmap_of(const std::uint8_t* dib, const DibLayout& layout) {
    const HBITMAP bitmap = CreateBitmap(layout.width, layout.height, 1, 1, nullptr);
    BitmapObj* b = find<BitmapObj>(bitmap);
    if (!b) return bitmap;
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* row =
            dib + layout.bits_offset + static_cast<std::size_t>(layout.top_down ? y : layout.height - 1 - y) * layout.row_bytes;
        for (int x = 0; x < layout.width; ++x) b->surface.set(x, y, ((row[x / 8] >> (7 - x % 8)) & 1) ? 0xFFFFFF : 0);
    }
    return bitmap;
}

// META_DIBCREATEPATTERNBRUSH: style, colour usage, the DIB. BS_PATTERN makes the brush of a
// monochrome bitmap; any other style a DIB pattern brush, in the DIB's own colours.
void Player::pattern_brush(const Params& p) {
    constexpr std::size_t kDibAt = 2;
    DibLayout layout{};
    if (p.words <= kDibAt || !gdi_dib_check(p.at(kDibAt), p.bytes_from(kDibAt), true, &layout))
        return add_object(kPlaceholder);
    if (p.u(0) == BS_PATTERN && layout.bits == 1) {
        const HBITMAP bitmap = mono_bitmap_of(p.at(kDibAt), layout);
        add_object(CreatePatternBrush(bitmap));
        DeleteObject(bitmap);
        return;
    }
    // Palette-relative colour tables (usage 1) need the DC's palette: not played, as for
    // META_STRETCHDIB; the slot is kept.
    if (p.u(1) != DIB_RGB_COLORS) return add_object(kPlaceholder);
    add_object(CreateDIBPatternBrushPt(p.at(kDibAt), DIB_RGB_COLORS));
}

// The union of the parts, joined pairwise: rectangles in any order, a file's many scans or
// pairs cost n log n, never n^2.
Region join_all(std::vector<Region> parts) {
    while (parts.size() > 1) {
        std::vector<Region> joined;
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) joined.push_back(parts[i] | parts[i + 1]);
        if (parts.size() % 2) joined.push_back(std::move(parts.back()));
        parts = std::move(joined);
    }
    return parts.empty() ? Region{} : std::move(parts.front());
}

// META_CREATEREGION (see metafile_format.h): the region of its scans. A record whose scans run
// past it or whose counts disagree makes no region: its slot is kept and never selected.
void Player::create_region(const Params& p) {
    if (p.words < kRegionHeaderWords) return add_object(kPlaceholder);
    std::vector<Region> rects;
    std::size_t at = kRegionHeaderWords;
    for (std::size_t scan = 0; scan < p.u(5); ++scan) {
        if (at + kScanFixedWords > p.words) return add_object(kPlaceholder);
        const std::size_t count = p.u(at);
        if (count % 2 != 0 || at + kScanFixedWords + count > p.words || p.u(at + 3 + count) != count)
            return add_object(kPlaceholder);
        const int top = p.s(at + 1), bottom = p.s(at + 2);
        for (std::size_t i = 0; i < count; i += 2) rects.push_back(Region::rect(p.s(at + 3 + i), top, p.s(at + 4 + i), bottom));
        at += kScanFixedWords + count;
    }
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (RegionObj* r = find<RegionObj>(region)) r->region = join_all(std::move(rects));
    add_object(region);
}

LOGFONTA font_of(const Params& p) {
    LOGFONTA lf{};
    std::uint8_t bytes[kFontRecordBytes] = {};
    std::memcpy(bytes, p.bytes, std::min<std::size_t>(sizeof bytes, 2 * p.words));
    auto s16 = [&](int i) { return static_cast<LONG>(static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8)); };
    lf.lfHeight = s16(0);
    lf.lfWidth = s16(1);
    lf.lfEscapement = s16(2);
    lf.lfOrientation = s16(3);
    lf.lfWeight = s16(4);
    lf.lfItalic = bytes[10];
    lf.lfUnderline = bytes[11];
    lf.lfStrikeOut = bytes[12];
    lf.lfCharSet = bytes[13];
    lf.lfOutPrecision = bytes[14];
    lf.lfClipPrecision = bytes[15];
    lf.lfQuality = bytes[16];
    lf.lfPitchAndFamily = bytes[17];
    std::memcpy(lf.lfFaceName, bytes + 18, LF_FACESIZE - 1);  // the last byte stays the terminator
    return lf;
}

void Player::play(std::uint16_t function, const Params& p) {
    // Fixed parameter words each record needs.
    auto need = [&](std::size_t n) { return p.words >= n; };
    switch (function) {
        case META_SETBKMODE: if (need(1)) SetBkMode(dc_, p.u(0)); break;
        case META_SETMAPMODE: if (need(1)) SetMapMode(dc_, p.u(0)); break;
        case META_SETROP2: if (need(1)) SetROP2(dc_, p.u(0)); break;
        case META_SETPOLYFILLMODE: if (need(1)) SetPolyFillMode(dc_, p.u(0)); break;
        case META_SETSTRETCHBLTMODE: if (need(1)) SetStretchBltMode(dc_, p.u(0)); break;
        case META_SETTEXTALIGN: if (need(1)) SetTextAlign(dc_, p.u(0)); break;
        case META_SETBKCOLOR: if (need(2)) SetBkColor(dc_, p.dw(0)); break;
        case META_SETTEXTCOLOR: if (need(2)) SetTextColor(dc_, p.dw(0)); break;
        case META_SETWINDOWORG: if (need(2)) SetWindowOrgEx(dc_, p.s(1), p.s(0), nullptr); break;
        case META_SETWINDOWEXT: if (need(2)) SetWindowExtEx(dc_, p.s(1), p.s(0), nullptr); break;
        case META_SETVIEWPORTORG: if (need(2)) SetViewportOrgEx(dc_, p.s(1), p.s(0), nullptr); break;
        case META_SETVIEWPORTEXT: if (need(2)) SetViewportExtEx(dc_, p.s(1), p.s(0), nullptr); break;
        case META_OFFSETWINDOWORG: if (need(2)) OffsetWindowOrgEx(dc_, p.s(1), p.s(0), nullptr); break;
        case META_OFFSETVIEWPORTORG: if (need(2)) OffsetViewportOrgEx(dc_, p.s(1), p.s(0), nullptr); break;
        case META_SCALEWINDOWEXT:
            if (need(4)) ScaleWindowExtEx(dc_, p.s(3), p.s(2), p.s(1), p.s(0), nullptr);
            break;
        case META_SCALEVIEWPORTEXT:
            if (need(4)) ScaleViewportExtEx(dc_, p.s(3), p.s(2), p.s(1), p.s(0), nullptr);
            break;
        case META_SAVEDC:
            if (SaveDC(dc_)) ++depth_;
            break;
        case META_RESTOREDC: if (need(1)) restore(p.s(0)); break;
        case META_INTERSECTCLIPRECT: if (need(4)) IntersectClipRect(dc_, p.s(3), p.s(2), p.s(1), p.s(0)); break;
        case META_EXCLUDECLIPRECT: if (need(4)) ExcludeClipRect(dc_, p.s(3), p.s(2), p.s(1), p.s(0)); break;
        case META_OFFSETCLIPRGN: if (need(2)) OffsetClipRgn(dc_, p.s(1), p.s(0)); break;
        case META_MOVETO: if (need(2)) MoveToEx(dc_, p.s(1), p.s(0), nullptr); break;
        case META_LINETO: if (need(2)) LineTo(dc_, p.s(1), p.s(0)); break;
        case META_RECTANGLE: if (need(4)) Rectangle(dc_, p.s(3), p.s(2), p.s(1), p.s(0)); break;
        case META_ELLIPSE: if (need(4)) Ellipse(dc_, p.s(3), p.s(2), p.s(1), p.s(0)); break;
        case META_ROUNDRECT:
            if (need(6)) RoundRect(dc_, p.s(5), p.s(4), p.s(3), p.s(2), p.s(1), p.s(0));
            break;
        case META_ARC:
        case META_PIE:
        case META_CHORD: {
            if (!need(8)) break;
            auto* f = function == META_ARC ? Arc : function == META_PIE ? Pie : Chord;
            f(dc_, p.s(7), p.s(6), p.s(5), p.s(4), p.s(3), p.s(2), p.s(1), p.s(0));
            break;
        }
        case META_SETPIXEL: if (need(4)) SetPixelV(dc_, p.s(3), p.s(2), p.dw(0)); break;
        case META_POLYGON:
        case META_POLYLINE: points(function, p); break;
        case META_POLYPOLYGON: poly_polygon(p); break;
        case META_TEXTOUT: text_out(p); break;
        case META_EXTTEXTOUT: ext_text_out(p); break;
        case META_PATBLT:
            if (need(6)) PatBlt(dc_, p.s(5), p.s(4), p.s(3), p.s(2), p.dw(0));
            break;
        case META_DIBBITBLT:
            // Without a bitmap the record has a reserved word and 9 parameters; its source would be
            // the DC itself, so only operations without a source are played.
            if (p.words == 9) {
                if (!rop3_uses_source(p.dw(0))) PatBlt(dc_, p.s(8), p.s(7), p.s(6), p.s(5), p.dw(0));
            } else if (need(8)) {
                dib_blit(p, 8, p.dw(0), p.s(7), p.s(6), p.s(5), p.s(4), p.s(3), p.s(2), p.s(5), p.s(4));
            }
            break;
        case META_DIBSTRETCHBLT:
            if (p.words == 11) {
                if (!rop3_uses_source(p.dw(0))) PatBlt(dc_, p.s(10), p.s(9), p.s(8), p.s(7), p.dw(0));
            } else if (need(10)) {
                dib_blit(p, 10, p.dw(0), p.s(9), p.s(8), p.s(7), p.s(6), p.s(5), p.s(4), p.s(3), p.s(2));
            }
            break;
        case META_STRETCHDIB:
            // Palette-relative colour tables (usage 1) need the DC's palette: not played.
            if (need(11) && p.u(2) == DIB_RGB_COLORS) stretch_dib(p);
            break;
        case META_SELECTOBJECT:
            if (need(1))
                if (const HGDIOBJ o = object_at(p.u(0))) SelectObject(dc_, o);
            break;
        case META_SELECTPALETTE:
            if (need(1))
                if (const HGDIOBJ o = object_at(p.u(0))) SelectPalette(dc_, o, FALSE);
            break;
        case META_DELETEOBJECT: if (need(1)) delete_object(p.u(0)); break;
        case META_SELECTCLIPREGION:
            if (need(1))
                if (const HGDIOBJ o = object_at(p.u(0)); o && GetObjectType(o) == OBJ_REGION) SelectClipRgn(dc_, o);
            break;
        case META_CREATEPENINDIRECT:
            if (!need(5)) return add_object(kPlaceholder);
            add_object(CreatePen(p.u(0) & PS_STYLE_MASK, p.s(1), p.dw(3)));
            break;
        case META_CREATEBRUSHINDIRECT: {
            if (!need(4)) return add_object(kPlaceholder);
            const UINT style = p.u(0);
            const LOGBRUSH hollow{BS_NULL, 0, 0};
            // A pattern cannot travel in this record: such brushes are hollow.
            if (style == BS_SOLID)
                add_object(CreateSolidBrush(p.dw(1)));
            else if (style == BS_HATCHED)
                add_object(CreateHatchBrush(p.u(3), p.dw(1)));
            else
                add_object(CreateBrushIndirect(&hollow));
            break;
        }
        case META_CREATEFONTINDIRECT: {
            if (!need(9)) return add_object(kPlaceholder);
            const LOGFONTA lf = font_of(p);
            add_object(CreateFontIndirectA(&lf));
            break;
        }
        case META_DIBCREATEPATTERNBRUSH: pattern_brush(p); break;
        case META_CREATEREGION: create_region(p); break;
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH: add_object(kPlaceholder); break;
        default: break;  // escapes, palettes, region drawing, flood fills and unknown records
    }
}

MetafileRecordWatcher g_watcher = nullptr;
void* g_watcher_context = nullptr;

}  // namespace

namespace wmf {

bool read_text_out(const RecordParams& p, TextRecord& out) {
    if (p.words < 1) return false;
    const std::size_t length = p.u(0);
    const std::size_t text_words = (length + 1) / 2;
    if (1 + text_words + 2 > p.words) return false;
    out = TextRecord{};
    out.x = p.s(2 + text_words);
    out.y = p.s(1 + text_words);
    out.text = reinterpret_cast<const char*>(p.at(1));
    out.length = length;
    return true;
}

bool read_ext_text_out(const RecordParams& p, TextRecord& out) {
    if (p.words < 4) return false;
    out = TextRecord{};
    out.y = p.s(0);
    out.x = p.s(1);
    out.length = p.u(2);
    out.options = p.u(3);
    std::size_t at = 4;
    out.has_rect = out.options & (ETO_OPAQUE | ETO_CLIPPED);
    if (out.has_rect) {
        if (at + 4 > p.words) return false;
        out.left = p.s(at);
        out.top = p.s(at + 1);
        out.right = p.s(at + 2);
        out.bottom = p.s(at + 3);
        at += 4;
    }
    const std::size_t text_words = (out.length + 1) / 2;
    if (at + text_words > p.words) return false;
    out.text = reinterpret_cast<const char*>(p.at(at));
    at += text_words;
    if (out.length > 0 && at + out.length <= p.words)
        for (std::size_t i = 0; i < out.length; ++i) out.dx.push_back(p.s(at + i));
    return true;
}

}  // namespace wmf

void metafile_watch_playing(MetafileRecordWatcher watcher, void* context) {
    g_watcher = watcher;
    g_watcher_context = context;
}

}  // namespace gdi

using namespace gdi;

namespace gdi {

BOOL play_metafile_bits(HDC dc, const std::vector<std::uint8_t>& copy) {
    const Params header{copy.data(), wmf::kHeaderWords};
    const int base = SaveDC(dc);
    if (base == 0) return FALSE;
    {
        Player player(dc, base, header.u(5));  // the number of object slots
        std::size_t at = kHeaderBytes;
        while (copy.size() - at >= 2 * static_cast<std::size_t>(kRecordMinWords)) {
            const Params r{copy.data() + at, kRecordMinWords};
            const std::uint32_t words = r.dw(0);
            const std::uint16_t function = r.u(2);
            if (words < static_cast<std::uint32_t>(kRecordMinWords) || words > (copy.size() - at) / 2) break;
            if (function == META_EOF) break;
            if (g_watcher)
                g_watcher(g_watcher_context, function, copy.data() + at + 2 * kRecordMinWords, words - kRecordMinWords);
            player.play(function, Params{copy.data() + at + 2 * kRecordMinWords, words - kRecordMinWords});
            at += 2 * static_cast<std::size_t>(words);
        }
        // The DC gets its own state back before the player deletes what the metafile made.
        RestoreDC(dc, base);
    }
    return TRUE;
}

}  // namespace gdi

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile) {
    if (!find_dc(dc)) return FALSE;
    const DWORD size = metafile ? GlobalSize(metafile) : 0;
    if (size < static_cast<DWORD>(kHeaderBytes)) return FALSE;
    const auto* bits = static_cast<const std::uint8_t*>(GlobalLock(metafile));
    if (!bits) return FALSE;
    // The block is copied: a record's call may reach code that changes or frees the block.
    const std::vector<std::uint8_t> copy(bits, bits + size);
    GlobalUnlock(metafile);
    const Params header{copy.data(), wmf::kHeaderWords};
    if ((header.u(0) != kTypeMemory && header.u(0) != kTypeDisk) || header.u(1) != kHeaderWords) return FALSE;
    // A watcher sees every record, so nothing is taken from the cache of played pictures then.
    if (!g_watcher && play_metafile_cached(dc, copy)) return TRUE;
    return play_metafile_bits(dc, copy);
}
