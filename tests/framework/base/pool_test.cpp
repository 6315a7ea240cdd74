#include "framework/base/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/base/appval.h"

namespace {

// Every test starts from an empty pool system, so that handle numbers start again at 1.
class Pool : public ::testing::Test {
protected:
    void SetUp() override { pool_system_shutdown(); }
    void TearDown() override {
        app_set_closing(0);
        pool_system_shutdown();
    }
};

TEST_F(Pool, SameKeySharesThePool) {
    BlockPool* p = pool_get(128, 152, 20);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pool_get(128, 152, 20), p);
    EXPECT_NE(pool_get(128, 152, 40), p);
    EXPECT_NE(pool_get(129, 152, 20), p);
    EXPECT_NE(pool_get(128, 150, 20), p);
    EXPECT_EQ(pool_get(128, 0, 20), nullptr);
    EXPECT_EQ(pool_get(128, 152, 0), nullptr);
}

TEST_F(Pool, LowestFreeHandleIsGivenOutNext) {
    BlockPool* p = pool_get(1, 16, 10);
    std::vector<void*> blocks;
    for (PoolHandle want = 1; want <= 5; ++want) {
        PoolHandle h = 0;
        blocks.push_back(pool_alloc(p, &h));
        ASSERT_EQ(h, want);
        EXPECT_EQ(pool_block_of(h), blocks.back());
    }
    ASSERT_EQ(pool_free(1), 1);
    EXPECT_EQ(pool_block_of(1), nullptr);
    ASSERT_EQ(pool_free(3), 1);
    PoolHandle h = 0;
    pool_alloc(p, &h);
    EXPECT_EQ(h, 1u);
    pool_alloc(p, &h);
    EXPECT_EQ(h, 3u);
    pool_alloc(p, &h);
    EXPECT_EQ(h, 6u);

    // A block taken without a handle takes no handle number.
    void* plain = pool_alloc(p, nullptr);
    EXPECT_TRUE(pool_is_live(plain));
    pool_alloc(p, &h);
    EXPECT_EQ(h, 7u);
    EXPECT_EQ(pool_release(p, plain), 1);
    EXPECT_FALSE(pool_is_live(plain));
}

TEST_F(Pool, FreeRefusesBadAndRepeatedHandles) {
    BlockPool* p = pool_get(1, 16, 10);
    PoolHandle h = 0;
    pool_alloc(p, &h);
    pool_alloc(p, nullptr);
    const std::uint32_t free_before = p->free_blocks;
    EXPECT_EQ(pool_free(0), 0);
    EXPECT_EQ(pool_free(h + 1), 0);     // an entry that is free
    EXPECT_EQ(pool_free(100000), 0);    // beyond the table
    EXPECT_EQ(pool_free(h), 1);
    EXPECT_EQ(pool_free(h), 0);         // the second time changes nothing
    EXPECT_EQ(p->free_blocks, free_before + 1);
    EXPECT_EQ(pool_block_of(0), nullptr);
    EXPECT_EQ(pool_block_of(100000), nullptr);
}

TEST_F(Pool, ChunksComeAndGoWithTheirBlocks) {
    BlockPool* p = pool_get(2, 24, 20);
    std::vector<PoolHandle> handles(21);
    for (PoolHandle& h : handles) ASSERT_NE(pool_alloc(p, &h), nullptr);
    EXPECT_EQ(list_count(&p->chunks), 2);
    EXPECT_EQ(p->free_blocks, 19u);

    ASSERT_EQ(pool_free(handles[20]), 1);
    EXPECT_EQ(list_count(&p->chunks), 1);
    EXPECT_EQ(p->free_blocks, 0u);

    // Dirty every block, then free them all: the chunk goes, and the next block is zero-filled.
    for (int i = 0; i < 20; ++i) std::memset(pool_block_of(handles[static_cast<std::size_t>(i)]), 0xAB, 24);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(pool_free(handles[static_cast<std::size_t>(i)]), 1);
    EXPECT_EQ(list_count(&p->chunks), 0);
    EXPECT_EQ(p->free_blocks, 0u);
    auto* fresh = static_cast<unsigned char*>(pool_alloc(p, nullptr));
    ASSERT_NE(fresh, nullptr);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(fresh[i], 0) << i;
}

