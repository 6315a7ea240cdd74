// Models, their member lists, and the life of ordinary dictionary objects.
#include "model/object.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "framework/base/build.h"
#include "framework/base/gtext.h"
#include "framework/base/mem.h"
#include "framework/base/pool.h"
#include "framework/base/str.h"
#include "model/graph_services.h"
#include "model/objclass.h"
#include "model/objlist.h"
#include "model/objtext.h"
#include "model/submodel.h"
#include "platform/checked.h"

namespace {

std::int32_t g_model_counter = 0;
bool g_loading = false;
bool g_layer_ready = false;

std::int32_t now() { return static_cast<std::int32_t>(std::time(nullptr)); }

// At most 30 characters, always terminated (the source may overlap nothing).
void copy_field(char* field, const char* text) {
    const size_t n = strnlen(text, OBJ_NAME_MAX);
    std::memmove(field, text, n);
    field[n] = '\0';
}

// The text followed by the suffix, the text cut so that the whole keeps 30 characters.
void with_suffix(char* out, const char* text, const char* suffix) {
    int room = OBJ_NAME_MAX - static_cast<int>(std::strlen(suffix));
    if (room < 0) room = 0;
    std::snprintf(out, OBJ_NAME_MAX + 1, "%.*s%s", room, text, suffix);
}

List* root_members(Model* model) {
    Model* root = model_root(model);
    return root == nullptr ? nullptr : &root->members;
}

bool is_ordinary(const ModelObject* object) {
    return object != nullptr && (object->kind & OBJ_KIND_MODEL) == 0;
}

// The owning model of an ordinary object, null for a model.
Model* owner_of(const ModelObject* object) {
    if (!is_ordinary(object)) return nullptr;
    return static_cast<const ObjectRecord*>(object)->model;
}

// Walks the root's members of a class (as the member iterator yields them) without moving the
// member cursor; the first for which the test holds.
template <typename Test>
ModelObject* find_member(Model* model, std::int32_t class_id, const ModelObject* skip, Test test) {
    List* members = root_members(model);
    if (members == nullptr) return nullptr;
    for (int i = 0; i < list_count(members); ++i) {
        auto* object = static_cast<ModelObject*>(plist_at(members, i));
        if (object == nullptr || object == skip || object->class_id != class_id) continue;
        if (!objlist_visible(object)) continue;
        if (test(object)) return object;
    }
    return nullptr;
}

void fold_upper(char* out, const char* text) {
    copy_field(out, text);
    str_upper_folded(out);
}

// Frees the object's description and annotation texts and clears their handles.
void free_texts(ModelObject* object) {
    gmem_free(object->description);
    gmem_free(object->annotation);
    object->description = 0;
    object->annotation = 0;
}

List* make_small_list(int capacity, int grow) {
    list_use_small_heap_next(1);
    List* list = plist_create(capacity, grow);
    list_use_small_heap_next(0);
    return list;
}

}  // namespace

// ---- Models ----

Model* model_create(HWND owner, int record_size, std::int32_t class_id) {
    const int size = record_size > static_cast<int>(sizeof(Model)) ? record_size : static_cast<int>(sizeof(Model));
    // A model read from a file may carry the largest id: no new one is made after it rather than
    // wrapping to an id in use.
    if (!checked::add_fits(g_model_counter, 1, &g_model_counter)) return nullptr;
    auto* model = static_cast<Model*>(mem_alloc(static_cast<DWORD>(size)));
    if (model == nullptr) return nullptr;
    model->oid = g_model_counter;
    model->object_id = g_model_counter;
    model->number = g_model_counter;
    model->class_id = class_id;
    model->kind = OBJ_KIND_MODEL;
    model->class_index = objclass_index_of(class_id);
    char text[OBJTEXT_MAX + 1];
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "_%ld", static_cast<long>(model->number));
    objclass_name(class_id, text);
    with_suffix(model->name, text, suffix);
    objclass_default_name(class_id, text);
    str_upper_folded(text);
    with_suffix(model->code, text, suffix);
    model->state = OBJ_NEW;
    model->created = now();
    model->modified = model->created;
    model->owner_window = owner;
    plist_init(&model->members, 0, 1000);
    plist_init(&model->submodels, 0, 0);
    return model;
}

int model_set_oid(Model* model, std::int32_t oid) {
    if (model == nullptr) return 0;
    model->oid = oid;
    if (g_model_counter < oid) g_model_counter = oid;
    return 1;
}

