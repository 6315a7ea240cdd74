// Sizes of short copies made at every line a writer puts out.
#pragma once

#include <cstddef>

// The size as one the compiler knows no bound of. A copy or clearing whose size it knows to be
// short (a length kept in a byte, a piece cut to a line's width) is expanded into a string
// instruction (rep movs, rep stos) that is slow to start, where the library's memcpy and memset
// are not.
inline std::size_t copy_size(std::size_t n) {
    asm("" : "+r"(n));
    return n;
}
