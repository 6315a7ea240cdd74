// Dictionary objects and models.
//
// Every object of the model dictionary begins with the ModelObject head; the generator
// application's own records start with the same head, so that the dictionary's texts, lists and
// extended attributes work on them too. Ordinary objects (ObjectRecord, kind 1) continue the
// head with their pool handle, their model, their attached links and their symbols; links
// (LinkRecord, kind 2) add the pool handles of their two ends. A Model is a head followed by the
// model's own fields, its member list (every object of the model, on the root) and its
// sub-models.
//
// Deletion is two-stage: new records and, in this build, every record are freed at once;
// with deletion marking on, older records are only flagged deleted and skipped by the walks.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "platform/types.h"

struct Graph;
struct Symbol;
struct Model;

inline constexpr int OBJ_NAME_MAX = 30;

// Kind bits.
inline constexpr std::uint32_t OBJ_KIND_OBJECT = 1;
inline constexpr std::uint32_t OBJ_KIND_LINK = 2;
inline constexpr std::uint32_t OBJ_KIND_MODEL = 4;

// State bits.
inline constexpr std::uint32_t OBJ_NEW = 1;
inline constexpr std::uint32_t OBJ_MODIFIED = 2;
inline constexpr std::uint32_t OBJ_DELETED = 4;
inline constexpr std::uint32_t OBJ_HIDDEN = 8;
inline constexpr std::uint32_t MODEL_CHANGED = 0x4000;   // changed since saved
inline constexpr std::uint32_t MODEL_CLOSING = 0x8000;   // being torn down

struct ModelObject {
    std::int32_t oid;          // identifier within the model (for a model: among all models)
    std::int32_t object_id;    // the class-specific id (the id column of the object's table)
    std::int32_t class_id;
    std::uint32_t kind;        // OBJ_KIND_*
    std::int16_t class_index;  // index in the object class table, -1 when unknown
    char name[OBJ_NAME_MAX + 1];
    char code[OBJ_NAME_MAX + 1];
    HGLOBAL description;       // global text, owned; 0 when none
    HGLOBAL annotation;        // global text, owned; 0 when none
    std::int32_t number;       // NUMR of the model file; 0 for new objects, the id for a model
    std::uint32_t state;       // OBJ_* and MODEL_*
};

struct ObjectRecord : ModelObject {
    PoolHandle pool_handle;  // of the record's block in its class's pool
    Model* model;            // the root model that created it
    List* links;             // links of which this object is an end, or null
    Symbol* main_symbol;     // the symbol in the root model's diagram, or null
    List* symbols;           // further symbols (through sub-model diagrams), or null
};

struct LinkRecord : ObjectRecord {
    PoolHandle end1;  // the object at the first end (a dependent object's parent), 0 when none
    PoolHandle end2;  // the object at the second end, 0 when none
};

struct Model : ModelObject {
    char reserved_text1[40 + 1];
    char reserved_text2[10 + 1];
    std::int32_t project_oid;      // POID
    char project_name[30 + 1];     // PNAM
    char project_code[30 + 1];     // PCOD
    char label[80 + 1];            // LABL
    char author[30 + 1];           // USER
    std::int32_t created;          // CDAT, seconds since 1970-01-01
    std::int32_t modified;         // MDAT
    std::int32_t reserved_word1;
    char version[8 + 1];           // VERS
    Model* parent;                 // null for the root model
    Graph* diagram;                // the model's graph, null when none is loaded
    HWND owner_window;             // the diagram window that shows the model
    std::int32_t last_object_id;   // counter of the OIDs of new objects
    List members;                  // root: every object; sub-model: its own members
    List submodels;                // used on the root only
    char reserved_text3[131 + 1];
    std::int32_t reserved_word2;
    std::int32_t access;           // ACCS: 1 private, 0 public
    std::int32_t submodel_id;      // SMID
    std::int32_t reserved_word3;
};

// ---- Models ----

// A new zero-filled model of the given record size (0: a Model), named after its class.
Model* model_create(HWND owner, int record_size, std::int32_t class_id);
int model_set_oid(Model* model, std::int32_t oid);
// Models only: flag 1 sets MODEL_CHANGED and OBJ_MODIFIED and, unless objects are being loaded,
// the modification time; flag 0 clears MODEL_CHANGED.
void model_set_modified(ModelObject* model, int flag);
// The same on the root and every sub-model not flagged deleted.
void model_set_modified_all(Model* model, int flag);
int model_is_changed(const Model* model);
int model_has_changes(Model* model);
void model_release_contents(Model* model);
void model_destroy_contents(Model* model);
int model_free(Model* model);
int model_destroy(Model* model);

