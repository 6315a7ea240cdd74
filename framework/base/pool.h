// Block pools and the chunk array.
//
// A BlockPool hands out fixed-size blocks kept in chunks; pools are found or created by their key
// (id, block size, blocks per chunk), and two callers that ask for the same key share the pool.
// A block handed out can be registered under a PoolHandle, a small 1-based number by which other
// records refer to it and by which it is freed; the lowest free handle is always given out next.
//
// A block of a new chunk is zero-filled; a block taken again from a chunk that stayed in use keeps
// the bytes of its previous use: callers initialise what they take. A chunk is given back as soon
// as all its blocks are free. While the application is closing (app_is_closing) pool_free releases
// nothing: the pools are left as they are at exit.
//
// The handle table is a ChunkArray: a growable array kept in equal chunks, so that its elements
// never move while it grows. ChunkArrays share one program-wide stack of 4 saved cursors.
//
// Every operation accepts null and out-of-range values and fails quietly.
#pragma once

#include <cstdint>

#include "framework/base/list.h"

struct BlockPool;

struct PoolChunk {
    BlockPool* pool;            // the owning pool
    std::uint32_t free_blocks;  // free blocks in this chunk
    std::uint32_t search_index; // the lowest index that may be free
    std::uint32_t untouched;    // blocks from this index on were never handed out (still zero)
    List entries;               // blocks_per_chunk entries: in-use word, then the block
};

struct BlockPool {
    std::uint16_t id;
    std::uint16_t block_size;
    std::uint16_t blocks_per_chunk;
    std::uint32_t free_blocks;  // over all chunks
    List chunks;                // pointer list of PoolChunk
    std::int32_t first_open;    // every chunk before this index is full (a pool filled block by block
                                // would otherwise look through all its chunks for each new block)
    std::uint32_t handles;      // handle-table entries that name a block of one of its chunks
};

// Each entry of a chunk starts with its in-use word (1 in use, 0 free) in a header of this size,
// so that the block after it is aligned for any record.
inline constexpr int POOL_ENTRY_HEADER = 16;

// Entries per chunk of the handle table.
inline constexpr int POOL_HANDLE_CHUNK = 500;

struct ChunkArray {
    std::uint16_t elem_size;
    std::uint16_t chunk_length;  // elements per chunk
    std::uint32_t capacity;
    std::uint32_t count;
    std::int32_t cursor;         // -1 = before the first element
    List chunks;                 // pointer list of the chunk blocks
};

// Entry of the handle table.
struct PoolHandleEntry {
    PoolChunk* chunk;
    std::uint32_t index;  // of the block in its chunk
    void* block;          // null while the entry is free
};

inline constexpr int CHUNKARR_CURSOR_STACK_SIZE = 4;

// ---- Pools ----

