// List: the framework's growable array (see list.h).
#include "framework/base/list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "framework/base/pool.h"
#include "framework/base/smallheap.h"

namespace {

// Program-wide stack of saved cursors, shared by every List.
std::array<std::int32_t, LIST_CURSOR_STACK_SIZE> g_cursor_stack{};
int g_cursor_top = -1;

// One-shot request: the next list_init keeps its storage in the small-block heap.
bool g_small_heap_request = false;

constexpr std::int64_t kMaxElements = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxBytes = std::numeric_limits<DWORD>::max();

bool gapped(const List* list) { return (list->flags & LIST_GAP) != 0; }

// The storage slot at a position counted from the start of the storage.
char* slot(const List* list, std::int64_t position) {
    return static_cast<char*>(list->data) + position * list->elem_size;
}

std::size_t bytes_of(const List* list, std::int64_t n) {
    return static_cast<std::size_t>(n) * static_cast<std::size_t>(list->elem_size);
}

// Elements of free room: in gap mode they lie before the element at list->gap, else after the last.
std::int64_t room(const List* list) { return std::int64_t{list->capacity} - list->count; }

// The element at the index (0..count-1): in gap mode, from the gap on it lies past the free room.
char* element(const List* list, std::int64_t index) {
    return slot(list, gapped(list) && index >= list->gap ? index + room(list) : index);
}

// In gap mode, moves the free room before the element at the index (0..count) by moving the
// elements between the old place and the new one.
void move_gap(List* list, std::int32_t to) {
    if (!gapped(list)) return;
    const std::int32_t from = list->gap;
    const std::int64_t spare = room(list);
    if (list->data && spare > 0) {
        if (to < from) std::memmove(slot(list, to + spare), slot(list, to), bytes_of(list, from - to));
        if (to > from) std::memmove(slot(list, from), slot(list, from + spare), bytes_of(list, to - from));
    }
    list->gap = to;
}

// Makes the place of a new element at the index (0..count) in storage that has room for it: the
// elements from the index on move up one place (in gap mode the free room moves there instead).
// The count is raised; the caller writes the element's bytes at the address returned.
char* open_at(List* list, std::int32_t index) {
    if (gapped(list)) {
        move_gap(list, index);
        list->gap = index + 1;
    } else {
        std::memmove(slot(list, index + 1), slot(list, index), bytes_of(list, list->count - index));
    }
    ++list->count;
    return slot(list, index);
}

// Drops the element at the index (0..count-1); the storage keeps its size.
void close_at(List* list, std::int32_t index) {
    if (gapped(list)) {
        // The element then lies just past the free room, which grows over it.
        move_gap(list, index);
    } else {
        std::memmove(slot(list, index), slot(list, index + 1), bytes_of(list, list->count - index - 1));
    }
    --list->count;
}

// True when p points into the List's storage (an element of the List itself passed as argument).
bool inside_storage(const List* list, const void* p) {
    if (!list->data) return false;
    const auto lo = reinterpret_cast<std::uintptr_t>(list->data);
    const auto hi = lo + static_cast<std::uintptr_t>(list->capacity) * static_cast<std::uintptr_t>(list->elem_size);
    const auto q = reinterpret_cast<std::uintptr_t>(p);
    return q >= lo && q < hi;
}

// Resizes the storage to exactly n elements (n > 0), through the small-block heap with the List's
// flag as the request. The List is unchanged when the storage cannot be had.
bool resize_storage(List* list, std::int64_t n) {
    if (n <= 0 || n > kMaxElements) return false;
    const std::int64_t bytes = n * list->elem_size;
    if (bytes > kMaxBytes) return false;
    const auto size = static_cast<std::uint32_t>(bytes);

    // The storage grows and shrinks at its end: the free room goes there first.
    move_gap(list, list->count);
    int flag = (list->flags & LIST_SMALL_HEAP) ? 1 : 0;
    HHEAP heap = list->heap;
    void* p = list->data ? smallheap_realloc(list->data, size, &flag, &heap) : smallheap_alloc(size, &flag, &heap);
    if (!p || smallheap_block_size(p, flag, heap) < size) return false;

    const std::int32_t old_capacity = list->data ? list->capacity : 0;
    list->data = p;
    list->heap = flag ? heap : 0;
    list->flags = flag ? (list->flags | LIST_SMALL_HEAP) : (list->flags & ~LIST_SMALL_HEAP);
    list->capacity = static_cast<std::int32_t>(n);
    if (n > old_capacity && flag) {
        // A small-heap block kept in place may still hold bytes of an earlier, larger use. Global
        // blocks (mem_alloc, mem_realloc) come zero-filled, grown parts included: clearing them
        // again would be a second pass over every new element (a pool chunk's hundreds of records).
        std::memset(slot(list, old_capacity), 0, bytes_of(list, n - old_capacity));
    }
    return true;
}

bool is_pointer_list(const List* list) {
    return list && list->elem_size == static_cast<std::int16_t>(sizeof(void*));
}

void* pointer_in(const void* elem) {
    if (!elem) return nullptr;
    void* p = nullptr;
    std::memcpy(&p, elem, sizeof p);
    return p;
}

}  // namespace

