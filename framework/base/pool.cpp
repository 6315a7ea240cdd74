// Block pools, the handle table and the chunk array (see pool.h).
#include "framework/base/pool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "framework/base/appval.h"
#include "framework/base/mem.h"

namespace {

// ---- Program-wide pool state ----
bool g_initialised = false;
List g_pools{};              // pointer list of every registered BlockPool
ChunkArray g_handles{};      // the handle table: PoolHandleEntry elements
std::uint32_t g_free_handles = 0;
std::uint32_t g_search_start = 0;  // every entry below it is in use

// Every chunk of every pool by the address of its first entry, in address order, so that finding
// the chunk that holds an address is one binary search instead of a walk over all pools and their
// chunks. A flat array: chunks are added and removed far less often than addresses are looked up
// (every link resolved while a file is read), and a search over it stays in a few cache lines.
struct ChunkByAddress {
    std::uintptr_t start;
    PoolChunk* chunk;
};
std::vector<ChunkByAddress> g_chunks_by_address;

std::vector<ChunkByAddress>::iterator first_after(std::uintptr_t address) {
    return std::upper_bound(g_chunks_by_address.begin(), g_chunks_by_address.end(), address,
                            [](std::uintptr_t a, const ChunkByAddress& c) { return a < c.start; });
}

void index_chunk(PoolChunk* chunk) {
    const auto start = reinterpret_cast<std::uintptr_t>(chunk->entries.data);
    g_chunks_by_address.insert(first_after(start), ChunkByAddress{start, chunk});
}
// The two chunks found last: look-ups while a file is read mostly hit the chunk of the look-up
// before, or of the one before that when two kinds of record are looked up in turns.
std::array<PoolChunk*, 2> g_last_chunks{};
// The pools last found registered (they are until they are deleted): a look-up that meets another
// chunk of the same pool needs no walk over the list of pools.
std::array<const BlockPool*, 2> g_last_registered{};

// ---- Program-wide ChunkArray cursor stack ----
std::array<std::int32_t, CHUNKARR_CURSOR_STACK_SIZE> g_chunk_cursors{};
int g_chunk_cursor_top = -1;

constexpr int kMax16 = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kMaxIndex = std::numeric_limits<std::int32_t>::max();

constexpr int round_up(int n, int to) { return (n + to - 1) / to * to; }

// Size of one chunk entry: the in-use header, then the block rounded up to keep the next entry's
// block aligned as well.
constexpr int entry_size(int block_size) { return POOL_ENTRY_HEADER + round_up(block_size, POOL_ENTRY_HEADER); }

// The entry at an index below the chunk's count (every caller has checked it): every block taken,
// given back or looked up passes through here, so it is plain address arithmetic.
char* entry_at(const PoolChunk* chunk, std::uint32_t index) {
    return static_cast<char*>(chunk->entries.data) + static_cast<std::size_t>(index) * chunk->entries.elem_size;
}

std::uint32_t in_use_word(const char* entry) {
    std::uint32_t word = 0;
    std::memcpy(&word, entry, sizeof word);
    return word;
}

void set_in_use_word(char* entry, std::uint32_t word) { std::memcpy(entry, &word, sizeof word); }

PoolChunk* chunk_at(const BlockPool* pool, int i) { return static_cast<PoolChunk*>(plist_at(&pool->chunks, i)); }

// The index of p's block in the chunk when p is the address of one of its blocks (in use or not).
bool block_index(const PoolChunk* chunk, const void* p, std::uint32_t* out_index) {
    const List& entries = chunk->entries;
    if (!entries.data || entries.count <= 0) return false;
    const auto base = reinterpret_cast<std::uintptr_t>(entries.data) + POOL_ENTRY_HEADER;
    const auto q = reinterpret_cast<std::uintptr_t>(p);
    if (q < base) return false;
    const std::uintptr_t offset = q - base;
    const auto size = static_cast<std::uintptr_t>(entries.elem_size);
    // The range first: most chunks asked about do not hold p, and need no division then.
    if (offset >= size * static_cast<std::uintptr_t>(entries.count) || offset % size != 0) return false;
    *out_index = static_cast<std::uint32_t>(offset / size);
    return true;
}

std::uintptr_t chunk_start(const PoolChunk* chunk) { return reinterpret_cast<std::uintptr_t>(chunk->entries.data); }

void forget_chunk(const PoolChunk* chunk) {
    for (PoolChunk*& last : g_last_chunks) {
        if (last == chunk) last = nullptr;
    }
    if (!chunk->entries.data) return;
    auto it = first_after(chunk_start(chunk));
    if (it != g_chunks_by_address.begin() && std::prev(it)->chunk == chunk) g_chunks_by_address.erase(std::prev(it));
}

// The chunk whose entries hold p, and the index of p's block in it; null when p is not the address
// of a block of any chunk (nothing at p is read).
PoolChunk* chunk_holding(const void* p, std::uint32_t* out_index) {
    for (PoolChunk* last : g_last_chunks) {
        if (last != nullptr && block_index(last, p, out_index)) return last;
    }
    auto it = first_after(reinterpret_cast<std::uintptr_t>(p));
    if (it == g_chunks_by_address.begin()) return nullptr;
    PoolChunk* chunk = std::prev(it)->chunk;
    if (!block_index(chunk, p, out_index)) return nullptr;
    g_last_chunks[1] = g_last_chunks[0];
    g_last_chunks[0] = chunk;
    return chunk;
}

// Frees the pool's chunks; the address index and the chunks found last forget them first, the
// index in one pass rather than chunk by chunk.
void free_chunks(BlockPool* pool) {
    std::erase_if(g_chunks_by_address, [&](const ChunkByAddress& c) { return c.chunk->pool == pool; });
    for (PoolChunk*& last : g_last_chunks) {
        if (last != nullptr && last->pool == pool) last = nullptr;
    }
    for (int i = 0; i < list_count(&pool->chunks); ++i) {
        PoolChunk* chunk = chunk_at(pool, i);
        list_clear(&chunk->entries);
        mem_free(chunk);
    }
    list_clear(&pool->chunks);
}

// Frees the chunks and the record of a pool, leaving the handle table and the pool list alone.
void free_pool_storage(BlockPool* pool) {
    for (const BlockPool*& last : g_last_registered) {
        if (last == pool) last = nullptr;
    }
    free_chunks(pool);
    mem_free(pool);
}

// Clears every handle-table entry that names a block of one of the pools (null entries are
// skipped), walking the table's chunks in turn.
void forget_handles_of(BlockPool* const* pools, int count) {
    const auto listed = [&](const BlockPool* pool) {
        for (int i = 0; i < count; ++i)
            if (pools[i] != nullptr && pools[i] == pool) return true;
        return false;
    };
    // The chunk of the entry before is mostly the chunk of this one.
    const PoolChunk* last_chunk = nullptr;
    bool last_listed = false;
    const auto handles = static_cast<std::uint32_t>(chunkarr_count(&g_handles));
    auto* entries = static_cast<PoolHandleEntry*>(nullptr);
    for (std::uint32_t i = 0; i < handles; ++i) {
        const std::uint32_t within = i % g_handles.chunk_length;
        if (within == 0) {
            const auto chunk = static_cast<int>(i / g_handles.chunk_length);
            entries = static_cast<PoolHandleEntry*>(plist_at(&g_handles.chunks, chunk));
        }
        if (entries == nullptr) continue;
        PoolHandleEntry* entry = entries + within;
        if (!entry->block || !entry->chunk) continue;
        if (entry->chunk != last_chunk) {
            last_chunk = entry->chunk;
            last_listed = listed(last_chunk->pool);
        }
        if (!last_listed) continue;
        --last_chunk->pool->handles;
        *entry = PoolHandleEntry{};
        ++g_free_handles;
        if (i < g_search_start) g_search_start = i;
    }
}

// Whether the handles of the pools (each counted once) are every handle in use.
bool hold_every_handle(BlockPool* const* pools, int count) {
    std::uint64_t held = 0;
    for (int i = 0; i < count; ++i) {
        if (pools[i] == nullptr || std::find(pools, pools + i, pools[i]) != pools + i) continue;
        held += pools[i]->handles;
    }
    return held == static_cast<std::uint64_t>(chunkarr_count(&g_handles)) - g_free_handles;
}

// Frees every entry of the handle table, as forget_handles_of does for the entries it clears, but
// without reading them: a free entry is all zero.
void forget_every_handle() {
    const auto handles = static_cast<std::uint32_t>(chunkarr_count(&g_handles));
    for (std::uint32_t start = 0; start < handles; start += g_handles.chunk_length) {
        void* entries = plist_at(&g_handles.chunks, static_cast<int>(start / g_handles.chunk_length));
        if (entries == nullptr) continue;
        const std::uint32_t length = std::min<std::uint32_t>(g_handles.chunk_length, handles - start);
        std::memset(entries, 0, sizeof(PoolHandleEntry) * length);
    }
    g_free_handles = handles;
    g_search_start = 0;
}

// Adds zero-filled storage for one more chunk of elements (the count does not change).
bool chunkarr_grow(ChunkArray* arr) {
    if (std::int64_t{arr->capacity} + arr->chunk_length > kMaxIndex) return false;
    void* block = mem_alloc(static_cast<DWORD>(arr->elem_size) * arr->chunk_length);
    if (!block) return false;
    // The chunk list doubles when full: a table of a few hundred thousand handles adds chunks
    // by the thousand, and growing the list by one each time would copy it each time.
    if (!plist_append_doubling(&arr->chunks, block)) {
        mem_free(block);
        return false;
    }
    arr->capacity += arr->chunk_length;
    return true;
}

}  // namespace

