// Helpers shared by the Progress generator's writers: lines, texts, template variables, the PG_
// attribute lookups and the walks over the object list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pdmodel.h"
#include "platform/types.h"

class TemplateName;
struct ProgressOptions;
struct Stream;

namespace prg {

// ---- Output ----

// One line, converted to OEM, with CR LF unless eol is false; 1/0 as stream_write_line, but a
// line longer than stream_write_line takes is written whole, in pieces.
int write_line(Stream* stream, std::string_view text, bool eol = true);
// The text laid out in lines, as stream_write_wrapped does without continuation marks, but cut
// only before a blank or a tab outside quoted strings: Progress code must not be cut inside a
// name such as TABLE.COLUMN or inside a string, whose value a line end would change. A line is
// cut at or before 240 characters, or at its first such blank after them, or not at all.
// An embedded CR ends a line; trailing CR, LF and backslashes are dropped.
int write_wrapped(Stream* stream, std::string text);
// The string resource expanded, as one line.
int write_resource(Stream* stream, UINT id, bool eol = true);

// Writes lines to one stream until the first failure; later lines are dropped, so a statement can
// be written as a run of calls and checked once.
class LineWriter {
public:
    explicit LineWriter(Stream* stream) : stream_(stream) {}
    LineWriter& operator()(std::string_view text, bool eol = true) {
        if (ok_) ok_ = write_line(stream_, text, eol) != 0;
        return *this;
    }
    // Takes the outcome of another write to the same stream.
    LineWriter& also(int result) {
        if (ok_) ok_ = result != 0;
        return *this;
    }
    bool ok() const { return ok_; }
    Stream* stream() const { return stream_; }

private:
    Stream* stream_;
    bool ok_ = true;
};

// Lines gathered in one buffer and written at once, each as write_line writes it (OEM, CR LF):
// a column's dozen lines cost one write instead of a dozen. The buffer is the caller's and keeps
// its room from one statement to the next. Before another writer writes to the same stream
// directly, what is gathered is flushed, so that the lines keep their order; once a write failed
// nothing more is written.
class Statement {
public:
    Statement(Stream* stream, std::string& buffer) : stream_(stream), text_(buffer) { text_.clear(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // The line being made: appended to, then ended by end_line.
    std::string& text() { return text_; }
    void end_line() { text_.append("\r\n", 2); }
    Statement& operator()(std::string_view line) {
        text_ += line;
        end_line();
        return *this;
    }
    // The keyword, then the text between double quotes (its own quotes doubled), as one line.
    Statement& quoted(std::string_view keyword, std::string_view text);
    // Writes what is gathered: true when it and every earlier part was written.
    bool flush();
    // Takes the outcome of another write to the same stream (made after a flush).
    Statement& also(int result) {
        if (ok_) ok_ = result != 0;
        return *this;
    }
    bool ok() const { return ok_; }

private:
    Stream* stream_;
    std::string& text_;
    bool ok_ = true;
};

// A text between double quotes in the .df, its own quotes doubled.
std::string df_string(const std::string& text);
// The same appended to a line being made.
void append_df_string(std::string& line, std::string_view text);

// The text with each double quote doubled: the way a Progress .df keeps a quote inside a quoted
// string (the dictionary reads its strings as the IMPORT statement does).
std::string df_escaped(const std::string& text);
// A piece of a file name made from a model code: '/' and control characters become '_', so that
// the file stays in the current directory.
std::string file_safe(std::string text);
std::string lower(std::string text);

// ---- Texts and variables ----

// The text of a mem_alloc'd block, which is freed; "" for null.
std::string take_text(char* text);
// tmpl_expand of the text; nothing when the expansion produced nothing at all.
std::optional<std::string> expand(const std::string& text);
std::string res_expanded(UINT id);
void set_var(const char* name, const std::string& value);
void set_var(const char* name, const char* value);
// The same through a name whose row is kept (for the variables set for every object).
void set_var(const TemplateName& name, const std::string& value);
void set_var(const TemplateName& name, const char* value);
// The text of a global text handle; "" for none.
std::string gtext_string(HGLOBAL handle);

bool starts_with_nocase(const char* text, std::string_view prefix);
bool equals_nocase(const char* a, const char* b);
bool starts_with(const char* text, std::string_view prefix);

// One entry of a value list: a line up to its first tab, and what follows the tab.
struct ValueEntry {
    std::string value;
    std::string label;
    bool has_label = false;
};
// The entries of a value list (gen_split_value_list); blank lines make no entry.
std::vector<ValueEntry> value_entries(HGLOBAL values);

// ---- Model ----

// Whether the field's validation has anything to check (bounds, a value list or, with
// referential integrity before version 7, a parent record): most fields have none, and their
// validation writes nothing.
bool field_has_validation(const ProgressOptions* options, const PdmColumn* column);

PdmModel* model();
void set_model(PdmModel* model);
// Whether the store defines the attribute for the class; answers are kept for the store, so that
// asking for an attribute that the model never defines costs no search of its definitions.
bool xattr_defined(ExtAttrStore* store, std::int32_t class_id, const char* name);
// An attribute that a writer asks for, by class and name, which keeps whether the model defines
// it: a dozen of them are asked for each column, and most models define none of them.
class AttrName {
public:
    AttrName(std::int32_t class_id, const char* name) : class_id_(class_id), name_(name) {}
    std::int32_t class_id() const { return class_id_; }
    const char* name() const { return name_; }
    // xattr_defined for this name, kept until the store, its number of definitions or the
    // writers' model changes.
    bool defined_in(ExtAttrStore* store) const;

private:
    std::int32_t class_id_;
    const char* name_;
    mutable const ExtAttrStore* store_ = nullptr;
    mutable int definitions_ = -1;
    mutable unsigned model_generation_ = 0;
    mutable bool defined_ = false;
};

// The attribute of the object (constants mapped) when found.
std::optional<std::string> xattr(std::int32_t class_id, const char* name, const PdmObject* object);
// The attribute expanded when found and the expansion made something.
std::optional<std::string> xattr_expanded(std::int32_t class_id, const char* name, const PdmObject* object);
// 1 when found and TRUE (any case); found and not TRUE gives false with found set.
bool xattr_true(std::int32_t class_id, const char* name, const PdmObject* object, bool* found = nullptr);

// The same through a kept name.
std::optional<std::string> xattr(const AttrName& name, const PdmObject* object);
std::optional<std::string> xattr_expanded(const AttrName& name, const PdmObject* object);
bool xattr_true(const AttrName& name, const PdmObject* object, bool* found = nullptr);

// Every object of the class in list order; the list's cursor is kept.
std::vector<PdmObject*> objects_of(std::int32_t class_id);
template <typename T>
std::vector<T*> all_of(std::int32_t class_id) {
    const std::vector<PdmObject*> objects = objects_of(class_id);
    std::vector<T*> out;
    out.reserve(objects.size());
    for (PdmObject* o : objects) out.push_back(static_cast<T*>(o));
    return out;
}
std::vector<PdmColumn*> columns_of(const PdmTable* table);
std::vector<PdmIndex*> indexes_of(const PdmTable* table);
std::vector<PdmIndexColumn*> index_columns_of(const PdmIndex* index);
// The column couples of the reference, in the list order of its reference couples.
std::vector<PdmColumnCouple*> couples_of(const PdmReference* reference);
// The references whose parent is the table, in list order.
std::vector<PdmReference*> references_to(const PdmTable* parent);
// The first column couple in list order whose child is the column (by id); null for none or 0.
PdmColumnCouple* couple_of_child(std::int32_t column_id);

}  // namespace prg
