// The extended-attribute store of one model: the object classes that may carry attributes, the
// named constants of attribute types, the attribute definitions of each class with their
// defaults, and the values of single objects.
//
// Constants, definitions and values come from three block pools shared by every store; ids come
// from three program-wide counters (a new record takes counter + 1; an id read from a file raises
// its counter, so that later new records never reuse it). The store owns its constants and
// definitions, a definition owns its values; values point to model objects they do not own.
//
// Deletion is two-stage: a record flagged new is taken out of its list and freed at once; any
// other is only flagged deleted (state flag 4), and the walks skip it unless deleted objects are
// shown (objlist_show_deleted).
#pragma once

#include <cstdint>

#include "framework/base/list.h"

struct BlockPool;

struct ModelObject;

inline constexpr int XA_CODE_MAX = 3;
inline constexpr int XA_NAME_MAX = 30;
inline constexpr int XA_TYPE_MAX = 20;
inline constexpr int XA_TEXT_MAX = 80;  // labels, values and default values

// State flags (low byte of the state word).
inline constexpr std::uint32_t XATTR_NEW = 1;
inline constexpr std::uint32_t XATTR_MODIFIED = 2;
inline constexpr std::uint32_t XATTR_DELETED = 4;

// Pool ids and blocks per chunk of the three record kinds.
inline constexpr int XATTR_CONST_POOL = 128;
inline constexpr int XATTR_DEF_POOL = 129;
inline constexpr int XATTR_VALUE_POOL = 130;

struct ExtAttrObjectType {
    std::int32_t class_id;
    char name[XA_NAME_MAX + 1];
    std::int32_t is_owner;   // the class's only object is the store's owner, the model itself
    std::int32_t qualified;  // objects are shown after their parent's name or code and a period
};

struct ExtAttrConstant {
    std::int32_t id;
    char name[XA_NAME_MAX + 1];
    char type_name[XA_TYPE_MAX + 1];
    char value[XA_TEXT_MAX + 1];
    std::int32_t reserved;  // RSRV: kept and written back, never interpreted
    std::uint32_t state;
    PoolHandle handle;
};

struct ExtAttrValue;

struct ExtAttrDefinition {
    std::int32_t id;
    std::int32_t class_id;  // TOBJ
    char name[XA_NAME_MAX + 1];
    char type_name[XA_TYPE_MAX + 1];
    char label[XA_TEXT_MAX + 1];
    char default_value[XA_TEXT_MAX + 1];
    List values;            // pointer list of ExtAttrValue (grow step 100)
    std::int32_t reserved;
    std::uint32_t state;
    PoolHandle handle;
};

struct ExtAttrValue {
    std::int32_t id;
    ExtAttrDefinition* definition;
    ModelObject* object;
    char value[XA_TEXT_MAX + 1];
    std::uint32_t state;
    PoolHandle handle;
};

struct ExtAttrStore {
    char code[XA_CODE_MAX + 1];  // "Pdm" for a store read from a model file
    ModelObject* owner;  // the head of the model that owns the store (a dictionary or a PDM model)
    List types;        // ExtAttrObjectType by value (grow step 4)
    List constants;    // pointer list (grow step 20)
    List definitions;  // pointer list (grow step 40)
};

// ---- Store ----

ExtAttrStore* xattr_store_create();
int xattr_store_init(ExtAttrStore* store);
void xattr_store_set_owner(ExtAttrStore* store, ModelObject* owner, const char* code);
int xattr_store_clear(ExtAttrStore* store);
void xattr_types_clear(ExtAttrStore* store);
int xattr_store_destroy(ExtAttrStore* store);
// xattr_store_destroy, which also empties the pools (pool_empty): in the same pass as the store's
// values when its definitions hold every value in use (one pass for a whole model's records and
// its attribute values), else once the values are freed. 0 for no store (the pools stay).
int xattr_store_destroy_emptying(ExtAttrStore* store, BlockPool* const* pools, int count);

// ---- Object types ----

