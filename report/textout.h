// The plain text back end's grid and drawing operations (textout.cpp).
#pragma once

#include "report/report.h"

// One page as characters, row after row; columns = printable width / 144, lines = printable
// height / 240.
struct TextGrid {
    int columns;
    int lines;
    char* cells;
};

int rpttxt_page();
// Header and footer frames expand their %NAME% placeholders (PAGE among them); every other run and
// every table cell is written as it stands.
int rpttxt_paragraph(const ReportFrame* frame, TextGrid* grid, int y, bool expand = false);
int rpttxt_table(ReportFrame* frame, TextGrid* grid, int y);
// alignment 0 left, 1 centred on the column, 2 ending one cell before it.
void rpttxt_put_text(TextGrid* grid, int col, int line, const char* text, int length, int alignment, int flags);
// The number of lines moved down.
int rpttxt_put_wrapped(TextGrid* grid, int col, int line, const char* text, int length);
void rpttxt_draw_box(TextGrid* grid, int style, int col, int line, int width, int height);
void rpttxt_full_box(TextGrid* grid, int col, int line, int width, int height);
void rpttxt_hline(TextGrid* grid, int col, int line, int count);
void rpttxt_vline(TextGrid* grid, int col, int line, int count);
void rpttxt_merge_line_char(TextGrid* grid, int col, int line, int mask);
void rpttxt_choose_box_set(int line_kind);
void rpttxt_clear_grid(TextGrid* grid);
void rpttxt_fill_cells(TextGrid* grid, int col, int line, char c, int count);
int rpttxt_write_grid(const TextGrid* grid);
