// Bulk blocks: zero-filled memory for the many small records of equal size that large tables
// hold (the rows of the model's datasets, hundreds of thousands for a large model).
//
// Blocks of up to BULK_SLOT_LARGEST bytes are slots of regions that each hold blocks of one size
// (the size asked for, rounded up to 16 bytes). A size's first region is 64 KB; each further one is
// twice the one before, up to 2 MB, and the 2 MB regions ask the system for huge pages, so that
// filling a large table costs a few hundred page faults instead of tens of thousands. A region
// goes back to the system once its last block is freed (the only region of its size is kept while
// it is small, so that one block made and freed over and over costs no system call). Larger
// blocks, and every block when a region cannot be had, come from the C heap.
//
// Blocks are 16-byte aligned. Single thread, like the rest of the layer.
#pragma once

#include <cstddef>

inline constexpr std::size_t BULK_SLOT_LARGEST = 4096;

// A new zero-filled block of at least size bytes (1 for 0); null when out of memory.
void* bulk_alloc(std::size_t size);
// Frees a block of bulk_alloc; null is ignored.
void bulk_free(void* block);

// The bytes of all regions the blocks are taken from (for tests and measurements).
std::size_t bulk_region_bytes();
