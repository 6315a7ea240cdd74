// ViewPoint superviews, their joins, and the aliases of tables, joins and columns.
//
// Every search for a name already taken looks in a set of the names taken rather than walking the
// tables, joins or columns from the first again, and every walk over the references of a table
// uses that table's own list: a superview through every reference of a model stays linear in it.
// Names taken stay taken while their set lives, so the counter search for a base goes on from
// where the last search for that base ended: a thousand tables whose aliases expand to the same
// text do not try the counters of all the others one by one.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/gen/progress/prg_common.h"
#include "app/gen/viewpoint/viewpoint.h"
#include "app/gen/viewpoint/vwp_common.h"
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
    // One walk of the list for what the writers ask of each table and reference.
    const int count = pdmodel_object_count();
    for (int i = 0; i < count; ++i) {
        PdmObject* o = pdmodel_entry(i);
        if (o == nullptr) continue;
        switch (o->class_id) {
        case PDM_CLASS_TABLE: tables.push_back(static_cast<PdmTable*>(o)); break;
        case PDM_CLASS_COLUMN: {
            auto* c = static_cast<PdmColumn*>(o);
            of_table[c->table].columns.push_back(c);
            break;
        }
        case PDM_CLASS_REFERENCE: {
            ++reference_count;
            auto* r = static_cast<PdmReference*>(o);
            if (r->parent != nullptr) of_table[r->parent].references.push_back(r);
            if (r->child != nullptr && r->child != r->parent) of_table[r->child].references.push_back(r);
            break;
        }
        case PDM_CLASS_REFERENCE_COUPLE: {
            auto* rc = static_cast<PdmReferenceCouple*>(o);
            if (rc->reference != nullptr && rc->couple != nullptr) couples[rc->reference].push_back(rc->couple);
            break;
        }
        default: break;
        }
    }
}

std::optional<std::string> RunModel::get(Attribute a, const PdmObject* object) const {
    return attrs.get(*handles[a], object, kAttributes[a].mapped);
}

std::optional<std::string> RunModel::expanded(Attribute a, const PdmObject* object) const {
    const std::optional<std::string> value = get(a, object);
    if (!value) return std::nullopt;
    return prg::expand(*value);
}

const std::vector<PdmColumn*>& RunModel::columns_of(const PdmTable* table) const {
    static const std::vector<PdmColumn*> kNone;
    const auto found = of_table.find(table);
    return found != of_table.end() ? found->second.columns : kNone;
}

const std::vector<PdmReference*>& RunModel::references_of(const PdmTable* table) const {
    static const std::vector<PdmReference*> kNone;
    const auto found = of_table.find(table);
    return found != of_table.end() ? found->second.references : kNone;
}

const std::vector<PdmColumnCouple*>& RunModel::couples_of(const PdmReference* reference) const {
    static const std::vector<PdmColumnCouple*> kNone;
    const auto found = couples.find(reference);
    return found != couples.end() ? found->second : kNone;
}

