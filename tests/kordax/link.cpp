// Key expressions and the linking of indexes to tables.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <random>

#include "kordax/desc.h"
#include "kordax/link.h"
#include "kordax/master.h"
#include "kordax/run.h"
#include "kordax/settings.h"
#include "kordax/support/fixtures.h"

using namespace kxtest;
using kordax::idxexpr_names;

namespace {

using Names = std::vector<std::string>;

TEST(KordaxIndexExpression, ColumnNames) {
  const std::pair<const char*, Names> cases[] = {
      {"UPPER(NAME)+DTOS(BIRTH)", {"NAME", "BIRTH"}},
      {"STR(AMOUNT,10,2)", {"AMOUNT"}},
      {"CITY = 'PARIS' .AND. .NOT. DELETED()", {"CITY"}},
      {"CUST->NAME", {"CUST", "NAME"}},
      {"NAME+NAME", {"NAME"}},
      {"upper(name) + city", {"NAME", "CITY"}},
      {"A.OR.B.AND.C", {"A", "B", "C"}},
      {"X = .T. .OR. Y = .F.", {"X", "Y"}},
      {"\"K1\"+K2+'K3'", {"K2"}},
      {"TRIM (LAST)+FIRST_2", {"LAST", "FIRST_2"}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"}},
      {"'never closed + NAME", {}},
      {"3+4", {}},
      {"DATE()", {}},
      {"", {}},
  };
  for (const auto& [expression, names] : cases) EXPECT_EQ(idxexpr_names(expression), names) << expression;

  kordax::RecList list;
  ASSERT_EQ(kordax::reclist_create(&list, sizeof(kordax::NameRecord), 10, 10), 1);
  EXPECT_EQ(kordax::idxexpr_collect_names("A+B", &list), 1);
  EXPECT_EQ(kordax::idxexpr_collect_names("B+A", &list), 0);  // nothing new
  EXPECT_EQ(kordax::idxexpr_collect_names(nullptr, &list), 0);
  EXPECT_EQ(list.count, 2u);
  kordax::reclist_destroy(&list);
}

class KordaxLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("KORDAX");
    dir.write("cust.dbf", make_dbf({{"NAME", 'C', 20}, {"CITY", 'C', 10}, {"ZIP", 'C', 5}}));
    dir.write("cust2.dbf", make_dbf({{"CITY", 'C', 10}, {"NAME", 'C', 20}}));
    dir.write("lower.dbf", make_dbf({{"name", 'C', 20}, {"city", 'C', 10}}));
  }
  Pdm run(const std::vector<std::string>& options) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-overwrite", dir / "out", dir / "*.*"});
    last = run_kordax(args);
    EXPECT_EQ(last.code, 0) << last.err;
    return read_pdm(dir / "out.pdm");
  }
  // "table.column" of every index column.
  static std::vector<std::string> index_columns(const Pdm& pdm) {
    std::map<std::string, std::string> tables, columns;
    for (const auto& row : pdm.rows("KUVTABL")) tables[row.at("OID")] = row.at("CODE");
    for (const auto& row : pdm.rows("KUVCOLN")) columns[row.at("OID")] = tables[row.at("TABL")] + "." + row.at("CODE");
    std::vector<std::string> found;
    for (const auto& row : pdm.rows("KUVCIDX")) found.push_back(columns[row.at("COLN")] + "#" + row.at("NUMR"));
    return found;
  }

  TempDir dir;
  RunResult last;
};

TEST_F(KordaxLink, CleverAndDullLinking) {
  dir.write("cust.ndx", make_ndx("NAME+CITY", false));
  dir.write("orders.ndx", make_ndx("CITY", false));
  struct Case {
    const char* option;
    std::vector<std::string> links;
    std::vector<std::string> index_columns;
  };
  const Case cases[] = {
      {"-clever",
       {"cust>cust", "orders>cust", "orders>cust2"},
       {"cust.NAME#1", "cust.CITY#2", "cust.CITY#1", "cust2.CITY#1"}},
      {"-dull",
       {"cust>cust", "orders>cust", "cust>cust2", "orders>cust2"},
       {"cust.NAME#1", "cust.CITY#2", "cust2.NAME#1", "cust2.CITY#2", "cust.CITY#1", "cust2.CITY#1"}},
  };
  for (const Case& c : cases) {
    const Pdm pdm = run({c.option});
    EXPECT_EQ(index_links(pdm), c.links) << c.option;
    EXPECT_EQ(index_columns(pdm), c.index_columns) << c.option;
  }
  // One index linked to two tables: each link is its own line after an empty one.
  const Pdm pdm = run({"-dull"});
  EXPECT_EQ(pdm.rows("KUVMODL")[0].at("DESC"),
            "Index 'cust': expression 'NAME+CITY'\n\n      linked to table 'cust'\n\n"
            "      linked to table 'cust2'\n"
            "Index 'orders': expression 'CITY'\n\n      linked to table 'cust'\n\n"
            "      linked to table 'cust2'");
}

TEST_F(KordaxLink, UniqueIndexMarksItsColumnsInEveryTable) {
  dir.write("both.ntx", make_ntx("NAME+CITY", true));
  const Pdm pdm = run({});
  std::vector<std::string> primary;
  for (const auto& row : pdm.rows("KUVCOLN")) {
    EXPECT_EQ(row.at("PRIM"), row.at("MAND"));
    if (row.at("PRIM") == "1") primary.push_back(row.at("TABL") + "." + row.at("CODE"));
  }
  // Tables: cust 1, cust2 2, lower 3.
  EXPECT_EQ(primary, (std::vector<std::string>{"1.NAME", "1.CITY", "2.CITY", "2.NAME"}));
  for (const auto& row : pdm.rows("KUVINDX")) {
    EXPECT_EQ(row.at("UNIQ"), "1");
    EXPECT_EQ(row.at("PRIM"), "1");
  }
}

