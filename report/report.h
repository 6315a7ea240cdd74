// The report writer: one report at a time, laid out in pages of text, table and picture frames
// and handed page by page to the back end of the output kind (printer, plain text file, RTF file).
//
// All lengths are twips (1440 per inch), relative to the printable area: x = 0 is the left
// margin, y = 0 the top margin, y grows downward. A report is opened with rpt_begin, filled with
// frames and closed with rpt_end. Functions answer 1/0 and accept null arguments (then 0).
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/picfield.h"
#include "model/dataset.h"
#include "platform/types.h"

struct Graph;

// ---- Output kinds and destinations ----------------------------------------------------------

inline constexpr int RPT_PRINTER = 1;
inline constexpr int RPT_TEXT = 2;
inline constexpr int RPT_RTF_FIRST = 3;  // RTF kinds 3 to 6 (see the RTF back end)
inline constexpr int RPT_RTF_LAST = 6;
inline constexpr bool rpt_is_rtf(int kind) { return kind >= RPT_RTF_FIRST && kind <= RPT_RTF_LAST; }

inline constexpr int RPT_DEST_PRINT = 1;
inline constexpr int RPT_DEST_FILE = 2;

// Sizes of the fixed text fields (characters, a terminator comes on top).
inline constexpr int RPT_NAME_MAX = 60;
inline constexpr int RPT_FACE_MAX = 31;
inline constexpr int RPT_HEADTEXT_MAX = 131;
// The output file name is a path of the system: 1024 bytes with the terminator; a longer one is
// refused rather than cut (a cut name would write a different file).
inline constexpr int RPT_FILE_SIZE = 1024;

// The cell of the plain text grid.
inline constexpr int RPT_TEXT_LINE = 240;
inline constexpr int RPT_TEXT_CHAR = 144;

// ---- Page geometry --------------------------------------------------------------------------

// 32 signed 32-bit integers in this order; twips except the paper code and orientation.
struct PageGeometry {
    std::int32_t paper_code;      // 9; stored and handed on only
    std::int32_t paper_width;
    std::int32_t paper_height;
    std::int32_t orientation;     // 1 portrait, 2 landscape
    std::int32_t reserved;
    std::int32_t margin_left, margin_right, margin_top, margin_bottom;
    std::int32_t header_spacing, footer_spacing;
    std::int32_t printable_width, printable_height;
    std::int32_t page_left, page_right, page_top, page_bottom;
    std::int32_t header_band;
    std::int32_t header_x0, header_y0, header_x1, header_y1;
    std::int32_t body_height;
    std::int32_t body_x0, body_y0, body_x1, body_y1;
    std::int32_t footer_band;
    std::int32_t footer_x0, footer_y0, footer_x1, footer_y1;
};
static_assert(sizeof(PageGeometry) == 32 * 4);

// ---- Frames ---------------------------------------------------------------------------------

enum ReportFrameKind : std::int16_t { RF_TEXT = 0, RF_TABLE = 1, RF_PICTURE = 2 };

// BorderStyle: side bits and the line kind in the high bits.
inline constexpr int RB_LEFT = 0x01, RB_RIGHT = 0x02, RB_TOP = 0x04, RB_BOTTOM = 0x08;
inline constexpr int RB_SIDES = 0x0F;
inline constexpr int RB_SINGLE = 0x10, RB_DOUBLE = 0x20, RB_DOTTED = 0x40, RB_SHADOW = 0x80;
inline constexpr int RB_BOX = 0x1F;  // a single-line box on all four sides

// Run flags.
inline constexpr int RUN_COLOUR = 0x00FF;
inline constexpr int RUN_BOLD = 0x0100;
inline constexpr int RUN_ITALIC = 0x0200;
inline constexpr int RUN_UNDERLINE = 0x0400;
inline constexpr int RUN_LITERAL = 0x0800;  // no %NAME% replacement
inline constexpr int RUN_TAB = 0x1000;      // begins at the next tab stop
inline constexpr int RUN_EOL = 0x2000;      // the line ends after the run
inline constexpr int RUN_WRAP = 0x4000;     // word wrap at the frame's width

