// The metafile recorder (see metafile_record.h): records in the order of the calls, object slots
// given out lowest first, as the format expects.
#include "platform/gdi/metafile_record.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace gdi {

using namespace wmf;

namespace {

// The largest slot table whose size still fits the 16-bit object count that finish() writes into
// the header.
constexpr std::size_t kMaxSlots = 0xFFFF;

// The clamp comes before the narrowing because a bare cast would wrap: 40000 becomes 32767 here,
// not -25536. Negative values keep their two's complement bits, so -1 is written as 0xFFFF.
std::uint16_t word(int v) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768, 32767)));
}

// Low word first: 0x00112233 goes out as 0x2233, 0x0011. The halves are raw bits, so they must not
// pass through word(), which would clamp a half of 0x8000 or more.
void put_colour(std::vector<std::uint16_t>& out, COLORREF c) {
    out.push_back(static_cast<std::uint16_t>(c & 0xFFFF));
    out.push_back(static_cast<std::uint16_t>((c >> 16) & 0xFFFF));
}

// Bytes as words, the last one padded with 0.
void put_bytes(std::vector<std::uint16_t>& out, const std::uint8_t* bytes, std::size_t count) {
    // The first byte of each pair is the low half of its word, so the bytes 1, 2, 3 become 0x0201,
    // 0x0003. With a count of 0 nothing is read, which lets the text functions pass a null pointer
    // for an empty string.
    for (std::size_t i = 0; i < count; i += 2)
        out.push_back(static_cast<std::uint16_t>(bytes[i] | (i + 1 < count ? bytes[i + 1] << 8 : 0)));
}

void put_rect(std::vector<std::uint16_t>& out, const RECT& r) {
    for (LONG v : {r.left, r.top, r.right, r.bottom}) out.push_back(word(v));
}

// Lays the font out as bytes first, because the record mixes sizes: five 16-bit values at 0 to 9,
// eight single-byte fields at 10 to 17 and the face name from 18 on. put_bytes then pairs them
// into words.
std::vector<std::uint16_t> font_params(const LOGFONTA& lf) {
    std::uint8_t bytes[kFontRecordBytes] = {};
    const int values[5] = {static_cast<int>(lf.lfHeight), static_cast<int>(lf.lfWidth), static_cast<int>(lf.lfEscapement),
                           static_cast<int>(lf.lfOrientation), static_cast<int>(lf.lfWeight)};
    for (int i = 0; i < 5; ++i) {
        const std::uint16_t w = word(values[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(w);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(w >> 8);
    }
    const BYTE flags[8] = {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                           lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily};
    std::memcpy(bytes + 10, flags, 8);
    // At most LF_FACESIZE - 1 characters are copied; the bytes after the name stay 0 from the
    // initialiser.
    std::memcpy(bytes + 18, lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE - 1));
    std::vector<std::uint16_t> out;
    put_bytes(out, bytes, sizeof bytes);
    return out;
}

// The parameters of META_CREATEREGION for a region (see metafile_format.h), values clamped to 16
// bits.
std::vector<std::uint16_t> region_params(const Region& region) {
    // The scans are built before the header, since the header carries their total size and the
    // largest span count.
    std::vector<std::uint16_t> scans;
    int max_scan = 0;
    for (const Band& band : region.bands()) {
        // The count is of x coordinates, two per span, and it stands both before and after them: a
        // band of 3 spans has 6 at each end, while max_scan counts the spans themselves, 3.
        const int count = 2 * static_cast<int>(band.spans.size());
        max_scan = std::max(max_scan, count / 2);
        scans.insert(scans.end(), {word(count), word(band.top), word(band.bottom)});
        for (const Span& s : band.spans) scans.insert(scans.end(), {word(s.left), word(s.right)});
        scans.push_back(word(count));
    }
    const RECT box = region.bounds();
    // The fifth word is the region's size in bytes, hence the factor 2 on a sum of words. The
    // minimum is taken in size_t, before the cast to int, so that a huge region ends at 32767 and
    // does not wrap.
    std::vector<std::uint16_t> out = {0, kRegionObjectType, 0, 0,
                                      word(static_cast<int>(std::min<std::size_t>(2 * (kRegionHeaderWords + scans.size()), 32767))),
                                      word(static_cast<int>(std::min<std::size_t>(region.bands().size(), 32767))),
                                      word(max_scan)};
    put_rect(out, box);
    out.insert(out.end(), scans.begin(), scans.end());
    return out;
}

}  // namespace

