// Readers of the compound index files: .MDX (dBASE IV), .CMX (Clipper), .CDX (FoxPro). Each
// stages every tag of the file, has the whole file linked at once, and only then moves the tags
// and their index columns to the master list: a file that can't be read to its end, or whose tags
// can't be linked, adds nothing.
//
// .MDX: header bytes 4..15 the database file name, 26..27 the length of a tag table entry,
// 28..29 the number of tags; tag table entry i at 544 + i * entry length: 0..3 page of the tag
// header, 4..13 tag name; tag header at page * 512: byte 8 key format (0x40 and 0x10 both set:
// unique), 22..23 unique when not 0, key expression from byte 24.
// .CMX: entries of 16 bytes from offset 12: 0..3 byte offset of the tag header (0 ends the list),
// 4..7 tag name; the key expression at the start of the tag header.
// .CDX: the first 512 bytes are the header of the tag directory, a compact index whose keys are
// the tag names: 0..3 offset of the root node, 12..13 key length, 14 options (0x80 compound).
// The root node: 0 attributes (3: root and leaf), 2..3 number of keys, 14..17 record number
// mask, 18 duplicate-count mask, 19 trailing-count mask, 20 bits of the record number, 21 bits of
// the duplicate count, 23 bytes per key entry; key entries from byte 24, each a little-endian
// bit field of record number (the byte offset of the tag header), duplicate count and trailing
// count, in that order from the lowest bit; each key's new bytes lie at the node's end going
// backwards, the first key's just before byte 512. Each tag header is a FoxPro index header.
#include <algorithm>
#include <cstring>
#include <string>

#include "kordax/indexhdr.h"
#include "kordax/link.h"
#include "kordax/master.h"
#include "kordax/memory.h"
#include "kordax/readers.h"
#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

// The staging lists of one compound index file.
class Staging {
public:
    Staging() {
        reclist_create(&tag_names_, sizeof(NameRecord), 20, 20);
        reclist_create(&tags_, sizeof(ScanItem), 10, 10);
        reclist_create(&tag_columns_, sizeof(ScanItem), 20, 20);
    }
    ~Staging() {
        if (!moved_) {
            for (std::size_t t = 0; t < tags_.count; ++t) farmem_free(reclist_at_as<ScanItem>(&tags_, t)->expression);
        }
        reclist_destroy(&tag_names_);
        reclist_destroy(&tags_);
        reclist_destroy(&tag_columns_);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // Stages one tag; false (after its message) when its expression is empty.
    bool stage(const char* base_name, const std::string& tag_name, bool unique, const std::string& expression) {
        if (expression.empty()) {
            msg_printf("*** Empty expression in '%s' for tag '%s.\n", base_name, tag_name.c_str());
            return false;
        }
        const ScanItem tag = make_index_record(tag_name, unique, expression);
        auto* staged = static_cast<ScanItem*>(reclist_append(&tags_, &tag));

        RecList names;
        reclist_create(&names, sizeof(NameRecord), 10, 10);
        RecListGuard guard(names);
        idxexpr_collect_names(staged->expression, &names);
        for (std::size_t k = 0; k < names.count; ++k) {
            const auto* name = reclist_at_as<NameRecord>(&names, k);
            reclist_append(&tag_names_, name);
            ScanItem column{};
            column.kind = kKindIndexColumn;
            std::memcpy(column.name, name->name, sizeof column.name);
            column.position = static_cast<std::int16_t>(k + 1);
            column.flag = unique ? 1 : 0;
            column.link = staged;
            reclist_append(&tag_columns_, &column);
        }
        return true;
    }

    // Links the staged tags and moves them to the master list; 1 when linked.
    int finish(const char* base_name, const char* database_name) {
        if (!link_compound_tags(&tag_names_, &tags_, &tag_columns_, base_name, database_name)) return 0;
        for (std::size_t t = 0; t < tags_.count; ++t) {
            auto* tag = reclist_at_as<ScanItem>(&tags_, t);
            tag->link2 = master_append(*tag);
        }
        moved_ = true;  // the expressions now belong to the master records
        for (std::size_t c = 0; c < tag_columns_.count; ++c) {
            auto* column = reclist_at_as<ScanItem>(&tag_columns_, c);
            column->link = column->link->link2;
            if (column->link2 && column->flag == 1) column->link2->flag = 1;
            master_append(*column);
        }
        return 1;
    }

private:
    RecList tag_names_;
    RecList tags_;
    RecList tag_columns_;
    bool moved_ = false;
};

// Opens the file and reads its first 512 bytes; false after the message.
bool open_compound(BinFile& file, const char* full_path, unsigned char* header) {
    if (!read_file_head(file, full_path, header, kBlockSize)) return false;
    report_processing(full_path);
    return true;
}

void out_of_reach(const std::string& tag_name, const char* full_path) {
    msg_printf("*** Index '%s' definition 'out of reach' in '%s'.\n", tag_name.c_str(), full_path);
}

void generate_tag(const std::string& tag_name) {
    if (g_settings.verbose) msg_printf("        generate index for tag '%s'.\n", tag_name.c_str());
}

// Reads the 512-byte tag header at `offset`; false after the message.
bool read_tag_header(BinFile& file, std::uint64_t offset, const std::string& tag_name, const char* full_path,
                     unsigned char* header) {
    if (!file.reachable(offset)) {
        out_of_reach(tag_name, full_path);
        return false;
    }
    if (file.read_at(offset, header, kBlockSize) < kBlockSize) {
        report_too_short(full_path);
        return false;
    }
    return true;
}

// The zero-terminated key expression at `text` (of `room` bytes); false after the message when
// no terminator lies within them.
bool terminated_expression(const unsigned char* text, std::size_t room, const std::string& tag_name,
                           const char* full_path, std::string& expression) {
    if (!std::memchr(text, 0, room)) {
        msg_printf("*** Index '%s' expression without end in '%s'.\n", tag_name.c_str(), full_path);
        return false;
    }
    expression = reinterpret_cast<const char*>(text);
    return true;
}

}  // namespace

