// NS-Access control definitions: one line per domain or column whose NS_Control names a known
// control kind,
//
//   {TYPEDEF|COLUMN} <NS code> EXTERNAL UI.<UI target> <code> ['<name>' '<name>' ]'<kind text><font>'
//
// where the kind text lists the control's geometry, colours and flags from the object's other NS_
// attributes, each with its default, and the font part is FONT "<face>" <size> and its styles.
// The line is CP850, CR LF at its end, written piece by piece (each piece cut at 252 characters).
#include <optional>
#include <string>
#include <vector>

#include "app/gen/nsaccess/nsaccess.h"
#include "app/gen/kit/line_writer.h"
#include "app/gen/kit/run_model.h"
#include "app/pdmodel/pdmodel.h"
#include "model/xattr.h"

namespace {

class Attributes {
public:
    Attributes(const GenRunModel& run, std::int32_t class_id, const PdmObject* object)
        : run_(run), class_id_(class_id), object_(object) {}
    // The object's value or the attribute's default; constants replaced by their values when
    // mapped.
    std::optional<std::string> operator()(const char* name, bool mapped = true) const {
        // Most models define few of the NS_ attributes that every object is asked for: the run
        // answers those at once.
        return mapped ? run_.xattr(class_id_, name, object_) : run_.xattr_stored(class_id_, name, object_);
    }
    std::string or_default(const char* name, const char* def, bool mapped = true) const {
        return (*this)(name, mapped).value_or(def);
    }
    bool is_true(const char* name, bool mapped = true) const { return (*this)(name, mapped) == "TRUE"; }

private:
    const GenRunModel& run_;
    std::int32_t class_id_;
    const PdmObject* object_;
};

using Pieces = std::vector<std::string>;

void colours(Pieces& p, const Attributes& a) {
    p.insert(p.end(), {a.or_default("NS_ColorBackground", "1"), " ", a.or_default("NS_ColorForeground", "8"), " "});
}

void shadow(Pieces& p, const Attributes& a) {
    if (auto value = a("NS_Shadow")) p.push_back(*value);
}

// LISTBOX and COMBBOX.
void list_kind(Pieces& p, const Attributes& a, const char* first, const char* height) {
    p.insert(p.end(), {first, a.or_default("NS_Width", "200", false), " ", a.or_default("NS_Height", height, false), " "});
    colours(p, a);
    if (a.is_true("NS_MultiSel")) p.push_back(" MULTIPLESEL ");
    shadow(p, a);
}

// ENTRY and COMBBOXE, which differ in their first piece, the end of the characters and the
// default justification.
void entry_kind(Pieces& p, const Attributes& a, const PdmDataType& type, bool combo) {
    p.insert(p.end(), {combo ? "COMBBOXE ?NAME? NULL NULL NULL ?X? ?Y? " : "ENTRY ?NAME? NULL NULL NULL ?X? ?Y? ",
                       a.or_default("NS_Width", "200", false), " ", a.or_default("NS_Length", "31", false), " "});
    colours(p, a);
    constexpr struct {
        const char* name;
        bool mapped;
        const char* text;
    } kFlags[] = {{"NS_Margin", true, " MARGIN"},
                  {"NS_SkipBlank", false, " SKIPBLANKS"},
                  {"NS_HideText", false, " HIDETEXT"},
                  {"NS_ForceFill", false, " FULLTEXT"},
                  {"NS_SpinButton", false, " SPINBUTTON"}};
    for (const auto& flag : kFlags)
        if (a.is_true(flag.name, flag.mapped)) p.push_back(flag.text);
    if (auto characters = a("NS_Characters")) {
        p.push_back(" ''");
        // A quote inside the quoted characters of a quoted control text is written four times.
        std::string text;
        for (const char c : characters->substr(0, characters->find('\n'))) text += c == '\'' ? "''''" : std::string(1, c);
        p.push_back(text);
        p.push_back(combo ? " ''" : "''");
    } else {
        p.push_back(" ''''");
    }
    if (type.format[0] != '\0') p.insert(p.end(), {" ''", type.format, "''"});
    else p.push_back(" ''''");
    p.insert(p.end(), {" ", a.or_default("NS_DataType", "NONE"), " ", a.or_default("NS_Justify", combo ? " LEFT" : "LEFT"), " "});
    shadow(p, a);
}

// The kind text; false for a value that names no known kind.
bool kind_text(Pieces& p, const std::string& kind, const Attributes& a, const PdmDataType& type) {
    if (kind == "CHECKBOX") {
        const std::optional<std::string> width = a("NS_Width");
        p.insert(p.end(), {"CHECKBOX ?NAME? NULL NULL NULL '''' ?X? ?Y? ", width.value_or("17"), " "});
        colours(p, a);
        if (!width) p.push_back(" AUTOSIZE ");
        shadow(p, a);
    } else if (kind == "RADIOBUTTON") {
        p.push_back("RADIOBUTTON(,,,,,,1,) ?NAME? NULL NULL NULL ?GROUP? ?TEXT? ?X? ?Y? 17 ?VALUE? ");
        colours(p, a);
        shadow(p, a);
    } else if (kind == "LISTBOX") {
        list_kind(p, a, "LISTBOX ?NAME? NULL NULL NULL ?X? ?Y? ", "66");
    } else if (kind == "COMBBOX") {
        list_kind(p, a, "COMBBOX ?NAME? NULL NULL NULL ?X? ?Y? ", "24");
    } else if (kind == "MLE") {
        p.insert(p.end(), {"MLE ?NAME? NULL ?X? ?Y? ", a.or_default("NS_Width", "200", false), " ",
                           a.or_default("NS_Height", "120", false), " "});
        colours(p, a);
        if (a.is_true("NS_WordWrap")) p.push_back(" WORDWRAP ");
        shadow(p, a);
        p.push_back(" 254 8 0 0 NULL");
    } else if (kind == "ENTRY" || kind == "COMBBOXE") {
        entry_kind(p, a, type, kind == "COMBBOXE");
    } else {
        return false;
    }
    return true;
}

// FONT "<face>" <size> <styles>; a value without its commas names the face alone.
void font(Pieces& p, const Attributes& a) {
    const std::optional<std::string> value = a("NS_Font");
    if (!value) return;
    const std::size_t first = value->find(',');
    p.push_back(" FONT \"" + value->substr(0, first) + "\"");
    if (first == std::string::npos) return;
    const std::size_t second = value->find(',', first + 1);
    p.insert(p.end(), {" ", value->substr(first + 1, second - first - 1), " "});
    if (second == std::string::npos) return;
    constexpr struct {
        char letter;
        const char* text;
    } kStyles[] = {{'B', " BOLD"}, {'I', " ITALIC"}, {'U', " UNDERSCORE"}, {'S', " STRIKEOUT"}};
    for (const char c : value->substr(second + 1))
        for (const auto& style : kStyles)
            if (c == style.letter) p.push_back(style.text);
}

}  // namespace

