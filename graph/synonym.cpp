// Graphic synonym chains: queries, appending, unlinking, dissolving and the hand-over of links.
#include "graph/synonym.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "graph/edwin_access.h"
#include "graph/graphdoc.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/view.h"
#include "model/object.h"

namespace {

// Links symbols that stand for the same thing into singly linked chains and keeps them consistent
// as symbols are added, removed, shown or relinked. A head carries the head bit; each later symbol
// carries the member bit and a pointer back to the head. The queries mostly take a snapshot of the
// chain and filter it, and a symbol marked deleted keeps its place there but is usually passed
// over. The chain pointers and both bits are written by synonym_append and synonym_unlink, on
// which creation and dissolving rely. Links should be handed over while the symbol is still
// chained, since the hand-over finds its target through the chain.
constexpr std::uint32_t kHead = SYM_STATE_SYNONYM_HEAD;
constexpr std::uint32_t kMember = SYM_STATE_SYNONYM;

// Symbols that are or were appended to a chain: no walk along a sound chain takes more steps.
int g_chained = 0;

// The gate for every access to the chain fields: it gives null for a null symbol, an unknown
// class, a class without synonyms, or a record too small to hold the fields. The cast relies on
// that size check.
SynonymSymbol* fields(Symbol* symbol) {
    const SymbolClass* cls = sym_class(symbol);
    if (!cls || !cls->allows_synonyms || cls->instance_size < sizeof(SynonymSymbol)) return nullptr;
    return reinterpret_cast<SynonymSymbol*>(symbol);
}

bool is_head(const Symbol* s) { return (s->state & kHead) != 0; }
bool is_member(const Symbol* s) { return (s->state & kMember) != 0; }
bool deleted(const Symbol* s) { return (s->change & SYM_CHANGE_DELETED) != 0; }
bool chained(const Symbol* s) { return is_head(s) || is_member(s); }

// The chain of the symbol, head first, in chain order; empty outside a chain.
std::vector<Symbol*> chain_of(Symbol* symbol) {
    std::vector<Symbol*> out;
    if (!fields(symbol) || !chained(symbol)) return out;
    Symbol* head = synonym_head(symbol);
    // The limit ends the walk if the pointers form a loop. A chain of three built by
    // synonym_append raised the counter by 2 and then 1, so at least four steps are allowed.
    int steps = g_chained + 1;
    for (Symbol* s = head; s && steps-- > 0; s = fields(s) ? fields(s)->next_in_chain : nullptr) out.push_back(s);
    return out;
}

// The members after the head of the symbol's chain.
std::vector<Symbol*> members_of(Symbol* symbol) {
    // Any symbol of the chain may be passed, and if it is a member it is in the result itself.
    std::vector<Symbol*> chain = chain_of(symbol);
    if (!chain.empty()) chain.erase(chain.begin());
    return chain;
}

void forget_object(Symbol* s) {
    s->object = nullptr;
    s->object_id = 0;
}

// The object's symbol in the head's graph becomes the new head: in its place, main or further.
void hand_object_on(Symbol* from, Symbol* to) {
    auto* object = reinterpret_cast<ObjectRecord*>(from->object);
    // The main symbol and symbol list are touched only after this kind test; other model objects
    // are left as they are.
    if (!object || !(object->kind & OBJ_KIND_OBJECT)) return;
    if (object->main_symbol == from) {
        object->main_symbol = to;
    } else if (object->symbols) {
        const int i = plist_index_of(object->symbols, from);
        if (i >= 0) plist_set_at(object->symbols, i, to);
    }
}

}  // namespace

int synonym_allowed(const Symbol* symbol) {
    const SymbolClass* cls = sym_class(symbol);
    return cls && cls->allows_synonyms ? 1 : 0;
}