void model_set_modified(ModelObject* model, int flag) {
    if (model == nullptr || (model->kind & OBJ_KIND_MODEL) == 0) return;
    if (flag) {
        model->state |= MODEL_CHANGED | OBJ_MODIFIED;
        if (!g_loading) static_cast<Model*>(model)->modified = now();
    } else {
        model->state &= ~MODEL_CHANGED;
    }
}

void model_set_modified_all(Model* model, int flag) {
    Model* root = model_root(model);
    if (root == nullptr) return;
    model_set_modified(root, flag);
    for (int i = 0; i < list_count(&root->submodels); ++i) {
        auto* sub = static_cast<Model*>(plist_at(&root->submodels, i));
        if (sub != nullptr && (sub->state & OBJ_DELETED) == 0) model_set_modified(sub, flag);
    }
}

int model_is_changed(const Model* model) {
    return model != nullptr && (model->state & MODEL_CHANGED) != 0 ? 1 : 0;
}

int model_has_changes(Model* model) {
    if (model == nullptr) return 0;
    if ((model->kind & OBJ_KIND_MODEL) != 0 && (model->state & MODEL_CHANGED) != 0) return 1;
    if (graph_editor::graph_is_modified(model->diagram)) return 1;
    Model* root = model_root(model);
    for (int i = 0; root != nullptr && i < list_count(&root->submodels); ++i) {
        auto* sub = static_cast<Model*>(plist_at(&root->submodels, i));
        if (sub == nullptr || (sub->state & OBJ_DELETED) != 0) continue;
        if ((sub->state & MODEL_CHANGED) != 0 || graph_editor::graph_is_modified(sub->diagram)) return 1;
    }
    return 0;
}

void model_release_contents(Model* model) {
    if (model == nullptr) return;
    free_texts(model);
    list_clear(&model->members);
}

void model_destroy_contents(Model* model) {
    if (model == nullptr) return;
    model_release_contents(model);
    const ObjectClass* cls = objclass_find(model->class_id);
    if (cls != nullptr && cls->destroy_callback != nullptr) cls->destroy_callback(model);
}

int model_free(Model* model) {
    if (model == nullptr) return 0;
    // A root takes its sub-models with it: left in the list they would be lost, their windows
    // pointing at a freed parent.
    model_release_submodels(model);
    model_destroy_contents(model);
    list_clear(&model->submodels);
    mem_free(model);
    return 1;
}

int model_destroy(Model* model) {
    if (model == nullptr) return 0;
    if (model_is_root(model)) {
        // Every object of the model; deleted ones only while the caller shows them.
        std::vector<ModelObject*> objects;
        for (int i = 0; i < list_count(&model->members); ++i) {
            auto* object = static_cast<ModelObject*>(plist_at(&model->members, i));
            if (objlist_visible(object)) objects.push_back(object);
        }
        for (ModelObject* object : objects) obj_free(object);
    } else {
        model_drop_submodel(model_root(model), model);
        if (model->diagram != nullptr) graph_editor::graph_detach(graph_editor::graph_root(model->diagram), model->diagram);
    }
    model_destroy_contents(model);
    return 1;
}

// ---- Names and codes ----

int obj_get_name(const ModelObject* object, char* out) {
    if (object == nullptr || out == nullptr) return 0;
    std::snprintf(out, OBJ_NAME_MAX + 1, "%s", object->name);
    return 1;
}

int obj_get_code(const ModelObject* object, char* out) {
    if (object == nullptr || out == nullptr) return 0;
    std::snprintf(out, OBJ_NAME_MAX + 1, "%s", object->code);
    return 1;
}

int obj_set_name(ModelObject* object, const char* text) {
    if (object == nullptr || text == nullptr) return 0;
    copy_field(object->name, text);
    return 1;
}

int obj_set_code(ModelObject* object, const char* text) {
    if (object == nullptr || text == nullptr) return 0;
    copy_field(object->code, text);
    return 1;
}

// ---- Member list ----

int model_seek_member(Model* model, const ModelObject* object) {
    List* members = root_members(model);
    if (members == nullptr || object == nullptr) return 0;
    return plist_seek(members, object);
}

int model_member_index(Model* model, const ModelObject* object) {
    List* members = root_members(model);
    if (members == nullptr || object == nullptr) return -1;
    return plist_index_of(members, object);
}

