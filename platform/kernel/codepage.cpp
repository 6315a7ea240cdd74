/*
 * Converts single-byte text between code pages 1252 (ANSI) and 850 (OEM) and to and from UTF-8,
 * changes its case and compares it. The conversion tables are built at compile time by passing
 * each code through Unicode, with a look-alike where the target page lacks the character. The case
 * tables come from the same functions that the comparison uses, so both agree on which letters
 * form a pair. The public functions mostly check for null and then use a table or compare_texts.
 */
#include "platform/kernel/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/kernel/cp1252.h"

namespace {

using Table = std::array<unsigned char, 256>;

// Code page 850: the Unicode code point of each code 0x80-0xFF (codes below 0x80 are ASCII).
constexpr char32_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// Replacements for the ANSI characters that code page 850 lacks (0 = none listed: '?').
constexpr unsigned char ansi_replacement(unsigned char c) {
    // The results are OEM codes, which matters for 0x95. Code 0x83 needs no case, because its
    // character U+0192 is in code page 850 at 0x9F and so never reaches this function.
    switch (c) {
    case 0x80: return 'E';   // euro sign
    case 0x82: return ',';   // low single quote
    case 0x84: return '"';   // low double quote
    case 0x85: return '.';   // ellipsis
    case 0x86: return '+';   // dagger
    case 0x87: return '+';   // double dagger
    case 0x88: return '^';   // modifier circumflex
    case 0x89: return '%';   // per mille
    case 0x8A: return 'S';   // S caron
    case 0x8B: return '<';   // single left angle quote
    case 0x8C: return 'O';   // OE ligature
    case 0x8E: return 'Z';   // Z caron
    case 0x91: return '\'';  // left single quote
    case 0x92: return '\'';  // right single quote
    case 0x93: return '"';   // left double quote
    case 0x94: return '"';   // right double quote
    case 0x95: return 0xFA;  // bullet: the OEM middle dot
    case 0x96: return '-';   // en dash
    case 0x97: return '-';   // em dash
    case 0x98: return '~';   // small tilde
    case 0x99: return 'T';   // trade mark
    case 0x9A: return 's';   // s caron
    case 0x9B: return '>';   // single right angle quote
    case 0x9C: return 'o';   // oe ligature
    case 0x9E: return 'z';   // z caron
    case 0x9F: return 'Y';   // Y diaeresis
    default: return '?';     // 0x81, 0x8D, 0x8F, 0x90, 0x9D (undefined in code page 1252)
    }
}

// Replacements for the OEM characters that code page 1252 lacks.
constexpr unsigned char oem_replacement(char32_t u) {
    // The argument is a Unicode code point, not an OEM code: OEM 0xC9 arrives here as U+2554 and
    // takes the default '+'.
    switch (u) {
    case 0x2502: case 0x2551: return '|';                       // vertical lines
    case 0x2500: case 0x2550: return '-';                       // horizontal lines
    case 0x2591: case 0x2592: case 0x2593:                       // shades
    case 0x2588: case 0x2584: case 0x2580: case 0x25A0: return '#';  // blocks, square
    case 0x0131: return 'i';                                    // dotless i
    case 0x2017: return '_';                                    // double low line
    default: return '+';                                        // corners, tees and crosses
    }
}

constexpr char32_t cp850_to_unicode(unsigned char c) { return c < 0x80 ? c : kCp850High[c - 0x80]; }

// A linear search is enough, since it runs only while the tables are built at compile time. U+00E4
// is found at index 4 and gives 0x84. The result is an int so that -1, for a character the page
// lacks, stays apart from all 256 codes.
constexpr int cp850_from_unicode(char32_t u) {
    if (u < 0x80) return static_cast<int>(u);
    for (int i = 0; i < 128; ++i)
        if (kCp850High[i] == u) return 0x80 + i;
    return -1;
}

constexpr Table make_ansi_to_oem() {
    Table t{};
    for (int c = 0; c < 256; ++c) {
        // ANSI 0xFC becomes U+00FC, which is OEM 0x81. The euro sign has no OEM code, so 0x80
        // takes the replacement 'E'.
        int oem = cp850_from_unicode(cp1252::to_unicode(static_cast<unsigned char>(c)));
        t[c] = oem >= 0 ? static_cast<unsigned char>(oem) : ansi_replacement(static_cast<unsigned char>(c));
    }
    return t;
}

// This is not the inverse of make_ansi_to_oem, as replacements cannot be undone: the ANSI bullet
// 0x95 goes to OEM 0xFA, which comes back as the middle dot 0xB7.
constexpr Table make_oem_to_ansi() {
    Table t{};
    for (int c = 0; c < 256; ++c) {
        char32_t u = cp850_to_unicode(static_cast<unsigned char>(c));
        int ansi = cp1252::from_unicode(u);
        t[c] = ansi >= 0 ? static_cast<unsigned char>(ansi) : oem_replacement(u);
    }
    return t;
}

// Being constexpr, the tables are ready before any static constructor runs, so the conversions can
// be used during start-up.
constexpr Table kAnsiToOem = make_ansi_to_oem();
constexpr Table kOemToAnsi = make_oem_to_ansi();

// codepage_convert copies codes below 0x80 without looking them up.
constexpr bool keeps_ascii(const Table& t) {
    for (int c = 0; c < 0x80; ++c)
        if (t[c] != c) return false;
    return true;
}
// Single characters are looked up in the table even below 0x80, so a table that changed ASCII
// would make them differ from converted buffers. Such an edit stops the build here.
static_assert(keeps_ascii(kAnsiToOem) && keeps_ascii(kOemToAnsi));

constexpr bool is_upper_code(unsigned c) {
    // 0x9F is the capital of 0xFF and lies outside the main range. 0xD7 is the multiplication
    // sign, in the middle of the accented capitals.
    return (c >= 'A' && c <= 'Z') || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
           (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// Some of these have no capital in the code page (0x83, 0xB5, 0xDF): they count as lower case, yet
// upper_of returns them unchanged. 0xF7 is the division sign.
constexpr bool is_lower_code(unsigned c) {
    return (c >= 'a' && c <= 'z') || c == 0x83 || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xB5 ||
           (c >= 0xDF && c <= 0xFF && c != 0xF7);
}

constexpr unsigned char upper_of(unsigned c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    // Accented pairs lie 0x20 apart, as in ASCII: 0xE4 becomes 0xC4. The range stops at 0xFE
    // because 0xFF minus 0x20 would be 0xDF, the sharp s, and not the capital of 0xFF.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return static_cast<unsigned char>(c);
    }
}

// The mirror of upper_of; the pairs in the two must stay in step. 0xDF is left out of the range,
// since adding 0x20 would turn the sharp s into 0xFF.
constexpr unsigned char lower_of(unsigned c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return static_cast<unsigned char>(c);
    }
}

constexpr Table make_case(bool upper) {
    Table t{};
    for (unsigned c = 0; c < 256; ++c) t[c] = upper ? upper_of(c) : lower_of(c);
    return t;
}

constexpr Table kUpper = make_case(true);
constexpr Table kLower = make_case(false);

// The letter without accent (lower case) that a letter sorts with; 0 for a non-letter.
constexpr unsigned char base_letter(unsigned c) {
    // Lowering first means the switch needs lower-case codes only: 0xC4 becomes 0xE4 and then 'a'.
    // A ligature counts as one letter, so 0x9C sorts as a single 'o' and 0xDF as a single 's'.
    unsigned char l = lower_of(c);
    if (l >= 'a' && l <= 'z') return l;
    switch (l) {
    case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE4: case 0xE5: case 0xE6: case 0xAA: return 'a';
    case 0xE7: return 'c';
    case 0xE8: case 0xE9: case 0xEA: case 0xEB: return 'e';
    case 0xEC: case 0xED: case 0xEE: case 0xEF: return 'i';
    case 0xF0: return 'd';
    case 0xF1: return 'n';
    case 0xF2: case 0xF3: case 0xF4: case 0xF5: case 0xF6: case 0xF8: case 0x9C: case 0xBA: return 'o';
    case 0xF9: case 0xFA: case 0xFB: case 0xFC: return 'u';
    case 0xFD: case 0xFF: return 'y';
    case 0xFE: return 't';
    case 0xDF: case 0x9A: return 's';
    case 0x9E: return 'z';
    case 0x83: return 'f';
    case 0xB5: return 'm';
    default: return 0;
    }
}

// Primary weight: punctuation and symbols by code, then digits, then letters alphabetically.
constexpr int primary_weight(unsigned char c) {
    // The three groups cannot overlap: other codes stay at or below 0xFF, digits take 0x100 to
    // 0x109 and letters 0x200 to 0x219. So '_' (0x5F) sorts before '0', although its code is
    // higher.
    if (unsigned char b = base_letter(c)) return 0x200 + (b - 'a');
    if (c >= '0' && c <= '9') return 0x100 + (c - '0');
    return c;
}

int compare_texts(LPCSTR a, LPCSTR b, bool with_case) {
    // Null sorts before any text, even an empty one, and two nulls are equal.
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    const std::size_t na = std::strlen(a), nb = std::strlen(b);
    const std::size_t n = na < nb ? na : nb;
    auto sign = [](int d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
    // Each pass covers the whole common length before the next begins, so a later base letter
    // outweighs an earlier accent: 0xE4 followed by 'b' sorts before "ac", because 'b' is below
    // 'c'.
    for (std::size_t i = 0; i < n; ++i)
        if (int d = primary_weight(pa[i]) - primary_weight(pb[i])) return sign(d);
    // A text that is the start of the other sorts first, whatever its accents or case. Past this
    // line the lengths are equal, so n covers both texts in full.
    if (na != nb) return na < nb ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i)  // accents: the letter as it is, in lower case
        if (int d = lower_of(pa[i]) - lower_of(pb[i])) return sign(d);
    // Here the texts can differ in case alone, so with this pass a result of 0 means that they are
    // identical byte for byte.
    if (with_case)
        for (std::size_t i = 0; i < n; ++i)  // case: lower case first
            if (int d = int(is_upper_code(pa[i])) - int(is_upper_code(pb[i]))) return sign(d);
    return 0;
}

void convert(const Table& table, LPCSTR src, LPSTR dst, std::size_t length) {
    codepage_convert(table.data(), src, dst, length);
}

// Win32 callers may pass a character in place of a pointer, marked by zero in all bits above the
// low 16. Null passes this test too.
bool is_single_char(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

LPSTR change_case(const Table& table, LPSTR text) {
    if (is_single_char(text)) {
        // Only the low byte counts, and the result is again a character in pointer form: 0xE4 in
        // upper case returns 0xC4. Null maps to code 0 and so returns null without being read.
        auto c = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(table[c]));
    }
    // The cast to unsigned char keeps codes from 0x80 up from becoming negative indexes where char
    // is signed.
    for (char* p = text; *p; ++p) *p = static_cast<char>(table[static_cast<unsigned char>(*p)]);
    return text;
}

}  // namespace