Symbol* synonym_head(Symbol* symbol) {
    SynonymSymbol* f = fields(symbol);
    if (!f) return nullptr;
    if (is_head(symbol)) return symbol;
    // A member without a head pointer answers as its own head, so a walk can still start from it.
    if (is_member(symbol)) return f->chain_head ? f->chain_head : symbol;
    return nullptr;
}

Symbol* synonym_last(Symbol* symbol) {
    if (!fields(symbol)) return nullptr;
    // A symbol without a successor is its own last, even outside a chain. synonym_append needs
    // this to attach the first member to a lone symbol.
    Symbol* last = symbol;
    int steps = g_chained + 1;
    while (steps-- > 0) {
        SynonymSymbol* f = fields(last);
        if (!f || !f->next_in_chain) break;
        last = f->next_in_chain;
    }
    return last;
}

Symbol* synonym_previous(Symbol* member) {
    const std::vector<Symbol*> chain = chain_of(member);
    // The search starts at 1 because the head has no predecessor; for it the answer is null.
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (chain[i] == member) return chain[i - 1];
    return nullptr;
}

Symbol* synonym_next_live(Symbol* symbol) {
    const std::vector<Symbol*> chain = chain_of(symbol);
    // The search runs forward and doesn't wrap. With A, B deleted and C, the answer for A is C and
    // for C it is null. The symbol asked about may be deleted itself.
    bool after = false;
    for (Symbol* s : chain) {
        if (after && !deleted(s)) return s;
        if (s == symbol) after = true;
    }
    return nullptr;
}

Symbol* synonym_representative(Symbol* symbol) {
    const std::vector<Symbol*> chain = chain_of(symbol);
    if (chain.empty()) return nullptr;
    // A live head is returned even when it is the symbol asked about; the later members are taken
    // only if they differ from it. With A deleted and B and C live, B gets C and C gets B.
    if (!deleted(chain.front())) return chain.front();
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (!deleted(chain[i]) && chain[i] != symbol) return chain[i];
    return nullptr;
}

int synonym_count(Symbol* symbol, int include_deleted) {
    int n = 0;
    for (Symbol* s : chain_of(symbol))
        if (include_deleted || !deleted(s)) ++n;
    return n;
}

int synonym_ordinal(Symbol* symbol) {
    const std::vector<Symbol*> chain = chain_of(symbol);
    // A symbol with no other live symbol in its chain needs no number, and a deleted one has none;
    // both give 0.
    if (chain.empty() || synonym_count(symbol, 0) < 2 || deleted(symbol)) return 0;
    int n = 0;
    for (Symbol* s : chain) {
        // Deleted symbols use up no number: with A live, B deleted and C live, C is 2.
        if (!deleted(s)) ++n;
        if (s == symbol) return n;
    }
    return 0;
}

Symbol* synonym_nth(Symbol* symbol, int n) {
    const std::vector<Symbol*> chain = chain_of(symbol);
    if (chain.empty() || n <= 0) return nullptr;
    if (n == 1) return chain.front();
    // The head holds place 1 whether or not it is deleted, and live members count on from 2. The
    // numbers match synonym_ordinal while the head is live.
    int live = 1;
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (!deleted(chain[i]) && ++live == n) return chain[i];
    return nullptr;
}

int synonym_has_visible_members(Symbol* head) {
    if (!fields(head) || !is_head(head)) return 0;
    for (Symbol* s : members_of(head))
        if (sym_is_visible(s)) return 1;
    return 0;
}

void synonym_label_suffix(char* text, Symbol* symbol) {
    if (!text) return;
    const int ordinal = synonym_ordinal(symbol);
    if (ordinal <= 0) return;
    const std::size_t used = std::strlen(text);
    // The buffer must hold SYM_NAME_MAX characters. The size is tested before the subtraction
    // because used is unsigned and the difference would wrap; with no room left nothing is
    // written, and with too little the suffix is cut. "Client" at ordinal 2 becomes "Client : 2".
    std::snprintf(text + used, SYM_NAME_MAX > static_cast<int>(used) ? SYM_NAME_MAX - used : 0, " : %d", ordinal);
}

