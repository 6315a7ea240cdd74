// The layout engine: a cursor y runs down the body of the current page; text frames are split
// into runs at tabs and line ends (and wrapped when asked), pages break when the body is full, and
// the frames of a page are queued by value until the back end takes the page.
#include <cstdarg>
#include <algorithm>
#include <cstring>
#include <string>

#include "framework/base/gtext.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "report/backends.h"
#include "report/textout.h"
#include "report/state.h"

namespace {

// Turns text into frames and frames into pages. A text frame is initialised, given its borders and
// tabs, opened, which makes it the current frame, fed with text that is cut into runs, and closed,
// which queues a copy of it. When the room below the cursor runs out, the page is ended: the queue
// goes to the back end of the output kind, is emptied, and the cursor returns to the top of the
// body. The cursor, the current frame, the queue and the page flags live in the one ReportState,
// so frames are built one after another. The page header and footer are kept beside the queue and
// stay from page to page.
constexpr int kParagraphRoom = 720;  // a paragraph needs more than this below the cursor
constexpr int kLineRoom = 480;       // a line needs more than this
constexpr int kEscapedMax = 511;     // page header and footer texts after escape expansion

ReportState& S() { return rpt_state(); }

int body_bottom() { return S().geometry.body_y1; }

// Header and footer texts keep their %PAGE% until the back end draws them, so the variable has to
// be set when a page begins and before its output.
void set_page_var() {
    const int page = rpt_page_number();
    tmpl_set_var("PAGE", TV_INT, &page);
}

// Releases what a frame record points to, not the record. With columns_too false a table gives up
// just its rows, because the same table carries on with its columns on the next page.
void free_frame_contents(ReportFrame* frame, bool columns_too) {
    switch (frame->kind) {
    case RF_TEXT: rpt_frame_free_runs(frame); break;
    case RF_TABLE:
        if (columns_too) rpt_table_clear_rows(frame);
        else ds_free_rows(&frame->table);
        break;
    case RF_PICTURE: rpt_picture_free(frame); break;
    default: break;
    }
}

}  // namespace

// The geometry must be set beforehand, as the cursor starts at its body top. Bands and queued
// frames are forgotten here without their contents being freed, so a previous report has to go
// through rpt_layout_free first.
void rpt_layout_reset() {
    ReportState& s = S();
    s.item_counter = 0;
    s.item_start = true;
    s.header_present = s.footer_present = false;
    s.top_of_page = true;
    s.page_counted = false;
    s.pending = 0;
    s.cursor_y = s.geometry.body_y0;
    s.current = nullptr;
    list_clear(&s.queue);
    list_init(&s.queue, sizeof(ReportFrame), 16, 16);
}

void rpt_layout_free() {
    rpt_header_frame_free();
    rpt_footer_frame_free();
    // The contents of the queued frames are freed while the queue can still be walked; clearing
    // the list first would lose the pointers to them.
    rpt_page_frames_free(0);
    list_clear(&S().queue);
    S().current = nullptr;
}

int rpt_cursor_y() { return S().cursor_y; }
ReportFrame* rpt_current_frame() { return S().current; }
int rpt_item_start() { return S().item_start ? 1 : 0; }
void rpt_set_item_start(int flag) { S().item_start = flag != 0; }
int rpt_item_count() { return S().item_counter; }
ReportFrame* rpt_page_header_frame() { return S().header_present ? &S().header : nullptr; }
ReportFrame* rpt_page_footer_frame() { return S().footer_present ? &S().footer : nullptr; }

// Moves to the next tab stop for a run that follows a tab and returns how the text sits there: 1
// centred on x, 2 ending at x, 0 starting at x. Without a tab, or with the stops used up, x is
// left alone and the run continues where the last one ended. With stops (4500, 1) and (8910, 2),
// the first tabbed run gets 4500 and 1, the second 8910 and 2, a third 0.
int rpt_run_tab_stop(const ReportFrame* f, const ReportRun* run, int* tab, int* x) {
    if (!(run->flags & RUN_TAB) || *tab >= f->tab_count) return 0;
    *x = f->tab_pos[*tab];
    const int kind = f->tab_kind[(*tab)++];
    return kind == 3 ? 0 : kind;
}

