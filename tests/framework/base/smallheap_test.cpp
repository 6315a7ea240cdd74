#include "framework/base/smallheap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/base/list.h"
#include "framework/base/mem.h"
#include "platform/kernel/kernel.h"
#include "platform/script/script.h"

namespace {

class SmallHeap : public ::testing::Test {
protected:
    void SetUp() override {
        smallheap_shutdown();
        ASSERT_EQ(smallheap_init(), 1);
    }
    void TearDown() override {
        platform_set_alloc_failure(nullptr);
        script_clear();
        smallheap_shutdown();
    }
    static std::uint32_t in_use(HHEAP heap) {
        const SmallHeapPool* pool = smallheap_pool_of(heap);
        return pool ? pool->bytes_in_use : 0;
    }
};

TEST_F(SmallHeap, SmallRequestsComeFromAPool) {
    struct Case {
        std::uint32_t size;
        int flag_in;
        int flag_out;
    };
    for (const Case c : {Case{1, 1, 1}, Case{500, 1, 1}, Case{511, 1, 1}, Case{512, 1, 0}, Case{100, 0, 0}}) {
        int flag = c.flag_in;
        HHEAP heap = 0;
        auto* p = static_cast<unsigned char*>(smallheap_alloc(c.size, &flag, &heap));
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(flag, c.flag_out) << c.size;
        EXPECT_EQ(heap != 0, c.flag_out == 1) << c.size;
        EXPECT_EQ(mem_handle(p) != 0, c.flag_out == 0) << c.size;
        for (std::uint32_t i = 0; i < c.size; ++i) ASSERT_EQ(p[i], 0);
        if (flag) {
            EXPECT_EQ(in_use(heap), c.size);
        }
        EXPECT_EQ(smallheap_free(p, flag, heap), 1);
    }
    int flag = 1;
    HHEAP heap = 0;
    EXPECT_EQ(smallheap_alloc(0, &flag, &heap), nullptr);
    EXPECT_EQ(smallheap_free(nullptr, 1, heap), 0);
}

TEST_F(SmallHeap, ReallocKeepsMovesOrResizes) {
    int flag = 1;
    HHEAP heap = 0;
    auto* p = static_cast<char*>(smallheap_alloc(120, &flag, &heap));
    std::strcpy(p, "contents survive");
    const HHEAP first = heap;

    // Less than 16 bytes of slack: the very same block.
    EXPECT_EQ(smallheap_realloc(p, 110, &flag, &heap), p);
    EXPECT_EQ(in_use(heap), 120u);
    // More slack: resized, and the pool counts the new real size.
    p = static_cast<char*>(smallheap_realloc(p, 100, &flag, &heap));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(heap, first);
    EXPECT_EQ(in_use(heap), 100u);
    EXPECT_STREQ(p, "contents survive");

    // Growing past the limit: into global memory, and the emptied pool is destroyed.
    p = static_cast<char*>(smallheap_realloc(p, 600, &flag, &heap));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(heap, 0u);
    EXPECT_EQ(mem_size(p), 600u);
    EXPECT_STREQ(p, "contents survive");
    EXPECT_EQ(smallheap_pool_of(first), nullptr);

    // A global block stays global, whatever its size.
    p = static_cast<char*>(smallheap_realloc(p, 50, &flag, &heap));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(mem_size(p), 50u);
    EXPECT_EQ(std::string(p, 16), "contents survive");

    // Size 0 frees.
    EXPECT_EQ(smallheap_realloc(p, 0, &flag, &heap), nullptr);
    EXPECT_EQ(mem_handle(p), 0u);
}

TEST_F(SmallHeap, PoolsOpenWhenFullAndCloseWhenEmpty) {
    const int pools_at_start = smallheap_pool_count();
    ASSERT_EQ(pools_at_start, 1);
    void* blocks[113];
    HHEAP heaps[113];
    for (int i = 0; i < 113; ++i) {
        int flag = 1;
        blocks[i] = smallheap_alloc(400, &flag, &heaps[i]);
        ASSERT_EQ(flag, 1);
    }
    // 112 blocks of 400 bytes fit under 45,056; the 113th opens a second pool.
    EXPECT_EQ(heaps[111], heaps[0]);
    EXPECT_EQ(in_use(heaps[0]), 112u * 400u);
    EXPECT_NE(heaps[112], heaps[0]);
    EXPECT_EQ(smallheap_pool_count(), 2);

    // Freeing the last block of a pool destroys it; the next small block makes a new one.
    smallheap_free(blocks[112], 1, heaps[112]);
    EXPECT_EQ(smallheap_pool_count(), 1);
    for (int i = 0; i < 112; ++i) smallheap_free(blocks[i], 1, heaps[i]);
    EXPECT_EQ(smallheap_pool_count(), 0);
    int flag = 1;
    HHEAP heap = 0;
    void* p = smallheap_alloc(8, &flag, &heap);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(smallheap_pool_count(), 1);
    smallheap_free(p, flag, heap);
}

TEST_F(SmallHeap, BlockMovesToAnotherPoolWhenItsOwnIsFull) {
    struct Block {
        void* p;
        HHEAP heap;
    };
    std::vector<Block> blocks;
    auto take = [&](std::uint32_t size) {
        int flag = 1;
        Block b{nullptr, 0};
        b.p = smallheap_alloc(size, &flag, &b.heap);
        EXPECT_EQ(flag, 1);
        blocks.push_back(b);
        return b;
    };
    // First pool: 112 * 400 + 2 * 100 = 45,000 bytes in use, no room for more than 56.
    for (int i = 0; i < 112; ++i) take(400);
    take(100);
    take(100);
    const HHEAP first = blocks[0].heap;
    ASSERT_EQ(in_use(first), 45000u);

    int flag = 1;
    HHEAP heap = 0;
    auto* p = static_cast<char*>(smallheap_alloc(300, &flag, &heap));
    const HHEAP second = heap;
    ASSERT_NE(second, first);
    std::strcpy(p, "moved");
    // Second pool up to 45,000 as well.
    for (int i = 0; i < 111; ++i) take(400);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(take(100).heap, second);
    ASSERT_EQ(in_use(second), 45000u);

    // Room comes free in the first pool; the second cannot take the growth: the block moves.
    smallheap_free(blocks[0].p, 1, first);
    smallheap_free(blocks[1].p, 1, first);
    blocks.erase(blocks.begin(), blocks.begin() + 2);
    p = static_cast<char*>(smallheap_realloc(p, 500, &flag, &heap));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(heap, first);
    EXPECT_STREQ(p, "moved");
    EXPECT_EQ(in_use(first), 44200u + 500u);
    EXPECT_EQ(in_use(second), 44700u);

    smallheap_free(p, flag, heap);
    for (const Block& b : blocks) smallheap_free(b.p, 1, b.heap);
    EXPECT_EQ(smallheap_pool_count(), 0);
}

TEST_F(SmallHeap, ListStorageLeavesTheHeapWhenItGrowsPastTheLimit) {
    list_use_small_heap_next(1);
    List l{};
    ASSERT_EQ(list_init(&l, 100, 1, 0), 1);
    EXPECT_NE(l.flags & LIST_SMALL_HEAP, 0u);
    const HHEAP heap = l.heap;
    ASSERT_NE(heap, 0u);
    EXPECT_EQ(in_use(heap), 100u);
    const int pools = smallheap_pool_count();

    // The request was one-shot.
    List other{};
    list_init(&other, 100, 1, 0);
    EXPECT_EQ(other.flags & LIST_SMALL_HEAP, 0u);
    list_clear(&other);

    unsigned char element[100];
    for (int i = 0; i < 6; ++i) {
        std::memset(element, i + 1, sizeof element);
        ASSERT_EQ(list_append(&l, element), 1);
    }
    EXPECT_EQ(l.flags & LIST_SMALL_HEAP, 0u);
    EXPECT_EQ(l.heap, 0u);
    EXPECT_NE(mem_handle(l.data), 0u);
    EXPECT_EQ(smallheap_pool_of(heap), nullptr);
    EXPECT_EQ(smallheap_pool_count(), pools - 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<unsigned char*>(list_at(&l, i))[99], i + 1);
    list_clear(&l);
}

TEST_F(SmallHeap, FailuresFallBackOrKeepTheOldBlock) {
    // The pool's heap refuses: the block comes from global memory instead.
    int calls = 0;
    platform_set_alloc_failure([&calls](std::size_t) { return calls++ == 0; });
    int flag = 1;
    HHEAP heap = 0;
    void* p = smallheap_alloc(64, &flag, &heap);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(flag, 0);
    EXPECT_NE(mem_handle(p), 0u);
    platform_set_alloc_failure(nullptr);
    smallheap_free(p, flag, heap);

    // Nothing can be had: the old block, flag and heap stay as they were.
    flag = 1;
    auto* q = static_cast<char*>(smallheap_alloc(64, &flag, &heap));
    std::strcpy(q, "kept");
    const HHEAP old_heap = heap;
    script_load_text("answer ok\nanswer ok\n");
    platform_set_alloc_failure([](std::size_t) { return true; });
    EXPECT_EQ(smallheap_realloc(q, 300, &flag, &heap), q);
    EXPECT_EQ(smallheap_realloc(q, 900, &flag, &heap), q);
    platform_set_alloc_failure(nullptr);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(heap, old_heap);
    EXPECT_STREQ(q, "kept");
    EXPECT_EQ(in_use(heap), 64u);
    smallheap_free(q, flag, heap);
}

}  // namespace
