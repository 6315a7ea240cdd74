// The field pieces of the CIF file's domain (D) and field (F) records:
//     " #T <type>"             the Uniface type, from UN_DataType or the type table;
//     " #I <packing>"          the interface (packing) code, from the type table;
//     CR LF "- #S <items>"     the syntax: comma-separated items from the UN_ attributes and flags;
//     CR LF "- #L <items>"     the layout: display format and video attributes;
//     CR LF "- #04 if (...) #" the check trigger, Uniface proc lines from the range and value list.
// A domain and a column differ only in where their values come from and in a few separators of
// the trigger (a column's lines end " #", a domain's "#").
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/gen/progress/prg_common.h"
#include "app/gen/uniface/unf_common.h"
#include "app/gen/uniface/uniface.h"
#include "app/genshared.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"

namespace unf {

CifOut& CifOut::operator<<(const std::string& piece) {
    if (!ok_) return *this;
    // As the line writer takes a text: up to its end, at most a line's characters.
    const std::size_t length = std::min(std::strlen(piece.c_str()), static_cast<std::size_t>(STREAM_LINE_MAX));
    const std::size_t at = line_.size();
    line_.append(piece, 0, length);
    for (std::size_t i = at; i < line_.size(); ++i)
        if (line_[i] == '\r' || line_[i] == '\n') line_[i] = ' ';
    return *this;
}

CifOut& CifOut::eol() {
    if (ok_) line_ += "\r\n";
    flush();
    return *this;
}

bool CifOut::flush() {
    if (ok_ && !line_.empty()) ok_ = stream_write_bytes(stream_, line_.data(), line_.size()) != 0;
    line_.clear();
    return ok_;
}

namespace {

// The attributes' names, in the order of Un.
constexpr const char* kUnNames[] = {
    "UN_InDatabase", "UN_FieldDataPacking", "UN_DBMS", "UN_NumberOfOccMax", "UN_NumberOfOccMin", "UN_Update",
    "UN_FixedLengthOfOccurence", "UN_EntityFixedLength", "UN_DataType", "UN_DisplayEditPrompt", "UN_AutoJump",
    "UN_EntryFormat", "UN_FieldLengthMin", "UN_FieldLengthMax", "UN_Overstrike", "UN_DeleteControl",
    "UN_DeleteLeadingControl", "UN_DeleteLeadingSpaces", "UN_DeleteLeadingZeroes", "UN_DeleteTextControl",
    "UN_DeleteTrailingControl", "UN_BracketMatchCheck", "UN_CharactersAllowed", "UN_CheckDigitModulo",
    "UN_ReplaceSpaces", "UN_AllowedBold", "UN_AllowedItalic", "UN_AllowedUnderline", "UN_Alignment",
    "UN_CursorVideo", "UN_VideoBlink", "UN_VideoBorderLines", "UN_VideoBright", "UN_VideoInverse",
    "UN_VideoUnderline",
};
static_assert(std::size(kUnNames) == static_cast<std::size_t>(Un::count));

const char* name_of(Un name) { return kUnNames[static_cast<int>(name)]; }

}  // namespace

Lookups::Lookups(const PdmModel* model) : attrs_(model) {
    constexpr std::int32_t kClassOfRow[kClasses] = {PDM_CLASS_TABLE, PDM_CLASS_COLUMN, PDM_CLASS_DOMAIN};
    for (int row = 0; row < kClasses; ++row)
        for (int n = 0; n < static_cast<int>(Un::count); ++n)
            handles_[row][n] = &attrs_.attribute(kClassOfRow[row], kUnNames[n]);
    current_ = this;
}

Lookups::~Lookups() { current_ = nullptr; }

std::optional<std::string> Lookups::other_class(std::int32_t class_id, Un name, const PdmObject* object) const {
    return attrs_.get(class_id, name_of(name), object, true);
}

const std::string& Lookups::resource(UINT id) {
    auto found = templates_.find(id);
    if (found == templates_.end()) {
        const MemPtr<> text(res_load_string(id));
        found = templates_.try_emplace(id, text ? text.get() : "").first;
    }
    if (!found->second.expand(expansion_)) expansion_ = found->second.text();
    return expansion_;
}

std::optional<std::string> attr_outside_run(std::int32_t class_id, Un name, const PdmObject* object) {
    return prg::xattr(class_id, name_of(name), object);
}

Flag flag(std::int32_t class_id, Un name, const PdmObject* object) {
    const std::optional<std::string> value = attr(class_id, name, object);
    if (!value) return Flag::none;
    if (*value == "TRUE") return Flag::yes;
    if (*value == "FALSE") return Flag::no;
    return Flag::none;
}

std::string resource(UINT id) {
    if (Lookups* run = Lookups::current()) return run->resource(id);
    return prg::res_expanded(id);
}

}  // namespace unf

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