int model_push_members_cursor(Model* model) { return list_push_cursor(root_members(model)); }
int model_pop_members_cursor(Model* model) { return list_pop_cursor(root_members(model)); }
int model_member_count(Model* model) { return list_count(root_members(model)); }
int model_members_rewind(Model* model) { return list_rewind(root_members(model)); }
ModelObject* model_members_next(Model* model) { return objlist_next(root_members(model)); }
ModelObject* model_members_prev(Model* model) { return objlist_prev(root_members(model)); }

ModelObject* model_members_next_of_class(Model* model, std::int32_t class_id) {
    return objlist_next_of_class(root_members(model), class_id);
}

ModelObject* model_members_prev_of_class(Model* model, std::int32_t class_id) {
    return objlist_prev_of_class(root_members(model), class_id);
}

ModelObject* model_members_current(Model* model) {
    return static_cast<ModelObject*>(plist_current(root_members(model)));
}

int model_add_member(Model* model, ModelObject* object) {
    List* members = root_members(model);
    if (members == nullptr || object == nullptr) return 0;
    if (plist_index_of(members, object) >= 0) return 1;
    return plist_append(members, object) ? 1 : 0;
}

int model_insert_member_at(Model* model, int index, ModelObject* object) {
    List* members = root_members(model);
    if (members == nullptr || object == nullptr) return 0;
    return plist_insert_at(members, index, object);
}

int model_insert_member_before(Model* model, const ModelObject* reference, ModelObject* object) {
    List* members = root_members(model);
    if (members == nullptr || object == nullptr) return 0;
    int index = reference == nullptr ? -1 : plist_index_of(members, reference);
    return plist_insert_at(members, index, object);
}

int model_insert_member_after(Model* model, const ModelObject* reference, ModelObject* object) {
    List* members = root_members(model);
    if (members == nullptr || object == nullptr) return 0;
    int index = reference == nullptr ? -1 : plist_index_of(members, reference);
    return plist_insert_at(members, index < 0 ? -1 : index + 1, object);
}

int model_drop_member(Model* model, const ModelObject* object) {
    List* members = root_members(model);
    if (members == nullptr || object == nullptr) return 0;
    return plist_remove(members, object) ? 1 : 0;
}

int model_remove_current_member(Model* model) {
    List* members = root_members(model);
    if (members == nullptr) return 0;
    return list_remove_current(members);
}

// ---- Look-ups and lists ----

ModelObject* model_find_by_name(Model* model, std::int32_t class_id, const ModelObject* skip, const char* name) {
    if (name == nullptr) return nullptr;
    char wanted[OBJ_NAME_MAX + 1];
    fold_upper(wanted, name);
    return find_member(model, class_id, skip, [&](const ModelObject* object) {
        char candidate[OBJ_NAME_MAX + 1];
        fold_upper(candidate, object->name);
        return std::strcmp(candidate, wanted) == 0;
    });
}

ModelObject* model_find_by_code(Model* model, std::int32_t class_id, const ModelObject* skip, const char* code) {
    if (code == nullptr) return nullptr;
    return find_member(model, class_id, skip, [&](const ModelObject* object) {
        return std::strncmp(object->code, code, OBJ_NAME_MAX + 1) == 0;
    });
}

ModelObject* model_find_link_by_code(Model* model, std::int32_t class_id, const ModelObject* skip,
                                     const ModelObject* end1, const ModelObject* end2, const char* code) {
    if (code == nullptr) return nullptr;
    return find_member(model, class_id, skip, [&](const ModelObject* object) {
        if ((object->kind & OBJ_KIND_LINK) == 0) return false;
        if (end1 != nullptr && obj_link_end1(object) != end1) return false;
        if (end2 != nullptr && obj_link_end2(object) != end2) return false;
        return std::strncmp(object->code, code, OBJ_NAME_MAX + 1) == 0;
    });
}

int model_make_unique(Model* model, ModelObject* object, int also_name) {
    if (model == nullptr || object == nullptr) return 0;
    int changed = 0;
    for (int pass = 0; pass < (also_name ? 2 : 1); ++pass) {
        char* field = pass == 0 ? object->code : object->name;
        char base[OBJ_NAME_MAX + 1];
        char candidate[OBJ_NAME_MAX + 1];
        copy_field(base, field);
        copy_field(candidate, field);
        auto taken = [&](const char* text) {
            return pass == 0 ? model_find_by_code(model, object->class_id, object, text) != nullptr
                             : model_find_by_name(model, object->class_id, object, text) != nullptr;
        };
        for (int counter = 2; taken(candidate); ++counter) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", counter);
            with_suffix(candidate, base, number);
        }
        if (std::strcmp(candidate, field) != 0) {
            copy_field(field, candidate);
            changed = 1;
        }
    }
    return changed;
}

