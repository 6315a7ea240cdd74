// The statement kinds of the resource compiler, one handler each. A new kind is one more handler
// entered in the table at the end.
#include "resources/tool/rc.h"
#include "resources/tool/rc_typed.h"

#include <algorithm>

namespace rc {

namespace {

// Standard numbers of the resource types.
constexpr std::uint16_t kCursor = 1;
constexpr std::uint16_t kBitmap = 2;
constexpr std::uint16_t kIcon = 3;
constexpr std::uint16_t kRcData = 10;
constexpr std::uint16_t kGroupCursor = 12;
constexpr std::uint16_t kGroupIcon = 14;

// .ico files: a 6-byte directory (0, type 1, count) and a 16-byte entry per image (width,
// height, colours, reserved, planes, bits per pixel, size 4 bytes, offset 4 bytes). An icon
// group resource is the same directory with 14-byte entries whose last field, in place of the
// offset, is the 16-bit number of the image's RT_ICON resource.
constexpr std::size_t kIcoHeader = 6;
constexpr std::size_t kIcoEntry = 16;
constexpr std::size_t kGroupEntryFields = 12;  // the entry fields up to the size, copied as they are

// .cur files: the same directory with type 2, whose entries hold the hot spot where an icon's hold
// its planes and bits. A cursor image resource is the hot spot (two 16-bit words) followed by the
// image; a cursor group entry is width and height (twice the image's, counting its mask) as 16-bit
// words, planes, bits, the resource's size (32-bit) and the 16-bit number of its RT_CURSOR.
constexpr std::uint16_t kCursorFileType = 2;
constexpr std::size_t kHotspotBytes = 4;
constexpr std::size_t kDibBitCount = 14;  // offset of the bits per pixel in the image's DIB header

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

// STRINGTABLE BEGIN id, "text" ... END
void string_table(Parser& p) {
    p.expect_begin();
    while (!p.accept_end()) {
        if (p.at_end()) p.fail("END of the STRINGTABLE expected");
        int line = p.line();
        std::uint16_t id = p.word_number();
        p.accept_punct(",");
        std::string text = p.text();
        auto [it, added] = p.out().strings.emplace(id, std::move(text));
        if (!added) p.fail_at(line, "string " + std::to_string(id) + " is defined twice");
    }
}

// name BITMAP "file.bmp": the file without its 14-byte file header, as programs load bitmaps.
void bitmap(Parser& p, const ResourceId& name, int line) {
    int file_line = p.line();
    std::vector<std::uint8_t> bytes = p.raw_data();
    if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M') p.fail_at(file_line, "not a .BMP file");
    bytes.erase(bytes.begin(), bytes.begin() + 14);
    add_resource(p, ResourceId::of(kBitmap), name, std::move(bytes), line);
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The first free number of the images of a type (icons and cursors are numbered after those
// defined so far), refused when count more would not fit 16 bits.
std::uint32_t next_image_number(Parser& p, std::uint16_t type, std::size_t count, int line) {
    std::uint32_t next = 1;
    for (const Resource& r : p.out().resources)
        if (r.type == ResourceId::of(type) && !r.name.is_name) next = std::max<std::uint32_t>(next, r.name.number + 1u);
    if (next + count > 0x10000) p.fail_at(line, "too many images");
    return next;
}

// The directory entries of an .ico or .cur file, checked: count and each image inside the file.
std::size_t image_directory(Parser& p, const std::vector<std::uint8_t>& bytes, std::uint32_t file_type, int line,
                            const char* what) {
    const auto bad = [&] { p.fail_at(line, what); };
    if (bytes.size() < kIcoHeader || le(bytes, 0, 2) != 0 || le(bytes, 2, 2) != file_type) bad();
    const std::size_t count = le(bytes, 4, 2);
    if (count == 0 || bytes.size() < kIcoHeader + count * kIcoEntry) bad();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kIcoHeader + i * kIcoEntry;
        const std::size_t size = le(bytes, entry + 8, 4), offset = le(bytes, entry + 12, 4);
        if (size == 0 || offset > bytes.size() || size > bytes.size() - offset) bad();
    }
    return count;
}

// name CURSOR "file.cur": every image of the file becomes an RT_CURSOR resource (its hot spot
// first) numbered after the cursors defined so far, and the name an RT_GROUP_CURSOR directory.
void cursor(Parser& p, const ResourceId& name, int line) {
    const int file_line = p.line();
    const std::vector<std::uint8_t> bytes = p.raw_data();
    const std::size_t count = image_directory(p, bytes, kCursorFileType, file_line, "not a .cur file");
    const std::uint32_t next = next_image_number(p, kCursor, count, file_line);
    std::vector<std::uint8_t> group;
    put16(group, 0);
    put16(group, kCursorFileType);
    put16(group, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kIcoHeader + i * kIcoEntry;
        const std::size_t size = le(bytes, entry + 8, 4), offset = le(bytes, entry + 12, 4);
        const auto id = static_cast<std::uint16_t>(next + i);
        std::vector<std::uint8_t> image(bytes.begin() + static_cast<std::ptrdiff_t>(entry + 4),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(entry + 4 + kHotspotBytes));
        image.insert(image.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
        const std::uint32_t width = bytes[entry] ? bytes[entry] : 256, height = bytes[entry + 1] ? bytes[entry + 1] : 256;
        const std::uint32_t bits = size >= kDibBitCount + 2 ? le(bytes, offset + kDibBitCount, 2) : 1;
        put16(group, width);
        put16(group, height * 2);
        put16(group, 1);
        put16(group, bits);
        put32(group, static_cast<std::uint32_t>(image.size()));
        put16(group, id);
        add_resource(p, ResourceId::of(kCursor), ResourceId::of(id), std::move(image), line);
    }
    add_resource(p, ResourceId::of(kGroupCursor), name, std::move(group), line);
}

// name ICON "file.ico": every image of the file becomes an RT_ICON resource numbered after the
// icons defined so far, and the name an RT_GROUP_ICON directory of them, as programs load icons.
void icon(Parser& p, const ResourceId& name, int line) {
    const int file_line = p.line();
    const std::vector<std::uint8_t> bytes = p.raw_data();
    const std::size_t count = image_directory(p, bytes, 1, file_line, "not an .ico file");
    const std::uint32_t next = next_image_number(p, kIcon, count, file_line);
    std::vector<std::uint8_t> group(bytes.begin(), bytes.begin() + kIcoHeader);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kIcoHeader + i * kIcoEntry;
        const std::size_t size = le(bytes, entry + 8, 4), offset = le(bytes, entry + 12, 4);
        const auto id = static_cast<std::uint16_t>(next + i);
        add_resource(p, ResourceId::of(kIcon), ResourceId::of(id),
                     std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)),
                     line);
        group.insert(group.end(), bytes.begin() + static_cast<std::ptrdiff_t>(entry),
                     bytes.begin() + static_cast<std::ptrdiff_t>(entry + kGroupEntryFields));
        put16(group, id);
    }
    add_resource(p, ResourceId::of(kGroupIcon), name, std::move(group), line);
}

// name RCDATA data: raw bytes.
void rcdata(Parser& p, const ResourceId& name, int line) {
    add_resource(p, ResourceId::of(kRcData), name, p.raw_data(), line);
}

}  // namespace

const StatementTable& statements() {
    static const StatementTable table{
        {
            {"STRINGTABLE", string_table},
        },
        {
            {"BITMAP", bitmap},
            {"CURSOR", cursor},
            {"ICON", icon},
            {"RCDATA", rcdata},
            {"DIALOG", dialog_statement},
            {"DIALOGEX", dialogex_statement},
            {"MENU", menu_statement},
            {"ACCELERATORS", accelerators_statement},
        },
    };
    return table;
}

}  // namespace rc
