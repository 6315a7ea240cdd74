// The plain text back end (output kind 2).
//
// Each page is drawn into a character grid, one cell per 144 twips across and 240 twips down
// (ten characters per inch, six lines per inch), and written line by line: trailing blanks
// removed, CR LF line ends, OEM characters (code page 850), and after the page a line holding one
// form feed (12). Borders are box-drawing characters of the report-wide line kind; crossing and
// touching lines merge into corners, T pieces and crosses. Pictures leave no trace.
#include "report/textout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/gtext.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/codepage.h"
#include "report/backends.h"
#include "report/state.h"

namespace {

// Lines beyond this length are cut by the line writer in any case; the grid is capped so that a
// huge printable area cannot ask for gigabytes (its size is computed in 64 bits).
constexpr long long kMaxGridCells = 16LL * 1024 * 1024;
constexpr int kExpandMax = 132;  // runs this long or longer are written as they stand
constexpr int kCellTextMax = 256;

// Box sets indexed by a direction mask: 1 right, 2 left, 4 down, 8 up.
using BoxSet = std::array<char, 16>;
constexpr int kMasks[11] = {3, 12, 5, 6, 9, 10, 7, 11, 13, 14, 15};
constexpr unsigned char kSingle[11] = {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC2, 0xC1, 0xC3, 0xB4, 0xC5};
constexpr unsigned char kDouble[11] = {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC, 0xCB, 0xCA, 0xCC, 0xB9, 0xCE};
constexpr char kAscii[11] = {'-', '|', '+', '+', '+', '+', '+', '+', '+', '+', '+'};

BoxSet g_box{};

ReportState& S() { return rpt_state(); }

bool inside(const TextGrid* g, int col, int line) {
    return g != nullptr && g->cells != nullptr && col >= 0 && line >= 0 && col < g->columns && line < g->lines;
}

char& cell(TextGrid* g, int col, int line) {
    return g->cells[static_cast<std::size_t>(line) * static_cast<std::size_t>(g->columns) + static_cast<std::size_t>(col)];
}

// Control characters taken from data would move the printer's head or end the file early.
void blank_controls(std::string& text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
}

std::string to_oem(const std::string& text) {
    std::string out(text.size(), '\0');
    if (!text.empty()) CharToOemBuffA(text.data(), out.data(), static_cast<DWORD>(text.size()));
    return out;
}

}  // namespace

void rpttxt_choose_box_set(int line_kind) {
    g_box.fill(0);
    for (int i = 0; i < 11; ++i) {
        char c = ' ';
        if (line_kind == RB_SINGLE || line_kind == RB_SHADOW) c = static_cast<char>(kSingle[i]);
        else if (line_kind == RB_DOUBLE) c = static_cast<char>(kDouble[i]);
        else if (line_kind == RB_DOTTED) c = kAscii[i];
        g_box[static_cast<std::size_t>(kMasks[i])] = c;
    }
}

void rpttxt_fill_cells(TextGrid* g, int col, int line, char c, int count) {
    if (!inside(g, col, line)) return;
    const long long start = static_cast<long long>(line) * g->columns + col;
    const long long end = std::min<long long>(start + count, static_cast<long long>(g->columns) * g->lines);
    for (long long i = start; i < end; ++i) g->cells[i] = c;
}

void rpttxt_clear_grid(TextGrid* g) {
    if (g == nullptr) return;
    for (int line = 0; line < g->lines; ++line) rpttxt_fill_cells(g, 0, line, ' ', g->columns);
}

void rpttxt_merge_line_char(TextGrid* g, int col, int line, int mask) {
    if (!inside(g, col, line)) return;
    char& c = cell(g, col, line);
    for (int i = 1; i < 16; ++i) {
        if (g_box[static_cast<std::size_t>(i)] != 0 && c == g_box[static_cast<std::size_t>(i)]) {
            // A blank line kind has every entry blank: blanks stay blanks instead of merging.
            c = g_box[static_cast<std::size_t>(mask | i)];
            return;
        }
    }
    c = g_box[static_cast<std::size_t>(mask)];
}

