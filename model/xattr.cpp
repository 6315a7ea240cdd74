// The extended-attribute store: object types, constants, definitions and values.
#include "model/xattr.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/base/mem.h"
#include "framework/base/pool.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "platform/checked.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/xattr_settings.h"

namespace {

// Keeps extended attributes on two levels: a store holds object types, constants and definitions,
// and each definition holds the values of single objects. Reading goes from class and name to the
// definition, then to the object's value or else the default, and on request through the
// constants. Types are copied into their list; the other records are pool blocks held by pointer.
// A record starts with a fresh id and the new flag; deleting frees it while that flag is set and
// otherwise only marks it, and walks skip marked records unless deleted ones are shown. All stores
// share the pools and id counters.
BlockPool* g_const_pool = nullptr;
BlockPool* g_def_pool = nullptr;
BlockPool* g_value_pool = nullptr;

// Each counter holds the last id given out, counted over all stores together, so the first fresh
// id is 1.
std::int32_t g_const_counter = 0;
std::int32_t g_def_counter = 0;
std::int32_t g_value_counter = 0;

// The pool is fetched on first use and kept in the caller's global. The handle is stored in the
// record because give_block frees by handle; a block that got none is released here, as nothing
// could free it later.
template <typename Record>
Record* take_block(BlockPool*& pool, int pool_id, int per_chunk) {
    if (pool == nullptr) pool = pool_get(pool_id, sizeof(Record), per_chunk);
    if (pool == nullptr) return nullptr;
    PoolHandle handle = 0;
    // Zero-filled: a block taken again is cleared of the bytes of its previous use.
    void* block = pool_alloc_zeroed(pool, &handle);
    if (block == nullptr) return nullptr;
    if (handle == 0) {
        pool_release(pool, block);
        return nullptr;
    }
    auto* record = static_cast<Record*>(block);
    record->handle = handle;
    return record;
}

// Frees a record only when its own handle leads back to it; null is accepted. Lists are not
// touched, so taking the record out of its list is up to the caller.
template <typename Record>
void give_block(Record* record) {
    if (record != nullptr && pool_block_of(record->handle) == record) pool_free(record->handle);
}

// The next fresh id of a counter, or false when the counter has reached the largest id: a file may
// hold ids up to 2147483647, and counting on from there would wrap to ids already in use.
bool next_id(std::int32_t& counter) { return checked::add_fits(counter, 1, &counter); }

// Lowers the counter when it still equals the record's fresh id, raises it to the file's id.
void adopt_id(std::int32_t& counter, std::int32_t& record_id, std::int32_t id) {
    // With counter and record id both 7, a file id of 3 takes the counter back to 6, so the next
    // fresh id is 7 again; a file id of 40 raises it to 40. Lowering must come first: a file id of
    // 7 then gives 6 and back to 7, while the other order would end at 6 and hand out 7 a second
    // time.
    if (counter == record_id) --counter;
    if (id > counter) counter = id;
    record_id = id;
}

// The switch for showing deleted records is global, so the same walk or lookup can give other
// records after it changes.
template <typename Record>
bool visible(const Record* record) {
    return record != nullptr && (objlist_deleted_shown() || (record->state & XATTR_DELETED) == 0);
}

// At the end the list is rewound before null is returned, so one more call would start again at
// the first record: a loop must stop at null. A walk left early keeps its place, and the next user
// of the list has to rewind it.
template <typename Record>
Record* next_visible(List* list) {
    if (list == nullptr) return nullptr;
    for (;;) {
        // With 3 records and the cursor at index 2, 2 + 1 reaches the count and the walk is over.
        if (list->cursor + 1 >= list_count(list)) {
            list_rewind(list);
            return nullptr;
        }
        auto* record = static_cast<Record*>(plist_next(list));
        if (visible(record)) return record;
    }
}

// Two-stage deletion: a record flagged new leaves its list (when one is given) and is freed at once;
// any other is only flagged deleted.
template <typename Record>
int delete_record(List* list, Record* record, int (*free_record)(Record*)) {
    if (record == nullptr) return 0;
    // After this branch the caller's pointer is dead. A record that is merely flagged keeps its
    // memory and its place in the list.
    if ((record->state & XATTR_NEW) != 0) {
        // Unlinked before it is freed, so the list keeps no pointer to a freed block. A caller
        // that passes no list must make sure the record is in none.
        if (list != nullptr) plist_remove(list, record);
        free_record(record);
    } else {
        record->state |= XATTR_DELETED;
    }
    return 1;
}

// Every new value copies its definition's default: a plain copy, not a formatted one.
void copy_text(char* field, const char* text, int max) {
    // field needs max + 1 bytes. A copy that used all max characters gets its terminator here, so
    // longer text is cut to max; null counts as empty.
    if (str_copy_n(field, text != nullptr ? text : "", max) == max) field[max] = '\0';
}

bool same_nocase(const char* a, const char* b) { return str_compare_nocase(a, b) == 0; }

void set_state_flag(std::uint32_t& state, std::uint32_t flag, int on) {
    if (on) {
        state |= flag;
    } else {
        state &= ~flag;
    }
}

}  // namespace

