// The undo buffer of an editor window: one level, the last operation. Before an operation changes
// symbols it is begun here and each symbol it will change is handed over; the symbol's class keeps
// what the operation changes (undo_save) and puts it back on undo (undo_restore). Beginning the next
// operation in any window of the same model forgets the kept state (undo_discard), which is also
// when a reversible deletion becomes final.
#pragma once

#include <cstdint>

#include "framework/base/list.h"

struct Graph;
struct GraphWindowRecord;
struct Symbol;
struct Viewport;

enum UndoOperation : int {
    UNDO_NONE = 0,
    UNDO_MOVE = 1,
    UNDO_RESIZE = 2,
    UNDO_POINTS = 4,
    UNDO_STATE = 5,
    UNDO_HIDE = 6,
    UNDO_SHOW = 7,
    UNDO_ADD_SHADOW = 8,
    UNDO_REMOVE_SHADOW = 9,
    UNDO_DELETE_WITH_OBJECT = 16,
    UNDO_DELETE_SYMBOL = 17,
};

struct UndoBuffer {
    GraphWindowRecord* owner;
    std::int32_t active;
    std::int32_t operation;
    Symbol* subject;  // the graph or group the operation works on
    List* symbols;    // of Symbol*, each once, in the order kept; null until the first
};

inline constexpr int UNDO_LIST_CAPACITY = 50;

void undo_init(UndoBuffer* buffer);
void undo_clear(UndoBuffer* buffer);
void undo_discard(UndoBuffer* buffer);
void undo_discard_model(UndoBuffer* buffer);
int undo_begin(UndoBuffer* buffer, Symbol* subject, int operation);
int undo_add_symbol(UndoBuffer* buffer, Symbol* symbol);
int undo_add_group(UndoBuffer* buffer, Symbol* subject, Symbol* group, int operation);
int undo_add_selected(UndoBuffer* buffer, Symbol* subject, Symbol* group, int operation);
int undo_add_selected_resize(UndoBuffer* buffer, Graph* graph);
int undo_add_selected_points(UndoBuffer* buffer, Graph* graph);
int undo_add_selected_state(UndoBuffer* buffer, Graph* graph);
int undo_perform(UndoBuffer* buffer, Viewport* vp, int redraw);

// The base methods of the class slots undo_save, undo_restore and undo_discard.
int sym_undo_save_default(Symbol* symbol, int operation);
int sym_undo_restore_default(Viewport* vp, Symbol* symbol, int operation, int redraw);
void sym_undo_discard_default(Graph* owner, Symbol* symbol, int operation);
