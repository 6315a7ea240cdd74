// The RTF back end (output kinds 3 to 6): the document, its pages and its paragraphs.
//
// The file is RTF version 1 in the ANSI character set, written in binary mode with CR LF after
// the chunks that end a line:
//   {\rtf1\ansi                                   prolog
//   \deff0{\fonttbl{\f0...}{\f1...}{\f2...}}      body, header and footer fonts
//   {\colortbl;...}                               the eight run colours, black first
//   {\stylesheet{\s0...}}                         Normal (kind 6: Header and Footer as well)
//   \paperw..\margb.. ...                         page set-up in twips
//   pages: paragraphs, tables, pictures; between pages "\page \par ", or in kinds 3 and 6 a
//   new section at each item, whose {\header } and {\footer } groups hold the page bands
//   }
// Kinds 4 and 5 write the bands as body paragraphs at the top and (pushed down) at the bottom of
// every page. Text from outside (run texts, cells, expanded variables, font faces) is escaped as
// the last step, so that no value can add a group, a field or a control word; only the date,
// time and page fields of the section bands are RTF of our own.
#include "report/rtfout.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "framework/base/datetime.h"
#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/draw/font.h"
#include "report/backends.h"
#include "report/printer.h"
#include "report/state.h"

namespace {

constexpr int kExpandMax = 132;  // band runs shorter than this fill their placeholders
constexpr int kSliceFrom = 256;  // runs this long are written in slices
constexpr int kSlice = 80;
constexpr int kFooterFlush = 200;  // the footer's filler paragraphs are written in chunks of this
constexpr int kKind6TabShift = 300;
constexpr std::size_t kFlushAt = 64 * 1024;

struct RtfState {
    int sections = 0;
    bool in_header = false;
    bool in_footer = false;
    bool failed = false;  // a write failed: the report is aborted, nothing more is written
    std::string out;      // chunks not yet handed to the file
};
RtfState g_rtf;

ReportState& S() { return rpt_state(); }
int kind() { return S().output_kind; }
bool section_bands() { return kind() == 3 || kind() == 6; }
bool in_band() { return g_rtf.in_header || g_rtf.in_footer; }

std::string num(const char* word, int value) {
    std::string out;
    rtf_append_num(out, word, value);
    return out;
}

// The three fields a section band may hold, by their placeholder.
struct BandField {
    const char* placeholder;
    const char* instruction;
};
constexpr BandField kFields[] = {{"%DATE%", "date"}, {"%TIME%", "time"}, {"%PAGE%", "page"}};

std::string field(const BandField& f) {
    char value[TIME_TEXT_SIZE] = "";
    if (std::strcmp(f.instruction, "date") == 0) time_format_today(value);
    else if (std::strcmp(f.instruction, "time") == 0) time_format_now(value);
    else std::snprintf(value, sizeof value, "%d", rpt_page_number());
    return std::string("{\\field{\\*\\fldinst ") + f.instruction + "}{\\fldrslt " +
           rtf_escaped(value, std::strlen(value)) + "}}";
}

// The placeholders of the template filled and the result escaped; false when the expansion gave
// nothing (the run is then dropped).
bool expand_escaped(const std::string& text, std::string& out) {
    char* expanded = tmpl_expand(text.c_str());
    if (expanded == nullptr) return text.empty();
    out += rtf_escaped(expanded, std::strlen(expanded));
    mem_free(expanded);
    return true;
}

// A band run of a section band: the date, time and page placeholders become live fields, the
// rest is expanded and escaped chunk by chunk. Other runs are expanded and escaped whole.
bool band_text(const char* text, std::string& out) {
    const std::string t = text;
    if (!section_bands()) return expand_escaped(t, out);
    std::string chunk;
    bool any_field = false;
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] != '%') {
            chunk += t[i++];
            continue;
        }
        // A placeholder runs to the next '%' ("%%" is a percent sign of its own).
        const std::size_t end = t.find('%', i + 1);
        const std::string unit = t.substr(i, end == std::string::npos ? std::string::npos : end - i + 1);
        i += unit.size();
        const BandField* hit = nullptr;
        for (const BandField& f : kFields)
            if (str_compare_nocase(unit.c_str(), f.placeholder) == 0) hit = &f;
        if (hit == nullptr) {
            chunk += unit;
            continue;
        }
        if (!chunk.empty()) expand_escaped(chunk, out);
        chunk.clear();
        out += field(*hit);
        any_field = true;
    }
    if (!any_field) return expand_escaped(chunk, out);
    if (!chunk.empty()) expand_escaped(chunk, out);
    return true;
}