void rpttxt_hline(TextGrid* g, int col, int line, int count) {
    if (!inside(g, col, line)) return;
    const int end = std::min(col + count, g->columns);
    for (int c = col; c < end; ++c) rpttxt_merge_line_char(g, c, line, 3);
}

void rpttxt_vline(TextGrid* g, int col, int line, int count) {
    if (!inside(g, col, line)) return;
    const int end = std::min(line + count, g->lines);
    for (int l = line; l < end; ++l) rpttxt_merge_line_char(g, col, l, 12);
}

void rpttxt_full_box(TextGrid* g, int col, int line, int width, int height) {
    if (!inside(g, col, line)) return;
    width = std::min(width, g->columns - col);
    height = std::min(height, g->lines - line);
    if (width < 1 || height < 1) return;
    const int right = col + width - 1, bottom = line + height - 1;
    rpttxt_merge_line_char(g, col, line, 5);
    rpttxt_merge_line_char(g, right, line, 6);
    rpttxt_merge_line_char(g, col, bottom, 9);
    rpttxt_merge_line_char(g, right, bottom, 10);
    rpttxt_vline(g, col, line + 1, height - 2);
    rpttxt_vline(g, right, line + 1, height - 2);
    rpttxt_hline(g, col + 1, line, width - 2);
    rpttxt_hline(g, col + 1, bottom, width - 2);
}

void rpttxt_draw_box(TextGrid* g, int style, int col, int line, int width, int height) {
    if (!inside(g, col, line)) return;
    if ((style & RB_SIDES) == RB_SIDES) {
        rpttxt_full_box(g, col, line, width, height);
        return;
    }
    if (style & RB_LEFT) rpttxt_vline(g, col, line, height);
    if (style & RB_RIGHT) rpttxt_vline(g, col + width - 1, line, height);
    if (style & RB_TOP) rpttxt_hline(g, col, line, width);
    if (style & RB_BOTTOM) rpttxt_hline(g, col, line + height - 1, width);
}

void rpttxt_put_text(TextGrid* g, int col, int line, const char* text, int length, int alignment, int flags) {
    if (text == nullptr || !inside(g, std::max(col, 0), line)) return;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    length = std::min<int>(length, static_cast<int>(strnlen(text, static_cast<std::size_t>(length))));
    std::string value(text, static_cast<std::size_t>(length));
    if (length < kExpandMax && !(flags & RUN_LITERAL)) {
        char* expanded = tmpl_expand(value.c_str());
        if (expanded == nullptr) {
            if (!value.empty()) return;
        } else {
            value = expanded;
            mem_free(expanded);
        }
    }
    blank_controls(value);
    int n = static_cast<int>(value.size());
    if (alignment == 1) col -= n / 2;
    else if (alignment == 2) col -= n + 1;
    if (col < 0) col = 0;
    if (col >= g->columns) return;
    n = std::min(n, g->columns - col);
    // Converted in a copy: the caller's text (a heading drawn again on every page, a literal) stays.
    const std::string oem = to_oem(value.substr(0, static_cast<std::size_t>(n)));
    std::memcpy(&cell(g, col, line), oem.data(), oem.size());
}

int rpttxt_put_wrapped(TextGrid* g, int col0, int line, const char* text, int length) {
    if (text == nullptr || g == nullptr) return 0;
    if (col0 < 0) col0 = 0;
    if (!inside(g, col0, line)) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    std::string value(text, strnlen(text, static_cast<std::size_t>(length)));
    // Line ends stay (they move to the next line); other control characters become blanks.
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n') c = ' ';
    const std::string oem = to_oem(value);
    int col = col0, moved = 0;
    textiter_push();
    textiter_set(oem.c_str());
    int n = 0, ended = 0;
    while (const char* word = textiter_next_word(&n, &ended)) {
        if (n > 0 && col + n > g->columns - 1 && col > col0) {
            col = col0;
            ++line;
            ++moved;
        }
        for (int i = 0; i < n; ++i) {
            if (inside(g, col, line)) cell(g, col, line) = word[i];
            ++col;
            if (col >= g->columns - 1) {
                col = col0;
                ++line;
                ++moved;
            }
        }
        if (ended) {
            col = col0;
            ++line;
            ++moved;
        }
    }
    textiter_pop();
    return moved;
}