// ---- Frames ---------------------------------------------------------------------------------

int rpt_frame_layout(ReportFrame* f) {
    // Runs several times for one frame: at its initialisation, when its borders are set and when
    // it is opened. It puts y, height and line count back to their starting values, so it belongs
    // before the first text.
    if (f == nullptr) return 0;
    const ReportState& s = S();
    const int pw = s.geometry.printable_width;
    // A width of 0 takes all that the indents leave, and a right indent of 0 is then worked out
    // from the width. With 9000 printable, a left indent of 500 and a width of 4000, the right
    // indent becomes 4500.
    if (f->width == 0) f->width = pw - f->left_indent - f->right_indent;
    if (f->right_indent == 0) f->right_indent = pw - f->width - f->left_indent;
    f->y = s.cursor_y;
    f->height = 240;
    f->line_count = 1;
    f->line_height = 240;
    const int b = f->border;
    const int kind = s.output_kind;
    if (kind == RPT_PRINTER) {
        // Cleared first, so that a side taken out of the border since the last layout no longer
        // keeps its room.
        f->border_left = f->border_right = f->border_top = f->border_bottom = 0;
        if (b & RB_TOP) f->border_top = 40;
        if (b & RB_BOTTOM) f->border_bottom = 20;
        if (b & RB_LEFT) f->border_left = 70;
        if (b & RB_RIGHT) f->border_right = 70;
        f->line_height = rptprn_line_height(1.0f);
        f->height = f->line_height;
    } else if (kind == RPT_TEXT) {
        if (b & RB_TOP) f->border_top = 240;
        if (b & RB_BOTTOM) f->border_bottom = 240;
        if (b & RB_LEFT) f->border_left = 288;
        if (b & RB_RIGHT) f->border_right = 288;
    } else if (rpt_is_rtf(kind)) {
        if (b & RB_TOP) f->border_top = 20;
        if (b & RB_BOTTOM) f->border_bottom = 20;
        const int side = f->kind == RF_TABLE ? 70 : 20;
        if (b & RB_LEFT) f->border_left = side;
        if (b & RB_RIGHT) f->border_right = side;
        if (f->left_indent == 0) {
            f->left_indent += f->border_left;
            f->width -= f->border_left;
        }
        f->right_indent += f->border_right;
        f->width -= f->border_right;
        // An RTF report is measured with the printer's metrics too, or with the body font size
        // when there is no printer context.
        f->line_height = rptprn_line_height(1.0f);
        f->height = f->line_height;
    }
    // The borders add to the height of the first line. On the printer a line of 240 with top and
    // bottom borders gives 240 + 40 + 20 = 300; in a text file each of the two borders adds its
    // own 240 and a further line of 240.
    if (b & RB_TOP) f->height += f->border_top + (kind == RPT_TEXT ? f->line_height : 0);
    if (b & RB_BOTTOM) f->height += f->border_bottom + (kind == RPT_TEXT ? f->line_height : 0);
    return 1;
}

// The caller sets the kind beforehand, since the layout at the end reads it. The frame comes out
// as wide as the printable area, and a caller wanting another width sets it afterwards and lays
// the frame out again.
int rpt_frame_init(ReportFrame* f) {
    if (f == nullptr) return 0;
    f->alignment = f->left_indent = f->first_indent = f->right_indent = 0;
    f->width = f->space_before = f->border = f->tab_count = 0;
    f->y = 0;
    f->height = 240;
    f->line_count = 1;
    f->line_height = 240;
    f->border_left = f->border_right = f->border_top = f->border_bottom = 0;
    return rpt_frame_layout(f);
}

int rpt_text_frame_init(ReportFrame* f) {
    if (f == nullptr) return 0;
    f->kind = RF_TEXT;
    if (!rpt_frame_init(f)) return 0;
    return list_init(&f->runs, sizeof(ReportRun), 4, 4);
}

// Lays the frame out again, which also brings in indents and a width that were set directly on the
// record, as rpt_paragraph does.
int rpt_frame_set_borders(ReportFrame* f, int border) {
    if (f == nullptr) return 0;
    f->border = border;
    return rpt_frame_layout(f);
}

