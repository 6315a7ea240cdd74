#include "kordax/master.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// An open-addressing table from names to a value. The names are views of texts that outlive
// it. Slots hold only a hash and an entry number, so that probing stays within few cache lines.
template <class V>
class NameTable {
public:
    V* find(std::string_view key) {
        if (slots_.empty()) return nullptr;
        const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot slot = slots_[i];
            if (slot.entry == kNone) return nullptr;
            if (slot.hash == hash && entries_[slot.entry].key == key) return &entries_[slot.entry].value;
        }
    }
    // The value of `key`, made with `fresh` when the key is new.
    V& find_or_insert(std::string_view key, const V& fresh) {
        if (2 * (entries_.size() + 1) > slots_.size()) grow();
        const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.entry == kNone) {
                slot = Slot{hash, static_cast<std::uint32_t>(entries_.size())};
                entries_.push_back(Entry{key, fresh});
                return entries_.back().value;
            }
            if (slot.hash == hash && entries_[slot.entry].key == key) return entries_[slot.entry].value;
        }
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = kNone;
    };
    struct Entry {
        std::string_view key;
        V value;
    };
    void grow() {
        const std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.entry == kNone) continue;
            std::size_t i = slot.hash & mask_;
            while (slots_[i].entry != kNone) i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }
    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
};

// First and last node of a chain, so that chains keep the master list's order.
struct Chain {
    std::uint32_t first = kNone;
    std::uint32_t last = kNone;
};

// Columns are entered in master list order, so a node's number orders columns as the list does.
struct ColumnNode {
    ScanItem* column;
    std::uint32_t next_in_table = kNone;  // the next column of the same table
};

struct TableNode {
    ScanItem* table;
    std::uint32_t next = kNone;  // the next table of the same (or same folded) name
};

// A table with few columns is searched by a walk of its own columns; a wide one gets its own
// name table on the first search.
constexpr std::uint32_t kWideTable = 24;

struct TableColumns {
    Chain columns;
    std::uint32_t count = 0;
    std::unique_ptr<std::unordered_map<std::string_view, std::vector<ColumnRef>>> by_name;
};

struct MasterIndex {
    std::vector<ColumnNode> columns;
    // Columns by name: (hash of the name << 32 | node) of the first `named` columns, sorted, built
    // when a search needs it (all tables are read before the first search).
    std::vector<std::uint64_t> by_name;
    std::size_t named = 0;
    std::unordered_map<const ScanItem*, TableColumns> tables;
    std::vector<TableNode> exact_nodes;
    std::vector<TableNode> folded_nodes;
    NameTable<Chain> tables_by_name;
    NameTable<Chain> tables_by_folded_name;
    std::deque<std::string> folded_names;  // the keys of tables_by_folded_name
    // The table of the last column entered: a table's columns follow it.
    const ScanItem* last_table = nullptr;
    TableColumns* last_entry = nullptr;
};

MasterIndex g_index;

template <class Node>
void chain_append(Chain& chain, std::vector<Node>& nodes, std::uint32_t node, std::uint32_t Node::*next) {
    if (chain.last == kNone) {
        chain.first = node;
    } else {
        nodes[chain.last].*next = node;
    }
    chain.last = node;
}

std::uint32_t name_hash(std::string_view name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
}

ColumnRef ref_of(std::uint32_t node) { return ColumnRef{node, g_index.columns[node].column}; }

TableColumns* table_entry(const ScanItem* table) {
    auto it = g_index.tables.find(table);
    return it == g_index.tables.end() ? nullptr : &it->second;
}

const std::unordered_map<std::string_view, std::vector<ColumnRef>>& wide_table_names(TableColumns& entry) {
    if (!entry.by_name) {
        entry.by_name = std::make_unique<std::unordered_map<std::string_view, std::vector<ColumnRef>>>();
        for (std::uint32_t n = entry.columns.first; n != kNone; n = g_index.columns[n].next_in_table)
            (*entry.by_name)[g_index.columns[n].column->name].push_back(ref_of(n));
    }
    return *entry.by_name;
}

std::vector<ScanItem*> tables_of(NameTable<Chain>& table, const std::vector<TableNode>& nodes, std::string_view key) {
    std::vector<ScanItem*> found;
    if (const Chain* chain = table.find(key))
        for (std::uint32_t n = chain->first; n != kNone; n = nodes[n].next) found.push_back(nodes[n].table);
    return found;
}

}  // namespace

