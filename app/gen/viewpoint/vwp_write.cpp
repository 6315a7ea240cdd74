// ViewPoint SuperView load files: one text file per superview in the work directory, named by the
// superview's file name without an extension. Lines in the Windows character set (no OEM
// conversion) ending in CR LF; a row is a run of fields each followed by "|" (the last field of
// join and alias rows stands without it), written piece by piece. The blocks:
//
//   header       three banner lines, "SuperView Name : ", "Source Database : ",
//                "File Created    : <date>", "*** SYSSUPERVIEWS ***", 0|owner|name|
//   tables       "*** SYSSVWTABLES ***", the root row, then per join: the row of the second
//                instance of its other table (joins with an alias), the row of its joined table
//                _svwid_|n|owner|code|from|cardinality|L|alias|to|
//   joins        "*** SYSSVWJOINS ***", per join its column couples and, for a join with an alias,
//                the primary key of the second instance: _svwid_|table|m|from|to||=
//   aliases      "*** SYSSVWALIASES ***", per column record
//                _svwid_|table|[-]number|code|alias|label|title|0
//   closing      "*** SYSSVWORDER ***", "*** SYSSVWAUTH ***", "_svwid_|||||||"
//
// A CR, LF or "|" inside a model text would end a row or a field early and let the text forge
// the rest: each becomes a blank.
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gen/kit/output_writer.h"
#include "app/gen/viewpoint/viewpoint.h"
#include "app/gen/viewpoint/vwp_common.h"
#include "app/gen/viewpoint/vwp_names.h"
#include "framework/base/datetime.h"
#include "framework/base/path.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"
#include "framework/window/msgwin.h"
#include "platform/kernel/filename.h"

using namespace vwp;

namespace {

// The head of every table, join and alias row, with its separator.
constexpr std::string_view kRowHead = "_svwid_|";

// The rows of one load file, written through the kit's writer: the bytes are those of each row
// followed by CR LF, never cut. Model texts are cleaned on their way in; texts of the writer's own,
// and texts cleaned once for many rows, are copied as they stand.
class Rows {
public:
    explicit Rows(Stream* stream) : out_(stream) {}
    // A line of its own: its CR and LF made blanks.
    Rows& line(std::string_view text) {
        put(text, kLineClean);
        return end();
    }
    Rows& field(std::string_view text) {
        put(text, kFieldClean);
        out_.lit("|");
        return *this;
    }
    Rows& field(long number) { return field(std::string_view(), number); }
    // The prefix and the number as one field.
    Rows& field(std::string_view prefix, long number) {
        put(prefix, kFieldClean);
        out_.number(number).lit("|");
        return *this;
    }
    Rows& last(std::string_view text) {
        put(text, kFieldClean);
        return end();
    }
    // A field that holds no CR, LF or "|".
    Rows& plain(std::string_view text) {
        out_.lit(text).lit("|");
        return *this;
    }
    // Bytes that hold no CR or LF, separators included, copied as they stand.
    Rows& verbatim(std::string_view text) {
        out_.lit(text);
        return *this;
    }
    Rows& end() {
        out_.eol();
        return *this;
    }
    // Hands what is gathered to the stream; true when every write succeeded.
    bool finish() { return out_.flush(); }

private:
    // The text cleaned.
    void put(std::string_view text, const Cleaning& clean) {
        char* out = out_.reserve(text.size());
        const char* in = text.data();
        for (std::size_t i = 0, n = text.size(); i < n; ++i) out[i] = clean[static_cast<unsigned char>(in[i])];
        out_.advance(text.size());
    }

