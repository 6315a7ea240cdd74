// Bulk blocks: regions of equal-size slots, taken from the system with mmap.
#include "platform/kernel/bulk.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

// Under AddressSanitizer the slots that are not handed out, and the slack after a block's size,
// are poisoned, so that reading or writing past a row or into a freed one is still reported; and
// the regions are roots of the leak checker, which does not look into memory mapped by hand, so
// that a block reached only through a row is not taken for a leak.
#if defined(__SANITIZE_ADDRESS__)
#define BULK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BULK_ASAN 1
#endif
#endif
#ifdef BULK_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

void poison(const void* p, std::size_t bytes) {
#ifdef BULK_ASAN
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

void unpoison(const void* p, std::size_t bytes) {
#ifdef BULK_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

void watch_region(const void* base, std::size_t bytes, bool watched) {
#ifdef BULK_ASAN
    if (watched) {
        __lsan_register_root_region(base, bytes);
    } else {
        __lsan_unregister_root_region(base, bytes);
    }
#else
    (void)base;
    (void)bytes;
    (void)watched;
#endif
}

constexpr std::size_t kAlign = 16;
constexpr std::size_t kFirstRegion = 64 * 1024;
constexpr std::size_t kLargestRegion = 2 * 1024 * 1024;  // the size of a huge page
constexpr std::size_t kClasses = BULK_SLOT_LARGEST / kAlign + 1;

struct Region {
    char* base;
    std::size_t bytes;
    std::size_t slot;           // bytes of one block
    std::size_t slots;          // blocks the region holds
    std::size_t bumped = 0;     // slots handed out at least once; the others are untouched zeros
    std::size_t live = 0;       // blocks handed out and not freed
    void* free_list = nullptr;  // freed slots, each holding the address of the next
    bool listed = false;        // in its size's list of regions with a free slot
};

bool has_room(const Region& r) { return r.free_list != nullptr || r.bumped < r.slots; }

struct SizeClass {
    Region* current = nullptr;     // the region blocks are taken from
    std::vector<Region*> partial;  // other regions with a free slot
    std::size_t regions = 0;
    std::size_t next_bytes = kFirstRegion;
};

struct Heap {
    std::map<std::uintptr_t, Region> regions;  // by base address
    SizeClass classes[kClasses];
    std::size_t region_bytes = 0;
};

// Never destroyed: blocks may be freed by the destructors of other static objects.
Heap& heap() {
    static Heap* const h = new Heap;
    return *h;
}

// A region of the given size, aligned to it when it is a huge page's size (the system can back
// only aligned ranges with huge pages); null when the system has no memory to give.
char* map_region(std::size_t bytes) {
    constexpr int kProtection = PROT_READ | PROT_WRITE;
    constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS;
    if (bytes < kLargestRegion) {
        void* p = mmap(nullptr, bytes, kProtection, kFlags, -1, 0);
        return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
    }
    // Twice the size, and the ends that lie outside the aligned range given back.
    void* p = mmap(nullptr, 2 * bytes, kProtection, kFlags, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + bytes - 1) & ~static_cast<std::uintptr_t>(bytes - 1);
    if (aligned > start) munmap(p, aligned - start);
    const std::uintptr_t end = start + 2 * bytes;
    if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);  // a hint: failure changes nothing
#endif
    return reinterpret_cast<char*>(aligned);
}

Region* new_region(Heap& h, SizeClass& cls, std::size_t slot) {
    const std::size_t bytes = cls.next_bytes;
    char* base = map_region(bytes);
    if (base == nullptr) return nullptr;
    cls.next_bytes = std::min(bytes * 2, kLargestRegion);
    ++cls.regions;
    h.region_bytes += bytes;
    poison(base, bytes);
    watch_region(base, bytes, true);
    auto placed = h.regions.emplace(reinterpret_cast<std::uintptr_t>(base), Region{base, bytes, slot, bytes / slot});
    return &placed.first->second;
}

Region* region_with_room(Heap& h, SizeClass& cls, std::size_t slot) {
    if (cls.current != nullptr && has_room(*cls.current)) return cls.current;
    if (!cls.partial.empty()) {
        Region* r = cls.partial.back();
        cls.partial.pop_back();
        r->listed = false;
        cls.current = r;
        return r;
    }
    Region* r = new_region(h, cls, slot);
    if (r != nullptr) cls.current = r;
    return r;
}

void release(Heap& h, SizeClass& cls, std::map<std::uintptr_t, Region>::iterator at) {
    Region* r = &at->second;
    if (r->listed) cls.partial.erase(std::find(cls.partial.begin(), cls.partial.end(), r));
    if (cls.current == r) cls.current = nullptr;
    unpoison(r->base, r->bytes);  // the addresses may be mapped again for anything else
    watch_region(r->base, r->bytes, false);
    munmap(r->base, r->bytes);
    h.region_bytes -= r->bytes;
    if (--cls.regions == 0) cls.next_bytes = kFirstRegion;
    h.regions.erase(at);
}

}  // namespace

void* bulk_alloc(std::size_t size) {
    if (size == 0) size = 1;
    if (size > BULK_SLOT_LARGEST) return std::calloc(1, size);
    const std::size_t slot = (size + kAlign - 1) / kAlign * kAlign;
    Heap& h = heap();
    SizeClass& cls = h.classes[slot / kAlign];
    Region* r = region_with_room(h, cls, slot);
    if (r == nullptr) return std::calloc(1, size);
    char* block;
    if (r->free_list != nullptr) {
        block = static_cast<char*>(r->free_list);
        unpoison(block, slot);
        std::memcpy(&r->free_list, block, sizeof r->free_list);
        std::memset(block, 0, slot);
    } else {
        block = r->base + r->bumped * slot;
        ++r->bumped;
        unpoison(block, slot);
    }
    ++r->live;
    poison(block + size, slot - size);
    return block;
}

void bulk_free(void* block) {
    if (block == nullptr) return;
    Heap& h = heap();
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    auto at = h.regions.upper_bound(address);
    if (at == h.regions.begin() || address >= std::prev(at)->first + std::prev(at)->second.bytes) {
        std::free(block);  // a large block, or one made while no region could be had
        return;
    }
    --at;
    Region& r = at->second;
#ifdef BULK_ASAN
    if (__asan_address_is_poisoned(block)) {
        std::fprintf(stderr, "bulk_free: %p is not a live block\n", block);
        std::abort();
    }
#endif
    unpoison(block, r.slot);
    std::memcpy(block, &r.free_list, sizeof r.free_list);
    r.free_list = block;
    poison(block, r.slot);
    --r.live;
    SizeClass& cls = h.classes[r.slot / kAlign];
    // The only region of its size is kept while it is small: a block made and freed over and over
    // then costs no system call.
    if (r.live == 0 && !(cls.regions == 1 && r.bytes <= kFirstRegion)) {
        release(h, cls, at);
        return;
    }
    if (&r != cls.current && !r.listed) {
        cls.partial.push_back(&r);
        r.listed = true;
    }
}

std::size_t bulk_region_bytes() { return heap().region_bytes; }