const TypeRow& type_row(const char* data_type) {
    if (data_type == nullptr) return kNoMatch;
    // Most rows differ in their first letter: that one comparison skips them.
    const char first = data_type[0] >= 'a' && data_type[0] <= 'z' ? static_cast<char>(data_type[0] - 'a' + 'A') : data_type[0];
    for (const TypeRow& row : kTypeRows)
        if (row.prefix[0] == first && str_compare_n_nocase(data_type, row.prefix.data(), static_cast<int>(row.prefix.size())) == 0) return row;
    return kNoMatch;
}

std::string type_piece(int code) {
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

// A sized packing: the length, or the text for length 0.
std::string sized(const char* head, std::int32_t length, const char* when_zero) {
    return length != 0 ? head + std::to_string(length) : std::string(when_zero);
}

std::string interface_piece(int code, std::int32_t length, std::int32_t precision) {
    switch (code) {
    case 1: return " #I B1";
    case 2:
    case 5: return " #I I4";
    case 3: return " #I I1";
    case 4: return " #I I2";
    case 6: return " #I F";
    case 7: return " #I F4";
    case 8: return " #I F8";
    case 9:
        // The stored length counts the digits; Uniface's counts the sign as well. A number with
        // neither length nor precision is packed at Uniface's own default size.
        if (precision != 0) return " #I N" + std::to_string(length + 1) + "." + std::to_string(precision);
        return length != 0 ? " #I N" + std::to_string(length) : " #I N";
    case 10: return " #I M2";
    case 11: return sized(" #I C", length, " #I C1");
    case 13: return sized(" #I VC", length, " #I VC1");
    case 14: return " #I D";
    case 15: return " #I T";
    case 16: return " #I R*";
    case 17: return " #I SR*";
    case 18: return sized(" #I VR", length, " #I VR*");
    case 19: return sized(" #I VC", length, " #I SC*");
    default: return " #I C*";
    }
}

// Items joined by single commas.
class ItemList {
public:
    void add(const std::string& item) {
        if (!text_.empty()) text_ += ',';
        text_ += item;
    }
    // The item for TRUE or the one for FALSE, nothing otherwise.
    void add_flag(Flag f, const char* yes, const char* no) {
        if (f == Flag::yes && yes != nullptr) add(yes);
        if (f == Flag::no && no != nullptr) add(no);
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

std::string expanded(const std::string& text) { return prg::expand(text).value_or(""); }

// The message setting of the key, expanded; its default is the string resource.
std::string message(const char* key, UINT default_id) {
    constexpr int kMessageMax = 274;
    char text[kMessageMax + 1] = {};
    const std::string fallback = resource(default_id);
    settings_section_get_string("Uniface", key, text, sizeof text, fallback.c_str());
    return expanded(text);
}

constexpr UINT IDS_PROMPT = 17062;  // "  $prompt = $fieldname "

}  // namespace

int gen_unf_type_code(const char* data_type) { return type_row(data_type).type_code; }

int gen_unf_interface_code(const char* data_type) { return type_row(data_type).interface_code; }

int gen_unf_write_type(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    const Field f{column, domain};
    if (!f.valid()) return 0;
    CifOut out(cif);
    if (const auto own = attr(f.class_id(), Un::DataType, f.object())) out << " #T " + *own;
    else out << type_piece(gen_unf_type_code(f.type().data_type));
    return out.flush() ? 1 : 0;
}

int gen_unf_write_interface(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    const Field f{column, domain};
    if (!f.valid()) return 0;
    const PdmDataType& t = f.type();
    CifOut out(cif);
    out << interface_piece(gen_unf_interface_code(t.data_type), t.length, t.precision);
    return out.flush() ? 1 : 0;
}

int gen_unf_write_syntax(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    const Field f{column, domain};
    if (!f.valid()) return 0;
    const std::int32_t cls = f.class_id();
    const PdmObject* o = f.object();
    const PdmDataType& t = f.type();
    prg::set_var("Format", t.format);
    ItemList items;
    if (const auto prompt = attr(cls, Un::DisplayEditPrompt, o)) items.add(*prompt);
    else if (t.no_modify) items.add("NED");
    items.add_flag(flag(cls, Un::AutoJump, o), "JMP", nullptr);
    if (const auto entry = attr(cls, Un::EntryFormat, o)) items.add("ENT(" + expanded(*entry) + ")");
    const auto min = attr(cls, Un::FieldLengthMin, o);
    const auto max = attr(cls, Un::FieldLengthMax, o);
    if (min || max)
        items.add("LEN(" + min.value_or("0") + "-" + max.value_or(std::to_string(t.length)) + ")");
    items.add_flag(flag(cls, Un::Overstrike, o), "OVS", nullptr);
    // Looked up in the domains' class: a column gets the domains' default.
    if (const auto pro = attr(PDM_CLASS_DOMAIN, Un::EntryFormat, o)) items.add("PRO(" + expanded(*pro) + ")");
    if (column != nullptr && column->mandatory) items.add("MAN");
    items.add_flag(flag(cls, Un::DeleteControl, o), "YDCC", "NDCC");
    items.add_flag(flag(cls, Un::DeleteLeadingControl, o), "DLC", nullptr);
    items.add_flag(flag(cls, Un::DeleteLeadingSpaces, o), "DLS", nullptr);
    items.add_flag(flag(cls, Un::DeleteLeadingZeroes, o), "DLZ", nullptr);
    items.add_flag(flag(cls, Un::DeleteTextControl, o), "YDCX", "NDCX");
    items.add_flag(flag(cls, Un::DeleteTrailingControl, o), "DTC", nullptr);
    if (t.lower) items.add("LOW");
    else if (t.upper) items.add("UPC");
    items.add_flag(flag(cls, Un::BracketMatchCheck, o), "BRM", nullptr);
    if (const auto allowed = attr(cls, Un::CharactersAllowed, o)) items.add(*allowed);
    if (const auto modulo = attr(cls, Un::CheckDigitModulo, o)) items.add("MOD(" + *modulo + ")");
    items.add_flag(flag(cls, Un::ReplaceSpaces, o), "RCS", nullptr);
    items.add_flag(flag(cls, Un::AllowedBold, o), "YBLD", "NBLD");
    items.add_flag(flag(cls, Un::AllowedItalic, o), "YITA", "NITA");
    items.add_flag(flag(cls, Un::AllowedUnderline, o), "YUND", "NUND");
    if (items.text().empty()) return 1;
    CifOut out(cif);
    out.eol() << "- #S " + items.text();
    return out.flush() ? 1 : 0;
}

int gen_unf_write_layout(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    const Field f{column, domain};
    if (!f.valid()) return 0;
    const std::int32_t cls = f.class_id();
    const PdmObject* o = f.object();
    ItemList items;
    if (f.type().format[0] != '\0') items.add(std::string("DIS(") + f.type().format + ")");
    if (const auto alignment = attr(cls, Un::Alignment, o)) items.add(*alignment);
    items.add_flag(flag(cls, Un::CursorVideo, o), "NAV", nullptr);
    items.add_flag(flag(cls, Un::VideoBlink, o), "BLI", "NBL");
    items.add_flag(flag(cls, Un::VideoBorderLines, o), "BOR", nullptr);
    items.add_flag(flag(cls, Un::VideoBright, o), "BRI", "NBR");
    items.add_flag(flag(cls, Un::VideoInverse, o), "INV", "NIN");
    items.add_flag(flag(cls, Un::VideoUnderline, o), "UND", "NUN");
    if (items.text().empty()) return 1;
    CifOut out(cif);
    out.eol() << "- #L " + items.text();
    return out.flush() ? 1 : 0;
}

int gen_unf_write_checks(HWND, Stream* cif, const UnifaceOptions*, PdmColumn* column, PdmDomain* domain) {
    const Field f{column, domain};
    if (!f.valid()) return 0;
    const PdmDataType& t = f.type();
    const std::string low = t.low_value;
    const std::string high = t.high_value;
    // A value list without a single value makes no condition: an empty "if (" would not compile.
    const std::vector<prg::ValueEntry> values = prg::value_entries(t.values);
    if (low.empty() && high.empty() && values.empty()) return 1;
    const std::string name = f.object()->code;
    const char* end = column != nullptr ? " #" : "#";

    CifOut out(cif);
    out.eol() << "-" << " #04 ";
    prg::set_var("@COLNLVAL", low);
    prg::set_var("ColumnMin", low);
    prg::set_var("@COLNHVAL", high);
    prg::set_var("ColumnMax", high);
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
        out << (column != nullptr ? ") #" : ")#");
        out.eol() << "   " + message("Message4", 17084) + " #";
        out.eol() << resource(IDS_PROMPT) + end;
        out.eol() << "endif";
    }
    return out.flush() ? 1 : 0;
}
