// Services the generators share: the keys of a generator's own section of the settings file, the
// category of a database data type, the entries of a value list, and counting queries over the
// columns and tables of the loaded model.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/pdmodel.h"
#include "framework/base/path.h"
#include "framework/base/tmpl.h"
#include "platform/types.h"

struct PdmColumn;
struct PdmIndex;
struct PdmIndexColumn;
struct PdmTable;
struct Stream;

// ---- Settings file sections (Cognos, PB, TW, Progress, Uniface) ----

// 1 when the value read is not empty; 0 also when the settings file's name cannot be had.
int settings_section_get_string(const char* section, const char* key, char* out, int size, const char* def);
int settings_section_set_string(const char* section, const char* key, const char* value);
// "yes" in any case (its first three characters, accents folded) is true; empty gives the default,
// as does a settings file name that cannot be had.
int settings_section_get_bool(const char* section, const char* key, int def);
int settings_section_set_bool(const char* section, const char* key, int flag);

// ---- Data types and value lists ----

enum GenTypeCategory : int {
    GEN_TYPE_CHARACTER = 1,
    GEN_TYPE_NUMERIC = 2,
    GEN_TYPE_DATE = 3,
    GEN_TYPE_TIME = 4,
    GEN_TYPE_DATETIME = 5,
};
// The category of a data type by the first prefix of the category table it begins with (case
// ignored); character for null and for a type no prefix matches.
int gen_type_category(const char* data_type);

// A row of a generator's own table of data-type kinds.
struct GenTypeKind {
    const char* prefix;
    int kind;
};
// The kind of the first row whose prefix the data type begins with (letters compared without
// regard to case over the prefix's length); none for null and for a type no row matches.
int gen_type_kind(const char* data_type, std::span<const GenTypeKind> rows, int none);

// The entries of a value list (one a line: the value, then optionally a tab and its label; blank
// lines make no entry): the number of entries, with new arrays of new texts for the values and of
// new texts or null for the labels. No arrays are made for 0 entries. The caller frees the texts
// and arrays (gen_free_value_list).
int gen_split_value_list(HGLOBAL list, char*** values, char*** labels);
void gen_free_value_list(char** values, char** labels, int count);

// ---- Queries over the loaded model (the caller's list position is kept) ----

// 1 when no other column has a CODE equal to this column's work name.
int pdmodel_column_code_unique(const PdmColumn* column);
// The columns before this one in list order with its CODE, among those that pass the filters
// (key bits: 1 primary, 2 foreign; include: at least one of its bits, exclude: none of its bits).
// When the column itself does not pass, every other passing column of its CODE counts.
int pdmodel_count_same_code_columns(const PdmColumn* column, int include, int exclude);
// The tables before this one whose CODE begins with the same length characters as its CODE.
int pdmodel_count_tables_with_prefix(const PdmTable* table, int length);

// ---- Template texts ----

// The text expanded as a template (tmpl_expand); empty when the expansion made nothing.
std::string gen_expand_text(const char* text);
// A text template variable; a null value sets an empty text.
void gen_set_text_var(const char* name, const char* value);
// The text with CR, LF and every character of the set made blanks: a model text written into a
// record of a line-based file cannot end the record or start another.
std::string gen_flatten_text(std::string text, const char* separators = "");

// ---- Output ----

// Deletes the file when it is a regular file (not a directory, link or device such as /dev/full
// that a writer was pointed at). 1 when it was deleted.
int gen_delete_regular_file(const char* path);