int gen_nsa_write_control(HWND parent, Stream* out, const NsAccessOptions* options, const GenRunModel& run,
                          std::int32_t class_id, const PdmObject* object) {
    if (out == nullptr) return 0;
    GenLineWriter line(out, true);
    const int written = gen_nsa_write_control(parent, line, options, run, class_id, object);
    return line.flush() && written != 0 ? 1 : 0;
}

int gen_nsa_write_control(HWND, GenLineWriter& line, const NsAccessOptions* options, const GenRunModel& run,
                          std::int32_t class_id, const PdmObject* object) {
    if (options == nullptr || object == nullptr) return 0;
    const bool column = class_id == PDM_CLASS_COLUMN;
    const Attributes a(run, class_id, object);
    const std::optional<std::string> kind = a("NS_Control");
    if (!kind) return 1;
    const PdmDataType& type = column ? static_cast<const PdmColumn*>(object)->type
                                     : static_cast<const PdmDomain*>(object)->type;
    Pieces kind_pieces;
    if (!kind_text(kind_pieces, *kind, a, type)) return 1;

    const char* ns_code = column && object->work_name[0] != '\0' ? object->work_name : object->code;
    Pieces p = {std::string(column ? "COLUMN" : "TYPEDEF") + " " + ns_code + " EXTERNAL UI." + options->ui_target +
                " " + object->code + " "};
    if (column) p.push_back("'" + std::string(object->name) + "' '" + object->name + "' ");
    p.push_back("'");
    p.insert(p.end(), kind_pieces.begin(), kind_pieces.end());
    font(p, a);
    for (const std::string& piece : p) line(piece, false);
    line("'");
    return line.ok() ? 1 : 0;
}
