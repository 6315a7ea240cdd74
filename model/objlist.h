// Object lists: walks over pointer lists of ModelObject records that respect two-stage deletion.
//
// A list may hold objects flagged deleted (OBJ_DELETED) that wait to be purged; every walk skips
// them unless the program-wide switch of deleted objects is on. Code that turns the switch on
// (undoing a deletion, deleting an object's links, closing a model) turns it off again when done.
// The same switch governs the walks of the extended-attribute store.
#pragma once

#include <cstdint>

#include "framework/base/list.h"

struct ModelObject;

void objlist_show_deleted(int flag);
int objlist_deleted_shown();
// True when a walk yields the object (not flagged deleted, or the switch is on).
bool objlist_visible(const ModelObject* object);

// The next object after the cursor that a walk yields (cursor on it); null at the end, the
// cursor then back before the first element.
ModelObject* objlist_next(List* list);
ModelObject* objlist_next_of_class(List* list, std::int32_t class_id);
// The previous one (from the last when the cursor is before the first), or null.
ModelObject* objlist_prev(List* list);
ModelObject* objlist_prev_of_class(List* list, std::int32_t class_id);
// The object at the index, cursor moved there (deleted ones not skipped); null out of range.
ModelObject* objlist_at(List* list, int index);
int objlist_append(List* list, ModelObject* object);
int objlist_insert_at(List* list, int index, ModelObject* object);
// Shell sort by the objects' names (by_name 1) or codes (0), accents folded and upper-cased.
int objlist_sort(List* list, int by_name);
// A new pointer list of the objects a walk yields, in order; null for null or on memory failure.
List* objlist_copy_visible(List* list);
// A new pointer list of the objects of the class not flagged deleted (whatever the switch), in
// order; null for null or on memory failure.
List* objlist_of_class(List* list, std::int32_t class_id);