// ---- Pools ----

int pool_system_init() {
    if (g_initialised) return 1;
    if (!plist_init(&g_pools, 0, 16)) return 0;
    if (!chunkarr_init(&g_handles, sizeof(PoolHandleEntry), POOL_HANDLE_CHUNK)) {
        list_clear(&g_pools);
        return 0;
    }
    g_free_handles = 0;
    g_search_start = 0;
    g_initialised = true;
    return 1;
}

BlockPool* pool_new(int id, int block_size, int blocks_per_chunk) {
    constexpr int kMaxU16 = std::numeric_limits<std::uint16_t>::max();
    if (id < 0 || id > kMaxU16 || block_size <= 0 || block_size > kMaxU16 || blocks_per_chunk <= 0 ||
        blocks_per_chunk > kMaxU16)
        return nullptr;
    // An entry (header and block) must fit the 16-bit element size of a List.
    if (entry_size(block_size) > kMax16) return nullptr;
    if (!pool_system_init()) return nullptr;
    auto* pool = static_cast<BlockPool*>(mem_alloc(sizeof(BlockPool)));
    if (!pool) return nullptr;
    pool->id = static_cast<std::uint16_t>(id);
    pool->block_size = static_cast<std::uint16_t>(block_size);
    pool->blocks_per_chunk = static_cast<std::uint16_t>(blocks_per_chunk);
    pool->free_blocks = 0;
    pool->first_open = 0;
    pool->handles = 0;
    plist_init(&pool->chunks, 0, 0);
    return pool;
}

