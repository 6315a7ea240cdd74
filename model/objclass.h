// The object class table: one program-wide table of at most 40 object classes.
//
// An application registers its classes at start-up; the object layer then finds a class by its id
// (to allocate objects from the class's pool, to name the class in messages, to run its delete
// and destroy callbacks) or by the class index that each object carries. Rows are never removed;
// the table is freed as a whole.
#pragma once

#include <cstdint>

struct BlockPool;
struct ModelObject;

inline constexpr int OBJCLASS_MAX = 40;
inline constexpr int OBJCLASS_TAG_MAX = 13;
// Pools of object records are keyed by the class id plus this number.
inline constexpr int OBJCLASS_POOL_ID_BASE = 512;

using ObjectDeleteCallback = int (*)(ModelObject* object);
using ObjectDestroyCallback = void (*)(ModelObject* object);

struct ObjectClass {
    std::int32_t class_id;                 // the class id that objects carry
    std::int16_t index;                    // position in the table, set by registration
    char tag[OBJCLASS_TAG_MAX + 1];        // module tag (sub-model member selection)
    std::int32_t filter;                   // filter number of selections
    std::int16_t record_size;              // size of the class's object records
    std::int16_t pool_growth;              // blocks per chunk of the class's pool
    BlockPool* pool;                       // made when the first object is allocated
    std::uint16_t name_string;             // string id of the class name
    std::uint16_t default_name_string;     // string id of the default name of new objects
    std::uint16_t plural_string;           // string id of the plural (0: derived from the name)
    std::int32_t article_group;            // chooses between the two groups of article strings
    std::int32_t article_form;             // chooses the form within a group
    std::int32_t submodel_member;          // objects can be members of sub-models
    std::int32_t submodel_stored;          // memberships are taken over when read from a file
    ObjectDeleteCallback delete_callback;  // obj_delete_default unless the class has its own
    ObjectDestroyCallback destroy_callback;
};

// Fills every field with its default (index -1, record size of a plain object, pool growth 20,
// article group 1, sub-model stored 1, the default delete callback).
void objclass_init_defaults(ObjectClass* cls);
// Registers a copy of the row: 1 (also when the class id is already there, nothing changed);
// 0 for a null row, when the table cannot be allocated, or after the box "Can't register object"
// when 40 classes are registered.
int objclass_register(ObjectClass* cls);
// 1 once the table exists.
int objclass_table_init();
void objclass_table_free();
int objclass_count();
// The first row (the rows follow in registration order), null before the table exists.
ObjectClass* objclass_table();
ObjectClass* objclass_find(std::int32_t class_id);
// The class's index, -1 when absent or without table.
std::int16_t objclass_index_of(std::int32_t class_id);
// The row at the object's class index, null for a null object, an unknown index or no table.
ObjectClass* objclass_of(const ModelObject* object);
