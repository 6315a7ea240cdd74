// The PDL command file.
//
// Shape of the file (CP850, CR LF line ends, no line-length limit; a statement goes on over lines
// with the continuation " &" CR LF and four blanks):
//
//   ; Globals              PH_Dictionary of the model, then "SYSTEM OPTIONS <PH_SystemOptions>"
//   ; Usages               per domain: USAGE <code> <PH_Type>[ SIZE <PH_Size>] and its clauses
//   ; Elements             per column: ELEMENT <code> {USAGE <PH_Usage> | <PH_Type>}[ SIZE ...],
//                          or a comment when an element of that code is already written
//   ; Database             "DATABASE <PH_Database>"
//   ; Load                 LOAD
//
// Every section comment is preceded by an empty line and every statement followed by one. The
// clauses are the expanded values of the PH_ attributes, which refer to the template variables
// set here (Type, Size, Picture, Format, Shift, Initial, MinMax and the object's own fields), and
// the DESCRIPTION and VALUE clauses that the writer makes from the object's texts.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/gen/pdl/pdl.h"
#include "app/gen/kit/data_types.h"
#include "app/gen/kit/model_index.h"
#include "app/gen/kit/template_text.h"
#include "app/gen/kit/value_list.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/tmpl.h"
#include "model/xattr.h"
#include "platform/kernel/codepage.h"

namespace {

constexpr const char* kContinuation = " &\r\n    ";
constexpr std::size_t kFlushSize = 64 * 1024;  // bytes gathered before they go to the file

// Pieces gathered and written to the plain file in large blocks; after the first failed write
// nothing more is written and ok() stays false.
class PdlFile {
public:
    explicit PdlFile(FileHandle file) : file_(file) {}
    ~PdlFile() { flush(); }
    PdlFile(const PdlFile&) = delete;
    PdlFile& operator=(const PdlFile&) = delete;

    void ascii(const std::string& text) {
        pending_ += text;
        if (pending_.size() >= kFlushSize) flush();
    }
    void oem(std::string text) {
        if (text.empty()) return;
        AnsiToOemBuff(text.data(), text.data(), static_cast<DWORD>(text.size()));
        ascii(text);
    }
    bool flush() {
        if (ok_ && !pending_.empty())
            ok_ = file_ != 0 && file_write(file_, pending_.data(), static_cast<DWORD>(pending_.size())) != 0;
        pending_.clear();
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    FileHandle file_;
    std::string pending_;
    bool ok_ = true;
};

// The type of the object whose clause variables were set last: VALUE and INITIAL quote their
// texts for a CHARACTER type only.
bool g_character = true;

void set_text(const char* name, const std::string& value) { gen::set_var(name, value); }

// The attribute found for the object (constants mapped), expanded; an expansion that made
// nothing at all is empty.
std::optional<std::string> attribute(ExtAttrStore* store, std::int32_t class_id, const char* name,
                                     const ModelObject* object) {
    char out[XA_TEXT_MAX + 1] = {};
    if (store == nullptr || !pdmodel_get_xattr(store, out, class_id, name, object, 1)) return std::nullopt;
    return gen::expand(out).value_or(std::string());
}

// The attribute's expanded value when it is found and not blank.
std::optional<std::string> written_value(ExtAttrStore* store, std::int32_t class_id, const char* name,
                                         const ModelObject* object) {
    std::optional<std::string> value = attribute(store, class_id, name, object);
    if (!value || gen_pdl_text_is_blank(value->c_str())) return std::nullopt;
    return value;
}

bool attribute_true(ExtAttrStore* store, std::int32_t class_id, const char* name, const ModelObject* object) {
    const std::optional<std::string> value = attribute(store, class_id, name, object);
    return value && gen::equals_nocase(value->c_str(), "TRUE");
}

std::string quoted_if_character(const std::string& text) { return g_character ? '"' + text + '"' : text; }

// The clause variables of one object's type, in the order the steps name them.
void set_clause_vars(const PdmDataType& type) {
    gen_pdl_set_type_size(type.data_type, type.length);
    gen_pdl_set_picture_format(type.format);
    set_text("Shift", type.upper ? std::string(kContinuation) + "UPSHIFT"
                      : type.lower ? std::string(kContinuation) + "DOWNSHIFT"
                                   : std::string());
    gen_pdl_set_initial(type.default_value);
    gen_pdl_set_min_max(type.low_value, type.high_value);
}

// DESCRIPTION "first line" and the further lines under it; blank lines give nothing.
void write_description(PdlFile& out, HGLOBAL text) {
    const std::string all = gen::gtext_string(text);
    bool first = true;
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t end = std::min(all.find_first_of("\r\n", at), all.size());
        if (end > at) {
            out.oem(kContinuation + std::string(first ? "DESCRIPTION \"" : "            \"") +
                    all.substr(at, end - at) + '"');
            first = false;
        }
        at = end + 1;
    }
}

// VALUE with one entry a line; a caption follows its value and a comma ends every entry but the
// last one written.
void write_value_list(PdlFile& out, HGLOBAL list) {
    std::vector<gen::ValueEntry> entries = gen::value_entries(list);
    std::erase_if(entries, [](const gen::ValueEntry& e) { return e.value.empty(); });
    if (entries.empty()) return;
    out.oem(std::string(kContinuation) + "VALUE");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string piece = kContinuation + (" " + quoted_if_character(entries[i].value));
        if (!entries[i].label.empty()) {
            piece += " CAPTION " + quoted_if_character(entries[i].label);
            if (i + 1 < entries.size()) piece += ',';
        }
        out.oem(piece);
    }
}