std::string fold(std::string text) {
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

void set_table_vars(const PdmTable* table) {
    prg::set_var("TableCode", table->code);
    prg::set_var("TableName", table->name);
    prg::set_var("TableLabl", table->label);
}

void set_column_vars(const PdmColumn* column) {
    prg::set_var("ColumnCode", column->code);
    prg::set_var("ColumnName", column->name);
    prg::set_var("ColumnLabl", column->label);
}

namespace {

// Counts of names taken, folded; a name counts once for each holder.
using Taken = std::unordered_map<std::string, int>;
// The counter at which the next search for a base starts.
using Hints = std::unordered_map<std::string, int>;

struct PairHash {
    std::size_t operator()(const std::pair<const PdmColumn*, std::int32_t>& p) const {
        return std::hash<const void*>{}(p.first) * 31 + std::hash<std::int32_t>{}(p.second);
    }
};

struct State {
    std::unique_ptr<RunModel> model;
    // The whole run.
    std::vector<SuperViewEntry> superviews;
    std::unordered_set<std::string> superview_names;  // as given: case counts
    std::unordered_set<std::string> file_names;       // folded
    Taken table_aliases;                              // the tables' work names, folded
    int tables_without_alias = 0;
    Hints file_hints, table_hints;
    // One superview.
    std::deque<SuperViewJoin> joins;
    std::unordered_map<std::int32_t, std::size_t> join_at;  // by id
    std::unordered_set<const PdmReference*> joined;
    Taken join_names;  // the joins' aliases and the work names of their references' tables
    Hints join_hints;
    std::vector<SuperViewColumn> columns;
    std::unordered_set<std::string> column_aliases;  // folded
    Hints column_hints;
    std::unordered_map<std::pair<const PdmColumn*, std::int32_t>, std::size_t, PairHash> column_alias_at;  // first record
};

State g_state;
std::int32_t g_last_join_id = 0;  // never reset: join ids are unique for the program's run

// The base cut so that it and the counter's digits make at most max characters, then the digits.
std::string with_counter(const std::string& base, int counter, std::size_t max) {
    const std::string digits = std::to_string(counter);
    return base.substr(0, max > digits.size() ? max - digits.size() : 0) + digits;
}

// The base when it is free, else the first free base with a counter.
template <typename IsTaken>
std::string first_free(const std::string& base, std::size_t max, Hints& hints, IsTaken taken) {
    if (!taken(base)) return base;
    int& counter = hints.try_emplace(base, 1).first->second;
    std::string candidate = with_counter(base, counter, max);
    while (taken(candidate)) candidate = with_counter(base, ++counter, max);
    return candidate;
}

// The same for names kept in a set, which takes the name found: each try is one insertion.
// A base with a hint was taken when the hint was made and stays taken: it is not tried again.
std::string claim_free(const std::string& base, std::size_t max, Hints& hints, std::unordered_set<std::string>& taken) {
    auto hint = hints.find(base);
    if (hint == hints.end()) {
        if (taken.insert(fold(base)).second) return base;
        hint = hints.emplace(base, 1).first;
    }
    int& counter = hint->second;
    std::string candidate = with_counter(base, counter, max);
    while (!taken.insert(fold(candidate)).second) candidate = with_counter(base, ++counter, max);
    return candidate;
}

template <std::size_t N>
void lower_field(char (&field)[N]) {
    str_lower(field);
}

template <std::size_t N>
void set_field(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

void lower_table(PdmTable* table) {
    if (table == nullptr) return;
    lower_field(table->code);
    lower_field(table->name);
    lower_field(table->work_name);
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
    name = prg::file_safe(std::move(name));
    if (!name.empty() && name[0] == '.') name[0] = '_';
    return name;
}

std::string unique_file_name(const std::string& name) {
    const std::string base = file_safe(name.substr(0, VWP_FILE_NAME_MAX));
    return claim_free(base, VWP_FILE_NAME_MAX, g_state.file_hints, g_state.file_names);
}

void table_alias(PdmTable* table) {
    if (table == nullptr || table->work_name[0] != '\0') return;
    RunModel& m = *g_state.model;
    std::optional<std::string> own;
    if (m.defined(TABLE_ALIAS)) {
        set_table_vars(table);
        own = m.expanded(TABLE_ALIAS, table);
    }
    const std::string base = own.value_or(table->code).substr(0, VWP_ALIAS_MAX);
    // The table itself has no work name yet: an empty candidate clashes with any other such table.
    const auto taken = [&](const std::string& candidate) {
        if (candidate.empty()) return g_state.tables_without_alias > 1;
        const auto found = g_state.table_aliases.find(fold(candidate));
        return found != g_state.table_aliases.end() && found->second > 0;
    };
    const std::string candidate = first_free(base, VWP_ALIAS_MAX, g_state.table_hints, taken);
    set_field(table->work_name, candidate);
    if (!candidate.empty()) {
        ++g_state.table_aliases[fold(candidate)];
        --g_state.tables_without_alias;
    }
}

void add_superview(PdmTable* table, const std::string& name) {
    lower_table(table);
    SuperViewEntry entry{name, unique_file_name(name), table};
    table_alias(table);
    g_state.superview_names.insert(name);
    g_state.superviews.push_back(std::move(entry));
}

// What a join adds to the names that a join alias must differ from.
void count_join_names(const SuperViewJoin& join, int delta) {
    g_state.join_names[fold(join.alias)] += delta;
    if (join.reference->parent != nullptr) g_state.join_names[fold(join.reference->parent->work_name)] += delta;
    if (join.reference->child != nullptr) g_state.join_names[fold(join.reference->child->work_name)] += delta;
}

SuperViewJoin& add_join(PdmTable* joined, PdmReference* reference, std::int32_t parent_id) {
    lower_table(joined);
    lower_table(reference->parent);
    lower_table(reference->child);
    table_alias(reference->parent);
    table_alias(reference->child);
    SuperViewJoin join{};
    join.id = ++g_last_join_id;
    join.parent_id = parent_id;
    join.joined = joined;
    join.reference = reference;
    join.cardinality = joined == reference->parent ? (reference->mandatory ? "1" : "0") : "n";
    g_state.join_at[join.id] = g_state.joins.size();
    g_state.joined.insert(reference);
    g_state.joins.push_back(std::move(join));
    count_join_names(g_state.joins.back(), 1);
    return g_state.joins.back();
}

void join_alias(SuperViewJoin& join) {
    count_join_names(join, -1);
    const PdmTable* other = gen_vwp_other_table(join);
    const std::string base = other != nullptr ? other->work_name : "";
    const auto taken = [](const std::string& candidate) {
        const auto found = g_state.join_names.find(fold(candidate));
        return found != g_state.join_names.end() && found->second > 0;
    };
    join.alias = first_free(base, VWP_ALIAS_MAX, g_state.join_hints, taken);
    count_join_names(join, 1);
}

// The joins through the references of a table that the superview's views lists name; the second
// one-to-many join of the group and every join after it hang from a second instance of the table.
void join_from(const std::string& superview, PdmTable* table, std::int32_t parent_id, bool root) {
    RunModel& m = *g_state.model;
    int many = 0;
    for (PdmReference* reference : m.references_of(table)) {
        if (!root && g_state.joined.count(reference) != 0) continue;
        const auto views = m.get(VIEWS_LIST, reference);
        if (!views || !gen_vwp_in_views_list(superview, *views)) continue;
        PdmTable* far = reference->parent == table ? reference->child : reference->parent;
        if (far == nullptr) continue;
        SuperViewJoin& join = add_join(far, reference, parent_id);
        if (str_compare_nocase(join.cardinality.c_str(), "n") == 0) ++many;
        if (many > 1) join_alias(join);
    }
}

void column_alias(PdmColumn* column, std::string* out) {
    RunModel& m = *g_state.model;
    if (column->work_name[0] == '\0') {
        std::optional<std::string> own;
        if (m.defined(COLUMN_ALIAS)) {
            set_column_vars(column);
            own = m.expanded(COLUMN_ALIAS, column);
        }
        const std::string base = own.value_or(column->code);
        set_field(column->work_name, base.substr(0, VWP_ALIAS_MAX));
    }
    *out = claim_free(column->work_name, VWP_ALIAS_MAX, g_state.column_hints, g_state.column_aliases);
}

void add_column(PdmColumn* column, std::int32_t join_id) {
    // A column with a work name has had its code and name lower-cased already; only the work
    // name, which an expansion may have made in capitals, can need it again.
    if (column->work_name[0] == '\0') {
        lower_field(column->code);
        lower_field(column->name);
    }
    lower_field(column->work_name);
    SuperViewColumn record{};
    column_alias(column, &record.alias);
    record.column = column;
    record.join_id = join_id;
    g_state.column_alias_at.emplace(std::make_pair(column, join_id), g_state.columns.size());
    g_state.columns.push_back(std::move(record));
}

void add_table_columns(const PdmTable* table, std::int32_t join_id) {
    if (table == nullptr) return;
    for (PdmColumn* column : g_state.model->columns_of(table)) add_column(column, join_id);
}

void clear_joins() {
    g_state.joins.clear();
    g_state.join_at.clear();
    g_state.joined.clear();
    g_state.join_names.clear();
    g_state.join_hints.clear();
}

void clear_columns() {
    g_state.columns.clear();
    g_state.column_aliases.clear();
    g_state.column_alias_at.clear();
    g_state.column_hints.clear();
}

}  // namespace

RunModel* model() { return g_state.model.get(); }

}  // namespace vwp

using namespace vwp;

void gen_vwp_set_model(PdmModel* m) {
    gen_vwp_clear_lists();
    g_state.model.reset();
    g_state.table_aliases.clear();
    g_state.table_hints.clear();
    g_state.tables_without_alias = 0;
    if (m == nullptr) return;
    g_state.model = std::make_unique<RunModel>(m);
    for (const PdmTable* table : g_state.model->tables) {
        if (table->work_name[0] != '\0') ++g_state.table_aliases[fold(table->work_name)];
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
    g_state.file_hints.clear();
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
            if (g_state.superview_names.count(name) == 0) add_superview(table, name);
        }
    }
    return 1;
}

