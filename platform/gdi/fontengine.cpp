// The font engine: face set, Liberation files, strikes and realised fonts (see fonts.h).
//
// Metrics of a strike at em size e, from the file's tables in font units (u units per em):
//   ascent  = ceil(OS/2 winAscent  * e / u)      descent = ceil(OS/2 winDescent * e / u)
//   height  = ascent + descent (the cell),        internal leading = height - e
//   external leading = round(max(0, hhea ascender - descender + line gap - winAscent - winDescent)
//                      * e / u)
//   advance of a character = round(its advance * e / u), each on its own
//   average width = round(the advances of a-z and the space weighted by English letter
//                   frequency / 1000 * e / u)
// A positive logical height asks for a cell height h: the largest e whose cell is not higher.
// An average width w asks for glyphs, advances and average drawn at the pixel size x across (e
// in the formulas above), whose average width is w: e itself when its average already is, else
// round(w * u / the weighted average in font units). The average is less than an em, so rounding
// x moves it by less than half a pixel and it still rounds to w.
// A raster size has the line metrics of its character height and the advances and glyphs of the
// em size it is drawn at.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/cp1252.h"

namespace gdi {

namespace {

// Character heights (em sizes) of the raster faces: MS Sans Serif's 8, 10 and 12 points at 96
// pixels per inch, and the one size of the system font (a cell of 16 pixels); and the em sizes
// they are drawn at in those cells (see fonts.h).
constexpr int kSansSerifHeights[] = {11, 13, 16};
constexpr int kSansSerifDrawn[] = {10, 13, 15};
constexpr int kSystemHeights[] = {14};

constexpr FaceInfo kFaces[] = {
    {"Arial", FontFamily::Sans, VARIABLE_PITCH | FF_SWISS, true, {}, {}},
    {"Courier New", FontFamily::Mono, FIXED_PITCH | FF_MODERN, true, {}, {}},
    {"Helv", FontFamily::Sans, VARIABLE_PITCH | FF_SWISS, true, kSansSerifHeights, kSansSerifDrawn},
    {"MS Sans Serif", FontFamily::Sans, VARIABLE_PITCH | FF_SWISS, true, kSansSerifHeights, kSansSerifDrawn},
    {"Times New Roman", FontFamily::Serif, VARIABLE_PITCH | FF_ROMAN, true, {}, {}},
    {"System", FontFamily::Sans, VARIABLE_PITCH | FF_SWISS, false, kSystemHeights, kSystemHeights},
};
constexpr int kEnumerated = 5;

// Font files: three families, each in regular, bold, italic and bold italic (index family * 4 +
// bold + 2 * italic).
constexpr const char* kFamilies[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
constexpr const char* kStyleNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
constexpr int kFileCount = 12;

// Frequencies of a-z per thousand letters and of the space, by which the average character width
// is weighted (the classic definition of a font's average width).
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                    56, 56, 17, 4, 49, 56, 71, 31, 10, 18, 3, 18, 2};
constexpr int kSpaceWeight = 166;

// How the glyphs of each file are fitted to the pixel grid (index as the font files above). Most
// are hinted only up and down: full hinting fits each glyph to whole pixels across as well, for an
// advance of its own that differs from the strike's by a pixel or two, which leaves gaps inside
// words (an m narrowed in a cell sized for the unhinted m) and thickens stems; the light hinter
// keeps the glyph where the advance expects it while rows stay crisp. The regular and italic
// serif faces keep the font's own instructions for monochrome screens: their serifs and hairlines
// are thinner than half a pixel at 8 to 12 points, so that without them a monochrome glyph loses
// them (an M without its serifs stands in its advance with empty columns on both sides, "CUSTOM
// ER") and stems falling across pixel boundaries come out one or two pixels wide at random
// (heavier capitals). The bold serif faces' strokes are heavy enough for the light hinter, and
// their fitted glyphs fall short of the advance by up to two pixels.
struct Fitting {
    FT_Int32 load;  // FreeType's load flags
    bool across;    // fitted across too: the glyph comes with an advance of its own
};
constexpr Fitting kLight{FT_LOAD_TARGET_LIGHT, false};
constexpr Fitting kFull{FT_LOAD_TARGET_MONO, true};
constexpr Fitting kFitting[kFileCount] = {kLight, kLight, kLight, kLight, kFull,  kLight,
                                          kFull,  kLight, kLight, kLight, kLight, kLight};

// Fonts beyond this em size are drawn at it: a glyph image grows with the square of the size.
constexpr int kMaxEm = 1024;
constexpr int kMaxHeight = 1 << 20;

struct FontFile {
    std::string path;
    FT_Face face = nullptr;
    int units = 2048;
    int win_ascent = 0, win_descent = 0;
    int extra_leading = 0;  // font units of external leading
    int underline_position = 0, underline_thickness = 0;
    int strike_position = 0, strike_size = 0;
    std::array<FT_UInt, 256> glyph_index{};
    std::array<FT_Fixed, 256> advance_units{};
    double average_units = 0;  // the weighted average width (see above)
    int current_em = 0, current_x_em = 0;  // the pixel sizes the FreeType face is set to
};

int scale_round(double units, int em, int per_em) { return static_cast<int>(std::lround(units * em / per_em)); }
int scale_ceil(double units, int em, int per_em) {
    // A small tolerance keeps exact multiples from rounding up.
    return static_cast<int>(std::ceil(units * em / per_em - 1e-6));
}

// The path of one Liberation file through fontconfig, or empty when it is not installed. The
// Liberation 2 files win over older copies of the same family.
std::string find_file(FcConfig* config, const char* family, int style) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & 2) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    std::string best;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            const std::string path(reinterpret_cast<const char*>(file));
            const bool v2 = path.find("liberation2") != std::string::npos;
            const bool best_v2 = best.find("liberation2") != std::string::npos;
            if (best.empty() || (v2 && !best_v2) || (v2 == best_v2 && path < best)) best = path;
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return best;
}

