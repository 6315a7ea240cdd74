// The run: options and the KORDAX variable, usage, the output file, exit codes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "kordax/run.h"
#include "kordax/support/fixtures.h"

using namespace kxtest;

namespace {

const char* const kBanner = "\nGenerate a PDM from DBF files. v2.0.03\n";

const char* const kUsage =
    "\nGenerate a PDM from DBF files. v2.0.03\n"
    "Usage : kordax [options] [ PDM_file [ DBF_files ] ]\n\n"
    "        PDM_file       : output PDM file\n"
    "        DBF_files      : DBF files name template\n\n"
    "        Options :\n"
    "            -help, -?  : this short help\n"
    "            -clever    : restricts index-to-table linking (*)\n"
    "            -dull      : reports every index-to-table link\n"
    "            -overwrite : can overwrite an existing PDM file\n"
    "            -verbose   : displays informational messages\n"
    "            -dbase4    : reversing dBase 4 files\n"
    "            -clipper   : reversing Clipper files\n"
    "            -foxpro    : reversing Fox files (*)\n"
    "        (*) identifies the default options.\n"
    "        The environment variable KORDAX can hold usual options.\n"
    "\nExample : kordax mybase.pdm *.dbf\n";

class KordaxCli : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("KORDAX"); }
  void TearDown() override { ::unsetenv("KORDAX"); }
  TempDir dir;
};