// PH_Numeric, PH_Date or PH_Character by the statement's type word.
void write_type_clause(PdlFile& out, ExtAttrStore* store, std::int32_t class_id, const ModelObject* object,
                       const std::string& type_word) {
    const char* name = type_word == "NUMERIC" ? "PH_Numeric" : type_word == "DATE" ? "PH_Date" : "PH_Character";
    if (const auto value = written_value(store, class_id, name, object)) out.oem(*value);
}

void write_size(PdlFile& out, ExtAttrStore* store, std::int32_t class_id, const ModelObject* object) {
    const std::optional<std::string> size = attribute(store, class_id, "PH_Size", object);
    if (size && !size->empty()) out.oem(" SIZE " + *size);
}

void write_tail(PdlFile& out, ExtAttrStore* store, std::int32_t class_id, const ModelObject* object,
                HGLOBAL values) {
    for (const char* name : {"PH_Item", "PH_Value"})
        if (const auto value = written_value(store, class_id, name, object)) out.oem(*value);
    if (values != 0 && attribute_true(store, class_id, "PH_ListValues", object)) write_value_list(out, values);
    out.ascii("\r\n\r\n");
}

void write_usage(PdlFile& out, const PdmDomain* d, ExtAttrStore* store) {
    const std::string type_word = attribute(store, PDM_CLASS_DOMAIN, "PH_Type", d).value_or("");
    out.oem(std::string("USAGE ") + d->code + " " + type_word);
    write_size(out, store, PDM_CLASS_DOMAIN, d);
    write_type_clause(out, store, PDM_CLASS_DOMAIN, d, type_word);
    if (d->description != 0 && attribute_true(store, PDM_CLASS_DOMAIN, "PH_Description", d))
        write_description(out, d->description);
    write_tail(out, store, PDM_CLASS_DOMAIN, d, d->type.values);
}

