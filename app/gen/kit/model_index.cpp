// The model's objects by class and by owner (model_index.h).
#include "app/gen/kit/model_index.h"

#include "framework/base/bytes.h"

std::int32_t GenModelIndex::Numbers::find(const PdmObject* o) const {
    const auto found = of.find(o);
    return found != of.end() ? found->second : -1;
}

// Numbers the distinct owners of a list in order of their first place; notes for every place
// whether it is the owner's first and its number.
template <typename T>
void GenModelIndex::number_owners(const std::vector<T*>& listed, Numbers& numbers, std::vector<char>& first,
                                  std::vector<std::int32_t>& number_at) {
    numbers.of.reserve(listed.size());
    first.reserve(listed.size());
    number_at.reserve(listed.size());
    for (const T* o : listed) {
        const auto placed = numbers.of.emplace(o, static_cast<std::int32_t>(numbers.of.size()));
        first.push_back(placed.second ? 1 : 0);
        number_at.push_back(placed.first->second);
    }
}

namespace {

// Objects that hang from an owner, in list order, with their owners beside them.
template <typename T>
struct Owned {
    std::vector<T*> items;
    std::vector<const PdmObject*> owners;
    void add(T* item, const PdmObject* owner) {
        items.push_back(item);
        owners.push_back(owner);
    }
};

}  // namespace

// The numbers of the owners noted in the walk (the objects are not read again). The objects of
// one owner mostly stand side by side, so the last answer is kept.
std::vector<std::int32_t> GenModelIndex::numbers_of(const std::vector<const PdmObject*>& owners, const Numbers& numbers) {
    std::vector<std::int32_t> found;
    found.reserve(owners.size());
    const PdmObject* last = nullptr;
    std::int32_t number = -1;
    for (const PdmObject* o : owners) {
        if (o != last) {
            last = o;
            number = numbers.find(o);
        }
        found.push_back(number);
    }
    return found;
}

// A stable counting sort of the items by their owner's number; items without one are left out.
template <typename T>
void GenModelIndex::group(Groups<T>& groups, std::size_t owners, const std::vector<std::int32_t>& owner_of,
                          const std::vector<T>& items) {
    groups.start.assign(owners + 1, 0);
    for (const std::int32_t n : owner_of)
        if (n >= 0) ++groups.start[static_cast<std::size_t>(n) + 1];
    for (std::size_t n = 0; n < owners; ++n) groups.start[n + 1] += groups.start[n];
    groups.items.resize(groups.start[owners]);
    std::vector<std::uint32_t> next(groups.start.begin(), groups.start.end() - 1);
    for (std::size_t k = 0; k < items.size(); ++k)
        if (owner_of[k] >= 0) groups.items[next[static_cast<std::size_t>(owner_of[k])]++] = items[k];
}

