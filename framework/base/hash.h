// HashTable: a 32-bit integer key mapped to a fixed-size payload.
//
// Built for insert-and-look-up while one file is read: entries are never removed one by one. An
// entry lives in bucket key mod bucket count (the key taken as unsigned); within a bucket entries
// keep their insertion order, equal keys may occur more than once and a look-up finds the first.
#pragma once

#include <cstdint>

#include "framework/base/list.h"

inline constexpr int HASH_MAX_BUCKETS = 256;

struct HashTable {
    std::uint16_t bucket_count;  // 1..256, 0 once cleared
    std::uint16_t payload_size;  // bytes
    List* buckets;               // bucket_count embedded Lists; an element is the key, then the payload
    void* scratch;               // one element, assembled before it is appended
};

// A new table set up by hash_init, or null.
HashTable* hash_create(int bucket_count, int payload_size, int grow_step);
// 1 when every bucket was set up empty; 0 for null, a bucket count outside 1..256 or a failure.
int hash_init(HashTable* table, int bucket_count, int payload_size, int grow_step);
// Appends key and a copy of the payload to the key's bucket: 1, or 0 when the bucket cannot grow,
// for a null or cleared table or a null payload. An equal key already there is not looked for.
int hash_insert(HashTable* table, std::uint32_t key, const void* payload);
// Address of the payload of the first entry with the key, or null. The address is aligned for any
// record and stays valid until the bucket grows or the table is cleared.
void* hash_find(const HashTable* table, std::uint32_t key);
// Frees every bucket, the bucket array and the scratch element: the table must be set up again.
// 1 (0 for null).
int hash_clear(HashTable* table);
// hash_clear, then frees the table record. 1 (0 for null).
int hash_destroy(HashTable* table);