void write_element(PdlFile& out, const PdmColumn* k, ExtAttrStore* store) {
    const std::optional<std::string> usage = attribute(store, PDM_CLASS_COLUMN, "PH_Usage", k);
    const bool has_usage = usage && !usage->empty();
    const std::string type_word = has_usage ? "" : attribute(store, PDM_CLASS_COLUMN, "PH_Type", k).value_or("");
    out.oem(std::string("ELEMENT ") + k->code + (has_usage ? " USAGE " + *usage : " " + type_word));
    write_size(out, store, PDM_CLASS_COLUMN, k);
    if (!has_usage) write_type_clause(out, store, PDM_CLASS_COLUMN, k, type_word);
    if (k->description != 0 && attribute_true(store, PDM_CLASS_COLUMN, "PH_Description", k))
        write_description(out, k->description);
    constexpr struct {
        const char* attribute;
        const char* keyword;
    } kTexts[] = {{"PH_Heading", "HEADING"}, {"PH_Help", "HELP"}, {"PH_Label", "LABEL"}};
    for (const auto& text : kTexts)
        if (const auto value = written_value(store, PDM_CLASS_COLUMN, text.attribute, k))
            out.oem(kContinuation + std::string(text.keyword) + " \"" + *value + '"');
    write_tail(out, store, PDM_CLASS_COLUMN, k, k->type.values);
}

// A model attribute's value followed by an empty line, with an optional keyword before it.
void write_global(PdlFile& out, ExtAttrStore* store, const PdmModel* m, const char* name, const char* keyword) {
    const std::optional<std::string> value = written_value(store, PDM_CLASS_MODEL, name, m);
    if (!value) return;
    out.oem(keyword + *value);
    out.ascii("\r\n\r\n");
}

}  // namespace

int gen_pdl_text_is_blank(const char* text) {
    if (text == nullptr) return 1;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '&') return 0;
    return 1;
}

void gen_pdl_set_type_size(const char* data_type, std::int32_t length) {
    struct Kind {
        const char* word;
        std::int32_t default_size;
    };
    constexpr Kind kCharacter{"CHARACTER", 20}, kNumeric{"NUMERIC", 15}, kDate{"DATE", 10};
    const int category = gen_type_category(data_type);
    const Kind& kind = category == GEN_TYPE_CHARACTER ? kCharacter : category == GEN_TYPE_NUMERIC ? kNumeric : kDate;
    g_character = category == GEN_TYPE_CHARACTER;
    set_text("Type", kind.word);
    const std::int32_t size = length != 0 ? length : kind.default_size;
    tmpl_set_var("Size", TV_LONG, &size);
}

void gen_pdl_set_picture_format(const char* format) {
    const std::string text = format != nullptr ? format : "";
    set_text("Picture", text.empty() ? "" : kContinuation + ("PICTURE \"" + text + '"'));
    set_text("Format", text.empty() ? "" : kContinuation + ("FORMAT " + text));
}

void gen_pdl_set_initial(const char* default_value) {
    const std::string initial = default_value != nullptr ? default_value : "";
    set_text("Initial", initial.empty() ? "" : kContinuation + ("INITIAL " + quoted_if_character(initial)));
}

void gen_pdl_set_min_max(const char* low_value, const char* high_value) {
    const std::string low = low_value != nullptr ? low_value : "", high = high_value != nullptr ? high_value : "";
    set_text("MinMax", low.empty() || high.empty()
                           ? ""
                           : kContinuation + ("VALUE " + quoted_if_character(low) + " TO " + quoted_if_character(high)));
}

int gen_pdl_write_description(FileHandle file, HGLOBAL text) {
    if (file == 0) return 0;
    PdlFile out(file);
    write_description(out, text);
    return out.flush() ? 1 : 0;
}

int gen_pdl_write_value_list(FileHandle file, HGLOBAL list) {
    if (file == 0) return 0;
    PdlFile out(file);
    write_value_list(out, list);
    return out.flush() ? 1 : 0;
}

