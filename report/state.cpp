// Report settings, page geometry and the opening and closing of a report.
//
// Settings persist from one report to the next within a run: rpt_reset_defaults gives them their
// values once, rpt_begin only recomputes the derived geometry.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/base/datetime.h"
#include "framework/base/fsys.h"
#include "framework/base/path.h"
#include "framework/base/msgbox.h"
#include "framework/base/settings.h"
#include "framework/base/tmpl.h"
#include "framework/draw/printer.h"
#include "platform/user/user.h"
#include "report/backends.h"
#include "report/state.h"
#include "report/toc.h"

namespace {

// A twip is 1/1440 inch, so 1440 / 25.4 gives the twips in a millimetre. The two constants below
// assume a text grid of ten columns and six lines to the inch.
constexpr double kTwipsPerMm = 56.693;
constexpr double kMmPerColumn = 2.54;
constexpr double kMmPerLine = 4.233;

// Resource strings of the report writer.
constexpr UINT IDS_TEXT_FILE_TITLE = 22314;
constexpr UINT IDS_RTF_FILE_TITLE = 22315;
constexpr UINT IDS_REPORT_WRITTEN = 22317;
constexpr UINT IDS_REPORT_ABORTED = 22318;

// Counted in characters; the rpt_list_column_width functions turn them into twips.
constexpr int kListWidths[6] = {30, 30, 20, 40, 20, 40};

// Static storage starts open and defaults_done as false, which is how rpt_reset_defaults
// recognises its first run.
ReportState g_state;

int round_half(double value) { return static_cast<int>(value + 0.5); }

void set_text_var(const char* name, const char* value) { tmpl_set_var(name, TV_TEXT, value); }

void set_page_var() {
    const int page = rpt_page_number();
    tmpl_set_var("PAGE", TV_INT, &page);
}

}  // namespace

// Hands out the live object, not a copy: the table and picture frames move cursor_y and current
// through this reference.
ReportState& rpt_state() { return g_state; }

void rpt_copy_field(char* field, int size, const char* text) {
    // Without the size test, a size of 0 would make size - 1 wrap to a huge length below.
    if (field == nullptr || size <= 0) return;
    // A longer text is cut to the field, always terminated.
    const std::size_t n = text != nullptr ? strnlen(text, static_cast<std::size_t>(size) - 1) : 0;
    // A null text arrives here with n = 0, so memcpy is never handed a null source. The text must
    // not overlap the field.
    if (n > 0) std::memcpy(field, text, n);
    field[n] = '\0';
}

// ---- Opening and closing --------------------------------------------------------------------

int rpt_reset_defaults() {
    ReportState& s = g_state;
    // Later calls answer 0 and leave settings changed in the meantime alone; 1 means the defaults
    // were set by this call.
    if (s.defaults_done) return 0;
    s.name[0] = '\0';
    // Kind and destination are chosen as a pair, because rpt_begin refuses a file destination
    // combined with the printer kind.
    const int kind = prn_no_printer() ? RPT_TEXT : RPT_PRINTER;
    s.output_kind = kind;
    s.destination = kind == RPT_TEXT ? RPT_DEST_FILE : RPT_DEST_PRINT;
    s.border_style = RB_BOX;
    s.header_text[0] = s.footer_text[0] = s.output_file[0] = '\0';
    s.stream = nullptr;
    s.copies = 1;
    s.all_pages = 1;
    s.first_page = 1;
    s.last_page = 9999;
    s.first_page_number = 1;
    s.pages_started = 0;
    s.aborted = 0;
    s.item_counter = 0;
    rpt_layout_reset();
    // Derived with the header and footer flags as they stand before rpt_settings_defaults sets
    // them; rpt_begin derives again with the final ones.
    rpt_default_geometry();
    rpt_settings_defaults();
    s.defaults_done = true;
    return 1;
}

int rpt_is_open() { return g_state.open ? 1 : 0; }

