// The printer back end's drawing and measuring operations (printer.cpp) and the two print-job
// operations other callers use.
#pragma once

#include "framework/draw/dc.h"
#include "framework/draw/rect.h"
#include "report/report.h"

// A printer context with the document started and the printing dialog open, or null.
DrawContext* prn_job_start(HWND owner, const char* name);
// Ends (or aborts) the document and releases the context; 0 for none.
int prn_job_end(HWND owner, DrawContext* context);

int rptprn_page_bands(HWND owner, DrawContext* context, const Rect* page);
int rptprn_page_content(HWND owner, DrawContext* context, const Rect* band);
// expand: the frame is the page header or footer, whose runs fill their %NAME% placeholders.
int rptprn_paragraph(DrawContext* context, const Rect* band, const ReportFrame* frame, int y, bool expand);
int rptprn_table(DrawContext* context, const Rect* band, ReportFrame* frame, int y);
int rptprn_picture(DrawContext* context, const Rect* band, const ReportFrame* frame, int y);
int rptprn_table_cell(DrawContext* context, const Rect* band, ReportFrame* frame, DatasetRow* row, int column,
                      int x, int y, int heading);
void rptprn_draw_text(DrawContext* context, const Rect* band, int x, int y, int width, int height, HFONT font,
                      const char* text, int length, int alignment, int wrap);
void rptprn_draw_box(DrawContext* context, const Rect* band, int x, int y, int width, int height);
void rptprn_draw_metafile(DrawContext* context, const Rect* band, MetafilePict picture, int x, int y, int width,
                          int height);
int rptprn_rect_visible(const Rect* band, int x, int y, int width, int height);
HFONT rptprn_font_for_run(int flags);
int rptprn_fonts_create();
int rptprn_fonts_free();
int rptprn_measure_open();
int rptprn_measure_close();
int rptprn_text_width(const char* text);
int rptprn_wrapped_height(const char* text, int width);
