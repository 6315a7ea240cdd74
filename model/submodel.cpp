// Sub-models: the hierarchy, member lists, links between members, tables and OID texts.
#include "model/submodel.h"

#include <cstdio>
#include <cstring>

#include "framework/base/build.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "model/dataset.h"
#include "model/graph_services.h"
#include "model/idmap.h"
#include "model/objclass.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/pdm.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

// Characters of an OID line that objlist_from_oid_text takes.
constexpr int kOidLineMax = 30;

// A nonzero this_model gives the model's own list. With 0 the call climbs to the root first, so a
// sub-model then yields the list of the whole model, and for a root both choices give the same
// list. A null model gives null, which the callers below pass straight on to the list functions.
List* member_list(Model* model, int this_model) {
    if (model == nullptr) return nullptr;
    Model* owner = this_model ? model : model_root(model);
    return owner == nullptr ? nullptr : &owner->members;
}

// Only the root's list counts, so a sub-model and its root give the same list here.
List* submodel_list(Model* model) {
    Model* root = model_root(model);
    return root == nullptr ? nullptr : &root->submodels;
}

bool is_link(const ModelObject* object) { return object != nullptr && (object->kind & OBJ_KIND_LINK) != 0; }

bool in_list(const List* list, const void* object) { return plist_index_of(list, object) >= 0; }

bool class_takes_links(std::int32_t class_id) {
    const ObjectClass* cls = objclass_find(class_id);
    return cls != nullptr && cls->submodel_member != 0;
}

// A count of 0 or less, or a null array, means no filter: each class is then accepted.
bool class_listed(std::int32_t class_id, int class_count, const std::int32_t* class_ids) {
    if (class_count <= 0 || class_ids == nullptr) return true;
    for (int i = 0; i < class_count; ++i) {
        if (class_ids[i] == class_id) return true;
    }
    return false;
}

}  // namespace

// ---- Hierarchy ----

Model* model_root(Model* model) {
    // The climb also stops at a model that is its own parent, which would otherwise keep the loop
    // running forever.
    Model* m = model;
    while (m != nullptr && m->parent != nullptr && m->parent != m) m = m->parent;
    return m;
}

// Null counts as a root, and not as a sub-model in the function below, so the two give opposite
// answers for every input. A caller that must refuse null and needs a root therefore tests for
// null separately.
int model_is_root(const Model* model) { return model == nullptr || model->parent == nullptr ? 1 : 0; }
int model_is_submodel(const Model* model) { return model != nullptr && model->parent != nullptr ? 1 : 0; }

// Sets only the upward pointer. The root's list of sub-models is untouched; model_add_submodel
// keeps both sides in step.
void model_set_parent(Model* model, Model* parent) {
    if (model != nullptr) model->parent = parent;
}

// The list length is not enough, because a sub-model flagged deleted can still be listed.
int model_has_submodels(Model* model) {
    List* subs = submodel_list(model);
    for (int i = 0; i < list_count(subs); ++i) {
        auto* sub = static_cast<Model*>(plist_at(subs, i));
        if (sub != nullptr && (sub->state & OBJ_DELETED) == 0) return 1;
    }
    return 0;
}

// The sub-model always goes under the root, even when the given model is itself a sub-model, which
// keeps the hierarchy one level deep. A result of 1 means it is in the list afterwards, whether it
// was added now or earlier.
int model_add_submodel(Model* model, Model* submodel) {
    Model* root = model_root(model);
    if (root == nullptr || submodel == nullptr || submodel == root) return 0;
    // Set before the duplicate test, so a sub-model that is already listed still gets the root as
    // its parent.
    submodel->parent = root;
    if (in_list(&root->submodels, submodel)) return 1;
    return plist_append(&root->submodels, submodel) ? 1 : 0;
}