List* model_list_of_class(Model* model, std::int32_t class_id) {
    return objlist_of_class(root_members(model), class_id);
}

List* model_sorted_list_of_class(Model* model, std::int32_t class_id, int by_name) {
    List* list = model_list_of_class(model, class_id);
    objlist_sort(list, by_name);
    return list;
}

int model_remove_deleted_from_list(Model* model, List* list) {
    List* members = root_members(model);
    if (members == nullptr || list == nullptr) return 0;
    for (int i = 0; i < list_count(members); ++i) {
        auto* object = static_cast<ModelObject*>(plist_at(members, i));
        if (!objlist_visible(object) || (object->state & OBJ_DELETED) == 0) continue;
        while (plist_remove(list, object)) {
        }
    }
    return 1;
}

// ---- Ordinary objects ----

ObjectRecord* obj_alloc(std::int32_t class_id) {
    ObjectClass* cls = objclass_find(class_id);
    if (cls == nullptr) return nullptr;
    int size = cls->record_size > static_cast<int>(sizeof(ObjectRecord)) ? cls->record_size
                                                                         : static_cast<int>(sizeof(ObjectRecord));
    if (cls->pool == nullptr) {
        cls->pool = pool_get(class_id + OBJCLASS_POOL_ID_BASE, size, cls->pool_growth > 0 ? cls->pool_growth : 20);
        if (cls->pool == nullptr) return nullptr;
    }
    PoolHandle handle = 0;
    void* block = pool_alloc(cls->pool, &handle);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, static_cast<size_t>(cls->pool->block_size));
    auto* record = static_cast<ObjectRecord*>(block);
    record->pool_handle = handle;
    return record;
}

int obj_init_in_model(Model* model, ObjectRecord* record, std::int32_t class_id) {
    Model* root = model_root(model);
    if (root == nullptr || record == nullptr) return 0;
    if (objclass_find(class_id) == nullptr) return 0;
    if (!checked::add_fits(root->last_object_id, 1, &root->last_object_id)) return 0;  // no id left
    model_set_modified(root, 1);
    record->oid = root->last_object_id;
    record->object_id = root->last_object_id;
    record->class_id = class_id;
    record->kind = OBJ_KIND_OBJECT;
    record->class_index = objclass_index_of(class_id);
    record->number = 0;
    record->state = OBJ_NEW;
    record->model = root;
    record->links = nullptr;
    record->main_symbol = nullptr;
    record->symbols = nullptr;
    record->name[0] = '\0';
    record->code[0] = '\0';
    if (!g_loading) obj_default_names(record);
    record->description = 0;
    record->annotation = 0;
    if (plist_index_of(&root->members, record) < 0) plist_append(&root->members, record);
    return 1;
}

int obj_init_link_in_model(Model* model, LinkRecord* record, std::int32_t class_id, ObjectRecord* end1,
                           ObjectRecord* end2) {
    if (!obj_init_in_model(model, record, class_id)) return 0;
    record->kind = OBJ_KIND_LINK;
    record->end1 = 0;
    record->end2 = 0;
    return obj_set_link_ends(record, end1, end2);
}

ObjectRecord* obj_create(Model* model, std::int32_t class_id) {
    ObjectRecord* record = obj_alloc(class_id);
    if (record == nullptr) return nullptr;
    if (!obj_init_in_model(model, record, class_id)) {
        obj_delete(record);
        return nullptr;
    }
    return record;
}

LinkRecord* obj_create_link(Model* model, std::int32_t class_id, ObjectRecord* end1, ObjectRecord* end2) {
    const ObjectClass* cls = objclass_find(class_id);
    if (cls == nullptr || cls->record_size < static_cast<int>(sizeof(LinkRecord))) return nullptr;
    auto* record = static_cast<LinkRecord*>(obj_alloc(class_id));
    if (record == nullptr) return nullptr;
    if (!obj_init_link_in_model(model, record, class_id, end1, end2)) {
        obj_delete(record);
        return nullptr;
    }
    return record;
}

