// The RTF back end's tables and pictures.
//
// A table is one RTF table row per report row, the heading first:
//   \trowd \trgaph<left border>\trleft<x0> , then per column [\clbrdrt..\clbrdrr]\cellx<right edge>
//   \pard\plain \intbl \fs<n> <cell>, \cell \pard \intbl \fs<n> <cell>, ...
//   \cell \intbl \pard \plain \fs<n>\row
// Kind 5 puts an empty row (taking the heading's definition) after the heading and draws no cell
// borders. A picture is an embedded Windows metafile: {\pict\wmetafile8 ...<hex bits>}, placed in
// its frame by negative cropping (kind 3) or by indent and space before (the other kinds).
#include <algorithm>
#include <string>
#include <vector>

#include "framework/base/stream.h"
#include "framework/draw/picfield.h"
#include "platform/kernel/kernel.h"
#include "report/rtfout.h"
#include "report/state.h"

namespace {

constexpr int kCellTextMax = 255;

ReportState& S() { return rpt_state(); }
int kind() { return S().output_kind; }

std::string num(const char* word, int value) {
    std::string out;
    rtf_append_num(out, word, value);
    return out;
}
void append_font_size(std::string& out) { rtf_append_num(out, "\\fs", S().body_size * 2); }

// The chunk being built: one buffer for all of a table's chunks.
std::string g_chunk;

bool cell_borders(const ReportFrame* f) {
    const int k = kind();
    return (k == 3 || k == 4 || k == 6) && (S().border_style & RB_SIDES) && f->border;
}

// The picture's metafile as one run of hexadecimal digits, in the memory form an embedded picture
// holds: a metafile kept as a disk file has the type 2 in its header, which readers of the
// document refuse in a picture; the copy written says 1. 0 when the write failed.
bool write_memory_metafile(MetafilePict picture) {
    auto* record = static_cast<MetafilePictRecord*>(GlobalLock(picture));
    if (record == nullptr) return true;
    DWORD size = 0;
    const BYTE* bits = wmf_metafile_bits(record->hmf, &size);
    bool ok = true;
    if (bits != nullptr) {
        std::vector<BYTE> copy(bits, bits + size);
        wmf_metafile_unlock(record->hmf);
        if (copy.size() >= 2 && copy[0] == 2 && copy[1] == 0) copy[0] = 1;
        ok = stream_write_hex(S().stream, copy.data(), static_cast<DWORD>(copy.size()), false) != 0;
    }
    GlobalUnlock(picture);
    return ok;
}

}  // namespace

int rtf_table(ReportFrame* f, int y) {
    if (f == nullptr || f->kind != RF_TABLE) return y;
    const int columns = ds_column_count(&f->table);
    rtf_write("\\pard\\plain ", 0);
    y = rtf_table_row_def(f, y, 1, 0);
    for (int c = 0; c < columns; ++c) rtf_table_cell(f, nullptr, c, 1);
    rtf_table_row_end(f);
    if (kind() == 5) y = rtf_table_empty_row(f, columns, y);
    const int rows = ds_row_count(&f->table);
    for (int r = 0; r < rows; ++r) {
        y = rtf_table_row_def(f, y, 0, r);
        DatasetRow* row = ds_row(&f->table, r);
        for (int c = 0; c < columns; ++c) rtf_table_cell(f, row, c, 0);
        rtf_table_row_end(f);
    }
    return y;
}