// A block freed in a full chunk is the next one given out, wherever the chunk stands, and a chunk
// that went is never answered as live again.
TEST_F(Pool, FreedBlockOfAnEarlierChunkIsTakenFirst) {
    BlockPool* p = pool_get(3, 16, 4);
    std::vector<void*> blocks(12);
    std::vector<PoolHandle> handles(12);
    for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = pool_alloc(p, &handles[i]);
    ASSERT_EQ(list_count(&p->chunks), 3);
    ASSERT_EQ(pool_free(handles[5]), 1);  // second chunk
    ASSERT_EQ(pool_free(handles[1]), 1);  // first chunk
    EXPECT_EQ(pool_alloc(p, nullptr), blocks[1]);
    EXPECT_EQ(pool_alloc(p, nullptr), blocks[5]);
    EXPECT_EQ(list_count(&p->chunks), 3);
    EXPECT_NE(pool_alloc(p, nullptr), nullptr);  // all full: a fourth chunk
    EXPECT_EQ(list_count(&p->chunks), 4);

    // The last chunk goes while it is the one looked at last.
    EXPECT_EQ(pool_is_live(blocks[8]), 1);
    for (std::size_t i = 8; i < 12; ++i) ASSERT_EQ(pool_free(handles[i]), 1);
    EXPECT_EQ(pool_is_live(blocks[8]), 0);
    EXPECT_EQ(pool_is_live(blocks[4]), 1);
}

TEST_F(Pool, ReusedBlockKeepsItsPreviousBytes) {
    BlockPool* p = pool_get(3, 32, 8);
    PoolHandle keep = 0, reuse = 0;
    pool_alloc(p, &keep);  // keeps the chunk in use
    auto* block = static_cast<char*>(pool_alloc(p, &reuse));
    std::strcpy(block, "previous use");
    ASSERT_EQ(pool_free(reuse), 1);
    auto* again = static_cast<char*>(pool_alloc(p, &reuse));
    EXPECT_EQ(again, block);
    EXPECT_STREQ(again, "previous use");
}

// The zero-filled take clears a block used before and leaves a never-used one as the chunk gave it.
TEST_F(Pool, ZeroedBlockIsClearedOnlyWhenUsedBefore) {
    BlockPool* p = pool_get(3, 32, 8);
    PoolHandle keep = 0, reuse = 0;
    auto* kept = static_cast<char*>(pool_alloc_zeroed(p, &keep));  // keeps the chunk in use
    auto* block = static_cast<char*>(pool_alloc_zeroed(p, &reuse));
    std::memset(kept, 'k', 32);
    std::memset(block, 'x', 32);
    ASSERT_EQ(pool_free(reuse), 1);
    auto* again = static_cast<char*>(pool_alloc_zeroed(p, &reuse));
    ASSERT_EQ(again, block);
    auto* fresh = static_cast<char*>(pool_alloc_zeroed(p, nullptr));
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(again[i], 0) << i;
        EXPECT_EQ(fresh[i], 0) << i;
        EXPECT_EQ(kept[i], 'k') << i;
    }
}

TEST_F(Pool, NothingIsReleasedWhileClosing) {
    BlockPool* p = pool_get(4, 16, 4);
    PoolHandle h = 0;
    void* block = pool_alloc(p, &h);
    app_set_closing(1);
    EXPECT_EQ(pool_free(h), 0);
    EXPECT_EQ(pool_release(p, block), 0);
    EXPECT_TRUE(pool_is_live(block));
    EXPECT_EQ(pool_block_of(h), block);
    app_set_closing(0);
    EXPECT_EQ(pool_free(h), 1);
}

TEST_F(Pool, LivenessOfPointers) {
    BlockPool* p = pool_get(5, 40, 4);
    BlockPool* other = pool_get(6, 40, 4);
    PoolHandle h = 0, h2 = 0;
    auto* block = static_cast<char*>(pool_alloc(p, &h));
    pool_alloc(p, &h2);
    int on_stack = 0;
    EXPECT_EQ(pool_is_live(block), 1);
    EXPECT_EQ(pool_chunk_owns(p, block), 1);
    EXPECT_EQ(pool_chunk_owns(other, block), 0);
    EXPECT_EQ(pool_is_live(block + 8), 0);  // inside a block
    EXPECT_EQ(pool_is_live(&on_stack), 0);
    EXPECT_EQ(pool_is_live(nullptr), 0);
    pool_free(h);
    EXPECT_EQ(pool_is_live(block), 0);      // a freed block of a chunk still in use
    // Blocks are aligned for any record.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool_block_of(h2)) % alignof(std::max_align_t), 0u);
}

