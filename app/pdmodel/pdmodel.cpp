// The generators' class table, object records, object list and attribute look-up.
#include "app/pdmodel/pdmodel.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/base/list.h"
#include "framework/base/mem.h"
#include "framework/base/pool.h"
#include "framework/base/str.h"
#include "model/objlist.h"
#include "model/xattr.h"
#include "platform/user/user.h"

namespace {

constexpr int kListCapacity = 200;
constexpr int kListGrowStep = 200;

PdmClassDesc* g_classes = nullptr;  // PDM_CLASS_MAX rows, made on first use
std::int16_t g_class_count = 0;
List g_objects{};                   // pointer list of PdmObject, never owning them
bool g_objects_ready = false;

void free_text(HGLOBAL& handle) {
    if (handle != 0) gmem_free(handle);
    handle = 0;
}

void free_domain_values(PdmObject* object) { free_text(static_cast<PdmDomain*>(object)->type.values); }
void free_column_values(PdmObject* object) { free_text(static_cast<PdmColumn*>(object)->type.values); }
void free_table_options(PdmObject* object) { free_text(static_cast<PdmTable*>(object)->options); }
void free_index_options(PdmObject* object) { free_text(static_cast<PdmIndex*>(object)->options); }

struct ClassRow {
    std::int32_t class_id;
    std::int16_t record_size;
    std::int16_t pool_growth;
    std::int32_t gender;
    std::int32_t initial_vowel;
    PdmDestructor destructor;
};

template <typename Record>
constexpr std::int16_t size_of() {
    static_assert(sizeof(Record) <= 0x7FFF);
    return static_cast<std::int16_t>(sizeof(Record));
}

// The nine classes in registration order. Their names are the strings 3001 to 3018 (class name,
// short name); the model is never pooled, its record being the run's PdmModel.
constexpr ClassRow kClasses[] = {
    {PDM_CLASS_MODEL, size_of<PdmObject>(), 20, 1, 0, nullptr},
    {PDM_CLASS_DOMAIN, size_of<PdmDomain>(), 10, 1, 0, free_domain_values},
    {PDM_CLASS_TABLE, size_of<PdmTable>(), 50, 0, 0, free_table_options},
    {PDM_CLASS_COLUMN, size_of<PdmColumn>(), 150, 0, 0, free_column_values},
    {PDM_CLASS_REFERENCE, size_of<PdmReference>(), 100, 0, 0, nullptr},
    {PDM_CLASS_COLUMN_COUPLE, size_of<PdmColumnCouple>(), 200, 1, 0, nullptr},
    {PDM_CLASS_REFERENCE_COUPLE, size_of<PdmReferenceCouple>(), 200, 1, 0, nullptr},
    {PDM_CLASS_INDEX, size_of<PdmIndex>(), 50, 1, 1, free_index_options},
    {PDM_CLASS_INDEX_COLUMN, size_of<PdmIndexColumn>(), 200, 0, 0, nullptr},
};

}  // namespace

// ---- Class table ----

int pdmodel_ensure_registry() {
    if (g_classes == nullptr) {
        g_classes = static_cast<PdmClassDesc*>(mem_alloc(sizeof(PdmClassDesc) * PDM_CLASS_MAX));
        if (g_classes == nullptr) return 0;
        g_class_count = 0;
    }
    if (!g_objects_ready) {
        if (!plist_init(&g_objects, kListCapacity, kListGrowStep)) {
            mem_free(g_classes);
            g_classes = nullptr;
            return 0;
        }
        g_objects_ready = true;
    }
    return 1;
}

void pdmodel_init_class_desc(PdmClassDesc* desc) {
    if (desc == nullptr) return;
    std::memset(desc, 0, sizeof *desc);
    desc->index = -1;
    desc->record_size = size_of<PdmObject>();
    desc->pool_growth = 20;
    desc->gender = 1;
}

int pdmodel_register_class(PdmClassDesc* desc) {
    if (desc == nullptr || !pdmodel_ensure_registry()) return 0;
    if (pdmodel_find_class(desc->class_id) != nullptr) return 1;
    if (g_class_count >= PDM_CLASS_MAX) {
        MessageBoxA(0, "Can't register object", "", MB_OK);
        return 0;
    }
    desc->index = g_class_count;
    g_classes[g_class_count] = *desc;
    ++g_class_count;
    return 1;
}

