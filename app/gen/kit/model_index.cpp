// The model's objects by class and by owner (model_index.h).
#include "app/gen/kit/model_index.h"

namespace {

// An owner's number in a map of owners; the objects of one owner mostly stand side by side, so
// the last answer is kept.
class OwnerNumbers {
public:
    explicit OwnerNumbers(const std::unordered_map<const PdmObject*, std::int32_t>& numbers) : numbers_(numbers) {}
    std::int32_t operator()(const PdmObject* owner) {
        if (owner != last_) {
            const auto found = numbers_.find(owner);
            last_ = owner;
            number_ = found != numbers_.end() ? found->second : -1;
        }
        return number_;
    }

private:
    const std::unordered_map<const PdmObject*, std::int32_t>& numbers_;
    const PdmObject* last_ = nullptr;
    std::int32_t number_ = -1;
};

// The owner numbers of a list of objects; owner(o) is the object's owner.
template <typename T, typename Owner>
std::vector<std::int32_t> owners_of(const std::vector<T*>& items, const std::unordered_map<const PdmObject*, std::int32_t>& numbers,
                                    Owner owner) {
    OwnerNumbers number(numbers);
    std::vector<std::int32_t> owners;
    owners.reserve(items.size());
    for (const T* o : items) owners.push_back(number(owner(o)));
    return owners;
}

}  // namespace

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
    std::vector<PdmColumn*> owned_columns;
    std::vector<int> positions;
    std::vector<PdmIndex*> indexes;
    std::vector<PdmIndexColumn*> index_columns;
    std::vector<PdmReferenceCouple*> couples;
    for (int i = 0; i < count; ++i) {
        PdmObject* o = entries[i];
        if (o == nullptr) continue;
        switch (o->class_id) {
        case PDM_CLASS_TABLE: {
            const auto number = static_cast<std::int32_t>(index.table_slots_.size());
            index.table_first_.push_back(index.table_slots_.emplace(o, number).second ? 1 : 0);
            index.tables.push_back(static_cast<PdmTable*>(o));
            break;
        }
        case PDM_CLASS_REFERENCE: {
            const auto number = static_cast<std::int32_t>(index.reference_slots_.size());
            index.reference_first_.push_back(index.reference_slots_.emplace(o, number).second ? 1 : 0);
            index.references.push_back(static_cast<PdmReference*>(o));
            break;
        }
        case PDM_CLASS_DOMAIN: index.domains.push_back(static_cast<PdmDomain*>(o)); break;
        case PDM_CLASS_COLUMN: {
            auto* c = static_cast<PdmColumn*>(o);
            index.columns.push_back(c);
            if (c->table != nullptr) {
                owned_columns.push_back(c);
                positions.push_back(i);
            } else if (index.first_orphan_column < 0) {
                index.first_orphan_column = i;
            }
            break;
        }
        case PDM_CLASS_INDEX: {
            auto* x = static_cast<PdmIndex*>(o);
            if (x->table != nullptr) indexes.push_back(x);
            else index.orphan_index = true;
            break;
        }
        case PDM_CLASS_INDEX_COLUMN: {
            auto* ic = static_cast<PdmIndexColumn*>(o);
            if (ic->index != nullptr) index_columns.push_back(ic);
            break;
        }
        case PDM_CLASS_REFERENCE_COUPLE: {
            auto* rc = static_cast<PdmReferenceCouple*>(o);
            if (rc->reference != nullptr) couples.push_back(rc);
            break;
        }
        default: break;
        }
    }
    // Owners may stand anywhere in the list: the objects find them once the whole list is seen.
    const std::size_t table_count = index.table_slots_.size();
    const auto column_tables = owners_of(owned_columns, index.table_slots_, [](const PdmColumn* c) { return c->table; });
    group(index.table_columns_, table_count, column_tables, owned_columns);
    group(index.column_positions_, table_count, column_tables, positions);
    const auto index_tables = owners_of(indexes, index.table_slots_, [](const PdmIndex* x) { return x->table; });
    group(index.table_indexes_, table_count, index_tables, indexes);
    // An index counts as listed when its table is.
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        if (index_tables[k] < 0) continue;
        const auto number = static_cast<std::int32_t>(index.index_slots_.size());
        index.index_slots_.emplace(indexes[k], number);
    }
    group(index.index_columns_, index.index_slots_.size(),
          owners_of(index_columns, index.index_slots_, [](const PdmIndexColumn* ic) { return ic->index; }), index_columns);
    group(index.reference_couples_, index.reference_slots_.size(),
          owners_of(couples, index.reference_slots_, [](const PdmReferenceCouple* rc) { return rc->reference; }), couples);
    return index;
}

int GenModelIndex::table_number(const PdmTable* t) const {
    const auto found = table_slots_.find(t);
    return found != table_slots_.end() ? found->second : -1;
}

std::span<PdmIndexColumn* const> GenModelIndex::index_columns_of(const PdmIndex* x) const {
    const auto found = index_slots_.find(x);
    return index_columns_.of(found != index_slots_.end() ? found->second : -1);
}

std::span<PdmReferenceCouple* const> GenModelIndex::couples_of(const PdmReference* r) const {
    const auto found = reference_slots_.find(r);
    return reference_couples_.of(found != reference_slots_.end() ? found->second : -1);
}
