// The word tricks of bytes.h against the plain loops they stand for: every byte value at every
// place of a word, texts of every length up to a few words with the sought bytes at every place,
// and random texts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "framework/base/bytes.h"

namespace {

std::size_t plain_find_below(const char* p, std::size_t n, unsigned bound) {
    std::size_t i = 0;
    while (i < n && static_cast<unsigned char>(p[i]) >= bound) ++i;
    return i;
}

std::size_t plain_copy_line_text(char* to, const char* from, std::size_t max) {
    std::size_t n = 0;
    for (; n < max && from[n] != '\0'; ++n) to[n] = from[n] == '\r' || from[n] == '\n' ? ' ' : from[n];
    return n;
}

unsigned char plain_lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
unsigned char plain_upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// A word of eight copies of the filler with the byte at the place.
std::uint64_t word_with(unsigned char filler, unsigned char byte, int place) {
    std::uint64_t word = bytes::kOnes * filler;
    word &= ~(std::uint64_t{0xFF} << (8 * place));
    return word | std::uint64_t{byte} << (8 * place);
}

TEST(Bytes, CaseFoldsOfEveryByteAtEveryPlace) {
    for (int c = 0; c < 256; ++c)
        for (int place = 0; place < 8; ++place)
            for (const int filler : {0x61, 0x5A, 0x40, 0x5B, 0xC9, 0x00}) {  // a Z @ [ and two others
                const std::uint64_t word = word_with(static_cast<unsigned char>(filler), static_cast<unsigned char>(c), place);
                const std::uint64_t lower = bytes::lower_ascii(word), upper = bytes::upper_ascii(word);
                for (int k = 0; k < 8; ++k) {
                    const auto byte = static_cast<unsigned char>(word >> (8 * k));
                    ASSERT_EQ(static_cast<unsigned char>(lower >> (8 * k)), plain_lower(byte)) << c << " at " << place;
                    ASSERT_EQ(static_cast<unsigned char>(upper >> (8 * k)), plain_upper(byte)) << c << " at " << place;
                }
            }
}

// The lowest mark names the first byte below the bound (or equal to the byte), whatever follows.
TEST(Bytes, FirstMarkedByteOfAWord) {
    for (const unsigned bound : {1u, 14u, 33u, 128u})
        for (int c = 0; c < 256; ++c)
            for (int place = 0; place < 8; ++place)
                for (const int filler : {0x7F, 0xFF, 0x00, 0x0D}) {
                    const std::uint64_t word = word_with(static_cast<unsigned char>(filler), static_cast<unsigned char>(c), place);
                    char text[8];
                    bytes::store_word(text, word);
                    const std::size_t plain = plain_find_below(text, 8, bound);
                    const std::uint64_t marks = bytes::bytes_below(word, bound);
                    ASSERT_EQ(marks == 0, plain == 8) << bound << " " << c << " at " << place;
                    if (marks != 0) {
                        ASSERT_EQ(bytes::first_marked(marks), plain) << bound << " " << c << " at " << place;
                    }
                    const std::uint64_t equal = bytes::bytes_equal(word, static_cast<unsigned char>(c));
                    ASSERT_NE(equal, 0u);
                    std::size_t first = 0;
                    while (static_cast<unsigned char>(text[first]) != c) ++first;
                    ASSERT_EQ(bytes::first_marked(equal), first) << c << " at " << place;
                }
}

// Texts of 0 to 40 bytes with a byte below the bound at each place (or none), searched from the
// start of a larger buffer so that a read past the text would show under the sanitizer.
TEST(Bytes, FindBelowAndCopyLineTextAgainstTheirLoops) {
    std::mt19937 random(7);
    for (std::size_t n = 0; n <= 40; ++n)
        for (std::size_t at = 0; at <= n; ++at)
            for (const char sought : {'\0', '\r', '\n', '\x01', '\x0D'}) {
                std::vector<char> text(n + 1, 'x');
                for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(' ' + random() % 95);
                if (at < n) text[at] = sought;
                text[n] = '\0';
                for (const unsigned bound : {1u, 14u}) {
                    ASSERT_EQ(bytes::find_below(text.data(), n, bound), plain_find_below(text.data(), n, bound))
                        << n << " " << at << " " << int(sought);
                }
                // The field holds n + 1 bytes: the text and its zero.
                std::vector<char> fast(n + 1, '#'), plain(n + 1, '#');
                const std::size_t copied = bytes::copy_line_text(fast.data(), text.data(), n);
                ASSERT_EQ(copied, plain_copy_line_text(plain.data(), text.data(), n)) << n << " " << at;
                ASSERT_EQ(std::string(fast.data(), copied), std::string(plain.data(), copied)) << n << " " << at;
            }
}

TEST(Bytes, RandomTexts) {
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t n = random() % 64;
        std::vector<char> text(n + 1);
        for (char& c : text) c = static_cast<char>(random() % 4 == 0 ? random() % 16 : random() % 256);
        text[n] = '\0';  // a field of the model ends with its zero
        const unsigned bound = 1 + random() % 128;
        ASSERT_EQ(bytes::find_below(text.data(), n, bound), plain_find_below(text.data(), n, bound));
        std::vector<char> fast(n + 1), plain(n + 1);
        const std::size_t copied = bytes::copy_line_text(fast.data(), text.data(), n);
        ASSERT_EQ(copied, plain_copy_line_text(plain.data(), text.data(), n));
        ASSERT_EQ(std::string(fast.data(), copied), std::string(plain.data(), copied));
    }
}

// A prefetch is a hint only: the bytes it names, and every other, are as they were, whatever the
// range (empty, shorter than a cache line, ending at the buffer's last byte).
TEST(Bytes, PrefetchChangesNothing) {
    std::vector<unsigned char> buffer(300);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<unsigned char>(i * 7);
    const std::vector<unsigned char> before = buffer;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, buffer.size()}) {
        bytes::prefetch_range(buffer.data() + buffer.size() - size, size);
        bytes::prefetch(buffer.data(), size % 2 == 0);
    }
    EXPECT_EQ(buffer, before);
}

}  // namespace
