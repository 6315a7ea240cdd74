// Graphic synonyms: further symbols of one model object in the same graph. The symbols of one
// object form a chain: the head (the object's own symbol in that graph, state bit 0x0080) and its
// members (0x0040) in the order they were appended. Only classes with allows_synonyms take part;
// their records carry the two chain fields right after the header.
//
// Chains never form a cycle: a symbol already in a chain, or a head that is a member, is not
// appended. Every walk along a chain is bounded by the number of chained symbols, so a damaged
// chain ends a walk instead of looping. Reversibly deleted symbols stay in their chain for undo;
// the counts, ordinals, selections and redraws skip them.
#pragma once

#include "graph/symbol.h"

struct GraphWindowRecord;
struct Viewport;

struct SynonymSymbol {
    Symbol header;
    Symbol* chain_head;     // a member's head; null for a head and outside a chain
    Symbol* next_in_chain;  // the next member, null for the last
};

// Queries (null or 0 for null arguments and for symbols in no chain).
int synonym_allowed(const Symbol* symbol);
Symbol* synonym_head(Symbol* symbol);
Symbol* synonym_last(Symbol* symbol);
Symbol* synonym_previous(Symbol* member);
Symbol* synonym_next_live(Symbol* symbol);
Symbol* synonym_representative(Symbol* symbol);
int synonym_count(Symbol* symbol, int include_deleted);
int synonym_ordinal(Symbol* symbol);
Symbol* synonym_nth(Symbol* symbol, int n);
int synonym_has_visible_members(Symbol* head);
// Appends " : <ordinal>" to the caller's text when the ordinal is above 0.
void synonym_label_suffix(char* text, Symbol* symbol);

// Changes.
Symbol* synonym_create(GraphWindowRecord* record, Symbol* symbol, const Rect* rect);
void synonym_append(Graph* graph, Symbol* head, Symbol* symbol);
void synonym_unlink(Symbol* symbol);
void synonym_dissolve(Viewport* vp, Graph* graph, Symbol* head);
void synonym_hand_over_links(Viewport* vp, Symbol* symbol);
void synonym_move_links(GraphWindowRecord* record, Symbol* new_end, Symbol* old_end);

// Operations on the members after the head.
void synonym_select_members(Viewport* vp, Symbol* head);
void synonym_show_members(Viewport* vp, Symbol* symbol);
void synonym_hide_members(Viewport* vp, Symbol* symbol);
void synonym_redraw_members(Viewport* vp, Symbol* symbol, int include_head);
void synonym_fit_members_to_text(Viewport* vp, Symbol* head, int flag);
