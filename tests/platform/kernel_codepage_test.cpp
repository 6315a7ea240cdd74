#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

// ANSI codes that code page 850 also has: all but 0x80-0x9F, of which only 0x83 (f hook) is there.
bool ansi_has_oem_counterpart(int c) { return c < 0x80 || c >= 0xA0 || c == 0x83; }

TEST(CodePages, AnsiOemRoundTripOfEveryCharacterBothHave) {
    std::set<int> oem_used;
    for (int c = 1; c < 256; ++c) {
        if (!ansi_has_oem_counterpart(c)) continue;
        char text[2] = {static_cast<char>(c), 0};
        char oem[2], back[2];
        ASSERT_TRUE(AnsiToOem(text, oem));
        ASSERT_TRUE(OemToAnsi(oem, back));
        EXPECT_EQ(static_cast<unsigned char>(back[0]), c) << "ANSI code " << c;
        oem_used.insert(static_cast<unsigned char>(oem[0]));
    }
    EXPECT_EQ(oem_used.size(), 255u - 31u) << "distinct OEM codes for distinct characters";

    // The same from the OEM side: every OEM code reached above comes back to itself.
    for (int o : oem_used) {
        char c = static_cast<char>(o);
        EXPECT_EQ(static_cast<unsigned char>(ansi_to_oem_char(oem_to_ansi_char(c))), o) << "OEM code " << o;
    }
}

TEST(CodePages, KnownPairsAndReplacements) {
    struct Pair {
        unsigned char ansi, oem;
    };
    const Pair both_ways[] = {
        {0xC7, 0x80}, {0xFC, 0x81}, {0xE9, 0x82}, {0xE0, 0x85}, {0xC9, 0x90}, {0xA3, 0x9C}, {0x83, 0x9F},
        {0xD1, 0xA5}, {0xC0, 0xB7}, {0xDF, 0xE1}, {0xB5, 0xE6}, {0xAD, 0xF0}, {0xA0, 0xFF}, {'A', 'A'},
    };
    for (const Pair& p : both_ways) {
        EXPECT_EQ(static_cast<unsigned char>(ansi_to_oem_char(static_cast<char>(p.ansi))), p.oem) << int(p.ansi);
        EXPECT_EQ(static_cast<unsigned char>(oem_to_ansi_char(static_cast<char>(p.oem))), p.ansi) << int(p.oem);
    }
    const Pair ansi_only[] = {{0x92, '\''}, {0x93, '"'}, {0x96, '-'}, {0x8A, 'S'}, {0x80, 'E'}, {0x81, '?'}};
    for (const Pair& p : ansi_only)
        EXPECT_EQ(static_cast<unsigned char>(ansi_to_oem_char(static_cast<char>(p.ansi))), p.oem) << int(p.ansi);
    const Pair oem_only[] = {{'-', 0xC4}, {'|', 0xB3}, {'+', 0xC5}, {'+', 0xDA}, {'#', 0xB1}, {'i', 0xD5}};
    for (const Pair& p : oem_only)
        EXPECT_EQ(static_cast<unsigned char>(oem_to_ansi_char(static_cast<char>(p.oem))), p.ansi) << int(p.oem);

    char text[] = "Mod\xE8le \x93x\x94";
    char buffer[16] = {};
    AnsiToOemBuff(text, buffer, 4);  // exactly the length given, nothing terminated
    EXPECT_EQ(std::string(buffer, 5), std::string("Mod\x8A\0", 5));
    AnsiToOem(text, text);           // in place
    EXPECT_STREQ(text, "Mod\x8Ale \"x\"");
}

// Buffers are converted in runs of codes below 0x80: a code of 0x80 or above at any place of a run,
// and the bytes after the last whole run, are still converted, in place too, and into another
// buffer.
TEST(CodePages, BufferConversionAtEveryPlaceOfARun) {
    const unsigned char* table = platform_oem_to_ansi_table();
    for (int c = 0; c < 256; ++c) EXPECT_EQ(static_cast<char>(table[c]), oem_to_ansi_char(static_cast<char>(c))) << c;
    for (std::size_t length : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 32u, 33u, 47u}) {
        for (std::size_t high = 0; high <= length; ++high) {  // high == length: all below 0x80
            std::string oem(length, 'a');
            for (std::size_t i = 0; i < length; ++i) oem[i] = static_cast<char>('a' + i % 26);
            if (high < length) oem[high] = static_cast<char>(0x82);  // e acute
            std::string expected = oem;
            for (char& ch : expected) ch = oem_to_ansi_char(ch);
            std::string out(length + 1, 'Z');
            ASSERT_TRUE(OemToAnsiBuff(oem.data(), out.data(), static_cast<DWORD>(length)));
            EXPECT_EQ(out.substr(0, length), expected) << length << " " << high;
            EXPECT_EQ(out[length], 'Z') << "nothing written past the length";
            std::string ansi = expected;
            std::string copy(length + 1, 'Z');
            codepage_convert(platform_ansi_to_oem_table(), ansi.data(), copy.data(), length);
            EXPECT_EQ(copy.substr(0, length), oem) << length << " " << high;
            EXPECT_EQ(copy[length], 'Z') << "nothing written past the length";
            ASSERT_TRUE(AnsiToOemBuff(ansi.data(), ansi.data(), static_cast<DWORD>(length)));  // in place
            EXPECT_EQ(ansi, oem) << length << " " << high;
        }
    }
}

