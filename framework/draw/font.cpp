// The font table, the default text font and zoom-scaled copies of fonts.
//
// Heights: a table font of s points is made with the character height -(screen pixels per point *
// s), truncated toward zero; a scaled copy at zoom z with -(pixels per point * s * z + 0.4). The
// height field of a Windows font is 16-bit: larger values are clamped to 32767 instead of wrapping
// into a negative (a cell) height.
#include "framework/draw/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "platform/kernel/codepage.h"

namespace {

constexpr int kTableCapacity = 1;
constexpr int kTableGrowStep = 4;
constexpr int kScaledCapacity = 4;
constexpr int kScaledGrowStep = 4;
constexpr int kMaxHeight = 32767;

// The cache owns copy and deletes it; base belongs to whoever made it and serves only as the key.
struct ScaledPair {
    HFONT base;
    HFONT copy;
};

// Made by the first font_get and null until then. Its rows own their font handles.
List* g_table = nullptr;
FontSpec g_default_spec{};
// A handle from the table, held with one reference; the table row owns the font itself.
HFONT g_default_font = 0;
bool g_opened = false;

// Null is refused before the search because a row whose font could not be made stores a null
// handle and would otherwise match.
int row_index_of(HFONT font) {
    if (!font || !g_table) return -1;
    for (int i = 0; i < list_count(g_table); ++i)
        if (static_cast<FontCacheEntry*>(list_at(g_table, i))->font == font) return i;
    return -1;
}

FontCacheEntry* row_of(HFONT font) {
    const int i = row_index_of(font);
    return i < 0 ? nullptr : static_cast<FontCacheEntry*>(list_at(g_table, i));
}

// A character height in pixels as the 16-bit height field holds it: truncated toward zero, clamped.
LONG char_height(double pixels) {
    // The negative result asks Windows for a character height, not a cell height: 13.33 gives -13
    // and 40000 gives -32767. Clamping comes before the cast, so the value always fits a LONG.
    const double t = std::trunc(pixels);
    return -static_cast<LONG>(std::clamp(t, -static_cast<double>(kMaxHeight), static_cast<double>(kMaxHeight)));
}

// The screen's pixels per point; read from the display when the face list has not set it yet.
float pixels_per_point() {
    const float ppp = font_screen_pixels_per_point();
    if (ppp > 0.0f) return ppp;
    // An information context is enough to ask for the resolution. Without one 96 dpi is assumed,
    // which gives 96 / 72 = 1.33 pixels per point.
    const HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    const int dpi = ic ? GetDeviceCaps(ic, LOGPIXELSY) : 96;
    if (ic) DeleteDC(ic);
    return static_cast<float>(dpi) / 72.0f;
}

}  // namespace

// ---- Font table ----

int font_open(void*) {
    if (g_opened) return 1;
    // The face lists come before the default font, because font_create looks its face up in them
    // and takes the pixels per point from the font list code.
    const int screen = font_load_screen_list(nullptr);
    const int printer = font_load_printer_list(nullptr);
    font_set_wysiwyg(settings_get_bool("Wysiwyg", 1));
    FontSpec spec{};
    // Size 8 and style 0 are set before the setting is read, and style 0 is later treated as
    // plain.
    int size = 8, style = 0;
    font_read_setting("Text_Font", spec.face, &size, &style);
    spec.size = size;
    spec.style = style;
    g_default_spec = spec;
    g_default_font = font_get(&g_default_spec);
    // font_get enters a font with a count of 0; this reference is the one font_replace gives up
    // when the default font changes.
    font_add_ref(g_default_font);
    const int ok = screen && printer;
    // If either list fails to load, the module does not count as open and a later call runs
    // through the loading again.
    g_opened = ok != 0;
    return ok;
}

// Deletes the fonts whatever their reference counts, so handles obtained earlier from font_get are
// dead afterwards. The default font's handle is cleared for the same reason.
int font_close() {
    font_free_face_lists();
    g_opened = false;
    g_default_font = 0;
    if (!g_table) return 0;
    for (int i = 0; i < list_count(g_table); ++i) {
        auto* row = static_cast<FontCacheEntry*>(list_at(g_table, i));
        if (row->font) DeleteObject(row->font);
    }
    list_destroy(g_table);
    g_table = nullptr;
    return 1;
}

