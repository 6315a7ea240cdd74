#include "framework/base/hash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(HashTable, BucketCountMustLieBetweenOneAnd256) {
    struct Case {
        int buckets;
        bool made;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{101, true}, Case{256, true}, Case{257, false},
                         Case{-1, false}}) {
        HashTable* t = hash_create(c.buckets, 4, 50);
        EXPECT_EQ(t != nullptr, c.made) << c.buckets;
        if (!t) continue;
        // Every key lands somewhere and is found again.
        for (std::uint32_t k = 0; k < 600; ++k) ASSERT_EQ(hash_insert(t, k * 7919u, &k), 1);
        for (std::uint32_t k = 0; k < 600; ++k) {
            auto* v = static_cast<std::uint32_t*>(hash_find(t, k * 7919u));
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(*v, k);
        }
        EXPECT_EQ(hash_destroy(t), 1);
    }
    HashTable embedded{};
    EXPECT_EQ(hash_init(&embedded, 300, 4, 0), 0);
    EXPECT_EQ(hash_init(nullptr, 10, 4, 0), 0);
}

TEST(HashTable, KeysSharingABucketAndRepeatedKeys) {
    HashTable* t = hash_create(101, sizeof(void*), 50);
    int five = 5, hundred_six = 106, first = 1, second = 2;
    void* p = &five;
    hash_insert(t, 5, &p);
    p = &hundred_six;
    hash_insert(t, 106, &p);
    EXPECT_EQ(list_count(&t->buckets[5]), 2);
    EXPECT_EQ(*static_cast<void**>(hash_find(t, 5)), &five);
    EXPECT_EQ(*static_cast<void**>(hash_find(t, 106)), &hundred_six);
    EXPECT_EQ(hash_find(t, 207), nullptr);

    p = &first;
    hash_insert(t, 7, &p);
    p = &second;
    hash_insert(t, 7, &p);
    EXPECT_EQ(*static_cast<void**>(hash_find(t, 7)), &first);
    // A payload holding an address is aligned for it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(hash_find(t, 7)) % alignof(void*), 0u);
    hash_destroy(t);
}

TEST(HashTable, KeyIsTakenAsUnsigned) {
    HashTable* t = hash_create(101, 2, 0);
    const std::uint16_t v = 0xBEEF;
    ASSERT_EQ(hash_insert(t, 0xFFFFFFFFu, &v), 1);
    EXPECT_EQ(list_count(&t->buckets[67]), 1);
    EXPECT_EQ(*static_cast<std::uint16_t*>(hash_find(t, 0xFFFFFFFFu)), 0xBEEF);
    EXPECT_EQ(hash_find(t, 0x7FFFFFFFu), nullptr);
    hash_destroy(t);
}

TEST(HashTable, ClearedTableAnswersNothing) {
    HashTable t{};
    ASSERT_EQ(hash_init(&t, 13, 4, 5), 1);
    const int v = 3;
    hash_insert(&t, 1, &v);
    EXPECT_EQ(hash_insert(&t, 2, nullptr), 0);
    ASSERT_EQ(hash_clear(&t), 1);
    EXPECT_EQ(hash_find(&t, 1), nullptr);
    EXPECT_EQ(hash_insert(&t, 1, &v), 0);
    EXPECT_EQ(hash_clear(&t), 1);
    // Set up again, it works as new.
    ASSERT_EQ(hash_init(&t, 13, 4, 5), 1);
    EXPECT_EQ(hash_insert(&t, 1, &v), 1);
    EXPECT_NE(hash_find(&t, 1), nullptr);
    hash_clear(&t);
    EXPECT_EQ(hash_destroy(nullptr), 0);
    EXPECT_EQ(hash_find(nullptr, 1), nullptr);
}

}  // namespace
