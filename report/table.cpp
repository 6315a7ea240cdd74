// Table frames (a heading row and rows of text cells over columns described once, broken across
// pages row by row) and picture frames (one metafile picture shrunk to fit its frame).
//
// A table's columns and rows are a Dataset: one text column per table column, whose display
// width is the column width in twips, display offset its x from the frame's left edge, and the
// two spare integers the left and right gap flags of the text file.
#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "framework/draw/rect.h"
#include "framework/draw/wmf.h"
#include "report/state.h"

namespace {

ReportState& S() { return rpt_state(); }

bool is_table(const ReportFrame* f) { return f != nullptr && f->kind == RF_TABLE; }

}  // namespace

// ---- Tables ---------------------------------------------------------------------------------

int rpt_table_frame_init(ReportFrame* f) {
    if (f == nullptr) return 0;
    f->kind = RF_TABLE;
    if (!rpt_frame_init(f)) return 0;
    rpt_frame_set_borders(f, RB_BOX);
    f->row_rules = 0;
    f->column_rules = 1;
    f->heading_flags = RUN_BOLD;
    f->body_flags = 0;
    f->table = Dataset{};
    return ds_init(&f->table, 0);
}

int rpt_table_add_column(ReportFrame* f, const char* title, int characters, int width, int left_gap,
                         int right_gap) {
    if (!is_table(f) || title == nullptr) return 0;
    DatasetColumn column{};
    rpt_copy_field(column.name, sizeof column.name, title);
    column.type = CT_TEXT;
    column.size = characters;
    column.width = characters;
    column.display_width = width;
    column.user1 = left_gap;
    column.user2 = right_gap;
    return ds_add_column(&f->table, &column);
}

int rpt_table_fit_columns(ReportFrame* f, int first, int count) {
    if (first < 0 || !is_table(f)) return 0;
    const int n = ds_column_count(&f->table);
    if (first >= n) return 0;
    if (count < 1) count = 1;
    const int last = std::min(first + count, n) - 1;
    const bool text = S().output_kind == RPT_TEXT;
    const int pw = S().geometry.printable_width;

    long long total = 0, range = 0;
    for (int i = 0; i < n; ++i) {
        DatasetColumn* c = ds_column(&f->table, i);
        if (!text && c->display_width < f->line_height) c->display_width = f->line_height;
        long long weight = f->border_left + c->display_width + f->border_right;
        if (text) {
            if (i > 0) weight -= RPT_TEXT_CHAR;
            if (c->user1 == 0) weight -= RPT_TEXT_CHAR;
            if (c->user2 == 0) weight -= RPT_TEXT_CHAR;
        }
        total += weight;
        if (i >= first && i <= last) range += weight;
    }
    long long free_width = pw - total;
    if (text) free_width = free_width / RPT_TEXT_CHAR * RPT_TEXT_CHAR;

    int x = 0;
    long long rest = free_width;
    for (int i = 0; i < n; ++i) {
        DatasetColumn* c = ds_column(&f->table, i);
        c->display_offset = x;
        if (i >= first && i < last) {
            // Columns of no weight take no share: the last of the range absorbs everything.
            long long share = range != 0 ? c->display_width * free_width / range : 0;
            if (text) share = share / RPT_TEXT_CHAR * RPT_TEXT_CHAR;
            c->display_width += static_cast<int>(share);
            rest -= share;
        } else if (i == last) {
            c->display_width += static_cast<int>(rest);
        }
        if (!text && i >= first && i <= last && c->display_width < f->line_height) c->display_width = f->line_height;
        x += c->display_width;
    }
    return 1;
}

int rpt_table_frame_open(ReportFrame* f) {
    if (!rpt_frame_layout(f)) return 0;
    ReportState& s = S();
    s.cursor_y += f->border_top;
    if (f->space_before > 0) s.cursor_y += f->space_before;
    if (!rpt_need_paragraph_room()) return 0;
    f->line_count += 1;
    s.cursor_y += f->border_bottom + f->line_height;
    f->height += f->line_height;
    s.current = f;
    return 1;
}

namespace {

// Fills a new row from the texts; null texts end the list. blank: every cell empty.
int add_row(const char* first, va_list* args, bool blank) {
    ReportState& s = S();
    ReportFrame* f = s.current;
    if (!is_table(f)) return 0;
    if (!blank) {
        if (s.aborted) return 0;
        int started = 0;
        if (!rpt_need_line_room(&started)) return 0;
        if (started) {
            s.pending = 0;
            s.cursor_y += f->border_top + f->border_bottom + f->line_height;
        }
    }
    DatasetRow* row = ds_row_new(&f->table);
    if (row == nullptr) return 0;
    const int columns = ds_column_count(&f->table);
    int filled = 0;
    const char* text = first;
    for (int i = 0; i < columns; ++i) {
        if (!blank) {
            if (i > 0) text = va_arg(*args, const char*);
            if (text == nullptr) break;
        }
        ds_row_set_text(row, i, blank ? "" : text);
        ++filled;
    }
    if (filled == 0) {
        ds_row_free(row);
        return 0;
    }
    f->line_count += 1;
    s.pending = 0;
    const int step = f->border_top + f->border_bottom + f->line_height;
    s.cursor_y += step;
    f->height += step;
    s.top_of_page = false;
    if (!ds_append_row(&f->table, row)) {
        ds_row_free(row);
        return 0;
    }
    return 1;
}

}  // namespace