// Only the list entry goes. The record is not freed and its parent pointer stays, so the caller
// still has to deal with the sub-model, as submodel_delete does.
int model_drop_submodel(Model* model, Model* submodel) {
    List* subs = submodel_list(model);
    if (subs == nullptr || submodel == nullptr) return 0;
    return plist_remove(subs, submodel) ? 1 : 0;
}

int model_remove_current_submodel(Model* model) {
    List* subs = submodel_list(model);
    return subs == nullptr ? 0 : list_remove_current(subs);
}

int model_submodels_rewind(Model* model) { return list_rewind(submodel_list(model)); }

Model* model_submodels_next(Model* model) { return static_cast<Model*>(objlist_next(submodel_list(model))); }

int model_free_submodels(Model* model) {
    List* subs = submodel_list(model);
    if (subs == nullptr) return 0;
    // Taken from a copy: freeing a sub-model must not disturb the walk.
    List* yielded = objlist_copy_visible(subs);
    for (int i = 0; i < list_count(yielded); ++i) model_free(static_cast<Model*>(plist_at(yielded, i)));
    list_destroy(yielded);
    // The entries may still point to the records just freed, so the list is emptied before anyone
    // can walk it again.
    list_clear(subs);
    return 1;
}

int submodel_delete(Model* submodel) {
    if (submodel == nullptr || model_is_root(submodel)) return 0;
    Model* root = model_root(submodel);
    // The window goes first: it must not outlive the diagram and the record it shows.
    if (submodel->owner_window != 0 && IsWindow(submodel->owner_window)) {
        // The handle is kept in a local, since handling WM_CLOSE may change the record's
        // owner_window.
        const HWND window = submodel->owner_window;
        // SendMessageA returns only after the window has handled the message. A window that
        // ignored or refused the close still exists then, and is destroyed outright.
        SendMessageA(window, WM_CLOSE, 0, 0);
        if (IsWindow(window)) DestroyWindow(window);
    }
    submodel->owner_window = 0;
    if (submodel->diagram != nullptr) {
        // Detached before it is freed, so that the root graph keeps no pointer to a dead diagram.
        graph_editor::graph_detach(graph_editor::graph_root(submodel->diagram), submodel->diagram);
        graph_editor::graph_free(submodel->diagram);
        submodel->diagram = nullptr;
    }
    // Empties the list of references only; the objects themselves remain members of the root.
    list_clear(&submodel->members);
    // Any one of three conditions frees the record at once: the build does not mark deletions, the
    // root is closing, or the sub-model is new. Otherwise the record stays in the root's list with
    // OBJ_DELETED set, without window, diagram or members, and the searches in this file that test
    // the flag pass over it.
    if (!build_marks_deletions() || (root->state & MODEL_CLOSING) != 0 || (submodel->state & OBJ_NEW) != 0) {
        // Dropped from the list first, while the pointer is still valid, so the root never lists a
        // freed record.
        model_drop_submodel(root, submodel);
        model_free(submodel);
    } else {
        submodel->state |= OBJ_DELETED;
    }
    model_set_modified(root, 1);
    return 1;
}

int model_delete_submodels(Model* root) {
    // The null test is needed beside the other one, because model_is_root answers 1 for null.
    if (root == nullptr || !model_is_root(root)) return 0;
    // From a copy of the visible ones: a sub-model that is only flagged deleted stays in the
    // root's list, and one freed leaves it.
    List* yielded = objlist_copy_visible(&root->submodels);
    for (int i = 0; i < list_count(yielded); ++i) submodel_delete(static_cast<Model*>(plist_at(yielded, i)));
    list_destroy(yielded);
    return 1;
}

