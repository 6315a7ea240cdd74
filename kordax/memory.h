// KORDAX memory helpers: zero-filled allocation that never returns a failure to the caller.
#pragma once

#include <cstddef>

namespace kordax {

// A zero-filled block of `bytes` bytes; null for 0 bytes. Ends the program when memory is exhausted.
void* farmem_alloc_zeroed(std::size_t bytes);

// The block lengthened or shortened to `bytes` (possibly moved, old contents kept, new bytes not
// cleared); null and nothing done for a null block or 0 bytes. Ends the program when memory is
// exhausted.
void* farmem_realloc(void* block, std::size_t bytes);

// Releases a non-null block.
void farmem_free(void* block);

// Writes `text` to standard error (and to the message stream when that is another stream), flushes
// the streams and ends the process with exit code 1.
[[noreturn]] void halt_with_message(const char* text);

inline constexpr const char* kAllocMessage = "Memory allocation error - program halted!\n";
inline constexpr const char* kReallocMessage = "Memory (re)allocation error - program halted!\n";

}  // namespace kordax