// The conversion of runs of eight codes against the plain loop over the codes, through both
// tables: every code at every place of a run and of the bytes after the last whole run, among
// codes below 0x80 and among random ones, in place and into another buffer.
TEST(CodePages, BufferConversionIsTheTableLookUpOfEveryCode) {
    const unsigned char* const tables[] = {platform_oem_to_ansi_table(), platform_ansi_to_oem_table()};
    const auto plain = [](const unsigned char* table, std::string text) {
        for (char& c : text) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
        return text;
    };
    std::uint32_t state = 12345;  // a fixed sequence, so that a failure repeats
    const auto next_code = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<char>(state >> 24);
    };
    for (const unsigned char* table : tables) {
        for (const std::size_t length : {1u, 7u, 8u, 9u, 16u, 19u}) {
            for (const bool random_rest : {false, true}) {
                for (std::size_t at = 0; at < length; ++at) {
                    for (int code = 0; code < 256; ++code) {
                        std::string text(length, 'k');
                        if (random_rest)
                            for (char& c : text) c = next_code();
                        text[at] = static_cast<char>(code);
                        const std::string expected = plain(table, text);
                        std::string copy(length + 1, 'Z');
                        codepage_convert(table, text.data(), copy.data(), length);
                        ASSERT_EQ(copy.substr(0, length), expected) << length << " " << at << " " << code;
                        ASSERT_EQ(copy[length], 'Z') << "nothing written past the length";
                        codepage_convert(table, text.data(), text.data(), length);
                        ASSERT_EQ(text, expected) << length << " " << at << " " << code << " in place";
                    }
                }
            }
        }
    }
}

TEST(CharacterRules, UpperAndLowerCase) {
    struct Case {
        unsigned char lower, upper;
    };
    const Case pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE9, 0xC9}, {0xE0, 0xC0}, {0xFE, 0xDE},
                          {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}};
    for (const Case& c : pairs) {
        EXPECT_EQ(static_cast<unsigned char>(char_upper(static_cast<char>(c.lower))), c.upper) << int(c.lower);
        EXPECT_EQ(static_cast<unsigned char>(char_lower(static_cast<char>(c.upper))), c.lower) << int(c.upper);
        EXPECT_TRUE(IsCharLowerA(static_cast<char>(c.lower)));
        EXPECT_TRUE(IsCharUpperA(static_cast<char>(c.upper)));
        EXPECT_TRUE(IsCharAlphaA(static_cast<char>(c.lower)));
    }
    for (int c : {0xDF, 0xB5, 0xF7, 0xD7, 0x83, 0xAA, int('1'), int('_')}) {
        EXPECT_EQ(static_cast<unsigned char>(char_upper(static_cast<char>(c))), c) << int(c);
        EXPECT_EQ(static_cast<unsigned char>(char_lower(static_cast<char>(c))), c) << int(c);
    }
    EXPECT_FALSE(IsCharAlphaA('\xF7'));
    EXPECT_FALSE(IsCharAlphaA('\xD7'));
    EXPECT_FALSE(IsCharAlphaA('5'));
    EXPECT_TRUE(IsCharAlphaNumericA('5'));
    EXPECT_FALSE(IsCharAlphaNumericA('-'));

    char text[] = "\xE9t\xE9 \xFF\x9C!";
    EXPECT_EQ(CharUpperA(text), text);
    EXPECT_STREQ(text, "\xC9T\xC9 \x9F\x8C!");
    CharLowerBuffA(text, 2);
    EXPECT_STREQ(text, "\xE9t\xC9 \x9F\x8C!");
    // A "pointer" with a zero high word is one character.
    auto single = reinterpret_cast<std::uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(std::uintptr_t{0xE7})));
    EXPECT_EQ(single, 0xC7u);
}

TEST(CharacterRules, TextCopiesAndComparisons) {
    char buffer[8];
    EXPECT_STREQ(lstrcpynA(buffer, "abcdefghij", 5), "abcd");
    EXPECT_STREQ(lstrcpynA(buffer, "ab", 5), "ab");
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("abc"), 3);

    struct Order {
        const char* a;
        const char* b;
        int cmp, cmpi;
    };
    const Order orders[] = {
        {"abc", "ABC", -1, 0},           // lower case first; equal without case
        {"a", "B", -1, -1},              // letters before case
        {"\xE9t\xE9", "ete", 1, 1},      // accents after plain letters
        {"\xE9t\xE9", "ETF", -1, -1},    // but letters decide first
        {"\xC9T\xC9", "\xE9t\xE9", 1, 0},
        {"ab", "abc", -1, -1},
        {"1", "a", -1, -1},              // digits before letters
        {"_x", "a", -1, -1},             // punctuation before letters
        {"", "", 0, 0},
    };
    for (const Order& o : orders) {
        EXPECT_EQ(lstrcmpA(o.a, o.b), o.cmp) << o.a << " / " << o.b;
        EXPECT_EQ(lstrcmpA(o.b, o.a), -o.cmp) << o.b << " / " << o.a;
        EXPECT_EQ(lstrcmpiA(o.a, o.b), o.cmpi) << o.a << " / " << o.b;
    }
}

TEST(CodePages, Utf8AtTheBoundary) {
    EXPECT_EQ(cp1252_to_utf8("Mod\xE8le \x80"), "Mod\xC3\xA8le \xE2\x82\xAC");
    EXPECT_EQ(utf8_to_cp1252("Mod\xC3\xA8le \xE2\x82\xAC"), "Mod\xE8le \x80");
    EXPECT_EQ(utf8_to_cp1252("\xE4\xB8\xAD|\xC3|\xFF"), "?|?|?");  // no ANSI code; cut; invalid
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

}  // namespace