HFONT font_create(const FontSpec* spec) {
    if (!spec || !spec->face[0]) return 0;
    LOGFONTA lf{};
    FontFaceInfo info{};
    // For a face not in the lists both fields stay 0, which means the ANSI character set and
    // default pitch.
    if (font_find_face(spec->face, &info)) {
        lf.lfCharSet = static_cast<BYTE>(info.charset);
        lf.lfPitchAndFamily = static_cast<BYTE>(info.pitch_family);
    }
    // At 96 dpi a 12-point font gets -16, and a 10-point one 13.33 truncated to -13.
    lf.lfHeight = char_height(static_cast<double>(pixels_per_point() * static_cast<float>(spec->size)));
    // The plain bit wins over the others: when it is set, bold, italic, underline and strikeout
    // are ignored.
    const int style = spec->style ? spec->style : FONT_PLAIN;
    if (style & FONT_PLAIN) {
        lf.lfWeight = FW_NORMAL;
    } else {
        lf.lfWeight = (style & FONT_BOLD) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style & FONT_ITALIC) ? 1 : 0;
        lf.lfUnderline = (style & FONT_UNDERLINE) ? 1 : 0;
        lf.lfStrikeOut = (style & FONT_STRIKEOUT) ? 1 : 0;
    }
    lf.lfOutPrecision = OUT_DEVICE_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    str_copy_n(lf.lfFaceName, spec->face, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return CreateFontIndirectA(&lf);
}

HFONT font_create_scaled(HFONT font, float scale) {
    if (!font) return 0;
    LOGFONTA lf{};
    // GetObjectA answers the bytes it stored; anything other than a whole LOGFONTA means the
    // handle is not a usable font.
    if (GetObjectA(font, sizeof lf, &lf) != static_cast<int>(sizeof lf)) return 0;
    // The bump rounds a fraction of 0.6 or more up before truncation. It is left out at scale 1,
    // so that the copy keeps the original's height.
    const double bump = scale != 1.0f ? 0.4 : 0.0;
    // A table font is scaled from its point size, not from its already truncated height. For 10
    // points at 96 dpi and zoom 2 that is 26.67 + 0.4, so -27, where doubling -13 would give -26.
    if (const FontCacheEntry* row = row_of(font)) {
        lf.lfHeight =
            char_height(static_cast<double>(pixels_per_point() * static_cast<float>(row->size) * scale) + bump);
    } else {
        // A font from elsewhere keeps the kind of its height (character or cell height).
        const LONG h = -char_height(std::fabs(static_cast<double>(lf.lfHeight) * scale) + bump);
        // h is positive here, so the original's sign decides: at scale 1.5 a height of -20 becomes
        // -30, and 20 becomes 30.
        lf.lfHeight = lf.lfHeight < 0 ? -h : h;
    }
    // Height 0 would make Windows choose its default size, so a tiny zoom would show large text.
    if (lf.lfHeight == 0) lf.lfHeight = 1;
    // Width 0 lets Windows pick the width that suits the new height.
    lf.lfWidth = 0;
    return CreateFontIndirectA(&lf);
}

// Equal specs share one handle. The count is not raised here: whoever keeps the font calls
// font_add_ref and later font_release.
HFONT font_get(const FontSpec* spec) {
    if (!spec) return 0;
    if (!g_table) g_table = list_create(sizeof(FontCacheEntry), kTableCapacity, kTableGrowStep);
    if (!g_table) return 0;
    int number = 1;
    for (int i = 0; i < list_count(g_table); ++i) {
        auto* row = static_cast<FontCacheEntry*>(list_at(g_table, i));
        // lstrcmpA tells upper from lower case, so two spellings of a face get separate rows.
        if (lstrcmpA(row->face, spec->face) == 0 && row->size == spec->size && row->style == spec->style)
            return row->font;
        // Ends above each number in the table: with rows numbered 1 and 3 it goes to 2, then to 4.
        // An empty table gives 1.
        number = std::max(number, row->number) + 1;
    }
    // The row is entered even when the font cannot be made: the null answer then repeats.
    FontCacheEntry row{};
    str_copy_n(row.face, spec->face, FONT_SPEC_FACE - 1);
    row.size = spec->size;
    row.style = spec->style;
    row.font = font_create(spec);
    row.number = number;
    // -1 marks a row without an index; font_by_index does not look for negative values.
    row.index = -1;
    list_append(g_table, &row);
    return row.font;
}

int font_add_ref(HFONT font) {
    FontCacheEntry* row = row_of(font);
    if (!row) return 0;
    ++row->count;
    return 1;
}