int mdx_read_tags(const char* full_path, const char* base_name) {
    constexpr std::uint64_t kTagTable = 544;
    constexpr std::size_t kEntryUsed = 14;  // page number and tag name
    BinFile file;
    unsigned char header[kBlockSize];
    if (!open_compound(file, full_path, header)) return 0;
    const std::string database_name = bounded_text(header + 4, 12);
    const std::size_t entry_length = le_bytes_to_uint(header + 26, 2);
    const std::size_t tag_count = le_bytes_to_uint(header + 28, 2);
    if (tag_count > 0 && entry_length < kEntryUsed) {
        msg_printf("*** Bad tag entry length %zu in '%s', file ignored.\n", entry_length, full_path);
        return 0;
    }
    Staging staging;
    for (std::size_t i = 0; i < tag_count; ++i) {
        const std::uint64_t at = kTagTable + i * entry_length;
        unsigned char entry[kEntryUsed];
        if (at + entry_length > file.size() || file.read_at(at, entry, kEntryUsed) < kEntryUsed) {
            report_too_short(full_path);
            return 0;
        }
        const std::string tag_name = blank_line_breaks(bounded_text(entry + 4, 10));
        const std::uint64_t page = le_bytes_to_uint(entry, 4);
        unsigned char tag[kBlockSize];
        if (!read_tag_header(file, page * kBlockSize, tag_name, full_path, tag)) return 0;
        generate_tag(tag_name);
        const bool unique = (tag[8] & 0x50) == 0x50 || le_bytes_to_uint(tag + 22, 2) != 0;
        std::string expression;
        if (!terminated_expression(tag + 24, kBlockSize - 24, tag_name, full_path, expression)) return 0;
        if (!staging.stage(base_name, tag_name, unique, expression)) return 0;
    }
    return staging.finish(base_name, database_name.c_str());
}

int cmx_read_tags(const char* full_path, const char* base_name) {
    BinFile file;
    unsigned char header[kBlockSize];
    if (!open_compound(file, full_path, header)) return 0;
    Staging staging;
    for (std::uint64_t k = 0;; ++k) {
        unsigned char entry[16];
        if (file.read_at(12 + 16 * k, entry, sizeof entry) < sizeof entry) {
            report_too_short(full_path);
            return 0;
        }
        const std::uint64_t offset = le_bytes_to_uint(entry, 4);
        if (offset == 0) break;
        const std::string tag_name = blank_line_breaks(bounded_text(entry + 4, 4));
        unsigned char tag[kBlockSize];
        if (!read_tag_header(file, offset, tag_name, full_path, tag)) return 0;
        generate_tag(tag_name);
        std::string expression;
        if (!terminated_expression(tag, kBlockSize, tag_name, full_path, expression)) return 0;
        const std::string joined = std::string(base_name ? base_name : "") + "_" + tag_name;
        if (!staging.stage(base_name, joined, false, expression)) return 0;
    }
    return staging.finish(base_name, nullptr);
}