void MetafileRecorder::append(Function function, const std::uint16_t* params, std::size_t count) {
    // The size is in words and includes the size and function words themselves, not just the
    // parameters. All records pass through here, which keeps max_record_ right for the header.
    const std::uint32_t size = static_cast<std::uint32_t>(kRecordMinWords + count);
    words_.push_back(static_cast<std::uint16_t>(size & 0xFFFF));
    words_.push_back(static_cast<std::uint16_t>(size >> 16));
    words_.push_back(function);
    words_.insert(words_.end(), params, params + count);
    max_record_ = std::max(max_record_, size);
}

// The list must hold no more than 16 values, the size of the local buffer.
void MetafileRecorder::record(Function function, std::initializer_list<int> params) {
    std::uint16_t w[16];
    std::size_t n = 0;
    for (int v : params) w[n++] = word(v);
    append(function, w, n);
}

// These words are already in file form and go in unchanged; clamping is up to whoever built them.
void MetafileRecorder::record(Function function, const std::vector<std::uint16_t>& params) {
    append(function, params.data(), params.size());
}

// The two colour words come first and the clamped parameters follow them.
void MetafileRecorder::record_colour(Function function, COLORREF colour, std::initializer_list<int> params) {
    std::vector<std::uint16_t> w;
    put_colour(w, colour);
    for (int v : params) w.push_back(word(v));
    append(function, w.data(), w.size());
}

// Answers the object's slot in this recording, writing its create record on first use. The
// parameters are complete before a slot is taken, so an object that cannot be recorded uses up no
// slot.
int MetafileRecorder::slot_for(HGDIOBJ object) {
    // An object selected again reuses its create record. The entry lasts until forget() drops it,
    // so forget() has to run when the object is deleted.
    if (auto it = slot_of_.find(object); it != slot_of_.end()) return it->second;
    Slot* slot = find_slot(object);
    if (!slot) return -1;
    std::vector<std::uint16_t> params;
    Function function;
    if (const auto* pen = std::get_if<PenObj>(&slot->payload)) {
        function = META_CREATEPENINDIRECT;
        // The width is written as a point, x and then y, and the y part is 0.
        params = {word(pen->style), word(pen->width), 0};
        put_colour(params, pen->colour);
    } else if (const auto* brush = std::get_if<BrushObj>(&slot->payload)) {
        if (brush->style == BS_DIBPATTERN && brush->dib) {
            // A DIB pattern goes with the DIB it was made from and its colour usage.
            function = META_DIBCREATEPATTERNBRUSH;
            params = {static_cast<std::uint16_t>(BS_DIBPATTERN), static_cast<std::uint16_t>(brush->dib_usage)};
            put_bytes(params, brush->dib->data(), brush->dib->size());
        } else if (brush->style == BS_PATTERN && brush->pattern) {
            // A monochrome bitmap's pattern is BS_PATTERN with its bits as a 1-bit DIB: readers draw
            // its 0 bits in the text colour and its 1 bits in the background colour. A colour
            // bitmap's pattern goes as a 24-bit DIB that draws in its own colours.
            function = META_DIBCREATEPATTERNBRUSH;
            params = {static_cast<std::uint16_t>(brush->pattern_mono ? BS_PATTERN : BS_DIBPATTERN), DIB_RGB_COLORS};
            const std::vector<std::uint8_t> dib = dib_from_surface(*brush->pattern, brush->pattern_mono);
            put_bytes(params, dib.data(), dib.size());
        } else {
            // GetObjectA is asked instead of reading the brush directly because it resolves a
            // system colour brush to its present colour. The recording keeps that colour even if
            // the system colour changes later.
            LOGBRUSH lb{};
            GetObjectA(object, sizeof lb, &lb);
            function = META_CREATEBRUSHINDIRECT;
            params = {static_cast<std::uint16_t>(lb.lbStyle)};
            put_colour(params, lb.lbColor);
            params.push_back(static_cast<std::uint16_t>(lb.lbHatch));
        }
    } else if (const auto* font = std::get_if<FontObj>(&slot->payload)) {
        function = META_CREATEFONTINDIRECT;
        params = font_params(font->logfont);
    } else {
        // Bitmaps, palettes, regions and DCs end here, and select() then records nothing for them.
        return -1;
    }
    const int index = take_slot(object);
    if (index < 0) return -1;
    slot_of_[object] = index;
    append(function, params.data(), params.size());
    return index;
}

