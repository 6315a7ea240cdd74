// The scan of file-name templates.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kordax/scan.h"
#include "kordax/support/fixtures.h"

using namespace kxtest;

namespace {

TEST(KordaxDosMatch, Patterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.dbf", "cust.dbf", true},     {"*.DBF", "cust.dbf", true},   {"*.dbf", "CUST.DBF", true},
      {"*.dbf", "cust.dbt", false},    {"*.dbf", "cust.dbf.bak", false},
      {"*.*", "README", true},         {"*.*", "a.b.c", true},        {"cust.*", "cust", true},
      {"cust.*", "customer", false},   {"c?st.dbf", "cost.dbf", true}, {"c?st.dbf", "cst.dbf", false},
      {"*", "x.y", true},              {"*.", "noext", true},         {"*.", "has.ext", false},
      {"cust.dbf", "CUST.DBF", true},  {"*st*", "cust.dbf", true},    {"", "x", false},
      {"*.?dx", "a.cdx", true},        {"*.?dx", "a.cdxx", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kordax::dos_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

class KordaxScan : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("KORDAX"); }
  Pdm run(std::vector<std::string> args, std::vector<std::string> options = {}) {
    args.insert(args.begin(), {"-overwrite", dir / "out.pdm"});
    args.insert(args.begin(), options.begin(), options.end());
    last = run_kordax(args);
    EXPECT_EQ(last.code, 0) << last.err;
    return read_pdm(dir / "out.pdm");
  }
  static std::vector<std::string> tables(const Pdm& pdm) {
    std::vector<std::string> names;
    for (const auto& row : pdm.rows("KUVTABL")) names.push_back(row.at("CODE"));
    return names;
  }
  TempDir dir;
  RunResult last;
};

TEST_F(KordaxScan, RegularFilesInByteOrder) {
  const std::string table = make_dbf({{"NAME", 'C', 10}});
  for (const char* name : {"b.dbf", "A.DBF", "c.Dbf", "a.dbf", "my.data.dbf", ".hidden.dbf"}) dir.write(name, table);
  ::mkdir((dir / "dir.dbf").c_str(), 0755);
  ::mkfifo((dir / "pipe.dbf").c_str(), 0600);
  ::symlink("/dev/zero", (dir / "zero.dbf").c_str());
  ::symlink("a.dbf", (dir / "link.dbf").c_str());
  const Pdm pdm = run({dir / "*.dbf"});
  EXPECT_EQ(tables(pdm), (std::vector<std::string>{"A", "a", "b", "c", "link", "my.data"}));
  EXPECT_EQ(last.err, "\nGenerate a PDM from DBF files. v2.0.03\n");  // nothing else was opened
  EXPECT_EQ(tables(run({dir / ".*.dbf"})), (std::vector<std::string>{".hidden"}));
  EXPECT_TRUE(tables(run({dir / "dir.dbf"})).empty());
  EXPECT_TRUE(tables(run({dir / "none/*.dbf"})).empty());
}

TEST_F(KordaxScan, ExtensionsDecideTheReader) {
  dir.write("t.dbf", make_dbf({{"NAME", 'C', 10}}));
  dir.write("t.dbt", "memo");
  dir.write("t.FPT", "memo");
  dir.write("t.txt", "text");
  dir.write("noext", "none");
  dir.write("t.NDX", make_ndx("NAME", false));
  const Pdm pdm = run({dir / "*.*"}, {"-verbose"});
  EXPECT_EQ(last.err, "\nGenerate a PDM from DBF files. v2.0.03\n"
                      "File '" + dir / "t.FPT" + "' seen and ignored.\n"
                      "Processing '" + dir / "t.NDX" + "'...\n"
                      "Processing '" + dir / "t.dbf" + "'...\n"
                      "File '" + dir / "t.dbt" + "' seen and ignored.\n");
  EXPECT_EQ(pdm.rows("KUVINDX").size(), 1u);  // linked after the scan
}

TEST_F(KordaxScan, TwoTemplatesMatchingTheSameFileReadItTwice) {
  dir.write("t.dbf", make_dbf({{"NAME", 'C', 10}}));
  EXPECT_EQ(tables(run({dir / "*.dbf", dir / "T.*"})), (std::vector<std::string>{"t", "t"}));
}

TEST_F(KordaxScan, LongNamesAreCutInTheModelOnly) {
  const std::string base(40, 'x');
  dir.write(base + ".dbf", make_dbf({{"NAME", 'C', 10}}));
  dir.write(base + ".ndx", make_ndx("NAME", false));
  const Pdm pdm = run({dir / "*.*"});
  EXPECT_EQ(tables(pdm), (std::vector<std::string>{base.substr(0, 30)}));
  ASSERT_EQ(pdm.rows("KUVINDX").size(), 1u);
  EXPECT_EQ(pdm.rows("KUVINDX")[0].at("CODE"), base.substr(0, 30));

  const std::string too_long = dir / std::string(1100, 'y') + "/*.dbf";
  run({too_long});
  EXPECT_NE(last.err.find("*** File name '" + too_long + "' too long, ignored.\n"), std::string::npos);
}

}  // namespace
