// The field pieces of the CIF file's domain (D) and field (F) records:
//     " #T <type>"             the Uniface type, from UN_DataType or the type table;
//     " #I <packing>"          the interface (packing) code, from the type table;
//     CR LF "- #S <items>"     the syntax: comma-separated items from the UN_ attributes and flags;
//     CR LF "- #L <items>"     the layout: display format and video attributes;
//     CR LF "- #04 if (...) #" the check trigger, Uniface proc lines from the range and value list.
// A domain and a column differ only in where their values come from and in a few separators of
// the trigger (a column's lines end " #", a domain's "#").
#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/gen/kit/settings_section.h"
#include "app/gen/kit/template_text.h"
#include "app/gen/kit/value_list.h"
#include "app/gen/uniface/unf_common.h"
#include "app/gen/uniface/uniface.h"
#include "framework/base/bytes.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"

using namespace unf;

namespace {

struct TypeRow {
    std::string_view prefix;
    int type_code;
    int interface_code;
};

// First match wins: a longer name stands before the shorter ones that begin it.
constexpr TypeRow kTypeRows[] = {
    {"BINARY", 1, 16},   {"BIT", 3, 1},          {"BYTE", 4, 3},       {"CHARACTER", 1, 11},
    {"CHAR", 1, 11},     {"C", 1, 11},           {"DATETIME", 10, 14}, {"DATE", 6, 14},
    {"DECIMAL", 4, 6},   {"DEC", 4, 6},          {"DOUBLE PRECISION", 5, 8}, {"FLOAT8", 5, 8},
    {"FLOAT4", 5, 7},    {"FLOAT", 5, 6},        {"IMAGE", 13, 17},    {"INTEGER4", 4, 5},
    {"INTEGER2", 4, 4},  {"INTEGER1", 4, 3},     {"INTEGER", 4, 2},    {"INT", 4, 2},
    {"LOGICAL", 3, 1},   {"LONG RAW", 2, 12},    {"LONG", 2, 12},      {"MONEY", 4, 10},
    {"NUMBER", 4, 9},    {"NUMERIC", 4, 9},      {"RAW", 12, 16},      {"REAL", 5, 7},
    {"SERIAL", 4, 4},    {"SMALL DATETIME", 10, 14}, {"SMALL MONEY", 4, 10}, {"SMALLFLOAT", 5, 6},
    {"SMALLINT", 4, 4},  {"TEXT(", 1, 13},       {"TEXT", 2, 19},      {"TIMESTAMP", 10, 14},
    {"TIME", 8, 15},     {"TINYINT", 4, 3},      {"VARBINARY", 2, 18}, {"VARCHAR2", 1, 13},
    {"VARCHAR", 1, 13},
};
static_assert(std::size(kTypeRows) == 41);
constexpr TypeRow kNoMatch{"", 14, 11};

// The prefix in the text, ASCII letters compared without case (as str_compare_n_nocase does).
bool begins_with_nocase(const char* text, std::string_view prefix) {
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;  // the text's end, a zero, differs from any letter
    }
    return true;
}

// The rows of each first letter stand together: where they begin and end, by letter.
struct LetterRows {
    std::uint8_t first[26] = {};
    std::uint8_t last[26] = {};
};
constexpr LetterRows kLetterRows = [] {
    LetterRows rows;
    for (std::size_t i = std::size(kTypeRows); i-- > 0;) {
        const int letter = kTypeRows[i].prefix[0] - 'A';
        if (rows.last[letter] == 0) rows.last[letter] = static_cast<std::uint8_t>(i + 1);
        rows.first[letter] = static_cast<std::uint8_t>(i);
    }
    return rows;
}();
constexpr bool letters_together() {
    for (std::size_t i = 0; i < std::size(kTypeRows); ++i) {
        const int letter = kTypeRows[i].prefix[0] - 'A';
        if (i < kLetterRows.first[letter] || i >= kLetterRows.last[letter]) return false;
    }
    return true;
}
static_assert(letters_together());

const TypeRow& type_row(const char* data_type) {
    if (data_type == nullptr) return kNoMatch;
    // Only the rows of the type's first letter can match.
    const char first = data_type[0] >= 'a' && data_type[0] <= 'z' ? static_cast<char>(data_type[0] - 'a' + 'A') : data_type[0];
    if (first < 'A' || first > 'Z') return kNoMatch;
    const int letter = first - 'A';
    for (std::size_t i = kLetterRows.first[letter]; i < kLetterRows.last[letter]; ++i)
        if (begins_with_nocase(data_type, kTypeRows[i].prefix)) return kTypeRows[i];
    return kNoMatch;
}