// ---- Store ----

int xattr_store_init(ExtAttrStore* store) {
    // Overwrites the store without freeing what it held, so it is for fresh memory or a store
    // whose lists were cleared.
    if (store == nullptr) return 0;
    std::memset(store, 0, sizeof *store);
    // Types are stored as whole structures; the two lists below hold pointers to pool blocks.
    if (!list_init(&store->types, sizeof(ExtAttrObjectType), 0, 4)) return 0;
    if (!plist_init(&store->constants, 0, 20) || !plist_init(&store->definitions, 0, 40)) return 0;
    return 1;
}

ExtAttrStore* xattr_store_create() {
    auto* store = static_cast<ExtAttrStore*>(mem_alloc(sizeof(ExtAttrStore)));
    if (store == nullptr) return nullptr;
    if (!xattr_store_init(store)) {
        mem_free(store);
        return nullptr;
    }
    return store;
}

// A null code leaves the stored code as it is, while the owner is replaced in any case, also by
// null.
void xattr_store_set_owner(ExtAttrStore* store, ModelObject* owner, const char* code) {
    if (store == nullptr) return;
    store->owner = owner;
    if (code != nullptr) copy_text(store->code, code, XA_CODE_MAX);
}

namespace {

// xattr_store_clear, emptying the other pools (pool_empty) in the same pass as the values when
// the store's definitions hold every value in use, else after the values went one by one.
void clear_store(ExtAttrStore* store, BlockPool* const* pools, int count) {
    for (int i = 0; i < list_count(&store->constants); ++i) {
        xattr_const_free(static_cast<ExtAttrConstant*>(plist_at(&store->constants, i)));
    }
    list_clear(&store->constants);
    // A value owns nothing but its block: when the store's definitions hold every value in use,
    // the pool of values is emptied at once instead of value by value. The definitions go first:
    // the values and the other pools may then hold every handle in use, and the pools are emptied
    // without a walk over the handle table.
    std::int64_t values = 0;
    // Counted before any definition is freed, because the value lists lie inside the definitions.
    for (int i = 0; i < list_count(&store->definitions); ++i) {
        const auto* d = static_cast<const ExtAttrDefinition*>(plist_at(&store->definitions, i));
        if (d != nullptr) values += list_count(&d->values);
    }
    // Definitions with 300 and 200 values qualify when 500 blocks are in use. One value in another
    // store makes it 501, and then the values are freed singly, since emptying the pool would take
    // that one too.
    const bool all_values = values > 0 && g_value_pool != nullptr && pool_blocks_in_use(g_value_pool) == values;
    for (int i = 0; i < list_count(&store->definitions); ++i) {
        auto* d = static_cast<ExtAttrDefinition*>(plist_at(&store->definitions, i));
        // With its list emptied first, xattr_def_free finds no values to free; their blocks go
        // with the pool below.
        if (all_values && d != nullptr) list_clear(&d->values);
        xattr_def_free(d);
    }
    list_clear(&store->definitions);
    // The range is empty for the null and 0 that xattr_store_clear passes; a negative count is
    // treated as 0.
    std::vector<BlockPool*> emptied(pools, pools + std::max(count, 0));
    if (all_values) emptied.push_back(g_value_pool);
    if (!emptied.empty()) pool_empty(emptied.data(), static_cast<int>(emptied.size()));
}

}  // namespace