int rpt_begin(HWND owner, const char* title) {
    ReportState& s = g_state;
    // Refused before anything is written, so the report already running keeps its state.
    if (s.open) return 0;
    char date[TIME_TEXT_SIZE], clock[TIME_TEXT_SIZE], stamp[TIME_TEXT_SIZE];
    time_format_today(date);
    time_format_now(clock);
    time_format(stamp, time_now(), TIME_DATE | TIME_HM);
    set_text_var("DATE", date);
    set_text_var("TIME", clock);
    set_text_var("DATETIME", stamp);
    // Must come before the title is stored, because its first run empties the name.
    rpt_reset_defaults();

    s.owner = owner;
    if (title != nullptr) {
        rpt_copy_field(s.name, sizeof s.name, title);
        set_text_var("RPTNAME", s.name);
    }
    s.stream = nullptr;
    s.printer = nullptr;
    s.pages_started = 0;
    // No page has started yet, so PAGE becomes first_page_number - 1, which is 0 with the
    // defaults.
    set_page_var();
    s.aborted = 0;
    // The header and footer setters only store a flag; this call carries their changes into the
    // body rectangle before a page is laid out.
    rpt_derive_geometry();
    rpt_layout_reset();

    if (s.destination == RPT_DEST_PRINT) {
        // Printing overrides whatever kind was chosen, and the printer kind stays set after the
        // report ends.
        s.output_kind = RPT_PRINTER;
    } else {
        // These failures return while open is still false, so a following rpt_end does nothing and
        // shows no message.
        if (s.output_kind == RPT_PRINTER || s.output_file[0] == '\0') return 0;
        const int mode = s.output_kind == RPT_TEXT ? FM_CREATE : FM_CREATE | FM_BINARY;
        s.stream = stream_open(owner, s.output_file, mode);
        if (s.stream == nullptr) return 0;
        set_text_var("FILENAME", s.output_file);
    }
    rpt_toc_begin();
    // Set before the back end begins, because rpt_end returns at once unless open is true and
    // would then leave the stream and the layout unreleased.
    s.open = true;
    if (!rpt_backend_begin()) {
        // A back end that cannot begin fails the report: it is closed as aborted.
        s.aborted = 1;
        rpt_end(owner);
        return 0;
    }
    rpt_new_page();
    return 1;
}

// Answers 1 for any report that was open, even an aborted one; the outcome is read from
// rpt_aborted. Answers 0 when no report is open.
int rpt_end(HWND owner) {
    ReportState& s = g_state;
    if (!s.open) return 0;
    // The last page is finished and the back end ended while the stream is still open; only then
    // is the stream closed, so its result can still set aborted before the message is chosen.
    rpt_finish_page();
    if (!rpt_backend_end()) s.aborted = 1;
    if (s.destination == RPT_DEST_FILE && s.stream != nullptr) {
        // A close that fails (a full disk seen at the last flush) leaves a half-written file:
        // the report is then reported as aborted, never as written.
        if (!stream_close(s.stream)) s.aborted = 1;
        s.stream = nullptr;
    }
    rpt_layout_free();
    rpt_toc_end();
    if (s.output_kind != RPT_PRINTER) msg_info(owner, s.aborted ? IDS_REPORT_ABORTED : IDS_REPORT_WRITTEN);
    // Cleared last, so an rpt_begin reached from within the message above would still be refused.
    s.open = false;
    return 1;
}

