// ViewPoint superviews, their joins, and the aliases of tables, joins and columns.
//
// Every search for a name already taken looks in a set of the names taken rather than walking the
// tables, joins or columns from the first again, and every walk over the references of a table
// uses that table's own list: a superview through every reference of a model stays linear in it.
// Names taken stay taken while their set lives, so the counter search for a base goes on from
// where the last search for that base ended: a thousand tables whose aliases expand to the same
// text do not try the counters of all the others one by one.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/gen/kit/template_text.h"
#include "app/gen/viewpoint/viewpoint.h"
#include "app/gen/viewpoint/vwp_common.h"
#include "app/gen/viewpoint/vwp_names.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/codepage.h"

namespace vwp {

namespace {

constexpr UINT kFirstAttributeName = 19505;  // VP_MasterOf; the others follow in enum order

// The class of each attribute and whether its constants are mapped, in enum order.
constexpr struct {
    std::int32_t class_id;
    bool mapped;
} kAttributes[ATTRIBUTE_COUNT] = {
    {PDM_CLASS_TABLE, true},     {PDM_CLASS_COLUMN, false}, {PDM_CLASS_COLUMN, false}, {PDM_CLASS_COLUMN, false},
    {PDM_CLASS_COLUMN, true},    {PDM_CLASS_TABLE, false},  {PDM_CLASS_REFERENCE, false},
};

}  // namespace

RunModel::RunModel(PdmModel* m) : model(m), index(GenModelIndex::build()), attrs(m) {
    for (int i = 0; i < ATTRIBUTE_COUNT; ++i) {
        const MemPtr<> name(res_load_string(kFirstAttributeName + static_cast<UINT>(i)));
        handles[i] = &attrs.attribute(kAttributes[i].class_id, name ? name.get() : "");
    }
}

std::optional<std::string> RunModel::get(Attribute a, const PdmObject* object) const {
    return attrs.get(*handles[a], object, kAttributes[a].mapped);
}

const std::optional<std::string>& RunModel::constant_expansion(std::string_view text) const {
    if (last_expansion_ != nullptr && text == last_constant_) return *last_expansion_;
    const auto [at, added] = constant_expansions_.try_emplace(std::string(text));
    if (added) at->second = gen::expand(at->first);
    last_constant_ = text;
    last_expansion_ = &at->second;
    return at->second;
}

void set_table_vars(const PdmTable* table) {
    gen::set_var("TableCode", table->code);
    gen::set_var("TableName", table->name);
    gen::set_var("TableLabl", table->label);
}

void set_column_vars(const PdmColumn* column) {
    gen::set_var("ColumnCode", column->code);
    gen::set_var("ColumnName", column->name);
    gen::set_var("ColumnLabl", column->label);
}

// Where a join's tables and column records are: its tables by number, and the records made
// under its id in the column list.
struct JoinPlace {
    std::uint32_t joined;
    std::uint32_t other;
    std::size_t reference;  // its place in the index's references
    std::size_t first_record = 0;
    std::size_t end_record = 0;
};

// A run's model and the lists made from it.
struct RunState {
    std::unique_ptr<RunModel> model;
    // The whole run.
    std::vector<SuperViewEntry> superviews;
    std::unordered_map<std::string, std::size_t> superview_names;  // as given (case counts): its place
    NameTable file_names{true};
    NameTable table_aliases{true};  // the tables' work names, each counted once for each table
    int tables_without_alias = 0;
    NameTable table_hints{false};  // the counter at which the next search for the empty base starts
    // By table number: the table's code, name and work name are lower case. A work name given
    // afterwards may not be.
    std::vector<char> lowered;
    // By folded work name, the last table given it that is in a join; by table number, the one
    // given it before, and whether the table is in that chain.
    NameTable named_tables{true};
    std::vector<std::uint32_t> next_named;
    std::vector<char> registered;
    // One superview.
    std::deque<SuperViewJoin> joins;  // their ids follow one another from the first
    std::vector<JoinPlace> places;    // by the join's place in joins
    std::vector<char> joined;         // by the reference's place in the model's references
    NameTable join_names{true};       // the joins' aliases
    std::vector<int> table_joins;     // by table number: the ends of joins at the table
    NameTable join_hints{false};
    int empty_join_names = 0;
    std::vector<SuperViewColumn> columns;
    std::vector<RecordFacts> facts;  // by record
    std::string texts;               // of the records, one after the other
    std::size_t root_records = 0;     // the first records, made under the root
    NameTable column_aliases{true};
};

namespace {

std::int32_t g_last_join_id = 0;  // never reset: join ids are unique for the program's run

// The base when it is free, else the first free base with a counter. The search goes on after
// the counter it took last time for the base: the name found then still counts, since a join's
// or a table's own name is never given back while the lists live.
template <typename IsTaken>
std::string first_free(const std::string& base, std::size_t max, NameTable& hints, IsTaken taken) {
    if (!taken(base)) return base;
    int& hint = hints.at(base);
    int counter = std::max(hint, 1);
    std::string candidate = with_counter(base, counter, max);
    while (taken(candidate)) candidate = with_counter(base, ++counter, max);
    hint = counter + 1;
    return candidate;
}

// The field lower-cased; its length.
template <std::size_t N>
std::size_t lower_field(char (&field)[N]) {
    const char* const lower = lower_case().data();
    std::size_t length = 0;
    for (; length < N && field[length] != '\0'; ++length) field[length] = lower[static_cast<unsigned char>(field[length])];
    return length;
}

// The text up to its first NUL, cut to the field; the length kept.
template <std::size_t N>
std::size_t set_field(char (&field)[N], std::string_view text) {
    const std::size_t length = std::min(text.substr(0, text.find('\0')).size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
    return length;
}

// A table is lowered once, and again only after its work name was given.
void lower_table(RunState& s, PdmTable* table, std::uint32_t number) {
    if (table == nullptr || s.lowered[number]) return;
    lower_field(table->code);
    lower_field(table->name);
    lower_field(table->work_name);
    s.lowered[number] = number != 0;
}

// Whether the name is one of the list's items. Asked for every reference of every table a join
// reaches: the items are compared in place.
bool in_views_list(std::string_view name, std::string_view list) {
    if (name.empty()) return false;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t end = std::min(list.find(';', at), list.size());
        if (end - at == name.size() && str_compare_n_nocase(list.data() + at, name.data(), static_cast<int>(name.size())) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

// Items of a ";"-separated list as they stand; empty items are none.
std::vector<std::string> items_of(const std::string& list) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t end = std::min(list.find(';', at), list.size());
        if (end > at) out.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// A load file's name never leaves the work directory and is never hidden: '/', control
// characters and a leading '.' become '_'.
std::string file_safe(std::string name) {
    name = gen::file_safe(std::move(name));
    if (!name.empty() && name[0] == '.') name[0] = '_';
    return name;
}

std::string gen_vwp_unique_file_name(RunState& s, const std::string& name) {
    const std::string base = file_safe(name.substr(0, VWP_FILE_NAME_MAX));
    return s.file_names.claim_free(base, VWP_FILE_NAME_MAX);
}

void gen_vwp_table_alias(RunState& s, PdmTable* table, std::uint32_t number) {
    if (table == nullptr || table->work_name[0] != '\0') return;
    RunModel& m = *s.model;
    std::optional<std::string> own;
    if (m.defined(TABLE_ALIAS)) own = m.expanded(TABLE_ALIAS, table, [&] { set_table_vars(table); });
    const std::string_view base = (own ? std::string_view(*own) : std::string_view(table->code)).substr(0, VWP_ALIAS_MAX);
    std::string candidate;
    if (base.empty()) {
        // The table itself has no work name yet: an empty candidate clashes with any other such table.
        const auto taken = [&](const std::string& name) {
            if (name.empty()) return s.tables_without_alias > 1;
            const int* count = s.table_aliases.find(name);
            return count != nullptr && *count > 0;
        };
        candidate = first_free(std::string(), VWP_ALIAS_MAX, s.table_hints, taken);
        if (!candidate.empty()) ++s.table_aliases.at(candidate);
    } else {
        // The work names are counted up only, so a name is free when it has no count: a claim.
        candidate = s.table_aliases.claim_free(base, VWP_ALIAS_MAX);
    }
    set_field(table->work_name, candidate);
    if (!candidate.empty()) {
        --s.tables_without_alias;
        s.lowered[number] = 0;
    }
}

void gen_vwp_add_superview(RunState& s, PdmTable* table, const std::string& name) {
    const std::uint32_t number = s.model->number_of(table);
    lower_table(s, table, number);
    SuperViewEntry entry{name, gen_vwp_unique_file_name(s, name), table};
    gen_vwp_table_alias(s, table, number);
    s.superview_names.emplace(name, s.superviews.size());
    s.superviews.push_back(std::move(entry));
}

// The superview of the name (case counts), or null.
const SuperViewEntry* gen_vwp_find_superview(const RunState& s, const std::string& name) {
    const auto found = s.superview_names.find(name);
    return found != s.superview_names.end() ? &s.superviews[found->second] : nullptr;
}

// Whether a join of the superview being built follows the reference (by its place in the model).
bool gen_vwp_reference_joined(const RunState& s, std::size_t reference_at) { return s.joined[reference_at] != 0; }

// What a join adds to the names that a join alias must differ from: its alias and the work names
// of its reference's tables. A table's work name does not change once the table is in a join, so
// each table counts the ends of joins it stands at, and the names lead to their tables; the
// empty name is counted apart.
void register_table(RunState& s, const PdmTable* table, std::uint32_t number) {
    if (table == nullptr || number == 0 || s.registered[number] || table->work_name[0] == '\0') return;
    int& last = s.named_tables.at(table->work_name);
    s.next_named[number] = static_cast<std::uint32_t>(last);
    last = static_cast<int>(number);
    s.registered[number] = 1;
}

void count_join_end(RunState& s, const PdmTable* table, std::uint32_t number, int delta) {
    if (table == nullptr) return;
    if (table->work_name[0] == '\0') s.empty_join_names += delta;
    else s.table_joins[number] += delta;
}

void count_join_names(RunState& s, const SuperViewJoin& join, const JoinPlace& place, int delta) {
    if (join.alias.empty()) s.empty_join_names += delta;
    else s.join_names.at(join.alias) += delta;
    const RunModel::Reference r = s.model->reference(place.reference);
    count_join_end(s, join.reference->parent, r.parent, delta);
    count_join_end(s, join.reference->child, r.child, delta);
}

// Whether a join's alias or a table at one of the joins' ends has the name.
bool join_name_taken(RunState& s, const std::string& name) {
    if (name.empty()) return s.empty_join_names > 0;
    // The tables first: a join's alias is made from a table's work name, and the names its
    // counters give are most often other tables' work names.
    const int* last = s.named_tables.find(name);
    for (std::uint32_t t = last != nullptr ? static_cast<std::uint32_t>(*last) : 0; t != 0; t = s.next_named[t])
        if (s.table_joins[t] > 0) return true;
    const int* count = s.join_names.find(name);
    return count != nullptr && *count > 0;
}

SuperViewJoin& gen_vwp_add_join(RunState& s, std::uint32_t far, std::size_t reference_at, std::int32_t parent_id) {
    const RunModel::Reference r = s.model->reference(reference_at);
    PdmReference* reference = r.reference;
    PdmTable* joined = far == r.parent ? reference->parent : reference->child;
    lower_table(s, joined, far);
    lower_table(s, reference->parent, r.parent);
    lower_table(s, reference->child, r.child);
    gen_vwp_table_alias(s, reference->parent, r.parent);
    gen_vwp_table_alias(s, reference->child, r.child);
    register_table(s, reference->parent, r.parent);
    register_table(s, reference->child, r.child);
    SuperViewJoin join{};
    join.id = ++g_last_join_id;
    join.parent_id = parent_id;
    join.joined = joined;
    join.reference = reference;
    join.cardinality = joined == reference->parent ? (reference->mandatory ? "1" : "0") : "n";
    s.places.push_back({far, far == r.parent ? r.child : r.parent, reference_at});
    s.joined[reference_at] = 1;
    s.joins.push_back(std::move(join));
    count_join_names(s, s.joins.back(), s.places.back(), 1);
    return s.joins.back();
}

void gen_vwp_join_alias(RunState& s, SuperViewJoin& join, const JoinPlace& place) {
    count_join_names(s, join, place, -1);
    const PdmTable* other = gen_vwp_other_table(join);
    const std::string base = other != nullptr ? other->work_name : "";
    join.alias = first_free(base, VWP_ALIAS_MAX, s.join_hints, [&](const std::string& name) { return join_name_taken(s, name); });
    count_join_names(s, join, place, 1);
}

// The joins through the references of a table that the superview's views lists name; the second
// one-to-many join of the group and every join after it hang from a second instance of the table.
void join_from(RunState& s, const std::string& superview, std::uint32_t number, std::int32_t parent_id, bool root) {
    RunModel& m = *s.model;
    int many = 0;
    for (const int place : m.references_of(number)) {
        const auto at = static_cast<std::size_t>(place);
        if (!root && gen_vwp_reference_joined(s, at)) continue;
        const RunModel::Reference r = m.reference(at);
        const auto views = m.text(VIEWS_LIST, r.reference);
        if (!views || !in_views_list(superview, *views)) continue;
        // The table at the reference's other end; a self-reference leads back to its table.
        const std::uint32_t far = r.parent == number ? r.child : r.parent;
        if (far == 0) continue;
        SuperViewJoin& join = gen_vwp_add_join(s, far, at, parent_id);
        if (str_compare_nocase(join.cardinality.c_str(), "n") == 0) ++many;
        if (many > 1) gen_vwp_join_alias(s, join, s.places.back());
    }
}

// The record's alias: the column's work name, made the first time from its VP_ColumnAlias or its
// code (cut), then made unique among the superview's columns.
std::string gen_vwp_column_alias(RunState& s, PdmColumn* column, std::size_t work_length, std::string_view code) {
    if (work_length == 0) {
        RunModel& m = *s.model;
        std::optional<std::string> own;
        if (m.defined(COLUMN_ALIAS)) own = m.expanded(COLUMN_ALIAS, column, [&] { set_column_vars(column); });
        work_length = set_field(column->work_name, (own ? std::string_view(*own) : code).substr(0, VWP_ALIAS_MAX));
    }
    return s.column_aliases.claim_free(std::string_view(column->work_name, work_length), VWP_ALIAS_MAX);
}

void gen_vwp_add_column(RunState& s, PdmColumn* column, std::int32_t join_id, bool second_instance) {
    // A column with a work name has had its code and name lower-cased already; only the work
    // name, which an expansion may have made in capitals, can need it again.
    const bool first = column->work_name[0] == '\0';
    const std::string_view code(column->code, first ? lower_field(column->code) : strnlen(column->code, sizeof column->code));
    const std::string_view name(column->name, first ? lower_field(column->name) : strnlen(column->name, sizeof column->name));
    const std::size_t work_length = lower_field(column->work_name);
    SuperViewColumn& record = s.columns.emplace_back();
    record.alias = gen_vwp_column_alias(s, column, work_length, code);
    record.column = column;
    record.join_id = join_id;
    s.facts.push_back({static_cast<std::uint32_t>(s.texts.size()), static_cast<std::uint8_t>(code.size()),
                             static_cast<std::uint8_t>(name.size()), column->primary != 0, second_instance, column->number});
    // Cleaned once here: the rows copy them as they stand, the name twice.
    std::string& texts = s.texts;
    const std::size_t at = texts.size();
    texts.resize(at + code.size() + name.size());
    clean_field(clean_field(texts.data() + at, code), name);
}

void gen_vwp_add_table_columns(RunState& s, std::uint32_t number, std::int32_t join_id, bool second_instance = false) {
    if (number == 0) return;
    for (PdmColumn* column : s.model->columns(number)) gen_vwp_add_column(s, column, join_id, second_instance);
}

void clear_joins(RunState& s) {
    // Only the references followed are unmarked: a model with many small superviews would
    // otherwise go over all its references for each.
    const std::size_t references = s.model != nullptr ? s.model->index.references.size() : 0;
    if (s.joined.size() != references) {
        s.joined.assign(references, 0);
    } else {
        for (const JoinPlace& place : s.places) {
            s.joined[place.reference] = 0;
            const RunModel::Reference r = s.model->reference(place.reference);
            s.table_joins[r.parent] = s.table_joins[r.child] = 0;
        }
    }
    s.joins.clear();
    s.places.clear();
    s.join_names.clear();
    s.empty_join_names = 0;
    s.join_hints.clear();
}

void clear_columns(RunState& s) {
    s.columns.clear();
    s.facts.clear();
    s.texts.clear();
    s.root_records = 0;
    s.column_aliases.clear();
}

// The place in joins of the join with the id, or -1.
std::ptrdiff_t place_of(const RunState& s, std::int32_t id) {
    if (s.joins.empty()) return -1;
    const std::int64_t at = std::int64_t{id} - s.joins.front().id;
    if (at < 0 || at >= static_cast<std::int64_t>(s.joins.size()) || s.joins[at].id != id) return -1;
    return static_cast<std::ptrdiff_t>(at);
}

}  // namespace

RunModel* model(const ViewPointRun& run) { return run.state->model.get(); }
const std::vector<RecordFacts>& record_facts(const ViewPointRun& run) { return run.state->facts; }
const std::string& record_texts(const ViewPointRun& run) { return run.state->texts; }

}  // namespace vwp

using namespace vwp;

ViewPointRun::ViewPointRun() : state(std::make_unique<RunState>()) {}
ViewPointRun::~ViewPointRun() = default;

void gen_vwp_set_model(ViewPointRun& run, PdmModel* m) {
    gen_vwp_clear_lists(run);
    RunState& s = *run.state;
    s.model.reset();
    s.table_aliases.clear();
    s.table_hints.clear();
    s.tables_without_alias = 0;
    s.lowered.clear();
    s.named_tables.clear();
    if (m == nullptr) return;
    s.model = std::make_unique<RunModel>(m);
    s.lowered.assign(s.model->table_numbers(), 0);
    s.next_named.assign(s.model->table_numbers(), 0);
    s.registered.assign(s.model->table_numbers(), 0);
    s.table_joins.assign(s.model->table_numbers(), 0);
    s.table_aliases.reserve(s.model->index.tables.size());
    for (const PdmTable* table : s.model->index.tables) {
        if (table->work_name[0] != '\0') ++s.table_aliases.at(table->work_name);
        else ++s.tables_without_alias;
    }
}

const std::vector<SuperViewEntry>& gen_vwp_superviews(const ViewPointRun& run) { return run.state->superviews; }
const std::deque<SuperViewJoin>& gen_vwp_joins(const ViewPointRun& run) { return run.state->joins; }
const std::vector<SuperViewColumn>& gen_vwp_columns(const ViewPointRun& run) { return run.state->columns; }

void gen_vwp_clear_lists(ViewPointRun& run) {
    RunState& s = *run.state;
    s.superviews.clear();
    s.superview_names.clear();
    s.file_names.clear();
    clear_joins(s);
    clear_columns(s);
}

int gen_vwp_collect_superviews(ViewPointRun& run, HWND) {
    RunState& s = *run.state;
    if (s.model == nullptr) return 0;
    RunModel& m = *s.model;
    for (PdmTable* table : m.index.tables) {
        const auto master_of = m.get(MASTER_OF, table);
        if (!master_of) continue;
        for (std::string name : items_of(*master_of)) {
            name.resize(std::min(name.size(), VWP_NAME_MAX));
            if (gen_vwp_find_superview(s, name) == nullptr) gen_vwp_add_superview(s, table, name);
        }
    }
    return 1;
}

int gen_vwp_build_joins(ViewPointRun& run, HWND, const SuperViewEntry& superview) {
    RunState& s = *run.state;
    if (s.model == nullptr) return 0;
    clear_joins(s);
    // A join follows a reference at most once: the model's references bound the join list.
    const std::size_t references = s.model->index.references.size();
    s.places.reserve(references);
    join_from(s, superview.name, s.model->number_of(superview.root), VWP_ROOT_JOIN, true);
    // Breadth first: the joins appended while walking are walked in their turn.
    for (std::size_t i = 0; i < s.joins.size(); ++i) {
        SuperViewJoin& join = s.joins[i];
        if (join.processed) continue;
        join_from(s, superview.name, s.places[i].joined, join.id, false);
        s.joins[i].processed = 1;
    }
    return 1;
}

int gen_vwp_collect_columns(ViewPointRun& run, HWND, const SuperViewEntry& superview) {
    RunState& s = *run.state;
    if (s.model == nullptr) return 0;
    clear_columns(s);
    // The records to come, counted first, so that the lists are made at their size once.
    const RunModel& m = *s.model;
    const std::uint32_t root = m.number_of(superview.root);
    std::size_t count = m.columns(root).size();
    for (std::size_t i = 0; i < s.joins.size(); ++i) {
        const JoinPlace& place = s.places[i];
        count += m.columns(place.joined).size() + (s.joins[i].alias.empty() ? 0 : m.columns(place.other).size());
    }
    s.columns.reserve(count);
    s.facts.reserve(count);
    s.column_aliases.reserve(count);
    gen_vwp_add_table_columns(s, root, VWP_ROOT_JOIN);
    s.root_records = s.columns.size();
    for (std::size_t i = 0; i < s.joins.size(); ++i) {
        JoinPlace& place = s.places[i];
        place.first_record = s.columns.size();
        const SuperViewJoin& join = s.joins[i];
        gen_vwp_add_table_columns(s, place.joined, join.id);
        if (!join.alias.empty()) gen_vwp_add_table_columns(s, place.other, join.id, place.other != place.joined);
        place.end_record = s.columns.size();
    }
    return 1;
}

const SuperViewJoin* gen_vwp_find_join(const ViewPointRun& run, std::int32_t id) {
    const RunState& s = *run.state;
    const std::ptrdiff_t at = place_of(s, id);
    return at >= 0 ? &s.joins[static_cast<std::size_t>(at)] : nullptr;
}

int gen_vwp_column_alias_in_join(const ViewPointRun& run, const PdmColumn* column, std::int32_t join_id, std::string* out) {
    const RunState& s = *run.state;
    // The records under one id lie side by side, a table's columns or two: they are searched in
    // place.
    std::size_t first = 0, end = 0;
    if (join_id == VWP_ROOT_JOIN) {
        end = s.root_records;
    } else if (const std::ptrdiff_t at = place_of(s, join_id); at >= 0) {
        first = s.places[static_cast<std::size_t>(at)].first_record;
        end = s.places[static_cast<std::size_t>(at)].end_record;
    }
    for (std::size_t i = first; i < end; ++i)
        if (s.columns[i].column == column) {
            if (out != nullptr) *out = s.columns[i].alias;
            return 1;
        }
    return 0;
}

int gen_vwp_in_views_list(const std::string& name, const std::string& list) { return in_views_list(name, list) ? 1 : 0; }

PdmTable* gen_vwp_other_table(const SuperViewJoin& join) {
    if (join.reference == nullptr) return nullptr;
    return join.joined == join.reference->parent ? join.reference->child : join.reference->parent;
}