// ---- Life cycle ----

void list_use_small_heap_next(int flag) { g_small_heap_request = flag != 0; }

int list_init(List* list, int elem_size, int initial_capacity, int grow_step) {
    if (!list) return 0;
    list->pool_handle = 0;
    list->elem_size = 0;
    list->grow_step = 0;
    list->capacity = 0;
    list->count = 0;
    list->cursor = -1;
    list->flags = g_small_heap_request ? LIST_SMALL_HEAP : 0;
    list->heap = 0;
    list->gap = 0;
    list->data = nullptr;
    g_small_heap_request = false;

    constexpr int kMax16 = std::numeric_limits<std::int16_t>::max();
    if (elem_size <= 0 || elem_size > kMax16 || grow_step < 0 || grow_step > kMax16 || initial_capacity < 0) return 0;
    list->elem_size = static_cast<std::int16_t>(elem_size);
    list->grow_step = static_cast<std::int16_t>(grow_step);
    if (initial_capacity == 0) return 1;
    return list_reserve(list, initial_capacity);
}

List* list_create(int elem_size, int initial_capacity, int grow_step) {
    // The pool system may set up Lists of its own on first use: keep the caller's request for
    // the List made here.
    const bool request = g_small_heap_request;
    g_small_heap_request = false;

    BlockPool* pool = pool_get(LIST_HEADER_POOL_ID, sizeof(List), LIST_HEADER_POOL_BLOCKS);
    PoolHandle handle = 0;
    auto* list = pool ? static_cast<List*>(pool_alloc(pool, &handle)) : nullptr;
    if (!list) return nullptr;
    if (handle == 0) {
        // Without a handle the header could never be freed again.
        pool_release(pool, list);
        return nullptr;
    }
    g_small_heap_request = request;
    const int ok = list_init(list, elem_size, initial_capacity, grow_step);
    list->pool_handle = handle;
    if (!ok) {
        list_destroy(list);
        return nullptr;
    }
    g_small_heap_request = false;
    return list;
}

int list_reserve(List* list, int n) {
    if (!list || n <= 0 || list->elem_size <= 0) return 0;
    if (list->capacity >= n) return 1;
    const std::int64_t step = std::max<std::int16_t>(list->grow_step, 0);
    const std::int64_t wanted = list->data ? std::int64_t{n} + step : std::max<std::int64_t>(n, step);
    return resize_storage(list, wanted) ? 1 : 0;
}

int list_compact(List* list) {
    if (!list || list->capacity == list->count) return 0;
    if (list->count == 0) return list_clear(list);
    return resize_storage(list, list->count) ? 1 : 0;
}

int list_clear(List* list) {
    if (!list) return 0;
    if (list->data) smallheap_free(list->data, (list->flags & LIST_SMALL_HEAP) ? 1 : 0, list->heap);
    list->data = nullptr;
    list->capacity = 0;
    list->count = 0;
    list->cursor = -1;
    list->heap = 0;
    list->gap = 0;
    return 1;
}

int list_destroy(List* list) {
    if (!list) return 0;
    list_clear(list);
    if (list->pool_handle) pool_free(list->pool_handle);
    return 1;
}

int list_use_gap(List* list) {
    if (!list) return 0;
    if (!gapped(list)) {
        list->flags |= LIST_GAP;
        list->gap = list->count;
    }
    return 1;
}

int list_close_gap(List* list) {
    if (!list) return 0;
    move_gap(list, list->count);
    return 1;
}