BlockPool* pool_get(int id, int block_size, int blocks_per_chunk) {
    if (!pool_system_init()) return nullptr;
    for (int i = 0; i < list_count(&g_pools); ++i) {
        auto* pool = static_cast<BlockPool*>(plist_at(&g_pools, i));
        if (pool->id == id && pool->block_size == block_size && pool->blocks_per_chunk == blocks_per_chunk) return pool;
    }
    BlockPool* pool = pool_new(id, block_size, blocks_per_chunk);
    if (!pool) return nullptr;
    if (!plist_append(&g_pools, pool)) {
        free_pool_storage(pool);
        return nullptr;
    }
    return pool;
}

namespace {

// pool_alloc; fresh tells whether the block was never handed out before (and so is all zeros).
void* take_block(BlockPool* pool, PoolHandle* out_handle, bool* fresh) {
    if (out_handle) *out_handle = 0;
    if (!g_initialised || !pool) return nullptr;
    PoolChunk* chunk = nullptr;
    int i = pool->first_open > 0 ? pool->first_open : 0;
    for (; i < list_count(&pool->chunks); ++i) {
        PoolChunk* candidate = chunk_at(pool, i);
        if (candidate->free_blocks > 0) {
            chunk = candidate;
            break;
        }
    }
    if (!chunk) chunk = pool_add_chunk(pool);
    if (!chunk) return nullptr;
    pool->first_open = i;
    const std::uint32_t untouched = chunk->untouched;
    std::uint32_t index = 0;
    void* block = pool_chunk_take(chunk, &index);
    *fresh = index >= untouched;
    if (block && out_handle) *out_handle = pool_register_handle(block, chunk, index);
    return block;
}

}  // namespace

