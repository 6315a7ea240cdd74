// Text routines: copies, compares, folding, trimming, tokens, growing texts, hexadecimal.
#include "framework/base/str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/base/mem.h"
#include "platform/kernel/kernel.h"

namespace {

// A writable buffer holding a text, with room to spare and a guard pattern after it.
struct Buf {
    char data[64];
    explicit Buf(const char* text) {
        std::memset(data, '#', sizeof data);
        std::strcpy(data, text);
    }
    operator char*() { return data; }
    std::string str() const { return data; }
};

TEST(StrCopy, CopyNCountsAndCuts) {
    struct Case {
        const char* src;
        int n;
        int result;
        const char* copied;  // the characters written (no terminator when cut)
        bool terminated;
    };
    const Case cases[] = {
        {"abcdef", 3, 3, "abc", false},
        {"abcdef", 10, 6, "abcdef", true},
        {"abc", 3, 3, "abc", false},  // exactly n: the terminator does not fit
        {"", 5, 0, "", true},
        {"abc", 0, 0, "", false},
    };
    for (const Case& c : cases) {
        Buf dst("");
        std::memset(dst.data, '#', sizeof dst.data);
        EXPECT_EQ(str_copy_n(dst, c.src, c.n), c.result) << c.src << " n=" << c.n;
        const std::size_t len = std::strlen(c.copied);
        EXPECT_EQ(std::string(dst.data, len), c.copied);
        EXPECT_EQ(dst.data[len], c.terminated ? '\0' : '#') << c.src << " n=" << c.n;
    }
    Buf dst("x");
    EXPECT_EQ(str_copy_n(nullptr, "abc", 7), 7);
    EXPECT_EQ(str_copy_n(dst, nullptr, 7), 7);
    EXPECT_EQ(str_copy_count(dst, nullptr, 7), 0);
    EXPECT_EQ(str_copy_count(dst, "ab", 7), 2);
    EXPECT_EQ(dst.str(), "ab");
}

TEST(StrCopy, AppendAndNullSafety) {
    Buf b("ab");
    EXPECT_EQ(str_append(b, "cd"), b.data);
    EXPECT_EQ(b.str(), "abcd");
    str_append_n(b, "efgh", 2);  // cut: not terminated by the routine
    EXPECT_EQ(std::string(b.data, 6), "abcdef");
    EXPECT_EQ(b.data[6], '#');
    Buf c("ab");
    str_append_n(c, "xy", 5);
    EXPECT_EQ(c.str(), "abxy");
    EXPECT_EQ(str_copy(nullptr, "x"), nullptr);
    EXPECT_EQ(str_copy(c, nullptr), c.data);
    EXPECT_EQ(c.str(), "abxy");
    EXPECT_EQ(str_append(nullptr, "x"), nullptr);
    EXPECT_EQ(str_length(nullptr), 0);
    EXPECT_EQ(str_length("abc"), 3);
}

TEST(StrCompare, Table) {
    EXPECT_EQ(str_compare("abc", "abc"), 0);
    EXPECT_EQ(str_compare("abc", "abd"), 'c' - 'd');
    EXPECT_EQ(str_compare("ab", "abc"), -'c');
    // Characters are signed 8-bit values: an accented letter sorts before ASCII.
    EXPECT_LT(str_compare("\xE9", "e"), 0);
    EXPECT_EQ(str_compare(nullptr, "x"), -1);
    EXPECT_EQ(str_compare("x", nullptr), -1);

    EXPECT_EQ(str_compare_nocase("Name", "nAME"), 0);
    EXPECT_NE(str_compare_nocase("\xC9", "\xE9"), 0);  // accented letters compare as they are
    EXPECT_EQ(str_compare_n("abc", "abd", 2), 0);
    EXPECT_NE(str_compare_n("abc", "abd", 3), 0);
    EXPECT_EQ(str_compare_n("ab", "ab", 10), 0);
    EXPECT_EQ(str_compare_n_nocase("Name", "NAME", 4), 0);
    EXPECT_EQ(str_compare_n_nocase("NameX", "NAMEY", 4), 0);
    EXPECT_EQ(str_compare_n_nocase(nullptr, "x", 3), -1);
}

TEST(StrCompare, NoCaseOrderIgnoresCase) {
    // The sign follows the case-insensitive order, so sorting with it is consistent.
    EXPECT_LT(str_compare_nocase("apple", "Banana"), 0);
    EXPECT_GT(str_compare_nocase("Banana", "apple"), 0);
    EXPECT_LT(str_compare_n_nocase("apple", "BANANA", 3), 0);
    EXPECT_GT(str_compare_n_nocase("Cherry", "banana", 3), 0);
}

TEST(StrCase, FoldTableAndCase) {
    Buf a("\xC9v\xE9nement \xD1 \xE6");  // "Événement Ñ æ"
    EXPECT_EQ(std::string(str_fold_accents(a)), "Evenement N _");
    // Every code of the table, in order 192..255.
    char all[65];
    for (int i = 0; i < 64; ++i) all[i] = static_cast<char>(192 + i);
    all[64] = '\0';
    str_fold_accents(all);
    EXPECT_STREQ(all, "AAAAAA_CEEEEIIIIDNOOOOO__UUUUY__aaaaaa_ceeeeiiii_nooooo__uuuuy_y");
    Buf below("\x80\x9A\xBF!");
    EXPECT_EQ(std::string(str_fold_accents(below)), "\x80\x9A\xBF!");

    Buf b("\xE9te");
    EXPECT_EQ(std::string(str_upper_folded(b)), "ETE");
    Buf c("\xC9T\xC9 Ab");
    EXPECT_EQ(std::string(str_lower(c)), "\xE9t\xE9 ab");  // accents kept
    EXPECT_EQ(str_upper_folded(nullptr), nullptr);
    EXPECT_EQ(str_lower(nullptr), nullptr);
}

TEST(StrTests, IsYes) {
    struct Case {
        const char* text;
        int yes;
        const char* after;
    };
    const Case cases[] = {
        {"yes", 1, "YES"}, {"Y\xE9s", 1, "YES"}, {"yes ", 0, "YES "}, {"ye", 0, "YE"}, {"no", 0, "NO"}, {"", 0, ""},
    };
    for (const Case& c : cases) {
        Buf b(c.text);
        EXPECT_EQ(str_is_yes(b), c.yes) << c.text;
        EXPECT_EQ(b.str(), c.after);
    }
    EXPECT_EQ(str_is_yes(nullptr), 0);
}

TEST(StrTests, IsNumber) {
    struct Case {
        const char* text;
        int number;
        const char* after;
    };
    const Case cases[] = {
        {"  -12 ", 1, "-12"}, {"+7", 1, "+7"}, {"0042", 1, "0042"}, {"-", 0, "-"}, {"12a", 0, "12a"},
        {"", 0, ""},          {"1 2", 0, "1 2"}, {"1.5", 0, "1.5"},   {"3,0", 0, "3,0"},
    };
    for (const Case& c : cases) {
        Buf b(c.text);
        EXPECT_EQ(str_is_number(b), c.number) << '"' << c.text << '"';
        EXPECT_EQ(b.str(), c.after);
    }
    EXPECT_EQ(str_is_number(nullptr), 0);
}

TEST(StrRewrite, TrimAndNormalize) {
    struct Case {
        char* (*fn)(char*);
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {str_trim_left, " \t\r\nab ", "ab "},
        {str_trim_right, " ab \t\r\n", " ab"},
        {str_trim, "\t ab c \n", "ab c"},
        {str_trim, " \t ", ""},
        {str_normalize_spaces, " a \t\tb \r\n c ", "a b c"},
        {str_normalize_spaces, "a\r\nb", "a b"},
    };
    for (const Case& c : cases) {
        Buf b(c.in);
        EXPECT_EQ(std::string(c.fn(b)), c.out);
        EXPECT_EQ(c.fn(nullptr), nullptr);
    }
    Buf cut("abcdef");
    EXPECT_EQ(std::string(str_cut(cut, 3)), "abc");
    EXPECT_EQ(std::string(str_cut(cut, 10)), "abc");
    Buf rep("a.b,c;d");
    EXPECT_EQ(std::string(str_replace_chars(rep, ".,", '_')), "a_b_c;d");
}

TEST(StrRewrite, PadPrepend) {
    Buf a("ab");
    EXPECT_EQ(std::string(str_pad(a, '.', -1, 5)), "ab...");
    Buf b("abcdef");
    EXPECT_EQ(std::string(str_pad(b, '.', 2, 4)), "ab..");
    Buf c("abcdef");
    EXPECT_EQ(std::string(str_pad(c, '.', 4, 2)), "abcd");  // start beyond the length: only cut

    Buf d("world");
    EXPECT_EQ(std::string(str_prepend(d, "hello ", 8)), "hello wo");
    Buf e("world");
    EXPECT_EQ(std::string(str_prepend(e, "", 3)), "wor");
    EXPECT_EQ(std::string(str_prepend(e, nullptr, 2)), "wo");

    // The joined text is limited to 255 characters, whatever the length asked for.
    std::string text(200, 'x');
    std::string big(300, '\0');
    std::strcpy(big.data(), text.c_str());
    const std::string prefix(100, 'p');
    str_prepend(big.data(), prefix.c_str(), 299);
    EXPECT_EQ(std::strlen(big.c_str()), 255u);
    EXPECT_EQ(std::string(big.c_str(), 100), prefix);
}

TEST(StrRewrite, UnquoteAndKeyValue) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"'x y'", "x y"}, {"\" a \"", "a"}, {"'x", "'x"}, {"'", "'"}, {" 'x' ", " 'x' "}, {"'x\" ", "'x\""},
    };
    for (const Case& c : cases) {
        Buf b(c.in);
        str_unquote(b);
        EXPECT_EQ(b.str(), c.out) << c.in;
    }

    Buf key("-"), value("-");
    EXPECT_EQ(str_split_key_value(key, value, " Key = a=b "), 1);
    EXPECT_EQ(key.str(), "Key");
    EXPECT_EQ(value.str(), "a=b");
    Buf k2("keep"), v2("keep");
    EXPECT_EQ(str_split_key_value(k2, v2, "no equals"), 0);
    EXPECT_EQ(k2.str(), "keep");
    EXPECT_EQ(v2.str(), "keep");
}