// The object types stay, so a cleared store can be filled again without registering them anew.
int xattr_store_clear(ExtAttrStore* store) {
    if (store == nullptr) return 0;
    clear_store(store, nullptr, 0);
    return 1;
}

void xattr_types_clear(ExtAttrStore* store) {
    if (store != nullptr) list_clear(&store->types);
}

int xattr_store_destroy(ExtAttrStore* store) { return xattr_store_destroy_emptying(store, nullptr, 0); }

// The store's memory goes last because the lists being cleared lie inside it. It must have come
// from mem_alloc, as in xattr_store_create.
int xattr_store_destroy_emptying(ExtAttrStore* store, BlockPool* const* pools, int count) {
    if (store == nullptr) return 0;
    xattr_types_clear(store);
    clear_store(store, pools, count);
    mem_free(store);
    return 1;
}

// ---- Object types ----

int xattr_type_add(ExtAttrStore* store, std::int32_t class_id, const char* name, int is_owner, int qualified) {
    // Class 0 is refused because xattr_type_class_of_name returns 0 for not found. Duplicates are
    // not checked: of two types with the same class, xattr_type_find gives the one added first.
    if (store == nullptr || class_id == 0 || name == nullptr) return 0;
    ExtAttrObjectType type{};
    type.class_id = class_id;
    copy_text(type.name, name, XA_NAME_MAX);
    type.is_owner = is_owner;
    type.qualified = qualified;
    return list_append(&store->types, &type) ? 1 : 0;
}

int xattr_type_add_res(ExtAttrStore* store, std::int32_t class_id, unsigned string_id, int is_owner, int qualified) {
    if (store == nullptr || class_id == 0 || string_id == 0) return 0;
    char* name = res_load_string(string_id);
    if (name == nullptr) return 0;
    int ok = xattr_type_add(store, class_id, name, is_owner, qualified);
    // The type has its own copy of the name by now.
    mem_free(name);
    return ok;
}

int xattr_types_rewind(ExtAttrStore* store) { return store == nullptr ? 0 : list_rewind(&store->types); }

ExtAttrObjectType* xattr_types_next(ExtAttrStore* store) {
    return store == nullptr ? nullptr : static_cast<ExtAttrObjectType*>(list_next(&store->types));
}

int xattr_types_push_cursor(ExtAttrStore* store) { return store == nullptr ? 0 : list_push_cursor(&store->types); }
int xattr_types_pop_cursor(ExtAttrStore* store) { return store == nullptr ? 0 : list_pop_cursor(&store->types); }

// Searches by index, so a walk with xattr_types_next keeps its place.
ExtAttrObjectType* xattr_type_find(ExtAttrStore* store, std::int32_t class_id) {
    if (store == nullptr || class_id == 0) return nullptr;
    for (int i = 0; i < list_count(&store->types); ++i) {
        auto* type = static_cast<ExtAttrObjectType*>(list_at(&store->types, i));
        if (type->class_id == class_id) return type;
    }
    return nullptr;
}