Symbol* synonym_create(GraphWindowRecord* record, Symbol* symbol, const Rect* rect) {
    SynonymSymbol* f = fields(symbol);
    const SymbolClass* cls = sym_class(symbol);
    if (!f || !rect || !cls->ops.clone) return nullptr;
    Symbol* clone = cls->ops.clone(record, symbol, nullptr, nullptr, 0);
    if (!clone) return nullptr;
    // A member passes on its head, so the new symbol joins the existing chain; a head or a lone
    // symbol serves as the head itself.
    Symbol* head = f->chain_head ? f->chain_head : symbol;
    synonym_append(edwin_graph(record), head, clone);
    sym_copy_attributes(clone, symbol);
    // Set last, so the given rectangle stands whatever the cloning and copying put there.
    clone->bounds = *rect;
    return clone;
}

void synonym_append(Graph* graph, Symbol* head, Symbol* symbol) {
    SynonymSymbol* h = fields(head);
    SynonymSymbol* s = fields(symbol);
    if (!graph || !h || !s || head == symbol) return;
    // No cycles: the head is not a member of another chain, the symbol is in none.
    if (is_member(head) || chained(symbol) || s->next_in_chain || s->chain_head) return;
    // Read before the head bit is set below, since afterwards a new chain could not be told from
    // an old one.
    const bool new_chain = !is_head(head);
    Symbol* last = synonym_last(head);
    SynonymSymbol* l = fields(last);
    if (!l) return;
    l->next_in_chain = symbol;
    s->chain_head = head;
    s->next_in_chain = nullptr;
    symbol->state = (symbol->state | kMember) & ~kHead;
    head->state = (head->state | kHead) & ~kMember;
    h->chain_head = nullptr;
    // A new chain adds both its head and its first member. Unlinking doesn't lower the count,
    // which is harmless because it serves only as an upper limit for walks.
    g_chained += new_chain ? 2 : 1;
}

void synonym_unlink(Symbol* symbol) {
    SynonymSymbol* f = fields(symbol);
    if (!f || !chained(symbol)) return;
    if (is_head(symbol)) {
        Symbol* next = f->next_in_chain;
        SynonymSymbol* m = fields(next);
        if (!m) return;
        // The object must be handed on before forget_object clears the pointer that leads to it.
        if (symbol->object && symbol->owner) hand_object_on(symbol, next);
        m->chain_head = nullptr;
        next->state &= ~kMember;
        // A successor with nothing behind it becomes a plain symbol: removing A from A, B leaves B
        // with neither bit.
        if (m->next_in_chain) next->state |= kHead;
        // The walk works only because the successor already has the head bit and no head pointer,
        // so it starts there. A successor left alone yields no members.
        for (Symbol* s : members_of(next)) fields(s)->chain_head = next;
        forget_object(symbol);
        symbol->state &= ~kHead;
        f->next_in_chain = nullptr;
        return;
    }
    // Found through the chain, so this must come before the member bit and pointers are cleared.
    Symbol* previous = synonym_previous(symbol);
    SynonymSymbol* p = fields(previous);
    if (!p) return;
    p->next_in_chain = f->next_in_chain;
    // When the last member goes, the head stops being one. Removing B from A, B clears A's bit;
    // removing C from A, B, C finds B before it and leaves A alone.
    if (!f->next_in_chain && is_head(previous)) previous->state &= ~kHead;
    forget_object(symbol);
    symbol->state &= ~kMember;
    f->chain_head = nullptr;
    f->next_in_chain = nullptr;
}