int rpt_choose_output_file(HWND owner, const char* proposed) {
    ReportState& s = g_state;
    // The output kind tested below has no chosen value until the defaults have been set once.
    rpt_reset_defaults();
    char name[PATH_BUF_SIZE];
    // Without a proposal the previous output file is offered again, which may be empty.
    rpt_copy_field(name, sizeof name, proposed != nullptr && *proposed ? proposed : s.output_file);
    UINT title = 0;
    const char* filter = nullptr;
    if (s.output_kind == RPT_TEXT) {
        title = IDS_TEXT_FILE_TITLE;
        filter = "*.txt|*.txt|";
    } else if (rpt_is_rtf(s.output_kind)) {
        title = IDS_RTF_FILE_TITLE;
        filter = "*.rtf|*.rtf|";
    } else {
        return 0;
    }
    // The chooser starts in the saved directory: a bare proposed name is placed there, so that
    // the process's current directory stays as it is.
    if (std::strchr(name, '/') == nullptr) {
        char dir[PATH_BUF_SIZE];
        settings_get_string("RptPath", dir, sizeof dir, "");
        // The strict comparison leaves room for the terminator; a pair too long to join keeps the
        // bare name. No separator is inserted, so the join relies on the saved directory ending in
        // one.
        if (dir[0] != '\0' && std::strlen(dir) + std::strlen(name) < sizeof dir) {
            std::string joined = std::string(dir) + name;
            rpt_copy_field(name, sizeof name, joined.c_str());
        }
    }
    if (!filedlg_open(owner, title, filter, name) || name[0] == '\0') return 0;
    if (!file_confirm_overwrite(owner, name)) return 0;
    // An overlong name is refused here rather than cut, since a cut path would name a different
    // file.
    if (rpt_set_output_file(name) == nullptr) return 0;
    settings_save_dir(name, "RptPath");
    if (owner != 0) {
        // Marks the whole client area for erasing and repainting, and UpdateWindow paints it at
        // once instead of waiting for the message loop.
        InvalidateRect(owner, nullptr, TRUE);
        UpdateWindow(owner);
    }
    return 1;
}

// ---- Geometry -------------------------------------------------------------------------------

void rpt_default_geometry() {
    PageGeometry& g = g_state.geometry;
    g = PageGeometry{};
    g.paper_code = 9;
    // Rounded to whole twips: a paper 210 mm wide becomes 11906, one 297 mm high becomes 16838.
    g.paper_width = rpt_mm_to_twips(static_cast<std::int16_t>(prn_paper_width_mm()));
    g.paper_height = rpt_mm_to_twips(static_cast<std::int16_t>(prn_paper_height_mm()));
    g.orientation = prn_is_landscape() ? 2 : 1;
    // Margins are in twips: 510 is about 9 mm, 680 about 12 mm and 566 about 10 mm. The 720 of
    // each band is half an inch.
    g.margin_left = 510;
    g.margin_right = 680;
    g.margin_top = 566;
    g.margin_bottom = 566;
    g.header_band = 720;
    g.footer_band = 720;
    g.header_spacing = 240;
    g.footer_spacing = 240;
    rpt_derive_geometry();
}

