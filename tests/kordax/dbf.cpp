// The database file reader: header and field descriptors, type texts, malformed headers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "kordax/readers.h"
#include "kordax/support/fixtures.h"

using namespace kxtest;

namespace {

class KordaxDbf : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("KORDAX"); }

  // Runs over the directory's .DBF files; answers the PDM read back.
  Pdm run(const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-overwrite", dir / "out", dir / "*.dbf"});
    last = run_kordax(args);
    EXPECT_EQ(last.code, 0) << last.err;
    return read_pdm(dir / "out.pdm");
  }
  std::vector<std::string> column_values(const Pdm& pdm, const char* key) {
    std::vector<std::string> values;
    for (const auto& row : pdm.rows("KUVCOLN")) values.push_back(row.at(key));
    return values;
  }

  TempDir dir;
  RunResult last;
};

TEST_F(KordaxDbf, TypeTextsInEveryDialect) {
  struct Case {
    Field field;
    const char* foxpro;
    const char* clipper;
    const char* dbase4;
  };
  const Case cases[] = {
      {{"C1", 'C', 10}, "C(10)", "C10", "CHAR(10)"},
      {{"D1", 'D', 8}, "D", "D", "DATE"},
      {{"F1", 'F', 10, 2}, "F(10,2)", "F10,2", "FLOAT(10,2)"},
      {{"F2", 'F', 0}, "F", "F", "FLOAT(0,0)"},
      {{"G1", 'G', 10}, "G", "G", "G"},
      {{"L1", 'L', 1}, "L", "L", "LOGICAL"},
      {{"M1", 'M', 10}, "M", "M", "LONG"},
      {{"N1", 'N', 10, 2}, "N(10,2)", "N10,2", "DECIMAL(10,2)"},
      {{"N2", 'N', 5}, "N(5)", "N5", "DECIMAL(5,0)"},
      {{"P1", 'P', 10}, "P", "P", "P"},
      {{"I1", 'I', 4}, "I(4)", "I4", "I(4)"},
      {{"Y1", 'Y', 8, 4}, "Y(8,4)", "Y8,4", "Y(8,4)"},
      {{"B1", 'B', 0}, "B", "B", "B"},
  };
  std::vector<Field> fields;
  std::vector<std::string> foxpro, clipper, dbase4;
  for (const Case& c : cases) {
    fields.push_back(c.field);
    foxpro.push_back(c.foxpro);
    clipper.push_back(c.clipper);
    dbase4.push_back(c.dbase4);
  }
  dir.write("types.dbf", make_dbf(fields, 7));
  EXPECT_EQ(column_values(run(), "DTTP"), foxpro);
  EXPECT_EQ(column_values(run({"-clipper"}), "DTTP"), clipper);
  EXPECT_EQ(column_values(run({"-dbase4"}), "DTTP"), dbase4);
  // The dBASE IV option keeps the empty brackets of the Clipper option.
  const std::vector<std::string> mixed = column_values(run({"-clipper", "-dbase4"}), "DTTP");
  EXPECT_EQ(mixed[0], "CHAR(10)");
  EXPECT_EQ(mixed[10], "I4");

  const Pdm pdm = run();
  EXPECT_EQ(pdm.rows("KUVTABL")[0].at("NBRC"), "7");
  EXPECT_EQ(column_values(pdm, "MLEN")[2], "10");
  EXPECT_EQ(column_values(pdm, "PREC")[2], "2");
  EXPECT_EQ(column_values(pdm, "NUMR")[12], "13");
}

TEST_F(KordaxDbf, HeaderEdgeCases) {
  // Version byte 0x30 is only reported; a record length of 0 gives a table without columns.
  std::string odd = make_dbf({{"NAME", 'C', 10}}, 0, 0x30);
  dir.write("odd.dbf", odd);
  std::string empty = make_dbf({{"NAME", 'C', 10}});
  put16(empty, 10, 0);
  dir.write("empty.dbf", empty);
  // The header length allows 2 of the 3 descriptors present.
  std::string cut = make_dbf({{"A", 'C', 1}, {"B", 'C', 1}, {"C", 'C', 1}});
  put16(cut, 8, 32 + 32 * 2 + 1);
  put16(cut, 10, 100);
  dir.write("header.dbf", cut);
  // A name filling all 11 bytes.
  dir.write("long.dbf", make_dbf({{"ABCDEFGHIJK", 'C', 3}}));

  const Pdm pdm = run();
  EXPECT_NE(last.err.find("Incorrect magic number in '" + dir / "odd.dbf" + "' (0x30).\n"),
            std::string::npos);
  std::vector<std::string> tables;
  for (const auto& row : pdm.rows("KUVTABL")) tables.push_back(row.at("CODE"));
  EXPECT_EQ(tables, (std::vector<std::string>{"empty", "header", "long", "odd"}));
  std::vector<std::string> columns;
  for (const auto& row : pdm.rows("KUVCOLN")) columns.push_back(row.at("TABL") + ":" + row.at("CODE"));
  EXPECT_EQ(columns, (std::vector<std::string>{"2:A", "2:B", "3:ABCDEFGHIJK", "4:NAME"}));
}