List* plist_create(int initial_capacity, int grow_step) {
    return list_create(sizeof(void*), initial_capacity, grow_step);
}

int plist_init(List* list, int initial_capacity, int grow_step) {
    return list_init(list, sizeof(void*), initial_capacity, grow_step);
}

// ---- Elements ----

int list_count(const List* list) { return list ? list->count : 0; }

void* list_at(const List* list, int index) {
    if (!list || !list->data || index < 0 || index >= list->count) return nullptr;
    return element(list, index);
}

void* list_current(const List* list) { return list ? list_at(list, list->cursor) : nullptr; }

int list_set_at(List* list, int index, const void* elem) {
    void* target = list_at(list, index);
    if (!target || !elem) return 0;
    std::memmove(target, elem, static_cast<std::size_t>(list->elem_size));
    return 1;
}

int list_set_current(List* list, const void* elem) { return list ? list_set_at(list, list->cursor, elem) : 0; }

int list_append(List* list, const void* elem) {
    if (!list || !elem || list->elem_size <= 0 || list->count >= kMaxElements) return 0;
    // Growing may move the storage: an element of this List is copied out first.
    std::vector<char> copy;
    if (inside_storage(list, elem)) {
        copy.assign(static_cast<const char*>(elem), static_cast<const char*>(elem) + list->elem_size);
        elem = copy.data();
    }
    if (!list_reserve(list, list->count + 1)) return 0;
    std::memcpy(open_at(list, list->count), elem, bytes_of(list, 1));
    return 1;
}

int list_insert_at(List* list, int index, const void* elem) {
    if (!list || !elem) return 0;
    if (index == -1 || index >= list->count || list->count == 0) return list_append(list, elem);
    if (index < 0 || list->elem_size <= 0 || list->count >= kMaxElements) return 0;
    std::vector<char> copy;
    if (inside_storage(list, elem)) {
        copy.assign(static_cast<const char*>(elem), static_cast<const char*>(elem) + list->elem_size);
        elem = copy.data();
    }
    if (!list_reserve(list, list->count + 1)) return 0;
    std::memcpy(open_at(list, index), elem, bytes_of(list, 1));
    return 1;
}

int list_remove_at(List* list, int index) {
    if (!list || !list->data || index < 0 || index >= list->count) return 0;
    close_at(list, index);
    if (list->cursor >= index) --list->cursor;
    if (list->capacity - list->count > std::max<std::int16_t>(list->grow_step, 0) / 2) list_compact(list);
    return 1;
}

int list_remove_current(List* list) { return list ? list_remove_at(list, list->cursor) : 0; }

// ---- Cursor ----

int list_rewind(List* list) {
    if (!list) return 0;
    list->cursor = -1;
    return 1;
}

void* list_next(List* list) {
    if (!list || !list->data) return nullptr;
    const std::int64_t next = std::int64_t{list->cursor} + 1;
    if (next < 0 || next >= list->count) {
        list->cursor = -1;
        return nullptr;
    }
    list->cursor = static_cast<std::int32_t>(next);
    return element(list, next);
}

void* list_prev(List* list) {
    if (!list || !list->data) return nullptr;
    const std::int64_t prev = list->cursor == -1 ? std::int64_t{list->count} - 1 : std::int64_t{list->cursor} - 1;
    if (prev < 0 || prev >= list->count) {
        list->cursor = -1;
        return nullptr;
    }
    list->cursor = static_cast<std::int32_t>(prev);
    return element(list, prev);
}

int list_set_cursor(List* list, int index) {
    if (!list || list->count == 0 || index < -1 || index >= list->count) return 0;
    list->cursor = index;
    return 1;
}

int list_push_cursor(List* list) {
    if (!list || g_cursor_top >= LIST_CURSOR_STACK_SIZE - 1) return 0;
    g_cursor_stack[static_cast<std::size_t>(++g_cursor_top)] = list->cursor;
    return 1;
}

int list_pop_cursor(List* list) {
    if (!list || g_cursor_top < 0) return 0;
    const std::int32_t saved = g_cursor_stack[static_cast<std::size_t>(g_cursor_top--)];
    // The List may have shrunk since the push: the cursor never points past its last element.
    list->cursor = std::clamp(saved, -1, list->count - 1);
    return 1;
}

// ---- Pointer lists ----

