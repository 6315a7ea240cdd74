// Memory blocks: zero-filled allocation, resizing, validity of addresses, allocation failures.
#include "framework/base/mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/base/msgbox.h"
#include "framework/base/support/base_env.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

constexpr const char* kOutOfMemoryBox = "box Fatal Error | Can't allocate enough memory !!! | ok";
const std::string kStopBeep = "beep " + std::to_string(MB_ICONHAND);

bool all_bytes(const void* p, std::size_t from, std::size_t to, unsigned char value) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = from; i < to; ++i)
        if (b[i] != value) return false;
    return true;
}

using MemTest = BaseEnv;

TEST_F(MemTest, AllocationsAreZeroFilledAndFreedOnce) {
    const std::size_t live = platform_global_block_count();
    for (DWORD size : {0u, 1u, 7u, 100u, 65536u}) {
        void* p = mem_alloc(size);
        ASSERT_NE(p, nullptr) << size;
        EXPECT_TRUE(all_bytes(p, 0, size, 0)) << size;
        EXPECT_GE(mem_size(p), size);
        EXPECT_NE(mem_handle(p), 0u);
        EXPECT_EQ(mem_free(p), 1);
        EXPECT_EQ(mem_free(p), 0);  // no longer a live block
    }
    EXPECT_EQ(platform_global_block_count(), live);
    EXPECT_TRUE(log().empty());
}

TEST_F(MemTest, NonBlocksAreRefused) {
    char* p = static_cast<char*>(mem_alloc(10));
    char on_stack[16] = {};
    for (void* bad : {static_cast<void*>(p + 1), static_cast<void*>(on_stack), static_cast<void*>(nullptr)}) {
        EXPECT_EQ(mem_free(bad), 0);
        EXPECT_EQ(mem_size(bad), 0u);
        EXPECT_EQ(mem_handle(bad), 0u);
        EXPECT_EQ(mem_realloc(bad, 50) == bad, bad != nullptr);  // non-blocks come back unchanged
    }
    EXPECT_EQ(mem_size(p), 10u);  // the block itself is untouched
    EXPECT_EQ(mem_free(p), 1);
}

TEST_F(MemTest, ReallocKeepsContentsAndZeroFillsGrowth) {
    auto* p = static_cast<unsigned char*>(mem_alloc(10));
    std::memset(p, 0xAB, 10);
    p = static_cast<unsigned char*>(mem_realloc(p, 100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mem_size(p), 100u);
    EXPECT_TRUE(all_bytes(p, 0, 10, 0xAB));
    EXPECT_TRUE(all_bytes(p, 10, 100, 0));

    std::memset(p, 0xCD, 100);
    p = static_cast<unsigned char*>(mem_realloc(p, 20));  // shrink, then grow again
    p = static_cast<unsigned char*>(mem_realloc(p, 40));
    EXPECT_TRUE(all_bytes(p, 0, 20, 0xCD));
    EXPECT_TRUE(all_bytes(p, 20, 40, 0));

    p = static_cast<unsigned char*>(mem_reserve(p, 30));  // already big enough
    EXPECT_EQ(mem_size(p), 40u);
    p = static_cast<unsigned char*>(mem_reserve(p, 64));
    EXPECT_EQ(mem_size(p), 64u);
    p = static_cast<unsigned char*>(mem_grow(p, 6));
    EXPECT_EQ(mem_size(p), 70u);
    EXPECT_TRUE(all_bytes(p, 20, 70, 0));
    EXPECT_EQ(mem_free(p), 1);

    void* q = mem_realloc(nullptr, 33);  // a null address: a new block
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(mem_size(q), 33u);
    EXPECT_TRUE(all_bytes(q, 0, 33, 0));
    mem_free(q);
}

TEST_F(MemTest, GlobalBlocks) {
    EXPECT_EQ(gmem_free(0), 0);
    HGLOBAL h = gmem_alloc(16);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_TRUE(all_bytes(bytes, 0, 16, 0));
    std::memset(bytes, 0x11, 16);
    GlobalUnlock(h);

    EXPECT_EQ(gmem_realloc(h, 0), h);  // size 0: untouched
    EXPECT_EQ(GlobalSize(h), 16u);
    h = gmem_realloc(h, 48);
    ASSERT_NE(h, 0u);
    bytes = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_TRUE(all_bytes(bytes, 0, 16, 0x11));
    EXPECT_TRUE(all_bytes(bytes, 16, 48, 0));
    GlobalUnlock(h);
    EXPECT_EQ(gmem_free(h), 1);

    HGLOBAL fresh = gmem_realloc(0, 8);  // a null handle: a new block
    ASSERT_NE(fresh, 0u);
    EXPECT_EQ(GlobalSize(fresh), 8u);
    EXPECT_EQ(gmem_free(fresh), 1);
}

TEST_F(MemTest, FailuresShowTheBoxAndKeepOldBlocks) {
    script("answer ok\nanswer ok\nanswer ok\nanswer ok\n");
    msg_beep_off();  // the out-of-memory box beeps all the same
    auto* p = static_cast<char*>(mem_alloc(10));
    std::strcpy(p, "keep");
    HGLOBAL g = gmem_alloc(10);

    platform_set_alloc_failure([](std::size_t) { return true; });
    EXPECT_EQ(mem_alloc(10), nullptr);
    EXPECT_EQ(mem_realloc(p, 1000), p);  // the old address, intact
    EXPECT_EQ(gmem_alloc(10), 0u);
    EXPECT_EQ(gmem_realloc(g, 1000), 0u);
    platform_set_alloc_failure(nullptr);
    msg_beep_on();

    EXPECT_STREQ(p, "keep");
    EXPECT_EQ(mem_size(p), 10u);
    EXPECT_EQ(GlobalSize(g), 10u);
    ASSERT_EQ(log().size(), 8u);
    for (std::size_t i = 0; i < log().size(); i += 2) {
        EXPECT_EQ(log()[i], kStopBeep);
        EXPECT_EQ(log()[i + 1], kOutOfMemoryBox);
    }
    EXPECT_EQ(mem_free(p), 1);
    EXPECT_EQ(gmem_free(g), 1);
}

}  // namespace
