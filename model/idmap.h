// Id maps: the three program-wide maps that turn the numbers of a file back into records while
// the file is read (the OID map, the object-id map and the symbol map).
//
// Each map keeps the records entered under a key in the order entered, found in constant time
// whatever the size of the file. Keys are 32-bit and 0 is never a key; a key may be entered more
// than once. The maps never own their records.
// Calling order: open, enter while records are created, look up while later rows are resolved,
// close. Nothing may be looked up across a close.
//
// The OID and object-id maps hold two kinds of record: model objects, and the attribute
// definitions of the extended-attribute readers, entered under their id plus 22,000,000
// (IDMAP_DEFINITION_BASE). A look-up answers only a record of the kind asked for: an object
// whose number happens to be at or above 22,000,000 is never taken for a definition, nor a
// definition for an object. Among the entries under a key, live records of the other kind are
// passed over; the first remaining entry decides (null when that record was freed).
#pragma once

#include <cstdint>

struct ModelObject;

inline constexpr std::int32_t IDMAP_DEFINITION_BASE = 22000000;

enum class IdKind {
    Object,      // a model object (any live pool block that is not an attribute definition)
    Definition,  // an attribute definition of an extended-attribute store
};

// Opens the OID map, the object-id map and the symbol map (each open frees the old map first).
// 1 when all three exist afterwards.
int idmap_open_all();
// Frees the object-id map, the OID map and the symbol map. 1.
int idmap_close_all();
int idmap_open_oid();
int idmap_open_ids();
int idmap_open_symbols();
int idmap_close_oid();
int idmap_close_ids();
int idmap_close_symbols();

// 0 when the key is 0, the record null, the map not open or memory fails.
int idmap_put_oid(std::int32_t key, void* record);
int idmap_put_id(std::int32_t key, void* record);
// idmap_put_id for a model object, its class noted beside it for idmap_get_kept_id_of_class.
int idmap_put_object_id(std::int32_t key, ModelObject* object);
// Enters the record under each nonzero key in its map; 1 (0 for a null record).
int idmap_put_both(std::int32_t oid, std::int32_t id, void* record);
int idmap_put_symbol(std::int32_t key, void* symbol);

// The model object entered first under the key, provided it is still a live pool block; null for
// key 0, an unknown key, a closed map and a freed or non-pool record.
void* idmap_get_oid(std::int32_t key);
void* idmap_get_id(std::int32_t key);
// The same for a chosen kind of record.
void* idmap_get_oid_of(std::int32_t key, IdKind kind);
void* idmap_get_id_of(std::int32_t key, IdKind kind);
// The first live model object entered under the key in the object-id map whose class is the one
// asked for. Own ids are unique only within a class: a table and a column may share one, and each
// must be found for its own class.
ModelObject* idmap_get_id_of_class(std::int32_t key, std::int32_t class_id);
// idmap_get_id_of_class for a reader that has entered nothing but model objects that it keeps
// alive until the maps are closed (the generators' loader while it reads the model tables): every
// entry is live and an object, so only the class of each is looked at (as noted when entered by
// idmap_put_object_id: the reader changes no object's class).
ModelObject* idmap_get_kept_id_of_class(std::int32_t key, std::int32_t class_id);
// The symbol entered first under the key, provided it is still a live pool block.
void* idmap_get_symbol(std::int32_t key);

// The spare pointer slot beside the maps.
void* idmap_get_extra();
void* idmap_set_extra(void* p);
