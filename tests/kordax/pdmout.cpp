// The PDM file: exact bytes, object ids, the description's continuation lines, OEM names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "kordax/pdmout.h"
#include "kordax/support/fixtures.h"
#include "kordax/textcode.h"

using namespace kxtest;

namespace {

// Lines joined with CR LF.
std::string crlf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

const std::string kHead = crlf({
    "/BEGIN_TABLE KUVHEAD", "NAME A30", "VERS A8", "USER A30", "/BEGIN_DATA KUVHEAD",
    "Morvanta/PDM", "4.0.0", "", "/END_TABLE KUVHEAD", "",
    "/BEGIN_TABLE KUVMODL", "@ N5", "OID N8", "MODL N8", "NAME A30", "CODE A30", "LABL A80",
    "DBMS A30", "FILE A30", "DESC TXT", "/BEGIN_DATA KUVMODL",
    "1", "1", "1", "kordax", "KORDAX", "Produced by KORDAX v2.0.03", "FoxPro pour Windows 2.5",
    "FOXPROW.DEF"});

const std::string kTableDecl = crlf({"/BEGIN_TABLE KUVTABL", "@ N5", "OID N8", "TABL N8", "MODL N8",
                                     "NAME A30", "CODE A30", "NBRC N8", "/BEGIN_DATA KUVTABL"});
const std::string kColumnDecl =
    crlf({"/BEGIN_TABLE KUVCOLN", "@ N5", "OID N8", "COLN N8", "NAME A30", "CODE A30", "TABL N8",
          "DTTP A20", "MLEN N8", "PREC N1", "DISP N1", "PRIM N1", "MAND N1", "NUMR N8", "/BEGIN_DATA KUVCOLN"});
const std::string kIndexDecl = crlf({"/BEGIN_TABLE KUVINDX", "@ N5", "OID N8", "INDX N8", "CODE A30",
                                     "TABL N8", "UNIQ N1", "PRIM N1", "/BEGIN_DATA KUVINDX"});
const std::string kIndexColumnDecl = crlf({"/BEGIN_TABLE KUVCIDX", "@ N5", "OID N8", "CIDX N8",
                                           "INDX N8", "COLN N8", "NUMR N8", "/BEGIN_DATA KUVCIDX"});

class KordaxPdm : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("KORDAX"); }
  std::string run() {
    const RunResult r = run_kordax({"-overwrite", dir / "out", dir / "*.*"});
    EXPECT_EQ(r.code, 0) << r.err;
    return read_file(dir / "out.pdm");
  }
  TempDir dir;
};

TEST_F(KordaxPdm, GoldenExample) {
  // Table CUST of 2 columns and a unique index on one of them.
  dir.write("CUST.dbf", make_dbf({{"CUSTNO", 'N', 6}, {"Name", 'C', 30}}, 42));
  dir.write("CUST.idx", make_fox_header("CUSTNO", 0x01));
  const std::string expected =
      kHead + crlf({"Index 'CUST': expression 'CUSTNO'\\", "\\", "      linked to table 'CUST'",
                    "/END_TABLE KUVMODL", ""}) +
      kTableDecl + crlf({"1", "1", "1", "1", "cust", "CUST", "42", "/END_TABLE KUVTABL", ""}) +
      kColumnDecl +
      crlf({"1", "2", "2", "custno", "CUSTNO", "1", "N(6)", "6", "0", "1", "1", "1", "1",
            "1", "3", "3", "name", "Name", "1", "C(30)", "30", "0", "1", "0", "0", "2",
            "/END_TABLE KUVCOLN", ""}) +
      kIndexDecl + crlf({"1", "4", "4", "CUST", "1", "1", "1", "/END_TABLE KUVINDX", ""}) +
      kIndexColumnDecl + crlf({"1", "5", "5", "4", "2", "1", "/END_TABLE KUVCIDX"});
  EXPECT_EQ(run(), expected);
}

TEST_F(KordaxPdm, NothingFound) {
  const std::string expected = kHead + crlf({"", "/END_TABLE KUVMODL", ""}) + kTableDecl +
                               crlf({"/END_TABLE KUVTABL", ""}) + kColumnDecl +
                               crlf({"/END_TABLE KUVCOLN", ""}) + kIndexDecl +
                               crlf({"/END_TABLE KUVINDX", ""}) + kIndexColumnDecl +
                               crlf({"/END_TABLE KUVCIDX"});
  EXPECT_EQ(run(), expected);
}

TEST(KordaxPdmDesc, ContinuationLines) {
  const std::string a100(100, 'a'), b250 = std::string(100, 'b') + std::string(100, 'c') + std::string(50, 'd');
  const std::pair<std::string, std::string> cases[] = {
      {"short", "short\n"},
      {a100, a100 + "\n"},
      {a100 + "x", a100 + "\\\\\nx\n"},
      {b250 + "\nlast",
       std::string(100, 'b') + "\\\\\n" + std::string(100, 'c') + "\\\\\n" + std::string(50, 'd') + "\\\nlast\n"},
      {"one\n\n  two", "one\\\n\\\n  two\n"},
  };
  for (const auto& [description, value] : cases)
    EXPECT_EQ(kordax::pdmout_desc_value(description.c_str()), value) << description;
  EXPECT_EQ(kordax::pdmout_desc_value(nullptr), "\n");
}

TEST_F(KordaxPdm, FileNamesAreWrittenInCodePage850) {
  dir.write("caf\xC3\xA9.dbf", make_dbf({{"NAME", 'C', 10}}));  // UTF-8
  dir.write("\xC4rger.dbf", make_dbf({{"NAME", 'C', 10}}));     // not UTF-8: Windows ANSI
  dir.write("\xE2\x82\xAC.dbf", make_dbf({{"NAME", 'C', 10}})); // the euro sign: not in CP850
  const Pdm pdm = parse_pdm(run());
  std::vector<std::string> names;
  for (const auto& row : pdm.rows("KUVTABL")) names.push_back(row.at("CODE") + "|" + row.at("NAME"));
  EXPECT_EQ(names, (std::vector<std::string>{"caf\x82|caf\x82", "\x8E" "rger|\x8E" "rger", "?|?"}));
}

TEST(KordaxText, Cp850Conversion) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xC3\x87\xC3\xBC\xC3\xA9", "\x80\x81\x82"},  // UTF-8
      {"\xC7\xFC\xE9", "\x80\x81\x82"},              // the same in CP1252
      {"\xE2\x94\x80\xC3\x9F", "\xC4\xE1"},          // box drawing and sharp s
      {"\x80\x81", "??"},                            // CP1252 euro and a hole
      {"\xC3", "\xC7"},                              // cut UTF-8 is CP1252
  };
  for (const auto& [name, oem] : cases) EXPECT_EQ(kordax::fs_name_to_oem(name), oem) << name;
}

}  // namespace