int xattr_type_add(ExtAttrStore* store, std::int32_t class_id, const char* name, int is_owner, int qualified);
int xattr_type_add_res(ExtAttrStore* store, std::int32_t class_id, unsigned string_id, int is_owner, int qualified);
int xattr_types_rewind(ExtAttrStore* store);
ExtAttrObjectType* xattr_types_next(ExtAttrStore* store);
int xattr_types_push_cursor(ExtAttrStore* store);
int xattr_types_pop_cursor(ExtAttrStore* store);
ExtAttrObjectType* xattr_type_find(ExtAttrStore* store, std::int32_t class_id);
std::int32_t xattr_type_class_of_name(ExtAttrStore* store, const char* name);
int xattr_type_name_of_class(ExtAttrStore* store, char* out, std::int32_t class_id);

// ---- Constants ----

int xattr_consts_rewind(ExtAttrStore* store);
ExtAttrConstant* xattr_consts_next(ExtAttrStore* store);
int xattr_consts_push_cursor(ExtAttrStore* store);
int xattr_consts_pop_cursor(ExtAttrStore* store);
ExtAttrConstant* xattr_consts_next_of_type(ExtAttrStore* store, const char* type_name);
ExtAttrConstant* xattr_const_new(ExtAttrStore* store);
int xattr_const_free(ExtAttrConstant* constant);
int xattr_const_delete(ExtAttrStore* store, ExtAttrConstant* constant);
void xattr_const_set_id(ExtAttrConstant* constant, std::int32_t id);
void xattr_const_set_modified(ExtAttrConstant* constant, int flag);
ExtAttrConstant* xattr_const_find(ExtAttrStore* store, const char* name, const char* type_name);
int xattr_const_value_of_name(ExtAttrStore* store, char* out, const char* name, const char* type_name);
int xattr_const_name_of_value(ExtAttrStore* store, char* out, const char* type_name, const char* value);

// ---- Definitions ----

int xattr_defs_rewind(ExtAttrStore* store);
ExtAttrDefinition* xattr_defs_next(ExtAttrStore* store);
ExtAttrDefinition* xattr_defs_next_of_class(ExtAttrStore* store, std::int32_t class_id);
int xattr_defs_push_cursor(ExtAttrStore* store);
int xattr_defs_pop_cursor(ExtAttrStore* store);
ExtAttrDefinition* xattr_def_new(ExtAttrStore* store);
int xattr_def_free(ExtAttrDefinition* definition);
int xattr_def_delete(ExtAttrStore* store, ExtAttrDefinition* definition);
void xattr_def_set_id(ExtAttrDefinition* definition, std::int32_t id);
void xattr_def_set_modified(ExtAttrDefinition* definition, int flag);
ExtAttrDefinition* xattr_def_find(ExtAttrStore* store, std::int32_t class_id, const char* name);

// ---- Values ----

int xattr_values_rewind(ExtAttrDefinition* definition);
ExtAttrValue* xattr_values_next(ExtAttrDefinition* definition);
int xattr_values_push_cursor(ExtAttrDefinition* definition);
int xattr_values_pop_cursor(ExtAttrDefinition* definition);
ExtAttrValue* xattr_values_next_if_type(ExtAttrDefinition* definition, const char* type_name);
ExtAttrValue* xattr_value_new(ExtAttrStore* store, ExtAttrDefinition* definition, ModelObject* object);
int xattr_value_free(ExtAttrValue* value);
int xattr_value_delete(ExtAttrValue* value);
void xattr_value_set_id(ExtAttrValue* value, std::int32_t id);
void xattr_value_set_modified(ExtAttrValue* value, int flag);
ExtAttrValue* xattr_value_find(ExtAttrDefinition* definition, const ModelObject* object);

// ---- Reading and writing values (out texts hold XA_TEXT_MAX + 1 characters) ----

int xattr_get_default(ExtAttrStore* store, char* out, std::int32_t class_id, const char* name, int map_constants);
int xattr_get_value(ExtAttrStore* store, char* out, std::int32_t class_id, const char* name,
                    const ModelObject* object, int map_constants);
int xattr_set_value(ExtAttrStore* store, const char* value, std::int32_t class_id, const char* name,
                    ModelObject* object, int map_constants);
int xattr_copy_class_defs(ExtAttrStore* store, std::int32_t target_class, std::int32_t source_class);
int xattr_copy_object_values(ExtAttrStore* store, ModelObject* target, ModelObject* source);

// ---- Record kinds (for the id maps) ----

// True when the pointer is a live definition record.
bool xattr_is_definition(const void* p);
// True when the pointer is a live constant, definition or value record.
bool xattr_is_store_record(const void* p);
