// The PDF driver's drawing of recorded pages through cairo. Internal to platform/gdi.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo.h>

#include <list>
#include <string>

#include "platform/gdi/printer_internal.h"

namespace gdi::prn {

// The cairo faces of the Liberation fonts a job uses, made once per job from the font files.
class PdfFonts {
public:
    struct Entry {
        std::string family;
        bool bold, italic;
        FT_Face ft;
        cairo_font_face_t* face;
    };
    PdfFonts() = default;
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;
    ~PdfFonts();
    // The face standing for the font; null when no font file can be had.
    Entry* find(const LOGFONTA& font);

private:
    std::list<Entry> entries_;
};

// Draws the recorded page on the context, whose units are the physical page's dots.
bool draw_pdf_page(cairo_t* cr, Page& page, PdfFonts& fonts);

}  // namespace gdi::prn