// Writes lines and pieces of lines to one stream through stream_write_line (each piece cut at
// STREAM_LINE_MAX characters) until the first failure: after it nothing more is written, so that
// a failed disk shows its box once and the writer can stop.
class GenLineWriter {
public:
    GenLineWriter(Stream* stream, bool to_oem) : stream_(stream), oem_(to_oem) {}
    GenLineWriter& operator()(const std::string& text, bool eol = true);
    GenLineWriter& operator()(const char* text, bool eol = true);
    // The string resource expanded; a missing resource writes nothing. Each resource is loaded
    // and parsed once per writer: a file repeats the same few line templates for every object.
    GenLineWriter& resource(UINT id, bool eol = true);
    // The text that resource(id) writes; false for a missing resource.
    bool resource_text(UINT id, std::string& text);
    // The pieces as one line, each cut as operator() cuts it: what the same pieces written one
    // after the other give, converted and stored in one write.
    GenLineWriter& joined(std::initializer_list<std::string_view> pieces, bool eol = true);
    // Takes the outcome of another writer of the same stream.
    GenLineWriter& also(int result) {
        if (ok_) ok_ = result != 0;
        return *this;
    }
    bool ok() const { return ok_; }
    // Writes to another stream from now on, with a new outcome; the templates loaded are kept.
    void restart(Stream* stream) {
        stream_ = stream;
        ok_ = true;
    }

private:
    Stream* stream_;
    bool oem_;
    bool ok_ = true;
    // By string id, searched in turn: a writer uses a few dozen templates at most. The ids are
    // kept apart from the templates, so that the search reads a few lines of the cache.
    std::vector<UINT> template_ids_;
    std::vector<std::optional<TemplateText>> templates_;
    std::size_t next_template_ = 0;  // where the next search starts
    std::string line_;    // the last line expanded, kept for its room
    std::string joined_;  // the last line joined, kept for its room
};

// ---- The model's objects by owner, made in one pass over the object list ----

struct GenModelIndex {
    std::vector<PdmTable*> tables;                      // in list order
    std::vector<PdmColumn*> columns;                    // in list order
    std::unordered_map<const PdmTable*, std::vector<PdmColumn*>> table_columns;
    std::unordered_map<const PdmTable*, std::vector<PdmIndex*>> table_indexes;
    std::unordered_map<const PdmIndex*, std::vector<PdmIndexColumn*>> index_columns;
    std::vector<PdmIndexColumn*> orphan_index_columns;  // without their index

    // The lists of the loaded model; the list's cursor is not moved.
    static GenModelIndex build();
    const std::vector<PdmColumn*>& columns_of(const PdmTable* table) const;
    const std::vector<PdmIndex*>& indexes_of(const PdmTable* table) const;
    const std::vector<PdmIndexColumn*>& index_columns_of(const PdmIndex* index) const;
};

// ---- The frame of one generator run ----

// The model file opened for reading, the wait cursor, the model read into a record of the run,
// and the ending box. What the run opened is closed, freed and restored when it ends.
class GenRun {
public:
    explicit GenRun(HWND parent) : parent_(parent) {}
    ~GenRun();
    GenRun(const GenRun&) = delete;
    GenRun& operator=(const GenRun&) = delete;

    // The name of a field of the options in a path buffer.
    static void path_of(char (&path)[PATH_BUF_SIZE], const char* field);
    // Opens the model file (the stream layer shows why it cannot).
    bool open_model(const char* field);
    // Shows the wait cursor, makes the registry and reads the model.
    bool read(int keep_texts, int with_xattr);
    PdmModel& model() { return model_; }
    // Closes the model file; the information box of completed, or the error box of terminated.
    int finish(bool ok, UINT completed, UINT terminated);

private:
    HWND parent_;
    Stream* model_file_ = nullptr;
    HCURSOR previous_ = 0;
    bool waiting_ = false;
    PdmModel model_{};
};

// ---- Dialogs ----

// The file chooser for a dialog's field: its text (at most max characters) is proposed, and a
// chosen file replaces it.
void gen_browse_file(HWND dialog, int field, UINT title_id, UINT filter_id, int max);
// The directory chooser for a dialog's field, the same way. The chosen path is taken as it is: on
// a case-sensitive file system an upper-cased path names another directory.
void gen_browse_directory(HWND dialog, int field, UINT title_id, int max);
