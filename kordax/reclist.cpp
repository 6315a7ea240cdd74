#include "kordax/reclist.h"

#include <cstring>

#include "kordax/memory.h"

namespace kordax {

namespace {

constexpr int kCursorStackSize = 20;

struct CursorStack {
    std::ptrdiff_t saved[kCursorStackSize] = {};
    int depth = 0;
    int refused = 0;  // pushes beyond the stack, whose pops are refused too
};

CursorStack g_cursor_stack;

std::size_t blocks_of(const RecList& list) { return list.growth ? list.capacity / list.growth : 0; }

unsigned char* record_at(const RecList& list, std::size_t i) {
    return list.blocks[i / list.growth] + (i % list.growth) * list.record_size;
}

}  // namespace

int reclist_create(RecList* list, std::size_t record_size, std::size_t initial, std::size_t growth) {
    if (!list || record_size == 0) return 0;
    if (initial == 0) initial = 1;
    if (growth == 0) growth = 10;
    list->capacity = 0;
    list->count = 0;
    list->cursor = -1;
    const std::size_t blocks = (initial - 1) / growth + 1;
    list->blocks = static_cast<unsigned char**>(farmem_alloc_zeroed(blocks * sizeof(unsigned char*)));
    list->block_slots = blocks;
    for (std::size_t b = 0; b < blocks; ++b)
        list->blocks[b] = static_cast<unsigned char*>(farmem_alloc_zeroed(growth * record_size));
    list->capacity = blocks * growth;
    list->record_size = record_size;
    list->growth = growth;
    return 1;
}

int reclist_rewind(RecList* list) {
    if (!list) return 0;
    list->cursor = -1;
    return 1;
}

void* reclist_next(RecList* list) {
    if (!list || !list->blocks || list->growth == 0 || list->count == 0) return nullptr;
    ++list->cursor;
    if (list->cursor >= static_cast<std::ptrdiff_t>(list->count)) {
        --list->cursor;
        return nullptr;
    }
    return record_at(*list, static_cast<std::size_t>(list->cursor));
}

void* reclist_prev(RecList* list) {
    if (!list || !list->blocks || list->growth == 0 || list->count == 0 || list->cursor == -1) return nullptr;
    --list->cursor;
    if (list->cursor == -1) return nullptr;
    return record_at(*list, static_cast<std::size_t>(list->cursor));
}

void* reclist_append(RecList* list, const void* record) {
    if (!list || !record || !list->blocks || list->growth == 0) return nullptr;
    if (list->count == list->capacity) {
        const std::size_t blocks = blocks_of(*list) + 1;
        if (blocks > list->block_slots) {
            // The table of block pointers grows geometrically; the records themselves never move.
            const std::size_t slots = list->block_slots * 2 > blocks ? list->block_slots * 2 : blocks;
            list->blocks = static_cast<unsigned char**>(farmem_realloc(list->blocks, slots * sizeof(unsigned char*)));
            list->block_slots = slots;
        }
        list->blocks[blocks - 1] = static_cast<unsigned char*>(farmem_alloc_zeroed(list->growth * list->record_size));
        list->capacity = blocks * list->growth;
    }
    unsigned char* slot = record_at(*list, list->count);
    std::memcpy(slot, record, list->record_size);
    ++list->count;
    return slot;
}

int reclist_destroy(RecList* list) {
    if (!list) return 0;
    list->count = 0;
    list->record_size = 0;
    list->cursor = 0;
    if (list->blocks) {
        const std::size_t blocks = blocks_of(*list);
        for (std::size_t b = 0; b < blocks; ++b) farmem_free(list->blocks[b]);
        farmem_free(list->blocks);
        list->blocks = nullptr;
    }
    list->block_slots = 0;
    list->capacity = 0;
    list->growth = 0;
    return 0;
}

void* reclist_at(const RecList* list, std::size_t i) {
    if (!list || !list->blocks || i >= list->count) return nullptr;
    return record_at(*list, i);
}

ScanItem* reclist_find_next(RecList* list, const char* name, int kind) {
    if (!list || !name || !*name) return nullptr;
    while (auto* item = reclist_next_as<ScanItem>(list)) {
        if ((kind == 0 || item->kind == kind) && std::strcmp(item->name, name) == 0) return item;
    }
    return nullptr;
}

void reclist_push_cursor(RecList* list) {
    if (!list) return;
    if (g_cursor_stack.depth >= kCursorStackSize) {
        ++g_cursor_stack.refused;
        return;
    }
    g_cursor_stack.saved[g_cursor_stack.depth++] = list->cursor;
}

void reclist_pop_cursor(RecList* list) {
    if (!list) return;
    if (g_cursor_stack.refused > 0) {
        --g_cursor_stack.refused;
        return;
    }
    if (g_cursor_stack.depth > 0) list->cursor = g_cursor_stack.saved[--g_cursor_stack.depth];
}

int reclist_cursor_depth() { return g_cursor_stack.depth; }

void reclist_reset_cursor_stack() { g_cursor_stack = CursorStack{}; }

}  // namespace kordax