int cdx_read_tags(const char* full_path, const char* base_name) {
    constexpr std::size_t kEntriesAt = 24;
    BinFile file;
    unsigned char header[kBlockSize];
    if (!open_compound(file, full_path, header)) return 0;
    if (!(header[14] & kFoxCompound)) {
        msg_printf("*** .CDX index '%s' but not compound, ignored.\n", full_path);
        return 0;
    }
    const std::uint64_t root = le_bytes_to_uint(header, 4);
    const std::size_t key_length = le_bytes_to_uint(header + 12, 2);
    if (!file.reachable(root)) {
        msg_printf("*** Could not get to the master block in '%s'.\n", full_path);
        return 0;
    }
    unsigned char node[kBlockSize];
    if (file.read_at(root, node, kBlockSize) < kBlockSize) {
        report_too_short(full_path);
        return 0;
    }
    if (node[0] != 3) {
        msg_printf("*** Unsupported master block type '%d' in '%s'.\n", node[0], full_path);
        return 0;
    }
    // The number of keys is a signed 16-bit count: none when it is 0 or less.
    const auto signed_count = static_cast<std::int16_t>(le_bytes_to_uint(node + 2, 2));
    const std::size_t key_count = signed_count > 0 ? static_cast<std::size_t>(signed_count) : 0;
    const unsigned dup_mask = node[18];
    const unsigned trail_mask = node[19];
    const unsigned record_bits = node[20];
    const unsigned dup_bits = node[21];
    const std::size_t entry_bytes = node[23];
    if (key_count > 0 && (key_length < 1 || key_length > kBlockSize - kEntriesAt)) {
        msg_printf("*** Bad key length %zu in '%s', file ignored.\n", key_length, full_path);
        return 0;
    }
    if (key_count > 0 && (entry_bytes < 1 || entry_bytes > 8 || record_bits < 1 || record_bits > 32 ||
                          record_bits + dup_bits > 8 * entry_bytes)) {
        msg_printf("*** Bad key entry layout in '%s', file ignored.\n", full_path);
        return 0;
    }

    Staging staging;
    // The key being rebuilt, kept at its full length: the positions past a key's own bytes hold
    // the blanks its trailing count stands for.
    std::string key(key_length, ' ');
    std::size_t entry = kEntriesAt;
    std::size_t data = kBlockSize;
    for (std::size_t k = 0; k < key_count; ++k) {
        if (entry + entry_bytes > data) {
            msg_printf("*** Pointers crossed in '%s', index processing stopped.\n", full_path);
            break;
        }
        std::uint64_t bits = 0;
        for (std::size_t b = entry_bytes; b-- > 0;) bits = (bits << 8) | node[entry + b];
        const std::uint64_t record = bits & ((std::uint64_t{1} << record_bits) - 1);
        const std::size_t dup = static_cast<std::size_t>((bits >> record_bits) & dup_mask);
        // The trailing count takes the bits above the duplicate count; none are left when those two
        // fill all 64 bits.
        const unsigned trail_shift = record_bits + dup_bits;
        const std::size_t trail = trail_shift < 64 ? static_cast<std::size_t>((bits >> trail_shift) & trail_mask) : 0;
        if (trail > key_length || dup > key_length - trail) {
            msg_printf("*** Bad key entry %zu in '%s', file ignored.\n", k + 1, full_path);
            return 0;
        }
        const std::size_t length = key_length - trail;
        const std::size_t fresh = length - dup;
        if (entry + entry_bytes + fresh > data) {
            msg_printf("*** Pointers crossed in '%s', index processing stopped.\n", full_path);
            break;
        }
        data -= fresh;
        std::memcpy(key.data() + dup, node + data, fresh);
        std::fill(key.begin() + static_cast<std::ptrdiff_t>(length), key.end(), ' ');
        const std::string tag_name =
            blank_line_breaks(bounded_text(reinterpret_cast<const unsigned char*>(key.data()), length));

        unsigned char tag[kBlockSize];
        if (!read_tag_header(file, record, tag_name, full_path, tag)) return 0;
        generate_tag(tag_name);
        const bool unique = (tag[14] & kFoxUnique) != 0;
        std::string expression;
        if (!foxpro_key_expression(file, record, tag, expression)) {
            report_too_short(full_path);
            return 0;
        }
        if (!staging.stage(base_name, tag_name, unique, expression)) return 0;
        entry += entry_bytes;
    }
    return staging.finish(base_name, nullptr);
}

}  // namespace kordax