// Takes pairs of position and kind, closed by -1, and adds them to the stops already there. A
// position whose kind is -1 is not counted. Once RPT_TABS_MAX stops are held, the remaining
// arguments are not read.
int rpt_frame_set_tabs(ReportFrame* f, ...) {
    if (f == nullptr) return 0;
    va_list args;
    va_start(args, f);
    while (f->tab_count < RPT_TABS_MAX) {
        const int pos = va_arg(args, int);
        if (pos == -1) break;
        f->tab_pos[f->tab_count] = pos;
        f->tab_kind[f->tab_count] = 0;
        const int kind = va_arg(args, int);
        if (kind == -1) break;
        f->tab_kind[f->tab_count++] = kind;
    }
    va_end(args);
    return 1;
}

// The runs own their texts. A queued copy of a frame shares this list with the original, so the
// runs may be freed through one of the two and not through both.
int rpt_frame_free_runs(ReportFrame* f) {
    if (f == nullptr) return 0;
    for (int i = 0; i < list_count(&f->runs); ++i) mem_free(static_cast<ReportRun*>(list_at(&f->runs, i))->text);
    list_clear(&f->runs);
    return 1;
}

int rpt_frame_run_count(ReportFrame* f) { return f == nullptr ? 0 : list_count(&f->runs); }
int rpt_frame_runs_rewind(ReportFrame* f) { return f == nullptr ? 0 : list_rewind(&f->runs); }
ReportRun* rpt_frame_runs_next(ReportFrame* f) {
    return f == nullptr ? nullptr : static_cast<ReportRun*>(list_next(&f->runs));
}

namespace {

// Stores a copy of the text that belongs to the run from then on; when the list does not take the
// run, the copy is freed here.
int store_run(ReportFrame* f, const char* text, int length, int flags) {
    char* copy = static_cast<char*>(mem_alloc(static_cast<DWORD>(length) + 1));
    if (copy == nullptr) return 0;
    std::memcpy(copy, text, static_cast<std::size_t>(length));
    const ReportRun run{copy, flags};
    if (!list_append(&f->runs, &run)) {
        mem_free(copy);
        return 0;
    }
    // Even an empty run counts as pending, so a line holding nothing but a tab still gets its
    // height when the frame closes. Clearing top_of_page marks the page as one that has to be
    // printed.
    S().pending += 1;
    S().top_of_page = false;
    return 1;
}

// The width the wrapped text may take.
int wrap_width(const ReportFrame* f) {
    const ReportState& s = S();
    const int pw = s.geometry.printable_width;
    int reserve = 0;
    if (s.output_kind == RPT_TEXT) {
        const int columns = pw / RPT_TEXT_CHAR;
        // Leaves whole character columns less three. If a character took 100 twips and 9050 were
        // printable, there would be 90 columns, the reserve would be 300 + 50 and the text could
        // take 8700.
        reserve = 3 * RPT_TEXT_CHAR + pw - RPT_TEXT_CHAR * columns;
    } else if (s.output_kind == RPT_PRINTER) {
        reserve = f->border_left + f->border_right;
    } else if (rpt_is_rtf(s.output_kind)) {
        reserve = f->border_left;
    }
    return pw - reserve;
}

}  // namespace

