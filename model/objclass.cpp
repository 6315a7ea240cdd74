// The program-wide table of object classes.
#include "model/objclass.h"

#include <cstring>

#include "framework/base/mem.h"
#include "model/object.h"
#include "platform/user/user.h"

namespace {

ObjectClass* g_table = nullptr;  // room for OBJCLASS_MAX rows
std::int16_t g_count = 0;

}  // namespace

void objclass_init_defaults(ObjectClass* cls) {
    if (cls == nullptr) return;
    std::memset(cls, 0, sizeof *cls);
    cls->index = -1;
    cls->record_size = static_cast<std::int16_t>(sizeof(ObjectRecord));
    cls->pool_growth = 20;
    cls->article_group = 1;
    cls->article_form = 0;
    cls->submodel_member = 0;
    cls->submodel_stored = 1;
    cls->delete_callback = obj_delete_default;
    cls->destroy_callback = nullptr;
}

int objclass_table_init() {
    if (g_table != nullptr) return 1;
    g_table = static_cast<ObjectClass*>(mem_alloc(sizeof(ObjectClass) * OBJCLASS_MAX));
    g_count = 0;
    return g_table != nullptr ? 1 : 0;
}

void objclass_table_free() {
    if (g_table != nullptr) mem_free(g_table);
    g_table = nullptr;
    g_count = 0;
}

int objclass_register(ObjectClass* cls) {
    if (cls == nullptr || !objclass_table_init()) return 0;
    if (objclass_find(cls->class_id) != nullptr) return 1;
    if (g_count >= OBJCLASS_MAX) {
        MessageBoxA(0, "Can't register object", "", MB_OK);
        return 0;
    }
    cls->index = g_count;
    g_table[g_count] = *cls;
    ++g_count;
    return 1;
}

int objclass_count() { return g_table == nullptr ? 0 : g_count; }

ObjectClass* objclass_table() { return g_table; }

ObjectClass* objclass_find(std::int32_t class_id) {
    if (g_table == nullptr) return nullptr;
    for (int i = 0; i < g_count; ++i) {
        if (g_table[i].class_id == class_id) return &g_table[i];
    }
    return nullptr;
}

std::int16_t objclass_index_of(std::int32_t class_id) {
    const ObjectClass* cls = objclass_find(class_id);
    return cls == nullptr ? static_cast<std::int16_t>(-1) : cls->index;
}

ObjectClass* objclass_of(const ModelObject* object) {
    if (object == nullptr || g_table == nullptr) return nullptr;
    if (object->class_index < 0 || object->class_index >= g_count) return nullptr;
    return &g_table[object->class_index];
}
