// Global blocks made from bytes and read back, for the tests of packed DIBs and picture fields.
#pragma once

#include <cstring>
#include <vector>

#include "framework/base/mem.h"
#include "platform/kernel/kernel.h"

// A new global block holding a copy of the bytes (the caller frees it with gmem_free).
inline HGLOBAL block_of(const std::vector<BYTE>& bytes) {
    HGLOBAL h = gmem_alloc(static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

inline std::vector<BYTE> bytes_of(HGLOBAL h) {
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    std::vector<BYTE> bytes(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return bytes;
}
