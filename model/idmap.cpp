// Id maps of the records read from one file.
#include "model/idmap.h"

#include <memory>
#include <vector>

#include "framework/base/pool.h"
#include "model/object.h"
#include "model/xattr.h"

namespace {

// One map: for each key the first and last of its entries, which are chained in the order
// entered. A model file of a few thousand tables enters a few hundred thousand records, each
// looked up again, so a look-up must not walk the other keys' entries. The keys lie in an open
// table (linear probing, at most half full; key 0, never entered, marks a free slot).
struct IdMap {
    struct Entry {
        void* record;
        std::int32_t next;      // the next entry under the same key, -1 for none
        std::int32_t class_id;  // of a model object entered by idmap_put_object_id, else 0
    };
    struct Slot {
        std::uint32_t key;
        std::int32_t first;
        std::int32_t last;
    };
    static constexpr int kInitialBits = 10;

    std::vector<Slot> slots = std::vector<Slot>(std::size_t{1} << kInitialBits);
    int bits = kInitialBits;
    std::size_t keys = 0;
    std::vector<Entry> entries;

    std::size_t home(std::uint32_t key) const {
        // Fibonacci hashing: consecutive ids spread over the table.
        return static_cast<std::size_t>(key ^ (key >> bits)) & (slots.size() - 1);
    }

    const Slot* find(std::uint32_t key) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = home(key);; i = (i + 1) & mask) {
            if (slots[i].key == key) return &slots[i];
            if (slots[i].key == 0) return nullptr;
        }
    }

    // The key's slot, made (with no entries, first -1) when the key is new.
    Slot& slot(std::uint32_t key) {
        if ((keys + 1) * 2 > slots.size()) grow();
        const std::size_t mask = slots.size() - 1;
        std::size_t i = home(key);
        while (slots[i].key != key && slots[i].key != 0) i = (i + 1) & mask;
        if (slots[i].key == 0) {
            slots[i] = Slot{key, -1, -1};
            ++keys;
        }
        return slots[i];
    }

    void grow() {
        std::vector<Slot> old = std::move(slots);
        ++bits;
        slots.assign(std::size_t{1} << bits, Slot{});
        const std::size_t mask = slots.size() - 1;
        for (const Slot& s : old) {
            if (s.key == 0) continue;
            std::size_t i = home(s.key);
            while (slots[i].key != 0) i = (i + 1) & mask;
            slots[i] = s;
        }
    }
};

using IdMapPtr = std::unique_ptr<IdMap>;

IdMapPtr g_oid_map;
IdMapPtr g_id_map;
IdMapPtr g_symbol_map;
void* g_extra = nullptr;

int open_map(IdMapPtr& map) {
    map = std::make_unique<IdMap>();
    return 1;
}

int close_map(IdMapPtr& map) {
    map.reset();
    return 1;
}

int put(IdMap* map, std::int32_t key, void* record, std::int32_t class_id = 0) {
    if (key == 0 || record == nullptr || map == nullptr) return 0;
    const auto index = static_cast<std::int32_t>(map->entries.size());
    map->entries.push_back({record, -1, class_id});
    IdMap::Slot& slot = map->slot(static_cast<std::uint32_t>(key));
    if (slot.first < 0) {
        slot.first = index;
    } else {
        map->entries[static_cast<std::size_t>(slot.last)].next = index;
    }
    slot.last = index;
    return 1;
}

// True when the live record is of the kind asked for. Attribute definitions are the only records
// besides model objects that enter these maps.
bool is_kind(const void* record, IdKind kind) {
    const bool definition = xattr_is_definition(record);
    return kind == IdKind::Definition ? definition : !definition;
}

// Calls take(entry) for each entry under the key, in the order entered, until it answers true;
// answers that entry's record, or null.
template <typename Take>
void* find_entry_of(const IdMap* map, std::int32_t key, Take take) {
    if (key == 0 || map == nullptr) return nullptr;
    const IdMap::Slot* slot = map->find(static_cast<std::uint32_t>(key));
    if (slot == nullptr) return nullptr;
    for (std::int32_t i = slot->first; i >= 0; i = map->entries[static_cast<std::size_t>(i)].next) {
        const IdMap::Entry& entry = map->entries[static_cast<std::size_t>(i)];
        if (take(entry)) return entry.record;
    }
    return nullptr;
}

// find_entry_of for a test of the record alone.
template <typename Take>
void* find_entry(const IdMap* map, std::int32_t key, Take take) {
    return find_entry_of(map, key, [&](const IdMap::Entry& entry) { return take(entry.record); });
}

// The first entry under the key that is not a live record of the other kind; the record when it
// is a live pool block of the kind asked for, else null.
void* find(const IdMap* map, std::int32_t key, IdKind kind) {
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

int idmap_put_oid(std::int32_t key, void* record) { return put(g_oid_map.get(), key, record); }
int idmap_put_id(std::int32_t key, void* record) { return put(g_id_map.get(), key, record); }

int idmap_put_object_id(std::int32_t key, ModelObject* object) {
    return object != nullptr ? put(g_id_map.get(), key, object, object->class_id) : 0;
}

int idmap_put_both(std::int32_t oid, std::int32_t id, void* record) {
    if (record == nullptr) return 0;
    if (oid != 0) put(g_oid_map.get(), oid, record);
    if (id != 0) put(g_id_map.get(), id, record);
    return 1;
}

int idmap_put_symbol(std::int32_t key, void* symbol) { return put(g_symbol_map.get(), key, symbol); }

void* idmap_get_oid(std::int32_t key) { return find(g_oid_map.get(), key, IdKind::Object); }
void* idmap_get_id(std::int32_t key) { return find(g_id_map.get(), key, IdKind::Object); }
void* idmap_get_oid_of(std::int32_t key, IdKind kind) { return find(g_oid_map.get(), key, kind); }
void* idmap_get_id_of(std::int32_t key, IdKind kind) { return find(g_id_map.get(), key, kind); }

ModelObject* idmap_get_id_of_class(std::int32_t key, std::int32_t class_id) {
    // A freed entry is passed over: its block cannot tell its class.
    return static_cast<ModelObject*>(find_entry(g_id_map.get(), key, [&](void* r) {
        return pool_is_live(r) && !xattr_is_definition(r) && static_cast<const ModelObject*>(r)->class_id == class_id;
    }));
}

ModelObject* idmap_get_kept_id_of_class(std::int32_t key, std::int32_t class_id) {
    // The class noted when the object was entered spares a read of the record: the links of a
    // large model land on records spread over many megabytes, each read a cache miss.
    return static_cast<ModelObject*>(find_entry_of(g_id_map.get(), key, [&](const IdMap::Entry& entry) {
        const std::int32_t entered = entry.class_id != 0 ? entry.class_id
                                                         : static_cast<const ModelObject*>(entry.record)->class_id;
        return entered == class_id;
    }));
}

void* idmap_get_symbol(std::int32_t key) {
    // The first entry decides: null when that symbol was freed.
    void* symbol = find_entry(g_symbol_map.get(), key, [](void*) { return true; });
    return symbol != nullptr && pool_is_live(symbol) ? symbol : nullptr;
}

void* idmap_get_extra() { return g_extra; }

void* idmap_set_extra(void* p) {
    g_extra = p;
    return p;
}
