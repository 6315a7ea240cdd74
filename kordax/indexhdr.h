// Helpers shared by the index readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kordax/binfile.h"
#include "kordax/reclist.h"

namespace kordax {

inline constexpr std::size_t kBlockSize = 512;

// FoxPro index header (a .IDX file, and each tag header of a .CDX file): byte 14 options
// (0x80 compound, 0x20 compact, 0x01 unique); the key expression from byte 16 (at most 200
// characters), or, when compact, at the start of the next 512 bytes (at most 500 characters).
inline constexpr unsigned char kFoxCompound = 0x80;
inline constexpr unsigned char kFoxCompact = 0x20;
inline constexpr unsigned char kFoxUnique = 0x01;

// The key expression of the FoxPro index header `header` read at `offset`: false when the compact
// form's second block is short.
bool foxpro_key_expression(BinFile& file, std::uint64_t offset, const unsigned char* header, std::string& expression);

// An index record (no table yet) named `name`, with its own copy of the key expression.
ScanItem make_index_record(std::string_view name, bool unique, const std::string& expression);

// The zero-terminated text at `text`, of at most `limit` bytes.
std::string bounded_text(const unsigned char* text, std::size_t limit);

}  // namespace kordax