// Liveness over many chunks of several pools: each block is known to its own pool only, a block of
// a pool that is not registered is owned but not live, and once a chunk is given back none of its
// addresses is live any more.
TEST_F(Pool, LivenessOverManyChunksAndPools) {
    BlockPool* a = pool_get(7, 24, 3);
    BlockPool* b = pool_get(8, 24, 3);
    BlockPool* loose = pool_new(9, 24, 3);  // not registered
    std::vector<PoolHandle> handles;
    std::vector<char*> of_a, of_b, of_loose;
    for (int i = 0; i < 60; ++i) {
        PoolHandle h = 0;
        of_a.push_back(static_cast<char*>(pool_alloc(a, &h)));
        handles.push_back(h);
        of_b.push_back(static_cast<char*>(pool_alloc(b, nullptr)));
        of_loose.push_back(static_cast<char*>(pool_alloc(loose, nullptr)));
    }
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(pool_is_live(of_a[i]), 1);
        EXPECT_EQ(pool_chunk_owns(a, of_a[i]), 1);
        EXPECT_EQ(pool_chunk_owns(b, of_a[i]), 0);
        EXPECT_EQ(pool_chunk_owns(b, of_b[i]), 1);
        EXPECT_EQ(pool_is_live(of_loose[i]), 0);
        EXPECT_EQ(pool_chunk_owns(loose, of_loose[i]), 1);
        EXPECT_EQ(pool_is_live(of_a[i] + 1), 0);
        EXPECT_EQ(pool_is_live(of_a[i] - POOL_ENTRY_HEADER), 0);  // the in-use word of the entry
    }
    // Free every block of a's first 30: their ten chunks go back, the others stay.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(pool_free(handles[i]), 1);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(pool_is_live(of_a[i]), i < 30 ? 0 : 1) << i;
    EXPECT_EQ(pool_release(b, of_a[40]), 0);  // not b's block
    EXPECT_EQ(pool_release(b, of_b[0]), 1);
    EXPECT_EQ(pool_chunk_owns(b, of_b[0]), 0);
    pool_delete(loose);
}

TEST_F(Pool, HandleTableGrowsByChunksOfEntries) {
    BlockPool* p = pool_get(7, 8, 100);
    std::vector<void*> blocks;
    PoolHandle h = 0;
    for (int i = 0; i < POOL_HANDLE_CHUNK + 1; ++i) {
        blocks.push_back(pool_alloc(p, &h));
        ASSERT_EQ(h, static_cast<PoolHandle>(i + 1));
    }
    // Entries never move: every handle still names its block.
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(pool_block_of(static_cast<PoolHandle>(i + 1)), blocks[i]);
    EXPECT_EQ(pool_block_of(2 * POOL_HANDLE_CHUNK), nullptr);
    ASSERT_EQ(pool_free(250), 1);
    pool_alloc(p, &h);
    EXPECT_EQ(h, 250u);
    pool_alloc(p, &h);
    EXPECT_EQ(h, 502u);
}

TEST_F(Pool, DeletedPoolLeavesNoDanglingReferences) {
    BlockPool* p = pool_get(8, 16, 4);
    PoolHandle h = 0;
    void* block = pool_alloc(p, &h);
    ASSERT_EQ(pool_delete(p), 1);
    EXPECT_EQ(pool_block_of(h), nullptr);
    EXPECT_EQ(pool_is_live(block), 0);
    EXPECT_EQ(pool_free(h), 0);
    // A pool made afterwards without registering it (perhaps at the same address) has no live
    // blocks, though the deleted pool's were found live before.
    BlockPool* registered = pool_get(12, 16, 4);
    void* registered_block = pool_alloc(registered, nullptr);
    EXPECT_EQ(pool_is_live(registered_block), 1);
    pool_delete(registered);
    BlockPool* loose = pool_new(12, 16, 4);
    EXPECT_EQ(pool_is_live(pool_alloc(loose, nullptr)), 0);
    pool_delete(loose);
    // The key gives a new pool, and the freed handle number is given out again.
    BlockPool* again = pool_get(8, 16, 4);
    ASSERT_NE(again, nullptr);
    PoolHandle h2 = 0;
    pool_alloc(again, &h2);
    EXPECT_EQ(h2, h);
}