// The font part of a paragraph's first line.
std::string font_part() {
    const ReportState& s = S();
    if (g_rtf.in_header) return kind() == 6 ? num("\\s", 1) : num("\\f1\\fs", s.head_size * 2);
    if (g_rtf.in_footer) return kind() == 6 ? num("\\s", 2) : num("\\f2\\fs", s.foot_size * 2);
    return num("\\fs", s.body_size * 2);
}

// A band written as its section's header or footer group.
void band_group(ReportFrame* band, bool header) {
    (header ? g_rtf.in_header : g_rtf.in_footer) = true;
    rtf_write(header ? "{\\header " : "{\\footer ", 0);
    rtf_paragraph(band, 0);
    rtf_write(header ? "\\par }" : "}", 1);
    (header ? g_rtf.in_header : g_rtf.in_footer) = false;
}

}  // namespace

// ---- Chunks ---------------------------------------------------------------------------------

int rtf_write(std::string_view text, int line_end) {
    if (g_rtf.failed || S().stream == nullptr) return 0;
    g_rtf.out.append(text);
    if (line_end) g_rtf.out += "\r\n";
    return g_rtf.out.size() >= kFlushAt ? rtf_flush() : 1;
}

int rtf_write(const char* text, int line_end) {
    if (text == nullptr) return 1;
    return rtf_write(std::string_view(text), line_end);
}

int rtf_flush() {
    if (g_rtf.failed) return 0;
    // Chunks go out whole: a line writer would cut one at STREAM_LINE_MAX characters, and a cut
    // inside a control word changes it.
    if (!g_rtf.out.empty() && !stream_write_bytes(S().stream, g_rtf.out.data(), g_rtf.out.size()))
        g_rtf.failed = true;
    g_rtf.out.clear();
    return g_rtf.failed ? 0 : 1;
}