void gen_pdl_set_domain_vars(const PdmDomain* d, ExtAttrStore* store, int column_context) {
    if (d == nullptr) return;
    set_text("DomainCode", d->code);
    set_text("DomainName", d->name);
    set_text("DomainMinimum", d->type.low_value);
    set_text("DomainMaximum", d->type.high_value);
    set_text("DomainDefault", d->type.default_value);
    set_text("DomainFormat", d->type.format);
    // A domain without PH_Usage must not pass on the usage of the domain before it.
    set_text("DomainUsage", attribute(store, PDM_CLASS_DOMAIN, "PH_Usage", d).value_or(""));
    if (!column_context) set_clause_vars(d->type);
}

void gen_pdl_set_column_vars(const PdmColumn* k, ExtAttrStore* store) {
    if (k == nullptr) return;
    set_text("ColumnCode", k->code);
    set_text("ColumnName", k->name);
    set_text("ColumnLabel", k->label);
    set_text("ColumnMinimum", k->type.low_value);
    set_text("ColumnMaximum", k->type.high_value);
    set_text("ColumnDefault", k->type.default_value);
    set_text("ColumnFormat", k->type.format);
    if (k->domain != nullptr) {
        gen_pdl_set_domain_vars(k->domain, store, 1);
    } else {
        for (const char* name : {"DomainCode", "DomainName", "DomainUsage"}) set_text(name, "");
    }
    set_clause_vars(k->type);
}

int gen_pdl_write_usage(FileHandle file, const PdmDomain* domain, ExtAttrStore* store) {
    if (file == 0 || domain == nullptr) return 0;
    PdlFile out(file);
    write_usage(out, domain, store);
    return out.flush() ? 1 : 0;
}

int gen_pdl_write_element(FileHandle file, const PdmColumn* column, ExtAttrStore* store) {
    if (file == 0 || column == nullptr) return 0;
    PdlFile out(file);
    write_element(out, column, store);
    return out.flush() ? 1 : 0;
}

int gen_pdl_write(HWND, FileHandle file, const PdlOptions* options) {
    if (file == 0 || options == nullptr || options->model == nullptr) return 0;
    const PdmModel* m = options->model;
    ExtAttrStore* store = m->xattr;
    PdlFile out(file);
    const GenModelIndex index = GenModelIndex::build();
    set_text("ModelCode", m->code);
    set_text("+", kContinuation);

    out.ascii("\r\n; Globals\r\n");
    write_global(out, store, m, "PH_Dictionary", "");
    write_global(out, store, m, "PH_SystemOptions", "SYSTEM OPTIONS ");

    out.ascii("\r\n; Usages\r\n");
    for (const PdmDomain* d : index.domains) {
        if (!out.ok()) break;
        gen_pdl_set_domain_vars(d, store, 0);
        write_usage(out, d, store);
    }

    out.ascii("\r\n; Elements\r\n");
    const std::vector<PdmColumn*>& columns = index.columns;
    // The codes of the foreign-key columns anywhere, and of the other columns met so far: an
    // element is written once per code, and the foreign keys' codes win unless they are left out.
    std::unordered_set<std::string> foreign_codes, written_codes;
    for (const PdmColumn* k : columns)
        if (k->foreign) foreign_codes.insert(k->code);
    const bool without_foreign = options->no_foreign_key_elements != 0;
    for (const PdmColumn* k : columns) {
        if (!out.ok()) break;
        if (k->foreign) {
            if (without_foreign) continue;
        } else {
            const bool repeated = !written_codes.insert(k->code).second ||
                                  (!without_foreign && foreign_codes.count(k->code) != 0);
            if (repeated) {
                set_text("ELEMENT", k->code);
                out.ascii(gen::res_expanded(IDS_PDL_ALREADY_DEFINED));
                continue;
            }
        }
        gen_pdl_set_column_vars(k, store);
        write_element(out, k, store);
    }

    out.ascii("\r\n; Database\r\n");
    write_global(out, store, m, "PH_Database", "DATABASE ");
    out.ascii("\r\n; Load\r\nLOAD\r\n");
    return out.flush() ? 1 : 0;
}
