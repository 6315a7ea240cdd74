// Settings sections, data-type categories, value lists and model queries of the generators.
#include "app/genshared.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

#include "app/pdmodel.h"
#include "framework/base/copysize.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/settings.h"
#include "framework/base/stream.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/base/fsys.h"
#include "framework/window/ctl.h"
#include "framework/window/wclass.h"
#include "app/cmdline.h"
#include "platform/kernel/filename.h"
#include "platform/kernel/memory.h"

namespace {

constexpr UINT IDS_SETTINGS_FILE = 20013;  // "MVQLK.INI"

// The name is loaded from the string resources on each call and freed with the returned pointer.
// It is null when the string cannot be loaded, so each settings function tests it before use.
MemPtr<> settings_file() { return MemPtr<>(res_load_string(IDS_SETTINGS_FILE)); }

// A prefix is compared over its own length only, so whatever follows it in the data type, such as
// a length in brackets, plays no part: "varchar(30)" fails VARCHAR2 and then matches VARCHAR.
struct TypePrefix {
    const char* prefix;
    int category;
};

// First match wins: a longer prefix stands before the shorter ones that begin it (DATETIME before
// DATE, INTEGER4 before INT, TIMESTAMP before TIME before T), and the one-letter rows take every
// other type that begins with their letter.
constexpr TypePrefix kTypePrefixes[] = {
    {"A", GEN_TYPE_CHARACTER},           {"BINARY", GEN_TYPE_CHARACTER},     {"BIT", GEN_TYPE_CHARACTER},
    {"BLOB", GEN_TYPE_CHARACTER},        {"BYTE", GEN_TYPE_NUMERIC},         {"B", GEN_TYPE_CHARACTER},
    {"CHARACTER", GEN_TYPE_CHARACTER},   {"CHAR", GEN_TYPE_CHARACTER},       {"C", GEN_TYPE_CHARACTER},
    {"DATETIME", GEN_TYPE_DATETIME},     {"DATE", GEN_TYPE_DATE},            {"DECIMAL", GEN_TYPE_NUMERIC},
    {"DEC", GEN_TYPE_NUMERIC},           {"DOUBLE PRECISION", GEN_TYPE_NUMERIC}, {"FLOAT8", GEN_TYPE_NUMERIC},
    {"FLOAT4", GEN_TYPE_NUMERIC},        {"FLOAT", GEN_TYPE_NUMERIC},        {"F", GEN_TYPE_NUMERIC},
    {"H", GEN_TYPE_CHARACTER},           {"IMAGE", GEN_TYPE_CHARACTER},      {"INTEGER4", GEN_TYPE_NUMERIC},
    {"INTEGER2", GEN_TYPE_NUMERIC},      {"INTEGER1", GEN_TYPE_NUMERIC},     {"INTEGER", GEN_TYPE_NUMERIC},
    {"INT", GEN_TYPE_NUMERIC},           {"LOGICAL", GEN_TYPE_CHARACTER},    {"LONG RAW", GEN_TYPE_CHARACTER},
    {"LONG", GEN_TYPE_CHARACTER},        {"L", GEN_TYPE_DATE},               {"MONEY", GEN_TYPE_NUMERIC},
    {"NUMBER", GEN_TYPE_NUMERIC},        {"NUMERIC", GEN_TYPE_NUMERIC},      {"P", GEN_TYPE_NUMERIC},
    {"RAW", GEN_TYPE_CHARACTER},         {"REAL", GEN_TYPE_NUMERIC},         {"SERIAL", GEN_TYPE_NUMERIC},
    {"SMALLFLOAT", GEN_TYPE_NUMERIC},    {"SMALL DATETIME", GEN_TYPE_DATETIME}, {"SMALL MONEY", GEN_TYPE_NUMERIC},
    {"SMALLINT", GEN_TYPE_NUMERIC},      {"S", GEN_TYPE_NUMERIC},            {"TEXT", GEN_TYPE_CHARACTER},
    {"TIMESTAMP", GEN_TYPE_DATETIME},    {"TIME", GEN_TYPE_TIME},            {"TINYINT", GEN_TYPE_NUMERIC},
    {"T", GEN_TYPE_TIME},                {"VARBINARY", GEN_TYPE_CHARACTER},  {"VARCHAR2", GEN_TYPE_CHARACTER},
    {"VARCHAR", GEN_TYPE_CHARACTER},     {"Z", GEN_TYPE_DATETIME},
};
// The row count is fixed here, so a row added or dropped by accident stops the build. Change the
// number together with the table.
static_assert(std::size(kTypePrefixes) == 50);

// Copies a piece of a longer text that has no terminator of its own, hence the one byte more than
// its size. Null when the memory cannot be had.
char* new_text(std::string_view text) {
    auto* out = static_cast<char*>(mem_alloc(static_cast<DWORD>(text.size() + 1)));
    if (out != nullptr) std::memcpy(out, text.data(), text.size());
    return out;
}

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Calls each(value, label, has_label) for every entry of the list text.
template <typename Each>
void for_each_entry(const char* text, Each each) {
    const char* p = text;
    // For "1\tYes\r\n\r\n2" the calls are ("1", "Yes", true) and ("2", "", false): a run of CR and
    // LF is skipped as one separator, whatever its mix.
    while (*p != '\0') {
        while (is_line_end(*p)) ++p;
        // Line ends at the close of the text lead here; without this test they would yield a last,
        // empty entry.
        if (*p == '\0') break;
        const char* value = p;
        while (*p != '\0' && *p != '\t' && !is_line_end(*p)) ++p;
        const std::string_view v(value, static_cast<std::size_t>(p - value));
        // The flag tells a line without a tab from one whose tab is followed by nothing: "A" has
        // no label, "A\t" has an empty one.
        if (*p != '\t') {
            each(v, std::string_view(), false);
            continue;
        }
        // The label runs to the end of the line, so further tabs belong to it: "A\tB\tC" gives the
        // value "A" and the label "B\tC".
        const char* label = ++p;
        while (*p != '\0' && !is_line_end(*p)) ++p;
        each(v, std::string_view(label, static_cast<std::size_t>(p - label)), true);
    }
}

// The columns' key bits: 1 primary, 2 foreign.
int key_bits(const PdmColumn* column) { return (column->primary ? 1 : 0) | (column->foreign ? 2 : 0); }

// A filter of 0 is switched off. With include 1 and exclude 2, a primary column (bits 1) passes
// and one that is also foreign (bits 3) does not. A column without key bits fails every non-zero
// include and passes every exclude.
bool passes(const PdmColumn* column, int include, int exclude) {
    const int bits = key_bits(column);
    if (include != 0 && (bits & include) == 0) return false;
    if (exclude != 0 && (bits & exclude) != 0) return false;
    return true;
}

// Calls each(object) for the objects of the class in list order until it answers false. Walked by
// index: the list's cursor, which the caller may be using, is not touched.
template <typename Record, typename Each>
void walk(std::int32_t class_id, Each each) {
    for (int i = 0; i < pdmodel_object_count(); ++i) {
        PdmObject* object = pdmodel_entry(i);
        // The class test must come before the cast: the list mixes records of all classes, and
        // only the class id tells that this one is a Record.
        if (object != nullptr && object->class_id == class_id && !each(static_cast<const Record*>(object))) return;
    }
}

}  // namespace