TEST(StrToken, ScanAndContinue) {
    Buf a("a,b");
    EXPECT_EQ(std::string(str_next_token(a, ",")), "a");
    EXPECT_EQ(std::string(str_next_token(nullptr, ",")), "b");
    EXPECT_EQ(str_next_token(nullptr, ","), nullptr);

    Buf b("a,,");
    EXPECT_EQ(std::string(str_next_token(b, ",")), "a");
    EXPECT_EQ(std::string(str_next_token(nullptr, ",")), "");  // only delimiters were left
    EXPECT_EQ(str_next_token(nullptr, ","), nullptr);

    Buf c("  one two\tthree ");
    std::string got;
    for (char* t = str_next_token(c, " \t"); t && *t; t = str_next_token(nullptr, " \t")) got += std::string(t) + "|";
    EXPECT_EQ(got, "one|two|three|");
}

TEST(StrGrow, AppendAlloc) {
    char* t = str_append_alloc(nullptr, "x", 1);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "\r\nx");
    t = str_append_alloc(t, "yz", 0);
    EXPECT_STREQ(t, "\r\nxyz");
    t = str_append_alloc(t, "w", 1);
    EXPECT_STREQ(t, "\r\nxyz\r\nw");
    EXPECT_GE(mem_size(t), 9u);
    EXPECT_EQ(str_append_alloc(t, nullptr, 1), t);
    EXPECT_EQ(mem_free(t), 1);

    // A text that is not a memory block cannot grow: it comes back unchanged.
    Buf stack("ab");
    EXPECT_EQ(str_append_alloc(stack, "cd", 0), stack.data);
    EXPECT_EQ(stack.str(), "ab");
}