// Case matters here. Stored names are cut to XA_NAME_MAX characters, so a longer name finds
// nothing.
std::int32_t xattr_type_class_of_name(ExtAttrStore* store, const char* name) {
    if (store == nullptr || name == nullptr) return 0;
    for (int i = 0; i < list_count(&store->types); ++i) {
        auto* type = static_cast<ExtAttrObjectType*>(list_at(&store->types, i));
        if (std::strcmp(type->name, name) == 0) return type->class_id;
    }
    return 0;
}

// out needs XA_NAME_MAX + 1 bytes and is emptied first, so it is a valid string also when the
// class is unknown.
int xattr_type_name_of_class(ExtAttrStore* store, char* out, std::int32_t class_id) {
    if (out == nullptr) return 0;
    out[0] = '\0';
    const ExtAttrObjectType* type = xattr_type_find(store, class_id);
    if (type == nullptr) return 0;
    copy_text(out, type->name, XA_NAME_MAX);
    return 1;
}

// ---- Constants ----

int xattr_consts_rewind(ExtAttrStore* store) { return store == nullptr ? 0 : list_rewind(&store->constants); }

ExtAttrConstant* xattr_consts_next(ExtAttrStore* store) {
    return store == nullptr ? nullptr : next_visible<ExtAttrConstant>(&store->constants);
}

int xattr_consts_push_cursor(ExtAttrStore* store) { return store == nullptr ? 0 : list_push_cursor(&store->constants); }
int xattr_consts_pop_cursor(ExtAttrStore* store) { return store == nullptr ? 0 : list_pop_cursor(&store->constants); }

// Goes on from the cursor that xattr_consts_next uses, so two nested walks need the cursor pushed
// and popped. A null or empty type returns without moving it.
ExtAttrConstant* xattr_consts_next_of_type(ExtAttrStore* store, const char* type_name) {
    if (store == nullptr || type_name == nullptr || type_name[0] == '\0') return nullptr;
    for (ExtAttrConstant* c = xattr_consts_next(store); c != nullptr; c = xattr_consts_next(store)) {
        if (same_nocase(c->type_name, type_name)) return c;
    }
    return nullptr;
}

ExtAttrConstant* xattr_const_new(ExtAttrStore* store) {
    if (store == nullptr) return nullptr;
    // The id is taken before the block. When a later step fails it is not given back, which leaves
    // a gap in the ids.
    if (!next_id(g_const_counter)) return nullptr;
    auto* c = take_block<ExtAttrConstant>(g_const_pool, XATTR_CONST_POOL, 20);
    if (c == nullptr) return nullptr;
    c->id = g_const_counter;
    c->state = XATTR_NEW;
    if (!plist_append(&store->constants, c)) {
        xattr_const_free(c);
        return nullptr;
    }
    return c;
}

int xattr_const_free(ExtAttrConstant* constant) {
    give_block(constant);
    return 1;
}

int xattr_const_delete(ExtAttrStore* store, ExtAttrConstant* constant) {
    return delete_record(store != nullptr ? &store->constants : nullptr, constant, xattr_const_free);
}

void xattr_const_set_id(ExtAttrConstant* constant, std::int32_t id) {
    if (constant != nullptr) adopt_id(g_const_counter, constant->id, id);
}

void xattr_const_set_modified(ExtAttrConstant* constant, int flag) {
    if (constant != nullptr) set_state_flag(constant->state, XATTR_MODIFIED, flag);
}

// The type name ignores case, the constant's own name does not. Of several matches the first in
// the list counts.
ExtAttrConstant* xattr_const_find(ExtAttrStore* store, const char* name, const char* type_name) {
    if (store == nullptr || name == nullptr || name[0] == '\0' || type_name == nullptr || type_name[0] == '\0') {
        return nullptr;
    }
    for (int i = 0; i < list_count(&store->constants); ++i) {
        auto* c = static_cast<ExtAttrConstant*>(plist_at(&store->constants, i));
        if (visible(c) && same_nocase(c->type_name, type_name) && std::strcmp(c->name, name) == 0) return c;
    }
    return nullptr;
}

