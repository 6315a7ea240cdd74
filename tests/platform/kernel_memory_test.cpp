#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

// Restores the allocator after a test that injects failures.
struct FailureGuard {
    ~FailureGuard() { platform_set_alloc_failure(nullptr); }
};

bool all_zero(const void* p, std::size_t from, std::size_t to) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = from; i < to; ++i)
        if (b[i] != 0) return false;
    return true;
}

TEST(GlobalMemory, HandleOfAddressIsAValidityTest) {
    HGLOBAL h = GlobalAlloc(GHND, 64);
    ASSERT_NE(h, 0u);
    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(all_zero(p, 0, 64));
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);

    int on_stack = 0;
    EXPECT_EQ(GlobalHandle(p + 1), 0u);       // inside the block
    EXPECT_EQ(GlobalHandle(&on_stack), 0u);   // not a block at all
    EXPECT_EQ(GlobalHandle(nullptr), 0u);

    EXPECT_FALSE(GlobalUnlock(h));            // last lock gone
    EXPECT_EQ(GlobalFree(h), 0u);
    EXPECT_EQ(GlobalHandle(p), 0u);           // freed: no longer a block
    EXPECT_EQ(GlobalFree(h), h);              // a second free fails
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
}

TEST(GlobalMemory, FreedHandlesAreNotReusedAtOnce) {
    HGLOBAL first = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(first), 0u);
    std::vector<HGLOBAL> later;
    for (int i = 0; i < 100; ++i) later.push_back(GlobalAlloc(GHND, 8));
    for (HGLOBAL h : later) {
        EXPECT_NE(h, first);
        GlobalFree(h);
    }
}

TEST(GlobalMemory, ReallocKeepsContentsAndZeroesTheGrownPart) {
    for (UINT flags : {GHND, GPTR}) {
        HGLOBAL h = GlobalAlloc(flags, 10);
        auto* p = static_cast<char*>(GlobalLock(h));
        std::memset(p, 'x', 10);
        GlobalUnlock(h);
        ASSERT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE), h);  // no GMEM_ZEROINIT: still zeroed
        p = static_cast<char*>(GlobalLock(h));
        EXPECT_EQ(std::string(p, 10), std::string(10, 'x'));
        EXPECT_TRUE(all_zero(p, 10, 100));
        EXPECT_EQ(GlobalHandle(p), h);
        EXPECT_EQ(GlobalSize(h), 100u);
        GlobalUnlock(h);
        GlobalFree(h);
    }
}

TEST(GlobalMemory, ZeroByteMoveableBlockIsDiscarded) {
    HGLOBAL h = GlobalAlloc(GHND, 0);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    ASSERT_EQ(GlobalReAlloc(h, 16, GHND), h);  // storage again
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(all_zero(p, 0, 16));
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 0, GHND), h);   // unlocked: discarded again
    EXPECT_EQ(GlobalHandle(p), 0u);
    GlobalFree(h);

    HGLOBAL fixed = GlobalAlloc(GPTR, 0);      // a fixed empty block still has an address
    EXPECT_NE(GlobalLock(fixed), nullptr);
    GlobalFree(fixed);
}

TEST(GlobalMemory, InjectedFailuresLeaveBlocksIntact) {
    FailureGuard guard;
    HGLOBAL h = GlobalAlloc(GHND, 4);
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, "abc", 4);
    GlobalUnlock(h);
    std::size_t live = platform_global_block_count();

    platform_set_alloc_failure([](std::size_t bytes) { return bytes >= 1000; });
    EXPECT_EQ(GlobalAlloc(GHND, 1000), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(GlobalReAlloc(h, 5000, GHND), 0u);
    EXPECT_EQ(platform_global_block_count(), live);
    EXPECT_EQ(GlobalSize(h), 4u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "abc");
    GlobalUnlock(h);
    HGLOBAL small = GlobalAlloc(GHND, 999);
    EXPECT_NE(small, 0u) << "smaller requests still succeed";
    GlobalFree(small);

    platform_set_alloc_failure(nullptr);
    HGLOBAL big = GlobalAlloc(GHND, 1000);
    EXPECT_NE(big, 0u);
    GlobalFree(big);
    GlobalFree(h);
}

