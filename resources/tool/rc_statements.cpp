// The statement kinds of the resource compiler, one handler each. A new kind (CURSOR, ...) is one
// more handler entered in the table at the end.
#include "resources/tool/rc.h"
#include "resources/tool/rc_typed.h"

#include <algorithm>

namespace rc {

namespace {

// Standard numbers of the resource types.
constexpr std::uint16_t kBitmap = 2;
constexpr std::uint16_t kIcon = 3;
constexpr std::uint16_t kRcData = 10;
constexpr std::uint16_t kGroupIcon = 14;

// .ico files: a 6-byte directory (0, type 1, count) and a 16-byte entry per image (width,
// height, colours, reserved, planes, bits per pixel, size 4 bytes, offset 4 bytes). An icon
// group resource is the same directory with 14-byte entries whose last field, in place of the
// offset, is the 16-bit number of the image's RT_ICON resource.
constexpr std::size_t kIcoHeader = 6;
constexpr std::size_t kIcoEntry = 16;
constexpr std::size_t kGroupEntryFields = 12;  // the entry fields up to the size, copied as they are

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

// name ICON "file.ico": every image of the file becomes an RT_ICON resource numbered after the
// icons defined so far, and the name an RT_GROUP_ICON directory of them, as programs load icons.
void icon(Parser& p, const ResourceId& name, int line) {
    const int file_line = p.line();
    const std::vector<std::uint8_t> bytes = p.raw_data();
    const auto not_ico = [&] { p.fail_at(file_line, "not an .ico file"); };
    if (bytes.size() < kIcoHeader || le(bytes, 0, 2) != 0 || le(bytes, 2, 2) != 1) not_ico();
    const std::size_t count = le(bytes, 4, 2);
    if (count == 0 || bytes.size() < kIcoHeader + count * kIcoEntry) not_ico();
    std::uint32_t next = 1;
    for (const Resource& r : p.out().resources)
        if (r.type == ResourceId::of(kIcon) && !r.name.is_name) next = std::max<std::uint32_t>(next, r.name.number + 1u);
    if (next + count > 0x10000) p.fail_at(file_line, "too many icon images");
    std::vector<std::uint8_t> group(bytes.begin(), bytes.begin() + kIcoHeader);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kIcoHeader + i * kIcoEntry;
        const std::size_t size = le(bytes, entry + 8, 4), offset = le(bytes, entry + 12, 4);
        if (size == 0 || offset > bytes.size() || size > bytes.size() - offset) not_ico();
        const auto id = static_cast<std::uint16_t>(next + i);
        add_resource(p, ResourceId::of(kIcon), ResourceId::of(id),
                     std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)),
                     line);
        group.insert(group.end(), bytes.begin() + static_cast<std::ptrdiff_t>(entry),
                     bytes.begin() + static_cast<std::ptrdiff_t>(entry + kGroupEntryFields));
        group.push_back(static_cast<std::uint8_t>(id));
        group.push_back(static_cast<std::uint8_t>(id >> 8));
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
