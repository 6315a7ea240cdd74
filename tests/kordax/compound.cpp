// Readers of the compound index files (.CDX, .CMX, .MDX) and their all-or-nothing linking.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>

#include "kordax/support/fixtures.h"

using namespace kxtest;

namespace {

class KordaxCompound : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("KORDAX");
    dir.write("cust.dbf", make_dbf({{"NAME", 'C', 20}, {"CITY", 'C', 10}, {"ZIP", 'C', 5}}));
  }
  Pdm run(const std::vector<std::string>& options = {},
          const std::vector<std::string>& templates = {}) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-overwrite", dir / "out"});
    if (templates.empty()) args.push_back(dir / "*.*");
    args.insert(args.end(), templates.begin(), templates.end());
    last = run_kordax(args);
    EXPECT_EQ(last.code, 0) << last.err;
    return read_pdm(dir / "out.pdm");
  }
  bool reported(const std::string& message, const std::string& file = "") const {
    std::string text = message;
    const std::size_t mark = text.find('%');
    if (mark != std::string::npos) text.replace(mark, 1, dir / file);
    return last.err.find(text) != std::string::npos;
  }
  static std::vector<std::string> primary_columns(const Pdm& pdm) {
    std::vector<std::string> found;
    for (const auto& row : pdm.rows("KUVCOLN"))
      if (row.at("PRIM") == "1") found.push_back(row.at("TABL") + "." + row.at("CODE"));
    return found;
  }

  TempDir dir;
  RunResult last;
};

TEST_F(KordaxCompound, CdxDirectoryWithSharedPrefixes) {
  // NAME, NAMECITY and NAMEZIP share prefixes: the directory stores only each key's new bytes.
  const std::vector<Tag> tags = {{"NAME", "NAME", true}, {"NAMECITY", "NAME+CITY", false},
                                 {"NAMEZIP", "NAME+ZIP", false}, {"ZIP", "ZIP", false}};
  CdxLayout odd_bits;  // a record number of 13 bits: counts that straddle bytes
  odd_bits.record_bits = 13;
  odd_bits.dup_bits = 5;
  odd_bits.trail_bits = 5;
  for (const CdxLayout& layout : {CdxLayout{}, odd_bits}) {
    dir.write("cust.cdx", make_cdx(tags, layout));
    const Pdm pdm = run();
    EXPECT_EQ(index_links(pdm), (std::vector<std::string>{"NAME>cust", "NAMECITY>cust", "NAMEZIP>cust", "ZIP>cust"}));
    EXPECT_EQ(pdm.rows("KUVCIDX").size(), 6u);
    // Only the unique tag's column becomes primary.
    EXPECT_EQ(primary_columns(pdm), (std::vector<std::string>{"1.NAME"}));
    EXPECT_NE(pdm.rows("KUVMODL")[0].at("DESC").find(
                  "Index 'cust', tag 'NAMEZIP': expression 'NAME+ZIP'\n\n      linked to table 'cust'"),
              std::string::npos);
  }
}

TEST_F(KordaxCompound, CleverChoosesTheTableNamedLikeTheFile) {
  dir.write("custold.dbf", make_dbf({{"NAME", 'C', 20}, {"CITY", 'C', 10}}));
  dir.write("cust.cdx", make_cdx({{"NAME", "NAME", true}, {"CITY", "UPPER(CITY)", false}, {"NOW", "DATE()", false}}));
  EXPECT_EQ(index_links(run()), (std::vector<std::string>{"NAME>cust", "CITY>cust", "NOW>cust"}));
  const Pdm dull = run({"-dull"});
  // The copies for the further table come before the file's own tags.
  EXPECT_EQ(index_links(dull), (std::vector<std::string>{"NAME>custold", "CITY>custold", "NOW>custold",
                                                   "NAME>cust", "CITY>cust", "NOW>cust"}));
  EXPECT_EQ(dull.rows("KUVCIDX").size(), 4u);  // the tag of constants has no column
  EXPECT_EQ(primary_columns(dull), (std::vector<std::string>{"1.NAME", "2.NAME"}));

  // Two candidates named like the file (without regard to case): every candidate.
  ::mkdir((dir / "old").c_str(), 0755);
  dir.write("old/CUST.dbf", make_dbf({{"CITY", 'C', 10}, {"NAME", 'C', 20}}));
  const Pdm twice = run({}, {dir / "*.*", dir / "old/*.dbf"});
  EXPECT_EQ(index_links(twice).size(), 9u);
}

