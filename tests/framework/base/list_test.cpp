#include "framework/base/list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/base/pool.h"
#include "platform/kernel/kernel.h"
#include "platform/script/script.h"

namespace {

struct ListOfInts {
    List list{};
    explicit ListOfInts(int initial = 0, int grow = 4, std::vector<int> values = {}) {
        EXPECT_EQ(list_init(&list, sizeof(int), initial, grow), 1);
        for (int v : values) EXPECT_EQ(list_append(&list, &v), 1);
    }
    ~ListOfInts() { list_clear(&list); }
    std::vector<int> values() const {
        std::vector<int> out;
        for (int i = 0; i < list_count(&list); ++i) out.push_back(*static_cast<int*>(list_at(&list, i)));
        return out;
    }
};

TEST(List, GrowsByItsStep) {
    struct Case {
        int initial, grow, appends, capacity;
    };
    const Case cases[] = {
        {0, 10, 1, 10},   // first storage: the larger of n and the step
        {0, 10, 10, 10},
        {0, 10, 11, 21},  // then count + step
        {5, 0, 5, 5},
        {5, 0, 6, 6},     // step 0: exactly one more each time
        {5, 0, 7, 7},
        {3, 8, 0, 8},     // the initial reservation also takes the step when larger
    };
    for (const Case& c : cases) {
        ListOfInts l(c.initial, c.grow);
        for (int i = 0; i < c.appends; ++i) ASSERT_EQ(list_append(&l.list, &i), 1);
        EXPECT_EQ(l.list.capacity, c.capacity) << c.initial << "/" << c.grow << "/" << c.appends;
        EXPECT_EQ(list_count(&l.list), c.appends);
        EXPECT_EQ(l.list.cursor, -1);
    }
}

TEST(List, InsertAtEndsMiddleAndOutOfRange) {
    struct Case {
        std::vector<int> start;
        int index;
        int answer;
        std::vector<int> result;
    };
    const Case cases[] = {
        {{1, 2, 3}, 0, 1, {9, 1, 2, 3}},
        {{1, 2, 3}, 1, 1, {1, 9, 2, 3}},
        {{1, 2, 3}, 2, 1, {1, 2, 9, 3}},
        {{1, 2, 3}, 3, 1, {1, 2, 3, 9}},
        {{1, 2, 3}, 7, 1, {1, 2, 3, 9}},   // past the end: appended
        {{1, 2, 3}, -1, 1, {1, 2, 3, 9}},  // -1: appended
        {{1, 2, 3}, -2, 0, {1, 2, 3}},     // other negative index: refused
        {{}, -2, 1, {9}},                  // an empty List always appends
    };
    for (const Case& c : cases) {
        ListOfInts l(0, 2, c.start);
        l.list.cursor = c.start.empty() ? -1 : 1;
        const int cursor = l.list.cursor;
        const int v = 9;
        EXPECT_EQ(list_insert_at(&l.list, c.index, &v), c.answer) << c.index;
        EXPECT_EQ(l.values(), c.result) << c.index;
        EXPECT_EQ(l.list.cursor, cursor);
    }
}

TEST(List, RemoveAtEndsMiddleAndBadIndex) {
    struct Case {
        int index;
        int answer;
        std::vector<int> result;
    };
    const Case cases[] = {
        {0, 1, {2, 3, 4}},
        {2, 1, {1, 2, 4}},
        {3, 1, {1, 2, 3}},
        {4, 0, {1, 2, 3, 4}},  // a bad index is refused and changes nothing
        {-1, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        ListOfInts l(0, 8, {1, 2, 3, 4});
        EXPECT_EQ(list_remove_at(&l.list, c.index), c.answer) << c.index;
        EXPECT_EQ(l.values(), c.result) << c.index;
    }
    EXPECT_EQ(list_remove_at(nullptr, 0), 0);
    ListOfInts empty;
    EXPECT_EQ(list_remove_at(&empty.list, 0), 0);
    EXPECT_EQ(list_remove_current(&empty.list), 0);
}

TEST(List, RemovalGivesBackMemoryPastHalfAStep) {
    ListOfInts l(20, 4);
    for (int i = 0; i < 10; ++i) list_append(&l.list, &i);
    ASSERT_EQ(l.list.capacity, 20);
    ASSERT_EQ(list_remove_at(&l.list, 9), 1);
    EXPECT_EQ(l.list.capacity, 9);
    EXPECT_EQ(l.values(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    // Within half a step nothing is given back.
    ListOfInts m(0, 10);
    for (int i = 0; i < 10; ++i) list_append(&m.list, &i);
    list_remove_at(&m.list, 0);
    EXPECT_EQ(m.list.capacity, 10);

    // Removing the last element clears the storage.
    ListOfInts one(0, 0, {5});
    ASSERT_EQ(list_remove_at(&one.list, 0), 1);
    EXPECT_EQ(one.list.capacity, 0);
    EXPECT_EQ(one.list.data, nullptr);
    EXPECT_EQ(list_next(&one.list), nullptr);
}

TEST(List, ForwardWalkThatRemovesMeetsEveryElementOnce) {
    ListOfInts l(0, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::vector<int> met;
    list_rewind(&l.list);
    while (int* p = static_cast<int*>(list_next(&l.list))) {
        met.push_back(*p);
        if (*p % 3 != 1) list_remove_current(&l.list);
    }
    EXPECT_EQ(met, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(l.values(), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(l.list.cursor, -1);
}

TEST(List, CursorWrapsAtBothEnds) {
    ListOfInts l(0, 4, {10, 20, 30});
    // Backwards from a fresh cursor: the last element first.
    EXPECT_EQ(*static_cast<int*>(list_prev(&l.list)), 30);
    EXPECT_EQ(*static_cast<int*>(list_prev(&l.list)), 20);
    EXPECT_EQ(*static_cast<int*>(list_prev(&l.list)), 10);
    EXPECT_EQ(list_prev(&l.list), nullptr);
    EXPECT_EQ(l.list.cursor, -1);
    // Forwards: null after the last, then the first again.
    list_set_cursor(&l.list, 2);
    EXPECT_EQ(list_next(&l.list), nullptr);
    EXPECT_EQ(l.list.cursor, -1);
    EXPECT_EQ(*static_cast<int*>(list_next(&l.list)), 10);
    EXPECT_EQ(*static_cast<int*>(list_current(&l.list)), 10);

    EXPECT_EQ(list_set_cursor(&l.list, 3), 0);
    EXPECT_EQ(list_set_cursor(&l.list, -2), 0);
    EXPECT_EQ(list_set_cursor(&l.list, -1), 1);
    EXPECT_EQ(list_current(&l.list), nullptr);

    ListOfInts empty;
    EXPECT_EQ(list_next(&empty.list), nullptr);
    EXPECT_EQ(list_set_cursor(&empty.list, -1), 0);
}

TEST(List, CursorStackRestoresNestedWalks) {
    ListOfInts outer(0, 4, {1, 2, 3});
    ListOfInts inner(0, 4, {7, 8});
    std::vector<std::string> seen;
    list_rewind(&outer.list);
    while (int* o = static_cast<int*>(list_next(&outer.list))) {
        // A nested walk over the same List borrows its cursor and gives it back.
        ASSERT_EQ(list_push_cursor(&outer.list), 1);
        ASSERT_EQ(list_push_cursor(&inner.list), 1);
        list_rewind(&outer.list);
        int n = 0;
        while (list_next(&outer.list)) ++n;
        list_rewind(&inner.list);
        while (int* i = static_cast<int*>(list_next(&inner.list))) seen.push_back(std::to_string(*o) + std::to_string(*i));
        ASSERT_EQ(list_pop_cursor(&inner.list), 1);
        ASSERT_EQ(list_pop_cursor(&outer.list), 1);
        EXPECT_EQ(n, 3);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"17", "18", "27", "28", "37", "38"}));
}

TEST(List, CursorStackIsBounded) {
    ListOfInts l(0, 4, {1, 2, 3});
    list_set_cursor(&l.list, 2);
    for (int i = 0; i < LIST_CURSOR_STACK_SIZE; ++i) ASSERT_EQ(list_push_cursor(&l.list), 1);
    EXPECT_EQ(list_push_cursor(&l.list), 0);
    for (int i = 0; i < LIST_CURSOR_STACK_SIZE; ++i) ASSERT_EQ(list_pop_cursor(&l.list), 1);
    list_set_cursor(&l.list, 1);
    EXPECT_EQ(list_pop_cursor(&l.list), 0);
    EXPECT_EQ(l.list.cursor, 1);

    // A cursor restored after the List shrank never points past the end.
    list_set_cursor(&l.list, 2);
    list_push_cursor(&l.list);
    list_remove_at(&l.list, 0);
    list_remove_at(&l.list, 0);
    list_pop_cursor(&l.list);
    EXPECT_EQ(l.list.cursor, 0);
}

TEST(List, AppendingOwnElementWhileGrowing) {
    ListOfInts l(0, 0, {41});
    ASSERT_EQ(l.list.capacity, 1);
    // The source lies in the storage that the growth replaces.
    ASSERT_EQ(list_append(&l.list, list_at(&l.list, 0)), 1);
    ASSERT_EQ(list_insert_at(&l.list, 0, list_at(&l.list, 1)), 1);
    EXPECT_EQ(l.values(), (std::vector<int>{41, 41, 41}));
}

TEST(List, SetAtAndNullArguments) {
    ListOfInts l(0, 4, {1, 2});
    const int v = 5;
    EXPECT_EQ(list_set_at(&l.list, 1, &v), 1);
    EXPECT_EQ(list_set_at(&l.list, 2, &v), 0);
    EXPECT_EQ(list_set_at(&l.list, 0, nullptr), 0);
    EXPECT_EQ(list_set_current(&l.list, &v), 0);  // cursor -1
    EXPECT_EQ(l.values(), (std::vector<int>{1, 5}));

    EXPECT_EQ(list_count(nullptr), 0);
    EXPECT_EQ(list_at(nullptr, 0), nullptr);
    EXPECT_EQ(list_append(nullptr, &v), 0);
    EXPECT_EQ(list_append(&l.list, nullptr), 0);
    EXPECT_EQ(list_next(nullptr), nullptr);
    EXPECT_EQ(list_clear(nullptr), 0);
    EXPECT_EQ(list_destroy(nullptr), 0);
    EXPECT_EQ(list_reserve(&l.list, 0), 0);
    EXPECT_EQ(list_compact(&l.list), 1);
    EXPECT_EQ(list_compact(&l.list), 0);  // already exact
}

TEST(List, SizesThatWouldOverflowAreRefused) {
    List big{};
    ASSERT_EQ(list_init(&big, 32767, 0, 0), 1);
    // 100000 elements of 32767 bytes exceed a 32-bit block size: refused before any allocation.
    EXPECT_EQ(list_reserve(&big, 200000), 0);
    EXPECT_EQ(big.capacity, 0);

    ListOfInts l(0, 100, {1});
    EXPECT_EQ(list_reserve(&l.list, INT_MAX), 0);  // INT_MAX + step does not fit
    EXPECT_EQ(l.list.capacity, 100);
    EXPECT_EQ(l.values(), (std::vector<int>{1}));

    List bad{};
    EXPECT_EQ(list_init(&bad, 0, 0, 0), 0);
    EXPECT_EQ(list_init(&bad, 40000, 0, 0), 0);
    EXPECT_EQ(list_init(&bad, 4, 0, -1), 0);
    EXPECT_EQ(list_append(&bad, &bad), 0);
}

TEST(List, FailedGrowthLeavesTheListAsItWas) {
    ListOfInts l(0, 0, {1, 2});
    script_load_text("answer ok\n");
    platform_set_alloc_failure([](std::size_t) { return true; });
    const int v = 3;
    EXPECT_EQ(list_append(&l.list, &v), 0);
    platform_set_alloc_failure(nullptr);
    EXPECT_EQ(l.values(), (std::vector<int>{1, 2}));
    EXPECT_EQ(l.list.capacity, 2);
    EXPECT_EQ(list_append(&l.list, &v), 1);
    script_clear();
}

TEST(List, CreatedListHeaderComesFromItsPool) {
    List* l = list_create(sizeof(double), 0, 4);
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->pool_handle, 0u);
    EXPECT_EQ(pool_block_of(l->pool_handle), l);
    EXPECT_TRUE(pool_is_live(l));
    EXPECT_EQ(l->cursor, -1);
    const double d = 2.5;
    list_append(l, &d);
    EXPECT_EQ(*static_cast<double*>(list_at(l, 0)), 2.5);
    const PoolHandle h = l->pool_handle;
    EXPECT_EQ(list_destroy(l), 1);
    EXPECT_EQ(pool_block_of(h), nullptr);
    EXPECT_FALSE(pool_is_live(l));
}

TEST(PointerList, SearchMoveSwapRemove) {
    char a, b, c, d, e, absent;
    List* l = plist_create(0, 2);
    ASSERT_NE(l, nullptr);
    for (char* p : {&a, &b, &c, &d, &e}) plist_append(l, p);
    auto order = [&] {
        std::string s;
        for (int i = 0; i < list_count(l); ++i) {
            void* p = plist_at(l, i);
            s += p == &a ? 'a' : p == &b ? 'b' : p == &c ? 'c' : p == &d ? 'd' : p == &e ? 'e' : '?';
        }
        return s;
    };
    EXPECT_EQ(plist_index_of(l, &c), 2);
    EXPECT_EQ(plist_index_of(l, &absent), -1);
    EXPECT_EQ(plist_index_of(l, nullptr), -1);

    list_set_cursor(l, 1);
    EXPECT_EQ(plist_seek(l, &absent), -1);
    EXPECT_EQ(l->cursor, 1);
    EXPECT_EQ(plist_seek(l, &d), 1);
    EXPECT_EQ(plist_current(l), &d);
    EXPECT_EQ(plist_next(l), &e);
    EXPECT_EQ(plist_next(l), nullptr);
    EXPECT_EQ(plist_prev(l), &e);

    EXPECT_EQ(plist_move_to(l, &e, 1), 1);
    EXPECT_EQ(order(), "aebcd");
    EXPECT_EQ(plist_move_to(l, &e, 4), 1);
    EXPECT_EQ(order(), "abcde");
    EXPECT_EQ(plist_move_to(l, &c, 2), 1);
    EXPECT_EQ(plist_move_to(l, &c, 5), 0);
    EXPECT_EQ(plist_move_to(l, &absent, 0), 0);

    EXPECT_EQ(plist_swap(l, 0, 4), 1);
    EXPECT_EQ(order(), "ebcda");
    EXPECT_EQ(plist_swap(l, 0, 5), 0);

    EXPECT_EQ(plist_set_at(l, 0, &a), 1);
    EXPECT_EQ(plist_set_at(l, 0, nullptr), 0);
    EXPECT_EQ(plist_remove(l, &a), 1);  // the first equal entry
    EXPECT_EQ(order(), "bcda");
    EXPECT_EQ(plist_remove(l, &absent), 0);
    EXPECT_EQ(plist_insert_at(l, 1, &e), 1);
    EXPECT_EQ(order(), "becda");
    list_destroy(l);
}

TEST(PointerList, RemoveIfMatchesRemovalsOneByOne) {
    // Every subset of six entries dropped, from every cursor, with and without gap mode: the same
    // order and cursor as one plist_remove per dropped entry.
    char cells[6];
    for (const bool gap : {false, true}) {
        for (unsigned drop = 0; drop < 64; ++drop) {
            for (int cursor = -1; cursor < 6; ++cursor) {
                List one{}, each{};
                plist_init(&one, 0, 2);
                plist_init(&each, 0, 2);
                if (gap) list_use_gap(&one);
                for (int i = 0; i < 6; ++i) {
                    plist_append(&each, &cells[i]);
                    plist_insert_at(&one, i / 2, &cells[i]);  // the free room ends up in the middle
                }
                for (int i = 0; i < 6; ++i) plist_set_at(&one, i, &cells[i]);
                list_set_cursor(&one, cursor);
                list_set_cursor(&each, cursor);
                const int removed = plist_remove_if(&one, [&](const void* p) {
                    return (drop >> (static_cast<const char*>(p) - cells) & 1) != 0;
                });
                int expected = 0;
                for (int i = 0; i < 6; ++i)
                    if (drop >> i & 1) expected += plist_remove(&each, &cells[i]);
                EXPECT_EQ(removed, expected);
                ASSERT_EQ(list_count(&one), list_count(&each));
                for (int i = 0; i < list_count(&each); ++i) EXPECT_EQ(plist_at(&one, i), plist_at(&each, i));
                EXPECT_EQ(one.cursor, each.cursor) << drop << " from " << cursor;
                list_clear(&one);
                list_clear(&each);
            }
        }
    }
    EXPECT_EQ(plist_remove_if(nullptr, [](const void*) { return true; }), 0);
}

}  // namespace