namespace {

// The body must keep room for at least one line of every kind: geometry that leaves less (paper
// smaller than its margins, bands larger than the page) would make every page break loop or
// divide by nothing.
constexpr int kMinBodyHeight = 2 * RPT_TEXT_LINE;
constexpr int kMinPrintableWidth = 4 * RPT_TEXT_CHAR;

// Recomputes the derived rectangles from paper, margins, bands and spacings, and leaves those
// inputs untouched, so it can be repeated on the same geometry. It checks nothing; callers follow
// it with geometry_usable.
void derive(PageGeometry& g, int kind, bool with_header, bool with_footer) {
    // Kinds 3 and 6 take the band and spacing sizes even when header and footer are switched off.
    const bool rtf_bands = kind == 3 || kind == 6;
    int hb = 0, hs = 0, fb = 0, fs = 0;
    if (with_header || rtf_bands) {
        hb = g.header_band;
        // Text output gets one extra line between header and body.
        hs = g.header_spacing + (kind == RPT_TEXT ? RPT_TEXT_LINE : 0);
    }
    if (with_footer || rtf_bands) {
        fb = g.footer_band;
        fs = g.footer_spacing;
    }
    const int pw = g.paper_width - g.margin_left - g.margin_right;
    const int ph = g.paper_height - g.margin_top - g.margin_bottom;
    g.printable_width = pw;
    g.printable_height = ph;
    g.page_left = 0;
    g.page_right = pw;
    g.page_top = 0;
    g.page_bottom = ph;
    g.header_x0 = 0;
    g.header_y0 = 0;
    g.header_x1 = pw;
    g.header_y1 = hb;
    int top = 0;
    if (rtf_bands) {
        // Only the spacings are taken from the height here, and the body starts at 0: a printable
        // height of 15706 with both spacings at 240 leaves 15226.
        g.body_height = ph - hs - fs;
    } else {
        // With default margins on 210 by 297 mm paper and both bands on, outside text output, the
        // printable height is 16838 - 1132 = 15706. The body gets 15706 - 1440 - 480 = 13786 and
        // runs from 960 to 14746; the footer then runs from 14986 to 15706, exactly the page
        // bottom.
        g.body_height = ph - hb - fb - hs - fs;
        top = hs + hb;
    }
    g.body_x0 = 0;
    g.body_y0 = top;
    g.body_x1 = pw;
    g.body_y1 = top + g.body_height;
    g.footer_x0 = 0;
    g.footer_y0 = g.body_y1 + fs;
    g.footer_x1 = pw;
    g.footer_y1 = g.body_y1 + fs + fb;
}

// Reads derived fields, so derive must have run on the same geometry. Negative margins and bands
// are tested separately because they would enlarge the body and so pass the size limits.
bool geometry_usable(const PageGeometry& g) {
    return g.printable_width >= kMinPrintableWidth && g.body_height >= kMinBodyHeight &&
           g.margin_left >= 0 && g.margin_right >= 0 && g.margin_top >= 0 && g.margin_bottom >= 0 &&
           g.header_band >= 0 && g.footer_band >= 0 && g.header_spacing >= 0 && g.footer_spacing >= 0;
}

}  // namespace

void rpt_derive_geometry() {
    ReportState& s = g_state;
    // Worked out on a copy, so the stored geometry changes only once, at the end. A fallback also
    // replaces the stored margins and bands, not just the derived fields.
    PageGeometry g = s.geometry;
    derive(g, s.output_kind, s.with_header != 0, s.with_footer != 0);
    if (!geometry_usable(g)) {
        // Margins or paper that leave no room fall back to the default margins and bands on the
        // same paper, and to A4 when even those leave none.
        const PageGeometry wanted = g;
        g = PageGeometry{};
        g.paper_code = wanted.paper_code;
        g.paper_width = wanted.paper_width;
        g.paper_height = wanted.paper_height;
        g.orientation = wanted.orientation;
        g.margin_left = 510, g.margin_right = 680, g.margin_top = 566, g.margin_bottom = 566;
        g.header_band = g.footer_band = 720;
        g.header_spacing = g.footer_spacing = 240;
        derive(g, s.output_kind, s.with_header != 0, s.with_footer != 0);
        if (!geometry_usable(g)) {
            g.paper_width = rpt_mm_to_twips(210);
            g.paper_height = rpt_mm_to_twips(297);
            derive(g, s.output_kind, s.with_header != 0, s.with_footer != 0);
        }
    }
    s.geometry = g;
}

// Points at the live geometry: values written through it are unchecked, and the rectangles stay as
// they were until rpt_derive_geometry runs.
PageGeometry* rpt_geometry() { return &g_state.geometry; }

// Unlike rpt_derive_geometry, this refuses an unusable geometry instead of repairing it, and the
// stored one stays. Derived fields supplied by the caller are overwritten.
int rpt_set_geometry(const PageGeometry* geometry) {
    if (geometry == nullptr) return 0;
    ReportState& s = g_state;
    PageGeometry g = *geometry;
    derive(g, s.output_kind, s.with_header != 0, s.with_footer != 0);
    if (!geometry_usable(g)) return 0;
    s.geometry = g;
    return 1;
}

