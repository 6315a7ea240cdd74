/*
 * Keeps pens, brushes, fonts, bitmaps, palettes, regions and DCs in one process-wide table,
 * reached through handles that carry a slot number and a generation. The Create functions check
 * their input, build a payload and give it to add_object; later uses go through find_slot, which
 * answers null for a stale handle. Selections in DC states are counted as holds, and DeleteObject
 * weighs them before it tells the metafile recorders and frees the slot. Stock objects live in the
 * same table, are made together on first use and are left alone by DeleteObject.
 */
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

// Handles: the low 20 bits are the slot number + 1, the high 12 bits the slot's generation, which
// starts at 1 and grows on every reuse, so a stale handle does not reach a new object and no handle
// is small enough to be mistaken for a COLOR_xxx + 1 brush value.
constexpr std::uint32_t kIndexBits = 20;
// Also the limit on the number of slots, 1048575: the slot number plus 1 must fit these bits.
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
// The highest generation 12 bits can hold; after it the count goes back to 1, not 0.
constexpr std::uint32_t kMaxGeneration = 0xFFF;

// Slots are reused through free_list, which holds zero-based indexes, and live leaves stock
// objects out. The slots sit in a vector that may move when it grows, so a Slot pointer or a
// payload pointer must not be kept across add_object.
struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free_list;
    int live = 0;
};

// A local static is built on first use, so objects can be created even while other globals are
// being initialised.
Table& table() {
    static Table t;
    return t;
}

}  // namespace