// The same search on a data type field, sixteen bytes at once: each row's prefix as two words
// and the masks of its bytes, the field's first sixteen bytes upper-cased together. The bytes
// after the type's end do not count: its zero differs from every letter of a longer prefix.
static_assert(std::endian::native == std::endian::little);
struct RowWords {
    std::uint64_t word[2] = {};
    std::uint64_t mask[2] = {};
};
constexpr std::size_t kPrefixMax = 16;
constexpr auto kRowWords = [] {
    std::array<RowWords, std::size(kTypeRows)> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string_view prefix = kTypeRows[r].prefix;
        for (std::size_t i = 0; i < prefix.size() && i < kPrefixMax; ++i) {
            rows[r].word[i / 8] |= std::uint64_t{static_cast<unsigned char>(prefix[i])} << (8 * (i % 8));
            rows[r].mask[i / 8] |= std::uint64_t{0xFF} << (8 * (i % 8));
        }
    }
    return rows;
}();
static_assert(std::ranges::all_of(kTypeRows, [](const TypeRow& row) { return row.prefix.size() <= kPrefixMax; }));


const TypeRow& type_row_of_field(const DataTypeText& data_type) {
    static_assert(sizeof data_type >= kPrefixMax);
    const char first = data_type[0] >= 'a' && data_type[0] <= 'z' ? static_cast<char>(data_type[0] - 'a' + 'A') : data_type[0];
    if (first < 'A' || first > 'Z') return kNoMatch;
    std::uint64_t text[2];
    std::memcpy(text, data_type, sizeof text);
    // ASCII a to z as A to Z, other bytes kept (as begins_with_nocase).
    text[0] = bytes::upper_ascii(text[0]);
    text[1] = bytes::upper_ascii(text[1]);
    const int letter = first - 'A';
    for (std::size_t i = kLetterRows.first[letter]; i < kLetterRows.last[letter]; ++i) {
        const RowWords& row = kRowWords[i];
        if ((((text[0] ^ row.word[0]) & row.mask[0]) | ((text[1] ^ row.word[1]) & row.mask[1])) == 0) return kTypeRows[i];
    }
    return kNoMatch;
}

constexpr std::string_view type_piece(int code) {
    switch (code) {
    case 2: return " #T SS";
    case 3: return " #T B";
    case 4: return " #T N";
    case 5: return " #T F";
    case 6: return " #T D";
    case 8: return " #T T";
    case 10: return " #T E";
    case 12: return " #T R";
    case 13: return " #T I";
    default: return " #T S";
    }
}

// The type pieces of the type codes, each in a block of eight bytes moved at once.
struct TypeBlock {
    char text[8] = {};
    std::size_t size = 0;
};
constexpr int kTypeCodes = 16;  // the type table's codes are below
constexpr auto kTypeBlocks = [] {
    std::array<TypeBlock, kTypeCodes> blocks{};
    for (int code = 0; code < kTypeCodes; ++code) {
        const std::string_view piece = type_piece(code);
        for (std::size_t i = 0; i < piece.size(); ++i) blocks[static_cast<std::size_t>(code)].text[i] = piece[i];
        blocks[static_cast<std::size_t>(code)].size = piece.size();
    }
    return blocks;
}();
static_assert(std::ranges::all_of(kTypeRows, [](const TypeRow& row) { return row.type_code < kTypeCodes; }));

void put_type_piece(CifOut& out, int code) {
    if (code < 0 || code >= kTypeCodes) [[unlikely]] {
        out.lit(type_piece(code));
        return;
    }
    const TypeBlock& block = kTypeBlocks[static_cast<std::size_t>(code)];
    std::memcpy(out.reserve(sizeof block.text), block.text, sizeof block.text);
    out.advance(block.size);
}

// A sized packing: the length, or the text for length 0.
[[gnu::always_inline]] inline void sized(CifOut& out, std::string_view head, std::int32_t length, std::string_view when_zero) {
    if (length != 0) out.lit(head).number(length);
    else out.lit(when_zero);
}