struct ReportRun {
    char* text;  // owned copy
    std::int32_t flags;
};

inline constexpr int RPT_TABS_MAX = 8;

// One record for all three kinds, so that the page queue holds every kind by value. Copies share
// the runs, rows or picture of the frame they were made from.
struct ReportFrame {
    std::int16_t kind;
    std::int32_t alignment;      // 0 left, 1 right, 2 centre, 3 justified
    std::int32_t left_indent;
    std::int32_t first_indent;
    std::int32_t right_indent;
    std::int32_t width;          // 0: fill
    std::int32_t space_before;
    std::int32_t border;         // BorderStyle, 0 = no box
    std::int32_t tab_count;
    std::int32_t tab_pos[RPT_TABS_MAX];
    std::int32_t tab_kind[RPT_TABS_MAX];  // 0 left, 1 centre, 2 right, 3 decimal
    std::int32_t y;
    std::int32_t height;
    std::int32_t line_count;
    std::int32_t line_height;    // a picture frame keeps its frame height here
    std::int32_t border_left, border_right, border_top, border_bottom;
    // Text frame.
    List runs;                   // ReportRun
    // Table frame.
    std::int32_t row_rules;
    std::int32_t column_rules;
    std::int32_t heading_flags;
    std::int32_t body_flags;
    Dataset table;
    // Picture frame.
    MetafilePict picture;
    std::int32_t picture_width, picture_height;
};

// ---- Settings and geometry (state.cpp) ------------------------------------------------------

int rpt_reset_defaults();
int rpt_begin(HWND owner, const char* title);
int rpt_end(HWND owner);
int rpt_is_open();
int rpt_choose_output_file(HWND owner, const char* proposed);

void rpt_default_geometry();
void rpt_derive_geometry();
PageGeometry* rpt_geometry();
// Replaces the block and derives again; 0 for null and for a geometry that leaves no printable
// area (the old one then stays).
int rpt_set_geometry(const PageGeometry* geometry);
int rpt_line_height_text();
int rpt_char_width_text();
int rpt_twips_to_mm(int twips);
int rpt_mm_to_twips(int mm);
int rpt_mm_to_columns(int mm);
int rpt_columns_to_mm(int columns);
int rpt_mm_to_lines(int mm);
int rpt_lines_to_mm(int lines);

const char* rpt_body_font_face();
const char* rpt_set_body_font_face(const char* face);
int rpt_body_font_size();
int rpt_set_body_font_size(int size);
const char* rpt_head_font_face();
const char* rpt_set_head_font_face(const char* face);
int rpt_head_font_size();
int rpt_set_head_font_size(int size);
const char* rpt_foot_font_face();
const char* rpt_set_foot_font_face(const char* face);
int rpt_foot_font_size();
int rpt_set_foot_font_size(int size);
// Copies the text out (RPT_HEADTEXT_MAX + 1 bytes); answers out.
char* rpt_header_text(char* out);
char* rpt_footer_text(char* out);
const char* rpt_set_header_text(const char* text);
const char* rpt_set_footer_text(const char* text);
int rpt_diagram_whole();
int rpt_set_diagram_whole(int flag);
int rpt_output_kind();
int rpt_set_output_kind(int kind);
int rpt_destination();
int rpt_set_destination_print();
int rpt_set_destination_file();
// The output file name; setting one of RPT_FILE_SIZE bytes or more is refused (null).
const char* rpt_output_file();
const char* rpt_set_output_file(const char* name);
int rpt_page_count();
int rpt_set_page_count(int count);
int rpt_page_break();
int rpt_set_page_break(int flag);
int rpt_with_header();
int rpt_set_with_header(int flag);
int rpt_with_footer();
int rpt_set_with_footer(int flag);
int rpt_list_mode();
int rpt_set_list_mode(int flag);
int rpt_sort_by_name();
int rpt_set_sort_by_name(int flag);
int rpt_aborted();
int rpt_border_style();
int rpt_page_number();
int rpt_text_width(const char* text, int length);
int rpt_list_column_width1();
int rpt_list_column_width2();
int rpt_list_column_width3();
int rpt_list_column_width4();
int rpt_list_column_width5();
int rpt_list_column_width6();
void rpt_settings_defaults();
int rpt_backend_begin();
int rpt_backend_end();
HWND rpt_owner();
const char* rpt_report_name();

