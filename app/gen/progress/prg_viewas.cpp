// The VIEW-AS phrase of an ADD FIELD statement (Progress version 7): the widget that shows the
// field, chosen by the column's PG_WidgetType.
//
// The phrase is one quoted string over several lines:
//     ' VIEW-AS "VIEW-AS <widget> <param>' CR LF
//     the widget's options, a line each, then its size piece without a line end,
//     '"' CR LF
// Quotes inside the phrase (the labels and values of radio buttons) are doubled, as in any other
// quoted .df string.
#include <string>
#include <vector>

#include "app/gen/progress/prg_common.h"
#include "app/gen/progress/progress.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"

using namespace prg;

namespace {

// The %@...% names in these strings are template variables filled through set_var before
// res_expanded is called. They are shared by the writers, so a value set for one column stays
// until something sets it again.
constexpr UINT IDS_VIEW_AS_OPEN = 10051;     // ' VIEW-AS "VIEW-AS %@WIDGET% %@PARAM%'
constexpr UINT IDS_VIEW_AS_SIZE = 10052;     // "   %@SIZETYPE% %@WIDTH% BY %@HEIGHT%"
constexpr UINT IDS_VIEW_AS_INNER = 10053;    // "   INNER-CHARS %@NUM-CHARS% INNER-LINES %@NUM-LINES%"
constexpr UINT IDS_VIEW_AS_SLIDER = 10054;   // "   MAX-VALUE %ColumnMaximum% MIN-VALUE %ColumnMinimum%"

std::optional<std::string> attr(const GenRunModel& run, const PdmColumn* column, const char* name) {
    return run.xattr(PDM_CLASS_COLUMN, name, column);
}

// The optional found flag reports whether the attribute is there at all, which lets a caller tell
// an explicit false from a missing attribute.
bool attr_true(const GenRunModel& run, const PdmColumn* column, const char* name, bool* found = nullptr) {
    return run.xattr_true(PDM_CLASS_COLUMN, name, column, found);
}

// Pieces of the phrase; each answers whether its writes succeeded.
struct Phrase {
    Stream* df;
    const PdmColumn* column;
    const GenRunModel& run;
    bool ok = true;

    // After a failed write ok stays false and later calls do nothing, so a writer can issue its
    // pieces in sequence and test ok once at the end. With eol false the next piece continues on
    // the same line.
    void put(const std::string& text, bool eol, bool oem = true) {
        if (ok) ok = stream_write_line(text.c_str(), df, oem, eol) != 0;
    }
    // The variables @WIDGET and @PARAM are expanded here, so both must be set before this call.
    // The string opens a quote that close() has to end.
    void open(bool eol, bool oem) { put(res_expanded(IDS_VIEW_AS_OPEN), eol, oem); }
    void close() { put("\"", true, false); }

    // The size piece; inner() writes the widget's own inner size for INNER-CHARS.
    template <typename Inner>
    void size(Inner inner) {
        // Without a size unit the phrase gets no size at all, even when a width or height is
        // given.
        const std::optional<std::string> unit = attr(run, column, "PG_SizeUnit");
        if (!unit) return;
        set_var("@SIZETYPE", *unit);
        // For this unit the widget's own callback replaces the width by height piece, which is why
        // each writer passes one in. It may write nothing.
        if (equals_nocase(unit->c_str(), "INNER-CHARS")) {
            inner();
            return;
        }
        // A missing width or height keeps the value gen_prg_write_view_as put there: a unit of
        // CHARS with neither attribute gives "   CHARS 31 BY 1".
        if (const auto width = attr(run, column, "PG_width")) set_var("@WIDTH", *width);
        if (const auto height = attr(run, column, "PG_height")) set_var("@HEIGHT", *height);
        put(res_expanded(IDS_VIEW_AS_SIZE), false);
    }
    void no_inner() {}
    // INNER-CHARS of an editor or a selection list.
    void inner_chars() {
        if (const auto chars = attr(run, column, "PG_num-chars")) set_var("@NUM-CHARS", *chars);
        if (const auto lines = attr(run, column, "PG_num-line")) set_var("@NUM-LINES", *lines);
        put(res_expanded(IDS_VIEW_AS_INNER), false);
    }
    void scroll_bars() {
        bool horizontal_found = false;
        bool vertical_found = false;
        if (attr_true(run, column, "PG_SCROLLBAR-HORIZONTAL", &horizontal_found)) put("   SCROLLBAR-HORIZONTAL", false);
        if (attr_true(run, column, "PG_SCROLLBAR-VERTICAL", &vertical_found)) put(" SCROLLBAR-VERTICAL", false);
        // Both keywords share one line, so its end is written once, after them. The test is on
        // presence, not on truth: attributes that are present but false still end the line.
        if (horizontal_found || vertical_found) put("", true);
    }
    // The LIST-ITEMS of a selection list or a combo box: the values in single quotes.
    void list_items() {
        // Values A and B give "   LIST-ITEMS 'A','B'" on one line. A column without values writes
        // nothing here, not even the line end.
        const std::vector<ValueEntry> entries = value_entries(column->type.values);
        for (std::size_t i = 0; i < entries.size(); ++i)
            put((i == 0 ? "   LIST-ITEMS " : ",") + std::string("'") + df_escaped(entries[i].value) + "'", false);
        if (!entries.empty()) put("", true);
    }
};

bool mapped_type_is(const PdmColumn* column, const char* type) {
    return equals_nocase(column->type.data_type, type);
}

// A slider bound: the attribute's expanded value when it is a whole number, else the fallback.
std::string slider_bound(const GenRunModel& run, const PdmColumn* column, const char* name, const char* fallback) {
    // Expansion comes before the number test, so an attribute that refers to a template variable
    // is judged by the resulting text. Missing, empty and non-numeric values all take the
    // fallback.
    const std::optional<std::string> value = run.xattr_expanded(PDM_CLASS_COLUMN, name, column);
    if (!value || value->empty()) return fallback;
    // The test takes a writable buffer, so it is given a copy and the value returned stays as
    // expanded.
    std::string probe = *value;
    return str_is_number(probe.data()) ? *value : fallback;
}

}  // namespace