    gen::OutputWriter out_;
};

// The text cleaned as a field.
std::string cleaned(std::string_view text) {
    std::string out(text.size(), '\0');
    clean_field(out.data(), text);
    return out;
}

std::string_view alias_of(const PdmTable* table) { return table != nullptr ? table->work_name : ""; }
std::string_view code_of(const PdmTable* table) { return table != nullptr ? table->code : ""; }

void gen_vwp_write_header(Rows& rows, const ViewPointOptions& options, const SuperViewEntry& superview) {
    const std::string stars(52, '*');
    char today[TIME_TEXT_SIZE] = {};
    time_format_today(today);
    rows.line(stars).line("***      SUPERVIEW DESCRIPTION & LOAD FILE       ***").line(stars);
    // The superview's name as a field would take it: its separators too made blanks.
    rows.last("SuperView Name : " + superview.name).line("Source Database : ");
    rows.line(std::string("File Created    : ") + today).line("*** SYSSUPERVIEWS ***");
    rows.field("0").field(options.owner).field(superview.name).end();
}

void gen_vwp_write_tables(ViewPointRun& run, HWND parent, Rows& rows, const ViewPointOptions& options, const SuperViewEntry& superview) {
    RunModel& m = *model(run);
    PdmTable* root = superview.root;
    rows.line("*** SYSSVWTABLES ***");
    // The root row takes the alias as it expands, neither cut nor made unique.
    const std::string root_alias = m.expanded(TABLE_ALIAS, root, [&] { set_table_vars(root); }).value_or(root->code);
    const std::string owner = cleaned(options.owner);
    rows.verbatim(kRowHead).plain("1").plain(owner).field(root->code).plain("").plain("M").plain("L");
    rows.field(root_alias).field(root_alias).end();

    gen_vwp_build_joins(run, parent, superview);
    long n = 1;
    for (const SuperViewJoin& join : gen_vwp_joins(run)) {
        const PdmTable* other = gen_vwp_other_table(join);
        ++n;
        if (!join.alias.empty()) {
            rows.verbatim(kRowHead).field(n).plain(owner).field(code_of(other)).field(alias_of(other));
            rows.plain("1").plain("L").field(join.alias).field(alias_of(other)).end();
            ++n;
        }
        // A "0" join, like a "1" join, has its joined table as the reference's parent: it points
        // back to the other table as a "1" join does.
        const bool to_many = join.cardinality == "n";
        rows.verbatim(kRowHead).field(n).plain(owner).field(code_of(join.joined));
        rows.field(join.alias.empty() ? alias_of(other) : join.alias).plain(join.cardinality).plain("L");
        rows.field(alias_of(join.joined)).field(to_many ? alias_of(join.joined) : alias_of(other)).end();
    }
}

std::string alias_in(const ViewPointRun& run, const PdmColumn* column, std::int32_t join_id) {
    std::string alias;
    if (column != nullptr) gen_vwp_column_alias_in_join(run, column, join_id, &alias);
    return alias;
}

void gen_vwp_write_joins(ViewPointRun& run, HWND parent, Rows& rows, const SuperViewEntry& superview) {
    RunModel& m = *model(run);
    gen_vwp_collect_columns(run, parent, superview);
    rows.line("*** SYSSVWJOINS ***");
    const auto row = [&](std::string_view table, long number, std::string_view from, std::string_view to) {
        rows.verbatim(kRowHead).field(table).field(number).field(from).field(to).plain("").verbatim("=").end();
    };
    for (const SuperViewJoin& join : gen_vwp_joins(run)) {
        const PdmTable* other = gen_vwp_other_table(join);
        const bool second = !join.alias.empty();
        long number = 1;
        for (const PdmReferenceCouple* link : m.index.couples_of(join.reference)) {
            const PdmColumnCouple* couple = link->couple;
            if (couple == nullptr) continue;
            const PdmColumn* p = couple->parent;
            const PdmColumn* k = couple->child;
            const bool parent_on_other = p != nullptr && p->table == other;
            const std::int32_t p_join = second || !parent_on_other ? join.id : join.parent_id;
            const std::int32_t k_join = second || parent_on_other ? join.id : join.parent_id;
            const std::string p_alias = alias_in(run, p, p_join);
            const std::string k_alias = alias_in(run, k, k_join);
            const bool parent_on_joined = p != nullptr && p->table == join.joined;
            row(alias_of(join.joined), number++, parent_on_other ? p_alias : k_alias, parent_on_joined ? p_alias : k_alias);
        }
        if (!second) continue;
        number = 1;
        for (const PdmColumn* column : m.index.columns_of(other))
            if (column->primary) row(join.alias, number++, alias_in(run, column, join.parent_id), alias_in(run, column, join.id));
    }
}

bool gen_vwp_write_aliases(const ViewPointRun& run, Rows& rows, const SuperViewEntry& superview) {
    RunModel& m = *model(run);
    rows.line("*** SYSSVWALIASES ***");
    const std::vector<SuperViewColumn>& records = gen_vwp_columns(run);
    const std::vector<RecordFacts>& facts = record_facts(run);
    const std::string& texts = record_texts(run);
    const bool hiding = m.defined(HIDE_COLUMN);
    const bool labelled = m.defined(COLUMN_LABEL) || m.defined(COLUMN_TITLE);
    // The head of a row up to its number: the row head and the table, cleaned once for all the
    // records of the root, and of a join for each of its table names, since the records of a
    // join follow one another (join ids start from 1).
    const auto head = [](std::string& out, std::string_view table) {
        out.resize(kRowHead.size() + table.size() + 1);
        std::memcpy(out.data(), kRowHead.data(), kRowHead.size());
        *clean_field(out.data() + kRowHead.size(), table) = '|';
    };
    std::string root_head, joined_head, join_head;
    head(root_head, code_of(superview.root));
    std::int32_t join_id = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SuperViewColumn& record = records[i];
        const RecordFacts& f = facts[i];
        const std::string* row_head = &root_head;  // the table of the root's columns
        std::string_view hidden;
        if (record.join_id != VWP_ROOT_JOIN) {
            if (record.join_id != join_id) {
                const SuperViewJoin* join = gen_vwp_find_join(run, record.join_id);
                if (join == nullptr) return false;
                join_id = record.join_id;
                head(joined_head, alias_of(join->joined));
                head(join_head, join->alias);
            }
            if (f.second_instance) {
                row_head = &join_head;
                if (!f.primary) hidden = "-";
            } else {
                row_head = &joined_head;
            }
        }
        PdmColumn* k = record.column;
        if (hiding) {
            if (const auto hide = m.get(HIDE_COLUMN, k); hide && str_compare_nocase(hide->c_str(), "TRUE") == 0) hidden = "-";
        }
        std::optional<std::string> label, title;
        if (labelled) {
            bool vars_set = false;
            const auto set_vars = [&] {
                if (!vars_set) set_column_vars(k);
                vars_set = true;
            };
            label = m.expanded(COLUMN_LABEL, k, set_vars);
            title = m.expanded(COLUMN_TITLE, k, set_vars);
        }
        const std::string_view code(texts.data() + f.code_at, f.code_length);
        const std::string_view name(texts.data() + f.code_at + f.code_length, f.name_length);
        rows.verbatim(*row_head).verbatim(hidden).field(f.number).plain(code).field(record.alias);
        if (label) rows.field(*label);
        else rows.plain(name);
        if (title) rows.field(*title);
        else rows.plain(name);
        rows.verbatim("0").end();
    }
    return true;
}