// Takes the most recently freed slot if there is one, else a new one, and answers 0 when the table
// is full.
HGDIOBJ add_object(Payload payload, bool stock) {
    Table& t = table();
    std::uint32_t index;
    if (!t.free_list.empty()) {
        index = t.free_list.back();
        t.free_list.pop_back();
    } else {
        if (t.slots.size() >= kIndexMask) return 0;
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    // The generation grows here, not on removal. Slot index 4 first gives the handle 0x100005 and,
    // after a delete and reuse, 0x200005, so the old handle no longer matches.
    slot.generation = slot.generation >= kMaxGeneration ? 1 : slot.generation + 1;
    slot.payload = std::move(payload);
    slot.stock = stock;
    slot.holds = 0;
    if (!stock) ++t.live;
    return (slot.generation << kIndexBits) | (index + 1);
}

// Three things make a handle invalid: a slot number out of range, an older generation, or an empty
// payload. The last test is needed because a removed slot keeps its generation until it is reused,
// so the handle just deleted would still match.
Slot* find_slot(HGDIOBJ handle) {
    Table& t = table();
    const std::uint32_t index = (handle & kIndexMask);
    if (index == 0 || index > t.slots.size()) return nullptr;
    Slot& slot = t.slots[index - 1];
    if (slot.generation != (handle >> kIndexBits) || std::holds_alternative<std::monostate>(slot.payload))
        return nullptr;
    return &slot;
}

// Frees the slot whatever its holds and even for a stock object; DeleteObject makes those checks
// first.
bool remove_object(HGDIOBJ handle) {
    Slot* slot = find_slot(handle);
    if (!slot) return false;
    if (!slot->stock) --table().live;
    // Replacing the payload destroys the old one at once, and the empty value marks the slot as
    // free for find_slot.
    slot->payload = std::monostate{};
    slot->holds = 0;
    table().free_list.push_back((handle & kIndexMask) - 1);
    return true;
}

void hold(HGDIOBJ handle) {
    if (Slot* slot = find_slot(handle)) ++slot->holds;
}

// Never goes below 0. A stale handle finds no slot, so releasing it cannot lower the count of an
// object that has since taken the same slot.
void unhold(HGDIOBJ handle) {
    if (Slot* slot = find_slot(handle); slot && slot->holds > 0) --slot->holds;
}

// Each state counts separately, so a pen selected in a DC's current and saved states has two
// holds. Calls must be paired with unhold_state on the same handles, or an object becomes
// undeletable or is freed while selected.
void hold_state(const DcState& s) {
    for (HGDIOBJ h : {s.pen, s.brush, s.font, s.bitmap, s.palette}) hold(h);
}

void unhold_state(const DcState& s) {
    for (HGDIOBJ h : {s.pen, s.brush, s.font, s.bitmap, s.palette}) unhold(h);
}

int live_object_count() { return table().live; }

// ---- Stock objects --------------------------------------------------------------------------

namespace {

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name
// is always terminated.
LOGFONTA stock_font(int height, int weight, BYTE pitch_family, BYTE charset, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitch_family;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The default palette: the 16 VGA colours and the 4 extra static colours.
constexpr PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// objects is indexed by the stock constants, and an index without an object keeps 0. The bitmap
// stands apart because it has no such index.
struct Stock {
    HGDIOBJ objects[18] = {};
    HBITMAP bitmap = 0;
};

// The initialiser runs once, on the first request for a stock object. Passing true to add_object
// keeps these out of the live count and makes DeleteObject leave them in place.
Stock& stock() {
    static Stock s = [] {
        Stock st;
        auto brush = [](COLORREF c) {
            BrushObj b;
            b.colour = c;
            return add_object(b, true);
        };
        st.objects[WHITE_BRUSH] = brush(0xFFFFFF);
        st.objects[LTGRAY_BRUSH] = brush(0xC0C0C0);
        st.objects[GRAY_BRUSH] = brush(0x808080);
        st.objects[DKGRAY_BRUSH] = brush(0x404040);
        st.objects[BLACK_BRUSH] = brush(0x000000);
        BrushObj hollow;
        hollow.style = BS_NULL;
        st.objects[NULL_BRUSH] = add_object(hollow, true);
        st.objects[WHITE_PEN] = add_object(PenObj{PS_SOLID, 0, 0xFFFFFF}, true);
        st.objects[BLACK_PEN] = add_object(PenObj{PS_SOLID, 0, 0x000000}, true);
        st.objects[NULL_PEN] = add_object(PenObj{PS_NULL, 0, 0x000000}, true);
        st.objects[OEM_FIXED_FONT] =
            add_object(FontObj{stock_font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, OEM_CHARSET, "Terminal")}, true);
        st.objects[ANSI_FIXED_FONT] =
            add_object(FontObj{stock_font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, "Courier")}, true);
        st.objects[ANSI_VAR_FONT] = add_object(
            FontObj{stock_font(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "MS Sans Serif")}, true);
        // The system font is drawn regular: its average width of 8 and height of 16 are the dialog
        // base units of dialogs without a font of their own.
        st.objects[SYSTEM_FONT] =
            add_object(FontObj{stock_font(16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "System")}, true);
        st.objects[DEVICE_DEFAULT_FONT] =
            add_object(FontObj{stock_font(16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "System")}, true);
        st.objects[SYSTEM_FIXED_FONT] =
            add_object(FontObj{stock_font(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, "Fixedsys")}, true);
        // A negative height asks for a character height of 11, while the positive heights above
        // are cell heights.
        st.objects[DEFAULT_GUI_FONT] = add_object(
            FontObj{stock_font(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "MS Sans Serif")}, true);
        PaletteObj pal;
        pal.entries.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
        st.objects[DEFAULT_PALETTE] = add_object(pal, true);
        BitmapObj bmp;
        bmp.surface = Surface(1, 1, 0x000000);
        st.bitmap = add_object(bmp, true);
        return st;
    }();
    return s;
}

}  // namespace

const PALETTEENTRY* default_palette_entries() { return kDefaultPalette; }

// The bound must match the size of Stock::objects. An index in range but without an object also
// answers 0.
HGDIOBJ stock_object(int index) {
    if (index < 0 || index >= 18) return 0;
    return stock().objects[index];
}