// Picks the writer by widget name and prepares the variables it relies on. A result of 1 also
// covers the cases where no phrase is written: no widget attribute, an unknown widget, or a column
// the widget does not suit. A null column or a failed write gives 0.
int gen_prg_write_view_as(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                          PdmColumn* column) {
    if (column == nullptr) return 0;
    const std::optional<std::string> widget = attr(run, column, "PG_WidgetType");
    if (!widget) return 1;
    // These are reset for each column before a writer runs; otherwise the NATIVE of one fill-in
    // would turn up in the next column's phrase.
    set_var("@PARAM", "");
    set_var("@WIDTH", "31");
    set_var("@HEIGHT", "1");
    set_var("@WIDGET", *widget);
    static constexpr struct {
        const char* name;
        PrgViewWriter* writer;
    } kWidgets[] = {
        {"FILL-IN", gen_prg_view_fill_in},       {"EDITOR", gen_prg_view_editor},
        {"RADIO-SET", gen_prg_view_radio_set},   {"SELECTION-LIST", gen_prg_view_selection_list},
        {"COMBO-BOX", gen_prg_view_combo_box},   {"TEXT", gen_prg_view_text},
        {"SLIDER", gen_prg_view_slider},         {"TOGGLE-BOX", gen_prg_view_toggle_box},
    };
    // The match ignores case, but the phrase shows the name as the attribute spells it, since
    // @WIDGET was set from the attribute.
    for (const auto& w : kWidgets)
        if (equals_nocase(widget->c_str(), w.name)) return w.writer(parent, df, options, run, column);
    return 1;
}

int gen_prg_view_fill_in(HWND, Stream* df, const ProgressOptions*, const GenRunModel& run, PdmColumn* column) {
    Phrase p{df, column, run};
    bool found = false;
    const bool native = attr_true(run, column, "PG_NATIVE", &found);
    // Must come before open(), which expands @PARAM into the first line.
    if (found) set_var("@PARAM", native ? "NATIVE" : "");
    p.open(true, false);
    p.size([&] { p.no_inner(); });
    p.close();
    return p.ok ? 1 : 0;
}

int gen_prg_view_editor(HWND, Stream* df, const ProgressOptions*, const GenRunModel& run, PdmColumn* column) {
    // The type is tested before anything is written, so an unsuitable column leaves no half-open
    // phrase in the .df and still counts as success.
    if (!mapped_type_is(column, "CHAR")) return 1;
    Phrase p{df, column, run};
    p.open(true, false);
    p.scroll_bars();
    const std::optional<std::string> max_chars = attr(run, column, "PG_MAX-CHARS");
    if (max_chars) p.put("   MAX-CHARS  " + *max_chars, false);
    bool wrap_found = false;
    if (attr_true(run, column, "PG_NO-WORD-WRAP", &wrap_found)) p.put(" NO-WORD-WRAP ", false);
    // MAX-CHARS and NO-WORD-WRAP stand on one line, ended here if either attribute was present.
    if (max_chars || wrap_found) p.put("", true);
    p.size([&] { p.inner_chars(); });
    p.close();
    return p.ok ? 1 : 0;
}

