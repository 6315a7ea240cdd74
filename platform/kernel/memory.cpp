#include "platform/kernel/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

DWORD g_last_error = 0;

std::function<bool(std::size_t)>& failure_hook() {
    static std::function<bool(std::size_t)> hook;
    return hook;
}

// True when the test hook wants this allocation to fail.
bool injected_failure(std::size_t bytes) {
    const auto& hook = failure_hook();
    return hook && hook(bytes);
}

// Storage from malloc/realloc so that an allocation failure is an answer, not an exception.
struct FreeDeleter {
    void operator()(std::byte* p) const { std::free(p); }
};
using Storage = std::unique_ptr<std::byte, FreeDeleter>;

// Allocates at least one byte so that even a 0-byte block has an address of its own.
Storage allocate_zeroed(std::size_t bytes) {
    return Storage(static_cast<std::byte*>(std::calloc(std::max<std::size_t>(bytes, 1), 1)));
}

// Resizes storage, zero-filling the grown part; null (and the old storage untouched) on failure.
bool resize_zeroed(Storage& storage, std::size_t old_size, std::size_t new_size) {
    void* moved = std::realloc(storage.get(), std::max<std::size_t>(new_size, 1));
    if (!moved) return false;
    (void)storage.release();
    storage.reset(static_cast<std::byte*>(moved));
    if (new_size > old_size) std::memset(storage.get() + old_size, 0, new_size - old_size);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Global memory

struct GlobalBlock {
    Storage data;  // null while discarded
    DWORD size = 0;
    bool moveable = false;
    unsigned locks = 0;
};

constexpr HGLOBAL kLastGlobalHandle = 0x7FFFFFFF;  // global handles stay below the top bit

struct GlobalTable {
    std::unordered_map<HGLOBAL, GlobalBlock> blocks;
    std::unordered_map<const void*, HGLOBAL> by_address;
    HGLOBAL next = 1;

    HGLOBAL new_handle() {
        for (;;) {
            HGLOBAL h = next;
            next = next >= kLastGlobalHandle ? 1 : next + 1;
            if (!blocks.contains(h)) return h;
        }
    }
    GlobalBlock* find(HGLOBAL h) {
        auto it = blocks.find(h);
        return it == blocks.end() ? nullptr : &it->second;
    }
};

GlobalTable& globals() {
    static GlobalTable table;
    return table;
}

GlobalBlock* global_or_error(HGLOBAL h) {
    GlobalBlock* b = globals().find(h);
    if (!b) g_last_error = ERROR_INVALID_HANDLE;
    return b;
}

// ---------------------------------------------------------------------------------------------
// Private heaps

struct HeapBlock {
    Storage data;
    std::size_t size = 0;      // size asked for
    std::size_t capacity = 0;  // bytes the storage can hold without moving
};

struct Heap {
    std::size_t maximum = 0;  // 0: growable
    std::size_t held = 0;     // sum of the sizes of its blocks
    std::unordered_map<const void*, HeapBlock> blocks;
};

constexpr HHEAP kProcessHeap = 1;

struct HeapTable {
    std::unordered_map<HHEAP, Heap> heaps;
    HHEAP next = kProcessHeap + 1;
    HeapTable() { heaps.emplace(kProcessHeap, Heap{}); }
};

HeapTable& heaps() {
    static HeapTable table;
    return table;
}

Heap* find_heap(HHEAP h) {
    auto& table = heaps().heaps;
    auto it = table.find(h);
    if (it == table.end()) {
        g_last_error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return &it->second;
}

bool heap_has_room(const Heap& heap, std::size_t freed, std::size_t wanted) {
    return heap.maximum == 0 || heap.held - freed + wanted <= heap.maximum;
}

}  // namespace

DWORD GetLastError() { return g_last_error; }
void SetLastError(DWORD error) { g_last_error = error; }

void platform_set_alloc_failure(std::function<bool(std::size_t bytes)> fail) { failure_hook() = std::move(fail); }

std::size_t platform_global_block_count() { return globals().blocks.size(); }

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (injected_failure(bytes)) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    GlobalBlock block;
    block.moveable = (flags & GMEM_MOVEABLE) != 0;
    block.size = bytes;
    if (!(block.moveable && bytes == 0)) {
        block.data = allocate_zeroed(bytes);
        if (!block.data) {
            g_last_error = ERROR_NOT_ENOUGH_MEMORY;
            return 0;
        }
    }
    auto& table = globals();
    HGLOBAL h = table.new_handle();
    if (block.data) table.by_address[block.data.get()] = h;
    table.blocks.emplace(h, std::move(block));
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
    GlobalBlock* b = global_or_error(mem);
    if (!b) return 0;
    if (flags & GMEM_MODIFY) {
        if (flags & GMEM_MOVEABLE) b->moveable = true;
        return mem;
    }
    if (injected_failure(bytes)) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    auto& table = globals();
    if (bytes == 0 && b->moveable) {
        // A moveable block shrunk to nothing is discarded, which Win32 refuses while it is locked.
        if (b->locks > 0) {
            g_last_error = ERROR_NOT_LOCKED;
            return 0;
        }
        if (b->data) table.by_address.erase(b->data.get());
        b->data.reset();
        b->size = 0;
        return mem;
    }
    if (!b->data) {
        Storage fresh = allocate_zeroed(bytes);
        if (!fresh) {
            g_last_error = ERROR_NOT_ENOUGH_MEMORY;
            return 0;
        }
        b->data = std::move(fresh);
        b->size = bytes;
        table.by_address[b->data.get()] = mem;
        return mem;
    }
    const void* old_address = b->data.get();
    if (!resize_zeroed(b->data, b->size, bytes)) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    b->size = bytes;
    if (b->data.get() != old_address) {
        table.by_address.erase(old_address);
        table.by_address[b->data.get()] = mem;
    }
    return mem;
}

