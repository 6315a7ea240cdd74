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

RunModel::RunModel(PdmModel* m) : model(m), attrs(m) {
    for (int i = 0; i < ATTRIBUTE_COUNT; ++i) {
        const MemPtr<> name(res_load_string(kFirstAttributeName + static_cast<UINT>(i)));
        handles[i] = &attrs.attribute(kAttributes[i].class_id, name ? name.get() : "");
    }
    // One walk of the list for what the writers ask of each table and reference; the tables are
    // numbered first, so that the columns and references can be filed under them in any order.
    std::vector<PdmColumn*> columns;
    std::vector<PdmReferenceCouple*> reference_couples;
    const int count = pdmodel_object_count();
    for (int i = 0; i < count; ++i) {
        PdmObject* o = pdmodel_entry(i);
        if (o == nullptr) continue;
        switch (o->class_id) {
        case PDM_CLASS_TABLE: tables.push_back(static_cast<PdmTable*>(o)); break;
        case PDM_CLASS_COLUMN: columns.push_back(static_cast<PdmColumn*>(o)); break;
        case PDM_CLASS_REFERENCE: references.push_back({static_cast<PdmReference*>(o), 0, 0}); break;
        case PDM_CLASS_REFERENCE_COUPLE: reference_couples.push_back(static_cast<PdmReferenceCouple*>(o)); break;
        default: break;
        }
    }
    table_at.reserve(tables.size());
    // The columns of a table mostly follow one another: the last table's number is kept.
    const PdmTable* last = nullptr;
    std::uint32_t last_number = 0;
    const auto number = [&](const PdmTable* table) {
        if (table == nullptr) return std::uint32_t{0};
        if (table != last) {
            last_number = table_at.emplace(table, table_numbers);
            if (last_number == table_numbers) ++table_numbers;
            last = table;
        }
        return last_number;
    };
    for (const PdmTable* table : tables) number(table);
    std::vector<std::uint32_t> column_table(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) column_table[i] = number(columns[i]->table);
    reference_at_.reserve(references.size());
    for (std::uint32_t i = 0; i < references.size(); ++i) {
        Reference& r = references[i];
        reference_at_.emplace(r.reference, i);
        r.parent = number(r.reference->parent);
        r.child = number(r.reference->child);
    }
    // Each table's items laid out one after the other, counted first.
    column_start_.assign(table_numbers + 1, 0);
    reference_start_.assign(table_numbers + 1, 0);
    for (const std::uint32_t n : column_table)
        if (n != 0) ++column_start_[n + 1];
    for (const Reference& r : references) {
        if (r.parent != 0) ++reference_start_[r.parent + 1];
        if (r.child != 0 && r.child != r.parent) ++reference_start_[r.child + 1];
    }
    for (std::uint32_t n = 0; n < table_numbers; ++n) {
        column_start_[n + 1] += column_start_[n];
        reference_start_[n + 1] += reference_start_[n];
    }
    columns_.resize(column_start_[table_numbers]);
    references_of_.resize(reference_start_[table_numbers]);
    std::vector<std::uint32_t> next(column_start_.begin(), column_start_.end() - 1);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (column_table[i] != 0) columns_[next[column_table[i]]++] = columns[i];
    next.assign(reference_start_.begin(), reference_start_.end() - 1);
    for (std::uint32_t i = 0; i < references.size(); ++i) {
        const Reference& r = references[i];
        if (r.parent != 0) references_of_[next[r.parent]++] = i;
        if (r.child != 0 && r.child != r.parent) references_of_[next[r.child]++] = i;
    }
    // The couples by reference the same way, in the order of the couple links.
    std::vector<std::uint32_t> couple_reference(reference_couples.size(), ObjectIndex::kMissing);
    couple_start_.assign(references.size() + 1, 0);
    for (std::size_t i = 0; i < reference_couples.size(); ++i) {
        const PdmReferenceCouple* rc = reference_couples[i];
        if (rc->reference == nullptr || rc->couple == nullptr) continue;
        couple_reference[i] = reference_at_.find(rc->reference);
        if (couple_reference[i] != ObjectIndex::kMissing) ++couple_start_[couple_reference[i] + 1];
    }
    for (std::size_t r = 0; r < references.size(); ++r) couple_start_[r + 1] += couple_start_[r];
    couples_.resize(couple_start_[references.size()]);
    next.assign(couple_start_.begin(), couple_start_.end() - 1);
    for (std::size_t i = 0; i < reference_couples.size(); ++i)
        if (couple_reference[i] != ObjectIndex::kMissing) couples_[next[couple_reference[i]]++] = reference_couples[i]->couple;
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

std::uint32_t RunModel::number_of(const PdmTable* table) const {
    const std::uint32_t number = table_at.find(table);
    return number != ObjectIndex::kMissing ? number : 0;
}

std::span<PdmColumnCouple* const> RunModel::couples_of(const PdmReference* reference) const {
    const std::uint32_t at = reference_at_.find(reference);
    if (at == ObjectIndex::kMissing) return {};
    return slice(couples_, couple_start_, at);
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

namespace {

// Where a join's tables and column records are: its tables by number, and the records made
// under its id in the column list.
struct JoinPlace {
    std::uint32_t joined;
    std::uint32_t other;
    std::uint32_t reference;  // its place in the model's references
    std::size_t first_record = 0;
    std::size_t end_record = 0;
};

struct State {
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

State g_state;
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
void lower_table(PdmTable* table, std::uint32_t number) {
    if (table == nullptr || g_state.lowered[number]) return;
    lower_field(table->code);
    lower_field(table->name);
    lower_field(table->work_name);
    g_state.lowered[number] = number != 0;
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

std::string gen_vwp_unique_file_name(const std::string& name) {
    const std::string base = file_safe(name.substr(0, VWP_FILE_NAME_MAX));
    return g_state.file_names.claim_free(base, VWP_FILE_NAME_MAX);
}

void gen_vwp_table_alias(PdmTable* table, std::uint32_t number) {
    if (table == nullptr || table->work_name[0] != '\0') return;
    RunModel& m = *g_state.model;
    std::optional<std::string> own;
    if (m.defined(TABLE_ALIAS)) own = m.expanded(TABLE_ALIAS, table, [&] { set_table_vars(table); });
    const std::string_view base = (own ? std::string_view(*own) : std::string_view(table->code)).substr(0, VWP_ALIAS_MAX);
    std::string candidate;
    if (base.empty()) {
        // The table itself has no work name yet: an empty candidate clashes with any other such table.
        const auto taken = [&](const std::string& name) {
            if (name.empty()) return g_state.tables_without_alias > 1;
            const int* count = g_state.table_aliases.find(name);
            return count != nullptr && *count > 0;
        };
        candidate = first_free(std::string(), VWP_ALIAS_MAX, g_state.table_hints, taken);
        if (!candidate.empty()) ++g_state.table_aliases.at(candidate);
    } else {
        // The work names are counted up only, so a name is free when it has no count: a claim.
        candidate = g_state.table_aliases.claim_free(base, VWP_ALIAS_MAX);
    }
    set_field(table->work_name, candidate);
    if (!candidate.empty()) {
        --g_state.tables_without_alias;
        g_state.lowered[number] = 0;
    }
}

void gen_vwp_add_superview(PdmTable* table, const std::string& name) {
    const std::uint32_t number = g_state.model->number_of(table);
    lower_table(table, number);
    SuperViewEntry entry{name, gen_vwp_unique_file_name(name), table};
    gen_vwp_table_alias(table, number);
    g_state.superview_names.emplace(name, g_state.superviews.size());
    g_state.superviews.push_back(std::move(entry));
}

// The superview of the name (case counts), or null.
const SuperViewEntry* gen_vwp_find_superview(const std::string& name) {
    const auto found = g_state.superview_names.find(name);
    return found != g_state.superview_names.end() ? &g_state.superviews[found->second] : nullptr;
}

// Whether a join of the superview being built follows the reference (by its place in the model).
bool gen_vwp_reference_joined(std::uint32_t reference_at) { return g_state.joined[reference_at] != 0; }

// What a join adds to the names that a join alias must differ from: its alias and the work names
// of its reference's tables. A table's work name does not change once the table is in a join, so
// each table counts the ends of joins it stands at, and the names lead to their tables; the
// empty name is counted apart.
void register_table(const PdmTable* table, std::uint32_t number) {
    if (table == nullptr || number == 0 || g_state.registered[number] || table->work_name[0] == '\0') return;
    int& last = g_state.named_tables.at(table->work_name);
    g_state.next_named[number] = static_cast<std::uint32_t>(last);
    last = static_cast<int>(number);
    g_state.registered[number] = 1;
}

void count_join_end(const PdmTable* table, std::uint32_t number, int delta) {
    if (table == nullptr) return;
    if (table->work_name[0] == '\0') g_state.empty_join_names += delta;
    else g_state.table_joins[number] += delta;
}

void count_join_names(const SuperViewJoin& join, const JoinPlace& place, int delta) {
    if (join.alias.empty()) g_state.empty_join_names += delta;
    else g_state.join_names.at(join.alias) += delta;
    const RunModel::Reference& r = g_state.model->references[place.reference];
    count_join_end(join.reference->parent, r.parent, delta);
    count_join_end(join.reference->child, r.child, delta);
}

// Whether a join's alias or a table at one of the joins' ends has the name.
bool join_name_taken(const std::string& name) {
    if (name.empty()) return g_state.empty_join_names > 0;
    // The tables first: a join's alias is made from a table's work name, and the names its
    // counters give are most often other tables' work names.
    const int* last = g_state.named_tables.find(name);
    for (std::uint32_t t = last != nullptr ? static_cast<std::uint32_t>(*last) : 0; t != 0; t = g_state.next_named[t])
        if (g_state.table_joins[t] > 0) return true;
    const int* count = g_state.join_names.find(name);
    return count != nullptr && *count > 0;
}

SuperViewJoin& gen_vwp_add_join(std::uint32_t far, std::uint32_t reference_at, std::int32_t parent_id) {
    const RunModel::Reference& r = g_state.model->references[reference_at];
    PdmReference* reference = r.reference;
    PdmTable* joined = far == r.parent ? reference->parent : reference->child;
    lower_table(joined, far);
    lower_table(reference->parent, r.parent);
    lower_table(reference->child, r.child);
    gen_vwp_table_alias(reference->parent, r.parent);
    gen_vwp_table_alias(reference->child, r.child);
    register_table(reference->parent, r.parent);
    register_table(reference->child, r.child);
    SuperViewJoin join{};
    join.id = ++g_last_join_id;
    join.parent_id = parent_id;
    join.joined = joined;
    join.reference = reference;
    join.cardinality = joined == reference->parent ? (reference->mandatory ? "1" : "0") : "n";
    g_state.places.push_back({far, far == r.parent ? r.child : r.parent, reference_at});
    g_state.joined[reference_at] = 1;
    g_state.joins.push_back(std::move(join));
    count_join_names(g_state.joins.back(), g_state.places.back(), 1);
    return g_state.joins.back();
}

void gen_vwp_join_alias(SuperViewJoin& join, const JoinPlace& place) {
    count_join_names(join, place, -1);
    const PdmTable* other = gen_vwp_other_table(join);
    const std::string base = other != nullptr ? other->work_name : "";
    join.alias = first_free(base, VWP_ALIAS_MAX, g_state.join_hints, join_name_taken);
    count_join_names(join, place, 1);
}

// The joins through the references of a table that the superview's views lists name; the second
// one-to-many join of the group and every join after it hang from a second instance of the table.
void join_from(const std::string& superview, std::uint32_t number, std::int32_t parent_id, bool root) {
    RunModel& m = *g_state.model;
    int many = 0;
    for (const std::uint32_t at : m.references_of(number)) {
        if (!root && gen_vwp_reference_joined(at)) continue;
        const RunModel::Reference& r = m.references[at];
        const auto views = m.text(VIEWS_LIST, r.reference);
        if (!views || !in_views_list(superview, *views)) continue;
        // The table at the reference's other end; a self-reference leads back to its table.
        const std::uint32_t far = r.parent == number ? r.child : r.parent;
        if (far == 0) continue;
        SuperViewJoin& join = gen_vwp_add_join(far, at, parent_id);
        if (str_compare_nocase(join.cardinality.c_str(), "n") == 0) ++many;
        if (many > 1) gen_vwp_join_alias(join, g_state.places.back());
    }
}

// The record's alias: the column's work name, made the first time from its VP_ColumnAlias or its
// code (cut), then made unique among the superview's columns.
std::string gen_vwp_column_alias(PdmColumn* column, std::size_t work_length, std::string_view code) {
    if (work_length == 0) {
        RunModel& m = *g_state.model;
        std::optional<std::string> own;
        if (m.defined(COLUMN_ALIAS)) own = m.expanded(COLUMN_ALIAS, column, [&] { set_column_vars(column); });
        work_length = set_field(column->work_name, (own ? std::string_view(*own) : code).substr(0, VWP_ALIAS_MAX));
    }
    return g_state.column_aliases.claim_free(std::string_view(column->work_name, work_length), VWP_ALIAS_MAX);
}

void gen_vwp_add_column(PdmColumn* column, std::int32_t join_id, bool second_instance) {
    // A column with a work name has had its code and name lower-cased already; only the work
    // name, which an expansion may have made in capitals, can need it again.
    const bool first = column->work_name[0] == '\0';
    const std::string_view code(column->code, first ? lower_field(column->code) : strnlen(column->code, sizeof column->code));
    const std::string_view name(column->name, first ? lower_field(column->name) : strnlen(column->name, sizeof column->name));
    const std::size_t work_length = lower_field(column->work_name);
    SuperViewColumn& record = g_state.columns.emplace_back();
    record.alias = gen_vwp_column_alias(column, work_length, code);
    record.column = column;
    record.join_id = join_id;
    g_state.facts.push_back({static_cast<std::uint32_t>(g_state.texts.size()), static_cast<std::uint8_t>(code.size()),
                             static_cast<std::uint8_t>(name.size()), column->primary != 0, second_instance, column->number});
    // Cleaned once here: the rows copy them as they stand, the name twice.
    std::string& texts = g_state.texts;
    const std::size_t at = texts.size();
    texts.resize(at + code.size() + name.size());
    clean_field(clean_field(texts.data() + at, code), name);
}

void gen_vwp_add_table_columns(std::uint32_t number, std::int32_t join_id, bool second_instance = false) {
    if (number == 0) return;
    for (PdmColumn* column : g_state.model->columns(number)) gen_vwp_add_column(column, join_id, second_instance);
}

void clear_joins() {
    // Only the references followed are unmarked: a model with many small superviews would
    // otherwise go over all its references for each.
    const std::size_t references = g_state.model != nullptr ? g_state.model->references.size() : 0;
    if (g_state.joined.size() != references) {
        g_state.joined.assign(references, 0);
    } else {
        for (const JoinPlace& place : g_state.places) {
            g_state.joined[place.reference] = 0;
            const RunModel::Reference& r = g_state.model->references[place.reference];
            g_state.table_joins[r.parent] = g_state.table_joins[r.child] = 0;
        }
    }
    g_state.joins.clear();
    g_state.places.clear();
    g_state.join_names.clear();
    g_state.empty_join_names = 0;
    g_state.join_hints.clear();
}

void clear_columns() {
    g_state.columns.clear();
    g_state.facts.clear();
    g_state.texts.clear();
    g_state.root_records = 0;
    g_state.column_aliases.clear();
}

// The place in joins of the join with the id, or -1.
std::ptrdiff_t place_of(std::int32_t id) {
    if (g_state.joins.empty()) return -1;
    const std::int64_t at = std::int64_t{id} - g_state.joins.front().id;
    if (at < 0 || at >= static_cast<std::int64_t>(g_state.joins.size()) || g_state.joins[at].id != id) return -1;
    return static_cast<std::ptrdiff_t>(at);
}

}  // namespace

RunModel* model() { return g_state.model.get(); }
const std::vector<RecordFacts>& record_facts() { return g_state.facts; }
const std::string& record_texts() { return g_state.texts; }

}  // namespace vwp

using namespace vwp;

void gen_vwp_set_model(PdmModel* m) {
    gen_vwp_clear_lists();
    g_state.model.reset();
    g_state.table_aliases.clear();
    g_state.table_hints.clear();
    g_state.tables_without_alias = 0;
    g_state.lowered.clear();
    g_state.named_tables.clear();
    if (m == nullptr) return;
    g_state.model = std::make_unique<RunModel>(m);
    g_state.lowered.assign(g_state.model->table_numbers, 0);
    g_state.next_named.assign(g_state.model->table_numbers, 0);
    g_state.registered.assign(g_state.model->table_numbers, 0);
    g_state.table_joins.assign(g_state.model->table_numbers, 0);
    g_state.table_aliases.reserve(g_state.model->tables.size());
    for (const PdmTable* table : g_state.model->tables) {
        if (table->work_name[0] != '\0') ++g_state.table_aliases.at(table->work_name);
        else ++g_state.tables_without_alias;
    }
}

const std::vector<SuperViewEntry>& gen_vwp_superviews() { return g_state.superviews; }
const std::deque<SuperViewJoin>& gen_vwp_joins() { return g_state.joins; }
const std::vector<SuperViewColumn>& gen_vwp_columns() { return g_state.columns; }

void gen_vwp_clear_lists() {
    g_state.superviews.clear();
    g_state.superview_names.clear();
    g_state.file_names.clear();
    clear_joins();
    clear_columns();
}

int gen_vwp_collect_superviews(HWND) {
    if (g_state.model == nullptr) return 0;
    RunModel& m = *g_state.model;
    for (PdmTable* table : m.tables) {
        const auto master_of = m.get(MASTER_OF, table);
        if (!master_of) continue;
        for (std::string name : items_of(*master_of)) {
            name.resize(std::min(name.size(), VWP_NAME_MAX));
            if (gen_vwp_find_superview(name) == nullptr) gen_vwp_add_superview(table, name);
        }
    }
    return 1;
}

int gen_vwp_build_joins(HWND, const SuperViewEntry& superview) {
    if (g_state.model == nullptr) return 0;
    clear_joins();
    // A join follows a reference at most once: the model's references bound the join list.
    const std::size_t references = g_state.model->references.size();
    g_state.places.reserve(references);
    join_from(superview.name, g_state.model->number_of(superview.root), VWP_ROOT_JOIN, true);
    // Breadth first: the joins appended while walking are walked in their turn.
    for (std::size_t i = 0; i < g_state.joins.size(); ++i) {
        SuperViewJoin& join = g_state.joins[i];
        if (join.processed) continue;
        join_from(superview.name, g_state.places[i].joined, join.id, false);
        g_state.joins[i].processed = 1;
    }
    return 1;
}

int gen_vwp_collect_columns(HWND, const SuperViewEntry& superview) {
    if (g_state.model == nullptr) return 0;
    clear_columns();
    // The records to come, counted first, so that the lists are made at their size once.
    const RunModel& m = *g_state.model;
    const std::uint32_t root = m.number_of(superview.root);
    std::size_t count = m.columns(root).size();
    for (std::size_t i = 0; i < g_state.joins.size(); ++i) {
        const JoinPlace& place = g_state.places[i];
        count += m.columns(place.joined).size() + (g_state.joins[i].alias.empty() ? 0 : m.columns(place.other).size());
    }
    g_state.columns.reserve(count);
    g_state.facts.reserve(count);
    g_state.column_aliases.reserve(count);
    gen_vwp_add_table_columns(root, VWP_ROOT_JOIN);
    g_state.root_records = g_state.columns.size();
    for (std::size_t i = 0; i < g_state.joins.size(); ++i) {
        JoinPlace& place = g_state.places[i];
        place.first_record = g_state.columns.size();
        const SuperViewJoin& join = g_state.joins[i];
        gen_vwp_add_table_columns(place.joined, join.id);
        if (!join.alias.empty()) gen_vwp_add_table_columns(place.other, join.id, place.other != place.joined);
        place.end_record = g_state.columns.size();
    }
    return 1;
}

const SuperViewJoin* gen_vwp_find_join(std::int32_t id) {
    const std::ptrdiff_t at = place_of(id);
    return at >= 0 ? &g_state.joins[static_cast<std::size_t>(at)] : nullptr;
}

int gen_vwp_column_alias_in_join(const PdmColumn* column, std::int32_t join_id, std::string* out) {
    // The records under one id lie side by side, a table's columns or two: they are searched in
    // place.
    std::size_t first = 0, end = 0;
    if (join_id == VWP_ROOT_JOIN) {
        end = g_state.root_records;
    } else if (const std::ptrdiff_t at = place_of(join_id); at >= 0) {
        first = g_state.places[static_cast<std::size_t>(at)].first_record;
        end = g_state.places[static_cast<std::size_t>(at)].end_record;
    }
    for (std::size_t i = first; i < end; ++i)
        if (g_state.columns[i].column == column) {
            if (out != nullptr) *out = g_state.columns[i].alias;
            return 1;
        }
    return 0;
}

int gen_vwp_in_views_list(const std::string& name, const std::string& list) { return in_views_list(name, list) ? 1 : 0; }

PdmTable* gen_vwp_other_table(const SuperViewJoin& join) {
    if (join.reference == nullptr) return nullptr;
    return join.joined == join.reference->parent ? join.reference->child : join.reference->parent;
}