// ---- Frames and layout (layout.cpp) ---------------------------------------------------------

int rpt_frame_layout(ReportFrame* frame);
int rpt_frame_init(ReportFrame* frame);
int rpt_text_frame_init(ReportFrame* frame);
int rpt_frame_set_borders(ReportFrame* frame, int border);
// Pairs position, kind, ... ended by -1.
int rpt_frame_set_tabs(ReportFrame* frame, ...);
int rpt_frame_free_runs(ReportFrame* frame);
int rpt_frame_run_count(ReportFrame* frame);
int rpt_frame_runs_rewind(ReportFrame* frame);
ReportRun* rpt_frame_runs_next(ReportFrame* frame);
int rpt_frame_add_run(ReportFrame* frame, const char* text, int flags);

int rpt_text_frame_open(ReportFrame* frame);
int rpt_add_text(const char* text, int flags);
int rpt_text_frame_close();
int rpt_paragraph(const char* text, int left, int right, int width, int alignment, int flags,
                  int border);
int rpt_line_break(int flag);
int rpt_empty_lines(int count);
// out holds at least strlen(template) + 1 bytes (the expansion never grows the text).
int rpt_expand_escapes(char* out, const char* text);

int rpt_set_page_header(const char* text);
int rpt_set_page_footer(const char* text);
int rpt_header_frame_open(ReportFrame* frame);
int rpt_header_frame_close();
int rpt_header_frame_free();
int rpt_footer_frame_open(ReportFrame* frame);
int rpt_footer_frame_close();
int rpt_footer_frame_free();
// The page header and footer while present, else null (the back ends draw them).
ReportFrame* rpt_page_header_frame();
ReportFrame* rpt_page_footer_frame();

int rpt_begin_item(int page_break);
int rpt_new_page();
int rpt_need_paragraph_room();
int rpt_need_line_room(int* page_started);
int rpt_finish_page();
int rpt_backend_page();
int rpt_cursor_y();
ReportFrame* rpt_current_frame();
int rpt_item_start();
void rpt_set_item_start(int flag);
int rpt_item_count();

int rpt_page_frame_count();
int rpt_page_frames_rewind();
ReportFrame* rpt_page_frames_next();
ReportFrame* rpt_page_frames_prev();
int rpt_page_queue_frame(const ReportFrame* frame);
int rpt_page_frames_free(int keep_last);

// ---- Tables and pictures (table.cpp) --------------------------------------------------------

int rpt_table_frame_init(ReportFrame* frame);
int rpt_table_add_column(ReportFrame* frame, const char* title, int characters, int width,
                         int left_gap, int right_gap);
int rpt_table_fit_columns(ReportFrame* frame, int first, int count);
int rpt_table_frame_open(ReportFrame* frame);
int rpt_table_frame_close();
// Cell texts ended by a null text.
int rpt_table_add_row(const char* first, ...);
int rpt_table_add_blank_row();
int rpt_table_clear_rows(ReportFrame* frame);
// The text of a cell of a queued or current table frame (the frame's own columns), at most max
// characters; 1/0.
int rpt_table_cell_text(ReportFrame* frame, DatasetRow* row, int column, char* out, int max);

int rpt_picture_frame_init(ReportFrame* frame);
int rpt_picture_frame_open(ReportFrame* frame, MetafilePict picture, int width, int height,
                           int frame_height);
int rpt_picture_frame_close();
int rpt_picture_free(ReportFrame* frame);
int rpt_add_metafile(ReportFrame* frame, MetafilePict picture);
// The graph shown in a graph editor window, as pictures: whole on one page, or cut along the
// window's print page grid with one page each (diagram.cpp). Left out of text-file output.
int rpt_add_diagram(HWND window, Graph* graph, const char* header, const char* footer);