// ---- Settings ----

int settings_section_get_string(const char* section, const char* key, char* out, int size, const char* def) {
    const MemPtr<> file = settings_file();
    // Returns before out is touched: the default is not copied into it, so the caller's buffer
    // keeps what it held.
    if (!file) return 0;
    return ini_get_string(file.get(), section, key, out, size, def);
}

int settings_section_set_string(const char* section, const char* key, const char* value) {
    const MemPtr<> file = settings_file();
    if (!file) return 0;
    return ini_set_string(file.get(), section, key, value);
}

int settings_section_get_bool(const char* section, const char* key, int def) {
    const MemPtr<> file = settings_file();
    if (!file) return def;
    return ini_get_bool(file.get(), section, key, def);
}

int settings_section_set_bool(const char* section, const char* key, int flag) {
    const MemPtr<> file = settings_file();
    if (!file) return 0;
    return ini_set_bool(file.get(), section, key, flag);
}

// ---- Data types and value lists ----

int gen_type_category(const char* data_type) {
    if (data_type == nullptr) return GEN_TYPE_CHARACTER;
    // The order of the rows decides: "LONG VARCHAR" stops at LONG and is character, and never gets
    // to the L row, which would make it a date.
    for (const TypePrefix& row : kTypePrefixes) {
        if (str_compare_n_nocase(data_type, row.prefix, str_length(row.prefix)) == 0) return row.category;
    }
    // Reached by types whose first letter has no row of its own and no longer prefix fits, for
    // example "NVARCHAR(20)".
    return GEN_TYPE_CHARACTER;
}

