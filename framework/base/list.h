// List: the framework's growable array.
//
// Elements are stored by value in one block, so that list_at is an index computation. A List in gap
// mode (list_use_gap) keeps its free room where the last insertion or removal was instead of after
// the last element: a run of insertions at one place then moves nothing. Such a List is reached
// through the functions here only; its storage is one run of elements after list_close_gap.
// A List is either made on its own (list_create: the header comes from a block pool) or embedded in
// a larger record (list_init). A pointer list (plist_*) is a List whose elements are the pointers
// themselves; it never owns what its entries point to.
//
// Each List carries a cursor (-1 = before the first element). One program-wide stack of 32 saved
// cursors lets nested code borrow a List's cursor and give it back; pushes and pops must pair
// strictly, last in first out, on the same List (the stack keeps only the value).
//
// Storage is asked from the small-block heap (smallheap.h) when the List was set up right after
// list_use_small_heap_next(1); otherwise, and once the storage outgrows the small-block limit, it
// lies in global memory (mem.h).
//
// Every operation accepts a null List and then fails quietly (0, null or -1).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

// The 1-based number by which a pooled block is known elsewhere (pool.h); 0 means none.
using PoolHandle = std::uint32_t;

// Flag bit 0 of a List: its storage lies (or, before the first storage is made, is to be asked
// for) in the small-block heap.
inline constexpr std::uint32_t LIST_SMALL_HEAP = 1;
// Flag bit 1: gap mode (list_use_gap).
inline constexpr std::uint32_t LIST_GAP = 2;

// Number of cursors the program-wide cursor stack can hold.
inline constexpr int LIST_CURSOR_STACK_SIZE = 32;

// Block-pool key of the headers made by list_create.
inline constexpr int LIST_HEADER_POOL_ID = 1024;
inline constexpr int LIST_HEADER_POOL_BLOCKS = 2000;

struct List {
    PoolHandle pool_handle;  // header's pool handle (list_create), 0 for an embedded List
    std::int16_t elem_size;  // bytes per element
    std::int16_t grow_step;  // elements added to the capacity at each growth (0 allowed)
    std::int32_t capacity;   // elements for which storage exists
    std::int32_t count;      // elements in use
    std::int32_t cursor;     // current element, -1 = before the first
    std::uint32_t flags;     // LIST_SMALL_HEAP
    HHEAP heap;              // private heap holding the storage while LIST_SMALL_HEAP is set, else 0
    std::int32_t gap;        // in gap mode: index before which the free room lies (0..count)
    void* data;              // the storage, null while the capacity is 0
};

// ---- Life cycle ----

// A new List with its header from the header pool, set up by list_init; null when the pool, the
// header or the initial storage cannot be had.
List* list_create(int elem_size, int initial_capacity, int grow_step);
// Sets up an embedded List (count 0, cursor -1, no storage), takes over and clears the small-heap
// request, then reserves the initial capacity when it is not 0. 1, or 0 when that fails.
int list_init(List* list, int elem_size, int initial_capacity, int grow_step);
// Sets the one-shot request: the next list_init keeps its storage in the small-block heap.
void list_use_small_heap_next(int flag);
// 1 when the capacity is at least n (grown when needed); 0 for a null List, n <= 0, or when the
// storage cannot be had (the List is then unchanged).
int list_reserve(List* list, int n);
// Storage cut to exactly the count (an empty List is cleared). 0 when the capacity already equals
// the count or the resize fails, else 1.
int list_compact(List* list);
// Frees the storage; capacity, count 0, cursor -1. Flag bits are kept. 1 (0 for null).
int list_clear(List* list);
// list_clear, then frees the header of a List made by list_create. 1 (0 for null).
int list_destroy(List* list);
// Puts the List in gap mode (kept until list_init): insertions and removals move the elements
// between the place of the last change and the new one, not every element after it. Meant for
// Lists changed in runs at one place in the middle (a graph's children). 1 (0 for null).
int list_use_gap(List* list);
// Moves the free room of a List in gap mode after its last element, so that the storage holds the
// elements as one run. 1 (0 for null).
int list_close_gap(List* list);
// Pointer lists: element size is the size of a pointer.
List* plist_create(int initial_capacity, int grow_step);
int plist_init(List* list, int initial_capacity, int grow_step);

// ---- Elements (passed and returned by address; additions copy the element's bytes) ----

int list_count(const List* list);
// Address of the element, null without storage or for an index outside 0..count-1.
void* list_at(const List* list, int index);
// The element under the cursor, null while the cursor is -1.
void* list_current(const List* list);
// 1 when the element's bytes were copied over the element at the index.
int list_set_at(List* list, int index, const void* elem);
int list_set_current(List* list, const void* elem);
// 1 when a copy was added at the end; the cursor is not moved.
int list_append(List* list, const void* elem);
// Index -1, an index at or past the count, or an empty List: appends. Another negative index: 0.
// Otherwise the elements from the index on move up one place and the copy goes to the index; the
// cursor keeps its numeric value.
int list_insert_at(List* list, int index, const void* elem);
// 1 when the element was removed; 0 for a null List or an index outside 0..count-1. Gives memory
// back when more than half a grow step is unused; a cursor at or after the index moves back one,
// so removing during a forward walk skips nothing.
int list_remove_at(List* list, int index);
int list_remove_current(List* list);

// ---- Cursor ----

// Cursor -1. 1 (0 for null).
int list_rewind(List* list);
// Moves the cursor on and returns that element; after the last: null and cursor -1.
void* list_next(List* list);
// Moves the cursor back (from -1 to the last element); before the first: null and cursor -1.
void* list_prev(List* list);
// 1 when the index lies in -1..count-1 and was set; 0 for an empty List or an index outside.
int list_set_cursor(List* list, int index);
// Saves the List's cursor on the program-wide stack; 0 when 32 cursors are already saved.
int list_push_cursor(List* list);
// Restores the List's cursor from the top of the stack; 0 when the stack is empty.
int list_pop_cursor(List* list);

// ---- Pointer lists (element = the pointer itself) ----

int plist_append(List* list, void* p);
// plist_append, having first doubled the capacity of a full List (at least by its grow step): a
// List filled entry by entry to hundreds of thousands of entries grows in linear time.
int plist_append_doubling(List* list, void* p);
int plist_insert_at(List* list, int index, void* p);
void* plist_at(const List* list, int index);
void* plist_current(const List* list);
void* plist_next(List* list);
void* plist_prev(List* list);
// Index of the first entry equal to p; -1 when absent or for null arguments.
int plist_index_of(const List* list, const void* p);
// Puts the cursor on the first entry equal to p: 1; -1 when absent or for null arguments (the
// cursor is then left alone).
int plist_seek(List* list, const void* p);
// 1 when the entry at the index was replaced; 0 for a bad index or a null pointer.
int plist_set_at(List* list, int index, void* p);
// Removes the first entry equal to p: the result of list_remove_at; 0 when absent.
int plist_remove(List* list, const void* p);
// Removes every entry for which drop answers true, in one pass, keeping the order of the others;
// the cursor ends where as many plist_remove calls would leave it. The number removed (0 for a null
// or empty List).
int plist_remove_if(List* list, const std::function<bool(const void*)>& drop);
// 1 when the entries i and j were exchanged; 0 when either lies outside 0..count-1.
int plist_swap(List* list, int i, int j);
// Moves the first entry equal to p to the index, shifting the entries between one place towards
// its old position; 1 (also when it already stands there), 0 when absent or the index is outside.
int plist_move_to(List* list, const void* p, int index);