int rpttxt_paragraph(const ReportFrame* f, TextGrid* g, int y, bool expand) {
    if (f == nullptr || f->kind != RF_TEXT) return y;
    const PageGeometry& geo = S().geometry;
    if (f->space_before > 0) y += f->space_before;
    const int start_x = f->left_indent + f->border_left;
    int x = start_x;
    const int top = y;
    if (f->border) y += RPT_TEXT_LINE;
    const int y_start = y;
    int tab = 0;
    bool line_open = false;
    List runs = f->runs;  // a cursor of our own: the frame is the queue's
    list_rewind(&runs);
    while (const ReportRun* run = static_cast<const ReportRun*>(list_next(&runs))) {
        int align = rpt_run_tab_stop(f, run, &tab, &x);
        if (f->alignment == 2) {
            align = 1;
            x = (f->left_indent + geo.body_x0 + geo.body_x1 - f->right_indent) >> 1;
        } else if (f->alignment == 1) {
            align = 2;
            x = geo.body_x1 - f->right_indent - f->border_right;
        }
        if (run->flags & RUN_WRAP) {
            x = start_x;
            y += rpttxt_put_wrapped(g, x / RPT_TEXT_CHAR, y / RPT_TEXT_LINE, run->text, -1) * RPT_TEXT_LINE;
        } else {
            rpttxt_put_text(g, x / RPT_TEXT_CHAR, y / RPT_TEXT_LINE, run->text, -1, align,
                            expand ? run->flags : run->flags | RUN_LITERAL);
        }
        if (run->flags & RUN_EOL) {
            x = start_x;
            tab = 0;
            y += RPT_TEXT_LINE;
            line_open = false;
        } else {
            x += static_cast<int>(std::strlen(run->text)) * RPT_TEXT_CHAR;
            line_open = true;
        }
    }
    if (y == y_start || (line_open && x != start_x)) y += RPT_TEXT_LINE;
    if (f->border) {
        y += RPT_TEXT_LINE;
        rpttxt_draw_box(g, f->border, f->left_indent / RPT_TEXT_CHAR, top / RPT_TEXT_LINE, f->width / RPT_TEXT_CHAR,
                        (y - top) / RPT_TEXT_LINE);
    }
    return y;
}

