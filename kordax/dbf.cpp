// The database file reader: the file header and the field descriptors of a .DBF file.
//
// Header (little-endian): byte 0 version, 4..7 record count, 8..9 header length, 10..11 record
// length; field descriptors of 32 bytes from offset 32: 0..10 name (zero-padded), 11 type,
// 16 length, 17 decimal count; the descriptors end with the byte 0x0D.
#include <vector>

#include "kordax/binfile.h"
#include "kordax/master.h"
#include "kordax/readers.h"
#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kTerminator = 0x0D;

// The prefix and length, ",decimals" when not 0, then the suffix; nothing for a length of 0.
void append_sized(std::string& text, int length, int decimals) {
    if (length == 0) return;
    text += g_settings.type_prefix;
    text += std::to_string(length);
    if (decimals != 0) {
        text += ',';
        text += std::to_string(decimals);
    }
    text += g_settings.type_suffix;
}

}  // namespace

std::string dbf_type_text(unsigned char type, int length, int decimals) {
    // A byte that would break a line of the PDM file stands as a blank.
    const char shown = (type == '\r' || type == '\n' || type == '\0') ? ' ' : static_cast<char>(type);
    std::string text;
    if (g_settings.mode == kModeDBase4) {
        switch (type) {
        case 'C': return "CHAR(" + std::to_string(length) + ")";
        case 'D': return "DATE";
        case 'F': return "FLOAT(" + std::to_string(length) + "," + std::to_string(decimals) + ")";
        case 'G': return "G";
        case 'L': return "LOGICAL";
        case 'M': return "LONG";
        case 'N': return "DECIMAL(" + std::to_string(length) + "," + std::to_string(decimals) + ")";
        case 'P': return "P";
        default: break;
        }
    } else {
        switch (type) {
        case 'C':
            text = "C";
            text += g_settings.type_prefix;
            text += std::to_string(length);
            text += g_settings.type_suffix;
            return text;
        case 'D': return "D";
        case 'G': return "G";
        case 'L': return "L";
        case 'M': return "M";
        case 'P': return "P";
        default: break;  // F, N and the others
        }
    }
    text = shown;
    append_sized(text, length, decimals);
    return text;
}

int dbf_read_header(const char* full_path, const char* base_name) {
    BinFile file;
    unsigned char header[kHeaderSize];
    if (!read_file_head(file, full_path, header, kHeaderSize)) return 0;
    const unsigned char version = header[0];
    if (version != 0x03 && version != 0x83 && version != 0xF5)
        msg_printf("Incorrect magic number in '%s' (0x%02x).\n", full_path, version);
    report_processing(full_path);

    long record_length = le_bytes_to_uint(header + 10, 2);
    const long header_length = le_bytes_to_uint(header + 8, 2);
    if (header_length < static_cast<long>(kHeaderSize)) {
        msg_printf("*** Bad header length %ld in '%s', file ignored.\n", header_length, full_path);
        return 0;
    }

    ScanItem table{};
    table.kind = kKindTable;
    copy_name(table.name, sizeof table.name, base_name ? base_name : "");
    table.count = le_bytes_to_uint(header + 4, 4);

    // The columns are staged and reach the master list only with a whole descriptor area.
    static std::vector<ScanItem> columns;
    columns.clear();
    long left = header_length - static_cast<long>(kHeaderSize);
    std::uint64_t offset = kHeaderSize;
    std::int16_t ordinal = 1;
    while (record_length != 0 && left > 1) {
        unsigned char field[kDescriptorSize];
        const std::size_t got = file.read_at(offset, field, kDescriptorSize);
        if (got >= 1 && field[0] == kTerminator) break;  // end of the descriptors
        if (got < kDescriptorSize) {
            report_too_short(full_path);
            return 0;
        }
        offset += kDescriptorSize;
        left -= static_cast<long>(kDescriptorSize);
        ScanItem column{};
        column.kind = kKindColumn;
        copy_name(column.name, 12, std::string_view(reinterpret_cast<const char*>(field), 11));
        const int length = field[16];
        const int decimals = field[17];
        copy_name(column.type_text, sizeof column.type_text, dbf_type_text(field[11], length, decimals));
        column.count = static_cast<std::uint32_t>(length);
        column.decimals = static_cast<std::int16_t>(decimals);
        column.position = ordinal++;
        columns.push_back(column);
        record_length -= length;
        if (record_length == 0) break;
    }

    ScanItem* stored = master_append(table);
    for (ScanItem& column : columns) {
        column.link = stored;
        master_append(column);
    }
    return 1;
}

}  // namespace kordax
