// Bulk blocks: zero-filled, aligned and separate whatever the order of making and freeing, large
// blocks from the C heap, regions given back when empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/kernel/bulk.h"

namespace {

bool all_zero(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] != 0) return false;
    }
    return true;
}

struct Block {
    unsigned char* p;
    std::size_t size;
    unsigned char mark;
};

bool intact(const Block& b) {
    for (std::size_t i = 0; i < b.size; ++i) {
        if (b.p[i] != b.mark) return false;
    }
    return true;
}

TEST(KernelBulk, BlocksStayZeroFilledAlignedAndApartInAnyOrder) {
    const std::size_t before = bulk_region_bytes();
    // Sizes of one slot class, of several, the largest slot, and larger blocks from the C heap.
    const std::size_t sizes[] = {0, 1, 24, 402, 416, 4095, BULK_SLOT_LARGEST, BULK_SLOT_LARGEST + 1, 20000};
    std::mt19937 random(7);
    std::vector<Block> live;
    for (int step = 0; step < 60000; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t at = random() % live.size();
            ASSERT_TRUE(intact(live[at])) << "block of " << live[at].size << " bytes overwritten";
            bulk_free(live[at].p);
            live[at] = live.back();
            live.pop_back();
            continue;
        }
        const std::size_t size = sizes[random() % std::size(sizes)];
        auto* p = static_cast<unsigned char*>(bulk_alloc(size));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        const std::size_t used = size == 0 ? 1 : size;
        ASSERT_TRUE(all_zero(p, used)) << "a reused block of " << size << " bytes was not cleared";
        const auto mark = static_cast<unsigned char>(1 + step % 255);
        std::memset(p, mark, used);
        live.push_back({p, used, mark});
    }
    for (const Block& b : live) {
        ASSERT_TRUE(intact(b));
        bulk_free(b.p);
    }
    bulk_free(nullptr);
    // Every region went back but the small ones kept for their size.
    EXPECT_LE(bulk_region_bytes(), before + std::size(sizes) * 64 * 1024);
}

TEST(KernelBulk, ALargeTableTakesRegionsAndGivesThemBack) {
    const std::size_t before = bulk_region_bytes();
    std::vector<void*> rows;
    for (int i = 0; i < 100000; ++i) rows.push_back(bulk_alloc(400));
    EXPECT_GE(bulk_region_bytes(), before + 100000u * 400u);
    EXPECT_LE(bulk_region_bytes(), before + 100000u * 400u * 11 / 10 + 2 * 1024 * 1024);
    for (void* row : rows) bulk_free(row);
    EXPECT_EQ(bulk_region_bytes(), before);

    // One block made and freed over and over keeps one small region.
    for (int i = 0; i < 1000; ++i) bulk_free(bulk_alloc(400));
    EXPECT_EQ(bulk_region_bytes(), before + 64 * 1024);
}

// A heap block whose only pointer lies in a live bulk block is not a leak (the leak checker, which
// runs at the end of the program under the sanitizer, must look into the regions).
void keep_only_in_a_bulk_block() {
    static void* const row = bulk_alloc(32);
    int* value = new int(5);
    std::memcpy(row, &value, sizeof value);
}

TEST(KernelBulk, HeapBlocksReachedOnlyThroughABlockAreNotLeaks) {
    keep_only_in_a_bulk_block();
    // Clobber the stack below, so that no stale copy of the pointer is left there.
    volatile char scratch[4096];
    for (char& c : const_cast<char(&)[4096]>(scratch)) c = 0;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer still sees a row's bounds and its freeing.
TEST(KernelBulkDeathTest, ReachingPastABlockOrFreeingItTwiceIsReported) {
    auto* p = static_cast<volatile char*>(bulk_alloc(40));
    p[39] = 1;
    EXPECT_DEATH(p[40] = 1, "AddressSanitizer");
    bulk_free(const_cast<char*>(p));
    EXPECT_DEATH(p[0] = 1, "AddressSanitizer");
    EXPECT_DEATH(bulk_free(const_cast<char*>(p)), "not a live block");
}
#endif

}  // namespace