BOOL AnsiToOem(LPCSTR src, LPSTR dst) {
    if (!src || !dst) return FALSE;
    const std::size_t n = std::strlen(src);
    convert(kAnsiToOem, src, dst, n);
    // The terminator is not counted in n, so it is written here; dst needs room for n + 1 bytes.
    dst[n] = '\0';
    return TRUE;
}

BOOL OemToAnsi(LPCSTR src, LPSTR dst) {
    if (!src || !dst) return FALSE;
    const std::size_t n = std::strlen(src);
    convert(kOemToAnsi, src, dst, n);
    dst[n] = '\0';
    return TRUE;
}

// The caller gives the length and no terminator is added here, which suits fixed-size fields.
BOOL AnsiToOemBuff(LPCSTR src, LPSTR dst, DWORD length) {
    if (!src || !dst) return FALSE;
    convert(kAnsiToOem, src, dst, length);
    return TRUE;
}

BOOL OemToAnsiBuff(LPCSTR src, LPSTR dst, DWORD length) {
    if (!src || !dst) return FALSE;
    convert(kOemToAnsi, src, dst, length);
    return TRUE;
}

char ansi_to_oem_char(char c) { return static_cast<char>(kAnsiToOem[static_cast<unsigned char>(c)]); }
char oem_to_ansi_char(char c) { return static_cast<char>(kOemToAnsi[static_cast<unsigned char>(c)]); }
// The pointer leads to 256 entries of static storage, indexed by code; it stays valid for the
// whole run and is not to be freed.
const unsigned char* platform_oem_to_ansi_table() { return kOemToAnsi.data(); }
const unsigned char* platform_ansi_to_oem_table() { return kAnsiToOem.data(); }

