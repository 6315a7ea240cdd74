// Linking indexes to tables. The candidate tables of an index are those having a column of every
// name of its key, in the master-list order of their columns of the first name; the lookup
// tables of the master list answer each search without walking the list.
#include "kordax/link.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <unordered_map>

#include "kordax/desc.h"
#include "kordax/master.h"
#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

using Names = std::vector<std::string_view>;

// Formats like printf into a new text.
[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

bool has_further_names(const ScanItem* table, const Names& names) {
    for (std::size_t k = 1; k < names.size(); ++k)
        if (!master_table_column(table, names[k])) return false;
    return true;
}

// Every candidate table, in order; a table appears once per column of the first name.
std::vector<ScanItem*> all_candidates(const Names& names) {
    std::vector<ScanItem*> found;
    if (names.empty()) return found;
    for (const ColumnRef& ref : master_columns_named(names[0])) {
        ScanItem* table = ref.column->link;
        if (has_further_names(table, names)) found.push_back(table);
    }
    return found;
}

// The candidates among `tables`, in the same order as all_candidates() would give them.
std::vector<ScanItem*> candidates_among(const Names& names, const std::vector<ScanItem*>& tables) {
    std::vector<ColumnRef> found;
    if (names.empty()) return {};
    for (ScanItem* table : tables) {
        if (!has_further_names(table, names)) continue;
        for (const ColumnRef& ref : master_table_columns(table, names[0])) found.push_back(ref);
    }
    std::sort(found.begin(), found.end(), [](const ColumnRef& a, const ColumnRef& b) { return a.seq < b.seq; });
    std::vector<ScanItem*> result;
    result.reserve(found.size());
    for (const ColumnRef& ref : found) result.push_back(ref.column->link);
    return result;
}

Names names_of(const RecList* list) {
    Names names;
    for (std::size_t k = 0; k < list->count; ++k) names.emplace_back(reclist_at_as<NameRecord>(list, k)->name);
    return names;
}

// An expression as it may stand in a line of the description.
std::string desc_expression(const char* expression) {
    return blank_line_breaks(expression ? std::string_view(expression) : std::string_view());
}

void desc_linked(const ScanItem* table) {
    desc_append_text(format_text("\n      linked to table '%s'", table->name).c_str());
}

void add_index_columns(ScanItem* table, ScanItem* index, const Names& names) {
    std::int16_t position = 1;
    for (std::string_view name : names) {
        ScanItem* column = master_table_column(table, name);
        if (!column) continue;
        ScanItem item{};
        item.kind = kKindIndexColumn;
        item.position = position++;
        item.link = index;
        item.link2 = column;
        master_append(item);
        if (index->count != 0) column->flag = 1;
    }
}

void link_one_single_index(ScanItem* index) {
    desc_append_text(
        format_text("Index '%s': expression '%s'", index->name, desc_expression(index->expression).c_str()).c_str());
    const std::vector<std::string> collected = idxexpr_names(index->expression ? index->expression : "");
    if (collected.empty()) {
        msg_printf("*** Index '%s': no columns in expression '%s' ?\n", index->name,
                   index->expression ? index->expression : "");
        return;
    }
    const Names names(collected.begin(), collected.end());
    // With the clever option, tables named like the index are preferred whenever one of them is a
    // candidate; only then is the full candidate list not needed.
    std::vector<ScanItem*> targets;
    if (g_settings.clever) targets = candidates_among(names, master_tables_named(index->name));
    if (targets.empty()) targets = all_candidates(names);
    if (targets.empty()) {
        msg_printf("*** No adequate table for the index '%s'.\n", index->name);
        return;
    }
    ScanItem copy = *index;
    copy.expression = nullptr;
    copy.expression_size = 0;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        ScanItem* target = k == 0 ? index : master_append(copy);
        target->link = targets[k];
        desc_linked(targets[k]);
        add_index_columns(targets[k], target, names);
    }
}

}  // namespace

int link_find_candidate_tables(RecList* names, RecList* tables) {
    if (!names || !tables || names->count == 0) return 0;
    int result = 0;
    for (ScanItem* table : all_candidates(names_of(names))) {
        TableRef ref{table};
        if (reclist_append(tables, &ref)) result = 1;
    }
    return result;
}

int link_add_index_columns(ScanItem* table, ScanItem* index, RecList* names) {
    if (!table || !index || !names) return 0;
    add_index_columns(table, index, names_of(names));
    return 1;
}

void link_single_indexes() {
    RecList& master = g_settings.master;
    // Copies appended meanwhile are met too, and skipped: they have their table.
    for (std::size_t i = 0; i < master.count; ++i) {
        auto* item = reclist_at_as<ScanItem>(&master, i);
        if (item->kind == kKindIndex && !item->link) link_one_single_index(item);
    }
}

int link_compound_tags(RecList* tag_names, RecList* tags, RecList* tag_columns, const char* base_name,
                       const char* database_name) {
    if (!tag_names || !tags || !tag_columns || !base_name || !*base_name) return 0;
    const Names names = names_of(tag_names);
    const bool by_database = database_name && *database_name;

    ScanItem* chosen = nullptr;
    if (by_database) {
        const std::vector<ScanItem*> named = candidates_among(names, master_tables_named_nocase(database_name));
        if (named.empty()) {
            if (all_candidates(names).empty())
                msg_printf("*** No adequate table for the index '%s'.\n", base_name);
            else
                msg_printf("*** No adequate table named '%s' for the index '%s'.\n", database_name, base_name);
            return 0;
        }
        chosen = named.front();
    } else if (g_settings.clever) {
        const std::vector<ScanItem*> named = candidates_among(names, master_tables_named_nocase(base_name));
        if (named.size() == 1) chosen = named.front();
    }

    // One chosen table is linked the way every candidate is, with itself the only candidate.
    const std::vector<ScanItem*> candidates = chosen ? std::vector<ScanItem*>{chosen} : all_candidates(names);
    if (candidates.empty()) {
        msg_printf("*** No adequate table for the index '%s'.\n", base_name);
        return 0;
    }
    // The tag columns of each tag, in order.
    std::unordered_map<const ScanItem*, std::vector<ScanItem*>> columns_of;
    for (std::size_t c = 0; c < tag_columns->count; ++c) {
        auto* tag_column = reclist_at_as<ScanItem>(tag_columns, c);
        columns_of[tag_column->link].push_back(tag_column);
    }
    for (std::size_t t = 0; t < tags->count; ++t) {
        auto* tag = reclist_at_as<ScanItem>(tags, t);
        desc_append_text(format_text("Index '%s', tag '%s': expression '%s'", base_name, tag->name,
                                     desc_expression(tag->expression).c_str())
                             .c_str());
        const std::vector<ScanItem*>& own_columns = columns_of[tag];
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            ScanItem* table = candidates[k];
            ScanItem* target = tag;
            if (k == 0) {
                tag->link = table;
            } else {
                ScanItem copy = *tag;
                copy.link = table;
                copy.expression = nullptr;
                copy.expression_size = 0;
                target = master_append(copy);
            }
            desc_linked(table);
            for (ScanItem* tag_column : own_columns) {
                ScanItem* column = master_table_column(table, tag_column->name);
                if (!column) continue;
                if (k == 0) {
                    tag_column->link2 = column;
                } else {
                    ScanItem copy = *tag_column;
                    copy.link = target;
                    copy.link2 = column;
                    master_append(copy);
                }
                if (tag_column->flag == 1) column->flag = 1;
            }
        }
    }
    return 1;
}

}  // namespace kordax
