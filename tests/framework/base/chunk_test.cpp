#include <gtest/gtest.h>

#include <vector>

#include "framework/base/pool.h"

namespace {

struct Arr {
    ChunkArray* arr;
    explicit Arr(int chunk_length, int n = 0) : arr(chunkarr_create(sizeof(int), chunk_length)) {
        for (int i = 0; i < n; ++i) EXPECT_EQ(chunkarr_append(arr, &i), 1);
    }
    ~Arr() { chunkarr_destroy(arr); }
    int at(int i) const { return *static_cast<int*>(chunkarr_at(arr, i)); }
};

TEST(ChunkArray, ElementsNeverMoveWhileItGrows) {
    Arr a(3);
    std::vector<int*> addresses;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(chunkarr_append(a.arr, &i), 1);
        addresses.push_back(static_cast<int*>(chunkarr_at(a.arr, i)));
    }
    EXPECT_EQ(chunkarr_count(a.arr), 10);
    EXPECT_EQ(a.arr->capacity, 12u);
    EXPECT_EQ(list_count(&a.arr->chunks), 4);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(chunkarr_at(a.arr, i), addresses[static_cast<std::size_t>(i)]);
        EXPECT_EQ(a.at(i), i);
    }
    EXPECT_EQ(chunkarr_at(a.arr, 10), nullptr);
    EXPECT_EQ(chunkarr_at(a.arr, -1), nullptr);
}

TEST(ChunkArray, AddedChunkElementsExistAtOnce) {
    Arr a(4, 2);
    ASSERT_EQ(chunkarr_add_chunk(a.arr), 1);
    EXPECT_EQ(a.arr->capacity, 8u);
    EXPECT_EQ(chunkarr_count(a.arr), 6);
    EXPECT_EQ(a.at(5), 0);  // zero-filled
    const int v = 99;
    ASSERT_EQ(chunkarr_append(a.arr, &v), 1);
    EXPECT_EQ(chunkarr_count(a.arr), 7);
    EXPECT_LE(a.arr->count, a.arr->capacity);
    EXPECT_EQ(a.at(6), 99);
    ASSERT_EQ(chunkarr_set_at(a.arr, 5, &v), 1);
    EXPECT_EQ(a.at(5), 99);
    EXPECT_EQ(chunkarr_set_at(a.arr, 7, &v), 0);

    ASSERT_EQ(chunkarr_clear(a.arr), 1);
    EXPECT_EQ(chunkarr_count(a.arr), 0);
    EXPECT_EQ(a.arr->capacity, 0u);
    EXPECT_EQ(chunkarr_next(a.arr), nullptr);
}

TEST(ChunkArray, CursorWrapsAtBothEnds) {
    Arr a(2, 5);
    EXPECT_EQ(*static_cast<int*>(chunkarr_prev(a.arr)), 4);  // fresh cursor: the last
    chunkarr_rewind(a.arr);
    std::vector<int> seen;
    while (int* p = static_cast<int*>(chunkarr_next(a.arr))) seen.push_back(*p);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(a.arr->cursor, -1);
    ASSERT_EQ(chunkarr_set_cursor(a.arr, 0), 1);
    EXPECT_EQ(chunkarr_prev(a.arr), nullptr);
    EXPECT_EQ(a.arr->cursor, -1);
    EXPECT_EQ(chunkarr_set_cursor(a.arr, 5), 0);
    ASSERT_EQ(chunkarr_set_cursor(a.arr, 3), 1);
    EXPECT_EQ(*static_cast<int*>(chunkarr_current(a.arr)), 3);
    const int v = 7;
    ASSERT_EQ(chunkarr_set_current(a.arr, &v), 1);
    EXPECT_EQ(a.at(3), 7);

    Arr empty(2);
    EXPECT_EQ(chunkarr_set_cursor(empty.arr, -1), 0);
    EXPECT_EQ(chunkarr_prev(empty.arr), nullptr);
}

TEST(ChunkArray, CursorStackHoldsFour) {
    Arr a(2, 3);
    for (int i = 0; i < CHUNKARR_CURSOR_STACK_SIZE; ++i) {
        chunkarr_set_cursor(a.arr, i % 3);
        ASSERT_EQ(chunkarr_push_cursor(a.arr), 1);
    }
    EXPECT_EQ(chunkarr_push_cursor(a.arr), 0);
    for (int i = CHUNKARR_CURSOR_STACK_SIZE - 1; i >= 0; --i) {
        ASSERT_EQ(chunkarr_pop_cursor(a.arr), 1);
        EXPECT_EQ(a.arr->cursor, i % 3);
    }
    chunkarr_set_cursor(a.arr, 2);
    EXPECT_EQ(chunkarr_pop_cursor(a.arr), 0);
    EXPECT_EQ(a.arr->cursor, 2);
}

TEST(ChunkArray, RefusesUnusableSetUps) {
    EXPECT_EQ(chunkarr_create(4, 0), nullptr);
    EXPECT_EQ(chunkarr_create(0, 4), nullptr);
    ChunkArray embedded{};
    EXPECT_EQ(chunkarr_init(&embedded, 4, 70000), 0);
    ASSERT_EQ(chunkarr_init(&embedded, 8, 2), 1);
    EXPECT_EQ(chunkarr_append(&embedded, nullptr), 0);
    EXPECT_EQ(chunkarr_count(nullptr), 0);
    chunkarr_clear(&embedded);
}

}  // namespace
