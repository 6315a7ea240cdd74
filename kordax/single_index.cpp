// Readers of the index files holding one index: .NDX (dBASE), .NTX (Clipper), .IDX (FoxPro).
// Only the file header is read.
//
// .NDX: bytes 22..23 unique flag, key expression from byte 24 (a zero forced at 279).
// .NTX: key expression from byte 22 (a zero forced at 277), bytes 278..279 unique flag.
// .IDX: the FoxPro index header (indexhdr.h).
#include <cstring>

#include "kordax/indexhdr.h"
#include "kordax/master.h"
#include "kordax/memory.h"
#include "kordax/readers.h"
#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

constexpr std::size_t kDbaseHeaderSize = 280;

// Adds the index record of a single index file.
int add_single_index(const char* base_name, bool unique, const std::string& expression) {
    if (expression.empty()) return 0;
    master_append(make_index_record(base_name ? base_name : "", unique, expression));
    return 1;
}

int read_dbase_style(const char* full_path, const char* base_name, std::size_t expression_at, std::size_t zero_at,
                     std::size_t unique_at) {
    BinFile file;
    unsigned char header[kDbaseHeaderSize];
    if (!read_file_head(file, full_path, header, kDbaseHeaderSize)) return 0;
    header[zero_at] = 0;
    report_processing(full_path);
    const bool unique = le_bytes_to_uint(header + unique_at, 2) != 0;
    return add_single_index(base_name, unique, bounded_text(header + expression_at, zero_at - expression_at));
}

}  // namespace

ScanItem make_index_record(std::string_view name, bool unique, const std::string& expression) {
    ScanItem index{};
    index.kind = kKindIndex;
    copy_name(index.name, sizeof index.name, name);
    index.count = unique ? 1 : 0;
    index.expression_size = static_cast<std::uint16_t>(expression.size() + 1);
    index.expression = static_cast<char*>(farmem_alloc_zeroed(index.expression_size));
    std::memcpy(index.expression, expression.c_str(), expression.size() + 1);
    return index;
}

std::string bounded_text(const unsigned char* text, std::size_t limit) {
    const void* zero = std::memchr(text, 0, limit);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - text) : limit;
    return std::string(reinterpret_cast<const char*>(text), length);
}

bool foxpro_key_expression(BinFile& file, std::uint64_t offset, const unsigned char* header, std::string& expression) {
    if (header[14] & kFoxCompact) {
        unsigned char pool[kBlockSize];
        if (file.read_at(offset + kBlockSize, pool, kBlockSize) < kBlockSize) return false;
        expression = bounded_text(pool, 500);
    } else {
        expression = bounded_text(header + 16, 200);
    }
    return true;
}

int ndx_read_header(const char* full_path, const char* base_name) {
    return read_dbase_style(full_path, base_name, 24, 279, 22);
}

int ntx_read_header(const char* full_path, const char* base_name) {
    return read_dbase_style(full_path, base_name, 22, 277, 278);
}

int idx_read_header(const char* full_path, const char* base_name) {
    BinFile file;
    unsigned char header[kBlockSize];
    if (!read_file_head(file, full_path, header, kBlockSize)) return 0;
    if (header[14] & kFoxCompound) {
        msg_printf("*** Compound index '%s' in .IDX suit ignored.\n", full_path);
        return 0;
    }
    report_processing(full_path);
    const bool unique = (header[14] & kFoxUnique) != 0;
    std::string expression;
    if (!foxpro_key_expression(file, 0, header, expression)) {
        report_too_short(full_path);
        return 0;
    }
    return add_single_index(base_name, unique, expression);
}

}  // namespace kordax