TEST_F(KordaxCompound, CmxTagsAreNamedAfterTheFile) {
  dir.write("cust.cmx", make_cmx({{"NAME", "NAME"}, {"CITY", "CITY+ZIP"}}));
  const Pdm pdm = run();
  EXPECT_EQ(index_links(pdm), (std::vector<std::string>{"cust_NAME>cust", "cust_CITY>cust"}));
  EXPECT_TRUE(primary_columns(pdm).empty());  // never unique
}

TEST_F(KordaxCompound, MdxIsLinkedToItsDatabase) {
  dir.write("other.dbf", make_dbf({{"NAME", 'C', 20}, {"CITY", 'C', 10}}));
  dir.write("x.mdx", make_mdx("CUST", {{"BYNAME", "NAME", true}, {"BYCITY", "CITY", false}}));
  Pdm pdm = run({"-dull"});
  EXPECT_EQ(index_links(pdm), (std::vector<std::string>{"BYNAME>cust", "BYCITY>cust"}));
  EXPECT_EQ(primary_columns(pdm), (std::vector<std::string>{"1.NAME"}));

  // A unique tag by its key format byte.
  std::string format = make_mdx("CUST", {{"BYZIP", "ZIP", false}});
  const std::size_t page = static_cast<unsigned char>(format[544]);  // the tag header's page
  format[page * 512 + 8] = 0x50;
  dir.write("x.mdx", format);
  EXPECT_EQ(primary_columns(run()), (std::vector<std::string>{"1.ZIP"}));

  dir.write("x.mdx", make_mdx("ORDERS", {{"BYNAME", "NAME", false}}));
  pdm = run();
  EXPECT_TRUE(pdm.rows("KUVINDX").empty());
  EXPECT_TRUE(reported("*** No adequate table named 'ORDERS' for the index 'x'.\n"));
}

TEST_F(KordaxCompound, FilesWithoutTagsFindNoTable) {
  dir.write("a.mdx", make_mdx("CUST", {}));
  dir.write("b.cdx", make_cdx({}));
  dir.write("c.cmx", make_cmx({}));
  dir.write("d.cdx", make_cdx({}, {.key_length = 0}));  // a key length matters only for keys
  const Pdm pdm = run();
  for (const char* base : {"a", "b", "c", "d"})
    EXPECT_TRUE(reported(std::string("*** No adequate table for the index '") + base + "'.\n")) << base;
  EXPECT_TRUE(pdm.rows("KUVINDX").empty());
}

TEST_F(KordaxCompound, ReadAfterEveryTemplate) {
  // The compound file's template comes first; its table is found all the same.
  ::mkdir((dir / "idx").c_str(), 0755);
  dir.write("idx/cust.cdx", make_cdx({{"NAME", "NAME"}}));
  EXPECT_EQ(index_links(run({}, {dir / "idx/*.cdx", dir / "*.dbf"})), (std::vector<std::string>{"NAME>cust"}));
}