// A create record does not name its slot: the player puts the new object into its own lowest free
// slot, so this search has to make the same choice. With slots {a, 0, b} the answer is 1; with {a,
// b} the table grows and the answer is 2. The table never shrinks, so its final size is the most
// slots in use at one time.
int MetafileRecorder::take_slot(HGDIOBJ object) {
    auto free_slot = std::find(slots_.begin(), slots_.end(), HGDIOBJ{0});
    const int index = static_cast<int>(free_slot - slots_.begin());
    // The header counts the slots in 16 bits.
    if (free_slot == slots_.end() && slots_.size() >= kMaxSlots) return -1;
    if (free_slot == slots_.end())
        slots_.push_back(object);
    else
        *free_slot = object;
    return index;
}

// The slot is borrowed for three records only. The region never enters slot_of_, so each call
// records its current shape anew and forget() finds nothing to delete for it.
void MetafileRecorder::select_clip_region(HRGN region, int mode) {
    const RegionObj* rgn = find<RegionObj>(region);
    if (!rgn || mode != RGN_COPY) return;
    const int index = take_slot(region);
    if (index < 0) return;
    record(META_CREATEREGION, region_params(rgn->region));
    record(META_SELECTCLIPREGION, {index});
    record(META_DELETEOBJECT, {index});
    // Freed here to match the delete record just written; otherwise the numbers given out
    // afterwards would differ from the player's.
    slots_[static_cast<std::size_t>(index)] = 0;
}

void MetafileRecorder::select(HGDIOBJ object) {
    const int index = slot_for(object);
    if (index >= 0) record(META_SELECTOBJECT, {index});
}

// An object this recording never created leaves no trace. For the others, the delete record and
// the freed slot must go together, so that the next create record gets the same number here and in
// the player.
void MetafileRecorder::forget(HGDIOBJ object) {
    auto it = slot_of_.find(object);
    if (it == slot_of_.end()) return;
    record(META_DELETEOBJECT, {it->second});
    slots_[static_cast<std::size_t>(it->second)] = 0;
    slot_of_.erase(it);
}

// The parameters are the point count and then x, y pairs, so 3 points make 7 words. Fewer than 2
// points are refused and nothing is recorded.
BOOL MetafileRecorder::lines(Function function, const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    std::vector<std::uint16_t> params{word(count)};
    for (int i = 0; i < count; ++i) {
        params.push_back(word(points[i].x));
        params.push_back(word(points[i].y));
    }
    append(function, params.data(), params.size());
    return TRUE;
}

// The layout is the number of polygons, then all the counts, then the points of all polygons end
// to end. Counts of {3, 4} give 1 + 2 + 14 = 17 words, and points must hold 7 entries.
BOOL MetafileRecorder::poly_polygon(const POINT* points, const int* counts, int polygons) {
    if (!points || !counts || polygons <= 0) return FALSE;
    std::vector<std::uint16_t> params{word(polygons)};
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
        // One polygon of fewer than 2 points refuses the whole call; nothing has been appended
        // yet, so no partial record remains.
        if (counts[i] < 2) return FALSE;
        params.push_back(word(counts[i]));
        total += counts[i];
    }
    for (int i = 0; i < total; ++i) {
        params.push_back(word(points[i].x));
        params.push_back(word(points[i].y));
    }
    append(META_POLYPOLYGON, params.data(), params.size());
    return TRUE;
}