[[noreturn]] void missing_fonts(const std::string& what) {
    std::fprintf(stderr,
                 "mvqlk: the font files are missing (%s); install the Debian package fonts-liberation2\n",
                 what.c_str());
    std::exit(1);
}

}  // namespace

class FontEngine {
public:
    static FontEngine& get() {
        static FontEngine engine;
        return engine;
    }

    // The strike of a file drawn at em (x_em across) in the cell of cell_em.
    Strike& strike(int file, int em, int cell_em, int x_em) {
        auto& slot = strikes_[{file, em, cell_em, x_em}];
        if (!slot) slot = make_strike(file, em, cell_em, x_em);
        return *slot;
    }
    Strike& strike(int file, int em, int cell_em) { return strike(file, em, cell_em, em); }

    const FontFile& file(int index) const { return files_[static_cast<std::size_t>(index)]; }

    // Renders one character of a strike.
    void render(Strike& s, unsigned char c, GlyphImage& out) {
        FontFile& f = files_[static_cast<std::size_t>(s.file)];
        if (f.current_em != s.em || f.current_x_em != s.x_em) {
            FT_Set_Pixel_Sizes(f.face, static_cast<FT_UInt>(s.x_em), static_cast<FT_UInt>(s.em));
            f.current_em = s.em;
            f.current_x_em = s.x_em;
        }
        const Fitting& fitting = kFitting[s.file];
        if (FT_Load_Glyph(f.face, f.glyph_index[c], fitting.load) ||
            FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_MONO))
            return;
        const FT_GlyphSlot g = f.face->glyph;
        // A glyph fitted across comes with an advance of its own, a pixel or two off the strike's.
        // It stands as near the middle of the strike's cell as those spare pixels let it move, a
        // tie leaving them after it: all of them after a round letter opens a gap that reads as
        // a word break at 10 points ("C OLUMN"), and before a narrow one at 8 ("FILE S").
        int shift = 0;
        if (fitting.across) {
            const int spare = s.advances_[c] - static_cast<int>(g->advance.x >> 6);
            const double middle = (s.advances_[c] - static_cast<double>(g->bitmap.width)) / 2 - g->bitmap_left;
            shift = std::clamp(static_cast<int>(std::ceil(middle - 0.5)), std::min(0, spare), std::max(0, spare));
        }
        const FT_Bitmap& b = g->bitmap;
        out.left = g->bitmap_left + shift;
        out.top = g->bitmap_top;
        out.width = static_cast<int>(b.width);
        out.height = static_cast<int>(b.rows);
        out.bits.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
        for (int y = 0; y < out.height; ++y) {
            const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
            for (int x = 0; x < out.width; ++x) {
                const bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
                out.bits[static_cast<std::size_t>(y * out.width + x)] = on ? 1 : 0;
            }
        }
    }

    ~FontEngine() {
        strikes_.clear();
        for (FontFile& f : files_)
            if (f.face) FT_Done_Face(f.face);
        if (library_) FT_Done_FreeType(library_);
    }