void model_release_submodels(Model* root) {
    if (root == nullptr || !model_is_root(root)) return;
    // Holds either 0 or the closing bit, so the last line can put back the state found on entry. A
    // root that was already closing stays so.
    const std::uint32_t closing = root->state & MODEL_CLOSING;
    // With this bit set submodel_delete frees and unlists instead of flagging. Without it a
    // flagged sub-model could stay at index 0 and the loop would not end.
    root->state |= MODEL_CLOSING;
    while (list_count(&root->submodels) > 0) {
        auto* sub = static_cast<Model*>(plist_at(&root->submodels, 0));
        // Each pass must shorten the list. A null entry, one with another parent, or one that
        // submodel_delete refuses is taken off here without being freed.
        if (sub == nullptr || sub->parent != root || !submodel_delete(sub)) plist_remove(&root->submodels, sub);
    }
    root->state = (root->state & ~MODEL_CLOSING) | closing;
}

Model* model_find_submodel_by_name(Model* model, const char* name) {
    Model* root = model_root(model);
    if (root == nullptr || name == nullptr) return model;
    for (int i = 0; i < list_count(&root->submodels); ++i) {
        auto* sub = static_cast<Model*>(plist_at(&root->submodels, i));
        if (sub != nullptr && (sub->state & OBJ_DELETED) == 0 && std::strcmp(sub->name, name) == 0) return sub;
    }
    return model;
}

// ---- Member lists ----

int model_push_members_cursor_in(Model* model, int this_model) { return list_push_cursor(member_list(model, this_model)); }
// Must be given the same this_model as the matching push: for a sub-model 0 and 1 name two
// different lists, and the pop would act on the wrong one.
int model_pop_members_cursor_in(Model* model, int this_model) { return list_pop_cursor(member_list(model, this_model)); }
int model_members_rewind_in(Model* model, int this_model) { return list_rewind(member_list(model, this_model)); }

ModelObject* model_members_next_in(Model* model, int this_model) {
    return objlist_next(member_list(model, this_model));
}

ModelObject* model_members_next_of_class_in(Model* model, std::int32_t class_id, int this_model) {
    return objlist_next_of_class(member_list(model, this_model), class_id);
}

// Takes the object off the chosen list only; it is not freed, and other lists that hold it are not
// changed.
int model_remove_member(Model* model, ModelObject* object, int this_model) {
    List* list = member_list(model, this_model);
    if (list == nullptr || object == nullptr) return 0;
    return plist_remove(list, object) ? 1 : 0;
}

List* model_list_of_class_in(Model* model, std::int32_t class_id, int this_model) {
    return objlist_of_class(member_list(model, this_model), class_id);
}

List* model_sorted_list_of_class_in(Model* model, std::int32_t class_id, int by_name, int this_model) {
    List* list = model_list_of_class_in(model, class_id, this_model);
    objlist_sort(list, by_name);
    return list;
}

// Looks in the model's own list and never climbs to the root, so for a sub-model it tells whether
// the object belongs to that view, not to the whole model.
int model_has_member(Model* model, const ModelObject* object) {
    if (model == nullptr || object == nullptr) return 0;
    return in_list(&model->members, object) ? 1 : 0;
}

// A root is refused, and an object already present gives 1 without a second entry. Callers can
// therefore add freely and read 1 as "is a member now".
int submodel_add_member(Model* submodel, ModelObject* object) {
    if (submodel == nullptr || object == nullptr || model_is_root(submodel)) return 0;
    if (in_list(&submodel->members, object)) return 1;
    return plist_append(&submodel->members, object) ? 1 : 0;
}

int submodel_prune_list(Model* submodel, List* list) {
    if (submodel == nullptr || list == nullptr) return 0;
    // Walked from the end, because a removal shifts only entries already seen. With three entries,
    // removing index 1 moves the old index 2 down to 1, and the walk goes on at 0.
    for (int i = list_count(list) - 1; i >= 0; --i) {
        auto* object = static_cast<ModelObject*>(plist_at(list, i));
        // Entries that are not visible are left in the list, whether or not they are members.
        if (!objlist_visible(object)) continue;
        if ((object->state & OBJ_DELETED) != 0 || !in_list(&submodel->members, object)) list_remove_at(list, i);
    }
    return 1;
}