// Wrapped text is not stored line by line. The words are measured here to count lines and move the
// cursor, while the text stays in one run that the back end wraps again when drawing; it is split
// into two runs where a page ends inside it. The frame must be the current one for such a page end
// to carry its first part.
int rpt_frame_add_run(ReportFrame* f, const char* text, int flags) {
    if (f == nullptr || text == nullptr) return 0;
    const int line_end = flags & RUN_EOL;
    if (!(flags & RUN_WRAP) || *text == '\0') return store_run(f, text, static_cast<int>(std::strlen(text)), flags);

    ReportState& s = S();
    // The line end is held back for the last part, so that a part cut off by a page end does not
    // carry it.
    flags &= ~RUN_EOL;
    const int usable = wrap_width(f);
    const char* line = text;       // start of the current line
    const char* unstored = text;   // start of the part not yet stored
    textiter_push();
    textiter_set(text);
    int length = 0, ended = 0;
    while (const char* word = textiter_next_word(&length, &ended)) {
        if (length < 1) {
            if (ended) line = textiter_get() != nullptr ? textiter_get() : line;
            continue;
        }
        s.top_of_page = false;
        const int measure = rpt_text_width(line, static_cast<int>(word + length - line));
        // The measure runs from the start of the line to the end of this word. If the line took
        // 4800 of 5000 before and takes 5300 with the word, the word opens the next line. A word
        // too wide by itself stays alone on its line, since moving it down would gain nothing.
        if (measure > usable && word != line) {
            f->line_count += 1;
            s.pending = 0;
            s.cursor_y += f->line_height;
            f->height += f->line_height;
            line = word;
            if (body_bottom() - s.cursor_y <= kLineRoom) {
                // The text up to this word is stored before the page ends, because ending the page
                // queues the frame with the runs it holds at that moment. What follows goes into
                // the emptied frame on the new page.
                if (word > unstored && !store_run(f, unstored, static_cast<int>(word - unstored), flags)) {
                    textiter_pop();
                    return 0;
                }
                unstored = word;
                // Ending a page runs back end code, so the place in the text is saved around it.
                textiter_push();
                const int ok = rpt_new_page();
                textiter_pop();
                if (!ok) {
                    textiter_pop();
                    return 0;
                }
            }
        }
        if (ended) line = textiter_get() != nullptr ? textiter_get() : word + length;
    }
    textiter_pop();
    const int rest = static_cast<int>(std::strlen(unstored));
    if (rest > 0) return store_run(f, unstored, rest, flags | line_end);
    return 1;
}

// ---- Text frames ----------------------------------------------------------------------------

int rpt_text_frame_open(ReportFrame* f) {
    // The previous frame has to be closed by now, as the current frame is simply replaced at the
    // end.
    if (!rpt_frame_layout(f)) return 0;
    ReportState& s = S();
    s.pending = 0;
    if (f->space_before > 0) s.cursor_y += f->space_before;
    s.cursor_y += f->border_top;
    f->line_count = 0;
    // Room is asked for before the frame becomes current: a page ended here carries the earlier
    // frames alone, and this one starts on the next page instead of being split while empty.
    if (!rpt_need_paragraph_room()) return 0;
    s.current = f;
    return 1;
}

// Writes the tab and line end flags into the text as characters, then cuts the text at tabs and
// line ends, so flags and embedded characters take the same path. Each run records whether a tab
// stood before it and a line end after it: "A\tB\r\n" gives "A" without either flag and "B" with
// both. Returns 0 once the report is aborted or when no text frame is open.
int rpt_add_text(const char* text, int flags) {
    ReportState& s = S();
    ReportFrame* f = s.current;
    if (s.aborted || f == nullptr || f->kind != RF_TEXT || text == nullptr) return 0;
    if (!rpt_need_line_room(nullptr)) return 0;
    std::string copy;
    if (flags & RUN_TAB) copy += '\t';
    copy += text;
    if (flags & RUN_EOL) copy += "\r\n";
    flags &= ~(RUN_TAB | RUN_EOL);

    const char* p = copy.c_str();
    const char* start = p;
    bool tab_before = false;
    while (*p != '\0') {
        const char c = *p;
        // The first tab of a segment only sets the flag. A second one directly after it stores an
        // empty run, which uses up a tab stop: in "\t\tX" the X lands on the second stop.
        if (c == '\t' && p == start && !tab_before) {
            tab_before = true;
            start = ++p;
            continue;
        }
        if (c != '\t' && c != '\r' && c != '\n') {
            ++p;
            continue;
        }
        const bool eol = c != '\t';
        std::string segment(start, p);
        f = s.current;  // a wrapped run may have begun a new page; the frame stays current
        if (!rpt_frame_add_run(f, segment.c_str(), flags | (tab_before ? RUN_TAB : 0) | (eol ? RUN_EOL : 0))) return 0;
        s.top_of_page = false;
        if (eol) {
            f->line_count += 1;
            f->height += f->line_height;
            // The line is complete, so nothing is left for the close to add. The room for the next
            // line is asked for at once, which may turn the page even when no more text follows.
            s.pending = 0;
            s.cursor_y += f->line_height;
            if (!rpt_need_line_room(nullptr)) return 0;
            // A carriage return with its line feed is one line end; without the skip it would
            // count as two.
            if (c == '\r' && p[1] == '\n') ++p;
        }
        tab_before = !eol;
        start = ++p;
    }
    const int rest = static_cast<int>(p - start);
    // Text after the last line end, or a trailing tab, is stored as an open line. Its height is
    // not added yet, because later calls may continue the line.
    if (rest > 0 || tab_before) {
        if (!rpt_frame_add_run(s.current, std::string(start, p).c_str(), flags | (tab_before ? RUN_TAB : 0))) return 0;
        s.pending += rest;
        s.top_of_page = false;
    }
    return 1;
}

