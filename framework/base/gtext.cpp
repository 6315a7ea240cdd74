// Global-memory texts, blank-aware comparison and the text iterator (see gtext.h).
#include "framework/base/gtext.h"

#include <array>
#include <cstring>

#include "framework/base/mem.h"
#include "platform/kernel/kernel.h"

namespace {

TextIterator g_iter;

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Tab, space and ! " # % & ' ( ) * + , - . : ; < = > ? { }  (not $ nor /).
constexpr bool word_break_table_entry(unsigned char c) {
    return c == '\t' || (c >= ' ' && c <= '#') || (c >= '%' && c <= '.') || (c >= ':' && c <= '?') ||
           c == '{' || c == '}';
}

// The characters at which a word ends (a break, a line end or the terminator), looked up at once:
// word wrapping walks every character of long texts.
constexpr auto kWordEnd = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] =
            c == 0 || c == '\r' || c == '\n' || word_break_table_entry(static_cast<unsigned char>(c));
    return t;
}();
bool ends_word(char c) { return kWordEnd[static_cast<unsigned char>(c)]; }

// Moves past one line end: one CR, then one LF.
const char* skip_line_end(const char* p) {
    if (*p == '\r') ++p;
    if (*p == '\n') ++p;
    return p;
}

bool is_blank_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 26; }

}  // namespace

HGLOBAL gtext_from_str(const char* text) {
    if (text == nullptr) return 0;
    const std::size_t len = std::strlen(text);
    HGLOBAL h = gmem_alloc(static_cast<DWORD>(len + 1));
    if (h == 0) return 0;
    char* p = static_cast<char*>(GlobalLock(h));
    if (p == nullptr) {
        gmem_free(h);
        return 0;
    }
    std::memcpy(p, text, len + 1);
    GlobalUnlock(h);
    return h;
}

HGLOBAL gmem_dup(HGLOBAL block) {
    if (block == 0) return 0;
    const DWORD size = GlobalSize(block);
    const void* src = GlobalLock(block);
    if (src == nullptr) return 0;
    HGLOBAL copy = gmem_alloc(size);
    void* dst = copy != 0 ? GlobalLock(copy) : nullptr;
    if (dst == nullptr) {
        GlobalUnlock(block);
        if (copy != 0) gmem_free(copy);
        return 0;
    }
    std::memcpy(dst, src, size);
    GlobalUnlock(copy);
    GlobalUnlock(block);
    return copy;
}

char* gtext_dup_locked(const char* text) {
    const HGLOBAL h = gtext_from_str(text);
    if (h == 0) return nullptr;
    char* p = static_cast<char*>(GlobalLock(h));
    if (p == nullptr) gmem_free(h);
    return p;
}

int textiter_set(const char* text) {
    g_iter.pos = text;
    return text != nullptr ? 1 : 0;
}

const char* textiter_get() { return g_iter.pos; }

void textiter_push() {
    if (g_iter.top + 1 >= TEXTITER_STACK_SIZE) return;
    g_iter.saved[++g_iter.top] = g_iter.pos;
}

void textiter_pop() {
    if (g_iter.top < 0) return;
    g_iter.pos = g_iter.saved[g_iter.top--];
}

const char* textiter_next_line(int* length) {
    const char* start = g_iter.pos;
    if (start == nullptr || *start == '\0') {
        g_iter.pos = nullptr;
        return nullptr;
    }
    const char* p = start;
    while (*p != '\0' && !is_line_end(*p)) ++p;
    if (length != nullptr) *length = static_cast<int>(p - start);
    g_iter.pos = skip_line_end(p);
    return start;
}

const char* textiter_next_word(int* length, int* line_ended) {
    if (line_ended != nullptr) *line_ended = 0;
    const char* start = g_iter.pos;
    if (start == nullptr || *start == '\0') {
        g_iter.pos = nullptr;
        return nullptr;
    }
    const char* p = start;
    while (!ends_word(*p)) ++p;
    if (is_line_end(*p)) {
        if (length != nullptr) *length = static_cast<int>(p - start);
        if (line_ended != nullptr) *line_ended = 1;
        g_iter.pos = skip_line_end(p);
    } else if (*p != '\0') {
        ++p;  // the break character belongs to the word
        if (length != nullptr) *length = static_cast<int>(p - start);
        g_iter.pos = p;
    } else {
        if (length != nullptr) *length = static_cast<int>(p - start);
        g_iter.pos = p;
    }
    return start;
}

int text_line_count(const char* text) {
    textiter_push();
    textiter_set(text);
    int lines = 0;
    while (textiter_next_line(nullptr) != nullptr) ++lines;
    textiter_pop();
    return lines > 0 ? lines : 1;
}

int str_is_blank(const char* text) {
    if (text == nullptr) return 1;
    for (; *text != '\0'; ++text)
        if (!is_blank_char(*text)) return 0;
    return 1;
}

int str_equal_blank_aware(const char* a, const char* b, bool case_sensitive) {
    if (str_is_blank(a) && str_is_blank(b)) return 1;
    if (a == nullptr || b == nullptr) return 0;
    const int diff = case_sensitive ? lstrcmpA(a, b) : lstrcmpiA(a, b);
    return diff == 0 ? 1 : 0;
}

int gtext_equal_blank_aware(HGLOBAL a, HGLOBAL b, bool case_sensitive) {
    const char* ta = a != 0 ? static_cast<const char*>(GlobalLock(a)) : nullptr;
    const char* tb = b != 0 ? static_cast<const char*>(GlobalLock(b)) : nullptr;
    const int result = str_equal_blank_aware(ta, tb, case_sensitive);
    if (ta != nullptr) GlobalUnlock(a);
    if (tb != nullptr) GlobalUnlock(b);
    return result;
}