HBITMAP default_bitmap() { return stock().bitmap; }

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) { return stock_object(index); }

DWORD GetObjectType(HGDIOBJ object) {
    Slot* slot = find_slot(object);
    if (!slot) return 0;
    // There is one overload for each payload type, as std::visit requires. The empty one is there
    // for completeness, since find_slot never returns an empty slot.
    struct Visitor {
        DWORD operator()(const std::monostate&) const { return 0; }
        DWORD operator()(const PenObj&) const { return OBJ_PEN; }
        DWORD operator()(const BrushObj&) const { return OBJ_BRUSH; }
        DWORD operator()(const FontObj&) const { return OBJ_FONT; }
        DWORD operator()(const BitmapObj&) const { return OBJ_BITMAP; }
        DWORD operator()(const RegionObj&) const { return OBJ_REGION; }
        DWORD operator()(const PaletteObj&) const { return OBJ_PAL; }
        DWORD operator()(const DcObj& dc) const {
            return dc.kind == DcKind::Memory ? OBJ_MEMDC : dc.kind == DcKind::Metafile ? OBJ_METADC : OBJ_DC;
        }
    };
    return std::visit(Visitor{}, slot->payload);
}

// Only the style bits under the mask are kept, and styles above PS_INSIDEFRAME are refused. A
// negative width becomes 0 and is not an error.
HPEN CreatePen(int style, int width, COLORREF colour) {
    const int s = style & PS_STYLE_MASK;
    if (s > PS_INSIDEFRAME) return 0;
    return add_object(PenObj{s, std::max(width, 0), colour & 0xFFFFFF});
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : 0;
}

