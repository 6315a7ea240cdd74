// Sub-models: named views of a part of a model, each with its own member list, all sharing the
// objects of the root model (one level deep). The root holds the list of sub-models; a
// sub-model's own member list holds the objects it shows, which stay members of the root.
//
// Also here: the completion of member lists with the links between members, the sub-model tables
// KUVSUBM and KUVSUBO of a model file, and the plain-text form of an object list (one OID a line).
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "platform/types.h"

struct Dataset;
struct Model;
struct ModelObject;
struct Stream;

// Makes a new sub-model record for the table reader (given 0); null skips the row.
using SubmodelFactory = Model* (*)(int unused);

// ---- Hierarchy ----

Model* model_root(Model* model);
int model_is_root(const Model* model);
int model_is_submodel(const Model* model);
void model_set_parent(Model* model, Model* parent);
int model_has_submodels(Model* model);
int model_add_submodel(Model* model, Model* submodel);
int model_drop_submodel(Model* model, Model* submodel);
int model_remove_current_submodel(Model* model);
int model_submodels_rewind(Model* model);
Model* model_submodels_next(Model* model);
int model_free_submodels(Model* model);
// Deletes the sub-model: its window (when one shows it) is destroyed first, then its diagram is
// detached from the root's and freed, its own member list emptied; it is freed and leaves the
// root when deletions are not marked, the root is being torn down or the sub-model is new, else
// it is only flagged deleted. The root is marked modified. 0 for null or a root model.
int submodel_delete(Model* submodel);
// Every sub-model of the root deleted with submodel_delete; 0 for null or a sub-model.
int model_delete_submodels(Model* root);
// Every sub-model of the root freed, also those flagged deleted (the root is about to go).
void model_release_submodels(Model* root);
// The sub-model of the model's root, not flagged deleted, named exactly so (case-sensitive); the
// given model when there is none or the name is null.
Model* model_find_submodel_by_name(Model* model, const char* name);

// ---- Member lists (this_model 1: the model's own list; 0: its root's) ----

int model_push_members_cursor_in(Model* model, int this_model);
int model_pop_members_cursor_in(Model* model, int this_model);
int model_members_rewind_in(Model* model, int this_model);
ModelObject* model_members_next_in(Model* model, int this_model);
ModelObject* model_members_next_of_class_in(Model* model, std::int32_t class_id, int this_model);
int model_remove_member(Model* model, ModelObject* object, int this_model);
List* model_list_of_class_in(Model* model, std::int32_t class_id, int this_model);
List* model_sorted_list_of_class_in(Model* model, std::int32_t class_id, int by_name, int this_model);
int model_has_member(Model* model, const ModelObject* object);
int submodel_add_member(Model* submodel, ModelObject* object);
int submodel_prune_list(Model* submodel, List* list);

// ---- Links between members ----

int submodel_add_link_if_ends(Model* submodel, ModelObject* object);
int submodel_add_links_of(Model* submodel, ModelObject* object);
int submodel_add_inner_links(Model* submodel);
int objlist_prune_dangling_links(List* list);
int objlist_complete_link_ends(List* list);
void objlist_add_links_between(ModelObject* object, List* list, int class_count, const std::int32_t* class_ids);
int objlist_complete(List* list, int class_count, const std::int32_t* class_ids, int complete);

// ---- Tables and texts ----

Dataset* submodel_table_dataset();
Dataset* submodel_member_table_dataset();
int submodel_read_table(void* context, Stream* file, Model* model, SubmodelFactory factory);
int submodel_read_members(void* context, Stream* file, Model* model);
int submodel_skip_tables(void* context, Stream* file);
HGLOBAL objlist_to_oid_text(List* list);
List* objlist_from_oid_text(HGLOBAL text);