// out is emptied before name is read, so the two must be different buffers; map_to_constant uses a
// buffer of its own for this reason.
int xattr_const_value_of_name(ExtAttrStore* store, char* out, const char* name, const char* type_name) {
    if (out == nullptr) return 0;
    out[0] = '\0';
    if (name == nullptr || type_name == nullptr || name[0] == '\0' || type_name[0] == '\0') return 0;
    // Stored names have at most XA_NAME_MAX characters, so a longer text cannot match and the
    // search is skipped.
    if (std::strlen(name) > XA_NAME_MAX) return 0;
    const ExtAttrConstant* c = xattr_const_find(store, name, type_name);
    if (c == nullptr) return 0;
    copy_text(out, c->value, XA_TEXT_MAX);
    return 1;
}

// The reverse lookup. If Red and Crimson both have the value 1, the one earlier in the list gives
// the name. An empty value is allowed and finds a constant with an empty value.
int xattr_const_name_of_value(ExtAttrStore* store, char* out, const char* type_name, const char* value) {
    if (out == nullptr) return 0;
    out[0] = '\0';
    if (store == nullptr || type_name == nullptr || value == nullptr || type_name[0] == '\0') return 0;
    for (int i = 0; i < list_count(&store->constants); ++i) {
        auto* c = static_cast<ExtAttrConstant*>(plist_at(&store->constants, i));
        if (visible(c) && same_nocase(c->type_name, type_name) && std::strcmp(c->value, value) == 0) {
            copy_text(out, c->name, XA_NAME_MAX);
            return 1;
        }
    }
    return 0;
}

// ---- Definitions ----

int xattr_defs_rewind(ExtAttrStore* store) { return store == nullptr ? 0 : list_rewind(&store->definitions); }

ExtAttrDefinition* xattr_defs_next(ExtAttrStore* store) {
    return store == nullptr ? nullptr : next_visible<ExtAttrDefinition>(&store->definitions);
}

// Moves the cursor of xattr_defs_next past definitions of other classes, so rewind once before the
// walk and not between calls.
ExtAttrDefinition* xattr_defs_next_of_class(ExtAttrStore* store, std::int32_t class_id) {
    for (ExtAttrDefinition* d = xattr_defs_next(store); d != nullptr; d = xattr_defs_next(store)) {
        if (d->class_id == class_id) return d;
    }
    return nullptr;
}

int xattr_defs_push_cursor(ExtAttrStore* store) { return store == nullptr ? 0 : list_push_cursor(&store->definitions); }
int xattr_defs_pop_cursor(ExtAttrStore* store) { return store == nullptr ? 0 : list_pop_cursor(&store->definitions); }

ExtAttrDefinition* xattr_def_new(ExtAttrStore* store) {
    if (store == nullptr) return nullptr;
    if (!next_id(g_def_counter)) return nullptr;
    auto* d = take_block<ExtAttrDefinition>(g_def_pool, XATTR_DEF_POOL, 40);
    if (d == nullptr) return nullptr;
    d->id = g_def_counter;
    d->state = XATTR_NEW;
    // The list lies inside the definition's block and is set up before anything can add a value or
    // free the definition.
    plist_init(&d->values, 0, 100);
    if (!plist_append(&store->definitions, d)) {
        xattr_def_free(d);
        return nullptr;
    }
    return d;
}

// The values go first, since their list is part of the block given back. The store's list still
// holds the pointer; the caller removes it or clears the list.
int xattr_def_free(ExtAttrDefinition* definition) {
    if (definition == nullptr) return 1;
    for (int i = 0; i < list_count(&definition->values); ++i) {
        xattr_value_free(static_cast<ExtAttrValue*>(plist_at(&definition->values, i)));
    }
    list_clear(&definition->values);
    give_block(definition);
    return 1;
}

// When the definition is only flagged, its values stay unflagged. Lookups by name miss them
// because xattr_def_find skips the definition while deleted records are hidden.
int xattr_def_delete(ExtAttrStore* store, ExtAttrDefinition* definition) {
    return delete_record(store != nullptr ? &store->definitions : nullptr, definition, xattr_def_free);
}