// ---- Links between members ----

int submodel_add_link_if_ends(Model* submodel, ModelObject* object) {
    if (submodel == nullptr || !is_link(object) || (object->state & OBJ_DELETED) != 0) return 0;
    // The class must be known and allowed in sub-models; other links are refused whatever their
    // ends.
    if (!class_takes_links(object->class_id)) return 0;
    ObjectRecord* end1 = obj_link_end1(object);
    ObjectRecord* end2 = obj_link_end2(object);
    // A null end does not block the link. With end1 a member and end2 null it is added; with end2
    // set but not a member it is refused.
    if (end1 != nullptr && !in_list(&submodel->members, end1)) return 0;
    if (end2 != nullptr && !in_list(&submodel->members, end2)) return 0;
    return submodel_add_member(submodel, object);
}

// Call this after the object itself has been added: a link is taken only when its non-null ends
// are members already. The result 1 says that the links were walked, not that one was added.
int submodel_add_links_of(Model* submodel, ModelObject* object) {
    // Models are turned away before the cast below, which treats the object as an ObjectRecord.
    if (submodel == nullptr || object == nullptr || (object->kind & OBJ_KIND_MODEL) != 0) return 0;
    List* links = static_cast<ObjectRecord*>(object)->links;
    for (int i = 0; i < list_count(links); ++i) {
        submodel_add_link_if_ends(submodel, static_cast<ModelObject*>(plist_at(links, i)));
    }
    return 1;
}

int submodel_add_inner_links(Model* submodel) {
    if (submodel == nullptr) return 0;
    // The walk covers the root's members, since a link not yet in the sub-model is found there.
    // New links are appended to the sub-model's list, so the list being walked does not grow.
    List* members = member_list(submodel, 0);
    for (int i = 0; i < list_count(members); ++i) {
        submodel_add_link_if_ends(submodel, static_cast<ModelObject*>(plist_at(members, i)));
    }
    return 1;
}

int objlist_prune_dangling_links(List* list) {
    if (list == nullptr) return 0;
    int removed = 0;
    // The index moves on only when nothing was removed; after a removal the next entry has slid
    // into position i.
    for (int i = 0; i < list_count(list);) {
        auto* object = static_cast<ModelObject*>(plist_at(list, i));
        if (objlist_visible(object) && is_link(object)) {
            ObjectRecord* end1 = obj_link_end1(object);
            ObjectRecord* end2 = obj_link_end2(object);
            if ((end1 != nullptr && !in_list(list, end1)) || (end2 != nullptr && !in_list(list, end2))) {
                list_remove_at(list, i);
                removed = 1;
                continue;
            }
        }
        ++i;
    }
    return removed;
}

int objlist_complete_link_ends(List* list) {
    if (list == nullptr) return 0;
    int added = 0;
    // The count is read again on each pass, so appended ends are visited too, and an end that is
    // itself a link gets its own ends added. The in_list test keeps out duplicates, so the walk
    // comes to an end.
    for (int i = 0; i < list_count(list); ++i) {
        auto* object = static_cast<ModelObject*>(plist_at(list, i));
        if (!objlist_visible(object) || !is_link(object)) continue;
        for (ObjectRecord* end : {obj_link_end1(object), obj_link_end2(object)}) {
            if (end != nullptr && !in_list(list, end) && plist_append(list, end)) added = 1;
        }
    }
    return added;
}

