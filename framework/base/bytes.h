// Word tricks on the bytes of texts: eight bytes looked at as one 64-bit word. The only place for
// such code; each function states the plain loop over the bytes that it stands for, and
// tests/framework/base/bytes_test.cpp checks it against that loop.
//
// The texts are short (model codes, names, template names, pieces of lines), so the words are
// read with memcpy at any alignment and nothing is read outside the bytes a caller hands over.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bytes {

static_assert(std::endian::native == std::endian::little, "the first byte of a text is the lowest byte of its word");

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = kOnes * 0x80;

// The eight bytes at p as one word, and a word stored as eight bytes at p.
inline std::uint64_t load_word(const void* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}
inline void store_word(void* p, std::uint64_t word) { std::memcpy(p, &word, sizeof word); }

// Marks (the high bit of a byte) for the bytes of the word below the bound, 1 to 128: zero exactly
// when no byte is below it. The lowest mark is exactly the first such byte; a mark above it may
// be false (a borrow runs upwards only), so a caller goes by the lowest one.
constexpr std::uint64_t bytes_below(std::uint64_t word, unsigned bound) {
    return (word - kOnes * bound) & ~word & kHighs;
}
// The same for the bytes equal to c.
constexpr std::uint64_t bytes_equal(std::uint64_t word, unsigned char c) { return bytes_below(word ^ (kOnes * c), 1); }
// The place (0 to 7) of the byte of the lowest mark; marks must not be zero.
constexpr std::size_t first_marked(std::uint64_t marks) { return static_cast<std::size_t>(std::countr_zero(marks)) / 8; }

// Every ASCII capital of the word as its small letter, and the other way round; the other bytes,
// codes from 0x80 on too, as they are. Each byte's low seven bits plus a constant sets its high
// bit from a threshold on, with no carry into the next byte; 0x80 >> 2 is the 0x20 between a
// capital and its small letter.
constexpr std::uint64_t lower_ascii(std::uint64_t word) {
    const std::uint64_t low7 = word & ~kHighs;
    const std::uint64_t from_a = low7 + kOnes * (0x80 - 'A');
    const std::uint64_t past_z = low7 + kOnes * (0x80 - 'Z' - 1);
    return word | ((from_a & ~past_z & ~word & kHighs) >> 2);
}
constexpr std::uint64_t upper_ascii(std::uint64_t word) {
    const std::uint64_t low7 = word & ~kHighs;
    const std::uint64_t from_a = low7 + kOnes * (0x80 - 'a');
    const std::uint64_t past_z = low7 + kOnes * (0x80 - 'z' - 1);
    return word ^ ((from_a & ~past_z & ~word & kHighs) >> 2);
}

// The place of the first of the n bytes at p below the bound (1 to 128), n when there is none:
// for (i = 0; i < n && p[i] >= bound; ++i). With bound 1 it is strnlen.
inline std::size_t find_below(const char* p, std::size_t n, unsigned bound) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (const std::uint64_t marks = bytes_below(load_word(p + i), bound); marks != 0) return i + first_marked(marks);
    // The last bytes, as the word that ends with them when there are eight.
    if (i < n && n >= 8 && bytes_below(load_word(p + n - 8), bound) == 0) return n;
    while (i < n && static_cast<unsigned char>(p[i]) >= bound) ++i;
    return i;
}

// Copies a text up to its end (its zero), at most max characters, each CR and LF made a blank: the
// number of characters copied. The text lies in a field of max + 1 bytes whose zero is at max at
// the latest, and `to` has room for as many: whole words are copied while they fit in the field,
// so bytes after the copied ones may be written too. The plain form:
//     for (n = 0; n < max && from[n] != 0; ++n) to[n] = from[n] == CR || from[n] == LF ? ' ' : from[n];
inline std::size_t copy_line_text(char* to, const char* from, std::size_t max) {
    std::size_t n = 0;
    for (; n + 8 <= max + 1; n += 8) {
        const std::uint64_t word = load_word(from + n);
        store_word(to + n, word);
        // A byte below 14 (zero, CR, LF among them) is rare in model texts.
        const std::uint64_t marks = bytes_below(word, 14);
        if (marks == 0) continue;
        const std::size_t k = first_marked(marks);
        if (from[n + k] == '\0') return n + k;
        break;  // a CR, LF or other control character: the rest byte by byte
    }
    for (; n < max; ++n) {
        char c = from[n];
        if (static_cast<unsigned char>(c) <= '\r') [[unlikely]] {
            if (c == '\0') break;
            if (c == '\r' || c == '\n') c = ' ';
        }
        to[n] = c;
    }
    return n;
}

// A hint that the bytes at p will soon be read (or, with for_write, written): the processor may
// fetch their cache line early. It changes no result, only when memory is waited for; it stays only
// where a benchmark run side by side shows that it pays (objects that lie apart in the model's
// pools, walked in list order).
inline void prefetch(const void* p, bool for_write = false) {
    if (for_write)
        __builtin_prefetch(p, 1);
    else
        __builtin_prefetch(p, 0);
}
// The same for every cache line of size bytes from start.
inline void prefetch_range(const void* start, std::size_t size) {
    constexpr std::size_t kLine = 64;
    const char* p = static_cast<const char*>(start);
    for (std::size_t at = 0; at < size; at += kLine) prefetch(p + at);
}

}  // namespace bytes
