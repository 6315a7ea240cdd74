// Lists in gap mode: the same answers, order and cursors as a List without it, whatever the place
// of the free room.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/base/list.h"

namespace {

std::vector<int> values_of(const List* l) {
    std::vector<int> out;
    for (int i = 0; i < list_count(l); ++i) out.push_back(*static_cast<const int*>(list_at(l, i)));
    return out;
}

// An int List in gap mode and one without, given the same operations.
struct Pair {
    List gap{};
    List plain{};
    explicit Pair(int grow = 2, bool small_heap = false) {
        list_use_small_heap_next(small_heap ? 1 : 0);
        EXPECT_EQ(list_init(&gap, sizeof(int), 0, grow), 1);
        EXPECT_EQ(list_use_gap(&gap), 1);
        EXPECT_EQ(list_init(&plain, sizeof(int), 0, grow), 1);
    }
    ~Pair() {
        list_clear(&gap);
        list_clear(&plain);
    }
    template <typename Op>
    void both(Op op) {
        const int a = op(&gap);
        const int b = op(&plain);
        EXPECT_EQ(a, b);
        expect_same();
    }
    void expect_same() {
        ASSERT_EQ(values_of(&gap), values_of(&plain));
        EXPECT_EQ(gap.cursor, plain.cursor);
        EXPECT_EQ(list_current(&gap) ? *static_cast<int*>(list_current(&gap)) : -1,
                  list_current(&plain) ? *static_cast<int*>(list_current(&plain)) : -1);
    }
};

TEST(ListGap, InsertAtHeadEndAndMiddle) {
    struct Case {
        std::vector<int> indexes;  // each insertion's index, the value inserted is its number
        std::vector<int> result;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {3, 2, 1, 0}},
        {{0, 1, 2, 3}, {0, 1, 2, 3}},
        {{-1, -1, 0, 3}, {2, 0, 1, 3}},  // -1 and past the end append
        {{0, 1, 1, 1, 2}, {0, 3, 4, 2, 1}},
        {{0, 1, 0, 2, 1, 4}, {2, 4, 0, 3, 5, 1}},
    };
    for (const Case& c : cases) {
        Pair p;
        for (int i = 0; i < static_cast<int>(c.indexes.size()); ++i)
            p.both([&](List* l) { return list_insert_at(l, c.indexes[i], &i); });
        EXPECT_EQ(values_of(&p.gap), c.result);
    }
}

TEST(ListGap, RunOfInsertionsInTheMiddleKeepsBothSides) {
    // The pattern of a graph's links: a run inserted one after the other between two blocks, the
    // storage growing several times while the free room lies in the middle.
    Pair p(0);
    for (int i = 0; i < 100; ++i) p.both([&](List* l) { return list_append(l, &i); });
    for (int i = 0; i < 300; ++i) {
        const int v = 1000 + i;
        p.both([&](List* l) { return list_insert_at(l, 50 + i, &v); });
    }
    const std::vector<int> v = values_of(&p.gap);
    ASSERT_EQ(v.size(), 400u);
    EXPECT_EQ(v[49], 49);
    EXPECT_EQ(v[50], 1000);
    EXPECT_EQ(v[349], 1299);
    EXPECT_EQ(v[350], 50);
    EXPECT_EQ(v[399], 99);
    // Closing the gap leaves the storage as one run of the elements.
    EXPECT_EQ(list_close_gap(&p.gap), 1);
    EXPECT_EQ(std::memcmp(p.gap.data, v.data(), v.size() * sizeof(int)), 0);
    p.expect_same();
}

TEST(ListGap, RemovalDuringWalksMeetsEveryElementOnce) {
    Pair p;
    for (int i = 0; i < 10; ++i) p.both([&](List* l) { return list_append(l, &i); });
    p.both([](List* l) {
        const int v = 99;
        return list_insert_at(l, 5, &v);  // the free room now lies in the middle
    });
    auto forward = [](List* l) {
        std::vector<int> met;
        list_rewind(l);
        while (auto* e = static_cast<int*>(list_next(l))) {
            met.push_back(*e);
            if (*e % 2 == 0) list_remove_current(l);
        }
        return met;
    };
    auto backward = [](List* l) {
        std::vector<int> met;
        list_rewind(l);
        while (auto* e = static_cast<int*>(list_prev(l))) {
            met.push_back(*e);
            if (*e == 99 || *e == 3) list_remove_current(l);
        }
        return met;
    };
    const std::vector<int> met = forward(&p.gap);
    EXPECT_EQ(met, (std::vector<int>{0, 1, 2, 3, 4, 99, 5, 6, 7, 8, 9}));
    EXPECT_EQ(forward(&p.plain), met);
    EXPECT_EQ(values_of(&p.gap), (std::vector<int>{1, 3, 99, 5, 7, 9}));
    p.expect_same();
    EXPECT_EQ(backward(&p.gap), backward(&p.plain));
    p.expect_same();
}