// The rows are tried in the order given, so a caller's table needs its longer prefixes before the
// shorter ones that begin them, as in kTypePrefixes.
int gen_type_kind(const char* data_type, std::span<const GenTypeKind> rows, int none) {
    if (data_type == nullptr) return none;
    for (const GenTypeKind& row : rows)
        if (str_compare_n_nocase(data_type, row.prefix, str_length(row.prefix)) == 0) return row.kind;
    return none;
}

int gen_split_value_list(HGLOBAL list, char*** values, char*** labels) {
    // Both results are cleared before anything can fail, so after any answer of 0 the caller holds
    // null pointers and not stale ones.
    if (values != nullptr) *values = nullptr;
    if (labels != nullptr) *labels = nullptr;
    if (list == 0 || values == nullptr || labels == nullptr) return 0;
    const auto* text = static_cast<const char*>(GlobalLock(list));
    if (text == nullptr) return 0;
    int count = 0;
    // The first pass only counts, to size the arrays; the second fills them. Both run under the
    // same lock and the same parser, so they see the same entries and the index stays below count.
    for_each_entry(text, [&](std::string_view, std::string_view, bool) { ++count; });
    if (count > 0) {
        *values = static_cast<char**>(mem_alloc(static_cast<DWORD>(sizeof(char*) * count)));
        *labels = static_cast<char**>(mem_alloc(static_cast<DWORD>(sizeof(char*) * count)));
        // The two arrays are handed out together or not at all. When one is missing the other is
        // given back, and the answer is 0 as for an empty list.
        if (*values == nullptr || *labels == nullptr) {
            mem_free(*values);
            mem_free(*labels);
            *values = *labels = nullptr;
            count = 0;
        } else {
            int i = 0;
            // A text that cannot be allocated leaves a null in its place and the count stands, so
            // a value may be null too; a null label may mean either no label or no memory.
            for_each_entry(text, [&](std::string_view value, std::string_view label, bool has_label) {
                (*values)[i] = new_text(value);
                (*labels)[i] = has_label ? new_text(label) : nullptr;
                ++i;
            });
        }
    }
    // The entries passed to the lambdas point into the locked block, so it is unlocked only after
    // they have been copied.
    GlobalUnlock(list);
    return count;
}

// Takes the count that gen_split_value_list returned; texts beyond a smaller count would be lost.
// The texts go before the arrays, which hold the only pointers to them.
void gen_free_value_list(char** values, char** labels, int count) {
    for (int i = 0; i < count; ++i) {
        if (values != nullptr) mem_free(values[i]);
        if (labels != nullptr) mem_free(labels[i]);
    }
    mem_free(values);
    mem_free(labels);
}

// ---- Queries ----

