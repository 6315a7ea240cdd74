// SmallHeap (see smallheap.h).
#include "framework/base/smallheap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/base/list.h"
#include "framework/base/mem.h"
#include "platform/kernel/kernel.h"

namespace {

bool g_ready = false;       // the pool list and a first pool exist
bool g_setting_up = false;  // smallheap_init is running (its own List takes global memory)
List g_pools{};             // SmallHeapPool records

constexpr DWORD kHeapFlags = HEAP_NO_SERIALIZE | HEAP_ZERO_MEMORY;

SmallHeapPool* pool_record(int i) { return static_cast<SmallHeapPool*>(list_at(&g_pools, i)); }

int pool_index(HHEAP heap) {
    if (!heap) return -1;
    for (int i = 0; i < list_count(&g_pools); ++i) {
        if (pool_record(i)->heap == heap) return i;
    }
    return -1;
}

// A new pool appended to the list (the list must be set up).
SmallHeapPool* add_pool() {
    const HHEAP heap = smallheap_heap_create();
    if (!heap) return nullptr;
    const SmallHeapPool record{0, heap};
    if (!list_append(&g_pools, &record)) {
        smallheap_heap_destroy(heap);
        return nullptr;
    }
    return pool_record(list_count(&g_pools) - 1);
}

// Whether the pool path may be used now: it sets the heap up on first use.
bool pools_available() { return !g_setting_up && smallheap_init(); }

bool fits(std::uint64_t in_use, std::uint64_t more) { return in_use + more <= SMALLHEAP_POOL_FILL; }

}  // namespace

int smallheap_init() {
    if (g_ready) return 1;
    if (g_setting_up) return 0;
    g_setting_up = true;
    // The pool list itself must not ask for small-heap storage.
    list_use_small_heap_next(0);
    bool ok = list_init(&g_pools, sizeof(SmallHeapPool), 1, 0) != 0;
    if (ok && !add_pool()) {
        list_clear(&g_pools);
        ok = false;
    }
    g_setting_up = false;
    g_ready = ok;
    return ok ? 1 : 0;
}

void smallheap_shutdown() {
    if (!g_ready) return;
    for (int i = 0; i < list_count(&g_pools); ++i) smallheap_heap_destroy(pool_record(i)->heap);
    list_clear(&g_pools);
    g_ready = false;
}

SmallHeapPool* smallheap_add_pool() { return pools_available() ? add_pool() : nullptr; }

int smallheap_drop_pool(HHEAP heap) {
    const int index = pool_index(heap);
    if (index < 0 || pool_record(index)->bytes_in_use != 0) return 0;
    smallheap_heap_destroy(heap);
    list_remove_at(&g_pools, index);
    return 1;
}

SmallHeapPool* smallheap_pool_with_room(std::uint32_t size) {
    if (!pools_available()) return nullptr;
    for (int i = 0; i < list_count(&g_pools); ++i) {
        SmallHeapPool* pool = pool_record(i);
        if (fits(pool->bytes_in_use, size)) return pool;
    }
    return add_pool();
}

SmallHeapPool* smallheap_pool_of(HHEAP heap) {
    const int index = pool_index(heap);
    return index < 0 ? nullptr : pool_record(index);
}

int smallheap_pool_count() { return g_ready ? list_count(&g_pools) : 0; }

void* smallheap_alloc(std::uint32_t size, int* flag, HHEAP* heap) {
    if (size == 0) return nullptr;
    const int want = flag ? *flag : 0;
    if (want == 1 && size < SMALLHEAP_BLOCK_LIMIT && pools_available()) {
        if (SmallHeapPool* pool = smallheap_pool_with_room(size)) {
            const HHEAP h = pool->heap;
            std::uint32_t real = 0;
            if (void* p = smallheap_heap_alloc(h, size, &real)) {
                smallheap_pool_of(h)->bytes_in_use += real;
                if (heap) *heap = h;
                return p;
            }
        }
    }
    void* p = mem_alloc(size);
    if (!p) return nullptr;
    if (flag) *flag = 0;
    if (heap) *heap = 0;
    return p;
}

