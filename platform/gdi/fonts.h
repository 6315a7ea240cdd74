// The font engine of the drawing core: the fixed set of faces the layer offers, the Liberation 2
// font files they are drawn with (found through fontconfig, read with FreeType), glyph strikes
// cached per file and pixel size, and the realisation of a logical font on a device.
// Internal to platform/gdi.
//
// Faces: "Arial" (Liberation Sans), "Times New Roman" (Liberation Serif) and "Courier New"
// (Liberation Mono) are scalable; "MS Sans Serif" and "Helv" are raster faces of 8, 10 and 12
// points (character heights of 11, 13 and 16 pixels), drawn from Liberation Sans in those cells at
// em sizes of 10, 13 and 15 pixels: at its nominal height Liberation Sans is wider than the raster
// face it stands for, and dialogs are laid out in units of the rounded average width of the
// alphabet (the dialog base unit), so their texts were cut; at the drawn size the alphabet averages
// no more than the unit it gives. "System" (the
// stock system font) is a raster face of one size that enumeration does not list. Any other face
// name is mapped by its pitch and family to one of the scalable faces, as the font mapper does.
// The set never depends on what the machine has installed.
//
// Glyphs are monochrome, and every advance is the glyph's advance rounded to whole pixels on its
// own (no kerning), so that the width of a text is the sum of the widths of its characters.
// Glyphs are hinted up and down only, except in regular and italic Times New Roman, whose thin
// serifs need the font's own hinting to survive in monochrome; those glyphs are fitted across for
// an advance of their own and stand in the cell of the rounded one (fontengine.cpp).
// A non-zero lfWidth asks for that average character width: a scalable face's glyphs and advances
// are scaled sideways to it (its lines keep the height's metrics); a raster face is chosen and
// drawn by its height alone.
// Characters are CP1252 codes; each is drawn with the glyph of its Unicode code point.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/objects.h"

namespace gdi {

enum class FontFamily { Sans, Serif, Mono };

// One face of the set.
struct FaceInfo {
    const char* name;
    FontFamily family;
    BYTE pitch_family;             // LOGFONTA form: FIXED_PITCH / VARIABLE_PITCH | FF_xxx
    bool enumerated;               // listed by EnumFontsA
    std::span<const int> heights;  // raster faces: the character heights (em sizes) in pixels;
                                   // empty for a scalable face
    std::span<const int> drawn;    // raster faces: the em size each height is drawn at
    bool raster() const { return !heights.empty(); }
};

// The enumerated faces in the order EnumFontsA reports them.
std::span<const FaceInfo> enumerated_faces();
// The face of that name (compared without regard to case); null when the set has none.
const FaceInfo* find_face(const char* name);

// A glyph as a monochrome image placed against the pen position on the baseline: the image's
// top-left pixel lies at (pen x + left, baseline - top). bits holds width * height bytes of 0/1.
struct GlyphImage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> bits;
};

// One font file at one pixel size (em height): advances, line metrics and glyph images.
class Strike {
public:
    int advance(unsigned char c) const { return advances_[c]; }
    const int* advances() const { return advances_; }
    // The image of a character; empty for the control codes below a space.
    const GlyphImage& glyph(unsigned char c);

    int em = 0;                  // pixel size the glyphs are drawn at
    int x_em = 0;                // pixel size across, of the glyphs and advances: em unless the
                                 // font asks for an average width
    int cell_em = 0;             // pixel size of the cell: em, or a raster size's character height
    int ascent = 0, descent = 0; // above and below the baseline, rounded up (of cell_em)
    int external_leading = 0;
    int ave_width = 0;           // the weighted average of the lower-case letters and the space
    int max_width = 0;
    int underline_offset = 0;    // rows below the baseline of the underline's first row
    int strike_offset = 0;       // rows above the baseline of the strike-out's first row
    int line_thickness = 1;

private:
    friend class FontEngine;
    int file = 0;
    int advances_[256] = {};
    std::unique_ptr<GlyphImage> glyphs_[256];
};

// A logical font realised at a device size: the face, the strike it is drawn with, and the
// attributes drawn on top (underline, strike-out).
struct RealFont {
    const FaceInfo* face = nullptr;
    Strike* strike = nullptr;
    int weight = FW_NORMAL;
    bool italic = false, underline = false, strike_out = false;
    int height() const { return strike->ascent + strike->descent; }
    int internal_leading() const { return height() - strike->cell_em; }
    int advance(unsigned char c) const { return strike->advance(c); }
    int text_width(const char* text, int length) const;
};

// The font described by a LOGFONTA at a device height and average width (the logical lfHeight and
// lfWidth already taken through the mapping mode; the height negative for a character height,
// positive for a cell height, 0 for the default size; the width 0 for the face's own). Without
// raster faces (printers) a raster face is drawn with the scalable face of its family. The result
// lives as long as the process.
const RealFont& realize_font(const LOGFONTA& font, int device_height, bool raster_faces = true,
                             int device_width = 0);
// Whether a DC's device has the raster faces: printers and plotters do not.
bool has_raster_faces(const DcObj& dc);
// The font selected into a DC, realised through its mapping mode: the height through the y scale,
// a width through the x scale (the stock system font when the DC has none).
const RealFont& realize_dc_font(const DcObj& dc);
// The LOGFONTA of the font selected into a DC.
const LOGFONTA* selected_logfont(const DcObj& dc);

// The metrics of a realised font in device units (the caller converts to logical units).
TEXTMETRICA device_text_metrics(const RealFont& font);

// Loads the Liberation files when not yet done. When any is missing the process ends with a
// message on standard error that names the package to install, and exit code 1.
void ensure_font_files();

}  // namespace gdi