int pdmodel_column_code_unique(const PdmColumn* column) {
    if (column == nullptr) return 0;
    bool unique = true;
    walk<PdmColumn>(PDM_CLASS_COLUMN, [&](const PdmColumn* other) {
        // The column itself is passed over, so a CODE equal to its own work name is no clash. The
        // first clash ends the walk, and so a later column cannot turn the result back to true.
        unique = other->object_id == column->object_id || std::strcmp(other->code, column->work_name) != 0;
        return unique;
    });
    return unique ? 1 : 0;
}

int pdmodel_count_same_code_columns(const PdmColumn* column, int include, int exclude) {
    if (column == nullptr) return 0;
    int count = 0;
    walk<PdmColumn>(PDM_CLASS_COLUMN, [&](const PdmColumn* other) {
        // Tested before the column itself is recognised: a column that the filters reject does not
        // end the walk at its own place, and the count runs on to the end of the list.
        if (!passes(other, include, exclude)) return true;
        // Stopping here makes the count a position among equals: with the codes ID, NAME, ID, ID
        // and no filters, the three ID columns get 0, 1 and 2.
        if (other->object_id == column->object_id) return false;
        if (std::strcmp(other->code, column->code) == 0) ++count;
        return true;
    });
    return count;
}

int pdmodel_count_tables_with_prefix(const PdmTable* table, int length) {
    if (table == nullptr) return 0;
    // A length of 0 or less compares no characters, so every earlier table counts. With length 4
    // and the codes CUSTOMER, CUSTORDER, CUSTITEM, the third table gets 2.
    const auto n = static_cast<std::size_t>(length > 0 ? length : 0);
    int count = 0;
    walk<PdmTable>(PDM_CLASS_TABLE, [&](const PdmTable* other) {
        if (other->object_id == table->object_id) return false;
        if (std::strncmp(other->code, table->code, n) == 0) ++count;
        return true;
    });
    return count;
}

// ---- Output ----

GenLineWriter& GenLineWriter::operator()(const std::string& text, bool eol) {
    // Cut as stream_write_line cuts.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(STREAM_LINE_MAX));
    // Once false, ok_ stays false through all later writes; only restart sets it again. Callers
    // can therefore chain many writes and look at ok() once at the end.
    if (ok_) ok_ = stream_write_text(text.data(), length, stream_, oem_, eol) != 0;
    return *this;
}

GenLineWriter& GenLineWriter::operator()(const char* text, bool eol) {
    if (ok_) ok_ = stream_write_line(text, stream_, oem_, eol) != 0;
    return *this;
}

// Does not look at ok_, so a text can still be had after a failed write. For a missing resource,
// text is left unchanged.
bool GenLineWriter::resource_text(UINT id, std::string& text) {
    // A writer asks for its templates in about the same order for every object: the search starts
    // after the last one found and wraps around, so it mostly ends at its first step.
    const std::size_t count = template_ids_.size();
    // The value count stands for "not found". It is also the index that a newly appended template
    // gets, so at needs no change after the load below.
    std::size_t at = count;
    // With three templates and next_template_ 1, the order of the search is 1, 2, 0. An empty
    // cache skips the loop.
    for (std::size_t step = 0, i = next_template_; step < count; ++step, i = i + 1 == count ? 0 : i + 1) {
        if (template_ids_[i] == id) {
            at = i;
            break;
        }
    }
    if (at == count) {
        const MemPtr<> loaded(res_load_string(id));
        // A missing resource is stored as well, as an empty optional, so it is not loaded again at
        // each request. Template and id must be appended as a pair, since one index serves both
        // vectors.
        templates_.push_back(loaded ? std::optional<TemplateText>(loaded.get()) : std::nullopt);
        template_ids_.push_back(id);
    }
    next_template_ = at + 1 == template_ids_.size() ? 0 : at + 1;
    // The reference is taken only after the append, which may move the vector's elements.
    const std::optional<TemplateText>& parsed = templates_[at];
    if (!parsed) return false;
    // As res_load_expanded: a text whose expansion gives nothing stands as it is.
    if (!parsed->expand(text)) text = parsed->text();
    return true;
}