int rpt_text_frame_close() {
    ReportState& s = S();
    ReportFrame* f = s.current;
    if (f == nullptr) return 0;
    if (rpt_frame_run_count(f) > 0) {
        // A last line without a line end has not moved the cursor yet.
        if (s.pending > 0) {
            s.cursor_y += f->line_height;
            f->line_count += 1;
        }
        s.cursor_y += f->border_bottom;
        // The queue takes a copy of the record and with it the runs; the caller must not free them
        // afterwards.
        rpt_page_queue_frame(f);
    } else {
        // Nothing was added, or the page turned right after the last line. Opening the frame or
        // starting the page had moved the cursor past the top border, and that is taken back.
        s.cursor_y -= f->border_top;
        list_clear(&f->runs);
    }
    s.current = nullptr;
    return 1;
}

// Builds, fills and queues a frame in one call. The indents and width are set between the
// initialisation and the borders, whose layout then uses them; a width of 0 means the room between
// the indents. The answer is 1 even when the text could not be added, so a caller learns of an
// abort elsewhere.
int rpt_paragraph(const char* text, int left, int right, int width, int alignment, int flags, int border) {
    ReportFrame f{};
    rpt_text_frame_init(&f);
    f.left_indent = left;
    f.right_indent = right;
    f.width = width;
    f.alignment = alignment;
    rpt_frame_set_borders(&f, border);
    if (rpt_text_frame_open(&f)) {
        rpt_add_text(text, flags);
        rpt_text_frame_close();
    } else {
        rpt_frame_free_runs(&f);
    }
    // The frame record lives on this stack: the queue holds its copy, and nothing may point here.
    if (S().current == &f) S().current = nullptr;
    return 1;
}

int rpt_line_break(int flag) { return flag ? rpt_add_text("", RUN_EOL) : 1; }

// Each empty line is a frame of its own, so a page can end between any two of them. A text file
// without page breaks gets none.
int rpt_empty_lines(int count) {
    if (S().output_kind == RPT_TEXT && !S().page_break) return 1;
    for (int i = 0; i < count; ++i) {
        ReportFrame f{};
        rpt_text_frame_init(&f);
        if (rpt_text_frame_open(&f)) {
            rpt_add_text("", RUN_EOL);
            rpt_text_frame_close();
        } else {
            rpt_frame_free_runs(&f);
        }
        if (S().current == &f) S().current = nullptr;
    }
    return 1;
}

// Turns \t into a tab and \l into a line feed, in either case, and copies other backslashes as
// they stand. Two characters become one, so the result is no longer than the input, and an output
// buffer of the input's length plus one is enough.
int rpt_expand_escapes(char* out, const char* text) {
    if (out == nullptr || text == nullptr) return 0;
    while (*text != '\0') {
        if (text[0] == '\\' && (text[1] == 't' || text[1] == 'T')) {
            *out++ = '\t';
            text += 2;
        } else if (text[0] == '\\' && (text[1] == 'l' || text[1] == 'L')) {
            *out++ = '\n';
            text += 2;
        } else {
            *out++ = *text++;
        }
    }
    *out = '\0';
    return 1;
}

// ---- Page header and footer -----------------------------------------------------------------