int master_create() {
    g_index = MasterIndex{};
    return reclist_create(&g_settings.master, sizeof(ScanItem), 100, 100);
}

void master_destroy() {
    reclist_destroy(&g_settings.master);
    g_index = MasterIndex{};
}

ScanItem* master_append(const ScanItem& item) {
    auto* stored = static_cast<ScanItem*>(reclist_append(&g_settings.master, &item));
    if (!stored) return nullptr;
    if (stored->kind == kKindTable) {
        const auto exact = static_cast<std::uint32_t>(g_index.exact_nodes.size());
        g_index.exact_nodes.push_back({stored});
        chain_append(g_index.tables_by_name.find_or_insert(stored->name, Chain{}), g_index.exact_nodes, exact,
                     &TableNode::next);
        const std::string& folded = g_index.folded_names.emplace_back(ascii_upper(stored->name));
        const auto node = static_cast<std::uint32_t>(g_index.folded_nodes.size());
        g_index.folded_nodes.push_back({stored});
        chain_append(g_index.tables_by_folded_name.find_or_insert(folded, Chain{}), g_index.folded_nodes, node,
                     &TableNode::next);
        g_index.tables.try_emplace(stored);
    } else if (stored->kind == kKindColumn && stored->link) {
        const auto node = static_cast<std::uint32_t>(g_index.columns.size());
        g_index.columns.push_back({stored});
        if (g_index.last_table != stored->link) {
            g_index.last_table = stored->link;
            g_index.last_entry = &g_index.tables[stored->link];
        }
        TableColumns& entry = *g_index.last_entry;
        chain_append(entry.columns, g_index.columns, node, &ColumnNode::next_in_table);
        ++entry.count;
        if (entry.by_name) (*entry.by_name)[stored->name].push_back(ref_of(node));
    }
    return stored;
}

std::vector<ColumnRef> master_columns_named(std::string_view name) {
    std::vector<std::uint64_t>& by_name = g_index.by_name;
    if (g_index.named < g_index.columns.size()) {
        for (std::size_t n = g_index.named; n < g_index.columns.size(); ++n)
            by_name.push_back(std::uint64_t{name_hash(g_index.columns[n].column->name)} << 32 | n);
        std::sort(by_name.begin(), by_name.end());
        g_index.named = g_index.columns.size();
    }
    const std::uint64_t key = std::uint64_t{name_hash(name)} << 32;
    std::vector<ColumnRef> found;
    for (auto it = std::lower_bound(by_name.begin(), by_name.end(), key);
         it != by_name.end() && (*it >> 32) == (key >> 32); ++it) {
        const auto node = static_cast<std::uint32_t>(*it & 0xFFFFFFFFu);
        if (name == g_index.columns[node].column->name) found.push_back(ref_of(node));
    }
    return found;
}

ScanItem* master_table_column(const ScanItem* table, std::string_view name) {
    TableColumns* entry = table_entry(table);
    if (!entry) return nullptr;
    if (entry->count <= kWideTable) {
        for (std::uint32_t n = entry->columns.first; n != kNone; n = g_index.columns[n].next_in_table)
            if (name == g_index.columns[n].column->name) return g_index.columns[n].column;
        return nullptr;
    }
    const auto& names = wide_table_names(*entry);
    auto it = names.find(name);
    return it == names.end() ? nullptr : it->second.front().column;
}

std::vector<ColumnRef> master_table_columns(const ScanItem* table, std::string_view name) {
    std::vector<ColumnRef> found;
    TableColumns* entry = table_entry(table);
    if (!entry) return found;
    if (entry->count <= kWideTable) {
        for (std::uint32_t n = entry->columns.first; n != kNone; n = g_index.columns[n].next_in_table)
            if (name == g_index.columns[n].column->name) found.push_back(ref_of(n));
        return found;
    }
    const auto& names = wide_table_names(*entry);
    auto it = names.find(name);
    if (it != names.end()) found = it->second;
    return found;
}

std::vector<ScanItem*> master_tables_named(std::string_view name) {
    return tables_of(g_index.tables_by_name, g_index.exact_nodes, name);
}

std::vector<ScanItem*> master_tables_named_nocase(std::string_view name) {
    return tables_of(g_index.tables_by_folded_name, g_index.folded_nodes, ascii_upper(name));
}

}  // namespace kordax
