// Memory blocks of the framework, on the kernel's global memory.
#include "framework/base/mem.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kMovableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

}  // namespace

void msg_out_of_memory() {
    // The beep sounds whatever the message-box beep switch says.
    const HWND owner = GetFocus();
    MessageBeep(MB_ICONHAND);
    MessageBoxA(owner, "Can't allocate enough memory !!!", "Fatal Error", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
}

void* mem_alloc(DWORD size) {
    // A movable block of 0 bytes would have no storage and could not be locked: an empty request
    // gets one zero byte instead, so that it is a valid (empty) block rather than a failure.
    const HGLOBAL h = GlobalAlloc(kMovableZeroed, size ? size : 1);
    if (!h) {
        msg_out_of_memory();
        return nullptr;
    }
    void* p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        msg_out_of_memory();
        return nullptr;
    }
    return p;
}

HGLOBAL mem_handle(const void* p) { return p ? GlobalHandle(p) : 0; }

DWORD mem_size(const void* p) {
    const HGLOBAL h = mem_handle(p);
    return h ? static_cast<DWORD>(GlobalSize(h)) : 0;
}

int mem_free(void* p) {
    const HGLOBAL h = mem_handle(p);
    if (!h) return 0;
    GlobalUnlock(h);
    GlobalFree(h);
    return 1;
}

void* mem_realloc(void* p, DWORD size) {
    if (!p) return mem_alloc(size);
    const HGLOBAL h = mem_handle(p);
    if (!h || GlobalSize(h) == 0) return p;
    GlobalUnlock(h);
    // As in mem_alloc, a block keeps at least one byte.
    const HGLOBAL nh = GlobalReAlloc(h, size ? size : 1, kMovableZeroed);
    if (!nh) {
        // The old block is intact: lock it again and hand it back.
        void* old = GlobalLock(h);
        msg_out_of_memory();
        return old ? old : p;
    }
    void* np = GlobalLock(nh);
    if (!np) {
        msg_out_of_memory();
        return p;
    }
    return np;
}

void* mem_reserve(void* p, DWORD n) { return mem_size(p) < n ? mem_realloc(p, n) : p; }

void* mem_grow(void* p, DWORD n) { return mem_realloc(p, mem_size(p) + n); }

HGLOBAL gmem_alloc(DWORD size) {
    const HGLOBAL h = GlobalAlloc(kMovableZeroed, size);
    if (!h) msg_out_of_memory();
    return h;
}

int gmem_free(HGLOBAL h) {
    if (!h) return 0;
    GlobalUnlock(h);
    return GlobalFree(h) == 0 ? 1 : 0;
}

HGLOBAL gmem_realloc(HGLOBAL h, DWORD size) {
    if (size == 0) return h;
    if (!h || GlobalSize(h) == 0) return gmem_alloc(size);
    GlobalUnlock(h);
    const HGLOBAL nh = GlobalReAlloc(h, size, kMovableZeroed);
    if (!nh) msg_out_of_memory();
    return nh;
}