void* pool_alloc(BlockPool* pool, PoolHandle* out_handle) {
    bool fresh = false;
    return take_block(pool, out_handle, &fresh);
}

void* pool_alloc_zeroed(BlockPool* pool, PoolHandle* out_handle) {
    bool fresh = false;
    void* block = take_block(pool, out_handle, &fresh);
    if (block && !fresh) std::memset(block, 0, pool->block_size);
    return block;
}

int pool_free(PoolHandle handle) {
    if (!g_initialised || handle == 0 || app_is_closing()) return 0;
    if (handle > static_cast<PoolHandle>(chunkarr_count(&g_handles))) return 0;
    const int index = static_cast<int>(handle - 1);
    auto* entry = static_cast<PoolHandleEntry*>(chunkarr_at(&g_handles, index));
    if (!entry || !entry->block) return 0;
    if (entry->chunk != nullptr && entry->chunk->pool != nullptr) --entry->chunk->pool->handles;
    pool_chunk_release(entry->chunk, entry->index);
    *entry = PoolHandleEntry{};
    ++g_free_handles;
    if (static_cast<std::uint32_t>(index) < g_search_start) g_search_start = static_cast<std::uint32_t>(index);
    return 1;
}

int pool_release(BlockPool* pool, void* block) {
    if (!g_initialised || !pool || !block || app_is_closing()) return 0;
    std::uint32_t index = 0;
    PoolChunk* chunk = chunk_holding(block, &index);
    return chunk && chunk->pool == pool ? pool_chunk_release(chunk, index) : 0;
}

void* pool_block_of(PoolHandle handle) {
    if (!g_initialised || handle == 0 || handle > static_cast<PoolHandle>(chunkarr_count(&g_handles))) return nullptr;
    auto* entry = static_cast<PoolHandleEntry*>(chunkarr_at(&g_handles, static_cast<int>(handle - 1)));
    return entry ? entry->block : nullptr;
}

int pool_chunk_owns(const BlockPool* pool, const void* p) {
    if (!pool || !p) return 0;
    std::uint32_t index = 0;
    const PoolChunk* chunk = chunk_holding(p, &index);
    return chunk && chunk->pool == pool && in_use_word(entry_at(chunk, index)) == 1 ? 1 : 0;
}

int pool_is_live(const void* p) {
    if (!g_initialised || !p) return 0;
    std::uint32_t index = 0;
    const PoolChunk* chunk = chunk_holding(p, &index);
    if (!chunk || in_use_word(entry_at(chunk, index)) != 1) return 0;
    // Only the registered pools count.
    const BlockPool* pool = chunk->pool;
    if (pool == g_last_registered[0] || pool == g_last_registered[1]) return 1;
    if (plist_index_of(&g_pools, pool) < 0) return 0;
    g_last_registered[1] = g_last_registered[0];
    g_last_registered[0] = pool;
    return 1;
}