LPSTR CharUpperA(LPSTR text) { return change_case(kUpper, text); }
LPSTR CharLowerA(LPSTR text) { return change_case(kLower, text); }

DWORD CharUpperBuffA(LPSTR text, DWORD length) {
    if (!text) return 0;
    // The count alone ends the loop: a zero byte maps to itself and the characters after it are
    // changed too.
    for (DWORD i = 0; i < length; ++i) text[i] = char_upper(text[i]);
    return length;
}

DWORD CharLowerBuffA(LPSTR text, DWORD length) {
    if (!text) return 0;
    for (DWORD i = 0; i < length; ++i) text[i] = char_lower(text[i]);
    return length;
}

char char_upper(char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }
char char_lower(char c) { return static_cast<char>(kLower[static_cast<unsigned char>(c)]); }

BOOL IsCharAlphaA(CHAR c) {
    auto u = static_cast<unsigned char>(c);
    // The ordinal signs 0xAA and 0xBA are letters without case, so neither range test includes
    // them.
    return is_upper_code(u) || is_lower_code(u) || u == 0xAA || u == 0xBA;
}

BOOL IsCharAlphaNumericA(CHAR c) { return IsCharAlphaA(c) || (c >= '0' && c <= '9'); }
BOOL IsCharUpperA(CHAR c) { return is_upper_code(static_cast<unsigned char>(c)); }
BOOL IsCharLowerA(CHAR c) { return is_lower_code(static_cast<unsigned char>(c)); }

int lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    // The extra byte is the terminator. memmove allows src and dst to overlap, as when text is
    // shifted within its own buffer.
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

// The size includes the terminator: size 4 with "abcdef" stores "abc". A null src gives an empty
// string, while a size of 0 or less leaves dst untouched.
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int size) {
    if (!dst || size <= 0) return dst;
    int i = 0;
    if (src)
        for (; i < size - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = '\0';
    return dst;
}

LPSTR lstrcatA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    // Both lengths are taken before any byte moves, so appending a text to itself works: "ab"
    // becomes "abab".
    std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
    return dst;
}

int lstrcmpA(LPCSTR a, LPCSTR b) { return compare_texts(a, b, true); }
int lstrcmpiA(LPCSTR a, LPCSTR b) { return compare_texts(a, b, false); }

std::string cp1252_to_utf8(std::string_view ansi) {
    std::string out;
    // This is exact for ASCII only; other characters take two or three bytes, and the string then
    // grows as needed.
    out.reserve(ansi.size());
    for (char c : ansi) cp1252::utf8_append(out, cp1252::to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // The loop has no step of its own and relies on utf8_decode to move pos forward, also when
    // decoding fails.
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t u = 0;
        int code = cp1252::utf8_decode(utf8, pos, u) ? cp1252::from_unicode(u) : -1;
        // Malformed input and characters missing from code page 1252 both become '?', so the
        // result does not tell them apart from a real question mark.
        out += code < 0 ? '?' : static_cast<char>(code);
    }
    return out;
}
