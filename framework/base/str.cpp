// The framework's text routines.
#include "framework/base/str.h"

#include <array>
#include <bitset>
#include <cstring>

#include "framework/base/mem.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A to Z only; every other character stays as it is.
constexpr unsigned char ascii_lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// The unaccented form of the characters 192..255 of code page 1252.
constexpr std::array<char, 64> kAccentFold = {
    'A', 'A', 'A', 'A', 'A', 'A', '_', 'C',  // 192-199
    'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // 200-207
    'D', 'N', 'O', 'O', 'O', 'O', 'O', '_',  // 208-215
    '_', 'U', 'U', 'U', 'U', 'Y', '_', '_',  // 216-223
    'a', 'a', 'a', 'a', 'a', 'a', '_', 'c',  // 224-231
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // 232-239
    '_', 'n', 'o', 'o', 'o', 'o', 'o', '_',  // 240-247
    '_', 'u', 'u', 'u', 'u', 'y', '_', 'y',  // 248-255
};

// The position where the previous token ended (shared by the whole program).
char* g_token_pos = nullptr;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// ---- Copy, append, length and compare -----------------------------------------------------

int str_length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

char* str_copy(char* dst, const char* src) {
    if (dst && src) std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

char* str_append(char* dst, const char* src) {
    if (dst && src) std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
    return dst;
}

int str_copy_n(char* dst, const char* src, int n) {
    if (!dst || !src) return n;
    for (int i = 0; i < n; ++i) {
        dst[i] = src[i];
        if (src[i] == '\0') return i;
    }
    return n;
}

int str_copy_count(char* dst, const char* src, int n) {
    if (!dst || !src) return 0;
    return str_copy_n(dst, src, n);
}

char* str_append_n(char* dst, const char* src, int n) {
    if (dst && src) str_copy_n(dst + std::strlen(dst), src, n);
    return dst;
}

namespace {

// The comparison loop shared by the four compare routines; n < 0 means no limit.
int compare(const char* a, const char* b, int n, bool nocase) {
    if (!a || !b) return -1;
    for (int i = 0; n < 0 || i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (nocase) {
            ca = ascii_lower(ca);
            cb = ascii_lower(cb);
        }
        if (ca != cb) return static_cast<signed char>(ca) - static_cast<signed char>(cb);
        if (ca == '\0') return 0;
    }
    return 0;
}

}  // namespace

int str_compare(const char* a, const char* b) { return compare(a, b, -1, false); }
int str_compare_nocase(const char* a, const char* b) { return compare(a, b, -1, true); }
int str_compare_n(const char* a, const char* b, int n) { return compare(a, b, n < 0 ? 0 : n, false); }
int str_compare_n_nocase(const char* a, const char* b, int n) { return compare(a, b, n < 0 ? 0 : n, true); }

// ---- Case and accents ------------------------------------------------------------------------

char str_fold_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 192 ? kAccentFold[u - 192] : c;
}

char* str_fold_accents(char* text) {
    if (!text) return nullptr;
    for (char* p = text; *p; ++p) *p = str_fold_char(*p);
    return text;
}

char* str_upper_folded(char* text) {
    if (!text) return nullptr;
    str_fold_accents(text);
    CharUpperA(text);
    return text;
}

char* str_lower(char* text) {
    if (!text) return nullptr;
    CharLowerA(text);
    return text;
}

// ---- Tests ----------------------------------------------------------------------------------

int str_is_yes(char* text) {
    if (!text) return 0;
    str_upper_folded(text);
    return str_compare_nocase(text, "YES") == 0 ? 1 : 0;
}

int str_is_number(char* text) {
    if (!text || !*text) return 0;
    str_normalize_spaces(text);
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
        digits = true;
        ++p;
    }
    // Anything after the digits, a decimal separator included, makes it no whole number.
    return (*p == '\0' && digits) ? 1 : 0;
}

// ---- Trimming and rewriting ------------------------------------------------------------------

char* str_cut(char* text, int length) {
    if (!text) return nullptr;
    if (length >= 0 && str_length(text) > length) text[length] = '\0';
    return text;
}

char* str_trim_left(char* text) {
    if (!text) return nullptr;
    const char* p = text;
    while (is_blank(*p)) ++p;
    if (p != text) std::memmove(text, p, std::strlen(p) + 1);
    return text;
}

char* str_trim_right(char* text) {
    if (!text) return nullptr;
    std::size_t len = std::strlen(text);
    while (len > 0 && is_blank(text[len - 1])) --len;
    text[len] = '\0';
    return text;
}

char* str_trim(char* text) { return str_trim_left(str_trim_right(text)); }

char* str_normalize_spaces(char* text) {
    if (!text) return nullptr;
    str_trim(text);
    char* out = text;
    for (const char* p = text; *p; ++p) {
        const char c = is_blank(*p) ? ' ' : *p;
        if (c == ' ' && out > text && out[-1] == ' ') continue;
        *out++ = c;
    }
    *out = '\0';
    return text;
}

char* str_replace_chars(char* text, const char* set, char replacement) {
    if (!text || !set) return text;
    for (char* p = text; *p; ++p)
        if (std::strchr(set, *p)) *p = replacement;
    return text;
}

