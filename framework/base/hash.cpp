// HashTable (see hash.h).
#include "framework/base/hash.h"

#include <cstring>
#include <limits>

#include "framework/base/mem.h"

namespace {

// The payload follows the key at this offset, and elements are whole multiples of it, so that a
// payload holding an address or any other record is aligned.
constexpr int kPayloadOffset = 8;

constexpr int element_size(int payload_size) {
    return kPayloadOffset + (payload_size + kPayloadOffset - 1) / kPayloadOffset * kPayloadOffset;
}

List* bucket_of(const HashTable* table, std::uint32_t key) { return &table->buckets[key % table->bucket_count]; }

}  // namespace

HashTable* hash_create(int bucket_count, int payload_size, int grow_step) {
    auto* table = static_cast<HashTable*>(mem_alloc(sizeof(HashTable)));
    if (!table) return nullptr;
    if (!hash_init(table, bucket_count, payload_size, grow_step)) {
        hash_destroy(table);
        return nullptr;
    }
    return table;
}

int hash_init(HashTable* table, int bucket_count, int payload_size, int grow_step) {
    if (!table) return 0;
    *table = HashTable{};
    if (bucket_count < 1 || bucket_count > HASH_MAX_BUCKETS || payload_size < 0 ||
        element_size(payload_size) > std::numeric_limits<std::int16_t>::max())
        return 0;
    const int elem = element_size(payload_size);
    auto* buckets = static_cast<List*>(mem_alloc(static_cast<DWORD>(sizeof(List)) * static_cast<DWORD>(bucket_count)));
    if (!buckets) return 0;
    for (int i = 0; i < bucket_count; ++i) {
        if (!list_init(&buckets[i], elem, 0, grow_step)) {
            mem_free(buckets);
            return 0;
        }
    }
    void* scratch = mem_alloc(static_cast<DWORD>(elem));
    if (!scratch) {
        mem_free(buckets);
        return 0;
    }
    table->bucket_count = static_cast<std::uint16_t>(bucket_count);
    table->payload_size = static_cast<std::uint16_t>(payload_size);
    table->buckets = buckets;
    table->scratch = scratch;
    return 1;
}

int hash_insert(HashTable* table, std::uint32_t key, const void* payload) {
    if (!table || !table->buckets || !table->scratch || table->bucket_count == 0 || !payload) return 0;
    auto* scratch = static_cast<char*>(table->scratch);
    std::memcpy(scratch, &key, sizeof key);
    std::memcpy(scratch + kPayloadOffset, payload, table->payload_size);
    return list_append(bucket_of(table, key), scratch);
}

void* hash_find(const HashTable* table, std::uint32_t key) {
    if (!table || !table->buckets || table->bucket_count == 0) return nullptr;
    const List* bucket = bucket_of(table, key);
    for (int i = 0; i < list_count(bucket); ++i) {
        auto* entry = static_cast<char*>(list_at(bucket, i));
        std::uint32_t stored = 0;
        std::memcpy(&stored, entry, sizeof stored);
        if (stored == key) return entry + kPayloadOffset;
    }
    return nullptr;
}

int hash_clear(HashTable* table) {
    if (!table) return 0;
    if (table->buckets) {
        for (int i = 0; i < table->bucket_count; ++i) list_clear(&table->buckets[i]);
        mem_free(table->buckets);
    }
    if (table->scratch) mem_free(table->scratch);
    table->buckets = nullptr;
    table->scratch = nullptr;
    table->bucket_count = 0;
    return 1;
}

int hash_destroy(HashTable* table) {
    if (!table) return 0;
    hash_clear(table);
    mem_free(table);
    return 1;
}