// ---- Names and codes ----

int obj_get_name(const ModelObject* object, char* out);
int obj_get_code(const ModelObject* object, char* out);
int obj_set_name(ModelObject* object, const char* text);
int obj_set_code(ModelObject* object, const char* text);

// ---- Member list of the root of the model ----

int model_seek_member(Model* model, const ModelObject* object);
int model_member_index(Model* model, const ModelObject* object);
int model_push_members_cursor(Model* model);
int model_pop_members_cursor(Model* model);
int model_member_count(Model* model);
int model_members_rewind(Model* model);
ModelObject* model_members_next(Model* model);
ModelObject* model_members_prev(Model* model);
ModelObject* model_members_next_of_class(Model* model, std::int32_t class_id);
ModelObject* model_members_prev_of_class(Model* model, std::int32_t class_id);
ModelObject* model_members_current(Model* model);
int model_add_member(Model* model, ModelObject* object);
int model_insert_member_at(Model* model, int index, ModelObject* object);
int model_insert_member_before(Model* model, const ModelObject* reference, ModelObject* object);
int model_insert_member_after(Model* model, const ModelObject* reference, ModelObject* object);
int model_drop_member(Model* model, const ModelObject* object);
int model_remove_current_member(Model* model);

// ---- Look-ups and lists ----

ModelObject* model_find_by_name(Model* model, std::int32_t class_id, const ModelObject* skip, const char* name);
ModelObject* model_find_by_code(Model* model, std::int32_t class_id, const ModelObject* skip, const char* code);
ModelObject* model_find_link_by_code(Model* model, std::int32_t class_id, const ModelObject* skip,
                                     const ModelObject* end1, const ModelObject* end2, const char* code);
int model_make_unique(Model* model, ModelObject* object, int also_name);
List* model_list_of_class(Model* model, std::int32_t class_id);
List* model_sorted_list_of_class(Model* model, std::int32_t class_id, int by_name);
int model_remove_deleted_from_list(Model* model, List* list);

// ---- Ordinary objects: creation, links, state and freeing ----

ObjectRecord* obj_alloc(std::int32_t class_id);
int obj_init_in_model(Model* model, ObjectRecord* record, std::int32_t class_id);
int obj_init_link_in_model(Model* model, LinkRecord* record, std::int32_t class_id, ObjectRecord* end1,
                           ObjectRecord* end2);
ObjectRecord* obj_create(Model* model, std::int32_t class_id);
LinkRecord* obj_create_link(Model* model, std::int32_t class_id, ObjectRecord* end1, ObjectRecord* end2);
int obj_default_names(ModelObject* object);
// Name and code copied; description and annotation replaced by copies of the source's texts (the
// destination's previous handles are left to the caller).
int obj_copy_texts(ModelObject* dst, const ModelObject* src);
int model_set_object_oid(Model* model, ModelObject* object, std::int32_t oid);
int obj_loading();
void obj_set_loading(int flag);
int obj_layer_init();

void obj_set_modified(ModelObject* object);
void obj_set_new(ModelObject* object);
void obj_set_deleted(ModelObject* object);
void obj_clear_new(ModelObject* object);

int obj_set_link_ends(LinkRecord* link, ObjectRecord* end1, ObjectRecord* end2);
int obj_clear_link_ends(LinkRecord* link);
int obj_add_link(ObjectRecord* object, LinkRecord* link);
int obj_remove_link(ObjectRecord* object, LinkRecord* link);
ObjectRecord* obj_from_handle(PoolHandle handle);
// The objects at the ends of a link (null for a missing or freed end, or for a non-link).
ObjectRecord* obj_link_end1(const ModelObject* link);
ObjectRecord* obj_link_end2(const ModelObject* link);
int obj_delete_links(ObjectRecord* object);

int obj_delete(ModelObject* object);
int obj_delete_by_handle(PoolHandle handle);
int obj_delete_default(ModelObject* object);
int obj_can_free_at_once(const ModelObject* object);
int obj_is_valid(const void* object);
void obj_call_destroy_callback(ModelObject* object);
void obj_release(ObjectRecord* object);
int obj_free(ModelObject* object);
// Forgets the symbols of an object, each handed to the graph editor's symbol deletion.
int obj_delete_symbols(ObjectRecord* object);