int rpt_line_height_text() { return RPT_TEXT_LINE; }
int rpt_char_width_text() { return RPT_TEXT_CHAR; }
int rpt_twips_to_mm(int twips) { return round_half(twips / kTwipsPerMm); }
int rpt_mm_to_twips(int mm) { return round_half(mm * kTwipsPerMm); }
// Conversions round to whole units, so a round trip can drift: 210 mm gives 83 columns, and 83
// columns give 211 mm.
int rpt_mm_to_columns(int mm) { return round_half(mm / kMmPerColumn); }
int rpt_columns_to_mm(int columns) { return round_half(columns * kMmPerColumn); }
int rpt_mm_to_lines(int mm) { return round_half(mm / kMmPerLine); }
int rpt_lines_to_mm(int lines) { return round_half(lines * kMmPerLine); }

// ---- Settings -------------------------------------------------------------------------------

namespace {
// Null keeps the stored face. The answer is the caller's own pointer, so it does not show whether
// the stored copy was cut.
const char* set_face(char* field, const char* face) {
    if (face != nullptr) rpt_copy_field(field, RPT_FACE_MAX + 1, face);
    return face;
}
}  // namespace

const char* rpt_body_font_face() { return g_state.body_face; }
const char* rpt_set_body_font_face(const char* face) { return set_face(g_state.body_face, face); }
int rpt_body_font_size() { return g_state.body_size; }
// Stored without a range check. The body size also scales the width estimate in rpt_text_width and
// the space a picture frame keeps free below itself.
int rpt_set_body_font_size(int size) { return g_state.body_size = size; }
const char* rpt_head_font_face() { return g_state.head_face; }
const char* rpt_set_head_font_face(const char* face) { return set_face(g_state.head_face, face); }
int rpt_head_font_size() { return g_state.head_size; }
int rpt_set_head_font_size(int size) { return g_state.head_size = size; }
const char* rpt_foot_font_face() { return g_state.foot_face; }
const char* rpt_set_foot_font_face(const char* face) { return set_face(g_state.foot_face, face); }
int rpt_foot_font_size() { return g_state.foot_size; }
int rpt_set_foot_font_size(int size) { return g_state.foot_size = size; }

// The buffer must hold RPT_HEADTEXT_MAX + 1 characters, since no size is passed; the footer
// version asks the same.
char* rpt_header_text(char* out) {
    rpt_copy_field(out, RPT_HEADTEXT_MAX + 1, g_state.header_text);
    return out;
}
char* rpt_footer_text(char* out) {
    rpt_copy_field(out, RPT_HEADTEXT_MAX + 1, g_state.footer_text);
    return out;
}
// Null leaves the stored text as it is; an empty string clears it.
const char* rpt_set_header_text(const char* text) {
    if (text != nullptr) rpt_copy_field(g_state.header_text, sizeof g_state.header_text, text);
    return text;
}
const char* rpt_set_footer_text(const char* text) {
    if (text != nullptr) rpt_copy_field(g_state.footer_text, sizeof g_state.footer_text, text);
    return text;
}

