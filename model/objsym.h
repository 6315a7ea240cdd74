// The symbols that show model objects in diagrams, and reversible hiding.
//
// An object has a main symbol in the root model's diagram and further symbols in sub-model
// diagrams (those carry the in-sub-model state bit). The graph editor calls in here whenever a
// symbol showing an object is destroyed, deleted reversibly or restored; the symbols themselves
// are reached through the graph services.
#pragma once

#include "model/object.h"

struct Graph;
struct GraphWindowRecord;
struct Point;
struct Symbol;

inline constexpr int OBJ_FURTHER_SYMBOLS_STEP = 2;

int obj_add_symbol(ObjectRecord* object, Symbol* symbol, Graph* graph);
int obj_add_further_symbol(ObjectRecord* object, Symbol* symbol);
int obj_remove_symbol(ObjectRecord* object, Symbol* symbol);
int obj_clear_further_symbols(ObjectRecord* object);
// The symbol forgets the object it shows (and the object the symbol); nothing without object.
void obj_detach_from_symbol(Symbol* symbol);
// The symbol is being destroyed: see obj_forget_symbol in objsym.cpp.
int obj_forget_symbol(ObjectRecord* object, Symbol* symbol);
// Destroy operations for a host's classes of object symbols: the object forgets the symbol (and
// is deleted with its last main symbol), then the editor's base (or link) destroy runs.
int objsym_destroy(Symbol* symbol);
int objsym_destroy_link(Symbol* symbol);
// The symbol forgets its object, its synonyms are dissolved and it is deleted from its graph
// (through the view of the graph's window when it has one); 0 without owner.
int objsym_delete(Symbol* symbol);
void obj_delete_symbols_in_submodel(ObjectRecord* object, Model* submodel);
int objsym_delete_reversibly(Symbol* symbol);
// Hiding flags the object deleted and hidden and deletes its symbols and links reversibly;
// unhiding undoes it. Both take any ModelObject: records other than objects and links answer 0.
int obj_hide(ModelObject* object);
int obj_unhide(ModelObject* object);
Symbol* obj_symbol_in_graph(ObjectRecord* object, Graph* graph);
Symbol* obj_symbol_in_model_graph(ObjectRecord* object, Model* model);
// Display in a model's diagram (synonym members follow once graphic synonyms are installed).
int obj_is_shown_in(ObjectRecord* object, Model* model);
int obj_show_in_model(ObjectRecord* object, Model* model);
int obj_hide_in_model(ObjectRecord* object, Model* model);
// Selects the object's symbol (and its synonyms) alone and brings the view to it; with Control
// held the view zooms to it.
int obj_select_in_model(ObjectRecord* object, Model* model);
int objsym_redraw(Symbol* symbol);
int obj_redraw_symbols(ObjectRecord* object);
// Links across views. The link's end (1 the first, 0 the second) is moved onto the new end symbol
// in this window, then in every other window of the model: see objsym_views.cpp.
int obj_reconnect_link(GraphWindowRecord* record, Symbol* link, Symbol* end, const Point* point, int first_end);
void obj_propagate_link_to_views(GraphWindowRecord* record, int include_this, LinkRecord* link, ObjectRecord* end1,
                                 ObjectRecord* end2, ObjectRecord* new_end, int first_end);
void obj_propagate_link_to_view(GraphWindowRecord* target, GraphWindowRecord* source, LinkRecord* link,
                                ObjectRecord* end1, ObjectRecord* end2, ObjectRecord* new_end, int first_end);
int model_remove_object(Model* model, int submodel_flag, ModelObject* object, int delete_flag);