private:
    FontEngine() {
        // A configuration of our own, so that the lookups leave the process's default one alone.
        FcConfig* config = FcInitLoadConfigAndFonts();
        std::string missing;
        for (int i = 0; i < kFileCount; ++i) {
            const std::string path = config ? find_file(config, kFamilies[i / 4], i % 4) : std::string();
            if (path.empty()) {
                if (!missing.empty()) missing += ", ";
                missing += std::string(kFamilies[i / 4]) + " " + kStyleNames[i % 4];
            }
            files_[static_cast<std::size_t>(i)].path = path;
        }
        if (config) FcConfigDestroy(config);
        if (!missing.empty()) missing_fonts(missing);
        if (FT_Init_FreeType(&library_)) missing_fonts("the font library cannot start");
        for (FontFile& f : files_) open(f);
    }

    void open(FontFile& f) {
        if (FT_New_Face(library_, f.path.c_str(), 0, &f.face) || !f.face) missing_fonts(f.path + " cannot be read");
        f.units = f.face->units_per_EM ? f.face->units_per_EM : 2048;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_HHEA));
        if (os2) {
            f.win_ascent = os2->usWinAscent;
            f.win_descent = os2->usWinDescent;
            f.strike_position = os2->yStrikeoutPosition;
            f.strike_size = os2->yStrikeoutSize;
        } else {
            f.win_ascent = f.face->ascender;
            f.win_descent = -f.face->descender;
        }
        if (f.win_ascent + f.win_descent <= 0) missing_fonts(f.path + " has no line metrics");
        if (hhea)
            f.extra_leading =
                std::max(0, hhea->Ascender - hhea->Descender + hhea->Line_Gap - f.win_ascent - f.win_descent);
        f.underline_position = f.face->underline_position;
        f.underline_thickness = f.face->underline_thickness;
        FT_Select_Charmap(f.face, FT_ENCODING_UNICODE);
        for (int c = 0; c < 256; ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            f.glyph_index[i] =
                c < 0x20 ? 0 : FT_Get_Char_Index(f.face, cp1252::to_unicode(static_cast<unsigned char>(c)));
            FT_Fixed adv = 0;
            FT_Get_Advance(f.face, f.glyph_index[i], FT_LOAD_NO_SCALE, &adv);
            f.advance_units[i] = adv;
        }
        f.average_units = kSpaceWeight * static_cast<double>(f.advance_units[' ']);
        for (int i = 0; i < 26; ++i)
            f.average_units += kLetterWeights[i] * static_cast<double>(f.advance_units[static_cast<std::size_t>('a' + i)]);
        f.average_units /= 1000.0;
    }

    std::unique_ptr<Strike> make_strike(int index, int em, int cell_em, int x_em) {
        const FontFile& f = file(index);
        auto s = std::make_unique<Strike>();
        s->file = index;
        s->em = em;
        s->x_em = x_em;
        s->cell_em = cell_em;
        s->ascent = scale_ceil(f.win_ascent, cell_em, f.units);
        s->descent = scale_ceil(f.win_descent, cell_em, f.units);
        s->external_leading = scale_round(f.extra_leading, cell_em, f.units);
        for (int c = 0; c < 256; ++c)
            s->advances_[c] =
                scale_round(static_cast<double>(f.advance_units[static_cast<std::size_t>(c)]), x_em, f.units);
        s->ave_width = std::max(1, scale_round(f.average_units, x_em, f.units));
        s->max_width = *std::max_element(s->advances_ + 0x20, s->advances_ + 256);
        s->line_thickness = std::max(1, scale_round(f.underline_thickness, cell_em, f.units));
        // The underline stays inside the cell: at least one row below the baseline, its last row
        // no lower than the descent.
        s->underline_offset = std::clamp(scale_round(-f.underline_position, cell_em, f.units) - s->line_thickness / 2, 1,
                                         std::max(1, s->descent - s->line_thickness));
        s->strike_offset = std::max(1, scale_round(f.strike_position + f.strike_size, cell_em, f.units));
        return s;
    }

    FT_Library library_ = nullptr;
    std::array<FontFile, kFileCount> files_;
    std::map<std::tuple<int, int, int, int>, std::unique_ptr<Strike>> strikes_;
};