namespace {

int set_band(const char* text, bool header) {
    ReportState& s = S();
    const bool on = header ? s.with_header : s.with_footer;
    // A band can be changed only while the page is still empty; later calls leave the old one in
    // place and still answer 1.
    if (!on || !s.top_of_page || text == nullptr) return 1;
    const PageGeometry& g = s.geometry;
    const int x0 = header ? g.header_x0 : g.footer_x0;
    const int x1 = header ? g.header_x1 : g.footer_x1;
    const int mid = (x0 + x1) >> 1;
    int right = x1;
    std::string bounded(text, std::min<std::size_t>(std::strlen(text), kEscapedMax));
    std::string expanded(bounded.size() + 1, '\0');
    rpt_expand_escapes(expanded.data(), bounded.c_str());
    ReportFrame f{};
    rpt_text_frame_init(&f);
    rpt_frame_set_borders(&f, RB_BOX);
    // The first tab centres text on the middle of the band and the second ends it at the right
    // edge. On the printer, with a band from 0 to 9000 and a right border of 70, the stops are
    // 4500 and 9000 - 70 - 20 = 8910. A footer "\tDate\tPage" therefore shows the date centred and
    // the page at the right.
    right -= f.border_right;
    right += s.output_kind == RPT_TEXT ? RPT_TEXT_CHAR : -20;
    rpt_frame_set_tabs(&f, mid, 1, right, 2, -1);
    if (header) rpt_header_frame_open(&f);
    else rpt_footer_frame_open(&f);
    // The open has no effect when the band is off or the page already holds something: the runs
    // would then belong to no one.
    if (s.current != &f) {
        rpt_frame_free_runs(&f);
        return 1;
    }
    rpt_add_text(expanded.c_str(), RUN_BOLD);
    if (header) rpt_header_frame_close();
    else rpt_footer_frame_close();
    // Still being current means that the close did not take the frame over, so its runs are freed
    // here.
    if (s.current == &f) {
        rpt_frame_free_runs(&f);
        s.current = nullptr;
    }
    return 1;
}

// Frees the band that was there, then makes the new frame current with the cursor moved to the top
// of the page or body, where the text finds room without turning the page.
int band_open(ReportFrame* f, bool header) {
    if (f == nullptr) return 0;
    ReportState& s = S();
    const bool on = header ? s.with_header : s.with_footer;
    if (!on || (header && !s.top_of_page)) return 1;
    if (header) rpt_header_frame_free();
    else rpt_footer_frame_free();
    if (!rpt_frame_layout(f)) return 0;
    s.current = f;
    f->y = header ? s.geometry.page_top : s.geometry.body_y0;
    s.cursor_y = f->y + f->border_top;
    if (header) s.header_present = true;
    else s.footer_present = true;
    return 1;
}

int band_close(bool header) {
    ReportState& s = S();
    const bool on = header ? s.with_header : s.with_footer;
    const bool present = header ? s.header_present : s.footer_present;
    if (!on || !present || s.current == nullptr) return 1;
    ReportFrame* f = s.current;
    f->y = header ? s.geometry.header_y0 : s.geometry.footer_y0;
    (header ? s.header : s.footer) = *f;
    s.cursor_y = s.geometry.body_y0;
    s.top_of_page = true;
    s.pending = 0;
    s.current = nullptr;
    return 1;
}

int band_free(bool header) {
    ReportState& s = S();
    bool& present = header ? s.header_present : s.footer_present;
    if (!present) return 0;
    rpt_frame_free_runs(header ? &s.header : &s.footer);
    present = false;
    return 1;
}

}  // namespace

int rpt_set_page_header(const char* text) { return set_band(text, true); }
int rpt_set_page_footer(const char* text) { return set_band(text, false); }
int rpt_header_frame_open(ReportFrame* f) { return band_open(f, true); }
int rpt_header_frame_close() { return band_close(true); }
int rpt_header_frame_free() { return band_free(true); }
int rpt_footer_frame_open(ReportFrame* f) { return band_open(f, false); }
int rpt_footer_frame_close() { return band_close(false); }
int rpt_footer_frame_free() { return band_free(false); }

// ---- Pages and items ------------------------------------------------------------------------