// The position follows the string, y before x. The length word counts the characters without
// padding: 5 characters take three words, but 5 is written.
BOOL MetafileRecorder::text_out(int x, int y, const char* text, int length) {
    if (length < 0 || (length > 0 && !text)) return FALSE;
    std::vector<std::uint16_t> params{word(length)};
    put_bytes(params, reinterpret_cast<const std::uint8_t*>(text), static_cast<std::size_t>(length));
    params.push_back(word(y));
    params.push_back(word(x));
    append(META_TEXTOUT, params.data(), params.size());
    return TRUE;
}

BOOL MetafileRecorder::ext_text_out(int x, int y, UINT options, const RECT* rect, const char* text, UINT length,
                                    const int* dx) {
    if (length > 0 && !text) return FALSE;
    // The rectangle is written only with the options that use it, as the player expects.
    if (!rect) options &= ~(ETO_OPAQUE | ETO_CLIPPED);
    // Unlike in text_out, the position comes before the string here.
    std::vector<std::uint16_t> params{word(y), word(x), word(static_cast<int>(length)), static_cast<std::uint16_t>(options)};
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) put_rect(params, *rect);
    put_bytes(params, reinterpret_cast<const std::uint8_t*>(text), length);
    // One advance per character. Without dx the record simply ends after the string, and its size
    // is what tells a reader so.
    if (dx)
        for (UINT i = 0; i < length; ++i) params.push_back(word(dx[i]));
    append(META_EXTTEXTOUT, params.data(), params.size());
    return TRUE;
}

// Appends no record itself: it selects the brush and calls PatBlt on the metafile DC, whose hooks
// do the recording, so the DC's own selection stays in step with the records.
BOOL MetafileRecorder::fill_rect(HDC dc, const RECT* rect, HBRUSH brush, bool frame_only) {
    // Small values stand for a system colour index plus 1, so 6 means colour 5. No real handle is
    // that small, since the generation in its high bits is at least 1.
    if (brush >= 1 && brush <= static_cast<HBRUSH>(COLOR_COUNT)) brush = GetSysColorBrush(static_cast<int>(brush) - 1);
    if (!rect || !find<BrushObj>(brush)) return 0;
    const HGDIOBJ old = SelectObject(dc, brush);
    const int l = rect->left, t = rect->top, w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (!frame_only) {
        PatBlt(dc, l, t, w, h, PATCOPY);
    } else {
        // The right and bottom sides are exclusive: for the rectangle 10, 20, 30, 50 the lower
        // edge is drawn at y = 49 and the right edge at x = 29, each one logical unit thick.
        PatBlt(dc, l, t, w, 1, PATCOPY);
        PatBlt(dc, l, t + h - 1, w, 1, PATCOPY);
        PatBlt(dc, l, t, 1, h, PATCOPY);
        PatBlt(dc, l + w - 1, t, 1, h, PATCOPY);
    }
    SelectObject(dc, old);
    return 1;
}