TEST_F(KordaxCompound, MalformedFilesAddNothing) {
  const std::vector<Tag> three = {{"NAME", "NAME"}, {"CITY", "CITY"}, {"ZIP", "ZIP"}};
  struct Case {
    const char* file;
    std::string bytes;
    std::string message;  // '%' stands for the full path
  };
  std::vector<Case> cases;
  auto add = [&cases](const char* file, std::string bytes, std::string message) {
    cases.push_back({file, std::move(bytes), std::move(message)});
  };
  std::string cdx = make_cdx(three);
  add("short.cdx", cdx.substr(0, 511), "*** File '%' is too short !?\n");
  add("lasttag.cdx", cdx.substr(0, 1024 + 2048), "*** Index 'ZIP' definition 'out of reach' in '%'.\n");
  std::string compact_short = cdx.substr(0, cdx.size() - 100);
  add("pool.cdx", compact_short, "*** File '%' is too short !?\n");
  add("plain.cdx", make_cdx(three, {.options = 0x60}), "*** .CDX index '%' but not compound, ignored.\n");
  add("branch.cdx", make_cdx(three, {.node_attributes = 1}), "*** Unsupported master block type '1' in '%'.\n");
  std::string root = cdx;
  put32(root, 0, 0x100000);
  add("root.cdx", root, "*** Could not get to the master block in '%'.\n");
  add("keylen.cdx", make_cdx(three, {.key_length = 0}), "*** Bad key length 0 in '%', file ignored.\n");
  std::string layout = cdx;
  layout[512 + 23] = 0;
  add("entry.cdx", layout, "*** Bad key entry layout in '%', file ignored.\n");
  layout[512 + 23] = 3;
  layout[512 + 20] = 40;
  add("bits.cdx", layout, "*** Bad key entry layout in '%', file ignored.\n");
  std::string counts = cdx;
  counts[512 + 24 + 3 * 1 + 2] = static_cast<char>(0xFF);  // the second key: dup 15, trail 15
  add("counts.cdx", counts, "*** Bad key entry 2 in '%', file ignored.\n");
  std::string empty_tag = make_cdx({{"NAME", "NAME"}, {"CITY", ""}});
  add("emptytag.cdx", empty_tag, "*** Empty expression in 'emptytag' for tag 'CITY.\n");

  std::string mdx = make_mdx("CUST", three);
  add("far.mdx", mdx.substr(0, mdx.size() - 512), "*** Index 'ZIP' definition 'out of reach' in '%'.\n");
  add("entries.mdx", make_mdx("CUST", three, 8), "*** Bad tag entry length 8 in '%', file ignored.\n");
  std::string unended = mdx;
  unended.replace(unended.size() - 512 + 24, 488, std::string(488, 'Z'));
  add("unended.mdx", unended, "*** Index 'ZIP' expression without end in '%'.\n");
  std::string table_cut = make_mdx("CUST", three);
  put16(table_cut, 28, 4);  // a fourth entry of zeros: the tag header would be the file header
  add("count.mdx", table_cut, "*** Empty expression in 'count' for tag '.\n");

  std::string cmx = make_cmx(three);
  add("nozero.cmx", cmx.substr(0, 512 + 2 * 512).replace(12 + 48, 4, "\x01\x02\x03\x04"),
      "*** Index 'ZIP' definition 'out of reach' in '%'.\n");
  std::string cmx_unended = cmx;
  cmx_unended.replace(cmx.size() - 512, 512, std::string(512, 'Z'));
  add("unended.cmx", cmx_unended, "*** Index 'ZIP' expression without end in '%'.\n");

  for (const Case& c : cases) dir.write(c.file, c.bytes);
  const Pdm pdm = run();
  for (const Case& c : cases) EXPECT_TRUE(reported(c.message, c.file)) << c.file << ": " << c.message;
  EXPECT_TRUE(pdm.rows("KUVINDX").empty()) << last.err;
  EXPECT_TRUE(pdm.rows("KUVCIDX").empty());
  EXPECT_TRUE(primary_columns(pdm).empty());
}

TEST_F(KordaxCompound, CdxEntriesFillingEightBytes) {
  // Entries of 8 bytes: a 32-bit record number and a 32-bit duplicate count use every bit, and
  // no bit is left for the trailing count, which is then 0.
  std::string cdx = make_cdx({{"CITY", "CITY"}, {"NAME", "NAME"}}, {.key_length = 4});
  char* node = cdx.data() + 512;
  node[18] = static_cast<char>(0xFF);
  node[19] = 0x0F;
  node[20] = 32;
  node[21] = 32;
  node[23] = 8;
  for (std::size_t i = 0; i < 2; ++i) {
    std::string entry(8, '\0');
    put32(entry, 0, static_cast<std::uint32_t>(1024 + 1024 * i));
    std::memcpy(node + 24 + 8 * i, entry.data(), 8);
  }
  dir.write("cust.cdx", cdx);
  EXPECT_EQ(index_links(run()), (std::vector<std::string>{"CITY>cust", "NAME>cust"})) << last.err;
}

TEST_F(KordaxCompound, CrossedPointersKeepTheTagsReadBefore) {
  // Keys of 240 bytes: a fourth key without shared or trailing bytes would overlap the entries.
  const std::string long_name(240, 'L');
  CdxLayout layout;
  layout.key_length = 240;
  layout.dup_bits = 8;
  layout.trail_bits = 8;
  layout.entry_bytes = 4;
  std::string cdx = make_cdx({{"NAME", "NAME"}, {"CITY", "CITY"}, {long_name, "ZIP"}}, layout);
  put16(cdx, 512 + 2, 4);
  dir.write("cust.cdx", cdx);
  const Pdm pdm = run();
  EXPECT_TRUE(reported("*** Pointers crossed in '%', index processing stopped.\n", "cust.cdx"));
  EXPECT_EQ(index_links(pdm), (std::vector<std::string>{"NAME>cust", "CITY>cust", long_name.substr(0, 30) + ">cust"}));
}

}  // namespace
