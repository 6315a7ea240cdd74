// The RTF back end (output kinds 3 to 6): the document, its pages and paragraphs (rtfout.cpp), and
// its tables and pictures (rtftable.cpp).
#pragma once

#include <string>
#include <string_view>

#include "report/report.h"

// Writes the chunk whole (nothing for null), followed by CR LF when asked. Chunks are gathered and
// reach the file in large blocks (rtf_flush). 1; 0 once a write of the report's file has failed
// (nothing more is written then).
int rtf_write(const char* text, int line_end);
int rtf_write(std::string_view text, int line_end);
// Hands the gathered chunks to the file; 1, or 0 once a write has failed.
int rtf_flush();
// Marks the report's file as failed by a write made around rtf_write (the picture's bits).
void rtf_write_failed();
// Appends the control word with its number ("\fs" and 20 give "\fs20").
void rtf_append_num(std::string& out, const char* word, int value);
// Copies the text with a backslash before every "{", "}" and backslash and every byte from 0x80
// as \'hh, so that no text can open or close a group or start a control word. out holds
// 4 x strlen(text) + 1 bytes. 1; 0 for a null argument.
int rtf_escape(char* out, const char* text);
// The same into a string, or appended to one.
std::string rtf_escaped(const char* text, std::size_t length);
void rtf_append_escaped(std::string& out, const char* text, std::size_t length = std::string::npos);

int rtf_write_prolog();
int rtf_write_font(const char* face, int number);
int rtf_write_font_table();
int rtf_write_color_table();
int rtf_write_style(int style, int font, int points, const char* extra, const char* name);
int rtf_write_style_sheet();
int rtf_write_page_setup();
int rtf_begin_page();
// Writes a text frame; the y below it (an estimate, used to push the footer of kinds 4 and 5 to
// the page bottom).
int rtf_paragraph(const ReportFrame* frame, int y);

int rtf_table(ReportFrame* frame, int y);
int rtf_table_row_def(ReportFrame* frame, int y, int heading, int row);
int rtf_table_cell(ReportFrame* frame, DatasetRow* row, int column, int heading);
void rtf_table_row_end(const ReportFrame* frame);
int rtf_table_empty_row(const ReportFrame* frame, int columns, int y);
int rtf_picture(const ReportFrame* frame, int y);

// The line word of a frame's line kind: "\brdrdb ", "\brdrdot ", "\brdrsh " or "\brdrs ".
const char* rtf_line_word(int border);
// The group opening of run flags: "{" with \b, \i, \ul and \cfN and a blank, or "" when the flags
// ask for none of them.
std::string rtf_group_open(int flags);