int obj_default_names(ModelObject* object) {
    if (object == nullptr) return 0;
    char text[OBJTEXT_MAX + 1];
    char suffix[24];
    obj_default_name(object, text);
    std::snprintf(suffix, sizeof suffix, "_%ld", static_cast<long>(object->oid));
    with_suffix(object->name, text, suffix);
    str_upper_folded(text);
    with_suffix(object->code, text, suffix);
    return 1;
}

int obj_copy_texts(ModelObject* dst, const ModelObject* src) {
    if (dst == nullptr || src == nullptr) return 0;
    copy_field(dst->name, src->name);
    copy_field(dst->code, src->code);
    dst->description = src->description != 0 ? gmem_dup(src->description) : 0;
    dst->annotation = src->annotation != 0 ? gmem_dup(src->annotation) : 0;
    return 1;
}

int model_set_object_oid(Model* model, ModelObject* object, std::int32_t oid) {
    if (model == nullptr || object == nullptr) return 0;
    object->oid = oid;
    Model* root = model_root(model);
    if (root->last_object_id < oid) root->last_object_id = oid;
    return 1;
}

int obj_loading() { return g_loading ? 1 : 0; }
void obj_set_loading(int flag) { g_loading = flag != 0; }

int obj_layer_init() {
    g_layer_ready = true;
    return 1;
}

void obj_set_modified(ModelObject* object) {
    if (object == nullptr) return;
    object->state |= OBJ_MODIFIED;
    model_set_modified(owner_of(object), 1);
}

void obj_set_new(ModelObject* object) {
    if (object == nullptr) return;
    object->state |= OBJ_NEW;
    model_set_modified((object->kind & OBJ_KIND_MODEL) != 0 ? object : owner_of(object), 1);
}

void obj_set_deleted(ModelObject* object) {
    if (object == nullptr) return;
    object->state |= OBJ_DELETED;
    model_set_modified(owner_of(object), 1);
}

void obj_clear_new(ModelObject* object) {
    if (object != nullptr) object->state &= ~OBJ_NEW;
}

// ---- Links ----

int obj_set_link_ends(LinkRecord* link, ObjectRecord* end1, ObjectRecord* end2) {
    if (link == nullptr) return 0;
    obj_clear_link_ends(link);
    if (end1 != nullptr) obj_add_link(end1, link);
    if (end2 != nullptr && end2 != end1) obj_add_link(end2, link);
    link->end1 = end1 != nullptr ? end1->pool_handle : 0;
    link->end2 = end2 != nullptr ? end2->pool_handle : 0;
    return 1;
}

int obj_clear_link_ends(LinkRecord* link) {
    if (link == nullptr) return 0;
    ObjectRecord* end1 = obj_from_handle(link->end1);
    ObjectRecord* end2 = obj_from_handle(link->end2);
    if (end1 != nullptr) obj_remove_link(end1, link);
    if (end2 != nullptr && end2 != end1) obj_remove_link(end2, link);
    link->end1 = 0;
    link->end2 = 0;
    return 1;
}

int obj_add_link(ObjectRecord* object, LinkRecord* link) {
    if (object == nullptr || link == nullptr) return 0;
    if (object->links == nullptr) {
        object->links = make_small_list(4, 4);
        if (object->links == nullptr) return 0;
    }
    if (plist_index_of(object->links, link) >= 0) return 1;
    return plist_append(object->links, link) ? 1 : 0;
}

int obj_remove_link(ObjectRecord* object, LinkRecord* link) {
    if (object == nullptr || object->links == nullptr) return 0;
    plist_remove(object->links, link);
    return 1;
}

ObjectRecord* obj_from_handle(PoolHandle handle) { return static_cast<ObjectRecord*>(pool_block_of(handle)); }

ObjectRecord* obj_link_end1(const ModelObject* link) {
    if (link == nullptr || (link->kind & OBJ_KIND_LINK) == 0) return nullptr;
    return obj_from_handle(static_cast<const LinkRecord*>(link)->end1);
}

ObjectRecord* obj_link_end2(const ModelObject* link) {
    if (link == nullptr || (link->kind & OBJ_KIND_LINK) == 0) return nullptr;
    return obj_from_handle(static_cast<const LinkRecord*>(link)->end2);
}

