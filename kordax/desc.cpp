#include "kordax/desc.h"

#include <cstring>

#include "kordax/memory.h"

namespace kordax {

namespace {

struct Description {
    char* text = nullptr;
    std::size_t length = 0;
    std::size_t capacity = 0;
};

Description g_desc;

constexpr std::size_t round_up_1k(std::size_t n) { return (n + 1023) / 1024 * 1024; }

}  // namespace

void desc_append_text(const char* text) {
    if (!text) return;
    const std::size_t add = std::strlen(text);
    const std::size_t needed = g_desc.text ? add + g_desc.length + 3 : add + 2;
    if (needed > g_desc.capacity) {
        // Grow to a multiple of 1024, at least doubling, so that many lines cost linear time.
        std::size_t capacity = round_up_1k(needed);
        if (g_desc.text && capacity < 2 * g_desc.capacity) capacity = 2 * g_desc.capacity;
        if (g_desc.text) {
            g_desc.text = static_cast<char*>(farmem_realloc(g_desc.text, capacity));
        } else {
            g_desc.text = static_cast<char*>(farmem_alloc_zeroed(capacity));
        }
        g_desc.capacity = capacity;
    }
    if (g_desc.length > 0) g_desc.text[g_desc.length++] = '\n';
    std::memcpy(g_desc.text + g_desc.length, text, add + 1);
    g_desc.length += add;
}

const char* desc_text() { return g_desc.text; }

std::size_t desc_capacity() { return g_desc.capacity; }

void desc_release() {
    farmem_free(g_desc.text);
    g_desc = Description{};
}

}  // namespace kordax