int rpttxt_table(ReportFrame* f, TextGrid* g, int y) {
    if (f == nullptr || f->kind != RF_TABLE) return y;
    if (f->space_before > 0) y += f->space_before;
    const int columns = ds_column_count(&f->table);
    const int head_top = y;
    if (f->border) y += RPT_TEXT_LINE;

    // One pass over the columns: the text room and box of each, from its width and gap flags.
    auto walk = [&](auto&& each) {
        int text_x = f->left_indent + RPT_TEXT_CHAR;
        int box_x = f->left_indent;
        for (int i = 0; i < columns; ++i) {
            const DatasetColumn* c = ds_column(&f->table, i);
            if (c->user1) text_x += RPT_TEXT_CHAR;
            const int box_w = c->display_width + 2 * RPT_TEXT_CHAR + (c->user1 ? RPT_TEXT_CHAR : 0) +
                              (c->user2 ? RPT_TEXT_CHAR : 0);
            const int room = (box_w - RPT_TEXT_CHAR * ((c->user1 ? 1 : 0) + (c->user2 ? 1 : 0))) / RPT_TEXT_CHAR;
            each(i, c, text_x, box_x, box_w, std::min(c->width, room));
            text_x += c->display_width + (c->user2 ? RPT_TEXT_CHAR : 0);
            box_x = text_x;
            text_x += RPT_TEXT_CHAR;
        }
    };
    walk([&](int, const DatasetColumn* c, int text_x, int box_x, int box_w, int room) {
        rpttxt_put_text(g, text_x / RPT_TEXT_CHAR, y / RPT_TEXT_LINE, c->name, room, 0, RUN_LITERAL);
        rpttxt_draw_box(g, f->border, box_x / RPT_TEXT_CHAR, head_top / RPT_TEXT_LINE, box_w / RPT_TEXT_CHAR,
                        (f->border_top + f->border_bottom + f->line_height) / RPT_TEXT_LINE);
    });
    y += RPT_TEXT_LINE;
    const int rows_top = y;
    if (f->border) y += RPT_TEXT_LINE;
    char text[kCellTextMax + 1];
    for (int r = 0; r < ds_row_count(&f->table); ++r) {
        DatasetRow* row = ds_row(&f->table, r);
        walk([&](int i, const DatasetColumn*, int text_x, int, int, int room) {
            if (!rpt_table_cell_text(f, row, i, text, kCellTextMax)) return;
            // Cells are data: written as they stand, never expanded.
            rpttxt_put_text(g, text_x / RPT_TEXT_CHAR, y / RPT_TEXT_LINE, text, room, 0, RUN_LITERAL);
        });
        y += RPT_TEXT_LINE;
    }
    walk([&](int, const DatasetColumn*, int, int box_x, int box_w, int) {
        rpttxt_draw_box(g, f->border, box_x / RPT_TEXT_CHAR, rows_top / RPT_TEXT_LINE, box_w / RPT_TEXT_CHAR,
                        (y - rows_top + f->border_bottom) / RPT_TEXT_LINE);
    });
    if (f->border) y += RPT_TEXT_LINE;
    return y;
}

int rpttxt_write_grid(const TextGrid* g) {
    Stream* stream = S().stream;
    if (stream == nullptr || g == nullptr) return 0;
    std::string line;
    for (int l = 0; l < g->lines; ++l) {
        line.assign(&g->cells[static_cast<std::size_t>(l) * static_cast<std::size_t>(g->columns)],
                    static_cast<std::size_t>(g->columns));
        const std::size_t end = line.find_last_not_of(' ');
        line.resize(end == std::string::npos ? 0 : end + 1);
        if (!stream_write_line(line.c_str(), stream, false, true)) return 0;
    }
    return stream_write_line("\f", stream, false, true);
}

int rpttxt_page() {
    ReportState& s = S();
    const int page = s.pages_started;
    if (!s.all_pages && (page < s.first_page || page > s.last_page)) return 1;
    const PageGeometry& geo = s.geometry;
    TextGrid g{geo.printable_width / RPT_TEXT_CHAR, geo.printable_height / RPT_TEXT_LINE, nullptr};
    const long long cells = static_cast<long long>(g.columns) * g.lines;
    if (g.columns < 1 || g.lines < 1 || cells > kMaxGridCells) return 0;
    std::vector<char> storage(static_cast<std::size_t>(cells), ' ');
    g.cells = storage.data();
    rpttxt_choose_box_set(s.border_style & 0xF0);
    if (ReportFrame* h = rpt_page_header_frame()) rpttxt_paragraph(h, &g, geo.header_y0, true);
    int y = geo.body_y0;
    for (int i = 0; i < rpt_page_frame_count(); ++i) {
        ReportFrame* f = static_cast<ReportFrame*>(list_at(&s.queue, i));
        if (f->kind == RF_TEXT) y = rpttxt_paragraph(f, &g, y);
        else if (f->kind == RF_TABLE) y = rpttxt_table(f, &g, y);
    }
    if (ReportFrame* ft = rpt_page_footer_frame()) rpttxt_paragraph(ft, &g, geo.footer_y0, true);
    // Without an output stream nothing is written and the page still counts as output.
    if (s.stream == nullptr) return 1;
    return rpttxt_write_grid(&g);
}
