#include "kordax/master.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

using ColumnsByName = std::unordered_map<std::string_view, std::vector<ColumnRef>>;

// A table with few columns is searched by a walk of its own columns; a wide one gets its own
// name table on the first search.
constexpr std::size_t kWideTable = 24;

struct TableColumns {
  std::vector<ColumnRef> columns;
  std::unique_ptr<ColumnsByName> by_name;  // built on demand for wide tables
};

struct MasterIndex {
  ColumnsByName columns_by_name;
  std::unordered_map<const ScanItem*, TableColumns> tables;
  std::unordered_map<std::string_view, std::vector<ScanItem*>> tables_by_name;
  std::unordered_map<std::string, std::vector<ScanItem*>> tables_by_folded_name;
};

MasterIndex g_index;

const std::vector<ColumnRef> kNoColumns;
const std::vector<ScanItem*> kNoTables;

TableColumns* table_entry(const ScanItem* table) {
  auto it = g_index.tables.find(table);
  return it == g_index.tables.end() ? nullptr : &it->second;
}

const ColumnsByName& wide_table_names(TableColumns& entry) {
  if (!entry.by_name) {
    entry.by_name = std::make_unique<ColumnsByName>();
    for (const ColumnRef& ref : entry.columns) (*entry.by_name)[ref.column->name].push_back(ref);
  }
  return *entry.by_name;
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
  const std::size_t seq = g_settings.master.count;
  auto* stored = static_cast<ScanItem*>(reclist_append(&g_settings.master, &item));
  if (!stored) return nullptr;
  if (stored->kind == kKindTable) {
    g_index.tables_by_name[stored->name].push_back(stored);
    g_index.tables_by_folded_name[ascii_upper(stored->name)].push_back(stored);
    g_index.tables.try_emplace(stored);
  } else if (stored->kind == kKindColumn && stored->link) {
    const ColumnRef ref{seq, stored};
    g_index.columns_by_name[stored->name].push_back(ref);
    TableColumns& entry = g_index.tables[stored->link];
    entry.columns.push_back(ref);
    if (entry.by_name) (*entry.by_name)[stored->name].push_back(ref);
  }
  return stored;
}

const std::vector<ColumnRef>& master_columns_named(std::string_view name) {
  auto it = g_index.columns_by_name.find(name);
  return it == g_index.columns_by_name.end() ? kNoColumns : it->second;
}

ScanItem* master_table_column(const ScanItem* table, std::string_view name) {
  TableColumns* entry = table_entry(table);
  if (!entry) return nullptr;
  if (entry->columns.size() <= kWideTable) {
    for (const ColumnRef& ref : entry->columns)
      if (name == ref.column->name) return ref.column;
    return nullptr;
  }
  const ColumnsByName& names = wide_table_names(*entry);
  auto it = names.find(name);
  return it == names.end() ? nullptr : it->second.front().column;
}

std::vector<ColumnRef> master_table_columns(const ScanItem* table, std::string_view name) {
  std::vector<ColumnRef> found;
  TableColumns* entry = table_entry(table);
  if (!entry) return found;
  if (entry->columns.size() <= kWideTable) {
    for (const ColumnRef& ref : entry->columns)
      if (name == ref.column->name) found.push_back(ref);
    return found;
  }
  const ColumnsByName& names = wide_table_names(*entry);
  auto it = names.find(name);
  if (it != names.end()) found = it->second;
  return found;
}

const std::vector<ScanItem*>& master_tables_named(std::string_view name) {
  auto it = g_index.tables_by_name.find(name);
  return it == g_index.tables_by_name.end() ? kNoTables : it->second;
}

const std::vector<ScanItem*>& master_tables_named_nocase(std::string_view name) {
  auto it = g_index.tables_by_folded_name.find(ascii_upper(name));
  return it == g_index.tables_by_folded_name.end() ? kNoTables : it->second;
}

}  // namespace kordax