void* smallheap_realloc(void* block, std::uint32_t size, int* flag, HHEAP* heap) {
    if (!block) return smallheap_alloc(size, flag, heap);
    const int old_flag = flag ? *flag : 0;
    const HHEAP old_heap = heap ? *heap : 0;
    const bool in_heap = old_flag == 1 && smallheap_pool_of(old_heap) != nullptr;

    if (size == 0) {
        smallheap_free(block, old_flag, old_heap);
        if (heap) *heap = 0;
        return nullptr;
    }

    const std::uint32_t old_real = in_heap ? smallheap_heap_size(old_heap, block) : 0;

    if (size < SMALLHEAP_BLOCK_LIMIT && old_flag == 1 && pools_available()) {
        // Within the block's real size and less than the slack: not moved.
        if (in_heap && old_real >= size && old_real - size < SMALLHEAP_SLACK) return block;
        if (in_heap && std::uint64_t{smallheap_pool_of(old_heap)->bytes_in_use} + size <=
                           std::uint64_t{SMALLHEAP_POOL_FILL} + old_real) {
            std::uint32_t real = 0;
            if (void* p = smallheap_heap_realloc(old_heap, block, size, &real)) {
                SmallHeapPool* own = smallheap_pool_of(old_heap);
                own->bytes_in_use = own->bytes_in_use - old_real + real;
                return p;
            }
        }
        if (SmallHeapPool* target = smallheap_pool_with_room(size)) {
            const HHEAP h = target->heap;
            std::uint32_t real = 0;
            if (void* p = smallheap_heap_alloc(h, size, &real)) {
                const std::uint32_t old_size = in_heap ? old_real : mem_size(block);
                std::memcpy(p, block, std::min(old_size, size));
                smallheap_pool_of(h)->bytes_in_use += real;
                smallheap_free(block, in_heap ? 1 : 0, in_heap ? old_heap : 0);
                if (flag) *flag = 1;
                if (heap) *heap = h;
                return p;
            }
        }
    }

    if (in_heap) {
        // Out of its pool into global memory.
        void* p = mem_alloc(size);
        if (!p) return block;
        std::memcpy(p, block, std::min(old_real, size));
        smallheap_free(block, 1, old_heap);
        if (flag) *flag = 0;
        if (heap) *heap = 0;
        return p;
    }
    void* p = mem_realloc(block, size);
    if (!p || mem_size(p) < size) return block;
    if (flag) *flag = 0;
    if (heap) *heap = 0;
    return p;
}

int smallheap_free(void* block, int flag, HHEAP heap) {
    if (!block) return 0;
    if (flag == 1 && heap) {
        const std::uint32_t real = smallheap_heap_size(heap, block);
        smallheap_heap_free(heap, block);
        if (SmallHeapPool* pool = smallheap_pool_of(heap)) {
            pool->bytes_in_use -= std::min(real, pool->bytes_in_use);
            if (pool->bytes_in_use == 0) smallheap_drop_pool(heap);
        }
        return 1;
    }
    mem_free(block);
    return 1;
}

std::uint32_t smallheap_block_size(const void* block, int flag, HHEAP heap) {
    if (!block) return 0;
    return (flag == 1 && heap) ? smallheap_heap_size(heap, block) : mem_size(block);
}

// ---- Private-heap wrappers ----

HHEAP smallheap_heap_create() { return HeapCreate(HEAP_NO_SERIALIZE, SMALLHEAP_HEAP_SIZE, SMALLHEAP_HEAP_SIZE); }

int smallheap_heap_destroy(HHEAP heap) { return heap && HeapDestroy(heap) ? 1 : 0; }

void* smallheap_heap_alloc(HHEAP heap, std::uint32_t size, std::uint32_t* real_size) {
    if (!heap) return nullptr;
    void* p = HeapAlloc(heap, kHeapFlags, size);
    if (p && real_size) *real_size = smallheap_heap_size(heap, p);
    return p;
}

void* smallheap_heap_realloc(HHEAP heap, void* block, std::uint32_t size, std::uint32_t* real_size) {
    if (!heap || !block) return nullptr;
    void* p = HeapReAlloc(heap, kHeapFlags, block, size);
    if (p && real_size) *real_size = smallheap_heap_size(heap, p);
    return p;
}

int smallheap_heap_free(HHEAP heap, void* block) { return heap && block && HeapFree(heap, HEAP_NO_SERIALIZE, block) ? 1 : 0; }

std::uint32_t smallheap_heap_size(HHEAP heap, const void* block) {
    if (!heap || !block) return 0;
    const SIZE_T size = HeapSize(heap, HEAP_NO_SERIALIZE, block);
    if (size == static_cast<SIZE_T>(-1)) return 0;
    return static_cast<std::uint32_t>(std::min<SIZE_T>(size, UINT32_MAX));
}