void objlist_add_links_between(ModelObject* object, List* list, int class_count, const std::int32_t* class_ids) {
    if (object == nullptr || list == nullptr || (object->kind & OBJ_KIND_MODEL) != 0) return;
    List* links = static_cast<ObjectRecord*>(object)->links;
    if (links == nullptr) return;
    // Fixed before the loop, so the links appended below are not walked as possible partners.
    const int listed = list_count(list);
    for (int i = 0; i < listed; ++i) {
        auto* other = static_cast<ModelObject*>(plist_at(list, i));
        // The object itself is skipped as a partner, so a link with both ends on it is not added
        // here.
        if (other == nullptr || other == object || is_link(other) || !objlist_visible(other)) continue;
        for (int k = 0; k < list_count(links); ++k) {
            auto* link = static_cast<ModelObject*>(plist_at(links, k));
            if (link == nullptr || !class_listed(link->class_id, class_count, class_ids)) continue;
            ObjectRecord* end1 = obj_link_end1(link);
            ObjectRecord* end2 = obj_link_end2(link);
            // Direction does not matter: a link from A to B and one from B to A both join the
            // pair.
            const bool joins = (end1 == object && end2 == other) || (end1 == other && end2 == object);
            // The in_list test matters when objlist_complete calls this for each object, because
            // the pair A and B then comes up from both sides.
            if (joins && !in_list(list, link)) plist_append(list, link);
        }
    }
}

// First settles links with missing ends, then adds the links that join the objects left in the
// list. Take a list holding just one link between A and B: with complete set, A and B are appended
// and other links between them can follow; with 0 the link is removed and the list ends up empty.
// Only the second step uses the class filter.
int objlist_complete(List* list, int class_count, const std::int32_t* class_ids, int complete) {
    if (list == nullptr) return 0;
    if (complete) {
        objlist_complete_link_ends(list);
    } else {
        objlist_prune_dangling_links(list);
    }
    // Counted after the ends were added or dangling links removed, so added ends are covered too,
    // while links appended by the loop itself are not walked.
    const int count = list_count(list);
    for (int i = 0; i < count; ++i) {
        auto* object = static_cast<ModelObject*>(plist_at(list, i));
        if (objlist_visible(object)) objlist_add_links_between(object, list, class_count, class_ids);
    }
    return 1;
}

// ---- Tables ----

Dataset* submodel_table_dataset() {
    // The order must match SubmCol, whose values are used as column indexes by
    // submodel_read_table.
    static constexpr DatasetColumnSpec kLayout[] = {
        {"@", CT_INT, 5},
        {"OID", CT_LONG, 8},
        {"SUBM", CT_LONG, 8},
        {"MODL", CT_LONG, 8},
        {"NAME", CT_TEXT, 30},
        {"CODE", CT_TEXT, 30},
        {"LABL", CT_TEXT, 80},
        {"DESC", CT_TXT, 0},
        {"NOTE", CT_TXT, 0},
        {"POID", CT_LONG, 8},
        {"PNAM", CT_TEXT, 30},
        {"PCOD", CT_TEXT, 30},
        {"USER", CT_TEXT, 30},
        {"VERS", CT_TEXT, 8},
        {"CDAT", CT_LONG, 12},
        {"MDAT", CT_LONG, 12},
        {"ACCS", CT_INT, 5},
        {"SMID", CT_LONG, 8},
        {"NUMR", CT_LONG, 8},
    };
    return ds_create_layout(kLayout);
}

Dataset* submodel_member_table_dataset() {
    // The order must match SuboCol. SUBO identifies the object and SUBM the sub-model that shows
    // it.
    static constexpr DatasetColumnSpec kLayout[] = {
        {"@", CT_INT, 5},
        {"OID", CT_LONG, 8},
        {"SUBO", CT_LONG, 8},
        {"MODL", CT_LONG, 8},
        {"SUBM", CT_LONG, 8},
        {"NUMR", CT_LONG, 8},
    };
    return ds_create_layout(kLayout);
}

namespace {

// Position is meaning here: kName is 4 and so reads NAME, the fifth column. A column added or
// moved in a layout needs the same change in its enum.
enum SubmCol { kState, kOid, kSubm, kModl, kName, kCode, kLabl, kDesc, kNote, kPoid, kPnam, kPcod, kUser,
               kVers, kCdat, kMdat, kAccs, kSmid, kNumr };
enum SuboCol { koState, koOid, koSubo, koModl, koSubm, koNumr };

void copy_text(const DatasetRow* row, int column, char* field, int size) {
    ds_row_get_text(row, column, field, size);
}

}  // namespace