TEST_F(Pool, EmptiedPoolsGiveBackEveryBlockAndHandle) {
    // Two pools emptied together, a third left alone; their blocks' handles interleave.
    BlockPool* a = pool_get(20, 16, 3);
    BlockPool* b = pool_get(21, 32, 2);
    BlockPool* kept = pool_get(22, 16, 4);
    std::vector<PoolHandle> of_a, of_b, of_kept;
    std::vector<void*> blocks;
    for (int i = 0; i < 7; ++i) {
        PoolHandle h = 0;
        blocks.push_back(pool_alloc(a, &h));
        of_a.push_back(h);
        pool_alloc(b, &h);
        of_b.push_back(h);
        if (i % 2 == 0) {
            pool_alloc(kept, &h);
            of_kept.push_back(h);
        }
    }
    void* loose = pool_alloc(a, nullptr);  // a block without a handle goes too
    EXPECT_EQ(pool_blocks_in_use(a), 8);
    BlockPool* const pools[] = {a, nullptr, b};
    ASSERT_EQ(pool_empty(pools, 3), 1);
    EXPECT_EQ(pool_blocks_in_use(a), 0);
    EXPECT_EQ(pool_blocks_in_use(b), 0);
    EXPECT_EQ(pool_blocks_in_use(kept), 4);
    EXPECT_EQ(list_count(&a->chunks), 0);
    for (PoolHandle h : of_a) EXPECT_EQ(pool_block_of(h), nullptr);
    for (PoolHandle h : of_b) EXPECT_EQ(pool_free(h), 0);
    for (void* block : blocks) EXPECT_EQ(pool_is_live(block), 0);
    EXPECT_EQ(pool_is_live(loose), 0);
    for (PoolHandle h : of_kept) EXPECT_NE(pool_block_of(h), nullptr);
    // The pools stay under their keys and the lowest freed handle is given out first.
    EXPECT_EQ(pool_get(20, 16, 3), a);
    PoolHandle h = 0;
    void* again = pool_alloc(a, &h);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(h, std::min(of_a.front(), of_b.front()));
    EXPECT_EQ(pool_is_live(again), 1);
    EXPECT_EQ(pool_free(h), 1);
    for (PoolHandle k : of_kept) EXPECT_EQ(pool_free(k), 1);
}

TEST_F(Pool, EmptyingPoolsThatHoldEveryHandleFreesTheWholeTable) {
    // More handles than one chunk of the table holds, some freed before, in two pools.
    BlockPool* a = pool_get(24, 16, 50);
    BlockPool* b = pool_get(25, 24, 40);
    std::vector<PoolHandle> handles;
    for (int i = 0; i < 2 * POOL_HANDLE_CHUNK + 30; ++i) {
        PoolHandle h = 0;
        ASSERT_NE(pool_alloc(i % 3 == 0 ? b : a, &h), nullptr);
        handles.push_back(h);
    }
    for (std::size_t i = 5; i < handles.size(); i += 7) ASSERT_EQ(pool_free(handles[i]), 1);
    BlockPool* const pools[] = {a, b, a};  // a pool named twice counts once
    ASSERT_EQ(pool_empty(pools, 3), 1);
    for (PoolHandle h : handles) EXPECT_EQ(pool_block_of(h), nullptr);
    EXPECT_EQ(pool_blocks_in_use(a) + pool_blocks_in_use(b), 0);
    // Every handle is free again: they are given out from 1, in order.
    for (PoolHandle want = 1; want <= 3; ++want) {
        PoolHandle h = 0;
        ASSERT_NE(pool_alloc(a, &h), nullptr);
        EXPECT_EQ(h, want);
    }
    // A handle of another pool, or one that names no pool's chunk, stays.
    BlockPool* other = pool_get(26, 16, 4);
    PoolHandle kept = 0;
    pool_alloc(other, &kept);
    char foreign[16] = {};
    const PoolHandle loose = pool_register_handle(foreign, nullptr, 0);
    ASSERT_NE(loose, 0u);
    ASSERT_EQ(pool_empty(&a, 1), 1);
    EXPECT_EQ(pool_block_of(1), nullptr);
    EXPECT_NE(pool_block_of(kept), nullptr);
    EXPECT_EQ(pool_block_of(loose), foreign);
    BlockPool* const rest[] = {other};
    ASSERT_EQ(pool_empty(rest, 1), 1);
    EXPECT_EQ(pool_block_of(kept), nullptr);
    EXPECT_EQ(pool_block_of(loose), foreign);
}

TEST_F(Pool, EmptyingIsRefusedWhileClosing) {
    BlockPool* p = pool_get(23, 16, 4);
    PoolHandle h = 0;
    pool_alloc(p, &h);
    app_set_closing(1);
    EXPECT_EQ(pool_empty(&p, 1), 0);
    app_set_closing(0);
    EXPECT_NE(pool_block_of(h), nullptr);
    EXPECT_EQ(pool_empty(nullptr, 1), 0);
    EXPECT_EQ(pool_empty(&p, 1), 1);
    EXPECT_EQ(pool_block_of(h), nullptr);
}

TEST_F(Pool, NothingWorksBeforeInitialisation) {
    BlockPool other{};
    EXPECT_EQ(pool_alloc(&other, nullptr), nullptr);
    EXPECT_EQ(pool_free(1), 0);
    EXPECT_EQ(pool_block_of(1), nullptr);
    EXPECT_EQ(pool_system_shutdown(), 0);
    EXPECT_EQ(pool_alloc(nullptr, nullptr), nullptr);
}

TEST_F(Pool, BlockSizesBeyondTheEntryLimitAreRefused) {
    EXPECT_EQ(pool_new(1, 32767, 1), nullptr);
    BlockPool* p = pool_new(1, 32000, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(pool_alloc(p, nullptr), nullptr);
    pool_delete(p);
}

}  // namespace