const GlyphImage& Strike::glyph(unsigned char c) {
    if (!glyphs_[c]) {
        glyphs_[c] = std::make_unique<GlyphImage>();
        if (c >= 0x20) FontEngine::get().render(*this, c, *glyphs_[c]);
    }
    return *glyphs_[c];
}

int RealFont::text_width(const char* text, int length) const {
    const int* adv = strike->advances();
    int w = 0;
    for (int i = 0; i < length; ++i) w += adv[static_cast<unsigned char>(text[i])];
    return w;
}

std::span<const FaceInfo> enumerated_faces() { return {kFaces, kEnumerated}; }

const FaceInfo* find_face(const char* name) {
    if (!name) return nullptr;
    for (const FaceInfo& f : kFaces) {
        const char* a = f.name;
        const char* b = name;
        while (*a && *b && std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b)))
            ++a, ++b;
        if (!*a && !*b) return &f;
    }
    return nullptr;
}

void ensure_font_files() { FontEngine::get(); }

namespace {

// The face that stands in for a name outside the set, by the requested pitch and family.
const FaceInfo& mapped_face(BYTE pitch_family) {
    const BYTE family = pitch_family & 0xF0;
    if (family == FF_ROMAN) return kFaces[4];
    if (family == FF_MODERN || (pitch_family & 0x03) == FIXED_PITCH) return kFaces[1];
    return kFaces[0];
}

int cell_of(int file, int em) {
    const Strike& s = FontEngine::get().strike(file, em, em);
    return s.ascent + s.descent;
}

// The em size for a requested device height.
int em_for(const FaceInfo& face, int file, int height) {
    if (face.raster()) {
        // The largest size not above the request, else the smallest; 0 asks for the smallest.
        int best = face.heights.front();
        if (height == 0) return best;
        for (int e : face.heights) {
            const int h = height < 0 ? e : cell_of(file, e);
            if (h <= std::abs(height)) best = e;
        }
        return best;
    }
    if (height == 0) height = 16;  // the default: a cell as high as the system font's
    if (height < 0) return std::clamp(-height, 1, kMaxEm);
    // A cell height: the em size it stands for, made smaller while the rounded-up cell is higher.
    const FontFile& f = FontEngine::get().file(file);
    const long guess = std::lround(static_cast<double>(height) * f.units / (f.win_ascent + f.win_descent));
    int em = static_cast<int>(std::clamp<long>(guess, 1, kMaxEm));
    while (em > 1 && cell_of(file, em) > height) --em;
    return em;
}

// The em size a face's size is drawn at: a raster size's own, a scalable face's the size itself.
int drawn_em(const FaceInfo& face, int em) {
    for (std::size_t i = 0; i < face.heights.size() && i < face.drawn.size(); ++i)
        if (face.heights[i] == em) return face.drawn[i];
    return em;
}

// The em size across for an average width asked for (0: the face's own); see the top.
int across_em(const FaceInfo& face, int file, int em, int width) {
    if (width <= 0 || face.raster()) return em;
    FontEngine& engine = FontEngine::get();
    if (engine.strike(file, em, em).ave_width == width) return em;
    const FontFile& f = engine.file(file);
    if (f.average_units <= 0) return em;
    return static_cast<int>(std::clamp<long>(std::lround(static_cast<double>(width) * f.units / f.average_units), 1, kMaxEm));
}

}  // namespace