int pool_delete(BlockPool* pool) {
    if (!pool) return 0;
    // A registered pool leaves the list of pools and the handle table too, so that neither keeps
    // the address of freed memory.
    if (g_initialised) {
        forget_handles_of(&pool, 1);
        plist_remove(&g_pools, pool);
    }
    free_pool_storage(pool);
    return 1;
}

int pool_empty(BlockPool* const* pools, int count) {
    if (!g_initialised || pools == nullptr || count <= 0 || app_is_closing()) return 0;
    // The handles first, while every chunk still names its pool.
    if (hold_every_handle(pools, count)) {
        forget_every_handle();
        for (int p = 0; p < count; ++p)
            if (pools[p] != nullptr) pools[p]->handles = 0;
    } else {
        forget_handles_of(pools, count);
    }
    for (int p = 0; p < count; ++p) {
        BlockPool* pool = pools[p];
        if (pool == nullptr) continue;
        free_chunks(pool);
        pool->free_blocks = 0;
        pool->first_open = 0;
    }
    return 1;
}

int pool_blocks_in_use(const BlockPool* pool) {
    if (!pool) return 0;
    const std::int64_t blocks = std::int64_t{pool->blocks_per_chunk} * list_count(&pool->chunks);
    return static_cast<int>(blocks - pool->free_blocks);
}

int pool_system_shutdown() {
    if (!g_initialised) return 0;
    for (int i = 0; i < list_count(&g_pools); ++i) free_pool_storage(static_cast<BlockPool*>(plist_at(&g_pools, i)));
    list_clear(&g_pools);
    chunkarr_clear(&g_handles);
    g_free_handles = 0;
    g_search_start = 0;
    g_initialised = false;
    return 1;
}

PoolChunk* pool_add_chunk(BlockPool* pool) {
    if (!pool) return nullptr;
    auto* chunk = static_cast<PoolChunk*>(mem_alloc(sizeof(PoolChunk)));
    if (!chunk) return nullptr;
    chunk->pool = pool;
    chunk->free_blocks = pool->blocks_per_chunk;
    chunk->search_index = 0;
    chunk->untouched = 0;
    // Every entry exists from the start, zero-filled (in use 0). The pool's chunk list doubles
    // when full, as the handle table's does: a large model fills thousands of chunks of a class.
    if (!list_init(&chunk->entries, entry_size(pool->block_size), pool->blocks_per_chunk, 0) ||
        !plist_append_doubling(&pool->chunks, chunk)) {
        list_clear(&chunk->entries);
        mem_free(chunk);
        return nullptr;
    }
    chunk->entries.count = pool->blocks_per_chunk;
    pool->free_blocks += pool->blocks_per_chunk;
    index_chunk(chunk);
    return chunk;
}

int pool_free_chunk(PoolChunk* chunk) {
    if (!chunk) return 0;
    BlockPool* pool = chunk->pool;
    forget_chunk(chunk);
    list_clear(&chunk->entries);
    if (pool) {
        pool->free_blocks -= chunk->free_blocks;
        const int index = plist_index_of(&pool->chunks, chunk);
        if (index >= 0 && index < pool->first_open) --pool->first_open;
        plist_remove(&pool->chunks, chunk);
    }
    mem_free(chunk);
    return 1;
}

void* pool_chunk_take(PoolChunk* chunk, std::uint32_t* out_index) {
    if (!chunk || !chunk->entries.data) return nullptr;
    const auto count = static_cast<std::uint32_t>(list_count(&chunk->entries));
    for (std::uint32_t i = chunk->search_index; i < count; ++i) {
        char* entry = entry_at(chunk, i);
        if (in_use_word(entry) != 0) continue;
        set_in_use_word(entry, 1);
        --chunk->free_blocks;
        if (chunk->pool) --chunk->pool->free_blocks;
        chunk->search_index = i + 1;
        if (i >= chunk->untouched) chunk->untouched = i + 1;
        if (out_index) *out_index = i;
        return entry + POOL_ENTRY_HEADER;
    }
    return nullptr;
}