void xattr_def_set_id(ExtAttrDefinition* definition, std::int32_t id) {
    if (definition != nullptr) adopt_id(g_def_counter, definition->id, id);
}

void xattr_def_set_modified(ExtAttrDefinition* definition, int flag) {
    if (definition != nullptr) set_state_flag(definition->state, XATTR_MODIFIED, flag);
}

ExtAttrDefinition* xattr_def_find(ExtAttrStore* store, std::int32_t class_id, const char* name) {
    if (store == nullptr || name == nullptr) return nullptr;
    // By index: a caller's walk over the definitions keeps its place.
    for (int i = 0; i < list_count(&store->definitions); ++i) {
        auto* d = static_cast<ExtAttrDefinition*>(plist_at(&store->definitions, i));
        if (visible(d) && d->class_id == class_id && std::strcmp(d->name, name) == 0) return d;
    }
    return nullptr;
}

// ---- Values ----

int xattr_values_rewind(ExtAttrDefinition* definition) {
    return definition == nullptr ? 0 : list_rewind(&definition->values);
}

ExtAttrValue* xattr_values_next(ExtAttrDefinition* definition) {
    return definition == nullptr ? nullptr : next_visible<ExtAttrValue>(&definition->values);
}

int xattr_values_push_cursor(ExtAttrDefinition* definition) {
    return definition == nullptr ? 0 : list_push_cursor(&definition->values);
}

int xattr_values_pop_cursor(ExtAttrDefinition* definition) {
    return definition == nullptr ? 0 : list_pop_cursor(&definition->values);
}

// A definition of another type gives null without moving the cursor, the same answer as at the end
// of the values.
ExtAttrValue* xattr_values_next_if_type(ExtAttrDefinition* definition, const char* type_name) {
    if (definition == nullptr || type_name == nullptr || !same_nocase(definition->type_name, type_name)) return nullptr;
    return xattr_values_next(definition);
}

// Does not check whether the object already has a value, so look with xattr_value_find first, as
// xattr_set_value does. Of two values for one object only the earlier would be found.
ExtAttrValue* xattr_value_new(ExtAttrStore* store, ExtAttrDefinition* definition, ModelObject* object) {
    if (store == nullptr || definition == nullptr) return nullptr;
    if (!next_id(g_value_counter)) return nullptr;
    auto* v = take_block<ExtAttrValue>(g_value_pool, XATTR_VALUE_POOL, 100);
    if (v == nullptr) return nullptr;
    v->id = g_value_counter;
    // xattr_value_delete reaches the list it must unlink from through this pointer.
    v->definition = definition;
    v->object = object;
    copy_text(v->value, definition->default_value, XA_TEXT_MAX);
    v->state = XATTR_NEW;
    if (!plist_append_doubling(&definition->values, v)) {
        xattr_value_free(v);
        return nullptr;
    }
    return v;
}

int xattr_value_free(ExtAttrValue* value) {
    give_block(value);
    return 1;
}

int xattr_value_delete(ExtAttrValue* value) {
    List* list = value != nullptr && value->definition != nullptr ? &value->definition->values : nullptr;
    return delete_record(list, value, xattr_value_free);
}

void xattr_value_set_id(ExtAttrValue* value, std::int32_t id) {
    if (value != nullptr) adopt_id(g_value_counter, value->id, id);
}

void xattr_value_set_modified(ExtAttrValue* value, int flag) {
    if (value != nullptr) set_state_flag(value->state, XATTR_MODIFIED, flag);
}