const RealFont& realize_font(const LOGFONTA& lf, int device_height, bool raster_faces, int device_width) {
    static std::map<std::tuple<const FaceInfo*, int, int, int, int, int>, RealFont> cache;
    // The last request is remembered: text is measured piece by piece with one font.
    static LOGFONTA last_lf{};
    static int last_height = 0, last_width = 0;
    static bool last_raster = true;
    static const RealFont* last = nullptr;
    if (last && last_height == device_height && last_width == device_width && last_raster == raster_faces &&
        std::memcmp(&last_lf, &lf, sizeof lf) == 0)
        return *last;

    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    const FaceInfo* face = find_face(name);
    if (!face) face = &mapped_face(lf.lfPitchAndFamily);
    if (face->raster() && !raster_faces) face = &mapped_face(face->pitch_family);
    const int weight = lf.lfWeight > 0 ? std::min<LONG>(lf.lfWeight, 1000) : FW_NORMAL;
    const bool bold = weight >= FW_SEMIBOLD;
    const bool italic = lf.lfItalic != 0;
    const int file = static_cast<int>(face->family) * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    // Heights far beyond any em size are cut first, so that negating them cannot overflow.
    const int em = em_for(*face, file, std::clamp(device_height, -kMaxHeight, kMaxHeight));
    const int drawn = drawn_em(*face, em);
    const int x_em = across_em(*face, file, drawn, std::min(device_width, kMaxHeight));
    const int attributes = (lf.lfUnderline ? 1 : 0) | (lf.lfStrikeOut ? 2 : 0) | (italic ? 4 : 0);
    RealFont& f = cache[{face, file, em, x_em, attributes, weight}];
    if (!f.strike) {
        f.face = face;
        f.strike = &FontEngine::get().strike(file, drawn, em, x_em);
        f.weight = weight;
        f.italic = italic;
        f.underline = lf.lfUnderline != 0;
        f.strike_out = lf.lfStrikeOut != 0;
    }
    last_lf = lf;
    last_height = device_height;
    last_width = device_width;
    last_raster = raster_faces;
    last = &f;
    return f;
}

bool has_raster_faces(const DcObj& dc) {
    const int technology = dc.display_device ? DT_RASDISPLAY : dc.caps.technology;
    return technology != DT_RASPRINTER && technology != DT_PLOTTER;
}

const LOGFONTA* selected_logfont(const DcObj& dc) {
    const FontObj* f = find<FontObj>(dc.state.font);
    if (!f) f = find<FontObj>(stock_object(SYSTEM_FONT));
    return f ? &f->logfont : nullptr;
}

const RealFont& realize_dc_font(const DcObj& dc) {
    static const LOGFONTA fallback = [] {
        LOGFONTA lf{};
        lf.lfHeight = 16;
        std::strcpy(lf.lfFaceName, "System");
        return lf;
    }();
    const LOGFONTA* lf = selected_logfont(dc);
    if (!lf) lf = &fallback;
    // The height is a logical length on the y axis, the width one on the x axis; either stays at
    // least a pixel when it is not 0.
    const DcState& s = dc.state;
    auto device = [](LONG length, LONG viewport, LONG window) {
        if (viewport == window || length == 0) return static_cast<int>(std::clamp<LONG>(length, -kMaxHeight, kMaxHeight));
        const double scale = std::fabs(static_cast<double>(viewport) / window);
        const long d = std::clamp<long>(std::lround(std::fabs(static_cast<double>(length)) * scale), 1, kMaxHeight);
        return static_cast<int>(d) * (length < 0 ? -1 : 1);
    };
    return realize_font(*lf, device(lf->lfHeight, s.viewport_ext.cy, s.window_ext.cy), has_raster_faces(dc),
                        std::abs(device(lf->lfWidth, s.viewport_ext.cx, s.window_ext.cx)));
}

TEXTMETRICA device_text_metrics(const RealFont& font) {
    const Strike& s = *font.strike;
    TEXTMETRICA tm{};
    tm.tmHeight = font.height();
    tm.tmAscent = s.ascent;
    tm.tmDescent = s.descent;
    tm.tmInternalLeading = font.internal_leading();
    tm.tmExternalLeading = s.external_leading;
    tm.tmAveCharWidth = s.ave_width;
    tm.tmMaxCharWidth = s.max_width;
    tm.tmWeight = font.weight;
    // Raster faces were designed for 96 pixels per inch; a scalable face answers the device's.
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.italic;
    tm.tmUnderlined = font.underline;
    tm.tmStruckOut = font.strike_out;
    // In this record the low bit set means variable pitch (the reverse of LOGFONTA); 2 marks a
    // vector font and 4 a TrueType one.
    const BYTE pf = font.face->pitch_family;
    tm.tmPitchAndFamily = static_cast<BYTE>((pf & 0xF0) | ((pf & 0x03) == VARIABLE_PITCH ? 1 : 0) |
                                            (font.face->raster() ? 0 : 0x06));
    tm.tmCharSet = ANSI_CHARSET;
    return tm;
}

}  // namespace gdi