int obj_delete_links(ObjectRecord* object) {
    if (object == nullptr || object->links == nullptr) return 0;
    const bool free_now = obj_can_free_at_once(object) != 0;
    // The links are taken from a copy: deleting one changes the list being walked.
    std::vector<LinkRecord*> links;
    for (int i = 0; i < list_count(object->links); ++i) {
        links.push_back(static_cast<LinkRecord*>(plist_at(object->links, i)));
    }
    if (free_now) {
        while (list_count(object->links) > 0) list_remove_at(object->links, 0);
    }
    // The switch is put back as it was, not left off: a caller that walks deleted objects (closing
    // a model frees those too) would otherwise skip, and leak, every flagged object after this one.
    const int shown = objlist_deleted_shown();
    for (LinkRecord* link : links) {
        objlist_show_deleted(0);
        if (obj_is_valid(link)) obj_delete(link);
    }
    if (object->links != nullptr && (free_now || list_count(object->links) == 0)) {
        list_destroy(object->links);
        object->links = nullptr;
    }
    objlist_show_deleted(shown);
    return 1;
}

// ---- Deletion and freeing ----

int obj_is_valid(const void* object) { return object != nullptr && pool_is_live(object) ? 1 : 0; }

int obj_delete(ModelObject* object) {
    if (!obj_is_valid(object)) return 0;
    const ObjectClass* cls = objclass_find(object->class_id);
    if (cls == nullptr || cls->delete_callback == nullptr) return 0;
    return cls->delete_callback(object);
}

int obj_delete_by_handle(PoolHandle handle) { return obj_delete(obj_from_handle(handle)); }

int obj_can_free_at_once(const ModelObject* object) {
    if (object == nullptr) return 0;
    const Model* model = owner_of(object);
    if (model == nullptr || !build_marks_deletions()) return 1;
    if ((model->state & MODEL_CLOSING) != 0) return 1;
    return (object->state & OBJ_NEW) != 0 ? 1 : 0;
}

int obj_delete_default(ModelObject* object) {
    if (object == nullptr) return 0;
    auto* record = static_cast<ObjectRecord*>(object);
    Model* model = record->model;
    const bool free_now = obj_can_free_at_once(object) != 0;
    if (free_now) {
        if (model != nullptr) {
            model_drop_member(model, object);
            for (int i = 0; i < list_count(&model->submodels); ++i) {
                auto* sub = static_cast<Model*>(plist_at(&model->submodels, i));
                if (sub != nullptr && sub != model) plist_remove(&sub->members, object);
            }
        }
        if ((object->kind & OBJ_KIND_LINK) != 0) obj_clear_link_ends(static_cast<LinkRecord*>(record));
    } else {
        object->state |= OBJ_DELETED;
        object->state &= ~OBJ_HIDDEN;
    }
    obj_delete_links(record);
    obj_delete_symbols(record);
    obj_call_destroy_callback(object);
    if (free_now) {
        obj_release(record);
        if (pool_block_of(record->pool_handle) == record) pool_free(record->pool_handle);
    } else {
        free_texts(object);
    }
    model_set_modified(model, 1);
    return 1;
}

void obj_call_destroy_callback(ModelObject* object) {
    if (object == nullptr) return;
    const ObjectClass* cls = objclass_find(object->class_id);
    if (cls != nullptr && cls->destroy_callback != nullptr) cls->destroy_callback(object);
}

void obj_release(ObjectRecord* object) {
    if (object == nullptr) return;
    if (object->links != nullptr) list_destroy(object->links);
    if (object->symbols != nullptr) list_destroy(object->symbols);
    object->links = nullptr;
    object->symbols = nullptr;
    free_texts(object);
}

int obj_free(ModelObject* object) {
    if (!obj_is_valid(object) || !is_ordinary(object)) return 0;
    auto* record = static_cast<ObjectRecord*>(object);
    obj_call_destroy_callback(object);
    obj_release(record);
    // Only the block the handle names: a stale handle must never free another record.
    if (pool_block_of(record->pool_handle) == record) pool_free(record->pool_handle);
    return 1;
}

int obj_delete_symbols(ObjectRecord* object) {
    if (object == nullptr) return 0;
    Symbol* main = object->main_symbol;
    object->main_symbol = nullptr;
    if (main != nullptr) graph_editor::delete_object_symbol(main);
    if (object->symbols != nullptr) {
        while (list_count(object->symbols) > 0) {
            auto* symbol = static_cast<Symbol*>(plist_at(object->symbols, 0));
            list_remove_at(object->symbols, 0);
            graph_editor::delete_object_symbol(symbol);
        }
        list_destroy(object->symbols);
        object->symbols = nullptr;
    }
    return 1;
}