ExtAttrValue* xattr_value_find(ExtAttrDefinition* definition, const ModelObject* object) {
    if (definition == nullptr || object == nullptr) return nullptr;
    // The lookup itself goes by index, but this resets the cursor: a caller's walk over the same
    // values loses its place.
    list_rewind(&definition->values);
    for (int i = 0; i < list_count(&definition->values); ++i) {
        auto* v = static_cast<ExtAttrValue*>(plist_at(&definition->values, i));
        // Deleted values are skipped even when deleted records are shown, so an object whose value
        // was deleted reads the default again.
        if (v != nullptr && (v->state & XATTR_DELETED) == 0 && v->object == object) return v;
    }
    return nullptr;
}

// ---- Reading and writing values ----

namespace {

// The value of the named constant of the definition's type, in place of the text.
void map_to_constant(ExtAttrStore* store, const ExtAttrDefinition* definition, char* out) {
    // If out is Red and the definition's type has a constant Red with the value 1, out becomes 1.
    // Without such a constant the text stays.
    char mapped[XA_TEXT_MAX + 1];
    if (xattr_const_value_of_name(store, mapped, out, definition->type_name)) copy_text(out, mapped, XA_TEXT_MAX);
}

}  // namespace

// Gives the default as stored, without expanding it. An empty default still returns 1; 0 means bad
// arguments or no such definition.
int xattr_get_default(ExtAttrStore* store, char* out, std::int32_t class_id, const char* name, int map_constants) {
    if (out != nullptr) out[0] = '\0';
    if (store == nullptr || out == nullptr || name == nullptr || class_id == 0) return 0;
    const ExtAttrDefinition* d = xattr_def_find(store, class_id, name);
    if (d == nullptr) return 0;
    copy_text(out, d->default_value, XA_TEXT_MAX);
    if (map_constants) map_to_constant(store, d, out);
    return 1;
}

int xattr_get_value(ExtAttrStore* store, char* out, std::int32_t class_id, const char* name,
                    const ModelObject* object, int map_constants) {
    if (out != nullptr) out[0] = '\0';
    if (store == nullptr || out == nullptr || name == nullptr || class_id == 0) return 0;
    ExtAttrDefinition* d = xattr_def_find(store, class_id, name);
    if (d == nullptr) return 0;
    const ExtAttrValue* v = xattr_value_find(d, object);
    // A null object finds no value and so reads the default, like an object without a value of its
    // own.
    copy_text(out, v != nullptr ? v->value : d->default_value, XA_TEXT_MAX);
    if (map_constants) map_to_constant(store, d, out);
    return 1;
}

int xattr_set_value(ExtAttrStore* store, const char* value, std::int32_t class_id, const char* name,
                    ModelObject* object, int map_constants) {
    if (store == nullptr || value == nullptr || name == nullptr || object == nullptr || class_id == 0) return 0;
    ExtAttrDefinition* d = xattr_def_find(store, class_id, name);
    if (d == nullptr) return 0;
    // Setting the (expanded) default removes the object's own value.
    char* expanded = tmpl_expand(d->default_value);
    const bool is_default = expanded != nullptr && std::strcmp(expanded, value) == 0;
    mem_free(expanded);
    if (is_default) {
        ExtAttrValue* v = xattr_value_find(d, object);
        if (v != nullptr) {
            // Read before the deletion, which frees a value still flagged new: v may be touched
            // afterwards only when it was merely flagged.
            const bool flagged_only = (v->state & XATTR_NEW) == 0;
            xattr_value_delete(v);
            if (flagged_only) xattr_value_set_modified(v, 1);
        }
        return 1;
    }
    ExtAttrValue* v = xattr_value_find(d, object);
    // A value flagged deleted is not found, so setting one again adds a second record and leaves
    // the deleted one as it is.
    if (v == nullptr) {
        v = xattr_value_new(store, d, object);
        if (v == nullptr) return 0;
        // Needed here because the new value already holds the unexpanded default: a text equal to
        // that would pass the comparison below without being marked.
        xattr_value_set_modified(v, 1);
    }
    if (std::strcmp(v->value, value) != 0) {
        copy_text(v->value, value, XA_TEXT_MAX);
        xattr_value_set_modified(v, 1);
    }
    // The opposite of map_to_constant: a value 1 is stored as Red when the type has a constant Red
    // with the value 1, and xattr_get_value with map_constants turns it back into 1.
    if (map_constants) {
        char constant[XA_NAME_MAX + 1];
        if (xattr_const_name_of_value(store, constant, d->type_name, value) && std::strcmp(v->value, constant) != 0) {
            copy_text(v->value, constant, XA_TEXT_MAX);
            xattr_value_set_modified(v, 1);
        }
    }
    return 1;
}

