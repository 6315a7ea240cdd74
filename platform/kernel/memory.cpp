#include "platform/kernel/memory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/kernel/key_table.h"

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

// Resizes storage, zero-filling the grown part; false (and the old storage untouched) on failure.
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

std::uint64_t address_key(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// The blocks by handle. Handles are handed out in increasing order, so they are kept in pages of
// consecutive handles: a lookup is one step through a small directory and an index, and blocks
// made one after the other share pages and cache lines. A page goes once its last block is freed
// and no new handle can fall into it any more.
class HandleTable {
public:
    GlobalBlock* find(HGLOBAL h) {
        Page* page = page_of(h);
        if (!page) return nullptr;
        Entry& e = page->entries[h & kPageMask];
        return e.live ? &e.block : nullptr;
    }
    bool contains(HGLOBAL h) { return find(h) != nullptr; }

    // Stores the block under a handle that is not live.
    void put(HGLOBAL h, GlobalBlock block) {
        const std::uint64_t key = page_key(h);
        std::unique_ptr<Page>* page = pages_.find(key);
        if (!page) {
            pages_.put(key, std::make_unique<Page>());
            page = pages_.find(key);
        }
        Entry& e = (*page)->entries[h & kPageMask];
        e.block = std::move(block);
        e.live = true;
        ++(*page)->live;
        ++count_;
    }

    // Frees the block's storage and forgets the handle. next_handle is the handle that will be
    // tried next: its page stays even when empty.
    void erase(HGLOBAL h, HGLOBAL next_handle) {
        Page* page = page_of(h);
        if (!page) return;
        Entry& e = page->entries[h & kPageMask];
        if (!e.live) return;
        e.block = GlobalBlock{};
        e.live = false;
        --count_;
        if (--page->live == 0 && page_key(h) != page_key(next_handle)) pages_.erase(page_key(h));
    }

    std::size_t size() const { return count_; }

private:
    static constexpr unsigned kPageBits = 8;
    static constexpr HGLOBAL kPageMask = (1u << kPageBits) - 1;

    struct Entry {
        GlobalBlock block;
        bool live = false;
    };
    struct Page {
        std::array<Entry, 1u << kPageBits> entries{};
        unsigned live = 0;
    };

    static std::uint64_t page_key(HGLOBAL h) { return (std::uint64_t{h} >> kPageBits) + 1; }
    Page* page_of(HGLOBAL h) {
        std::unique_ptr<Page>* page = pages_.find(page_key(h));
        return page ? page->get() : nullptr;
    }

    KeyTable<std::unique_ptr<Page>> pages_;
    std::size_t count_ = 0;
};

// The start addresses of the blocks with storage, grouped by the 4 KB region of memory they lie
// in: a small directory of regions, each with its blocks sorted by offset. Blocks made one after
// the other usually lie side by side, so their lookups share a region that is already in the
// cache, and the index costs about 8 bytes a block.
class AddressIndex {
public:
    HGLOBAL find(const void* p) {
        const std::uint64_t a = address_key(p);
        Region* region = regions_.find(region_key(a));
        if (!region) return 0;
        auto it = position(*region, offset_of(a));
        return it != region->end() && it->offset == offset_of(a) ? it->handle : 0;
    }

    void put(const void* p, HGLOBAL h) {
        const std::uint64_t a = address_key(p);
        Region* region = regions_.find(region_key(a));
        if (!region) {
            regions_.put(region_key(a), Region{});
            region = regions_.find(region_key(a));
        }
        auto it = position(*region, offset_of(a));
        if (it != region->end() && it->offset == offset_of(a)) {
            it->handle = h;
        } else {
            region->insert(it, Item{offset_of(a), h});
        }
    }

    void erase(const void* p) {
        const std::uint64_t a = address_key(p);
        Region* region = regions_.find(region_key(a));
        if (!region) return;
        auto it = position(*region, offset_of(a));
        if (it == region->end() || it->offset != offset_of(a)) return;
        region->erase(it);
        if (region->empty()) regions_.erase(region_key(a));
    }

private:
    static constexpr unsigned kRegionBits = 12;

    struct Item {
        std::uint32_t offset;  // of the block's start within its region
        HGLOBAL handle;
    };
    using Region = std::vector<Item>;

    static std::uint64_t region_key(std::uint64_t a) { return (a >> kRegionBits) + 1; }
    static std::uint32_t offset_of(std::uint64_t a) {
        return static_cast<std::uint32_t>(a & ((std::uint64_t{1} << kRegionBits) - 1));
    }
    static Region::iterator position(Region& region, std::uint32_t offset) {
        return std::lower_bound(region.begin(), region.end(), offset,
                                [](const Item& item, std::uint32_t o) { return item.offset < o; });
    }

    KeyTable<Region> regions_;
};

struct GlobalTable {
    HandleTable blocks;
    AddressIndex by_address;
    HGLOBAL next = 1;

    HGLOBAL new_handle() {
        for (;;) {
            HGLOBAL h = next;
            next = next >= kLastGlobalHandle ? 1 : next + 1;
            if (!blocks.contains(h)) return h;
        }
    }
    GlobalBlock* find(HGLOBAL h) { return h != 0 ? blocks.find(h) : nullptr; }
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
    KeyTable<HeapBlock> blocks;  // by address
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
    if (block.data) table.by_address.put(block.data.get(), h);
    table.blocks.put(h, std::move(block));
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
        table.by_address.put(b->data.get(), mem);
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
        table.by_address.put(b->data.get(), mem);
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
    GlobalBlock* b = table.find(mem);
    if (!b) {
        g_last_error = ERROR_INVALID_HANDLE;
        return mem;
    }
    if (b->data) table.by_address.erase(b->data.get());
    table.blocks.erase(mem, table.next);
    return 0;
}

DWORD GlobalSize(HGLOBAL mem) {
    GlobalBlock* b = global_or_error(mem);
    return b && b->data ? b->size : 0;
}

HGLOBAL GlobalHandle(const void* address) {
    if (!address) return 0;
    auto& table = globals();
    const HGLOBAL h = table.by_address.find(address);
    if (!h) g_last_error = ERROR_INVALID_HANDLE;
    return h;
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
    h->blocks.put(address_key(address), std::move(block));
    return address;
}

void* HeapReAlloc(HHEAP heap, DWORD flags, void* address, SIZE_T bytes) {
    Heap* h = find_heap(heap);
    if (!h) return nullptr;
    HeapBlock* found = h->blocks.find(address_key(address));
    if (!found) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    HeapBlock& block = *found;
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
    if (!resize_zeroed(block.data, block.size, bytes)) {
        g_last_error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    HeapBlock moved = std::move(block);
    h->blocks.erase(address_key(address));
    h->held = h->held - moved.size + bytes;
    moved.size = bytes;
    moved.capacity = bytes;
    void* result = moved.data.get();
    h->blocks.put(address_key(result), std::move(moved));
    return result;
}

BOOL HeapFree(HHEAP heap, DWORD /*flags*/, void* address) {
    Heap* h = find_heap(heap);
    if (!h) return FALSE;
    if (!address) return TRUE;
    HeapBlock* block = h->blocks.find(address_key(address));
    if (!block) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    h->held -= block->size;
    h->blocks.erase(address_key(address));
    return TRUE;
}

SIZE_T HeapSize(HHEAP heap, DWORD /*flags*/, const void* address) {
    Heap* h = find_heap(heap);
    if (!h) return static_cast<SIZE_T>(-1);
    const HeapBlock* block = h->blocks.find(address_key(address));
    if (!block) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return static_cast<SIZE_T>(-1);
    }
    return block->size;
}

HHEAP GetProcessHeap() { return kProcessHeap; }