void* GlobalLock(HGLOBAL mem) {
    GlobalBlock* b = global_or_error(mem);
    if (!b || !b->data) return nullptr;
    if (b->moveable) ++b->locks;
    return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    GlobalBlock* b = global_or_error(mem);
    if (!b) return FALSE;
    if (!b->moveable) {
        g_last_error = NO_ERROR;
        return FALSE;
    }
    if (b->locks == 0) {
        g_last_error = ERROR_NOT_LOCKED;
        return FALSE;
    }
    --b->locks;
    if (b->locks == 0) g_last_error = NO_ERROR;
    return b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    auto& table = globals();
    auto it = table.blocks.find(mem);
    if (it == table.blocks.end()) {
        g_last_error = ERROR_INVALID_HANDLE;
        return mem;
    }
    if (it->second.data) table.by_address.erase(it->second.data.get());
    table.blocks.erase(it);
    return 0;
}

DWORD GlobalSize(HGLOBAL mem) {
    GlobalBlock* b = global_or_error(mem);
    return b && b->data ? b->size : 0;
}

HGLOBAL GlobalHandle(const void* address) {
    if (!address) return 0;
    auto& table = globals();
    auto it = table.by_address.find(address);
    if (it == table.by_address.end()) {
        g_last_error = ERROR_INVALID_HANDLE;
        return 0;
    }
    return it->second;
}

UINT GlobalFlags(HGLOBAL mem) {
    GlobalBlock* b = global_or_error(mem);
    if (!b) return GMEM_INVALID_HANDLE;
    UINT flags = std::min<unsigned>(b->locks, GMEM_LOCKCOUNT);
    if (!b->data) flags |= GMEM_DISCARDED;
    return flags;
}

HHEAP HeapCreate(DWORD /*options*/, SIZE_T /*initial*/, SIZE_T maximum) {
    auto& table = heaps();
    HHEAP h = table.next++;
    Heap heap;
    heap.maximum = maximum;
    table.heaps.emplace(h, std::move(heap));
    return h;
}

BOOL HeapDestroy(HHEAP heap) {
    if (heap == kProcessHeap) {
        g_last_error = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    if (heaps().heaps.erase(heap) == 0) {
        g_last_error = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    return TRUE;
}

void* HeapAlloc(HHEAP heap, DWORD /*flags*/, SIZE_T bytes) {
    Heap* h = find_heap(heap);
    if (!h) return nullptr;
    if (injected_failure(bytes) || !heap_has_room(*h, 0, bytes)) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    HeapBlock block;
    block.data = allocate_zeroed(bytes);
    if (!block.data) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    block.size = bytes;
    block.capacity = std::max<std::size_t>(bytes, 1);
    void* address = block.data.get();
    h->held += bytes;
    h->blocks.emplace(address, std::move(block));
    return address;
}

void* HeapReAlloc(HHEAP heap, DWORD flags, void* address, SIZE_T bytes) {
    Heap* h = find_heap(heap);
    if (!h) return nullptr;
    auto it = h->blocks.find(address);
    if (it == h->blocks.end()) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    HeapBlock& block = it->second;
    if (injected_failure(bytes) || !heap_has_room(*h, block.size, bytes)) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    if (bytes <= block.capacity) {
        // Fits the storage it has: resized in place.
        if (bytes > block.size) std::memset(block.data.get() + block.size, 0, bytes - block.size);
        h->held = h->held - block.size + bytes;
        block.size = bytes;
        return address;
    }
    if (flags & HEAP_REALLOC_IN_PLACE_ONLY) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    HeapBlock moved = std::move(block);
    h->blocks.erase(it);
    if (!resize_zeroed(moved.data, moved.size, bytes)) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        void* kept = moved.data.get();
        h->blocks.emplace(kept, std::move(moved));
        return nullptr;
    }
    h->held = h->held - moved.size + bytes;
    moved.size = bytes;
    moved.capacity = bytes;
    void* result = moved.data.get();
    h->blocks.emplace(result, std::move(moved));
    return result;
}

BOOL HeapFree(HHEAP heap, DWORD /*flags*/, void* address) {
    Heap* h = find_heap(heap);
    if (!h) return FALSE;
    if (!address) return TRUE;
    auto it = h->blocks.find(address);
    if (it == h->blocks.end()) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    h->held -= it->second.size;
    h->blocks.erase(it);
    return TRUE;
}

SIZE_T HeapSize(HHEAP heap, DWORD /*flags*/, const void* address) {
    Heap* h = find_heap(heap);
    if (!h) return static_cast<SIZE_T>(-1);
    auto it = h->blocks.find(address);
    if (it == h->blocks.end()) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return static_cast<SIZE_T>(-1);
    }
    return it->second.size;
}

HHEAP GetProcessHeap() { return kProcessHeap; }