// The limit holds for each piece and not for their sum, so the joined line may be longer than
// STREAM_LINE_MAX. It is written by its length through stream_write_text for that reason.
GenLineWriter& GenLineWriter::joined(std::initializer_list<std::string_view> pieces, bool eol) {
    if (!ok_) return *this;
    joined_.clear();
    for (const std::string_view piece : pieces)
        joined_.append(piece.data(), copy_size(std::min(piece.size(), static_cast<std::size_t>(STREAM_LINE_MAX))));
    ok_ = stream_write_text(joined_.data(), joined_.size(), stream_, oem_, eol) != 0;
    return *this;
}

GenLineWriter& GenLineWriter::resource(UINT id, bool eol) {
    // A missing resource leaves ok_ as it was: it is not counted as a failure, and the lines after
    // it are still written.
    if (!resource_text(id, line_)) return *this;
    return (*this)(line_, eol);
}

// ---- The model's objects by owner ----

GenModelIndex GenModelIndex::build() {
    // The index borrows the records of the object list and owns none: it must not be used after
    // pdmodel_free_all, and objects added, swapped or sorted later do not show in it.
    GenModelIndex index;
    const int count = pdmodel_object_count();
    for (int i = 0; i < count; ++i) {
        PdmObject* o = pdmodel_entry(i);
        if (o == nullptr) continue;
        switch (o->class_id) {
            case PDM_CLASS_TABLE: index.tables.push_back(static_cast<PdmTable*>(o)); break;
            case PDM_CLASS_COLUMN: {
                auto* column = static_cast<PdmColumn*>(o);
                index.columns.push_back(column);
                // The first column of a table creates its list, and list order is kept within it.
                // Columns whose table is null gather under the null key, unlike index columns
                // without an index, which have a vector of their own.
                index.table_columns[column->table].push_back(column);
                break;
            }
            case PDM_CLASS_INDEX: {
                auto* ix = static_cast<PdmIndex*>(o);
                index.table_indexes[ix->table].push_back(ix);
                break;
            }
            case PDM_CLASS_INDEX_COLUMN: {
                auto* ic = static_cast<PdmIndexColumn*>(o);
                if (ic->index != nullptr) index.index_columns[ic->index].push_back(ic);
                else index.orphan_index_columns.push_back(ic);
                break;
            }
            default: break;
        }
    }
    return index;
}

namespace {

template <typename Map>
const typename Map::mapped_type& entry_or_empty(const Map& map, const typename Map::key_type& key) {
    // An owner without entries gets this shared empty vector, which lives as long as the program,
    // so the returned reference stays valid. Looking up with find adds no entry to the map.
    static const typename Map::mapped_type kEmpty;
    const auto found = map.find(key);
    return found != map.end() ? found->second : kEmpty;
}

}  // namespace

const std::vector<PdmColumn*>& GenModelIndex::columns_of(const PdmTable* table) const {
    return entry_or_empty(table_columns, table);
}

const std::vector<PdmIndex*>& GenModelIndex::indexes_of(const PdmTable* table) const {
    return entry_or_empty(table_indexes, table);
}

const std::vector<PdmIndexColumn*>& GenModelIndex::index_columns_of(const PdmIndex* ix) const {
    return entry_or_empty(index_columns, ix);
}

// ---- The frame of one generator run ----

GenRun::~GenRun() {
    // Covers the runs that leave without finish. After finish the file pointer is null and the
    // model's handles are cleared, so nothing is released twice. The object list emptied here is
    // shared by the whole program, so two runs must not hold models at the same time.
    stream_close(model_file_);
    pdmodel_free_all(&model_);
    // Only read saves a cursor; without it previous_ holds nothing to restore.
    if (waiting_) win_restore_cursor(previous_);
}