int gen_vwp_build_joins(HWND, const SuperViewEntry& superview) {
    if (g_state.model == nullptr) return 0;
    clear_joins();
    // A join follows a reference at most once: the model's references bound the join list.
    const std::size_t references = g_state.model->reference_count;
    g_state.join_at.reserve(references);
    g_state.joined.reserve(references);
    g_state.join_names.reserve(3 * references);
    join_from(superview.name, superview.root, VWP_ROOT_JOIN, true);
    // Breadth first: the joins appended while walking are walked in their turn.
    for (std::size_t i = 0; i < g_state.joins.size(); ++i) {
        SuperViewJoin& join = g_state.joins[i];
        if (join.processed) continue;
        const std::int32_t id = join.id;
        PdmTable* joined = join.joined;
        join_from(superview.name, joined, id, false);
        g_state.joins[i].processed = 1;
    }
    return 1;
}

int gen_vwp_collect_columns(HWND, const SuperViewEntry& superview) {
    if (g_state.model == nullptr) return 0;
    clear_columns();
    // The records to come, counted first, so that the name sets are made at their size once.
    const RunModel& m = *g_state.model;
    std::size_t count = m.columns_of(superview.root).size();
    for (const SuperViewJoin& join : g_state.joins)
        count += m.columns_of(join.joined).size() + (join.alias.empty() ? 0 : m.columns_of(gen_vwp_other_table(join)).size());
    g_state.columns.reserve(count);
    g_state.column_aliases.reserve(count);
    g_state.column_alias_at.reserve(count);
    add_table_columns(superview.root, VWP_ROOT_JOIN);
    for (const SuperViewJoin& join : g_state.joins) {
        add_table_columns(join.joined, join.id);
        if (!join.alias.empty()) add_table_columns(gen_vwp_other_table(join), join.id);
    }
    return 1;
}

const SuperViewJoin* gen_vwp_find_join(std::int32_t id) {
    const auto found = g_state.join_at.find(id);
    return found != g_state.join_at.end() ? &g_state.joins[found->second] : nullptr;
}

int gen_vwp_column_alias_in_join(const PdmColumn* column, std::int32_t join_id, std::string* out) {
    const auto found = g_state.column_alias_at.find(std::make_pair(column, join_id));
    if (found == g_state.column_alias_at.end()) return 0;
    if (out != nullptr) *out = g_state.columns[found->second].alias;
    return 1;
}

int gen_vwp_in_views_list(const std::string& name, const std::string& list) {
    // Asked for every reference of every table a join reaches: the items are compared in place.
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t end = std::min(list.find(';', at), list.size());
        if (end - at == name.size() && str_compare_n_nocase(list.c_str() + at, name.c_str(), static_cast<int>(name.size())) == 0 &&
            !name.empty())
            return 1;
        at = end + 1;
    }
    return 0;
}

PdmTable* gen_vwp_other_table(const SuperViewJoin& join) {
    if (join.reference == nullptr) return nullptr;
    return join.joined == join.reference->parent ? join.reference->child : join.reference->parent;
}