int rtf_table_row_def(ReportFrame* f, int y, int heading, int r) {
    if (f == nullptr) return y;
    int x = f->left_indent - f->border_left;
    std::string& chunk = g_chunk;
    chunk.clear();
    rtf_append_num(chunk, "\\trowd \\trgaph", f->border_left);
    rtf_append_num(chunk, "\\trleft", x);
    chunk += ' ';
    rtf_write(chunk, 0);
    const bool borders = cell_borders(f);
    const int last = ds_row_count(&f->table) - 1;
    const char* word = rtf_line_word(f->border);
    for (int c = 0; c < ds_column_count(&f->table); ++c) {
        DatasetColumn* column = ds_column(&f->table, c);
        chunk.clear();
        if (borders) {
            const bool rule_above = heading || r == 0 || f->row_rules;
            const bool rule_below = heading || r == last || f->row_rules;
            if (rule_above) chunk.append("\\clbrdrt").append(word);
            if (f->column_rules) chunk.append("\\clbrdrl").append(word);
            if (rule_below) chunk.append("\\clbrdrb").append(word);
            if (f->column_rules) chunk.append("\\clbrdrr").append(word);
        }
        // A column narrower than a line would be a sliver: it is widened, and stays so.
        if (column->display_width < f->line_height) column->display_width = f->line_height;
        x += f->border_left + column->display_width + f->border_right;
        rtf_append_num(chunk, "\\cellx", x);
        rtf_write(chunk, 1);
    }
    y += f->line_height;
    if ((kind() == 3 || kind() == 4 || kind() == 6) && (heading || f->row_rules)) y += f->border_top + f->border_bottom;
    return y;
}

int rtf_table_cell(ReportFrame* f, DatasetRow* row, int c, int heading) {
    if (f == nullptr) return 1;
    std::string& chunk = g_chunk;
    chunk.assign(c == 0 ? "\\pard\\plain " : "\\cell \\pard ");
    if (kind() == 6) chunk += "\\s0\\ql";
    chunk += "\\intbl ";
    append_font_size(chunk);
    chunk += ' ';
    int flags = heading ? f->heading_flags : f->body_flags;
    if (kind() == 5 && heading) flags |= RUN_UNDERLINE;
    const std::string group = rtf_group_open(flags);
    chunk += group;
    char text[kCellTextMax + 1] = "";
    if (heading) {
        if (const DatasetColumn* column = ds_column(&f->table, c)) rpt_copy_field(text, sizeof text, column->name);
    } else {
        rpt_table_cell_text(f, row, c, text, kCellTextMax);
    }
    // Cells are data: escaped, never expanded.
    if (kind() == 6 && text[0] == '\0') chunk += ' ';
    else rtf_append_escaped(chunk, text);
    if (!group.empty()) chunk += '}';
    rtf_write(chunk, 0);
    return 1;
}

void rtf_table_row_end(const ReportFrame*) {
    std::string& chunk = g_chunk;
    chunk.assign("\\cell \\intbl \\pard \\plain ");
    append_font_size(chunk);
    chunk += "\\row ";
    rtf_write(chunk, 1);
}

int rtf_table_empty_row(const ReportFrame* f, int columns, int y) {
    std::string& chunk = g_chunk;
    for (int c = 0; c < columns; ++c) {
        chunk.assign(c == 0 ? "\\pard\\plain " : "\\cell ");
        append_font_size(chunk);
        chunk += "\\intbl ";
        rtf_write(chunk, 0);
    }
    rtf_table_row_end(f);
    return y + (f != nullptr ? f->line_height : 0);
}

int rtf_picture(const ReportFrame* f, int y) {
    if (f == nullptr || f->kind != RF_PICTURE) return y;
    if (f->space_before > 0) y += f->space_before;
    const int top = y;
    const int frame_height = f->line_height;
    // A frame squeezed to nothing near the body bottom shows no picture.
    if (f->picture == 0 || f->picture_width <= 0 || f->picture_height <= 0) return top + frame_height;
    const int dx = (f->width - f->picture_width) / 2;
    const int dy = (frame_height - f->picture_height) / 2;
    rtf_write("{\\par\\pard\\plain ", 0);
    const std::string size = num("{\\pict\\wmetafile8\\picw", f->picture_width) + num("\\pich", f->picture_height) +
                             num("\\picwgoal", f->picture_width) + num("\\pichgoal", f->picture_height);
    rtf_write(size.c_str(), 0);
    std::string place;
    if (kind() == 3) {
        place = num("\\brdrs\\piccropl", -dx) + num("\\piccropt", -dy) + num("\\piccropr", -dx) +
                num("\\piccropb", -dy);
    } else {
        place = num("\\li", dx) + num("\\sb", dy);
    }
    // The hexadecimal bits follow the line end, which ends the number of the last control word.
    if (rtf_write(place.c_str(), 1) && rtf_flush() && !write_memory_metafile(f->picture)) rtf_write_failed();
    rtf_write("}\\par\\pard }", 0);
    return top + frame_height;
}