int xattr_copy_class_defs(ExtAttrStore* store, std::int32_t target_class, std::int32_t source_class) {
    // Copies the definitions without their values; each copy is a new record with its own id.
    if (store == nullptr || target_class == 0 || source_class == 0 || target_class == source_class) return 0;
    // By index over the definitions there were: the new ones are appended behind them.
    const int count = list_count(&store->definitions);
    for (int i = 0; i < count; ++i) {
        auto* source = static_cast<ExtAttrDefinition*>(plist_at(&store->definitions, i));
        if (!visible(source) || source->class_id != source_class) continue;
        // A definition of that name in the target class is kept as it is, so a second run adds
        // nothing.
        if (xattr_def_find(store, target_class, source->name) != nullptr) continue;
        ExtAttrDefinition* copy = xattr_def_new(store);
        // Copies made before the failure stay in the store.
        if (copy == nullptr) return 0;
        copy->class_id = target_class;
        copy_text(copy->name, source->name, XA_NAME_MAX);
        copy_text(copy->type_name, source->type_name, XA_TYPE_MAX);
        copy_text(copy->label, source->label, XA_TEXT_MAX);
        copy_text(copy->default_value, source->default_value, XA_TEXT_MAX);
        copy->reserved = source->reserved;
        xattr_store_touch_owner(store);
    }
    return 1;
}

int xattr_copy_object_values(ExtAttrStore* store, ModelObject* target, ModelObject* source) {
    // Where the source has no value of its own, the target keeps what it has. Definitions are
    // matched by name in the target's class; one that is missing there is passed over, and the
    // result is still 1.
    if (store == nullptr || target == nullptr || source == nullptr || target == source) return 0;
    std::vector<ExtAttrDefinition*> definitions;
    for (int i = 0; i < list_count(&store->definitions); ++i) {
        auto* d = static_cast<ExtAttrDefinition*>(plist_at(&store->definitions, i));
        if (visible(d) && d->class_id == source->class_id) definitions.push_back(d);
    }
    for (ExtAttrDefinition* d : definitions) {
        // Collected before anything is set: when both objects are of one class, xattr_set_value
        // adds to or removes from the very list being read.
        std::vector<ExtAttrValue*> values;
        for (int i = 0; i < list_count(&d->values); ++i) {
            auto* v = static_cast<ExtAttrValue*>(plist_at(&d->values, i));
            if (visible(v) && v->object == source) values.push_back(v);
        }
        for (const ExtAttrValue* v : values) {
            char text[XA_TEXT_MAX + 1];
            copy_text(text, v->value, XA_TEXT_MAX);
            // A text equal to the target's expanded default removes the target's own value instead
            // of storing a copy.
            xattr_set_value(store, text, target->class_id, d->name, target, 1);
        }
    }
    return 1;
}

// ---- Record kinds ----

bool xattr_is_definition(const void* p) { return g_def_pool != nullptr && pool_chunk_owns(g_def_pool, p); }

// The kind follows from the pool whose chunks hold the address, whichever store the record belongs
// to. Object types are not recognised, because they lie in their list and not in a pool.
bool xattr_is_store_record(const void* p) {
    return xattr_is_definition(p) || (g_const_pool != nullptr && pool_chunk_owns(g_const_pool, p)) ||
           (g_value_pool != nullptr && pool_chunk_owns(g_value_pool, p));
}