int submodel_read_table(void* /*context*/, Stream* file, Model* model, SubmodelFactory factory) {
    // A missing argument counts as nothing to read and gives 1; the result 0 is kept for a missing
    // root or a table that failed.
    if (file == nullptr || model == nullptr || factory == nullptr) return 1;
    Model* root = model_root(model);
    if (root == nullptr) return 0;
    PdmTableReader table(submodel_table_dataset, file, "KUVSUBM");
    if (!table.ok) return 0;
    DatasetRow* row = table.row.get();
    while (pdm_read_row(file, "KUVSUBM", row)) {
        Model* sub = factory(0);
        if (sub == nullptr) {
            // The one row is reused on each pass, so its values are released when no sub-model
            // takes them over.
            ds_row_free_values(row);
            continue;
        }
        sub->state = static_cast<std::uint32_t>(ds_row_get_int(row, kState));
        const std::int32_t oid = ds_row_get_int(row, kOid);
        // An OID of 0 means the row has none, and nothing is registered.
        if (oid != 0) {
            model_set_object_oid(model, sub, oid);
            model_set_oid(sub, oid);
        }
        // This is the key by which submodel_read_members finds the sub-model for a member row, so
        // this table has to be read first.
        sub->object_id = ds_row_get_int(row, kSubm);
        copy_text(row, kName, sub->name, 30);
        copy_text(row, kCode, sub->code, 30);
        copy_text(row, kLabl, sub->label, 80);
        copy_text(row, kPnam, sub->project_name, 30);
        copy_text(row, kPcod, sub->project_code, 30);
        copy_text(row, kUser, sub->author, 30);
        copy_text(row, kVers, sub->version, 8);
        // The factory may have given the new record texts of its own; they are freed before their
        // handles are overwritten.
        gmem_free(sub->description);
        gmem_free(sub->annotation);
        sub->description = ds_row_get_handle(row, kDesc);
        sub->annotation = ds_row_get_handle(row, kNote);
        sub->project_oid = ds_row_get_int(row, kPoid);
        sub->access = ds_row_get_int(row, kAccs);
        sub->submodel_id = ds_row_get_int(row, kSmid);
        sub->number = ds_row_get_int(row, kNumr);
        // A stored date of 0 leaves the value the factory set.
        if (std::int32_t t = ds_row_get_int(row, kCdat); t != 0) sub->created = t;
        if (std::int32_t t = ds_row_get_int(row, kMdat); t != 0) sub->modified = t;
        model_add_submodel(root, sub);
    }
    // The row loop ends both at the end of the table and on an error; this call tells the two
    // apart.
    return pdm_table_failed(file) ? 0 : 1;
}

int submodel_read_members(void* /*context*/, Stream* file, Model* model) {
    if (file == nullptr || model == nullptr) return 1;
    Model* root = model_root(model);
    if (root == nullptr) return 0;
    // Without sub-models no row could find its place, so the table is not opened at all.
    if (list_count(&root->submodels) == 0) return 1;
    PdmTableReader table(submodel_member_table_dataset, file, "KUVSUBO");
    if (!table.ok) return 0;
    DatasetRow* row = table.row.get();
    while (pdm_read_row(file, "KUVSUBO", row)) {
        const std::int32_t subm = ds_row_get_int(row, koSubm);
        Model* sub = nullptr;
        for (int i = 0; i < list_count(&root->submodels); ++i) {
            auto* candidate = static_cast<Model*>(plist_at(&root->submodels, i));
            if (candidate != nullptr && (candidate->state & OBJ_DELETED) == 0 && candidate->object_id == subm) {
                sub = candidate;
                break;
            }
        }
        if (sub == nullptr) continue;
        // The objects must be in the id map by now. A row whose object or sub-model cannot be
        // found is passed over and does not make the read fail.
        auto* object = static_cast<ModelObject*>(idmap_get_id(ds_row_get_int(row, koSubo)));
        if (object == nullptr) continue;
        const ObjectClass* cls = objclass_find(object->class_id);
        // Being allowed in sub-models is not enough: the class must also be one whose membership
        // is stored.
        if (cls == nullptr || !cls->submodel_member || !cls->submodel_stored) continue;
        submodel_add_member(sub, object);
    }
    return pdm_table_failed(file) ? 0 : 1;
}