int pool_chunk_release(PoolChunk* chunk, std::uint32_t index) {
    if (!chunk || index >= static_cast<std::uint32_t>(list_count(&chunk->entries))) return 0;
    char* entry = entry_at(chunk, index);
    if (in_use_word(entry) == 0) return 0;
    set_in_use_word(entry, 0);
    if (chunk->free_blocks == 0 && chunk->pool) {
        // A full chunk opens again: the pool's search must not start after it.
        const int position = plist_index_of(&chunk->pool->chunks, chunk);
        if (position >= 0 && position < chunk->pool->first_open) chunk->pool->first_open = position;
    }
    ++chunk->free_blocks;
    if (chunk->pool) ++chunk->pool->free_blocks;
    if (index < chunk->search_index) chunk->search_index = index;
    if (chunk->free_blocks >= static_cast<std::uint32_t>(list_count(&chunk->entries))) pool_free_chunk(chunk);
    return 1;
}

void* pool_chunk_block_at(const PoolChunk* chunk, std::uint32_t index) {
    if (!chunk || index >= static_cast<std::uint32_t>(list_count(&chunk->entries))) return nullptr;
    return entry_at(chunk, index) + POOL_ENTRY_HEADER;
}

PoolHandle pool_register_handle(void* block, PoolChunk* chunk, std::uint32_t index) {
    if (!g_initialised || !block) return 0;
    if (g_free_handles == 0) {
        g_search_start = static_cast<std::uint32_t>(chunkarr_count(&g_handles));
        if (!chunkarr_add_chunk(&g_handles)) return 0;
        g_free_handles += POOL_HANDLE_CHUNK;
    }
    const int count = chunkarr_count(&g_handles);
    for (int i = static_cast<int>(g_search_start); i < count; ++i) {
        auto* entry = static_cast<PoolHandleEntry*>(chunkarr_at(&g_handles, i));
        if (entry->block) continue;
        entry->chunk = chunk;
        entry->index = index;
        entry->block = block;
        if (chunk != nullptr && chunk->pool != nullptr) ++chunk->pool->handles;
        --g_free_handles;
        g_search_start = static_cast<std::uint32_t>(i) + 1;
        return static_cast<PoolHandle>(i) + 1;
    }
    return 0;
}

// ---- ChunkArray ----

ChunkArray* chunkarr_create(int elem_size, int chunk_length) {
    auto* arr = static_cast<ChunkArray*>(mem_alloc(sizeof(ChunkArray)));
    if (!arr) return nullptr;
    if (!chunkarr_init(arr, elem_size, chunk_length)) {
        mem_free(arr);
        return nullptr;
    }
    return arr;
}

int chunkarr_init(ChunkArray* arr, int elem_size, int chunk_length) {
    constexpr int kMaxU16 = std::numeric_limits<std::uint16_t>::max();
    if (!arr || elem_size <= 0 || elem_size > kMaxU16 || chunk_length <= 0 || chunk_length > kMaxU16) return 0;
    arr->elem_size = static_cast<std::uint16_t>(elem_size);
    arr->chunk_length = static_cast<std::uint16_t>(chunk_length);
    arr->capacity = 0;
    arr->count = 0;
    arr->cursor = -1;
    plist_init(&arr->chunks, 0, 0);
    return 1;
}

int chunkarr_destroy(ChunkArray* arr) {
    if (!arr) return 0;
    chunkarr_clear(arr);
    mem_free(arr);
    return 1;
}

int chunkarr_clear(ChunkArray* arr) {
    if (!arr) return 0;
    for (int i = 0; i < list_count(&arr->chunks); ++i) mem_free(plist_at(&arr->chunks, i));
    list_clear(&arr->chunks);
    arr->capacity = 0;
    arr->count = 0;
    arr->cursor = -1;
    return 1;
}

