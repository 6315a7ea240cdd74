// SmallHeap: small blocks (under 512 bytes) kept off the global-memory allocator.
//
// Blocks live in pools, each a private heap of 128 KB without internal locking, filled only up to
// 45,056 bytes in use so that blocks can grow in place. A block remembers nothing itself: the caller
// keeps beside each block a flag (1 = in a pool, 0 = in global memory) and the heap that holds it,
// and passes both back on every call. A pool is destroyed as soon as nothing is left in it.
//
// Every entry point sets the heap up on first use; smallheap_shutdown destroys all pools at once.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr std::uint32_t SMALLHEAP_BLOCK_LIMIT = 512;   // blocks from a pool are under this
inline constexpr std::uint32_t SMALLHEAP_POOL_FILL = 45056;   // most bytes in use per pool
inline constexpr std::uint32_t SMALLHEAP_HEAP_SIZE = 131072;  // initial and maximum heap size
inline constexpr std::uint32_t SMALLHEAP_SLACK = 16;          // a block this much larger is kept

struct SmallHeapPool {
    std::uint32_t bytes_in_use;  // sum of the real sizes of the blocks taken from this pool
    HHEAP heap;
};

// 1 once the pool list and a first pool exist (only the first call does the work).
int smallheap_init();
// Destroys every pool's heap and clears the pool list; nothing when not set up.
void smallheap_shutdown();
// A new pool with a fresh heap, appended to the list; null when the heap cannot be created. The
// record's address holds until the pool list next changes.
SmallHeapPool* smallheap_add_pool();
// 1 when the pool of that heap had nothing in use and was destroyed and removed, else 0.
int smallheap_drop_pool(HHEAP heap);
// The first pool with room for size more bytes, otherwise a new pool (null when none can be made).
SmallHeapPool* smallheap_pool_with_room(std::uint32_t size);
// The pool record of that heap, or null.
SmallHeapPool* smallheap_pool_of(HHEAP heap);
// Number of pools alive.
int smallheap_pool_count();

// A zero-filled block of size bytes: from a pool when size < 512 and *flag is 1 (flag stays 1,
// *heap set), else from global memory (*flag 0, *heap 0). Null for size 0 or on failure.
void* smallheap_alloc(std::uint32_t size, int* flag, HHEAP* heap);
// The block resized, kept where it is, moved between pools or to global memory as the size and the
// flag allow (grown part zero-filled); *flag and *heap say where it lies now. A null block is
// smallheap_alloc; size 0 frees it and answers null. When the storage cannot be had, the old block,
// flag and heap stay as they were and the old block is returned.
void* smallheap_realloc(void* block, std::uint32_t size, int* flag, HHEAP* heap);
// Frees the block where flag and heap say it lies: 1; 0 for a null block.
int smallheap_free(void* block, int flag, HHEAP heap);
// Usable size of a block where flag and heap say it lies (the heap's real size, or the global
// block's size); 0 for null.
std::uint32_t smallheap_block_size(const void* block, int flag, HHEAP heap);

// Thin wrappers around the private-heap services; they accept null heaps and blocks and then do
// nothing (0 or null). Allocation and reallocation are zero-filled and report the real size.
HHEAP smallheap_heap_create();
int smallheap_heap_destroy(HHEAP heap);
void* smallheap_heap_alloc(HHEAP heap, std::uint32_t size, std::uint32_t* real_size);
void* smallheap_heap_realloc(HHEAP heap, void* block, std::uint32_t size, std::uint32_t* real_size);
int smallheap_heap_free(HHEAP heap, void* block);
std::uint32_t smallheap_heap_size(HHEAP heap, const void* block);
