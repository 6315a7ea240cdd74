// Test helpers for KORDAX: temporary directories, database and index files built byte by byte,
// a run of the program with captured streams, and a reader of the PDM text it writes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kxtest {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` to the file `name` in the directory; answers its path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string read_file(const std::string& path);

// Little-endian numbers into a byte string.
void put16(std::string& bytes, std::size_t at, unsigned value);
void put32(std::string& bytes, std::size_t at, std::uint32_t value);

struct Field {
  std::string name;  // at most 11 bytes
  char type;
  int length;
  int decimals = 0;
};

// dBASE-family database file header (the documented .DBF layout): byte 0 version, 4..7 record
// count, 8..9 header length, 10..11 record length, then one 32-byte descriptor per field (name in
// 0..10, type at 11, length at 16, decimals at 17) and the terminator 0x0D. No records follow.
std::string make_dbf(const std::vector<Field>& fields, std::uint32_t records = 0,
                     unsigned char version = 0x03);

// dBASE .NDX header (documented layout): unique flag at 22..23, key expression from 24.
std::string make_ndx(const std::string& expression, bool unique);
// Clipper .NTX header (documented layout): key expression from 22, unique flag at 278..279.
std::string make_ntx(const std::string& expression, bool unique);
// FoxPro index header, as a .IDX file and each .CDX tag header hold it (documented compact index
// header): options at 14 (0x01 unique, 0x20 compact, 0x80 compound); the key expression from 16,
// or in the next 512 bytes when compact. Answers 512 or 1024 bytes.
std::string make_fox_header(const std::string& expression, unsigned char options);

struct Tag {
  std::string name;
  std::string expression;
  bool unique = false;
};

// Layout of the tag directory's root node of a .CDX file.
struct CdxLayout {
  int record_bits = 16;
  int dup_bits = 4;
  int trail_bits = 4;
  int entry_bytes = 3;
  int key_length = 10;
  int node_attributes = 3;
  unsigned char options = 0xE0;  // compound, compact
};

// FoxPro .CDX file (documented compact index layout): a 512-byte directory header (root offset at
// 0, key length at 12, options at 14), the directory's root node at 512 (attributes, key count,
// masks and bit counts at 14..23, bit-packed key entries from 24, prefix-compressed tag names
// from the node's end backwards), then one 1024-byte compact FoxPro header per tag. The tag names
// are stored in the order given.
std::string make_cdx(const std::vector<Tag>& tags, const CdxLayout& layout = {});

// dBASE IV .MDX file (documented multiple index layout): database name at 4..15, tag entry length
// at 26, tags in use at 28; tag table entries of `entry_length` bytes from 544 (header page at
// 0..3, tag name at 4..13); each tag header on its own 512-byte page (key format at 8, unique
// word at 22, key expression from 24).
std::string make_mdx(const std::string& database, const std::vector<Tag>& tags,
                     unsigned entry_length = 32);

// Clipper .CMX file (layout: 16-byte entries from offset 12, tag header offset at 0..3 and tag
// name at 4..7, a zero offset ends the list; the key expression at the start of each 512-byte tag
// header).
std::string make_cmx(const std::vector<Tag>& tags);

struct RunResult {
  int code = -1;
  std::string err;  // standard error
  std::string out;  // standard output
};

// Runs KORDAX with `args` (without the program name), capturing both streams.
RunResult run_kordax(const std::vector<std::string>& args);

// A PDM file read back into rows of named values (a TXT value joined from its continuation
// lines: "\\" at a line's end joins, "\" makes a line break).
struct Pdm {
  using Row = std::map<std::string, std::string>;
  std::map<std::string, std::vector<Row>> tables;
  std::vector<std::string> order;  // the table names in file order
  const std::vector<Row>& rows(const std::string& table) const;
};

// Parses a PDM text whose lines end in CR LF; a malformed text fails the calling test.
Pdm parse_pdm(const std::string& text);

// The PDM file of a run, read and parsed.
Pdm read_pdm(const std::string& path);

// "index>table" for every index of KUVINDX, the table found by its OID.
std::vector<std::string> index_links(const Pdm& pdm);

}  // namespace kxtest

namespace kxtest {

// The program's state made ready for calling a reader or the linking step directly, with the
// messages captured; everything is forgotten at the end.
class DirectRun {
 public:
  explicit DirectRun(const std::vector<std::string>& options = {});
  ~DirectRun();
  DirectRun(const DirectRun&) = delete;
  DirectRun& operator=(const DirectRun&) = delete;
  // The messages written so far.
  std::string messages();

 private:
  char* text_ = nullptr;
  std::size_t size_ = 0;
  FILE* err_ = nullptr;
};

}  // namespace kxtest