GenModelIndex GenModelIndex::build() {
    GenModelIndex index;
    const int count = pdmodel_object_count();
    PdmObject* const* entries = pdmodel_entries();
    // The objects that hang from an owner, each list with its owners beside it.
    Owned<PdmColumn> owned_columns;
    std::vector<int> positions;
    Owned<PdmIndex> indexes;
    Owned<PdmIndexColumn> index_columns;
    Owned<PdmReferenceCouple> couples;
    std::vector<PdmColumnCouple*> column_couples;
    constexpr int kAhead = 8;  // the objects lie apart in the model's pools: asked for early
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count) bytes::prefetch(entries[i + kAhead]);
        PdmObject* o = entries[i];
        if (o == nullptr) continue;
        switch (o->class_id) {
        case PDM_CLASS_TABLE: index.tables.push_back(static_cast<PdmTable*>(o)); break;
        case PDM_CLASS_REFERENCE: index.references.push_back(static_cast<PdmReference*>(o)); break;
        case PDM_CLASS_DOMAIN: index.domains.push_back(static_cast<PdmDomain*>(o)); break;
        case PDM_CLASS_COLUMN: {
            auto* c = static_cast<PdmColumn*>(o);
            index.columns.push_back(c);
            if (c->table != nullptr) {
                owned_columns.add(c, c->table);
                positions.push_back(i);
            } else if (index.first_orphan_column < 0) {
                index.first_orphan_column = i;
            }
            break;
        }
        case PDM_CLASS_INDEX: {
            auto* x = static_cast<PdmIndex*>(o);
            if (x->table != nullptr) indexes.add(x, x->table);
            else index.orphan_index = true;
            break;
        }
        case PDM_CLASS_INDEX_COLUMN: {
            auto* ic = static_cast<PdmIndexColumn*>(o);
            if (ic->index != nullptr) index_columns.add(ic, ic->index);
            break;
        }
        case PDM_CLASS_REFERENCE_COUPLE: {
            auto* rc = static_cast<PdmReferenceCouple*>(o);
            if (rc->reference != nullptr) couples.add(rc, rc->reference);
            break;
        }
        case PDM_CLASS_COLUMN_COUPLE: column_couples.push_back(static_cast<PdmColumnCouple*>(o)); break;
        default: break;
        }
    }
    // Owners may stand anywhere in the list: the objects find them once the whole list is seen.
    number_owners(index.tables, index.table_slots_, index.table_first_, index.table_numbers_);
    number_owners(index.references, index.reference_slots_, index.reference_first_, index.reference_numbers_);
    const std::size_t table_count = index.table_slots_.of.size();
    const auto column_owners = numbers_of(owned_columns.owners, index.table_slots_);
    group(index.table_columns_, table_count, column_owners, owned_columns.items);
    group(index.column_positions_, table_count, column_owners, positions);
    group(index.table_indexes_, table_count, numbers_of(indexes.owners, index.table_slots_), indexes.items);
    // An index counts as listed when its table is; its columns go with its first place among the
    // grouped indexes.
    const std::vector<PdmIndex*>& grouped = index.table_indexes_.items;
    index.index_slots_.of.reserve(grouped.size());
    for (std::size_t k = 0; k < grouped.size(); ++k) index.index_slots_.of.emplace(grouped[k], static_cast<std::int32_t>(k));
    group(index.index_columns_, grouped.size(), numbers_of(index_columns.owners, index.index_slots_),
          index_columns.items);
    group(index.reference_couples_, index.reference_slots_.of.size(), numbers_of(couples.owners, index.reference_slots_),
          couples.items);
    std::vector<const PdmObject*> parents;
    parents.reserve(index.references.size());
    for (const PdmReference* r : index.references) parents.push_back(r->parent);
    group(index.parent_references_, table_count, numbers_of(parents, index.table_slots_), index.references);
    for (PdmColumnCouple* c : column_couples) index.couple_of_child_.emplace(c->child_id, c);  // the first one stays
    index.group_references_by_table();
    return index;
}

PdmColumnCouple* GenModelIndex::couple_of_child(std::int32_t column_id) const {
    if (column_id == 0) return nullptr;
    const auto found = couple_of_child_.find(column_id);
    return found != couple_of_child_.end() ? found->second : nullptr;
}

// Each reference place under its parent's number and, when another, its child's.
void GenModelIndex::group_references_by_table() {
    reference_tables_.reserve(references.size());
    std::vector<std::int32_t> owners;
    std::vector<int> places;
    owners.reserve(2 * references.size());
    places.reserve(2 * references.size());
    for (std::size_t at = 0; at < references.size(); ++at) {
        const PdmReference* r = references[at];
        const ReferenceTables ends{table_slots_.find(r->parent), table_slots_.find(r->child)};
        reference_tables_.push_back(ends);
        owners.push_back(ends.parent);
        places.push_back(static_cast<int>(at));
        if (ends.child != ends.parent) {
            owners.push_back(ends.child);
            places.push_back(static_cast<int>(at));
        }
    }
    group(table_references_, table_slots_.of.size(), owners, places);
}

int GenModelIndex::table_number(const PdmTable* t) const { return table_slots_.find(t); }

std::span<PdmIndexColumn* const> GenModelIndex::index_columns_of(const PdmIndex* x) const {
    return index_columns_.of(index_slots_.find(x));
}

std::span<PdmIndexColumn* const> GenModelIndex::index_columns_of_table(int number, std::size_t k) const {
    if (number < 0) return {};
    return index_columns_.of(static_cast<int>(table_indexes_.start[static_cast<std::size_t>(number)] + k));
}

std::span<PdmReferenceCouple* const> GenModelIndex::couples_of(const PdmReference* r) const {
    return reference_couples_.of(reference_slots_.find(r));
}
