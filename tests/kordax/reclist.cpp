// Record lists, the cursor stack, the model description and little-endian decoding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kordax/desc.h"
#include "kordax/memory.h"
#include "kordax/reclist.h"

using namespace kordax;

namespace {

ScanItem item(const char* name, std::int16_t kind) {
  ScanItem it{};
  it.kind = kind;
  std::strcpy(it.name, name);
  return it;
}

TEST(KordaxRecList, EmptyListAndEndOfList) {
  RecList list;
  ASSERT_EQ(reclist_create(&list, sizeof(int), 4, 4), 1);
  EXPECT_EQ(reclist_next(&list), nullptr);
  EXPECT_EQ(list.cursor, -1);
  const int values[] = {7, 8};
  for (int v : values) reclist_append(&list, &v);
  EXPECT_EQ(*static_cast<int*>(reclist_next(&list)), 7);
  EXPECT_EQ(*static_cast<int*>(reclist_next(&list)), 8);
  EXPECT_EQ(reclist_next(&list), nullptr);
  EXPECT_EQ(reclist_next(&list), nullptr);  // stays at the end
  EXPECT_EQ(*static_cast<int*>(reclist_prev(&list)), 7);
  EXPECT_EQ(reclist_prev(&list), nullptr);
  reclist_destroy(&list);
  reclist_destroy(&list);  // harmless twice
  EXPECT_EQ(reclist_next(&list), nullptr);
}

TEST(KordaxRecList, GrowingKeepsRecordsInPlace) {
  RecList list;
  ASSERT_EQ(reclist_create(&list, sizeof(ScanItem), 100, 100), 1);
  RecListGuard guard(list);
  std::vector<ScanItem*> stored;
  for (int i = 0; i < 1000; ++i) {
    ScanItem it = item(std::to_string(i).c_str(), kKindColumn);
    stored.push_back(static_cast<ScanItem*>(reclist_append(&list, &it)));
    if (i == 100) {
      EXPECT_EQ(list.capacity, 200u);  // the 101st record added a second block
    }
  }
  for (int i = 0; i < 1000; ++i) {
    EXPECT_STREQ(stored[i]->name, std::to_string(i).c_str());
    EXPECT_EQ(reclist_at(&list, i), stored[i]);
  }
}

TEST(KordaxRecList, DefaultsForZeroCounts) {
  RecList list;
  EXPECT_EQ(reclist_create(nullptr, 4, 1, 1), 0);
  EXPECT_EQ(reclist_create(&list, 0, 1, 1), 0);
  ASSERT_EQ(reclist_create(&list, 4, 0, 0), 1);
  EXPECT_EQ(list.capacity, 10u);
  EXPECT_EQ(list.growth, 10u);
  EXPECT_EQ(reclist_append(&list, nullptr), nullptr);
  reclist_destroy(&list);
}

TEST(KordaxRecList, FindNextByNameAndKind) {
  RecList list;
  ASSERT_EQ(reclist_create(&list, sizeof(ScanItem), 10, 10), 1);
  RecListGuard guard(list);
  for (const ScanItem& it : {item("CUST", kKindTable), item("NAME", kKindColumn),
                             item("name", kKindColumn), item("NAME", kKindIndex)})
    reclist_append(&list, &it);
  reclist_rewind(&list);
  ScanItem* found = reclist_find_next(&list, "NAME", 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, kKindColumn);
  found = reclist_find_next(&list, "NAME", 0);  // the lower-case name is not found
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, kKindIndex);
  reclist_rewind(&list);
  EXPECT_EQ(reclist_find_next(&list, "NAME", kKindIndex)->kind, kKindIndex);
  reclist_rewind(&list);
  EXPECT_EQ(reclist_find_next(&list, "", 0), nullptr);
  EXPECT_EQ(reclist_find_next(&list, nullptr, 0), nullptr);
  EXPECT_EQ(reclist_find_next(&list, "Cust", kKindTable), nullptr);
}

TEST(KordaxRecList, CursorStackNestsAndRefusesOverflow) {
  reclist_reset_cursor_stack();
  RecList list;
  ASSERT_EQ(reclist_create(&list, sizeof(int), 10, 10), 1);
  RecListGuard guard(list);
  list.cursor = 5;
  reclist_pop_cursor(&list);  // empty stack: unchanged
  EXPECT_EQ(list.cursor, 5);

  for (int i = 0; i < 25; ++i) {
    list.cursor = i;
    reclist_push_cursor(&list);
  }
  EXPECT_EQ(reclist_cursor_depth(), 20);
  list.cursor = 99;
  for (int i = 0; i < 5; ++i) reclist_pop_cursor(&list);  // pops of the refused pushes
  EXPECT_EQ(list.cursor, 99);
  for (int i = 19; i >= 0; --i) {
    reclist_pop_cursor(&list);
    EXPECT_EQ(list.cursor, i);
  }
  EXPECT_EQ(reclist_cursor_depth(), 0);
}

TEST(KordaxDescription, LinesJoinedByLineFeeds) {
  desc_release();
  EXPECT_EQ(desc_text(), nullptr);
  desc_append_text("a");
  EXPECT_EQ(desc_capacity(), 1024u);
  desc_append_text("b");
  EXPECT_STREQ(desc_text(), "a\nb");
  desc_append_text("\n      linked to table 'T'");
  EXPECT_STREQ(desc_text(), "a\nb\n\n      linked to table 'T'");

  // Long descriptions keep every line (no 32 KB limit).
  desc_release();
  std::string expected;
  const std::string line(300, 'x');
  for (int i = 0; i < 500; ++i) {
    desc_append_text(line.c_str());
    expected += (i ? "\n" : "") + line;
  }
  EXPECT_EQ(desc_text(), expected);
  EXPECT_EQ(desc_capacity() % 1024, 0u);
  desc_release();
}

TEST(KordaxBytes, LittleEndian) {
  const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x84};
  EXPECT_EQ(le_bytes_to_uint(bytes, 1), 0x01u);
  EXPECT_EQ(le_bytes_to_uint(bytes, 2), 0x0201u);
  EXPECT_EQ(le_bytes_to_uint(bytes, 4), 0x84030201u);
}

}  // namespace

namespace {

TEST(KordaxMemoryDeathTest, ExhaustionEndsTheRunWithItsMessage) {
  EXPECT_EXIT(kordax::halt_with_message(kordax::kAllocMessage), ::testing::ExitedWithCode(1),
              "Memory allocation error - program halted!");
  EXPECT_EQ(kordax::farmem_alloc_zeroed(0), nullptr);
  EXPECT_EQ(kordax::farmem_realloc(nullptr, 10), nullptr);
  auto* block = static_cast<unsigned char*>(kordax::farmem_alloc_zeroed(64));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
  kordax::farmem_free(block);
}

}  // namespace
