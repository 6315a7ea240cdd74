// Fonts and text on a drawing context: selecting a font at the context's zoom, font metrics,
// measuring plain and word-wrapped texts, and drawing texts into rectangles.
//
// Texts may hold several lines (CR LF, CR or LF). Lines and words are walked with the program-wide
// text iterator (gtext.h), whose position is saved and restored around every use. Word wrap breaks
// after the iterator's break characters; a word wider than the wrap width takes a line of its own.
//
// The widening switch (program-wide, on at start): while on, dc_text_extent widens the measured
// width by a tenth on every context that is not a printer context. The wrapped measure and the line
// renderer measure with it off and leave it on.
//
// Every operation does nothing (answers 0, or the value stated) for a null context, a context
// without a DC or a null text.
#pragma once

#include "framework/draw/dc.h"

// Flags of dc_draw_text and dc_draw_text_lines.
inline constexpr int TEXT_LEFT = 0x1;
inline constexpr int TEXT_CENTER = 0x2;
inline constexpr int TEXT_RIGHT = 0x4;
inline constexpr int TEXT_TOP = 0x10;
inline constexpr int TEXT_VCENTER = 0x20;
inline constexpr int TEXT_BOTTOM = 0x40;
inline constexpr int TEXT_SINGLE_LINE = 0x100;  // one line, drawn by one system call
inline constexpr int TEXT_NO_CLIP = 0x400;      // honoured while the zoom is at least 0.25
inline constexpr int TEXT_OPAQUE = 0x800;
inline constexpr int TEXT_WRAP = 0x1000;        // word wrap at the rectangle's width

// Selects the font (its zoom-scaled copy on a printer or at a zoom other than 1; a new export font
// while recording a metafile) and answers the font selected before. A null font changes nothing
// and answers the previous font.
HFONT dc_select_font(DrawContext* context, HFONT font);
// The font's copy at the context's zoom (the font itself at 1.0), from the context's cache.
HFONT dc_scaled_font(DrawContext* context, HFONT font);
// Selects the previous font again and makes it the current font; null when there is none.
HFONT dc_restore_font(DrawContext* context);
// Deletes the export font of metafile recording, if any.
void dc_free_export_font();

// The font's (or, for null, the DC's current font's) average character width, line height
// (height + external leading), ascent, descent and external leading; each out pointer may be
// null. 1.
int dc_text_metrics(DrawContext* context, HFONT font, int* ave_width, int* line_height, int* ascent,
                    int* descent, int* external_leading);
// The widest line and the sum of the line heights; an empty line measures as one space. 1.
int dc_text_extent(DrawContext* context, HFONT font, const char* text, int* width, int* height);
int dc_text_extent_unzoomed(DrawContext* context, HFONT font, const char* text, int* width, int* height);
// Lines times the line height; 8 when the metrics cannot be read.
int dc_text_height(DrawContext* context, HFONT font, const char* text);
int dc_text_height_unzoomed(DrawContext* context, HFONT font, const char* text);
// The size of the text word-wrapped at the width. 1.
int dc_wrap_extent(DrawContext* context, HFONT font, const char* text, int wrap_width, int* width, int* height);
int dc_wrap_extent_unzoomed(DrawContext* context, HFONT font, const char* text, int wrap_width, int* width,
                            int* height);
int dc_widen_text();
void dc_set_widen_text(int flag);

// Draws the text (length -1: up to its terminator; nothing for 0) into the rectangle, which is
// ordered in place and whose top moves down by a third of the font's external leading. Afterwards
// the background mode is opaque and the text colour black; dc_draw_text_lines also sets the text
// alignment back to left.
void dc_draw_text(DrawContext* context, Rect* rect, const char* text, int length, int flags);
void dc_draw_text_lines(DrawContext* context, Rect* rect, const char* text, int length, int flags);
