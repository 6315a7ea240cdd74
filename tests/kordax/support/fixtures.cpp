#include "kordax/support/fixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kordax/run.h"
#include "kordax/settings.h"

namespace kxtest {

TempDir::TempDir() {
  char pattern[] = "/tmp/kordax-test-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (!made) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  const std::string file = *this / name;
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void put16(std::string& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string make_dbf(const std::vector<Field>& fields, std::uint32_t records, unsigned char version) {
  std::string bytes(32 + 32 * fields.size() + 1, '\0');
  bytes[0] = static_cast<char>(version);
  put32(bytes, 4, records);
  put16(bytes, 8, static_cast<unsigned>(bytes.size()));
  unsigned record_length = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    const std::size_t at = 32 + 32 * i;
    bytes.replace(at, std::min<std::size_t>(f.name.size(), 11), f.name.substr(0, 11));
    bytes[at + 11] = f.type;
    bytes[at + 16] = static_cast<char>(f.length);
    bytes[at + 17] = static_cast<char>(f.decimals);
    record_length += static_cast<unsigned>(f.length);
  }
  put16(bytes, 10, record_length);
  bytes.back() = '\x0D';
  return bytes;
}

std::string make_ndx(const std::string& expression, bool unique) {
  std::string bytes(512, '\0');
  put16(bytes, 22, unique ? 1 : 0);
  bytes.replace(24, expression.size(), expression);
  return bytes;
}

std::string make_ntx(const std::string& expression, bool unique) {
  std::string bytes(512, '\0');
  bytes.replace(22, expression.size(), expression);
  put16(bytes, 278, unique ? 1 : 0);
  return bytes;
}

std::string make_fox_header(const std::string& expression, unsigned char options) {
  std::string bytes((options & 0x20) ? 1024 : 512, '\0');
  bytes[14] = static_cast<char>(options);
  bytes.replace((options & 0x20) ? 512 : 16, expression.size(), expression);
  return bytes;
}

std::string make_cdx(const std::vector<Tag>& tags, const CdxLayout& layout) {
  std::string bytes(1024, '\0');
  put32(bytes, 0, 512);
  put16(bytes, 12, static_cast<unsigned>(layout.key_length));
  bytes[14] = static_cast<char>(layout.options);
  std::string node(512, '\0');
  node[0] = static_cast<char>(layout.node_attributes);
  put16(node, 2, static_cast<unsigned>(tags.size()));
  node[18] = static_cast<char>((1u << layout.dup_bits) - 1);
  node[19] = static_cast<char>((1u << layout.trail_bits) - 1);
  node[20] = static_cast<char>(layout.record_bits);
  node[21] = static_cast<char>(layout.dup_bits);
  node[22] = static_cast<char>(layout.trail_bits);
  node[23] = static_cast<char>(layout.entry_bytes);
  std::size_t data = 512;
  std::string previous;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const std::string& name = tags[i].name;
    std::size_t dup = 0;
    while (dup < name.size() && dup < previous.size() && name[dup] == previous[dup]) ++dup;
    const std::size_t trail = static_cast<std::size_t>(layout.key_length) - name.size();
    const std::uint64_t record = 1024 + 1024 * i;  // offset of the tag's header
    const std::uint64_t entry = record | (std::uint64_t{dup} << layout.record_bits) |
                                (std::uint64_t{trail} << (layout.record_bits + layout.dup_bits));
    for (int b = 0; b < layout.entry_bytes; ++b)
      node[24 + i * layout.entry_bytes + b] = static_cast<char>((entry >> (8 * b)) & 0xFF);
    data -= name.size() - dup;
    node.replace(data, name.size() - dup, name.substr(dup));
    previous = name;
  }
  bytes.replace(512, 512, node);
  for (const Tag& tag : tags) bytes += make_fox_header(tag.expression, tag.unique ? 0x21 : 0x20);
  return bytes;
}

std::string make_mdx(const std::string& database, const std::vector<Tag>& tags, unsigned entry_length) {
  std::string bytes(1024, '\0');
  bytes.replace(4, std::min<std::size_t>(database.size(), 12), database.substr(0, 12));
  put16(bytes, 26, entry_length);
  put16(bytes, 28, static_cast<unsigned>(tags.size()));
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const std::size_t entry = 544 + i * entry_length;
    if (bytes.size() < entry + entry_length) bytes.resize(entry + entry_length, '\0');
  }
  // Tag headers on the pages after the tag table.
  std::size_t page = (bytes.size() + 511) / 512;
  bytes.resize(page * 512, '\0');
  for (std::size_t i = 0; i < tags.size(); ++i, ++page) {
    const std::size_t entry = 544 + i * entry_length;
    put32(bytes, entry, static_cast<std::uint32_t>(page));
    bytes.replace(entry + 4, std::min<std::size_t>(tags[i].name.size(), 10), tags[i].name.substr(0, 10));
    std::string header(512, '\0');
    put16(header, 22, tags[i].unique ? 1 : 0);
    header.replace(24, tags[i].expression.size(), tags[i].expression);
    bytes += header;
  }
  return bytes;
}