int gen_prg_view_radio_set(HWND, Stream* df, const ProgressOptions*, const GenRunModel& run, PdmColumn* column) {
    const std::vector<ValueEntry> entries = value_entries(column->type.values);
    // Without values there are no buttons to list, so the whole phrase is left out.
    if (entries.empty()) return 1;
    Phrase p{df, column, run};
    p.open(true, false);
    // A value other than TRUE or FALSE writes no orientation.
    if (const auto horizontal = attr(run, column, "PG_Horizontal")) {
        if (equals_nocase(horizontal->c_str(), "TRUE")) p.put("   HORIZONTAL", true);
        else if (equals_nocase(horizontal->c_str(), "FALSE")) p.put("   VERTICAL", true);
    }
    p.put("  RADIO-BUTTONS ", false, false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Inside the phrase's quotes each of the button's own strings has its quotes doubled.
        const std::string label = "\"\"" + df_escaped(df_escaped(entries[i].label)) + "\"\"";
        const std::string value = "\"\"" + df_escaped(df_escaped(entries[i].value)) + "\"\"";
        // Labels and values alternate in one comma-separated list: two entries give
        // label,value,label,value. A label 5" has its quote doubled twice, to 5"""", before the
        // doubled delimiters go around it.
        p.put((i == 0 ? "" : ",") + label + "," + value, false);
    }
    p.put("", true);
    p.size([&] { p.no_inner(); });
    p.close();
    return p.ok ? 1 : 0;
}

int gen_prg_view_selection_list(HWND, Stream* df, const ProgressOptions*, const GenRunModel& run, PdmColumn* column) {
    if (!mapped_type_is(column, "CHAR")) return 1;
    Phrase p{df, column, run};
    p.open(true, false);
    bool multiple_found = false;
    bool no_drag_found = false;
    bool sort_found = false;
    // Three outcomes: true gives MULTIPLE, an explicit false gives SINGLE, and a missing attribute
    // gives neither.
    if (attr_true(run, column, "PG_MULTIPLE", &multiple_found)) p.put("   MULTIPLE", false);
    else if (multiple_found) p.put("   SINGLE", false);
    if (attr_true(run, column, "PG_NO-DRAG", &no_drag_found)) p.put(" NO-DRAG", false);
    if (attr_true(run, column, "PG_SORT", &sort_found)) p.put(" SORT", false);
    if (multiple_found || no_drag_found || sort_found) p.put("", true);
    p.scroll_bars();
    p.list_items();
    p.size([&] { p.inner_chars(); });
    p.close();
    return p.ok ? 1 : 0;
}

int gen_prg_view_combo_box(HWND, Stream* df, const ProgressOptions*, const GenRunModel& run, PdmColumn* column) {
    if (!mapped_type_is(column, "CHAR")) return 1;
    Phrase p{df, column, run};
    p.open(true, false);
    p.list_items();
    // Under INNER-CHARS a combo box states its number of lines and no character count, so it does
    // not use inner_chars().
    p.size([&] {
        if (const auto lines = attr(run, column, "PG_num-line")) p.put("   INNER-LINES " + *lines, false);
    });
    // The size piece has no line end, so SORT follows it on the same line, ahead of the closing
    // quote.
    if (attr_true(run, column, "PG_SORT")) p.put(" SORT", false);
    p.close();
    return p.ok ? 1 : 0;
}

int gen_prg_view_text(HWND, Stream* df, const ProgressOptions*, const GenRunModel& run, PdmColumn* column) {
    Phrase p{df, column, run};
    // There are no option lines, so the line is left open and the closing quote lands on it,
    // making the phrase a single line.
    p.open(false, true);
    p.close();
    return p.ok ? 1 : 0;
}

int gen_prg_view_toggle_box(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                            PdmColumn* column) {
    if (!mapped_type_is(column, "LOGICAL")) return 1;
    // The text writer can serve here because it takes the widget's name from @WIDGET, which still
    // holds the toggle box's name.
    return gen_prg_view_text(parent, df, options, run, column);
}

int gen_prg_view_slider(HWND, Stream* df, const ProgressOptions*, const GenRunModel& run, PdmColumn* column) {
    if (!mapped_type_is(column, "INTEGER")) return 1;
    // An attribute's default may refer to the column's bounds through these two variables.
    set_var("ColumnMaximum", column->type.high_value);
    set_var("ColumnMinimum", column->type.low_value);
    Phrase p{df, column, run};
    p.open(true, true);
    // The raw bounds set above are replaced by checked ones before the slider string is expanded.
    // If PG_max-value is %ColumnMaximum%, a high value of 50 gives 50, while an empty one gives
    // 100. The maximum is settled first, so an expression for the minimum sees the checked
    // maximum.
    set_var("ColumnMaximum", slider_bound(run, column, "PG_max-value", "100"));
    set_var("ColumnMinimum", slider_bound(run, column, "PG_min-value", "0"));
    p.put(res_expanded(IDS_VIEW_AS_SLIDER), true);
    // Unlike the radio set, any present value other than TRUE means VERTICAL. No line end follows,
    // so the size piece or the closing quote continues this line.
    if (const auto horizontal = attr(run, column, "PG_Horizontal"))
        p.put(equals_nocase(horizontal->c_str(), "TRUE") ? "   HORIZONTAL" : "   VERTICAL", false);
    p.size([&] { p.no_inner(); });
    p.close();
    return p.ok ? 1 : 0;
}