// Only the low 24 bits of the colour are kept: 0x02112233 is stored as 0x112233.
HBRUSH CreateSolidBrush(COLORREF colour) {
    BrushObj b;
    b.colour = colour & 0xFFFFFF;
    return add_object(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    BrushObj b;
    b.style = BS_HATCHED;
    b.colour = colour & 0xFFFFFF;
    b.hatch = hatch;
    return add_object(b);
}

// The brush gets its own copy of the surface, held read-only and shared between copies of the
// payload, so it does not depend on the bitmap staying alive. pattern_source is just the handle,
// kept for GetObjectA to report, and may be stale by then.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObj* bmp = find<BitmapObj>(bitmap);
    if (!bmp || bmp->surface.empty()) return 0;
    BrushObj b;
    b.style = BS_PATTERN;
    b.pattern = std::make_shared<const Surface>(bmp->surface);
    b.pattern_mono = bmp->mono();
    b.pattern_source = bitmap;
    return add_object(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return 0;
    switch (brush->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(brush->lbColor);
        case BS_NULL: {
            BrushObj b;
            b.style = BS_NULL;
            return add_object(b);
        }
        case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
        case BS_PATTERN:
        // For pattern styles lbHatch carries the bitmap's handle, not a hatch number.
        case BS_PATTERN8X8: return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
        default: return 0;
    }
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return 0;
    FontObj f;
    f.logfont = *font;
    // The caller's array may be full without a terminator, so the last character is forced to 0.
    f.logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return add_object(f);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with 0 because a plain cast to a byte would lose high bits: 0x100 means true but
    // would narrow to 0.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strike_out != 0);
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = static_cast<BYTE>(out_precision);
    lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// An empty palette is refused. Otherwise palPalEntry must really hold palNumEntries entries, since
// that many are copied.
HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return 0;
    PaletteObj p;
    p.entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return add_object(p);
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    PaletteObj* p = find<PaletteObj>(palette);
    if (!p) return 0;
    const UINT size = static_cast<UINT>(p->entries.size());
    // Without a buffer the answer is the palette's size, whatever start and count are.
    if (!entries) return size;
    if (start >= size) return 0;
    // The range is cut at the end of the palette: with 20 entries, start 16 and count 10, 4 are
    // copied. The test above keeps the unsigned subtraction from wrapping.
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    PaletteObj* p = find<PaletteObj>(palette);
    Slot* slot = find_slot(palette);
    // Stock palettes are read-only. p is tested before slot is used, because slot is null for a
    // handle that reaches nothing.
    if (!p || !entries || slot->stock) return 0;
    const UINT size = static_cast<UINT>(p->entries.size());
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(entries, n, p->entries.begin() + start);
    return n;
}

// DCs are refused here, and a stock object answers TRUE although nothing happens to it.
BOOL DeleteObject(HGDIOBJ object) {
    Slot* slot = find_slot(object);
    if (!slot || std::holds_alternative<DcObj>(slot->payload)) return FALSE;
    if (slot->stock) return TRUE;
    // Selected into a DC that draws, an object stays; selections of metafile DCs let it go, as
    // on Windows (their states keep a stale handle, which reaches nothing).
    if (slot->holds > 0 && slot->holds > metafile_dc_holds(object)) return FALSE;
    if (auto* bmp = std::get_if<BitmapObj>(&slot->payload); bmp && bmp->selected_in) return FALSE;
    // The recorders hear of it while the object still exists, so that none keeps a slot for a
    // handle that reaches nothing.
    metafile_object_deleted(object);
    return remove_object(object) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
    Slot* slot = find_slot(object);
    if (!slot || size < 0) return 0;
    // Without a buffer it answers the size needed. Otherwise it copies no more than size bytes, so
    // a short buffer gets the beginning of the record, and it answers the number copied.
    auto copy_out = [&](const auto& record) {
        const int needed = static_cast<int>(sizeof(record));
        if (!buffer) return needed;
        const int n = std::min(size, needed);
        std::memcpy(buffer, &record, static_cast<std::size_t>(n));
        return n;
    };
    if (auto* pen = std::get_if<PenObj>(&slot->payload)) {
        LOGPEN lp{static_cast<UINT>(pen->style), {pen->width, 0}, pen->colour};
        return copy_out(lp);
    }
    if (auto* brush = std::get_if<BrushObj>(&slot->payload)) {
        LOGBRUSH lb{brush->style, brush->colour, 0};
        if (brush->style == BS_HATCHED) lb.lbHatch = static_cast<UINT_PTR>(brush->hatch);
        if (brush->style == BS_PATTERN) {
            lb.lbColor = 0;
            lb.lbHatch = brush->pattern_source;
        }
        if (brush->style == BS_NULL) lb.lbColor = 0;
        // Comes last so that it replaces the stored colour. The system colour is looked up at each
        // call, and the metafile recorder relies on this when it records a brush.
        if (brush->sys_colour >= 0) lb.lbColor = sys_colour(brush->sys_colour);
        return copy_out(lb);
    }
    if (auto* font = std::get_if<FontObj>(&slot->payload)) return copy_out(font->logfont);
    if (auto* bmp = std::get_if<BitmapObj>(&slot->payload)) {
        BITMAP bm{};
        bm.bmWidth = bmp->surface.width();
        bm.bmHeight = bmp->surface.height();
        bm.bmPlanes = static_cast<WORD>(bmp->planes);
        bm.bmBitsPixel = static_cast<WORD>(bmp->bits_pixel);
        bm.bmWidthBytes = bmp->row_bytes();
        return copy_out(bm);
    }
    if (auto* pal = std::get_if<PaletteObj>(&slot->payload)) {
        // For a palette the record is just its 16-bit entry count: 20 entries give the value 20
        // and a result of 2 bytes.
        const WORD count = static_cast<WORD>(pal->entries.size());
        return copy_out(count);
    }
    // Regions and DCs have no record to give and answer 0, like an invalid handle.
    return 0;
}

// Stock objects are not counted, so making them on first use does not change the number.
int gdi_object_count() { return live_object_count(); }