BOOL MetafileRecorder::invert_rect(HDC dc, const RECT* rect) {
    if (!rect) return FALSE;
    return PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL MetafileRecorder::blit(HDC dc, int x, int y, int width, int height, HDC src, int x_src, int y_src,
                            int width_src, int height_src, DWORD rop) {
    if (!rop3_uses_source(rop)) {
        // The parameters run in the reverse order of the call, after the operation's low and high
        // words: PATCOPY, 0x00F00021, goes as 0x0021, 0x00F0. The source DC is not looked at on
        // this path, so it may be null.
        record(META_PATBLT, {static_cast<int>(rop & 0xFFFF), static_cast<int>(rop >> 16), height, width, y, x});
        return TRUE;
    }
    DcObj* me = find_dc(dc);
    DcObj* from = find_dc(src);
    bool mono = false;
    const Surface* surface = from ? target_surface(*from, &mono) : nullptr;
    if (!me || !surface) return FALSE;
    // Both corners go through the source DC's mapping, so the size captured is in device pixels
    // and can differ from width_src and height_src.
    const POINT p0 = to_device(from->state, {x_src, y_src});
    const POINT p1 = to_device(from->state, {x_src + width_src, y_src + height_src});
    const int cw = std::abs(p1.x - p0.x), ch = std::abs(p1.y - p0.y);
    if (cw == 0 || ch == 0) return TRUE;
    // Each side must fit a signed 16-bit parameter, and the area is limited to 67108864 pixels;
    // 20000 by 20000 passes the first test but not the second. The product is taken in 64 bits.
    if (cw > 32767 || ch > 32767 || static_cast<long long>(cw) * ch > 64ll * 1024 * 1024) return FALSE;
    // The captured pixels run from p0 towards p1, so that a mirrored source stays mirrored.
    Surface pixels(cw, ch, 0);
    const int sx = p1.x < p0.x ? -1 : 1, sy = p1.y < p0.y ? -1 : 1;
    // Walking backwards starts one pixel before p0, because the far edge is exclusive: from 10 to
    // 6 the pixels read are 9, 8, 7, 6.
    const int x0 = p1.x < p0.x ? p0.x - 1 : p0.x, y0 = p1.y < p0.y ? p0.y - 1 : p0.y;
    const COLORREF text = me->state.text_colour, bk = me->state.bk_colour;
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) {
            COLORREF c = from_pixel(surface->get(x0 + sx * i + from->origin.x, y0 + sy * j + from->origin.y));
            // In a monochrome source a 0 pixel takes the metafile DC's text colour and any other
            // its background colour.
            if (mono) c = c ? bk : text;
            pixels.set(i, j, to_pixel(c));
        }
    std::vector<std::uint16_t> params{static_cast<std::uint16_t>(rop & 0xFFFF), static_cast<std::uint16_t>(rop >> 16),
                                      word(ch), word(cw), 0, 0, word(height), word(width), word(y), word(x)};
    const std::vector<std::uint8_t> dib = dib_from_surface(pixels, false);
    put_bytes(params, dib.data(), dib.size());
    append(META_DIBSTRETCHBLT, params.data(), params.size());
    return TRUE;
}

BOOL MetafileRecorder::stretch_dib(int x, int y, int width, int height, int x_src, int y_src, int width_src,
                                   int height_src, const void* dib, std::size_t dib_size, UINT usage, DWORD rop) {
    const auto* bytes = static_cast<const std::uint8_t*>(dib);
    // The check comes before anything is copied, so a DIB that fails it leaves the recording as it
    // was.
    if (!gdi_dib_check(bytes, dib_size, true, nullptr)) return FALSE;
    std::vector<std::uint16_t> params{static_cast<std::uint16_t>(rop & 0xFFFF), static_cast<std::uint16_t>(rop >> 16),
                                      static_cast<std::uint16_t>(usage), word(height_src), word(width_src), word(y_src),
                                      word(x_src), word(height), word(width), word(y), word(x)};
    put_bytes(params, bytes, dib_size);
    append(META_STRETCHDIB, params.data(), params.size());
    return TRUE;
}

// Call this once, at the end of the recording: each call appends another META_EOF to words_.
std::vector<std::uint8_t> MetafileRecorder::finish(std::uint16_t type) {
    const std::uint16_t eof[1] = {};
    append(META_EOF, eof, 0);
    // Taken after the closing record is appended, so that it is counted. The total is in words and
    // includes the header.
    const std::uint32_t total = static_cast<std::uint32_t>(kHeaderWords + words_.size());
    const std::uint16_t header[kHeaderWords] = {type,
                                                kHeaderWords,
                                                kVersion,
                                                static_cast<std::uint16_t>(total & 0xFFFF),
                                                static_cast<std::uint16_t>(total >> 16),
                                                static_cast<std::uint16_t>(slots_.size()),
                                                static_cast<std::uint16_t>(max_record_ & 0xFFFF),
                                                static_cast<std::uint16_t>(max_record_ >> 16),
                                                0};
    std::vector<std::uint8_t> out;
    out.reserve(2 * total);
    // Splits each word explicitly, low byte first, so the result does not depend on the byte order
    // of the machine.
    auto put = [&](std::uint16_t w) {
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    };
    for (std::uint16_t w : header) put(w);
    for (std::uint16_t w : words_) put(w);
    return out;
}

}  // namespace gdi
