// Readers of the single index files (.NDX, .NTX, .IDX).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "kordax/support/fixtures.h"

using namespace kxtest;

namespace {

class KordaxSingleIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("KORDAX");
    dir.write("cust.dbf", make_dbf({{"NAME", 'C', 20}, {"CITY", 'C', 10}}));
  }
  Pdm run(const std::vector<std::string>& extra_templates = {}) {
    std::vector<std::string> args{"-dull", "-verbose", "-overwrite", dir / "out", dir / "*.*"};
    args.insert(args.end(), extra_templates.begin(), extra_templates.end());
    last = run_kordax(args);
    EXPECT_EQ(last.code, 0) << last.err;
    return read_pdm(dir / "out.pdm");
  }
  std::string path(const std::string& name) const { return dir / name; }

  TempDir dir;
  RunResult last;
};

TEST_F(KordaxSingleIndex, ExpressionAndUniqueFlag) {
  dir.write("byname.ndx", make_ndx("UPPER(NAME)", true));
  std::string word = make_ndx("CITY", false);
  word[22] = 0;
  word[23] = 1;  // any non-zero word means unique
  dir.write("bycity.ndx", word);
  dir.write("both.ntx", make_ntx("NAME+CITY", true));
  dir.write("plain.ntx", make_ntx("CITY", false));
  dir.write("fox.idx", make_fox_header("NAME", 0x00));
  dir.write("foxc.idx", make_fox_header("CITY+NAME", 0x21));  // compact and unique
  const Pdm pdm = run();
  std::map<std::string, std::string> unique;
  for (const auto& row : pdm.rows("KUVINDX")) unique[row.at("CODE")] = row.at("UNIQ");
  EXPECT_EQ(unique, (std::map<std::string, std::string>{{"bycity", "1"},
                                                         {"both", "1"},
                                                         {"byname", "1"},
                                                         {"fox", "0"},
                                                         {"foxc", "1"},
                                                         {"plain", "0"}}));
  EXPECT_EQ(pdm.rows("KUVCIDX").size(), 8u);
  const std::string desc = pdm.rows("KUVMODL")[0].at("DESC");
  EXPECT_NE(desc.find("Index 'foxc': expression 'CITY+NAME'"), std::string::npos);
  EXPECT_NE(desc.find("Index 'byname': expression 'UPPER(NAME)'"), std::string::npos);
}

TEST_F(KordaxSingleIndex, ExpressionsAreCutAtTheirFields) {
  const std::string long_name(300, 'N');
  dir.write("long.ntx", std::string(22, '\0') + long_name + std::string(190, '\0'));
  dir.write("long.ndx", std::string(24, '\0') + long_name + std::string(188, '\0'));
  std::string fox = make_fox_header("", 0x00);
  fox.replace(16, 250, std::string(250, 'F'));
  dir.write("long.idx", fox);
  const Pdm pdm = run();
  const std::string desc = pdm.rows("KUVMODL")[0].at("DESC");
  EXPECT_NE(desc.find("expression '" + std::string(255, 'N') + "'"), std::string::npos);
  EXPECT_NE(desc.find("expression '" + std::string(200, 'F') + "'"), std::string::npos);
  EXPECT_NE(last.err.find("*** No adequate table for the index 'long'.\n"), std::string::npos);
}

TEST_F(KordaxSingleIndex, RefusedFiles) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* message;  // '%' stands for the full path
  };
  std::string compact_short = make_fox_header("NAME", 0x21);
  compact_short.resize(700);
  const Case cases[] = {
      {"short.ndx", make_ndx("NAME", false).substr(0, 279), "*** File '%' is too short !?\n"},
      {"short.ntx", make_ntx("NAME", false).substr(0, 279), "*** File '%' is too short !?\n"},
      {"short.idx", make_fox_header("NAME", 0).substr(0, 511), "*** File '%' is too short !?\n"},
      {"compact.idx", compact_short, "*** File '%' is too short !?\n"},
      {"compound.idx", make_fox_header("NAME", 0x81), "*** Compound index '%' in .IDX suit ignored.\n"},
      {"empty.ndx", make_ndx("", true), "Processing '%'...\n"},  // and nothing of its own
  };
  for (const Case& c : cases) dir.write(c.file, c.bytes);
  const Pdm pdm = run();
  for (const Case& c : cases) {
    std::string message = c.message;
    message.replace(message.find('%'), 1, path(c.file));
    EXPECT_NE(last.err.find(message), std::string::npos) << message;
  }
  EXPECT_EQ(last.err.find("empty'"), std::string::npos);
  EXPECT_TRUE(pdm.rows("KUVINDX").empty());
  EXPECT_TRUE(pdm.rows("KUVMODL")[0].at("DESC").empty());
}

TEST_F(KordaxSingleIndex, SameBaseNameInTwoDirectories) {
  ::mkdir((dir / "sub").c_str(), 0755);
  dir.write("cust.ndx", make_ndx("NAME", false));
  dir.write("sub/cust.ndx", make_ndx("CITY", false));
  const Pdm pdm = run({dir / "sub/*.ndx"});
  ASSERT_EQ(pdm.rows("KUVINDX").size(), 2u);
  EXPECT_EQ(pdm.rows("KUVINDX")[0].at("CODE"), "cust");
  EXPECT_EQ(pdm.rows("KUVINDX")[1].at("CODE"), "cust");
}

}  // namespace
