// Walks, sorting and copying of object lists.
#include "model/objlist.h"

#include <cstring>

#include "framework/base/str.h"
#include "model/object.h"

namespace {

bool g_show_deleted = false;

bool of_class(const ModelObject* object, std::int32_t class_id) {
    return object != nullptr && object->class_id == class_id;
}

// Name or code, accents folded and upper-cased, for sorting.
void sort_key(const ModelObject* object, int by_name, char* out) {
    std::memcpy(out, by_name ? object->name : object->code, OBJ_NAME_MAX + 1);
    out[OBJ_NAME_MAX] = '\0';
    str_upper_folded(out);
}

}  // namespace

void objlist_show_deleted(int flag) { g_show_deleted = flag != 0; }
int objlist_deleted_shown() { return g_show_deleted ? 1 : 0; }

bool objlist_visible(const ModelObject* object) {
    return object != nullptr && (g_show_deleted || (object->state & OBJ_DELETED) == 0);
}

ModelObject* objlist_next(List* list) {
    if (list == nullptr) return nullptr;
    for (;;) {
        if (list->cursor + 1 >= list_count(list)) {
            list_rewind(list);
            return nullptr;
        }
        auto* object = static_cast<ModelObject*>(plist_next(list));
        if (objlist_visible(object)) return object;
    }
}

ModelObject* objlist_next_of_class(List* list, std::int32_t class_id) {
    for (ModelObject* object = objlist_next(list); object != nullptr; object = objlist_next(list)) {
        if (of_class(object, class_id)) return object;
    }
    return nullptr;
}

ModelObject* objlist_prev(List* list) {
    if (list == nullptr) return nullptr;
    for (;;) {
        if (list->cursor == 0 || list_count(list) == 0) {
            list_rewind(list);
            return nullptr;
        }
        auto* object = static_cast<ModelObject*>(plist_prev(list));
        if (objlist_visible(object)) return object;
    }
}

ModelObject* objlist_prev_of_class(List* list, std::int32_t class_id) {
    for (ModelObject* object = objlist_prev(list); object != nullptr; object = objlist_prev(list)) {
        if (of_class(object, class_id)) return object;
    }
    return nullptr;
}

ModelObject* objlist_at(List* list, int index) {
    if (list == nullptr || index < 0 || index >= list_count(list)) return nullptr;
    list_set_cursor(list, index);
    return static_cast<ModelObject*>(plist_at(list, index));
}

int objlist_append(List* list, ModelObject* object) {
    if (list == nullptr || object == nullptr) return 0;
    return plist_append(list, object) ? 1 : 0;
}

int objlist_insert_at(List* list, int index, ModelObject* object) {
    if (list == nullptr || object == nullptr) return 0;
    return plist_insert_at(list, index, object) ? 1 : 0;
}

int objlist_sort(List* list, int by_name) {
    if (list == nullptr) return 0;
    const int n = list_count(list);
    char a[OBJ_NAME_MAX + 1];
    char b[OBJ_NAME_MAX + 1];
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            for (int j = i - gap; j >= 0; j -= gap) {
                ModelObject* first = objlist_at(list, j);
                ModelObject* second = objlist_at(list, j + gap);
                if (first == nullptr || second == nullptr) return 0;
                sort_key(first, by_name, a);
                sort_key(second, by_name, b);
                // Byte order (strcmp compares the characters as unsigned).
                if (std::strcmp(a, b) <= 0) break;
                plist_swap(list, j, j + gap);
            }
        }
    }
    return 1;
}

List* objlist_copy_visible(List* list) {
    if (list == nullptr) return nullptr;
    List* copy = plist_create(list_count(list), list->grow_step);
    if (copy == nullptr) return nullptr;
    for (int i = 0; i < list_count(list); ++i) {
        auto* object = static_cast<ModelObject*>(plist_at(list, i));
        if (objlist_visible(object) && !plist_append(copy, object)) {
            list_destroy(copy);
            return nullptr;
        }
    }
    return copy;
}

List* objlist_of_class(List* list, std::int32_t class_id) {
    if (list == nullptr) return nullptr;
    List* found = plist_create(16, 16);
    if (found == nullptr) return nullptr;
    for (int i = 0; i < list_count(list); ++i) {
        auto* object = static_cast<ModelObject*>(plist_at(list, i));
        if (!of_class(object, class_id) || (object->state & OBJ_DELETED) != 0) continue;
        if (!plist_append(found, object)) {
            list_destroy(found);
            return nullptr;
        }
    }
    return found;
}