int chunkarr_add_chunk(ChunkArray* arr) {
    if (!arr || arr->chunk_length == 0) return 0;
    // The elements of the new chunk exist at once: the count follows the capacity.
    if (std::int64_t{arr->count} + arr->chunk_length > kMaxIndex || !chunkarr_grow(arr)) return 0;
    arr->count += arr->chunk_length;
    return 1;
}

int chunkarr_append(ChunkArray* arr, const void* elem) {
    if (!arr || !elem || arr->chunk_length == 0) return 0;
    if (arr->count >= arr->capacity && !chunkarr_grow(arr)) return 0;
    ++arr->count;
    std::memcpy(chunkarr_at(arr, static_cast<int>(arr->count - 1)), elem, arr->elem_size);
    return 1;
}

void* chunkarr_at(const ChunkArray* arr, int index) {
    if (!arr || index < 0 || static_cast<std::uint32_t>(index) >= arr->count || arr->chunk_length == 0) return nullptr;
    auto* chunk = static_cast<char*>(plist_at(&arr->chunks, index / arr->chunk_length));
    if (!chunk) return nullptr;
    return chunk + static_cast<std::size_t>(index % arr->chunk_length) * arr->elem_size;
}

void* chunkarr_current(const ChunkArray* arr) { return arr ? chunkarr_at(arr, arr->cursor) : nullptr; }

int chunkarr_set_at(ChunkArray* arr, int index, const void* elem) {
    void* target = chunkarr_at(arr, index);
    if (!target || !elem) return 0;
    std::memmove(target, elem, arr->elem_size);
    return 1;
}

int chunkarr_set_current(ChunkArray* arr, const void* elem) {
    return arr ? chunkarr_set_at(arr, arr->cursor, elem) : 0;
}

int chunkarr_count(const ChunkArray* arr) { return arr ? static_cast<int>(arr->count) : 0; }

int chunkarr_rewind(ChunkArray* arr) {
    if (!arr) return 0;
    arr->cursor = -1;
    return 1;
}

void* chunkarr_next(ChunkArray* arr) {
    if (!arr) return nullptr;
    const std::int64_t next = std::int64_t{arr->cursor} + 1;
    if (next < 0 || next >= arr->count) {
        arr->cursor = -1;
        return nullptr;
    }
    arr->cursor = static_cast<std::int32_t>(next);
    return chunkarr_at(arr, arr->cursor);
}

void* chunkarr_prev(ChunkArray* arr) {
    if (!arr) return nullptr;
    const std::int64_t prev = arr->cursor == -1 ? std::int64_t{arr->count} - 1 : std::int64_t{arr->cursor} - 1;
    if (prev < 0 || prev >= arr->count) {
        arr->cursor = -1;
        return nullptr;
    }
    arr->cursor = static_cast<std::int32_t>(prev);
    return chunkarr_at(arr, arr->cursor);
}

int chunkarr_set_cursor(ChunkArray* arr, int index) {
    if (!arr || arr->count == 0 || index < -1 || index >= static_cast<std::int64_t>(arr->count)) return 0;
    arr->cursor = index;
    return 1;
}

int chunkarr_push_cursor(ChunkArray* arr) {
    if (!arr || g_chunk_cursor_top >= CHUNKARR_CURSOR_STACK_SIZE - 1) return 0;
    g_chunk_cursors[static_cast<std::size_t>(++g_chunk_cursor_top)] = arr->cursor;
    return 1;
}

int chunkarr_pop_cursor(ChunkArray* arr) {
    if (!arr || g_chunk_cursor_top < 0) return 0;
    const std::int32_t saved = g_chunk_cursors[static_cast<std::size_t>(g_chunk_cursor_top--)];
    arr->cursor = saved < static_cast<std::int64_t>(arr->count) ? saved : static_cast<std::int32_t>(arr->count) - 1;
    return 1;
}