// Many blocks of mixed sizes, freed in an order unlike the order they were made in: every live
// block is still found by its handle and by its address, no freed or interior address is, and
// the count of live blocks follows.
TEST(GlobalMemory, ManyBlocksStayFoundWhileOthersComeAndGo) {
    const std::size_t before = platform_global_block_count();
    struct Made {
        HGLOBAL handle;
        char* address;
        DWORD size;
    };
    std::vector<Made> blocks;
    for (DWORD i = 0; i < 3000; ++i) {
        const DWORD size = 1 + (i * 37) % 200;
        HGLOBAL h = GlobalAlloc(i % 3 == 0 ? GPTR : GHND, size);
        ASSERT_NE(h, 0u);
        auto* p = static_cast<char*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        std::memset(p, static_cast<int>(i & 0x7F), size);
        blocks.push_back({h, p, size});
    }
    EXPECT_EQ(platform_global_block_count(), before + blocks.size());
    // Free every block whose index is not a multiple of 7, from the back and the front alternately.
    std::vector<Made> kept;
    std::vector<char*> freed;
    for (std::size_t lo = 0, hi = blocks.size(); lo < hi;) {
        const std::size_t i = (hi - lo) % 2 == 0 ? --hi : lo++;
        if (i % 7 == 0) {
            kept.push_back(blocks[i]);
            continue;
        }
        GlobalUnlock(blocks[i].handle);
        ASSERT_EQ(GlobalFree(blocks[i].handle), 0u);
        freed.push_back(blocks[i].address);
    }
    EXPECT_EQ(platform_global_block_count(), before + kept.size());
    for (const Made& m : kept) {
        EXPECT_EQ(GlobalHandle(m.address), m.handle);
        if (m.size > 1) {
            EXPECT_EQ(GlobalHandle(m.address + 1), 0u);
        }
        EXPECT_EQ(GlobalSize(m.handle), m.size);
    }
    for (char* p : freed) EXPECT_EQ(GlobalHandle(p), 0u);
    for (const Made& m : kept) {
        GlobalUnlock(m.handle);
        EXPECT_EQ(GlobalFree(m.handle), 0u);
        EXPECT_EQ(GlobalHandle(m.address), 0u);
    }
    EXPECT_EQ(platform_global_block_count(), before);
}

TEST(PrivateHeap, MaximumIsAHardLimit) {
    HHEAP heap = HeapCreate(HEAP_NO_SERIALIZE, 1024, 1024);
    ASSERT_NE(heap, 0u);
    void* a = HeapAlloc(heap, HEAP_ZERO_MEMORY, 600);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(HeapAlloc(heap, HEAP_ZERO_MEMORY, 500), nullptr);   // 1100 > 1024
    void* b = HeapAlloc(heap, HEAP_ZERO_MEMORY, 424);              // exactly full
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(HeapReAlloc(heap, HEAP_ZERO_MEMORY, b, 425), nullptr);
    EXPECT_EQ(HeapSize(heap, 0, b), 424u);                         // failed resize keeps the block
    ASSERT_TRUE(HeapFree(heap, 0, a));
    void* grown = HeapReAlloc(heap, HEAP_ZERO_MEMORY, b, 1000);
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(all_zero(grown, 0, 1000));
    EXPECT_EQ(HeapSize(heap, 0, grown), 1000u);
    EXPECT_EQ(HeapSize(heap, 0, a), static_cast<SIZE_T>(-1));     // freed: foreign
    EXPECT_FALSE(HeapFree(heap, 0, a));
    EXPECT_TRUE(HeapDestroy(heap));                                 // frees what is left
    EXPECT_EQ(HeapAlloc(heap, 0, 8), nullptr);
    EXPECT_FALSE(HeapDestroy(heap));
}

TEST(PrivateHeap, ReallocKeepsContentsAndFailuresCanBeInjected) {
    FailureGuard guard;
    HHEAP heap = HeapCreate(HEAP_NO_SERIALIZE, 0, 0);
    auto* p = static_cast<char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 10));
    std::memset(p, 'y', 10);
    auto* q = static_cast<char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, p, 300));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(std::string(q, 10), std::string(10, 'y'));
    EXPECT_TRUE(all_zero(q, 10, 300));
    EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, q, 100), q);  // shrinking stays put
    EXPECT_EQ(HeapSize(heap, 0, q), 100u);

    platform_set_alloc_failure([](std::size_t) { return true; });
    EXPECT_EQ(HeapAlloc(heap, 0, 1), nullptr);
    EXPECT_EQ(HeapReAlloc(heap, 0, q, 200), nullptr);
    EXPECT_EQ(HeapSize(heap, 0, q), 100u);
    platform_set_alloc_failure(nullptr);

    EXPECT_FALSE(HeapFree(heap, 0, q + 1));  // not the start of a block
    EXPECT_TRUE(HeapFree(heap, 0, q));
    EXPECT_TRUE(HeapFree(heap, 0, nullptr));
    HeapDestroy(heap);
}

}  // namespace
