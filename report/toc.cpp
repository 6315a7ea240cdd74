// The table of contents: entries recorded while a report is produced (title, four-level number,
// page), and the contents page written into the report at the end, numbered by level (I., A.,
// 1., a.) and indented by level, with the page number at the right edge.
#include <cstdio>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "report/state.h"
#include "report/toc.h"

namespace {

constexpr int kTitleMax = 132;
constexpr int kLevels = 4;
constexpr const char* kContentsTitle = "Table des mati\xE8res";

struct TocEntry {
    char title[kTitleMax + 1];
    std::int32_t counters[kLevels];
    std::int32_t page;
};

List* g_entries = nullptr;
int g_counters[kLevels] = {};

// 1 -> a, 26 -> z, 27 -> aa, 28 -> ab ... (bijective base 26), in the given case.
std::string letters(int n, char first) {
    std::string out;
    while (n > 0) {
        --n;
        out.insert(out.begin(), static_cast<char>(first + n % 26));
        n /= 26;
    }
    return out;
}

}  // namespace

int rpt_toc_begin() {
    rpt_toc_end();
    g_entries = list_create(sizeof(TocEntry), 0, 10);
    for (int& c : g_counters) c = 0;
    return g_entries != nullptr ? 1 : 0;
}

int rpt_toc_end() {
    if (g_entries != nullptr) list_destroy(g_entries);
    g_entries = nullptr;
    return 1;
}

int rpt_toc_count() { return list_count(g_entries); }

int rpt_toc_add(const char* text, int level) {
    if (text == nullptr) return 0;
    char* expanded = tmpl_expand(text);
    if (expanded == nullptr) return 0;
    if (level < 1 || level > kLevels) {
        mem_free(expanded);
        return 1;
    }
    g_counters[level - 1] += 1;
    for (int i = level; i < kLevels; ++i) g_counters[i] = 0;
    TocEntry entry{};
    rpt_copy_field(entry.title, sizeof entry.title, expanded);
    mem_free(expanded);
    for (int i = 0; i < kLevels; ++i) entry.counters[i] = g_counters[i];
    entry.page = rpt_page_number();
    return list_append(g_entries, &entry);
}

int rpt_roman_numeral(char* out, int n) {
    if (out == nullptr) return 0;
    // The standard subtractive numerals (XL for 40, XC for 90 ...), not a run of X's.
    static constexpr struct { int value; const char* text; } kNumerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
        {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    std::string text;
    for (const auto& [value, numeral] : kNumerals)
        while (n >= value && text.size() < 64) {
            text += numeral;
            n -= value;
        }
    if (!text.empty()) text += ". ";
    std::snprintf(out, 72, "%s", text.c_str());
    return 1;
}

int rpt_toc_write() {
    if (!rpt_new_page() || !rpt_begin_item(rpt_page_break())) return 0;
    tmpl_set_var("RPTTYPE", TV_TEXT, kContentsTitle);
    tmpl_set_var("RPTITEM", TV_TEXT, "");
    char band[RPT_HEADTEXT_MAX + 1];
    rpt_set_page_header(rpt_header_text(band));
    rpt_set_page_footer(rpt_footer_text(band));
    rpt_empty_lines(3);
    const std::string title = std::string("\n") + kContentsTitle + "\n\n";
    rpt_paragraph(title.c_str(), 1440, 1440, 0, 2, RUN_BOLD, RB_SHADOW | RB_SIDES);
    rpt_empty_lines(3);
    const int pw = rpt_geometry()->printable_width;
    for (int i = 0; i < list_count(g_entries); ++i) {
        const TocEntry* e = static_cast<const TocEntry*>(list_at(g_entries, i));
        if (e->counters[0] != 0 || e->counters[1] != 0) rpt_empty_lines(1);
        std::string number;
        int indent = 576;
        if (e->counters[3] != 0) {
            number = letters(e->counters[3], 'a') + ". ";
            indent = 2304;
        } else if (e->counters[2] != 0) {
            number = std::to_string(e->counters[2]) + ". ";
            indent = 1728;
        } else if (e->counters[1] != 0) {
            number = letters(e->counters[1], 'A') + ". ";
            indent = 1152;
        } else if (e->counters[0] != 0) {
            char roman[72];
            rpt_roman_numeral(roman, e->counters[0]);
            number = roman;
        }
        ReportFrame f{};
        rpt_text_frame_init(&f);
        rpt_frame_set_tabs(&f, pw - 576, 2, -1);
        f.left_indent = indent;
        if (rpt_text_frame_open(&f)) {
            const std::string line = number + e->title + "\t" + std::to_string(e->page);
            rpt_add_text(line.c_str(), RUN_BOLD);
            rpt_text_frame_close();
        } else {
            rpt_frame_free_runs(&f);
        }
        if (rpt_current_frame() == &f) rpt_text_frame_close();
    }
    return rpt_page_break() ? rpt_finish_page() : 1;
}