TEST_F(KordaxCli, HelpWritesUsageAndEndsWithZero) {
  struct Case {
    const char* env;
    std::vector<std::string> args;
    bool to_stdout;
  };
  const Case cases[] = {
      {nullptr, {"-help"}, false},
      {nullptr, {"-?"}, false},
      {nullptr, {"-VERBOSE", "-HeLpMe", "never.pdm"}, false},
      {nullptr, {"-batch", "-help"}, true},  // options before the help are applied
      {"  -dull\t-help ", {"never.pdm"}, false},
      {"-batch -?", {}, true},
  };
  for (const Case& c : cases) {
    if (c.env) ::setenv("KORDAX", c.env, 1);
    else ::unsetenv("KORDAX");
    const RunResult r = run_kordax(c.args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(c.to_stdout ? r.out : r.err, kUsage) << (c.env ? c.env : "") << " " << c.args[0];
    EXPECT_EQ(c.to_stdout ? r.err : r.out, "");
  }
  EXPECT_NE(access("never.pdm", F_OK), 0);
}

TEST_F(KordaxCli, UnknownOptionsAreReportedAndIgnored) {
  ::setenv("KORDAX", "-cle notanoption / - /verbose", 1);
  const RunResult r = run_kordax({"-?x", "-", "-verbatim", dir / "out", dir / "none*.dbf"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, std::string("Unknown option 'CLE', ignored.\n"
                               "Unknown option '?X', ignored.\n"
                               "Unknown option '', ignored.\n") +
                       kBanner);
}

TEST_F(KordaxCli, VerboseAndDialectOptions) {
  dir.write("cust.dbf", make_dbf({{"NAME", 'C', 10}}));
  struct Case {
    const char* env;
    std::vector<std::string> options;
    const char* dbms;
    const char* type;
  };
  const Case cases[] = {
      {nullptr, {}, "FoxPro pour Windows 2.5", "C(10)"},
      {nullptr, {"-clipper"}, "NANTUCKET Clipper 5.01", "C10"},
      {nullptr, {"-dbase4"}, "dBASE IV (SQL)", "CHAR(10)"},
      {"-clipper", {"-foxpro"}, "FoxPro pour Windows 2.5", "C(10)"},
      {"-foxpro", {"-CLIPPERS"}, "NANTUCKET Clipper 5.01", "C10"},
  };
  for (const Case& c : cases) {
    if (c.env) ::setenv("KORDAX", c.env, 1);
    else ::unsetenv("KORDAX");
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-overwrite", "-verb", dir / "out", dir / "*.dbf"});
    const RunResult r = run_kordax(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Processing '" + dir / "cust.dbf" + "'...\n"), std::string::npos);
    const Pdm pdm = read_pdm(dir / "out.pdm");
    ASSERT_EQ(pdm.rows("KUVMODL").size(), 1u);
    EXPECT_EQ(pdm.rows("KUVMODL")[0].at("DBMS"), c.dbms);
    EXPECT_EQ(pdm.rows("KUVCOLN")[0].at("DTTP"), c.type);
  }
}

TEST_F(KordaxCli, PdmFileNames) {
  ::mkdir((dir / "data.d").c_str(), 0755);
  const std::pair<std::string, std::string> cases[] = {
      {"out", "out.pdm"},
      {"out.txt", "out.txt"},
      {"data.d/out", "data.d/out.pdm"},
      {"data.d/out.x", "data.d/out.x"},
  };
  for (const auto& [argument, written] : cases) {
    const RunResult r = run_kordax({dir / argument, dir / "*.dbf"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(access((dir / written).c_str(), F_OK), 0) << argument;
  }
}

TEST_F(KordaxCli, ExistingFileAndOverwrite) {
  const std::string existing = dir.write("out.pdm", "keep me");
  RunResult r = run_kordax({dir / "out", dir / "*.dbf"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, std::string(kBanner) + "*** File '" + existing + "' already exists.\n");
  EXPECT_EQ(read_file(existing), "keep me");

  // A dangling symbolic link is something standing at that name, too.
  ASSERT_EQ(::symlink((dir / "target.pdm").c_str(), (dir / "link.pdm").c_str()), 0);
  r = run_kordax({dir / "link.pdm", dir / "*.dbf"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(access((dir / "target.pdm").c_str(), F_OK), 0);

  r = run_kordax({"-overwrite", dir / "out", dir / "*.dbf"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, std::string(kBanner) + "Existing file '" + existing + "', overwritten.\n");
  EXPECT_EQ(read_pdm(existing).order.size(), 6u);
}

TEST_F(KordaxCli, OutputFailures) {
  const std::string missing = dir / "no/such/dir/out.pdm";
  RunResult r = run_kordax({missing});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, std::string(kBanner) + "*** Can't open the file '" + missing + "' for writing.\n");

  const std::string too_long = dir / std::string(1100, 'a') + ".pdm";
  r = run_kordax({too_long});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("*** Can't open the file '"), std::string::npos);

  // A full disk (a link to /dev/full): the write error is reported and the run fails.
  const std::string full = dir / "full.pdm";
  ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
  r = run_kordax({"-overwrite", full, dir / "*.dbf"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("*** Write error on the PDM file '" + full + "'.\n"), std::string::npos) << r.err;

  // The same on standard output.
  FILE* dev_full = std::fopen("/dev/full", "w");
  ASSERT_NE(dev_full, nullptr);
  std::string program = "kordax";
  char* argv[] = {program.data(), nullptr};
  char cwd[1024];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  char* err_text = nullptr;
  std::size_t err_size = 0;
  FILE* err = open_memstream(&err_text, &err_size);
  const int code = kordax::kordax_run(1, argv, err, dev_full);
  ASSERT_EQ(::chdir(cwd), 0);
  std::fclose(err);
  std::fclose(dev_full);
  EXPECT_EQ(code, 1);
  EXPECT_NE(std::string(err_text, err_size).find("*** Write error on the PDM file '(standard output)'"),
            std::string::npos);
  std::free(err_text);
}

TEST_F(KordaxCli, NoArgumentsWritesStandardOutputFromCurrentDirectory) {
  dir.write("cust.dbf", make_dbf({{"NAME", 'C', 10}}));
  dir.write("README", "not a table");
  char cwd[1024];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const RunResult r = run_kordax({});
  ASSERT_EQ(::chdir(cwd), 0);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, kBanner);
  const Pdm pdm = parse_pdm(r.out);
  ASSERT_EQ(pdm.rows("KUVTABL").size(), 1u);
  EXPECT_EQ(pdm.rows("KUVTABL")[0].at("CODE"), "cust");
}

TEST_F(KordaxCli, OptionAfterPdmFileIsATemplate) {
  dir.write("cust.dbf", make_dbf({{"NAME", 'C', 10}}));
  const RunResult r = run_kordax({dir / "out", "-verbose"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, kBanner);  // no "Processing", no message for the template
  EXPECT_TRUE(read_pdm(dir / "out.pdm").rows("KUVTABL").empty());
}

}  // namespace