int plist_append_doubling(List* list, void* p) {
    if (!is_pointer_list(list)) return 0;
    if (list->count >= list->capacity && list->count > 0 && list->count < (1 << 29)) list_reserve(list, list->count * 2);
    return plist_append(list, p);
}

int plist_append(List* list, void* p) {
    if (!is_pointer_list(list)) return 0;
    // With room for one more the pointer goes straight in (it is a copy: never inside the storage).
    if (list->data && list->count < list->capacity) {
        std::memcpy(open_at(list, list->count), &p, sizeof p);
        return 1;
    }
    return list_append(list, &p);
}

int plist_insert_at(List* list, int index, void* p) {
    return is_pointer_list(list) ? list_insert_at(list, index, &p) : 0;
}

void* plist_at(const List* list, int index) {
    return is_pointer_list(list) ? pointer_in(list_at(list, index)) : nullptr;
}

void* plist_current(const List* list) { return is_pointer_list(list) ? pointer_in(list_current(list)) : nullptr; }

void* plist_next(List* list) { return is_pointer_list(list) ? pointer_in(list_next(list)) : nullptr; }

void* plist_prev(List* list) { return is_pointer_list(list) ? pointer_in(list_prev(list)) : nullptr; }

int plist_index_of(const List* list, const void* p) {
    if (!is_pointer_list(list) || !p || !list->data) return -1;
    // Searched as the two runs of storage on either side of the free room.
    const std::int32_t head = gapped(list) ? list->gap : list->count;
    const std::int64_t skip = gapped(list) ? room(list) : 0;
    for (std::int32_t i = 0; i < list->count; ++i) {
        if (pointer_in(slot(list, i < head ? i : i + skip)) == p) return i;
    }
    return -1;
}

int plist_seek(List* list, const void* p) {
    const int index = plist_index_of(list, p);
    if (index < 0) return -1;
    list->cursor = index;
    return 1;
}

int plist_set_at(List* list, int index, void* p) {
    if (!is_pointer_list(list) || !p) return 0;
    return list_set_at(list, index, &p);
}

int plist_remove(List* list, const void* p) {
    const int index = plist_index_of(list, p);
    return index < 0 ? 0 : list_remove_at(list, index);
}

int plist_remove_if(List* list, const std::function<bool(const void*)>& drop) {
    if (!is_pointer_list(list) || !list->data || !drop) return 0;
    move_gap(list, list->count);
    const std::int32_t cursor = list->cursor;
    std::int32_t kept = 0, dropped_up_to_cursor = 0;
    for (std::int32_t i = 0; i < list->count; ++i) {
        void* p = pointer_in(slot(list, i));
        if (drop(p)) {
            // Each removal at or before the cursor moves it back one.
            if (i <= cursor) ++dropped_up_to_cursor;
            continue;
        }
        if (kept != i) std::memcpy(slot(list, kept), &p, sizeof p);
        ++kept;
    }
    const std::int32_t removed = list->count - kept;
    if (removed == 0) return 0;
    list->count = kept;
    list->gap = kept;
    list->cursor = cursor - dropped_up_to_cursor;
    if (list->capacity - list->count > std::max<std::int16_t>(list->grow_step, 0) / 2) list_compact(list);
    return removed;
}

int plist_swap(List* list, int i, int j) {
    if (!is_pointer_list(list)) return 0;
    void* a = list_at(list, i);
    void* b = list_at(list, j);
    if (!a || !b) return 0;
    void* pa = pointer_in(a);
    void* pb = pointer_in(b);
    std::memcpy(a, &pb, sizeof pb);
    std::memcpy(b, &pa, sizeof pa);
    return 1;
}

int plist_move_to(List* list, const void* p, int index) {
    const int from = plist_index_of(list, p);
    if (from < 0 || index < 0 || index >= list->count) return 0;
    if (from == index) return 1;
    void* moved = pointer_in(element(list, from));
    if (gapped(list)) {
        // Taken out and put back: the free room moves from one place to the other.
        close_at(list, from);
        std::memcpy(open_at(list, index), &moved, sizeof moved);
        return 1;
    }
    if (from > index) {
        std::memmove(slot(list, index + 1), slot(list, index), bytes_of(list, from - index));
    } else {
        std::memmove(slot(list, from), slot(list, from + 1), bytes_of(list, index - from));
    }
    std::memcpy(slot(list, index), &moved, sizeof moved);
    return 1;
}