// 1 once the list of pools and the handle table exist (made on first use by pool_new/pool_get).
int pool_system_init();
// A new empty pool, not registered; null on failure or for a size of 0.
BlockPool* pool_new(int id, int block_size, int blocks_per_chunk);
// The registered pool with exactly that key, else a new one registered; null on failure.
BlockPool* pool_get(int id, int block_size, int blocks_per_chunk);
// A block of the pool; with an out handle the block is registered and its handle stored (0 when
// the registration failed: the block is still returned). Null on failure.
void* pool_alloc(BlockPool* pool, PoolHandle* out_handle);
// pool_alloc for a zero-filled block: a block never handed out before is zero already, one taken
// again is cleared.
void* pool_alloc_zeroed(BlockPool* pool, PoolHandle* out_handle);
// 1 when the block was released and its handle freed; 0 for handle 0, an entry that does not exist
// or is free, before initialisation, and while the application is closing.
int pool_free(PoolHandle handle);
// Releases a block of this pool that has no handle (for example after a failed registration).
// 1 when it was an in-use block of the pool, else 0. Refused, like pool_free, while closing.
int pool_release(BlockPool* pool, void* block);
// The block's address; null for 0, a handle beyond the table or a free entry.
void* pool_block_of(PoolHandle handle);
// 1 when p is the address of an in-use block of any registered pool.
int pool_is_live(const void* p);
// 1 when p is the address of an in-use block of one of this pool's chunks.
int pool_chunk_owns(const BlockPool* pool, const void* p);
// Frees all its chunks and the pool record (the list of pools is not touched). 1 (0 for null).
int pool_delete(BlockPool* pool);
// Gives back every block of the pools at once, as if each were freed by its handle: the handles
// that name them are freed (the lowest free one is still given out next), the chunks are freed and
// each pool stays, empty, under its key. One pass over the handle table for all of them, and no
// block is read: the way to free a whole model's records. When the pools hold every handle in
// use, the table is cleared without reading it. 1; 0 while the application is closing (nothing
// is released then), before initialisation or for no pool. Null entries are skipped.
int pool_empty(BlockPool* const* pools, int count);
// Blocks of the pool in use (0 for null).
int pool_blocks_in_use(const BlockPool* pool);
// Deletes every pool, empties the list of pools and the handle table; 0 when never initialised.
int pool_system_shutdown();
// A new chunk with all blocks free, appended to the pool's chunks.
PoolChunk* pool_add_chunk(BlockPool* pool);
// Frees the chunk's entries, lowers the pool's free count, removes the chunk from the pool.
int pool_free_chunk(PoolChunk* chunk);
// The first free block at or after the search index, marked in use; null when none.
void* pool_chunk_take(PoolChunk* chunk, std::uint32_t* out_index);
// Marks the entry free (and frees the chunk once wholly free): 1; 0 when missing or free.
int pool_chunk_release(PoolChunk* chunk, std::uint32_t index);
// Address of the block at the index, null when out of range.
void* pool_chunk_block_at(const PoolChunk* chunk, std::uint32_t index);
// The block's new handle (the lowest free one); 0 on failure.
PoolHandle pool_register_handle(void* block, PoolChunk* chunk, std::uint32_t index);

// ---- ChunkArray ----

// A new empty ChunkArray (cursor -1), or null (also for a size or chunk length of 0).
ChunkArray* chunkarr_create(int elem_size, int chunk_length);
// Sets up an embedded one: 1; 0 for null or a size or chunk length of 0.
int chunkarr_init(ChunkArray* arr, int elem_size, int chunk_length);
// chunkarr_clear, then frees the record of one made by chunkarr_create. 1 (0 for null).
int chunkarr_destroy(ChunkArray* arr);
// Frees every chunk: capacity and count 0, cursor -1. 1 (0 for null).
int chunkarr_clear(ChunkArray* arr);
// 1 when one zero-filled chunk was added: capacity and count both grow by the chunk length.
int chunkarr_add_chunk(ChunkArray* arr);
// 1 when a copy of the element was added at the end (a chunk is added when the array is full).
int chunkarr_append(ChunkArray* arr, const void* elem);
void* chunkarr_at(const ChunkArray* arr, int index);
void* chunkarr_current(const ChunkArray* arr);
int chunkarr_set_at(ChunkArray* arr, int index, const void* elem);
int chunkarr_set_current(ChunkArray* arr, const void* elem);
int chunkarr_count(const ChunkArray* arr);
int chunkarr_rewind(ChunkArray* arr);
// As list_next / list_prev.
void* chunkarr_next(ChunkArray* arr);
void* chunkarr_prev(ChunkArray* arr);
// 1 when the index lies in -1..count-1; 0 for an empty array.
int chunkarr_set_cursor(ChunkArray* arr, int index);
// Save or restore the cursor on the program-wide stack of 4; 0 when full or empty.
int chunkarr_push_cursor(ChunkArray* arr);
int chunkarr_pop_cursor(ChunkArray* arr);