int pdmodel_register_classes() {
    for (const ClassRow& row : kClasses) {
        PdmClassDesc desc;
        pdmodel_init_class_desc(&desc);
        desc.class_id = row.class_id;
        str_copy(desc.tag, "MPD");
        desc.record_size = row.record_size;
        desc.pool_growth = row.pool_growth;
        desc.gender = row.gender;
        desc.initial_vowel = row.initial_vowel;
        desc.destructor = row.destructor;
        if (!pdmodel_register_class(&desc)) return 0;
    }
    return 1;
}

PdmClassDesc* pdmodel_find_class(std::int32_t class_id) {
    if (g_classes == nullptr) return nullptr;
    for (int i = 0; i < g_class_count; ++i) {
        if (g_classes[i].class_id == class_id) return &g_classes[i];
    }
    return nullptr;
}

// ---- Records ----

PdmObject* pdmodel_alloc_object(std::int32_t class_id) {
    PdmClassDesc* cls = pdmodel_find_class(class_id);
    if (cls == nullptr || cls->record_size < static_cast<int>(sizeof(PdmObject))) return nullptr;
    if (cls->pool == nullptr) {
        cls->pool = pool_get(class_id + PDM_POOL_ID_BASE, cls->record_size, cls->pool_growth);
        if (cls->pool == nullptr) return nullptr;
    }
    PoolHandle handle = 0;
    // Zero-filled: a record taken again from a chunk in use is cleared of its previous bytes.
    void* block = pool_alloc_zeroed(cls->pool, &handle);
    if (block == nullptr) return nullptr;
    if (handle == 0) {
        // Without a handle the record could never be given back.
        pool_release(cls->pool, block);
        return nullptr;
    }
    auto* object = static_cast<PdmObject*>(block);
    object->pool_handle = handle;
    object->class_id = class_id;
    object->class_index = static_cast<std::int16_t>(cls->index);
    object->state = OBJ_NEW;
    return object;
}

namespace {

// The record names its row of the class table; a row that does not match is looked up.
PdmClassDesc* class_of(const PdmObject* object) {
    return g_classes != nullptr && object->class_index >= 0 && object->class_index < g_class_count &&
                   g_classes[object->class_index].class_id == object->class_id
               ? &g_classes[object->class_index]
               : pdmodel_find_class(object->class_id);
}

// Frees the texts that the record owns; its block stays.
void free_texts(PdmObject* object, const PdmClassDesc* cls) {
    if (cls != nullptr && cls->destructor != nullptr) {
        cls->destructor(object);
    }
    free_text(object->description);
    free_text(object->annotation);
}

}  // namespace

int pdmodel_free_object(PdmObject* object) {
    if (object == nullptr) return 0;
    free_texts(object, class_of(object));
    pool_free(object->pool_handle);
    return 1;
}

int pdmodel_append_object(PdmObject* object) {
    if (object == nullptr || !pdmodel_ensure_registry()) return 0;
    return plist_append_doubling(&g_objects, object) ? 1 : 0;
}