int rpt_begin_item(int page_break) {
    if (page_break) {
        if (!rpt_new_page()) return 0;
        S().item_start = true;
        S().item_counter += 1;
    }
    return 1;
}

// Ends the page if it holds anything and prepares the next. Calling it again on an empty page does
// nothing more: the page is already counted, so page 4 stays page 4 and no blank page comes out.
int rpt_new_page() {
    ReportState& s = S();
    if (s.aborted) return 0;
    if (!rpt_finish_page()) return 0;
    s.top_of_page = true;
    s.pending = 0;
    s.cursor_y = s.geometry.body_y0;
    if (s.current != nullptr) {
        // A frame that is still open carries on at the top of the new page, below its top border.
        s.current->y = s.cursor_y;
        s.cursor_y += s.current->border_top;
    }
    if (!s.page_counted) {
        s.page_counted = true;
        s.pages_started += 1;
        set_page_var();
    }
    return 1;
}

int rpt_need_paragraph_room() {
    // Exactly 720 left is not enough: with the body ending at 15000, a cursor at 14279 stays on
    // the page and one at 14280 starts a new one.
    if (body_bottom() - S().cursor_y <= kParagraphRoom) return rpt_new_page();
    return 1;
}

int rpt_need_line_room(int* page_started) {
    if (page_started != nullptr) *page_started = 0;
    if (body_bottom() - S().cursor_y <= kLineRoom) {
        if (!rpt_new_page()) return 0;
        if (page_started != nullptr) *page_started = 1;
    }
    return 1;
}

int rpt_finish_page() {
    ReportState& s = S();
    if (!s.top_of_page && !s.aborted) {
        // The open frame is queued as far as it has come, so its part reaches this page.
        if (s.current != nullptr) rpt_page_queue_frame(s.current);
        if (!rpt_backend_page()) {
            // All queued contents are freed, including those the last copy shares with the open
            // frame; that frame is dropped so that nothing uses them again.
            rpt_page_frames_free(0);
            s.current = nullptr;
            return 0;
        }
        // The last queued copy shares its contents with a frame that continues; only then is it
        // left to the frame, whose part on this page is freed through the frame itself.
        const bool continues = s.current != nullptr;
        rpt_page_frames_free(continues ? 1 : 0);
        if (continues) free_frame_contents(s.current, false);
        s.top_of_page = true;
        s.page_counted = false;
    }
    return s.aborted ? 0 : 1;
}

// The first failure sets the abort flag, which stays set: later pages are refused without asking
// the back end, and rpt_add_text takes no more text.
int rpt_backend_page() {
    ReportState& s = S();
    if (s.aborted) return 0;
    int ok = 1;
    if (s.output_kind == RPT_PRINTER) ok = rptprn_page();
    else if (s.output_kind == RPT_TEXT) ok = rpttxt_page();
    else if (rpt_is_rtf(s.output_kind)) ok = rtf_page();
    if (!ok || s.aborted) {
        s.aborted = 1;
        return 0;
    }
    return 1;
}

// ---- The page queue -------------------------------------------------------------------------

int rpt_page_frame_count() { return list_count(&S().queue); }
int rpt_page_frames_rewind() { return list_rewind(&S().queue); }
ReportFrame* rpt_page_frames_next() { return static_cast<ReportFrame*>(list_next(&S().queue)); }
ReportFrame* rpt_page_frames_prev() { return static_cast<ReportFrame*>(list_prev(&S().queue)); }

int rpt_page_queue_frame(const ReportFrame* f) {
    if (f == nullptr) return 0;
    return list_append(&S().queue, f);
}

// With keep_last the contents of the last copy are left to the frame that continues, as freeing
// them in both places would free them twice. The record itself leaves the queue either way.
int rpt_page_frames_free(int keep_last) {
    List& q = S().queue;
    const int n = list_count(&q) - (keep_last ? 1 : 0);
    for (int i = 0; i < n; ++i) free_frame_contents(static_cast<ReportFrame*>(list_at(&q, i)), true);
    // Emptied without giving the storage back: the next page queues as many frames again.
    q.count = 0;
    q.cursor = -1;
    return 1;
}