int rpt_diagram_whole() { return g_state.diagram_whole; }
int rpt_set_diagram_whole(int flag) { return g_state.diagram_whole = flag; }
int rpt_output_kind() { return g_state.output_kind; }
int rpt_set_output_kind(int kind) { return g_state.output_kind = kind; }
int rpt_destination() { return g_state.destination; }
int rpt_set_destination_print() { return g_state.destination = RPT_DEST_PRINT; }
// Leaves the output kind alone: a text or RTF kind and a file name must also be set before
// rpt_begin accepts it.
int rpt_set_destination_file() { return g_state.destination = RPT_DEST_FILE; }
const char* rpt_output_file() { return g_state.output_file; }
// Answers the stored copy on success, and null with the old name kept when the new one is null or
// does not fit with its terminator.
const char* rpt_set_output_file(const char* name) {
    if (name == nullptr || std::strlen(name) >= sizeof g_state.output_file) return nullptr;
    rpt_copy_field(g_state.output_file, sizeof g_state.output_file, name);
    return g_state.output_file;
}
int rpt_page_count() { return g_state.pages_started; }
int rpt_set_page_count(int count) { return g_state.pages_started = count; }
int rpt_page_break() { return g_state.page_break; }
int rpt_set_page_break(int flag) { return g_state.page_break = flag; }
int rpt_with_header() { return g_state.with_header; }
int rpt_set_with_header(int flag) { return g_state.with_header = flag; }
int rpt_with_footer() { return g_state.with_footer; }
int rpt_set_with_footer(int flag) { return g_state.with_footer = flag; }
int rpt_list_mode() { return g_state.list_mode; }
int rpt_set_list_mode(int flag) { return g_state.list_mode = flag; }
int rpt_sort_by_name() { return g_state.sort_by_name; }
int rpt_set_sort_by_name(int flag) { return g_state.sort_by_name = flag; }
int rpt_aborted() { return g_state.aborted; }
int rpt_border_style() { return g_state.border_style; }
HWND rpt_owner() { return g_state.owner; }
const char* rpt_report_name() { return g_state.name; }

// With numbering from 5 and three pages started, the current page is 3 + 5 - 1 = 7.
int rpt_page_number() { return g_state.pages_started + g_state.first_page_number - 1; }

int rpt_text_width(const char* text, int length) {
    if (text == nullptr) return 0;
    // A negative length means the whole string; any other must not run past its end.
    if (length < 0) length = static_cast<int>(std::strlen(text));
    if (g_state.output_kind == RPT_TEXT) return length * RPT_TEXT_CHAR;
    const int measured = rptprn_text_width_n(text, length);
    // A measured width of 0 counts as no measurement and falls through to the estimate: five
    // characters at body size 10 give 5 * 10 * 14 = 700 twips.
    if (measured != 0) return measured;
    return length * g_state.body_size * 14;
}

int rpt_list_column_width1() { return g_state.list_widths[0] * RPT_TEXT_CHAR; }
int rpt_list_column_width2() { return g_state.list_widths[1] * RPT_TEXT_CHAR; }
int rpt_list_column_width3() { return g_state.list_widths[2] * RPT_TEXT_CHAR; }
int rpt_list_column_width4() { return g_state.list_widths[3] * RPT_TEXT_CHAR; }
int rpt_list_column_width5() { return g_state.list_widths[4] * RPT_TEXT_CHAR; }
int rpt_list_column_width6() { return g_state.list_widths[5] * RPT_TEXT_CHAR; }

void rpt_settings_defaults() {
    ReportState& s = g_state;
    // The loop sees plain pointers, so the field size is spelled out instead of taken with sizeof.
    for (char* face : {s.body_face, s.head_face, s.foot_face}) rpt_copy_field(face, RPT_FACE_MAX + 1, "Arial");
    s.body_size = s.head_size = s.foot_size = 10;
    s.page_break = s.with_header = s.with_footer = s.list_mode = s.sort_by_name = 1;
    for (int i = 0; i < 6; ++i) s.list_widths[i] = kListWidths[i];
}

int rpt_backend_begin() {
    const int kind = g_state.output_kind;
    if (kind == RPT_PRINTER) return rptprn_begin();
    if (rpt_is_rtf(kind)) return rtf_begin();
    // Text output needs no set-up beyond the stream rpt_begin has opened.
    return 1;
}

int rpt_backend_end() {
    const int kind = g_state.output_kind;
    if (kind == RPT_PRINTER) {
        // The printer's end contributes no result, so only an RTF failure can mark the report
        // aborted through this function.
        rptprn_end();
        return 1;
    }
    if (rpt_is_rtf(kind)) return rtf_end();
    return 1;
}
