// Reading, importing and writing the extended-attribute tables.
#include "model/xattr_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/base/build.h"
#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/pool.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"
#include "model/dataset.h"
#include "model/idmap.h"
#include "model/object.h"
#include "model/pdm.h"
#include "model/submodel.h"
#include "model/xattr.h"
#include "model/xattr_settings.h"
#include "framework/window/wclass.h"
#include "platform/user/user.h"

namespace {

// Columns of the three tables, in file order.
enum CnstCol { kcState, kcId, kcModel, kcName, kcType, kcValue, kcReserved };
// The enumerators are zero-based column positions and must stay in step with the entries of the
// matching layout below: keClass is 7 because TOBJ is the eighth entry of the KUVEXAT layout.
// Inserting a column in one place only would shift every later field.
enum ExatCol { keState, keId, keModel, keName, keType, keLabel, keValue, keClass, keReserved };
// kvDef holds the file id of the definition and kvObject the id of the object, so a value row
// means nothing until both have been looked up.
enum ExavCol { kvState, kvId, kvModel, kvDef, kvValue, kvObject };

// The key under which a definition is entered in the id maps.
std::int32_t def_key(std::int32_t id) {
    // The offset keeps definition ids apart from the object ids that share the maps. The sum is
    // done unsigned because a signed overflow would be undefined; a large id simply wraps.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + static_cast<std::uint32_t>(IDMAP_DEFINITION_BASE));
}

// The key is the id that the file's rows use, which on import can differ from d->id. Value rows
// refer to their definition by that file id, so a definition has to be entered before any of its
// values are read.
void enter_definition(std::int32_t file_id, ExtAttrDefinition* d) {
    idmap_put_oid(def_key(file_id), d);
    idmap_put_id(def_key(file_id), d);
}

ExtAttrDefinition* definition_of(std::int32_t file_id) {
    // The cast relies on the lookup being limited to IdKind::Definition. A null result means that
    // the definition was not taken over from the file, and the value readers then skip the row.
    return static_cast<ExtAttrDefinition*>(idmap_get_oid_of(def_key(file_id), IdKind::Definition));
}

// The value's object: the first live object of the definition's class entered under its own id.
ModelObject* object_of(std::int32_t own_id, std::int32_t class_id) { return idmap_get_id_of_class(own_id, class_id); }

void text_of(const DatasetRow* row, int column, char* out, int max) { ds_row_get_text(row, column, out, max); }

// A row flagged both new and deleted is left out when the file is read (deletion marking off).
bool skip_deleted_new(DatasetRow* row) { return !build_marks_deletions() && ds_row_drop_if_deleted(row, 0); }

void save_dir(const char* path) { settings_save_dir(path, XATTR_DIR_KEY); }

void set_text_var(const char* name, const char* value) { tmpl_set_var(name, TV_TEXT, value); }

// 1 when the value's object may be written: none, the store's owner, a live pool block or a model.
bool object_writable(const ExtAttrStore* store, const ModelObject* object) {
    // The tests run from cheap to deep and their order matters. A value does not own its object,
    // so the pointer is checked against the owner, the pools and the memory handles before
    // object->kind is read on the next line.
    if (object == nullptr || object == store->owner || pool_is_live(object)) return true;
    return mem_handle(object) != 0 && (object->kind & OBJ_KIND_MODEL) != 0;
}

// The result fills the MODL column of all three tables; a store without an owner writes 0 there.
std::int32_t owner_id(const ExtAttrStore* store) { return store->owner != nullptr ? store->owner->object_id : 0; }

// Writes one table: head, declarations, one row per record that fill() accepts, end.
template <typename Each>
int write_table(Stream* file, const char* name, Dataset* (*make)(), Each each) {
    // The caller's each() walks the records and hands a fill function to the emitter for every one
    // it wants written. The first row that fails clears ok; the walk still runs to its end, but
    // later emits return at once and the table gets no end mark.
    if (!pdm_write_begin_table(file, name)) return 0;
    DatasetPtr ds(make());
    if (!ds) return 0;
    // Declared after the dataset it is made from, so that it is destroyed before it.
    DatasetRowPtr row(ds_row_new(ds.get()));
    if (!row) return 0;
    int ok = pdm_write_field_decls(file, ds.get());
    ok = ok && pdm_write_begin_data(file, name);
    if (ok) {
        each([&](auto fill) {
            if (!ok) return;
            // One row serves the whole table. Clearing it first keeps a column that fill() leaves
            // unset from carrying over the text or number of the record before.
            ds_row_clear(row.get());
            fill(row.get());
            ok = pdm_write_row(file, row.get());
        });
    }
    if (!ok) return 0;
    return pdm_write_end_table(file, name);
}

// The wait cursor for as long as it lives; the cursor before it comes back at the end.
class WaitCursor {
public:
    WaitCursor() : previous_(win_wait_cursor()) {}
    ~WaitCursor() { win_restore_cursor(previous_); }
    // A copy would put the previous cursor back twice, the first time while the wait is still
    // going on.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// Such a record was created and dropped again without ever being stored, so the file needs no
// trace of it. State 5 (1 + 4) is left out, while 4 or 6 is written with its deleted flag. The
// test matters when deleted objects are shown, since the walks then return them too.
bool new_and_deleted(std::uint32_t state) { return (state & XATTR_NEW) != 0 && (state & XATTR_DELETED) != 0; }

}  // namespace

// ---- Datasets ----

Dataset* xattr_cnst_dataset() {
    // The order must match CnstCol, as rows are read and written by position. The text widths 30,
    // 20 and 80 equal XA_NAME_MAX, XA_TYPE_MAX and XA_TEXT_MAX, so a full field fits its column.
    static constexpr DatasetColumnSpec kLayout[] = {
        {"@", CT_INT, 5},
        {"CNST", CT_LONG, 8},
        {"MODL", CT_LONG, 8},
        {"NAME", CT_TEXT, 30},
        {"TYPE", CT_TEXT, 20},
        {"VALE", CT_TEXT, 80},
        {"RSRV", CT_INT, 1},
    };
    return ds_create_layout(kLayout);
}

Dataset* xattr_exat_dataset() {
    // The order must match ExatCol. TOBJ carries the class id, which decides on reading whether
    // the definition is kept at all.
    static constexpr DatasetColumnSpec kLayout[] = {
        {"@", CT_INT, 5},
        {"EXAT", CT_LONG, 8},
        {"MODL", CT_LONG, 8},
        {"NAME", CT_TEXT, 30},
        {"TYPE", CT_TEXT, 20},
        {"LABL", CT_TEXT, 80},
        {"VALE", CT_TEXT, 80},
        {"TOBJ", CT_INT, 5},
        {"RSRV", CT_INT, 1},
    };
    return ds_create_layout(kLayout);
}

Dataset* xattr_exav_dataset() {
    // The order must match ExavCol. EXAT repeats the id from the definition's own row and is the
    // only link between the two tables.
    static constexpr DatasetColumnSpec kLayout[] = {
        {"@", CT_INT, 5},
        {"EXAV", CT_LONG, 8},
        {"MODL", CT_LONG, 8},
        {"EXAT", CT_LONG, 8},
        {"VALE", CT_TEXT, 80},
        {"OBJT", CT_LONG, 8},
    };
    return ds_create_layout(kLayout);
}

// ---- Loading from a model file ----

int xattr_read_constants(HWND /*owner*/, Stream* file, ExtAttrStore* store) {
    PdmTableReader t(xattr_cnst_dataset, file, "KUVCNST");
    if (!t.ok) return 0;
    DatasetRow* row = t.row.get();
    while (t.next(file, "KUVCNST")) {
        if (skip_deleted_new(row)) continue;
        ExtAttrConstant* c = xattr_const_new(store);
        if (c == nullptr) return 0;
        c->state = static_cast<std::uint32_t>(ds_row_get_int(row, kcState));
        // An id of 0 in the row leaves the record with the id it drew from the counter when it was
        // created.
        if (std::int32_t id = ds_row_get_int(row, kcId); id != 0) xattr_const_set_id(c, id);
        text_of(row, kcName, c->name, XA_NAME_MAX);
        text_of(row, kcType, c->type_name, XA_TYPE_MAX);
        text_of(row, kcValue, c->value, XA_TEXT_MAX);
        c->reserved = ds_row_get_int(row, kcReserved);
    }
    // The loop ends in the same way at the end of the table and on a read error, so the stream is
    // asked which it was. After an error the constants read so far stay in the store.
    return pdm_table_failed(file) ? 0 : 1;
}

int xattr_read_definitions(HWND /*owner*/, Stream* file, ExtAttrStore* store) {
    PdmTableReader t(xattr_exat_dataset, file, "KUVEXAT");
    if (!t.ok) return 0;
    DatasetRow* row = t.row.get();
    while (t.next(file, "KUVEXAT")) {
        if (skip_deleted_new(row)) continue;
        const std::int32_t class_id = ds_row_get_int(row, keClass);
        // The object types must already be in the store at this point. A definition of an unlisted
        // class is dropped and never entered in the maps, so its value rows are later skipped as
        // well.
        if (xattr_type_find(store, class_id) == nullptr) continue;
        ExtAttrDefinition* d = xattr_def_new(store);
        if (d == nullptr) return 0;
        d->state = static_cast<std::uint32_t>(ds_row_get_int(row, keState));
        if (std::int32_t id = ds_row_get_int(row, keId); id != 0) xattr_def_set_id(d, id);
        text_of(row, keName, d->name, XA_NAME_MAX);
        text_of(row, keType, d->type_name, XA_TYPE_MAX);
        text_of(row, keLabel, d->label, XA_TEXT_MAX);
        text_of(row, keValue, d->default_value, XA_TEXT_MAX);
        d->reserved = ds_row_get_int(row, keReserved);
        d->class_id = class_id;
        // This comes after the id is settled: if the row had id 0, the key is built from the newly
        // drawn id.
        enter_definition(d->id, d);
    }
    return pdm_table_failed(file) ? 0 : 1;
}

int xattr_read_values(HWND /*owner*/, Stream* file, ExtAttrStore* store) {
    PdmTableReader t(xattr_exav_dataset, file, "KUVEXAV");
    if (!t.ok) return 0;
    DatasetRow* row = t.row.get();
    // Values follow each other by definition: the one found for the row before is taken again
    // (no definition comes or goes while the values are read).
    bool found_before = false;
    std::int32_t id_before = 0;
    ExtAttrDefinition* d = nullptr;
    while (t.next(file, "KUVEXAV")) {
        if (skip_deleted_new(row)) continue;
        // found_before is needed because id_before starts at 0: without it, a first row with
        // definition id 0 would pass as a repeat and never be looked up. A failed lookup is
        // remembered too, so a run of rows for an unknown definition costs one search.
        if (const std::int32_t def_id = ds_row_get_int(row, kvDef); !found_before || def_id != id_before) {
            d = definition_of(def_id);
            id_before = def_id;
            found_before = true;
        }
        if (d == nullptr) continue;
        ModelObject* object = nullptr;
        // The model itself is the only object of its class, so the value goes straight to the
        // store's owner and the OBJT column is not looked at.
        if (store->owner != nullptr && d->class_id == store->owner->class_id) {
            object = store->owner;
        } else {
            object = object_of(ds_row_get_int(row, kvObject), d->class_id);
        }
        if (object == nullptr) continue;
        ExtAttrValue* v = xattr_value_new(store, d, object);
        if (v == nullptr) return 0;
        v->state = static_cast<std::uint32_t>(ds_row_get_int(row, kvState));
        if (std::int32_t id = ds_row_get_int(row, kvId); id != 0) xattr_value_set_id(v, id);
        text_of(row, kvValue, v->value, XA_TEXT_MAX);
    }
    return pdm_table_failed(file) ? 0 : 1;
}

// Expects the tables in the order constants, definitions, values. It does not open the id maps, as
// xattr_import_file does; definitions are entered in, and objects found through, the maps as the
// caller has set them up. A file without any attribute tables counts as a success and leaves the
// store cleared.
int xattr_load(HWND owner, Stream* file, ExtAttrStore* store) {
    if (file == nullptr || store == nullptr) return 0;
    // The old contents go before anything is read, so a load that fails leaves the store with only
    // what was read up to then.
    xattr_store_clear(store);
    submodel_skip_tables(nullptr, file);
    char name[PDM_NAME_BUF];
    while (pdm_next_table(file, name)) {
        if (std::strcmp(name, "KUVCNST") == 0) {
            if (!xattr_read_constants(owner, file, store)) return 0;
        } else if (std::strcmp(name, "KUVEXAT") == 0) {
            if (!xattr_read_definitions(owner, file, store)) return 0;
        } else if (std::strcmp(name, "KUVEXAV") == 0) {
            // Values come last, so the load ends here and leaves the following tables to the next
            // reader.
            return xattr_read_values(owner, file, store);
        } else {
            // The table belongs to someone else: its head is put back so that the next
            // pdm_next_table call returns it again.
            pdm_unread_table(file);
            break;
        }
    }
    return 1;
}

// ---- Importing ----

int xattr_file_has_constants(HWND owner, Stream* file, int show_message) {
    if (file == nullptr) return 0;
    // Kept so that a search without result can put the stream back where the caller had it. When
    // the table is found, the stream stays just before its head instead, past the tables ahead of
    // it, ready for xattr_import_tables.
    const std::int64_t start = stream_tell(file);
    char name[PDM_NAME_BUF];
    while (pdm_next_table(file, name)) {
        if (std::strcmp(name, "KUVCNST") == 0) {
            pdm_unread_table(file);
            return 1;
        }
    }
    stream_seek(file, start);
    if (show_message) msg_error(owner, IDS_XATTR_NO_CONSTANTS);
    return 0;
}

// Two answers come back separately. The return value is 0 only for Cancel, which ends the whole
// import; *go_on is 0 for No, which skips just this constant. Nothing is asked when there is no
// existing constant or the value is unchanged.
int xattr_ask_replace_constant(HWND owner, const ExtAttrConstant* existing, const char* name, const char* type_name,
                               const char* value, int* go_on) {
    int dummy = 1;
    int& go = go_on != nullptr ? *go_on : dummy;
    go = 1;
    if (existing == nullptr || value == nullptr || std::strcmp(existing->value, value) == 0) return 1;
    set_text_var("NAME", name != nullptr ? name : "");
    set_text_var("TYPE", type_name != nullptr ? type_name : "");
    set_text_var("OLD", existing->value);
    set_text_var("NEW", value);
    const int answer = msg_ask(owner, IDS_XATTR_REPLACE_CONSTANT, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return 0;
    go = answer == IDYES ? 1 : 0;
    return 1;
}

int xattr_ask_replace_definition(HWND owner, const ExtAttrDefinition* existing, const char* name,
                                 const char* type_name, const char* label, const char* default_value, int* go_on) {
    int dummy = 1;
    int& go = go_on != nullptr ? *go_on : dummy;
    go = 1;
    if (existing == nullptr) return 1;
    // Missing texts compare as empty ones. The reserved number is not part of the comparison, so a
    // definition that differs in nothing else is overwritten without a question.
    const bool same = std::strcmp(existing->type_name, type_name != nullptr ? type_name : "") == 0 &&
                      std::strcmp(existing->label, label != nullptr ? label : "") == 0 &&
                      std::strcmp(existing->default_value, default_value != nullptr ? default_value : "") == 0;
    if (same) return 1;
    set_text_var("NAME", name != nullptr ? name : "");
    const int answer = msg_ask(owner, IDS_XATTR_REPLACE_DEFINITION, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return 0;
    go = answer == IDYES ? 1 : 0;
    return 1;
}

// Constants are matched by name and type together, never by id. The id in the file is not used,
// and a constant that is added keeps the one it drew from the counter.
int xattr_import_constants(HWND owner, Stream* file, ExtAttrStore* store, int confirm, int overwrite) {
    PdmTableReader t(xattr_cnst_dataset, file, "KUVCNST");
    if (!t.ok) return 0;
    DatasetRow* row = t.row.get();
    while (t.next(file, "KUVCNST")) {
        // Unlike loading, this test does not depend on build_marks_deletions().
        if (ds_row_drop_if_deleted16(row, 0)) continue;
        char name[XA_NAME_MAX + 1];
        char type[XA_TYPE_MAX + 1];
        char value[XA_TEXT_MAX + 1];
        // The texts go into local buffers first, because the name and type are needed to find the
        // record, and a refused replacement must leave the existing one untouched.
        text_of(row, kcName, name, XA_NAME_MAX);
        text_of(row, kcType, type, XA_TYPE_MAX);
        text_of(row, kcValue, value, XA_TEXT_MAX);
        ExtAttrConstant* c = xattr_const_find(store, name, type);
        if (c != nullptr) {
            if (!overwrite) continue;
            if (confirm) {
                int go = 1;
                // Cancel makes the import fail, but constants taken over from earlier rows stay in
                // the store.
                if (!xattr_ask_replace_constant(owner, c, name, type, value, &go)) return 0;
                if (!go) continue;
            }
        } else {
            c = xattr_const_new(store);
            if (c == nullptr) return 0;
            c->state = static_cast<std::uint32_t>(ds_row_get_int(row, kcState));
        }
        // The buffers are declared with the same sizes as the fields, so whole arrays can be
        // copied. A change to one size must be made to the other.
        std::memcpy(c->name, name, sizeof name);
        std::memcpy(c->type_name, type, sizeof type);
        std::memcpy(c->value, value, sizeof value);
        c->reserved = ds_row_get_int(row, kcReserved);
    }
    return pdm_table_failed(file) ? 0 : 1;
}

int xattr_import_definitions(HWND owner, Stream* file, ExtAttrStore* store, int confirm, int overwrite) {
    PdmTableReader t(xattr_exat_dataset, file, "KUVEXAT");
    if (!t.ok) return 0;
    DatasetRow* row = t.row.get();
    while (t.next(file, "KUVEXAT")) {
        if (ds_row_drop_if_deleted16(row, 0)) continue;
        const std::int32_t class_id = ds_row_get_int(row, keClass);
        if (xattr_type_find(store, class_id) == nullptr) continue;
        const std::int32_t file_id = ds_row_get_int(row, keId);
        char name[XA_NAME_MAX + 1];
        char type[XA_TYPE_MAX + 1];
        char label[XA_TEXT_MAX + 1];
        char value[XA_TEXT_MAX + 1];
        text_of(row, keName, name, XA_NAME_MAX);
        text_of(row, keType, type, XA_TYPE_MAX);
        text_of(row, keLabel, label, XA_TEXT_MAX);
        text_of(row, keValue, value, XA_TEXT_MAX);
        ExtAttrDefinition* d = xattr_def_find(store, class_id, name);
        if (d != nullptr) {
            if (!overwrite) {
                // Even a definition that is left alone is entered under the file's id. If the file
                // calls it 7 and the store has the same class and name as 42, value rows with EXAT
                // 7 then reach definition 42.
                enter_definition(file_id, d);
                continue;
            }
            if (confirm) {
                int go = 1;
                if (!xattr_ask_replace_definition(owner, d, name, type, label, value, &go)) return 0;
                if (!go) {
                    // Answering No keeps the stored texts, yet the file's values for this
                    // definition still need to find it.
                    enter_definition(file_id, d);
                    continue;
                }
            }
        } else {
            d = xattr_def_new(store);
            if (d == nullptr) return 0;
            d->state = static_cast<std::uint32_t>(ds_row_get_int(row, keState));
        }
        std::memcpy(d->name, name, sizeof name);
        std::memcpy(d->type_name, type, sizeof type);
        std::memcpy(d->label, label, sizeof label);
        std::memcpy(d->default_value, value, sizeof value);
        d->reserved = ds_row_get_int(row, keReserved);
        d->class_id = class_id;
        enter_definition(file_id, d);
    }
    return pdm_table_failed(file) ? 0 : 1;
}

// Values never lead to a question. An object that already has a value for the definition keeps it
// unless overwrite is set; rows whose definition or object cannot be found are passed over.
int xattr_import_values(HWND /*owner*/, Stream* file, ExtAttrStore* store, int /*confirm*/, int overwrite) {
    PdmTableReader t(xattr_exav_dataset, file, "KUVEXAV");
    if (!t.ok) return 0;
    DatasetRow* row = t.row.get();
    while (t.next(file, "KUVEXAV")) {
        if (ds_row_drop_if_deleted16(row, 0)) continue;
        ExtAttrDefinition* d = definition_of(ds_row_get_int(row, kvDef));
        if (d == nullptr) continue;
        ModelObject* object = object_of(ds_row_get_int(row, kvObject), d->class_id);
        if (object == nullptr) continue;
        ExtAttrValue* v = xattr_value_find(d, object);
        if (v != nullptr && !overwrite) continue;
        if (v == nullptr) {
            v = xattr_value_new(store, d, object);
            if (v == nullptr) return 0;
            v->state = static_cast<std::uint32_t>(ds_row_get_int(row, kvState));
        }
        text_of(row, kvValue, v->value, XA_TEXT_MAX);
    }
    return pdm_table_failed(file) ? 0 : 1;
}

// Returns 1 once at least one table was imported and 0 when none was found or one failed. A
// failure does not take back the tables imported before it.
int xattr_import_tables(HWND owner, Stream* file, ExtAttrStore* store, int with_values, int confirm,
                        int overwrite) {
    if (file == nullptr || store == nullptr) return 0;
    submodel_skip_tables(nullptr, file);
    int imported = 0;
    char name[PDM_NAME_BUF];
    while (pdm_next_table(file, name)) {
        if (std::strcmp(name, "KUVCNST") == 0) {
            if (!xattr_import_constants(owner, file, store, confirm, overwrite)) return 0;
            imported = 1;
        } else if (std::strcmp(name, "KUVEXAT") == 0) {
            if (!xattr_import_definitions(owner, file, store, confirm, overwrite)) return 0;
            imported = 1;
            // Without values the definitions are the last table of interest, so reading stops
            // before KUVEXAV.
            if (!with_values) break;
        } else if (std::strcmp(name, "KUVEXAV") == 0 && with_values) {
            if (!xattr_import_values(owner, file, store, confirm, overwrite)) return 0;
            imported = 1;
            break;
        } else {
            // A value table also lands here when values are not wanted and no definitions came
            // before it.
            pdm_unread_table(file);
            break;
        }
    }
    return imported;
}

int xattr_import_file(HWND owner, ExtAttrStore* store, const char* path, int with_values, int confirm,
                      int overwrite) {
    if (store == nullptr || path == nullptr) return 0;
    const WaitCursor wait;
    set_text_var("@FILENAME", path);
    char name[PATH_BUF_SIZE];
    // A path that does not fit is refused, since the copy below would cut it short and could name
    // a different file.
    if (std::strlen(path) >= sizeof name) {
        msg_error(owner, IDS_XATTR_CANT_IMPORT);
        return 0;
    }
    std::snprintf(name, sizeof name, "%s", path);
    Stream* file = stream_open_regular(owner, name, FM_READ);
    if (file == nullptr || !xattr_file_has_constants(owner, file, 0)) {
        msg_error(owner, IDS_XATTR_CANT_IMPORT);
        stream_close(file);
        idmap_close_all();
        return 0;
    }
    // The maps translate the ids of this one file, so they are opened only once it is known to
    // hold constants and are closed again whether or not the import succeeds.
    idmap_open_all();
    const int imported = xattr_import_tables(owner, file, store, with_values, confirm, overwrite);
    stream_close(file);
    idmap_close_all();
    save_dir(name);
    return imported;
}

// ---- Writing ----

int xattr_write_constants(HWND /*owner*/, Stream* file, ExtAttrStore* store) {
    if (file == nullptr || store == nullptr) return 0;
    const std::int32_t model = owner_id(store);
    return write_table(file, "KUVCNST", xattr_cnst_dataset, [&](auto emit) {
        // The walk moves the store's own cursor. A caller that is in the middle of a walk over the
        // constants has to push the cursor first and pop it afterwards.
        xattr_consts_rewind(store);
        for (ExtAttrConstant* c = xattr_consts_next(store); c != nullptr; c = xattr_consts_next(store)) {
            if (new_and_deleted(c->state)) continue;
            // The row is filled and written before emit returns, so capturing c by reference is
            // fine although the loop moves it on.
            emit([&](DatasetRow* row) {
                ds_row_set_int(row, kcState, static_cast<std::int32_t>(c->state));
                ds_row_set_long(row, kcId, c->id);
                ds_row_set_long(row, kcModel, model);
                ds_row_set_text(row, kcName, c->name);
                ds_row_set_text(row, kcType, c->type_name);
                ds_row_set_text(row, kcValue, c->value);
                ds_row_set_int(row, kcReserved, c->reserved);
            });
        }
    });
}

int xattr_write_definitions(HWND /*owner*/, Stream* file, ExtAttrStore* store) {
    if (file == nullptr || store == nullptr) return 0;
    const std::int32_t model = owner_id(store);
    return write_table(file, "KUVEXAT", xattr_exat_dataset, [&](auto emit) {
        xattr_defs_rewind(store);
        for (ExtAttrDefinition* d = xattr_defs_next(store); d != nullptr; d = xattr_defs_next(store)) {
            if (new_and_deleted(d->state)) continue;
            emit([&](DatasetRow* row) {
                ds_row_set_int(row, keState, static_cast<std::int32_t>(d->state));
                ds_row_set_long(row, keId, d->id);
                ds_row_set_long(row, keModel, model);
                ds_row_set_text(row, keName, d->name);
                ds_row_set_text(row, keType, d->type_name);
                ds_row_set_text(row, keLabel, d->label);
                ds_row_set_text(row, keValue, d->default_value);
                ds_row_set_int(row, keClass, d->class_id);
                ds_row_set_int(row, keReserved, d->reserved);
            });
        }
    });
}

int xattr_write_values(HWND /*owner*/, Stream* file, ExtAttrStore* store) {
    if (file == nullptr || store == nullptr) return 0;
    const std::int32_t model = owner_id(store);
    return write_table(file, "KUVEXAV", xattr_exav_dataset, [&](auto emit) {
        xattr_defs_rewind(store);
        for (ExtAttrDefinition* d = xattr_defs_next(store); d != nullptr; d = xattr_defs_next(store)) {
            // Each definition has its own cursor for its values, so this inner walk does not
            // disturb the outer one over the store's definitions.
            xattr_values_rewind(d);
            for (ExtAttrValue* v = xattr_values_next(d); v != nullptr; v = xattr_values_next(d)) {
                // The object test has to come before the row is filled, because filling it reads
                // object_id through the pointer.
                if (new_and_deleted(v->state) || !object_writable(store, v->object)) continue;
                emit([&](DatasetRow* row) {
                    ds_row_set_int(row, kvState, static_cast<std::int32_t>(v->state));
                    ds_row_set_long(row, kvId, v->id);
                    ds_row_set_long(row, kvModel, model);
                    // The same id as in the definition's KUVEXAT row, which lets a reader attach
                    // the value again.
                    ds_row_set_long(row, kvDef, d->id);
                    ds_row_set_text(row, kvValue, v->value);
                    ds_row_set_long(row, kvObject, v->object != nullptr ? v->object->object_id : 0);
                });
            }
        }
    });
}

// The order is the one the readers depend on: a value row can only be attached once its definition
// has been read, and xattr_load stops after the values.
int xattr_write_all(HWND owner, Stream* file, ExtAttrStore* store) {
    if (!xattr_write_constants(owner, file, store)) return 0;
    if (!xattr_write_definitions(owner, file, store)) return 0;
    return xattr_write_values(owner, file, store);
}

// ---- Definition files and dialogs ----

int xattr_load_def_file(HWND owner, ExtAttrStore* store, int overwrite) {
    // Having nothing to load is not an error: a missing store, a code that uses no definition file
    // and an empty path all return 1. Only an import that was tried and failed, or that found no
    // table, gives 0.
    if (store == nullptr) return 1;
    if (!xattr_use_def_file(store->code)) return 1;
    const char* path = xattr_def_file(store->code);
    if (path == nullptr || path[0] == '\0') return 1;
    char copy[PATH_BUF_SIZE];
    std::snprintf(copy, sizeof copy, "%s", path);
    // Runs without questions and takes constants and definitions only; the caller's overwrite flag
    // alone decides what happens to those already present.
    return xattr_import_file(owner, store, copy, 0, 0, overwrite);
}

int xattr_import_dialog(HWND owner, ExtAttrStore* store) {
    if (store == nullptr) return 0;
    settings_restore_dir(XATTR_DIR_KEY);
    filedlg_set_help(XATTR_IMPORT_HELP);
    char path[PATH_BUF_SIZE] = "";
    if (!filedlg_open(owner, IDS_XATTR_IMPORT_TITLE, build_exa_file_filter(), path)) return 0;
    // Here overwriting is on but each differing constant or definition is confirmed first, and
    // values are not imported. Cancelling one of those questions ends up here as a failed import,
    // so no success message follows.
    if (!xattr_import_file(owner, store, path, 0, 1, 1)) return 0;
    xattr_store_touch_owner(store);
    msg_info(owner, IDS_XATTR_IMPORTED);
    return 1;
}

int xattr_export_dialog(HWND owner, ExtAttrStore* store) {
    if (store == nullptr) return 0;
    settings_restore_dir(XATTR_DIR_KEY);
    filedlg_set_help(XATTR_EXPORT_HELP);
    char path[PATH_BUF_SIZE] = "";
    if (!filedlg_open(owner, IDS_XATTR_EXPORT_TITLE, build_exa_file_filter(), path)) return 0;
    if (!file_confirm_overwrite(owner, path)) return 0;
    // Set only after the file dialog and the overwrite question, so that both are shown with the
    // normal cursor.
    const WaitCursor wait;
    Stream* file = stream_open(owner, path, FM_CREATE);
    if (file == nullptr) return 0;
    // Only constants and definitions are exported. Each step runs only if the one before it
    // succeeded.
    int ok = xattr_write_constants(owner, file, store);
    ok = ok && xattr_write_definitions(owner, file, store);
    ok = ok && stream_write_eof(file);
    // A file whose last bytes never reached the disk is not an export.
    const int closed = stream_close(file);
    // The stream has been closed by now even if writing failed. The directory is remembered only
    // for a complete export.
    if (!ok || !closed) return 0;
    save_dir(path);
    return 1;
}