int submodel_skip_tables(void* /*context*/, Stream* file) {
    if (file == nullptr) return 0;
    int skipped = 0;
    char name[PDM_NAME_BUF];
    while (pdm_next_table(file, name)) {
        if (std::strcmp(name, "KUVSUBM") == 0 || std::strcmp(name, "KUVSUBO") == 0) {
            skipped = 1;
            continue;
        }
        // The first table of another name is handed back, so that the next reader finds it. The
        // two sub-model tables are skipped in whatever order and number they come.
        pdm_unread_table(file);
        break;
    }
    return skipped;
}

// ---- Texts ----

HGLOBAL objlist_to_oid_text(List* list) {
    if (list == nullptr) return 0;
    HGLOBAL text = 0;
    bool first = true;
    for (int i = 0; i < list_count(list); ++i) {
        auto* object = static_cast<ModelObject*>(plist_at(list, i));
        if (!objlist_visible(object)) continue;
        char number[16];
        // A long has 32 bits on Windows, so the longest text is 11 characters such as -2147483648,
        // and 16 bytes leave room for the terminator.
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(object->oid));
        // The first number goes in with 0 and later ones with 1, so a separator comes only between
        // entries. When no object is visible nothing is appended and the result is 0, as for a
        // null list.
        HGLOBAL grown = gtext_append(text, number, first ? 0 : 1);
        if (grown == 0) {
            // The text built so far is freed on failure, so the caller gets either the whole list
            // or 0.
            gmem_free(text);
            return 0;
        }
        text = grown;
        first = false;
    }
    return text;
}

List* objlist_from_oid_text(HGLOBAL text) {
    if (text == 0) return nullptr;
    const char* p = static_cast<const char*>(GlobalLock(text));
    if (p == nullptr) return nullptr;
    // The block may be larger than its text or lack a terminator, so the walk stops at the block's
    // size as well as at a null character.
    const DWORD size = GlobalSize(text);
    List* list = nullptr;
    DWORD i = 0;
    while (i < size && p[i] != '\0') {
        DWORD start = i;
        while (i < size && p[i] != '\0' && p[i] != '\r' && p[i] != '\n') ++i;
        DWORD length = i - start;
        // CR, LF and the pair CR LF each end one line. In "12\r\n7" the first line has length 2,
        // the index then moves from 2 to 4, and the next line starts at the 7.
        if (i < size && p[i] == '\r') ++i;
        if (i < size && p[i] == '\n') ++i;
        // A line too long for an OID holds none.
        if (length == 0 || length > static_cast<DWORD>(kOidLineMax)) continue;
        char line[kOidLineMax + 1];
        std::memcpy(line, p + start, length);
        line[length] = '\0';
        auto* object = static_cast<ModelObject*>(idmap_get_oid(ds_parse_long(line, -1)));
        // OIDs that are unknown or belong to deleted objects are left out. An OID given on two
        // lines is appended twice.
        if (object == nullptr || (object->state & OBJ_DELETED) != 0) continue;
        // Created on the first hit, so a text that names no usable object gives null and not an
        // empty list.
        if (list == nullptr) {
            list = plist_create(4, 4);
            // Leaves the loop instead of returning, so that the text is still unlocked below.
            if (list == nullptr) break;
        }
        plist_append(list, object);
    }
    GlobalUnlock(text);
    return list;
}
