// Global memory and private heaps of the kernel stand-in, with the Win32 names and flag values.
//
// Global memory: every block is known by a 32-bit handle that indexes the layer's table of live
// blocks. Handles of freed blocks are not handed out again until the handle counter has gone
// round the whole 31-bit range. A block's bytes stay at one address while it lives, unless
// GlobalReAlloc has to move them.
//   - GMEM_FIXED and GMEM_MOVEABLE blocks are both reached through their handle; GlobalLock
//     answers the address (only moveable blocks count locks, as in Win32).
//   - A moveable block of 0 bytes is made "discarded" (no storage): GlobalLock answers null and
//     GlobalSize 0, as Win32 documents. GlobalReAlloc gives such a block storage again.
//   - New bytes are always zero, whether GMEM_ZEROINIT is given or not (a new block, and the
//     grown part of a resized one), so that the contents never depend on the allocator.
//   - GlobalHandle answers 0 for any address that is not the start of a live block.
//
// Private heaps: HeapCreate with a maximum above 0 makes a heap that holds at most that many bytes
// (the sum of the sizes asked for; the layer has no per-block overhead); allocations beyond it
// fail. A maximum of 0 is a growable heap. Blocks are always zero-filled (HEAP_ZERO_MEMORY is
// accepted), and HeapSize answers the size asked for.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/types.h"

using SIZE_T = std::size_t;

// Flags of GlobalAlloc / GlobalReAlloc, standard values.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// Answers of GlobalFlags.
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);  // 0 on failure (block unchanged)
void* GlobalLock(HGLOBAL mem);                                // null for a bad or discarded handle
BOOL GlobalUnlock(HGLOBAL mem);                               // nonzero while still locked
HGLOBAL GlobalFree(HGLOBAL mem);                              // 0 on success, the handle on failure
DWORD GlobalSize(HGLOBAL mem);                                // 0 for a bad or discarded handle
HGLOBAL GlobalHandle(const void* address);                    // 0 unless the start of a live block
UINT GlobalFlags(HGLOBAL mem);                                // lock count | GMEM_DISCARDED, or GMEM_INVALID_HANDLE

// Flags of the private heaps, standard values.
constexpr DWORD HEAP_NO_SERIALIZE = 0x00000001;
constexpr DWORD HEAP_GENERATE_EXCEPTIONS = 0x00000004;
constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;
constexpr DWORD HEAP_REALLOC_IN_PLACE_ONLY = 0x00000010;

HHEAP HeapCreate(DWORD options, SIZE_T initial, SIZE_T maximum);  // 0 on failure
BOOL HeapDestroy(HHEAP heap);                                     // frees every block of the heap
void* HeapAlloc(HHEAP heap, DWORD flags, SIZE_T bytes);           // null on failure
void* HeapReAlloc(HHEAP heap, DWORD flags, void* block, SIZE_T bytes);  // null on failure (block kept)
BOOL HeapFree(HHEAP heap, DWORD flags, void* block);              // TRUE for a null block
SIZE_T HeapSize(HHEAP heap, DWORD flags, const void* block);      // (SIZE_T)-1 for a foreign block
HHEAP GetProcessHeap();                                           // a growable heap that always exists

// The last error of the calling code, as in Win32 (only the kernel functions set it).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_NOT_LOCKED = 158;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
DWORD GetLastError();
void SetLastError(DWORD error);

// Tests: a predicate asked before every allocation of GlobalAlloc, GlobalReAlloc, HeapAlloc and
// HeapReAlloc with the byte count; when it answers true the allocation fails. Null restores.
void platform_set_alloc_failure(std::function<bool(std::size_t bytes)> fail);
// Tests: the number of live global-memory blocks (to find blocks that were never freed).
std::size_t platform_global_block_count();