bool write_load_file(ViewPointRun& run, HWND parent, const ViewPointOptions& options, const SuperViewEntry& superview) {
    char path[PATH_BUF_SIZE];
    if (!path_join(path, options.directory, superview.file_name.c_str())) return false;
    // A load file written again is written over in place: emptying it first would make the system
    // give back and take again every page of it.
    Stream* file = stream_open_replace(parent, path, 0);
    if (file == nullptr) return false;
    Rows rows(file);
    gen_vwp_write_header(rows, options, superview);
    gen_vwp_write_tables(run, parent, rows, options, superview);
    gen_vwp_write_joins(run, parent, rows, superview);
    bool ok = gen_vwp_write_aliases(run, rows, superview);
    if (ok) rows.line("*** SYSSVWORDER ***").line("*** SYSSVWAUTH ***").line("_svwid_|||||||");
    ok = rows.finish() && ok;
    // A file whose last bytes did not reach the disk is not complete.
    const bool closed = stream_close(file) != 0;
    return ok && closed;
}

}  // namespace

int gen_vwp_write_superviews(ViewPointRun& run, HWND parent, const ViewPointOptions* options) {
    if (options == nullptr || model(run) == nullptr) return 0;
    msgwin_clear();
    if (!platform_is_directory(options->directory)) return 0;
    gen_vwp_collect_superviews(run, parent);
    bool ok = true;
    for (const SuperViewEntry& superview : gen_vwp_superviews(run))
        if (!write_load_file(run, parent, *options, superview)) {
            ok = false;
            break;
        }
    gen_vwp_clear_lists(run);
    return ok ? 1 : 0;
}