// The parameter is a reference to the array, so sizeof gives the whole buffer and not a pointer. A
// longer name is cut to fit with its terminator, and a null field gives an empty path.
void GenRun::path_of(char (&path)[PATH_BUF_SIZE], const char* field) {
    std::snprintf(path, sizeof path, "%s", field != nullptr ? field : "");
}

bool GenRun::open_model(const char* field) {
    char path[PATH_BUF_SIZE];
    path_of(path, field);
    // In batch mode the caller's -f file is opened instead.
    model_file_ = gen_open_model_file(parent_, path, FM_READ);
    return model_file_ != nullptr;
}

bool GenRun::read(int keep_texts, int with_xattr) {
    // The cursor is saved on the first call only: a second read would otherwise save the wait
    // cursor itself, and the destructor would put that back.
    if (!waiting_) previous_ = win_wait_cursor();
    waiting_ = true;
    // The order matters: records can be allocated only for registered classes, and registering
    // needs the class table. Both steps may be repeated, as a class already known is accepted.
    // What a failed read has made is freed by finish or the destructor.
    return pdmodel_ensure_registry() && pdmodel_register_classes() &&
           pdmodel_read_file(parent_, model_file_, keep_texts, with_xattr, &model_);
}

int GenRun::finish(bool ok, UINT completed, UINT terminated) {
    // The file and the model are released before the box is shown, so neither is held while the
    // user leaves it open.
    stream_close(model_file_);
    model_file_ = nullptr;
    pdmodel_free_all(&model_);
    if (ok) msg_info(parent_, completed);
    else msg_error(parent_, terminated);
    return ok ? 1 : 0;
}

// ---- Output ----

int gen_delete_regular_file(const char* path) {
    struct stat info {};
    // The link itself is examined and not its target, so a symbolic link to a regular file is
    // refused too.
    if (path == nullptr || !*path || platform_file_lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return platform_file_remove(path) == 0 ? 1 : 0;
}

// ---- Template texts ----

std::string gen_expand_text(const char* text) {
    const MemPtr<> made(tmpl_expand(text != nullptr ? text : ""));
    return made ? std::string(made.get()) : std::string();
}

void gen_set_text_var(const char* name, const char* value) { tmpl_set_var(name, TV_TEXT, value != nullptr ? value : ""); }

std::string gen_flatten_text(std::string text, const char* separators) {
    // Each character is replaced singly, so the length is kept and a CR LF pair becomes two
    // blanks. The test for the null character is needed because strchr also finds the terminator
    // of the set.
    for (char& c : text)
        if (c == '\r' || c == '\n' || (separators != nullptr && c != '\0' && std::strchr(separators, c) != nullptr))
            c = ' ';
    return text;
}

// ---- Dialogs ----

void gen_browse_file(HWND dialog, int field, UINT title_id, UINT filter_id, int max) {
    const MemPtr<> filter(res_load_string(filter_id));
    char path[PATH_BUF_SIZE] = {};
    // One more than max leaves room for the terminator, and the buffer's own size limits a larger
    // max.
    ctl_get_text(dialog, field, path, std::min(max + 1, static_cast<int>(PATH_BUF_SIZE) - 1));
    // The path is both the proposal and the result. The field is left alone when the chooser is
    // cancelled or when the filter text could not be loaded, in which case no chooser appears.
    if (filter && filedlg_open(dialog, title_id, filter.get(), path)) ctl_set_text(dialog, field, path);
}

void gen_browse_directory(HWND dialog, int field, UINT title_id, int max) {
    char directory[PATH_BUF_SIZE] = {};
    ctl_get_text(dialog, field, directory, std::min(max + 1, static_cast<int>(PATH_BUF_SIZE) - 1));
    if (dirdlg_choose(dialog, title_id, directory)) ctl_set_text(dialog, field, directory);
}