[[gnu::always_inline]] inline void put_interface_piece(CifOut& out, int code, std::int32_t length, std::int32_t precision) {
    const std::size_t at = out.begin();
    switch (code) {
    case 1: out.lit(" #I B1"); break;
    case 2:
    case 5: out.lit(" #I I4"); break;
    case 3: out.lit(" #I I1"); break;
    case 4: out.lit(" #I I2"); break;
    case 6: out.lit(" #I F"); break;
    case 7: out.lit(" #I F4"); break;
    case 8: out.lit(" #I F8"); break;
    case 9:
        // The stored length counts the digits; Uniface's counts the sign as well. A number with
        // neither length nor precision is packed at Uniface's own default size.
        if (precision != 0) out.lit(" #I N").number(static_cast<long>(length) + 1).text(".").number(precision);
        else sized(out, " #I N", length, " #I N");
        break;
    case 10: out.lit(" #I M2"); break;
    case 11: sized(out, " #I C", length, " #I C1"); break;
    case 13: sized(out, " #I VC", length, " #I VC1"); break;
    case 14: out.lit(" #I D"); break;
    case 15: out.lit(" #I T"); break;
    case 16: out.lit(" #I R*"); break;
    case 17: out.lit(" #I SR*"); break;
    case 18: sized(out, " #I VR", length, " #I VR*"); break;
    case 19: sized(out, " #I VC", length, " #I SC*"); break;
    default: out.lit(" #I C*"); break;
    }
    out.end(at);
}

// A TRUE/FALSE attribute's items: the one for TRUE, the one for FALSE (null: none).
struct FlagItem {
    Un name;
    const char* yes;
    const char* no;
};
constexpr FlagItem kDeleteFlags[] = {
    {Un::DeleteControl, "YDCC", "NDCC"},   {Un::DeleteLeadingControl, "DLC", nullptr},
    {Un::DeleteLeadingSpaces, "DLS", nullptr}, {Un::DeleteLeadingZeroes, "DLZ", nullptr},
    {Un::DeleteTextControl, "YDCX", "NDCX"}, {Un::DeleteTrailingControl, "DTC", nullptr},
};
constexpr FlagItem kEntryFlags[] = {
    {Un::ReplaceSpaces, "RCS", nullptr}, {Un::AllowedBold, "YBLD", "NBLD"},
    {Un::AllowedItalic, "YITA", "NITA"}, {Un::AllowedUnderline, "YUND", "NUND"},
};
constexpr FlagItem kVideoFlags[] = {
    {Un::CursorVideo, "NAV", nullptr}, {Un::VideoBlink, "BLI", "NBL"}, {Un::VideoBorderLines, "BOR", nullptr},
    {Un::VideoBright, "BRI", "NBR"},   {Un::VideoInverse, "INV", "NIN"}, {Un::VideoUnderline, "UND", "NUN"},
};

// Items joined by single commas, put in place after the head of their line; the line is dropped
// when no item came.
class ItemLine {
public:
    ItemLine(CifOut& out, std::string_view head) : out_(out), line_(out.begin()) {
        out_.lit("\r\n");
        piece_ = out_.begin();
        out_.lit(head);
        items_ = out_.begin();
    }
    ItemLine& add(std::string_view item) {
        if (out_.begin() != items_) out_.lit(",");
        out_.text(item);
        return *this;
    }
    // An item of the writer's own (clean).
    [[gnu::always_inline]] void add_lit(std::string_view item) {
        if (out_.begin() != items_) out_.lit(",");
        out_.lit(item);
    }
    // An item made of a head, a text and a tail, as "MOD(" value ")".
    void add(std::string_view head, std::string_view text, std::string_view tail) { add(head).text(text).text(tail); }
    // The item for TRUE or the one for FALSE, nothing otherwise.
    void add_flag(Flag f, const char* yes, const char* no) {
        if (f == Flag::yes && yes != nullptr) add(yes);
        if (f == Flag::no && no != nullptr) add(no);
    }
    // The items of the flags, in their order.
    void add_flags(std::int32_t cls, const PdmObject* o, std::span<const FlagItem> flags) {
        for (const FlagItem& item : flags) add_flag(flag(cls, item.name, o), item.yes, item.no);
    }
    void finish() {
        if (out_.begin() == items_) out_.drop_from(line_);
        else out_.end(piece_);
    }

private:
    ItemLine& text(std::string_view part) {
        out_.text(part);
        return *this;
    }
    CifOut& out_;
    std::size_t line_;   // where the line end before the line goes
    std::size_t piece_;  // where the piece of the line begins
    std::size_t items_;  // where the first item goes
};

