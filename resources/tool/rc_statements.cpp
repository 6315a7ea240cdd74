// The statement kinds of the resource compiler, one handler each. A new kind (ICON, CURSOR, ...)
// is one more handler entered in the table at the end.
#include "resources/tool/rc.h"
#include "resources/tool/rc_typed.h"

namespace rc {

namespace {

// Standard numbers of the resource types.
constexpr std::uint16_t kBitmap = 2;
constexpr std::uint16_t kRcData = 10;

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
