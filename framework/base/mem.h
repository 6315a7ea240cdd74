// Memory blocks of the framework.
//
// Every record, text and buffer is allocated here and is always zero-filled. Two kinds of block:
//  - memory blocks (mem_*): a movable global-memory object, locked once when made and kept locked
//    for its whole life; the caller holds only the address, from which the handle is found again.
//    mem_handle answers 0 for an address that is not the start of a live block, which serves as a
//    validity test for records.
//  - global blocks (gmem_*): a movable global-memory object handed out by its handle, unlocked.
// Sizes are 32-bit byte counts. Whoever allocates frees.
//
// Every allocation failure shows the out-of-memory box (msg_out_of_memory) and answers null
// (or 0 for a handle); the program goes on.
#pragma once

#include <memory>

#include "platform/types.h"

// A new zero-filled block, or null after the out-of-memory box.
void* mem_alloc(DWORD size);
// 1 when the block was found and freed; 0 for null or an address that is not a live block.
int mem_free(void* p);
// The block resized (it may move); the grown part is zero-filled. Null: as mem_alloc. A non-block
// or a block of size 0 is returned unchanged. On failure: the box, and the old address (intact).
void* mem_realloc(void* p, DWORD size);
// Size in bytes; 0 for null or a non-block.
DWORD mem_size(const void* p);
// The global handle of the block; 0 for null or an address that is not a live block.
HGLOBAL mem_handle(const void* p);
// The block resized to n bytes when it is smaller, else the same address.
void* mem_reserve(void* p, DWORD n);
// The block resized to its current size plus n bytes.
void* mem_grow(void* p, DWORD n);

// A new unlocked zero-filled global block, or 0 after the box.
HGLOBAL gmem_alloc(DWORD size);
// 0 for null; else unlocks and frees the block, 1 when the release succeeded.
int gmem_free(HGLOBAL h);
// Size 0: the handle unchanged. A live block with a non-zero size: resized (grown part zero-filled),
// the new handle (0 after the box on failure). A null handle or a block of size 0: a new block.
HGLOBAL gmem_realloc(HGLOBAL h, DWORD size);

// The out-of-memory box: stop beep (always), then the system-modal box "Can't allocate enough
// memory !!!" captioned "Fatal Error" with the stop icon, owned by the focus window.
void msg_out_of_memory();

// Owner of a memory block (mem_alloc, or a text such as res_load_string gives), freed when it goes.
struct MemDeleter {
    void operator()(void* p) const { mem_free(p); }
};
template <typename T = char>
using MemPtr = std::unique_ptr<T, MemDeleter>;