// The text passed through the template expansion, which may read the run's variables.
std::string expanded(const std::string& text) {
    store_vars();
    return gen::expand(text).value_or("");
}

// The message setting of the key, expanded; its default is the string resource.
std::string message(const char* key, UINT default_id) {
    constexpr int kMessageMax = 274;
    char text[kMessageMax + 1] = {};
    const std::string fallback = resource(default_id);
    settings_section_get_string("Uniface", key, text, sizeof text, fallback.c_str());
    return expanded(text);
}

constexpr UINT IDS_PROMPT = 17062;  // "  $prompt = $fieldname "

// The pieces of a field record, written into the record itself and by the gen_unf_write_*
// functions.
[[gnu::always_inline]] inline void type_into(CifOut& out, const Field& f, const TypeCodes& codes) {
    if (any_attr(f.class_id())) {
        if (const auto own = attr(f.class_id(), Un::DataType, f.object())) {
            const std::size_t at = out.begin();
            out.text(" #T ").text(*own).end(at);
            return;
        }
    }
    put_type_piece(out, codes.type);
}

[[gnu::always_inline]] inline void interface_into(CifOut& out, const Field& f, const TypeCodes& codes) {
    const PdmDataType& t = f.type();
    put_interface_piece(out, codes.interface, t.length, t.precision);
}

[[gnu::always_inline]] inline void syntax_into(CifOut& out, const Field& f) {
    const std::int32_t cls = f.class_id();
    const PdmObject* o = f.object();
    const PdmDataType& t = f.type();
    set_run_var(Var::Format, t.format);
    // Most models give none of the attributes: their lookups are skipped as a whole.
    const bool own = any_attr(cls);
    ItemLine items(out, "- #S ");
    std::optional<std::string> prompt;
    if (own) prompt = attr(cls, Un::DisplayEditPrompt, o);
    if (prompt) items.add(*prompt);
    else if (t.no_modify) items.add_lit("NED");
    if (own) {
        items.add_flag(flag(cls, Un::AutoJump, o), "JMP", nullptr);
        if (const auto entry = attr(cls, Un::EntryFormat, o)) items.add("ENT(", expanded(*entry), ")");
        const auto min = attr(cls, Un::FieldLengthMin, o);
        const auto max = attr(cls, Un::FieldLengthMax, o);
        if (min || max)
            items.add("LEN(" + min.value_or("0") + "-" + max.value_or(std::to_string(t.length)) + ")");
        items.add_flag(flag(cls, Un::Overstrike, o), "OVS", nullptr);
    }
    // Looked up in the domains' class: a column gets the domains' default.
    if (any_attr(PDM_CLASS_DOMAIN)) {
        if (const auto pro = attr(PDM_CLASS_DOMAIN, Un::EntryFormat, o)) items.add("PRO(", expanded(*pro), ")");
    }
    if (f.column != nullptr && f.column->mandatory) items.add_lit("MAN");
    if (own) {
        items.add_flags(cls, o, kDeleteFlags);
    }
    if (t.lower) items.add_lit("LOW");
    else if (t.upper) items.add_lit("UPC");
    if (own) {
        items.add_flag(flag(cls, Un::BracketMatchCheck, o), "BRM", nullptr);
        if (const auto allowed = attr(cls, Un::CharactersAllowed, o)) items.add(*allowed);
        if (const auto modulo = attr(cls, Un::CheckDigitModulo, o)) items.add("MOD(", *modulo, ")");
        items.add_flags(cls, o, kEntryFlags);
    }
    items.finish();
}

[[gnu::always_inline]] inline void layout_into(CifOut& out, const Field& f) {
    const std::int32_t cls = f.class_id();
    const PdmObject* o = f.object();
    const bool own = any_attr(cls);
    // Most fields have neither a format nor attributes: no line to begin and drop.
    if (f.type().format[0] == '\0' && !own) return;
    ItemLine items(out, "- #L ");
    if (f.type().format[0] != '\0') items.add("DIS(", f.type().format, ")");
    if (own) {
        if (const auto alignment = attr(cls, Un::Alignment, o)) items.add(*alignment);
        items.add_flags(cls, o, kVideoFlags);
    }
    items.finish();
}

}  // namespace

namespace unf {

TypeCodes type_codes(const DataTypeText& data_type) {
    const TypeRow& row = type_row_of_field(data_type);
    return {row.type_code, row.interface_code};
}

}  // namespace unf

int gen_unf_type_code(const char* data_type) { return type_row(data_type).type_code; }