char* str_pad(char* text, char fill, int start, int length) {
    if (!text) return nullptr;
    if (start < 0) start = str_length(text);
    for (int i = start; i < length; ++i) text[i] = fill;
    text[start > length ? start : length] = '\0';
    return text;
}

char* str_prepend(char* text, const char* prefix, int length) {
    if (!text) return nullptr;
    if (!prefix || !*prefix) return str_cut(text, length);
    // The joined text is built in a buffer of 256 characters; whatever goes beyond is dropped.
    std::array<char, 256> joined{};
    str_copy_n(joined.data(), prefix, 255);
    const int used = str_length(joined.data());
    str_copy_n(joined.data() + used, text, 255 - used);
    joined[255] = '\0';
    str_cut(joined.data(), length);
    return str_copy(text, joined.data());
}

void str_unquote(char* text) {
    if (!text) return;
    const std::size_t len = std::strlen(text);
    if (len < 2 || (text[0] != '\'' && text[0] != '"')) return;
    if (text[len - 1] == text[0]) {
        text[0] = ' ';
        text[len - 1] = '\0';
    }
    str_trim(text);
}

int str_split_key_value(char* key, char* value, const char* text) {
    if (!key || !value || !text) return 0;
    const char* eq = std::strchr(text, '=');
    if (!eq) return 0;
    const auto key_len = static_cast<std::size_t>(eq - text);
    std::memmove(key, text, key_len);
    key[key_len] = '\0';
    std::memmove(value, eq + 1, std::strlen(eq + 1) + 1);
    str_trim(key);
    str_trim(value);
    return 1;
}

// ---- Tokenizer -------------------------------------------------------------------------------

char* str_next_token(char* text, const char* delimiters) {
    std::bitset<256> delim;
    if (delimiters)
        for (const char* d = delimiters; *d; ++d) delim.set(static_cast<unsigned char>(*d));
    const auto is_delim = [&delim](char c) { return delim.test(static_cast<unsigned char>(c)); };

    char* p = text ? text : g_token_pos;
    if (!p || *p == '\0') return nullptr;
    while (*p && is_delim(*p)) ++p;
    char* token = p;
    while (*p && !is_delim(*p)) ++p;
    if (*p) {
        *p = '\0';
        g_token_pos = p + 1;
    } else {
        g_token_pos = p;
    }
    return token;
}

// ---- Growing texts ---------------------------------------------------------------------------

char* str_append_alloc(char* allocated, const char* text, int newline) {
    if (!text) return allocated;
    const DWORD cur = static_cast<DWORD>(str_length(allocated));
    const DWORD add = static_cast<DWORD>(std::strlen(text));
    const DWORD needed = cur + add + (newline ? 2 : 0) + 1;
    char* out = allocated;
    if (!out) {
        out = static_cast<char*>(mem_alloc(needed));
        if (!out) return nullptr;
    } else if (mem_size(out) < needed) {
        out = static_cast<char*>(mem_realloc(out, needed));
        // A failed (or impossible) resize leaves the old, too small block.
        if (mem_size(out) < needed) return allocated;
    }
    char* end = out + cur;
    if (newline) {
        *end++ = '\r';
        *end++ = '\n';
    }
    std::memcpy(end, text, add + 1);
    return out;
}

HGLOBAL gtext_append(HGLOBAL handle, const char* text, int newline) {
    if (!text) return handle;
    const DWORD add = static_cast<DWORD>(std::strlen(text));
    DWORD cur = 0;
    if (handle) {
        if (const char* old = static_cast<const char*>(GlobalLock(handle))) {
            cur = static_cast<DWORD>(strnlen(old, GlobalSize(handle)));
            GlobalUnlock(handle);
        }
    }
    const DWORD needed = cur + add + (newline ? 2 : 0) + 1;
    HGLOBAL h = handle ? gmem_realloc(handle, needed) : gmem_alloc(needed);
    if (!h) return 0;
    char* base = static_cast<char*>(GlobalLock(h));
    if (!base) return 0;
    char* end = base + cur;
    if (newline) {
        *end++ = '\r';
        *end++ = '\n';
    }
    std::memcpy(end, text, add + 1);
    GlobalUnlock(h);
    return h;
}

// ---- Hexadecimal -----------------------------------------------------------------------------

int str_bytes_to_hex(char* out, const void* data, int length) {
    if (!out || !data) return 0;
    constexpr char kDigits[] = "0123456789abcdef";
    const auto* bytes = static_cast<const unsigned char*>(data);
    int n = 0;
    for (int i = 0; i < length; ++i) {
        out[n++] = kDigits[bytes[i] >> 4];
        out[n++] = kDigits[bytes[i] & 0x0F];
    }
    out[n] = '\0';
    return n;
}

int str_hex_to_bytes(void* out, const char* hex, int length) {
    if (!out || !hex) return 0;
    auto* bytes = static_cast<unsigned char*>(out);
    int n = 0;
    // Never reads past the text's terminator, whatever length says.
    for (int i = 0; i < length && hex[i] != '\0'; i += 2) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const int d = hex_digit(hex[i + k]);
            if (d < 0) break;
            value = value * 16 + d;
        }
        bytes[n++] = static_cast<unsigned char>(value);
        if (hex[i + 1] == '\0') break;  // an odd digit at the end: the text ends inside the pair
    }
    return n;
}