int rpt_table_add_row(const char* first, ...) {
    va_list args;
    va_start(args, first);
    const int ok = add_row(first, &args, false);
    va_end(args);
    return ok;
}

int rpt_table_add_blank_row() { return add_row(nullptr, nullptr, true); }

int rpt_table_frame_close() {
    ReportState& s = S();
    ReportFrame* f = s.current;
    if (f == nullptr) return 0;
    if (ds_row_count(&f->table) > 0) {
        rpt_page_queue_frame(f);
        s.cursor_y += f->border_bottom;
    } else {
        rpt_table_clear_rows(f);
    }
    s.current = nullptr;
    return 1;
}

int rpt_table_clear_rows(ReportFrame* f) {
    if (!is_table(f)) return 0;
    return ds_clear(&f->table);
}

int rpt_table_cell_text(ReportFrame* f, DatasetRow* row, int column, char* out, int max) {
    if (!is_table(f) || row == nullptr) return 0;
    // A queued copy owns the rows of its page, and copies move with the queue's storage: the row
    // is read through the copy's own columns.
    row->dataset = &f->table;
    return ds_row_get_text(row, column, out, max);
}

// ---- Pictures -------------------------------------------------------------------------------

int rpt_picture_frame_init(ReportFrame* f) {
    if (f == nullptr) return 0;
    f->kind = RF_PICTURE;
    if (!rpt_frame_init(f)) return 0;
    rpt_frame_set_borders(f, RB_BOX);
    f->picture = 0;
    f->picture_width = f->picture_height = 0;
    return 1;
}

int rpt_picture_frame_open(ReportFrame* f, MetafilePict picture, int width, int height, int frame_height) {
    if (f == nullptr || picture == 0) return 0;
    if (!rpt_frame_layout(f)) return 0;
    ReportState& s = S();
    f->picture = picture;
    f->picture_width = width;
    f->picture_height = height;
    f->line_height = frame_height;
    s.cursor_y += f->border_top;
    if (f->space_before > 0) s.cursor_y += f->space_before;
    s.current = f;
    s.top_of_page = false;
    return 1;
}

int rpt_picture_frame_close() {
    ReportState& s = S();
    ReportFrame* f = s.current;
    if (f == nullptr) return 0;
    const int reserve = 40 * s.body_size;
    const int bottom = s.geometry.body_y1;
    if (f->line_height == 0 || s.cursor_y + f->line_height + reserve > bottom) f->line_height = bottom - s.cursor_y - reserve;
    const int inner_w = f->width - f->border_left - f->border_right;
    const int inner_h = f->line_height - f->border_top - f->border_bottom;
    if (inner_w <= 0 || inner_h <= 0) {
        // A frame squeezed to nothing near the body bottom shows no picture rather than divide
        // by its size: the picture is dropped with the frame.
        f->picture_width = f->picture_height = 0;
        if (f->line_height < 0) f->line_height = 0;
    } else if (f->picture_width > inner_w || f->picture_height > inner_h) {
        const float r = std::max(static_cast<float>(f->picture_width) / static_cast<float>(inner_w),
                                 static_cast<float>(f->picture_height) / static_cast<float>(inner_h)) * 1.05f;
        f->picture_width = static_cast<int>(static_cast<float>(f->picture_width) / r);
        f->picture_height = static_cast<int>(static_cast<float>(f->picture_height) / r);
    }
    rpt_page_queue_frame(f);
    s.cursor_y += f->line_height + f->border_bottom;
    s.current = nullptr;
    return 1;
}

int rpt_picture_free(ReportFrame* f) {
    if (f == nullptr) return 0;
    if (f->picture != 0) wmf_free(f->picture);
    f->picture = 0;
    return 1;
}

int rpt_add_metafile(ReportFrame* f, MetafilePict picture) {
    if (f == nullptr) return 0;
    Rect size{};
    wmf_size_rect(picture, &size);
    const int width = geom_rect_width(&size) / 5;
    const int height = geom_rect_height(&size) / 5;
    rpt_picture_frame_init(f);
    if (rpt_picture_frame_open(f, picture, width, height, 0)) rpt_picture_frame_close();
    return rpt_new_page();
}