// Gives up one reference; at a count of 1 or 0 the font is deleted and its row removed. With a
// count of 2 the first release leaves 1 and the second deletes. A font not in the table is left
// alone and answers 1, and nothing is released while the program closes.
int font_release(HFONT font) {
    if (!font || !g_table || app_is_closing()) return 0;
    const int i = row_index_of(font);
    if (i < 0) return 1;
    auto* row = static_cast<FontCacheEntry*>(list_at(g_table, i));
    if (row->count > 1) {
        --row->count;
        return 1;
    }
    DeleteObject(row->font);
    list_remove_at(g_table, i);
    // Keeps font_default_text from answering a deleted handle.
    if (g_default_font == font) g_default_font = 0;
    return 1;
}

// Moves a holder's reference from the old font to the new one, and the holder stores the answer. A
// null new font keeps the old one, and equal fonts leave the count unchanged.
HFONT font_replace(HFONT old_font, HFONT new_font) {
    if (!new_font) return old_font;
    if (old_font == new_font) return new_font;
    font_add_ref(new_font);
    if (old_font) font_release(old_font);
    return new_font;
}

int font_spec_of(HFONT font, FontSpec* out) {
    const FontCacheEntry* row = row_of(font);
    if (!row || !out) return 0;
    *out = FontSpec{};
    std::memcpy(out->face, row->face, FONT_SPEC_FACE);
    out->size = row->size;
    out->style = row->style;
    return 1;
}

int font_number(HFONT font) {
    const FontCacheEntry* row = row_of(font);
    return row ? row->number : -1;
}

int font_set_index(HFONT font, int index) {
    FontCacheEntry* row = row_of(font);
    if (!row || index < 0) return 0;
    row->index = index;
    return 1;
}

void font_clear_indexes() {
    for (int i = 0; i < list_count(g_table); ++i) static_cast<FontCacheEntry*>(list_at(g_table, i))->index = -1;
}

// A negative or unassigned index falls back to the default font, so the answer does not tell
// whether the index was found.
HFONT font_by_index(int index) {
    if (index >= 0)
        for (int i = 0; i < list_count(g_table); ++i) {
            const auto* row = static_cast<const FontCacheEntry*>(list_at(g_table, i));
            if (row->index == index) return row->font;
        }
    return g_default_font;
}

List* font_cache_list() { return g_table; }
HFONT font_default_text() { return g_default_font; }

int font_default_text_spec(FontSpec* out) {
    if (!out) return 0;
    *out = g_default_spec;
    return 1;
}

void font_set_default_text(const FontSpec* spec) {
    if (!spec) return;
    // The spec is stored even when its font cannot be made; font_replace then keeps the former
    // default font.
    g_default_spec = *spec;
    g_default_font = font_replace(g_default_font, font_get(spec));
}

// ---- Scaled copies ----

ScaledFontCache* font_scaled_cache_create() {
    auto* cache = static_cast<ScaledFontCache*>(mem_alloc(sizeof(ScaledFontCache)));
    if (!cache) return nullptr;
    if (!list_init(&cache->pairs, sizeof(ScaledPair), kScaledCapacity, kScaledGrowStep)) {
        mem_free(cache);
        return nullptr;
    }
    return cache;
}

// Must run whenever the scale changes, since the pairs do not record theirs. Windows will not
// delete a font still selected into a DC, so copies have to be deselected first.
int font_scaled_cache_clear(ScaledFontCache* cache) {
    if (!cache) return 0;
    for (int i = 0; i < list_count(&cache->pairs); ++i)
        DeleteObject(static_cast<ScaledPair*>(list_at(&cache->pairs, i))->copy);
    list_clear(&cache->pairs);
    return 1;
}

int font_scaled_cache_destroy(ScaledFontCache* cache) {
    if (!cache) return 0;
    font_scaled_cache_clear(cache);
    mem_free(cache);
    return 1;
}

// Looks up by font alone: a copy made at 1.5 would also be answered for 2.0 until the cache is
// cleared. The result is either the font itself or a copy the cache owns, so callers must not
// delete it as their own.
HFONT font_scaled(ScaledFontCache* cache, HFONT font, float scale) {
    if (!cache || !font || scale == 1.0f) return font;
    for (int i = 0; i < list_count(&cache->pairs); ++i) {
        const auto* pair = static_cast<const ScaledPair*>(list_at(&cache->pairs, i));
        if (pair->base == font) return pair->copy;
    }
    const HFONT copy = font_create_scaled(font, scale);
    // The unscaled font is the fallback, so the caller still has something to draw with.
    if (!copy) return font;
    const ScaledPair pair{font, copy};
    if (!list_append(&cache->pairs, &pair)) {
        // A copy that was not stored would have no owner to delete it later.
        DeleteObject(copy);
        return font;
    }
    return copy;
}