TEST(StrGrow, GlobalText) {
    HGLOBAL h = gtext_append(0, "one", 0);
    ASSERT_NE(h, 0u);
    h = gtext_append(h, "two", 1);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(gtext_append(h, nullptr, 1), h);
    const char* p = static_cast<const char*>(GlobalLock(h));
    EXPECT_STREQ(p, "one\r\ntwo");
    GlobalUnlock(h);
    EXPECT_EQ(GlobalSize(h), 9u);
    gmem_free(h);
}

TEST(StrHex, RoundTrip) {
    const unsigned char bytes[] = {0x0A, 0xFF};
    char hex[8] = "zzzzzzz";
    EXPECT_EQ(str_bytes_to_hex(hex, bytes, 2), 4);
    EXPECT_STREQ(hex, "0aff");
    unsigned char back[4] = {};
    EXPECT_EQ(str_hex_to_bytes(back, "0aff", 4), 2);
    EXPECT_EQ(back[0], 0x0A);
    EXPECT_EQ(back[1], 0xFF);
    EXPECT_EQ(str_hex_to_bytes(back, "A0fF", 4), 2);
    EXPECT_EQ(back[0], 0xA0);
    EXPECT_EQ(back[1], 0xFF);
    EXPECT_EQ(str_bytes_to_hex(hex, nullptr, 2), 0);
    EXPECT_EQ(str_hex_to_bytes(nullptr, "00", 2), 0);
    // A length beyond the text stops at its end.
    unsigned char guard[4] = {1, 2, 3, 4};
    EXPECT_EQ(str_hex_to_bytes(guard, "10", 40), 1);
    EXPECT_EQ(guard[0], 0x10);
    EXPECT_EQ(guard[1], 2);
    // An odd number of digits: the last one is a pair of its own, and nothing after the
    // terminator is read (the text lies in a block of exactly its size).
    auto odd = std::make_unique<char[]>(4);
    std::memcpy(odd.get(), "abc", 4);
    EXPECT_EQ(str_hex_to_bytes(guard, odd.get(), 40), 2);
    EXPECT_EQ(guard[0], 0xAB);
    EXPECT_EQ(guard[1], 0x0C);
    EXPECT_EQ(guard[2], 3);
}

}  // namespace