std::string make_cmx(const std::vector<Tag>& tags) {
  std::string bytes(512, '\0');
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const std::size_t entry = 12 + 16 * i;
    put32(bytes, entry, static_cast<std::uint32_t>(512 * (i + 1)));
    bytes.replace(entry + 4, std::min<std::size_t>(tags[i].name.size(), 4), tags[i].name.substr(0, 4));
  }
  for (const Tag& tag : tags) {
    std::string header(512, '\0');
    header.replace(0, tag.expression.size(), tag.expression);
    bytes += header;
  }
  return bytes;
}

RunResult run_kordax(const std::vector<std::string>& args) {
  std::vector<std::string> owned{"kordax"};
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  char* err_text = nullptr;
  char* out_text = nullptr;
  std::size_t err_size = 0, out_size = 0;
  FILE* err = open_memstream(&err_text, &err_size);
  FILE* out = open_memstream(&out_text, &out_size);
  RunResult result;
  result.code = kordax::kordax_run(static_cast<int>(owned.size()), argv.data(), err, out);
  std::fclose(err);
  std::fclose(out);
  result.err.assign(err_text, err_size);
  result.out.assign(out_text, out_size);
  std::free(err_text);
  std::free(out_text);
  return result;
}

const std::vector<Pdm::Row>& Pdm::rows(const std::string& table) const {
  static const std::vector<Row> none;
  auto it = tables.find(table);
  return it == tables.end() ? none : it->second;
}

Pdm parse_pdm(const std::string& text) {
  Pdm pdm;
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "PDM text does not end in CR LF";
      return pdm;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::size_t i = 0;
  while (i < lines.size()) {
    if (lines[i].empty()) {
      ++i;
      continue;
    }
    if (lines[i].rfind("/BEGIN_TABLE ", 0) != 0) {
      ADD_FAILURE() << "unexpected line " << i << ": " << lines[i];
      return pdm;
    }
    const std::string name = lines[i++].substr(13);
    std::vector<std::pair<std::string, std::string>> columns;
    while (i < lines.size() && lines[i] != "/BEGIN_DATA " + name) {
      const std::size_t blank = lines[i].find(' ');
      columns.emplace_back(lines[i].substr(0, blank), lines[i].substr(blank + 1));
      ++i;
    }
    ++i;
    std::vector<Pdm::Row>& rows = pdm.tables[name];
    pdm.order.push_back(name);
    while (i < lines.size() && lines[i] != "/END_TABLE " + name) {
      Pdm::Row row;
      for (const auto& [column, type] : columns) {
        if (i >= lines.size()) break;
        std::string value = lines[i++];
        if (type == "TXT") {
          std::string joined;
          while (true) {
            if (value.size() >= 2 && value.compare(value.size() - 2, 2, "\\\\") == 0) {
              joined += value.substr(0, value.size() - 2);
            } else if (!value.empty() && value.back() == '\\') {
              joined += value.substr(0, value.size() - 1) + "\n";
            } else {
              joined += value;
              break;
            }
            if (i >= lines.size()) break;
            value = lines[i++];
          }
          value = joined;
        }
        row[column] = value;
      }
      rows.push_back(row);
    }
    ++i;
  }
  return pdm;
}

Pdm read_pdm(const std::string& path) { return parse_pdm(read_file(path)); }

std::vector<std::string> index_links(const Pdm& pdm) {
  std::map<std::string, std::string> tables;
  for (const auto& row : pdm.rows("KUVTABL")) tables[row.at("OID")] = row.at("CODE");
  std::vector<std::string> found;
  for (const auto& row : pdm.rows("KUVINDX")) found.push_back(row.at("CODE") + ">" + tables[row.at("TABL")]);
  return found;
}

DirectRun::DirectRun(const std::vector<std::string>& options) {
  err_ = open_memstream(&text_, &size_);
  kordax::kordax_start(err_, err_, options);
}

DirectRun::~DirectRun() {
  kordax::kordax_reset();
  kordax::g_settings.msg = nullptr;
  std::fclose(err_);
  std::free(text_);
}

std::string DirectRun::messages() {
  std::fflush(err_);
  return std::string(text_, size_);
}

}  // namespace kxtest
