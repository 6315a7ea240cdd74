// Global texts, blank-aware comparison and the text iterator.
#include "framework/base/gtext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/base/mem.h"
#include "platform/kernel/kernel.h"

namespace {

struct Piece {
    std::string text;
    int line_ended;
    bool operator==(const Piece&) const = default;
};

std::vector<std::string> all_lines(const char* text) {
    std::vector<std::string> lines;
    textiter_set(text);
    int len = -1;
    while (const char* p = textiter_next_line(&len)) lines.emplace_back(p, static_cast<std::size_t>(len));
    EXPECT_EQ(textiter_get(), nullptr);
    return lines;
}

std::vector<Piece> all_words(const char* text) {
    std::vector<Piece> words;
    textiter_set(text);
    int len = -1, ended = -1;
    while (const char* p = textiter_next_word(&len, &ended))
        words.push_back({std::string(p, static_cast<std::size_t>(len)), ended});
    EXPECT_EQ(ended, 0);
    return words;
}

TEST(TextIterator, Lines) {
    EXPECT_EQ(all_lines("a\r\nb\rc\n\n"), (std::vector<std::string>{"a", "b", "c", ""}));
    EXPECT_EQ(all_lines("x\n\ry"), (std::vector<std::string>{"x", "", "y"}));  // LF CR: two ends
    EXPECT_TRUE(all_lines("").empty());
    EXPECT_EQ(textiter_set(nullptr), 0);
    EXPECT_EQ(textiter_next_line(nullptr), nullptr);

    EXPECT_EQ(text_line_count("a\r\nb"), 2);
    EXPECT_EQ(text_line_count("a\r\n"), 1);
    EXPECT_EQ(text_line_count(""), 1);
    EXPECT_EQ(text_line_count(nullptr), 1);
}

TEST(TextIterator, Words) {
    EXPECT_EQ(all_words("Hello, world\r\nnext"),
              (std::vector<Piece>{{"Hello,", 0}, {" ", 0}, {"world", 1}, {"next", 0}}));
    // A blank ends its word; the LF after it comes as an empty piece that ends the line.
    EXPECT_EQ(all_words("a \nb"), (std::vector<Piece>{{"a ", 0}, {"", 1}, {"b", 0}}));
    // $ and / do not break words; the other punctuation does.
    EXPECT_EQ(all_words("$a/b{c}d"), (std::vector<Piece>{{"$a/b{", 0}, {"c}", 0}, {"d", 0}}));
}

TEST(TextIterator, CountKeepsThePositionAndTheStackHolds16) {
    const char* text = "one two";
    textiter_set(text);
    int len;
    textiter_next_word(&len, nullptr);
    EXPECT_EQ(text_line_count("x\ny\nz"), 3);
    EXPECT_EQ(textiter_get(), text + 4);

    const char* texts[17];
    std::string storage(17, 'a');
    for (int i = 0; i < 17; ++i) {
        texts[i] = storage.c_str() + i;
        textiter_set(texts[i]);
        textiter_push();  // the 17th is ignored
    }
    textiter_set(nullptr);
    textiter_pop();
    EXPECT_EQ(textiter_get(), texts[15]);
    for (int i = 0; i < 15; ++i) textiter_pop();
    EXPECT_EQ(textiter_get(), texts[0]);
    textiter_pop();  // nothing saved: nothing changes
    EXPECT_EQ(textiter_get(), texts[0]);
}

TEST(BlankAware, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        bool case_sensitive;
        int equal;
    };
    const Case cases[] = {
        {nullptr, " \t", true, 1},
        {"\r\n\x1a", "", true, 1},
        {"abc", "ABC", false, 1},
        {"abc", "ABC", true, 0},
        {nullptr, "x", false, 0},
        {"x ", "x", true, 0},
        {"caf\xE9", "CAF\xC9", false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str_equal_blank_aware(c.a, c.b, c.case_sensitive), c.equal)
            << (c.a ? c.a : "null") << " / " << c.b;
    EXPECT_EQ(str_is_blank(" \t\r\n\x1a"), 1);
    EXPECT_EQ(str_is_blank(" . "), 0);

    HGLOBAL a = gtext_from_str("Same");
    HGLOBAL b = gtext_from_str("same");
    EXPECT_EQ(gtext_equal_blank_aware(a, b, false), 1);
    EXPECT_EQ(gtext_equal_blank_aware(a, b, true), 0);
    HGLOBAL blank = gtext_from_str("  ");
    EXPECT_EQ(gtext_equal_blank_aware(0, blank, true), 1);
    gmem_free(blank);
    gmem_free(a);
    gmem_free(b);
}

TEST(GlobalTexts, Copies) {
    EXPECT_EQ(gtext_from_str(nullptr), 0u);
    EXPECT_EQ(gmem_dup(0), 0u);
    EXPECT_EQ(gtext_dup_locked(nullptr), nullptr);

    char* locked = gtext_dup_locked("locked copy");
    ASSERT_NE(locked, nullptr);
    EXPECT_STREQ(locked, "locked copy");
    HGLOBAL h = GlobalHandle(locked);
    ASSERT_NE(h, 0u);
    GlobalUnlock(h);

    // gmem_dup copies the whole block, bytes after the terminator included.
    HGLOBAL src = gmem_alloc(32);
    char* p = static_cast<char*>(GlobalLock(src));
    std::memcpy(p, "ab\0cd", 5);
    p[31] = 'z';
    GlobalUnlock(src);
    HGLOBAL copy = gmem_dup(src);
    ASSERT_NE(copy, 0u);
    ASSERT_EQ(GlobalSize(copy), 32u);
    const char* q = static_cast<const char*>(GlobalLock(copy));
    EXPECT_EQ(std::memcmp(q, "ab\0cd", 5), 0);
    EXPECT_EQ(q[31], 'z');
    GlobalUnlock(copy);
    gmem_free(copy);
    gmem_free(src);
    gmem_free(h);
}

}  // namespace
