// Id maps of the records read from one file.
#include "model/idmap.h"

#include <cstring>

#include "framework/base/hash.h"
#include "framework/base/pool.h"
#include "model/object.h"
#include "model/xattr.h"

namespace {

HashTable* g_oid_map = nullptr;
HashTable* g_id_map = nullptr;
HashTable* g_symbol_map = nullptr;
void* g_extra = nullptr;

int open_map(HashTable*& map) {
    if (map != nullptr) {
        hash_destroy(map);
        map = nullptr;
    }
    map = hash_create(IDMAP_BUCKETS, sizeof(void*), IDMAP_GROW_STEP);
    return map != nullptr ? 1 : 0;
}

int close_map(HashTable*& map) {
    if (map != nullptr) {
        hash_destroy(map);
        map = nullptr;
    }
    return 1;
}

int put(HashTable* map, std::int32_t key, void* record) {
    if (key == 0 || record == nullptr || map == nullptr) return 0;
    return hash_insert(map, static_cast<std::uint32_t>(key), &record) ? 1 : 0;
}

// True when the live record is of the kind asked for. Attribute definitions are the only records
// besides model objects that enter these maps.
bool is_kind(const void* record, IdKind kind) {
    const bool definition = xattr_is_definition(record);
    return kind == IdKind::Definition ? definition : !definition;
}

// Calls take(record) for each record entered under the key, in the order entered, until it
// answers true; answers that record, or null.
template <typename Take>
void* find_entry(const HashTable* map, std::int32_t key, Take take) {
    if (key == 0 || map == nullptr || map->buckets == nullptr || map->bucket_count == 0) return nullptr;
    const auto ukey = static_cast<std::uint32_t>(key);
    const List* bucket = &map->buckets[ukey % map->bucket_count];
    // An element is the key followed by the payload, which ends the element.
    const int payload_offset = bucket->elem_size - map->payload_size;
    for (int i = 0; i < list_count(bucket); ++i) {
        const auto* elem = static_cast<const unsigned char*>(list_at(bucket, i));
        std::uint32_t k;
        std::memcpy(&k, elem, sizeof k);
        if (k != ukey) continue;
        void* record;
        std::memcpy(&record, elem + payload_offset, sizeof record);
        if (take(record)) return record;
    }
    return nullptr;
}

// The first entry under the key that is not a live record of the other kind; the record when it
// is a live pool block of the kind asked for, else null.
void* find(const HashTable* map, std::int32_t key, IdKind kind) {
    bool found = false;
    void* record = find_entry(map, key, [&](void* r) {
        found = !pool_is_live(r) || is_kind(r, kind);
        return found;
    });
    return found && pool_is_live(record) ? record : nullptr;
}

}  // namespace

int idmap_open_all() {
    int ok = open_map(g_oid_map);
    ok &= open_map(g_id_map);
    ok &= open_map(g_symbol_map);
    return ok;
}

int idmap_close_all() {
    close_map(g_id_map);
    close_map(g_oid_map);
    close_map(g_symbol_map);
    return 1;
}

int idmap_open_oid() { return open_map(g_oid_map); }
int idmap_open_ids() { return open_map(g_id_map); }
int idmap_open_symbols() { return open_map(g_symbol_map); }
int idmap_close_oid() { return close_map(g_oid_map); }
int idmap_close_ids() { return close_map(g_id_map); }
int idmap_close_symbols() { return close_map(g_symbol_map); }

int idmap_put_oid(std::int32_t key, void* record) { return put(g_oid_map, key, record); }
int idmap_put_id(std::int32_t key, void* record) { return put(g_id_map, key, record); }

int idmap_put_both(std::int32_t oid, std::int32_t id, void* record) {
    if (record == nullptr) return 0;
    if (oid != 0) put(g_oid_map, oid, record);
    if (id != 0) put(g_id_map, id, record);
    return 1;
}

int idmap_put_symbol(std::int32_t key, void* symbol) { return put(g_symbol_map, key, symbol); }

void* idmap_get_oid(std::int32_t key) { return find(g_oid_map, key, IdKind::Object); }
void* idmap_get_id(std::int32_t key) { return find(g_id_map, key, IdKind::Object); }
void* idmap_get_oid_of(std::int32_t key, IdKind kind) { return find(g_oid_map, key, kind); }
void* idmap_get_id_of(std::int32_t key, IdKind kind) { return find(g_id_map, key, kind); }

ModelObject* idmap_get_id_of_class(std::int32_t key, std::int32_t class_id) {
    // A freed entry is passed over: its block cannot tell its class.
    return static_cast<ModelObject*>(find_entry(g_id_map, key, [&](void* r) {
        return pool_is_live(r) && !xattr_is_definition(r) && static_cast<const ModelObject*>(r)->class_id == class_id;
    }));
}

void* idmap_get_symbol(std::int32_t key) {
    if (key == 0 || g_symbol_map == nullptr) return nullptr;
    void* const* payload = static_cast<void* const*>(hash_find(g_symbol_map, static_cast<std::uint32_t>(key)));
    if (payload == nullptr) return nullptr;
    return pool_is_live(*payload) ? *payload : nullptr;
}

void* idmap_get_extra() { return g_extra; }

void* idmap_set_extra(void* p) {
    g_extra = p;
    return p;
}