TEST_F(KordaxDbf, VisualFoxProTableGivesItsRealColumnsOnly) {
  // Byte 0 0x30, and a 263-byte block after the terminator that the header length includes.
  std::string table = make_dbf({{"ID", 'I', 4}, {"NAME", 'C', 20}}, 3, 0x30);
  put16(table, 8, static_cast<unsigned>(table.size() + 263));
  table += std::string(263, '\0');
  dir.write("vfp.dbf", table);
  const Pdm pdm = run();
  EXPECT_NE(last.err.find("(0x30)"), std::string::npos);
  EXPECT_EQ(column_values(pdm, "CODE"), (std::vector<std::string>{"ID", "NAME"}));
}

TEST_F(KordaxDbf, MalformedFilesAreSkipped) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* message;  // after the full path
  };
  std::string short_descriptors = make_dbf({{"A", 'C', 1}, {"B", 'C', 1}});
  put16(short_descriptors, 8, 32 + 32 * 5 + 1);  // claims 5 descriptors
  put16(short_descriptors, 10, 100);
  short_descriptors.pop_back();                  // and has no terminator
  std::string small_header = make_dbf({{"A", 'C', 1}});
  put16(small_header, 8, 20);
  const Case cases[] = {
      {"tiny.dbf", std::string(31, '\x03'), "*** File '%' is too short !?\n"},
      {"short.dbf", short_descriptors, "*** File '%' is too short !?\n"},
      {"small.dbf", small_header, "*** Bad header length 20 in '%', file ignored.\n"},
  };
  for (const Case& c : cases) dir.write(c.file, c.bytes);
  dir.write("good.dbf", make_dbf({{"NAME", 'C', 10}}));
  const Pdm pdm = run();
  for (const Case& c : cases) {
    std::string message = c.message;
    message.replace(message.find('%'), 1, dir / c.file);
    EXPECT_NE(last.err.find(message), std::string::npos) << message << "\n" << last.err;
  }
  ASSERT_EQ(pdm.rows("KUVTABL").size(), 1u);  // only the good file
  EXPECT_EQ(pdm.rows("KUVTABL")[0].at("CODE"), "good");
  EXPECT_EQ(column_values(pdm, "CODE"), (std::vector<std::string>{"NAME"}));
}

TEST_F(KordaxDbf, LineBreaksInNamesAndTypesBecomeBlanks) {
  std::string table = make_dbf({{"NA\rME", 'C', 10}, {"CI\nTY", '\n', 3}, {"ZIP", '\0', 5}});
  dir.write("odd\nname.dbf", table);
  const Pdm pdm = run();
  ASSERT_EQ(pdm.rows("KUVTABL").size(), 1u);
  EXPECT_EQ(pdm.rows("KUVTABL")[0].at("CODE"), "odd name");
  EXPECT_EQ(column_values(pdm, "CODE"), (std::vector<std::string>{"NA ME", "CI TY", "ZIP"}));
  EXPECT_EQ(column_values(pdm, "DTTP"), (std::vector<std::string>{"C(10)", " (3)", " (5)"}));
}

TEST_F(KordaxDbf, UnreadableFiles) {
  DirectRun direct;
  const std::string fifo = dir / "pipe.dbf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(kordax::dbf_read_header(fifo.c_str(), "pipe"), 0);  // does not block
  EXPECT_EQ(kordax::dbf_read_header((dir / "none.dbf").c_str(), "none"), 0);
  EXPECT_EQ(direct.messages(), "*** Can't open DBF file '" + fifo + "'.\n*** Can't open DBF file '" +
                                   dir / "none.dbf" + "'.\n");
}

}  // namespace