TEST_F(KordaxLink, IndexesThatFindNoTable) {
  dir.write("noname.ndx", make_ndx("DATE()", false));
  dir.write("nosuch.ndx", make_ndx("NAME+PHONE", false));
  const Pdm pdm = run({});
  EXPECT_NE(last.err.find("*** Index 'noname': no columns in expression 'DATE()' ?\n"), std::string::npos);
  EXPECT_NE(last.err.find("*** No adequate table for the index 'nosuch'.\n"), std::string::npos);
  EXPECT_TRUE(pdm.rows("KUVINDX").empty());
  EXPECT_EQ(pdm.rows("KUVMODL")[0].at("DESC"),
            "Index 'noname': expression 'DATE()'\nIndex 'nosuch': expression 'NAME+PHONE'");
}

// The linking step's answers equal those of a plain walk of the master list, also with tables
// of the same name and repeated field names.
class KordaxLinkWalk : public ::testing::Test {
 protected:
  DirectRun direct;
};

// The candidates as a walk of the list finds them.
std::vector<kordax::ScanItem*> walked_candidates(const Names& names) {
  std::vector<kordax::ScanItem*> found;
  kordax::RecList& master = kordax::g_settings.master;
  for (std::size_t i = 0; i < master.count; ++i) {
    auto* column = kordax::reclist_at_as<kordax::ScanItem>(&master, i);
    if (column->kind != kordax::kKindColumn || names[0] != column->name) continue;
    bool all = true;
    for (std::size_t k = 1; k < names.size() && all; ++k) {
      bool has = false;
      for (std::size_t j = 0; j < master.count && !has; ++j) {
        auto* other = kordax::reclist_at_as<kordax::ScanItem>(&master, j);
        has = other->kind == kordax::kKindColumn && other->link == column->link && names[k] == other->name;
      }
      all = has;
    }
    if (all) found.push_back(column->link);
  }
  return found;
}

TEST_F(KordaxLinkWalk, RandomModels) {
  std::mt19937 random(20240601);
  const char* const table_names[] = {"A", "B", "a", "C"};
  const char* const column_names[] = {"K1", "K2", "K3", "K4"};
  for (int round = 0; round < 200; ++round) {
    kordax::kordax_reset();
    kordax::master_create();
    for (int t = 0; t < 6; ++t) {
      kordax::ScanItem table{};
      table.kind = kordax::kKindTable;
      std::strcpy(table.name, table_names[random() % 4]);
      kordax::ScanItem* stored = kordax::master_append(table);
      const int columns = static_cast<int>(random() % 5);
      for (int c = 0; c < columns; ++c) {
        kordax::ScanItem column{};
        column.kind = kordax::kKindColumn;
        std::strcpy(column.name, column_names[random() % 4]);
        column.link = stored;
        kordax::master_append(column);
      }
    }
    Names names{column_names[random() % 4]};
    if (random() % 2) names.push_back(column_names[random() % 4]);

    kordax::RecList name_list, table_list;
    kordax::reclist_create(&name_list, sizeof(kordax::NameRecord), 10, 10);
    kordax::reclist_create(&table_list, sizeof(kordax::TableRef), 10, 10);
    for (const std::string& n : names) {
      kordax::NameRecord record{};
      std::strcpy(record.name, n.c_str());
      kordax::reclist_append(&name_list, &record);
    }
    const std::vector<kordax::ScanItem*> expected = walked_candidates(names);
    EXPECT_EQ(kordax::link_find_candidate_tables(&name_list, &table_list), expected.empty() ? 0 : 1);
    std::vector<kordax::ScanItem*> got;
    for (std::size_t k = 0; k < table_list.count; ++k)
      got.push_back(kordax::reclist_at_as<kordax::TableRef>(&table_list, k)->table);
    EXPECT_EQ(got, expected) << "round " << round;

    // An index named like a table: with the clever option only the candidates of that name
    // are linked when there are any, otherwise every candidate.
    kordax::desc_release();
    kordax::ScanItem index{};
    index.kind = kordax::kKindIndex;
    std::strcpy(index.name, table_names[random() % 4]);
    std::string expression = names[0] + (names.size() > 1 ? "+" + names[1] : "");
    index.expression = expression.data();
    kordax::g_settings.clever = static_cast<int>(random() % 2);
    kordax::ScanItem* stored = kordax::master_append(index);
    kordax::link_single_indexes();
    std::vector<kordax::ScanItem*> preferred;
    for (kordax::ScanItem* t : expected)
      if (kordax::g_settings.clever && std::strcmp(t->name, index.name) == 0) preferred.push_back(t);
    const std::vector<kordax::ScanItem*>& linked_to = preferred.empty() ? expected : preferred;
    std::vector<kordax::ScanItem*> linked;
    for (std::size_t i = 0; i < kordax::g_settings.master.count; ++i) {
      auto* item = kordax::reclist_at_as<kordax::ScanItem>(&kordax::g_settings.master, i);
      if (item->kind == kordax::kKindIndex && item->link) linked.push_back(item->link);
    }
    EXPECT_EQ(linked, linked_to) << "round " << round;
    stored->expression = nullptr;  // owned by the test
    kordax::reclist_destroy(&name_list);
    kordax::reclist_destroy(&table_list);
  }
}

}  // namespace