int gen_unf_interface_code(const char* data_type) { return type_row(data_type).interface_code; }

namespace unf {

void put_type(CifOut& out, const Field& f, const TypeCodes& codes) { type_into(out, f, codes); }
void put_interface(CifOut& out, const Field& f, const TypeCodes& codes) { interface_into(out, f, codes); }
void put_syntax(CifOut& out, const Field& f) { syntax_into(out, f); }
void put_layout(CifOut& out, const Field& f) { layout_into(out, f); }

void put_field_pieces(CifOut& out, const Field& f, const TypeCodes& codes) {
    // Most models give the fields none of the attributes: no lookups to make.
    if (!any_attr(f.class_id())) {
        out.lit(" #D Y");
        type_into(out, f, codes);
        interface_into(out, f, codes);
        syntax_into(out, f);
        layout_into(out, f);
        return;
    }
    const std::optional<std::string> in_database = attr(f.class_id(), Un::InDatabase, f.object());
    const std::optional<std::string> packing = attr(f.class_id(), Un::FieldDataPacking, f.object());
    if (in_database) {
        const std::size_t at = out.begin();
        out.text(" #D ").text(*in_database).end(at);
    } else {
        out.lit(" #D Y");
    }
    type_into(out, f, codes);
    if (packing) {
        const std::size_t at = out.begin();
        out.text(" #I ").text(*packing).end(at);
    } else {
        interface_into(out, f, codes);
    }
    syntax_into(out, f);
    layout_into(out, f);
}

void put_checks_of(CifOut& out, const Field& f) {
    const PdmDataType& t = f.type();
    // A value list without a single value makes no condition: an empty "if (" would not compile.
    const std::string low = t.low_value;
    const std::string high = t.high_value;
    const std::vector<gen::ValueEntry> values = gen::value_entries(t.values);
    if (low.empty() && high.empty() && values.empty()) return;
    const std::string name = f.object()->code;
    const char* end = f.column != nullptr ? " #" : "#";

    out.eol() << "-" << " #04 ";
    gen::set_var("@COLNLVAL", low);
    gen::set_var("ColumnMin", low);
    gen::set_var("@COLNHVAL", high);
    gen::set_var("ColumnMax", high);
    const bool range = !low.empty() || !high.empty();
    if (range) {
        std::string condition = "if (";
        if (!low.empty()) condition += "(" + name + " < \"" + low + "\")";
        if (!low.empty() && !high.empty()) condition += " | ";
        if (!high.empty()) condition += " (" + name + " > \"" + high + "\") ";
        out << condition + ") #";
        out.eol();
        const char* key = !high.empty() ? (!low.empty() ? "Message1" : "Message3") : "Message2";
        const UINT id = !high.empty() ? (!low.empty() ? 17081 : 17083) : 17082;
        out << "   " + message(key, id) + " #";
        out.eol() << resource(IDS_PROMPT) + end;
        out.eol() << "endif";
    }
    if (!values.empty()) {
        if (range) {
            out << end;
            out.eol();
        }
        out << "if (";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) out.eol() << "- & ";
            out << "(" + name + " != \"" + values[i].value + "\") ";
        }
        out << (f.column != nullptr ? ") #" : ")#");
        out.eol() << "   " + message("Message4", 17084) + " #";
        out.eol() << resource(IDS_PROMPT) + end;
        out.eol() << "endif";
    }
}

}  // namespace unf

namespace {

// Writes one piece of the column, or of the domain when the column is null, into the stream.
template <typename Put>
int write_piece(Stream* cif, PdmColumn* column, PdmDomain* domain, Put put) {
    const Field f{column, domain};
    if (!f.valid()) return 0;
    CifOut out(cif);
    put(out, f);
    return out.flush() ? 1 : 0;
}

}  // namespace

int gen_unf_write_type(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    return write_piece(cif, column, domain, [](CifOut& out, const Field& f) { put_type(out, f, type_codes(f.type().data_type)); });
}

int gen_unf_write_interface(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    return write_piece(cif, column, domain,
                       [](CifOut& out, const Field& f) { put_interface(out, f, type_codes(f.type().data_type)); });
}

int gen_unf_write_syntax(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    return write_piece(cif, column, domain, put_syntax);
}

int gen_unf_write_layout(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    return write_piece(cif, column, domain, put_layout);
}

int gen_unf_write_checks(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    return write_piece(cif, column, domain, put_checks);
}