TEST(ListGap, CursorPushAndPopAcrossInsertions) {
    Pair p;
    for (int i = 0; i < 6; ++i) p.both([&](List* l) { return list_append(l, &i); });
    for (List* l : {&p.gap, &p.plain}) {
        ASSERT_EQ(list_set_cursor(l, 3), 1);
        ASSERT_EQ(list_push_cursor(l), 1);
        list_rewind(l);
        list_next(l);
        const int v = 42;
        list_insert_at(l, 1, &v);  // a nested walk inserts before the saved place
        ASSERT_EQ(list_push_cursor(l), 1);
        list_remove_at(l, 0);
        ASSERT_EQ(list_pop_cursor(l), 1);
        EXPECT_EQ(l->cursor, 0);
        ASSERT_EQ(list_pop_cursor(l), 1);
        EXPECT_EQ(l->cursor, 3);  // the value saved, as without gap mode
        EXPECT_EQ(*static_cast<int*>(list_current(l)), 3);
    }
    p.expect_same();
}

TEST(ListGap, PointerSearchMoveSwapAndSet) {
    char cells[8];
    List l{};
    ASSERT_EQ(plist_init(&l, 0, 2), 1);
    list_use_gap(&l);
    for (int i = 0; i < 6; ++i) plist_append(&l, &cells[i]);
    auto order = [&] {
        std::string s;
        for (int i = 0; i < list_count(&l); ++i) s += static_cast<char>('0' + (static_cast<char*>(plist_at(&l, i)) - cells));
        return s;
    };
    plist_insert_at(&l, 2, &cells[6]);  // free room between 6 and 2
    EXPECT_EQ(order(), "0162345");
    // Found on both sides of the free room.
    EXPECT_EQ(plist_index_of(&l, &cells[1]), 1);
    EXPECT_EQ(plist_index_of(&l, &cells[6]), 2);
    EXPECT_EQ(plist_index_of(&l, &cells[2]), 3);
    EXPECT_EQ(plist_index_of(&l, &cells[5]), 6);
    EXPECT_EQ(plist_index_of(&l, &cells[7]), -1);
    EXPECT_EQ(plist_seek(&l, &cells[4]), 1);
    EXPECT_EQ(plist_current(&l), &cells[4]);
    EXPECT_EQ(plist_move_to(&l, &cells[5], 0), 1);
    EXPECT_EQ(order(), "5016234");
    EXPECT_EQ(plist_move_to(&l, &cells[5], 6), 1);
    EXPECT_EQ(order(), "0162345");
    EXPECT_EQ(plist_swap(&l, 0, 6), 1);
    EXPECT_EQ(order(), "5162340");
    EXPECT_EQ(plist_set_at(&l, 3, &cells[7]), 1);
    EXPECT_EQ(order(), "5167340");
    EXPECT_EQ(plist_remove(&l, &cells[6]), 1);
    EXPECT_EQ(order(), "517340");
    list_clear(&l);
    EXPECT_EQ(list_count(&l), 0);
    EXPECT_NE(l.flags & LIST_GAP, 0u);  // kept for the List's next use
    plist_append(&l, &cells[3]);
    plist_insert_at(&l, 0, &cells[2]);
    EXPECT_EQ(order(), "23");
    list_clear(&l);
}

TEST(ListGap, RandomOperationsMatchAListWithoutGap) {
    for (const bool small_heap : {false, true}) {
        for (const int grow : {0, 2, 50}) {
            Pair p(grow, small_heap);
            std::mt19937 rng(static_cast<unsigned>(grow * 2 + small_heap));
            for (int step = 0; step < 3000; ++step) {
                const int n = list_count(&p.plain);
                std::uniform_int_distribution<int> any(-1, n + 1);
                const int at = any(rng);
                const int v = step;
                switch (rng() % 12) {
                    case 0: case 1: case 2: p.both([&](List* l) { return list_insert_at(l, at, &v); }); break;
                    case 3: p.both([&](List* l) { return list_append(l, &v); }); break;
                    case 4: case 5: p.both([&](List* l) { return list_remove_at(l, at); }); break;
                    case 6: p.both([&](List* l) { return list_set_cursor(l, at); }); break;
                    case 7: p.both([&](List* l) { return list_next(l) != nullptr ? 1 : 0; }); break;
                    case 8: p.both([&](List* l) { return list_remove_current(l); }); break;
                    case 9: p.both([&](List* l) { return list_set_at(l, at, &v); }); break;
                    case 10: p.both([&](List* l) { return list_compact(l); }); break;
                    default: p.both([&](List* l) { return list_reserve(l, n + at); }); break;
                }
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

}  // namespace
