#include "kordax/memory.h"

#include <cstdio>
#include <cstdlib>

#include "kordax/settings.h"

namespace kordax {

void* farmem_alloc_zeroed(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    void* block = std::calloc(1, bytes);
    if (!block) halt_with_message(kAllocMessage);
    return block;
}

void* farmem_realloc(void* block, std::size_t bytes) {
    if (!block || bytes == 0) return nullptr;
    void* moved = std::realloc(block, bytes);
    if (!moved) halt_with_message(kReallocMessage);
    return moved;
}

void farmem_free(void* block) {
    if (block) std::free(block);
}

void halt_with_message(const char* text) {
    FILE* err = g_settings.std_err ? g_settings.std_err : stderr;
    std::fputs(text, err);
    if (g_settings.msg && g_settings.msg != err) std::fputs(text, g_settings.msg);
    std::fflush(nullptr);
    std::exit(1);
}

}  // namespace kordax