void rtf_append_num(std::string& out, const char* word, int value) {
    out += word;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void rtf_write_failed() { g_rtf.failed = true; }

void rtf_append_escaped(std::string& out, const char* text, std::size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (text == nullptr) return;
    for (std::size_t i = 0; i < length && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '{' || c == '}' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

std::string rtf_escaped(const char* text, std::size_t length) {
    std::string out;
    rtf_append_escaped(out, text, length);
    return out;
}

int rtf_escape(char* out, const char* text) {
    if (out == nullptr || text == nullptr) return 0;
    const std::string escaped = rtf_escaped(text, std::strlen(text));
    std::memcpy(out, escaped.c_str(), escaped.size() + 1);
    return 1;
}

const char* rtf_line_word(int border) {
    if (border & RB_DOUBLE) return "\\brdrdb ";
    if (border & RB_DOTTED) return "\\brdrdot ";
    if (border & RB_SHADOW) return "\\brdrsh ";
    return "\\brdrs ";
}

std::string rtf_group_open(int flags) {
    if (!(flags & (RUN_BOLD | RUN_ITALIC | RUN_UNDERLINE | RUN_LITERAL | RUN_COLOUR))) return "";
    std::string out = "{";
    if (flags & RUN_BOLD) out += "\\b";
    if (flags & RUN_ITALIC) out += "\\i";
    if (flags & RUN_UNDERLINE) out += "\\ul";
    if (flags & RUN_COLOUR) out += num("\\cf", flags & RUN_COLOUR);
    return out + " ";
}

// ---- The document ---------------------------------------------------------------------------

int rtf_write_prolog() { return rtf_write("{\\rtf1\\ansi ", 1); }

int rtf_write_font(const char* face, int number) {
    if (face == nullptr) return 0;
    FontFaceInfo info{};
    const int saved = font_wysiwyg();
    font_set_wysiwyg(1);
    const int found = font_find_face(face, &info);
    font_set_wysiwyg(saved);
    const char* family = "fnil ";
    if (found) {
        switch (info.pitch_family & 0xF0) {
        case 0x10: family = "froman "; break;
        case 0x20: family = "fswiss "; break;
        case 0x30: family = "fmodern "; break;
        case 0x40: family = "fscript "; break;
        case 0x50: family = "fdecor "; break;
        default: break;
        }
    }
    const std::string chunk = num("{\\f", number) + "\\" + family + rtf_escaped(face, std::strlen(face)) + ";}";
    return rtf_write(chunk.c_str(), 0);
}

int rtf_write_font_table() {
    const ReportState& s = S();
    return rtf_write("\\deff0{\\fonttbl", 0) && rtf_write_font(s.body_face, 0) && rtf_write_font(s.head_face, 1) &&
           rtf_write_font(s.foot_face, 2) && rtf_write("}", 1);
}

int rtf_write_color_table() {
    // The line feed inside the chunk is the table's own line break.
    return rtf_write("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
                     "\\red0\\green255\\blue0;\n\\red255\\green0\\blue255;\\red255\\green0\\blue0;"
                     "\\red255\\green255\\blue0;\\red255\\green255\\blue255;}",
                     1);
}

int rtf_write_style(int style, int font, int points, const char* extra, const char* name) {
    const std::string chunk = num("{\\s", style) + num("\\f", font) + num("\\fs", points * 2) +
                              (extra != nullptr ? extra : "") + num("\\snext", style) + " " +
                              (name != nullptr ? name : "") + ";}";
    return rtf_write(chunk.c_str(), 0);
}

int rtf_write_style_sheet() {
    const ReportState& s = S();
    if (!rtf_write("{\\stylesheet", 0)) return 0;
    if (kind() != 6) {
        if (!rtf_write_style(0, 0, s.body_size, "", "Normal")) return 0;
    } else {
        const PageGeometry& g = s.geometry;
        const int mid = (g.header_x0 + g.header_x1) >> 1;
        const int right = g.header_x1 - 20 - kKind6TabShift;
        const std::string band = num("\\b\\tqc\\tx", mid) + num("\\tqr\\tx", right) + "\\sb0";
        if (!rtf_write_style(0, 0, s.body_size, "\\sb0", "Normal") ||
            !rtf_write_style(1, 1, s.head_size, band.c_str(), "Header") ||
            !rtf_write_style(2, 2, s.foot_size, band.c_str(), "Footer"))
            return 0;
    }
    return rtf_write("}", 1);
}

int rtf_write_page_setup() {
    const PageGeometry& g = S().geometry;
    const std::string chunk = num("\\paperw", g.paper_width) + num("\\paperh", g.paper_height) +
                              num("\\margl", g.margin_left) + num("\\margr", g.margin_right) +
                              num("\\margt", g.margin_top) + num("\\margb", g.margin_bottom) +
                              "\\deftab708\\widowctrl\\ftnbj\\hyphhotz425 ";
    return rtf_write(chunk.c_str(), 1);
}

int rtf_begin() {
    g_rtf = RtfState{};
    // Without a printer the measures fall back to their estimates: not an error.
    rptprn_measure_open();
    return rtf_write_prolog() && rtf_write_font_table() && rtf_write_color_table() && rtf_write_style_sheet() &&
           rtf_write_page_setup();
}

int rtf_end() {
    rtf_write("}", 1);
    rtf_flush();
    rptprn_measure_close();
    return g_rtf.failed ? 0 : 1;
}

// ---- Pages ----------------------------------------------------------------------------------

int rtf_begin_page() {
    ReportState& s = S();
    if (section_bands() && s.item_start) {
        s.item_start = false;
        if (s.item_counter > 1 && s.pages_started > s.first_page) rtf_write("\\sect ", 0);
        rtf_write("\\sectd \\linex0\\headery709\\footery709\\colsx709\\endnhere ", 1);
        if (ReportFrame* h = rpt_page_header_frame()) band_group(h, true);
        if (ReportFrame* f = rpt_page_footer_frame(); f != nullptr && (kind() != 6 || g_rtf.sections == 0))
            band_group(f, false);
        g_rtf.sections += 1;
    } else if (s.pages_started > s.first_page) {
        rtf_write("\\page \\par ", 1);
    }
    return g_rtf.failed ? 0 : 1;
}

int rtf_page() {
    ReportState& s = S();
    if (!s.all_pages && (s.pages_started < s.first_page || s.pages_started > s.last_page)) return 1;
    rtf_begin_page();
    const bool body_bands = kind() == 4 || kind() == 5;
    if (ReportFrame* h = rpt_page_header_frame(); body_bands && h != nullptr) {
        g_rtf.in_header = true;
        rtf_paragraph(h, 0);
        g_rtf.in_header = false;
        rtf_write("\\par \\pard ", 1);
    }
    int y = s.geometry.body_y0;
    for (int i = 0; i < rpt_page_frame_count(); ++i) {
        ReportFrame* f = static_cast<ReportFrame*>(list_at(&s.queue, i));
        if (f->kind == RF_TEXT) y = rtf_paragraph(f, y);
        else if (f->kind == RF_TABLE) y = rtf_table(f, y);
        else if (f->kind == RF_PICTURE) y = rtf_picture(f, y);
    }
    if (ReportFrame* ft = rpt_page_footer_frame(); body_bands && ft != nullptr) {
        // Empty paragraphs push the footer towards the page bottom; a line height below one twip
        // (no measure) pushes nothing rather than loop for ever.
        const int lh = rptprn_line_height(1.0f);
        if (lh >= 1) {
            const std::string filler = num("\\par \\pard \\fs", s.body_size * 2);
            std::string buffer;
            for (long long rest = static_cast<long long>(s.geometry.body_y1) - y + lh; rest > lh; rest -= lh) {
                buffer += filler;
                if (buffer.size() > kFooterFlush) {
                    rtf_write(buffer.c_str(), 1);
                    buffer.clear();
                }
            }
            rtf_write(buffer.c_str(), 1);
        }
        g_rtf.in_footer = true;
        rtf_paragraph(ft, y);
        g_rtf.in_footer = false;
        rtf_write("\\par \\pard ", 1);
    }
    return rtf_flush();
}

// ---- Paragraphs -----------------------------------------------------------------------------

int rtf_paragraph(const ReportFrame* f, int y) {
    if (f == nullptr || f->kind != RF_TEXT) return y;
    const ReportState& s = S();
    const bool styled_band = kind() == 6 && in_band();
    std::string line = "\\pard\\plain " + font_part();
    if (f->first_indent != 0) line += num("\\fi", f->first_indent);
    if (f->left_indent != 0) line += num("\\li", f->left_indent);
    if (f->right_indent != 0) line += num("\\ri", f->right_indent);
    if (!styled_band) {
        if (f->alignment == 2) line += "\\qc";
        else if (f->alignment == 1) line += "\\qr";
        else if (f->alignment == 3) line += "\\qj";
        for (int i = 0; i < f->tab_count; ++i) {
            const int pos = f->tab_pos[i];
            switch (f->tab_kind[i]) {
            case 1: line += num("\\tqc\\tx", pos); break;
            case 2: line += num("\\tqr\\tx", kind() == 6 ? pos - kKind6TabShift : pos); break;
            case 3: line += num("\\tqdec\\tx", pos); break;
            default: line += num("\\tx", pos); break;
            }
        }
        if (f->tab_count > 0) line += " ";
    }
    rtf_write(line.c_str(), 1);
    if (kind() != 4 && kind() != 6 && (s.border_style & RB_SIDES) && f->border) {
        const std::string box = std::string("\\box\\brsp20") + rtf_line_word(f->border);
        rtf_write(box.c_str(), 1);
    }

    const int n = list_count(&f->runs);
    bool ended = false;
    for (int j = 0; j < n; ++j) {
        const ReportRun* run = static_cast<const ReportRun*>(list_at(&f->runs, j));
        const std::string group = styled_band ? "" : rtf_group_open(run->flags);
        std::string chunk = group;
        if (run->flags & RUN_TAB) chunk += "\\tab ";
        const int length = static_cast<int>(std::strlen(run->text));
        if (length >= kSliceFrom) {
            rtf_write(chunk.c_str(), 0);
            chunk.clear();
            for (int at = 0; at < length; at += kSlice)
                rtf_write(rtf_escaped(run->text + at, static_cast<std::size_t>(std::min(kSlice, length - at))).c_str(), 0);
            y += rptprn_wrapped_height(run->text, s.geometry.printable_width - f->border_left);
        } else if (in_band() && length < kExpandMax && !(run->flags & RUN_LITERAL)) {
            // Only the bands fill placeholders; body runs are the caller's text, as written.
            if (!band_text(run->text, chunk)) continue;
        } else {
            chunk += rtf_escaped(run->text, static_cast<std::size_t>(length));
        }
        if (run->flags & RUN_EOL) {
            if (j == n - 1) {
                chunk += "\\par \\pard ";
                ended = true;
            } else {
                chunk += "\\line ";
            }
            y += f->line_height;
        }
        if (!group.empty()) chunk += "}";
        rtf_write(chunk.c_str(), 0);
    }
    if (!ended) {
        rtf_write("\\par \\pard ", 1);
        y += f->line_height;
    }
    return y;
}