void pdmodel_free_all(PdmModel* model) {
    std::vector<BlockPool*> whole;  // the class pools whose every block is a listed record
    if (g_objects_ready) {
        // The texts go record by record; the blocks by class, each class's pool emptied at once
        // when the list holds every block in use in it (records made but never listed keep
        // theirs), else one by one.
        std::vector<std::vector<PoolHandle>> handles(static_cast<std::size_t>(std::max<int>(g_class_count, 0)));
        const int count = list_count(&g_objects);
        for (int i = 0; i < count; ++i) {
            PdmObject* object = pdmodel_entry(i);
            if (object == nullptr) continue;
            PdmClassDesc* cls = class_of(object);
            free_texts(object, cls);
            if (cls != nullptr && cls->pool != nullptr && cls->index >= 0 && cls->index < g_class_count &&
                pool_block_of(object->pool_handle) == object) {
                handles[static_cast<std::size_t>(cls->index)].push_back(object->pool_handle);
            } else {
                pool_free(object->pool_handle);
            }
        }
        for (int c = 0; c < g_class_count; ++c) {
            const std::vector<PoolHandle>& of_class = handles[static_cast<std::size_t>(c)];
            if (of_class.empty()) continue;
            if (pool_blocks_in_use(g_classes[c].pool) == static_cast<int>(of_class.size())) {
                whole.push_back(g_classes[c].pool);
            } else {
                for (const PoolHandle handle : of_class) pool_free(handle);
            }
        }
        g_objects.count = 0;
        list_compact(&g_objects);
        list_rewind(&g_objects);
    }
    // The pools emptied at once go in the same pass as the attribute values.
    ExtAttrStore* store = model != nullptr ? model->xattr : nullptr;
    if (store != nullptr) xattr_store_destroy_emptying(store, whole.data(), static_cast<int>(whole.size()));
    else if (!whole.empty()) pool_empty(whole.data(), static_cast<int>(whole.size()));
    if (model == nullptr) return;
    model->xattr = nullptr;
    free_text(model->description);
    free_text(model->annotation);
    free_text(model->options);
    free_text(model->head);
    free_text(model->foot);
}

// ---- Object list ----

int pdmodel_object_count() { return g_objects_ready ? list_count(&g_objects) : 0; }

void pdmodel_rewind() { list_rewind(&g_objects); }

PdmObject* pdmodel_next_of_class(std::int32_t class_id) {
    ModelObject* object = class_id == 0 ? objlist_next(&g_objects) : objlist_next_of_class(&g_objects, class_id);
    return static_cast<PdmObject*>(object);
}

int pdmodel_push_position() { return list_push_cursor(&g_objects); }
int pdmodel_pop_position() { return list_pop_cursor(&g_objects); }
int pdmodel_seek(int index) { return list_set_cursor(&g_objects, index); }
PdmObject* pdmodel_current() { return static_cast<PdmObject*>(plist_current(&g_objects)); }

PdmObject* pdmodel_find_by_id(std::int32_t object_id, std::int32_t class_id) {
    if (!pdmodel_push_position()) return nullptr;
    PdmObject* found = nullptr;
    for (int i = 0; i < list_count(&g_objects) && found == nullptr; ++i) {
        auto* object = pdmodel_entry(i);
        if (object->object_id == object_id && (class_id == 0 || object->class_id == class_id)) found = object;
    }
    pdmodel_pop_position();
    return found;
}

PdmObject* pdmodel_object_at(int index) { return static_cast<PdmObject*>(objlist_at(&g_objects, index)); }

PdmObject* pdmodel_entry(int index) { return static_cast<PdmObject*>(plist_at(&g_objects, index)); }

// The object list never takes gap mode: its storage holds the entries as one run.
PdmObject* const* pdmodel_entries() {
    return g_objects_ready && g_objects.count > 0 ? static_cast<PdmObject* const*>(g_objects.data) : nullptr;
}

int pdmodel_swap_objects(int a, int b) { return plist_swap(&g_objects, a, b); }

int pdmodel_sort_by_name(int by_name) { return objlist_sort(&g_objects, by_name); }

// ---- Extended attributes ----

int pdmodel_get_xattr(ExtAttrStore* store, char* out, std::int32_t class_id, const char* name,
                      const ModelObject* object, int map_constants) {
    if (store == nullptr || out == nullptr || object == nullptr || name == nullptr || name[0] == '\0') return 0;
    // Found by index, so that a writer walking the definitions keeps its place; the value searches
    // rewind the definition's own cursor, which the caller gets back.
    ExtAttrDefinition* definition = xattr_def_find(store, class_id, name);
    const bool pushed = definition != nullptr && xattr_values_push_cursor(definition) != 0;
    int answer = 0;
    if (xattr_get_value(store, out, class_id, name, object, map_constants) && definition != nullptr) {
        if (xattr_value_find(definition, object) != nullptr) {
            answer = 1;
        } else {
            xattr_get_default(store, out, class_id, name, map_constants);
            str_trim(out);
            answer = out[0] != '\0' ? 1 : 0;
        }
    }
    if (pushed) xattr_values_pop_cursor(definition);
    return answer;
}