void synonym_dissolve(Viewport* vp, Graph* graph, Symbol* head) {
    if (!fields(head) || !is_head(head)) return;
    int steps = g_chained + 1;
    // Unlinking the last member clears the head bit, which ends the loop; the step limit ends it
    // if an unlink changes nothing.
    while (steps-- > 0 && is_head(head)) {
        Symbol* member = fields(head)->next_in_chain;
        if (!member) break;
        // Unlinking first means the member has left the chain and dropped its object by the time
        // it is deleted or destroyed.
        synonym_unlink(member);
        if (graph) graph_delete_symbol(vp, graph, member);
        else graph::sym_destroy(member);
    }
}

void synonym_move_links(GraphWindowRecord* record, Symbol* new_end, Symbol* old_end) {
    if (!new_end || !old_end || !old_end->links) return;
    const ViewDrawScope drawing(edwin_view(record));
    Viewport* vp = edwin_viewport(record);
    Rect bounds{};
    sym_get_bounds(new_end, &bounds);
    Point centre{};
    geom_rect_centre(&centre, &bounds);
    // Reconnecting takes each link out of the old end's list: walk a copy.
    std::vector<Symbol*> links;
    for (int i = 0, n = list_count(old_end->links); i < n; ++i)
        links.push_back(static_cast<Symbol*>(plist_at(old_end->links, i)));
    for (Symbol* link : links) {
        // The flag tells which end to move: 1 if the link starts at the old symbol, 0 if it ends
        // there.
        const int source = link_source_id(link) == old_end->id ? 1 : 0;
        edwin_reconnect_link_end(record, link, new_end, &centre, source, 1);
        // Rerouting follows the reconnection so that the route is worked out for the new end.
        edwin_reroute_link(record, vp, link, 0, 1);
    }
}

void synonym_hand_over_links(Viewport* vp, Symbol* symbol) {
    if (!vp || !fields(symbol) || !chained(symbol)) return;
    GraphWindowRecord* record = edwin_record_of(vp->owner_window);
    if (is_head(symbol)) {
        // The links go to the next live member; if there is none, they stay on the head.
        if (Symbol* t = synonym_next_live(symbol)) synonym_move_links(record, t, symbol);
        synonym_redraw_members(vp, symbol, 1);
        return;
    }
    Symbol* head = synonym_head(symbol);
    // A live head is preferred. If A is deleted and B and C are live, C's links go to B.
    Symbol* t = head && !deleted(head) ? head : synonym_representative(symbol);
    if (t && t != symbol) synonym_move_links(record, t, symbol);
    synonym_redraw_members(vp, head, 1);
}

void synonym_select_members(Viewport* vp, Symbol* head) {
    if (!fields(head) || !is_head(head)) return;
    for (Symbol* s : members_of(head))
        if (!deleted(s) && sym_is_visible(s)) sym_select(vp, s);
}

void synonym_show_members(Viewport* vp, Symbol* symbol) {
    for (Symbol* s : members_of(symbol)) {
        // Deleted members stay hidden; those already visible are merely redrawn.
        if (deleted(s)) continue;
        if (!sym_is_visible(s)) sym_show(vp, s);
        else sym_invalidate_if_visible(vp, s);
    }
}

void synonym_hide_members(Viewport* vp, Symbol* symbol) {
    // Deleted members are not skipped here, unlike when showing.
    for (Symbol* s : members_of(symbol)) sym_hide(vp, s);
}

void synonym_redraw_members(Viewport* vp, Symbol* symbol, int include_head) {
    const std::vector<Symbol*> chain = chain_of(symbol);
    // Starting at 1 leaves out the head, and for a symbol outside a chain the loop doesn't run.
    for (std::size_t i = include_head ? 0 : 1; i < chain.size(); ++i)
        if (!deleted(chain[i])) sym_invalidate_if_visible(vp, chain[i]);
}

void synonym_fit_members_to_text(Viewport* vp, Symbol* head, int flag) {
    if (!fields(head) || !is_head(head)) return;
    // Deleted and hidden members are fitted as well.
    for (Symbol* s : members_of(head)) sym_fit_to_text(vp, s, flag);
}
