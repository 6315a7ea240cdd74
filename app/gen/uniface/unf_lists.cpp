// The model's objects grouped for the CIF writer (unf_lists.h).
#include "app/gen/uniface/unf_lists.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace unf {

PositionIndex::PositionIndex(std::size_t expected)
    : slots_(std::bit_ceil(std::max<std::size_t>(64, expected * 2))), mask_(slots_.size() - 1) {}

std::uint32_t& PositionIndex::at(std::uint64_t key) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    std::size_t i = hash(key) & mask_;
    for (; slots_[i].used; i = (i + 1) & mask_)
        if (slots_[i].key == key) return slots_[i].position;
    slots_[i] = Slot{key, kNone, true};
    ++used_;
    return slots_[i].position;
}

std::uint32_t PositionIndex::find(std::uint64_t key) const {
    for (std::size_t i = hash(key) & mask_; slots_[i].used; i = (i + 1) & mask_)
        if (slots_[i].key == key) return slots_[i].position;
    return kNone;
}

void PositionIndex::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.used) continue;
        std::size_t i = hash(slot.key) & mask_;
        while (slots_[i].used) i = (i + 1) & mask_;
        slots_[i] = slot;
    }
}

namespace {

// Groups the items by owner (one owner number per item), keeping their order within an owner:
// `grouped` gets them owner after owner, `first` the position of each owner's first item and
// one more entry for the end, `where` (when given) each item's new position.
template <typename T>
void group(const std::vector<std::uint32_t>& owner, const std::vector<T>& items, std::size_t owners,
           std::vector<T>& grouped, std::vector<std::uint32_t>& first, std::vector<std::uint32_t>* where = nullptr) {
    first.assign(owners + 1, 0);
    for (const std::uint32_t o : owner) ++first[o + 1];
    for (std::size_t i = 0; i < owners; ++i) first[i + 1] += first[i];
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    grouped.resize(items.size());
    if (where != nullptr) where->resize(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::uint32_t at = next[owner[k]]++;
        grouped[at] = items[k];
        if (where != nullptr) (*where)[k] = at;
    }
}

}  // namespace

ModelLists gather() {
    ModelLists m;
    const int count = pdmodel_object_count();
    // One walk sorts the list by class; the objects that hang from a table or a reference are
    // placed afterwards, so that they find their entry wherever it stands in the list. Reading
    // the objects, spread over the model's pools, is what the walk waits for: the objects a few
    // steps ahead are asked for early.
    PositionIndex reference_at;
    std::vector<std::pair<PdmColumn*, int>> all_columns;
    std::vector<PdmIndex*> all_indexes;
    std::vector<PdmIndexColumn*> index_columns;
    std::vector<PdmReferenceCouple*> reference_couples;
    constexpr int kAhead = 8;
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(pdmodel_entry(i + kAhead));
        PdmObject* o = pdmodel_entry(i);
        if (o == nullptr) continue;
        switch (o->class_id) {
        case PDM_CLASS_TABLE:
            m.table_at.add(o, static_cast<std::uint32_t>(m.tables.size()));
            m.tables.push_back(TableEntry{static_cast<PdmTable*>(o)});
            break;
        case PDM_CLASS_REFERENCE:
            reference_at.add(o, static_cast<std::uint32_t>(m.references.size()));
            m.references.push_back(ReferenceEntry{static_cast<PdmReference*>(o)});
            break;
        case PDM_CLASS_DOMAIN: m.domains.push_back(static_cast<PdmDomain*>(o)); break;
        case PDM_CLASS_COLUMN: all_columns.emplace_back(static_cast<PdmColumn*>(o), i); break;
        case PDM_CLASS_INDEX: all_indexes.push_back(static_cast<PdmIndex*>(o)); break;
        case PDM_CLASS_INDEX_COLUMN: index_columns.push_back(static_cast<PdmIndexColumn*>(o)); break;
        case PDM_CLASS_REFERENCE_COUPLE: reference_couples.push_back(static_cast<PdmReferenceCouple*>(o)); break;
        default: break;
        }
    }
    std::vector<std::uint32_t> column_owner, index_owner, couple_owner;
    std::vector<PdmColumn*> columns;
    std::vector<int> positions;
    columns.reserve(all_columns.size());
    positions.reserve(all_columns.size());
    column_owner.reserve(all_columns.size());
    for (std::size_t k = 0; k < all_columns.size(); ++k) {
        if (k + kAhead < all_columns.size()) prefetch_object(all_columns[k + kAhead].first);
        const auto [c, i] = all_columns[k];
        if (c->table == nullptr) {
            if (m.first_orphan < 0) m.first_orphan = i;
        } else if (const std::uint32_t t = m.table_at.find(c->table); t != PositionIndex::kNone) {
            column_owner.push_back(t);
            columns.push_back(c);
            positions.push_back(i);
            m.tables[t].primary_column = m.tables[t].primary_column || c->primary;
        }
    }
    std::vector<PdmIndex*> indexes;
    PositionIndex index_at(all_indexes.size());
    for (std::size_t k = 0; k < all_indexes.size(); ++k) {
        if (k + kAhead < all_indexes.size()) prefetch_object(all_indexes[k + kAhead]);
        PdmIndex* x = all_indexes[k];
        if (x->table == nullptr) continue;
        if (const std::uint32_t t = m.table_at.find(x->table); t != PositionIndex::kNone) {
            index_at.add(x, static_cast<std::uint32_t>(indexes.size()));
            index_owner.push_back(t);
            indexes.push_back(x);
        }
    }
    std::vector<PdmColumnCouple*> couples;
    for (const PdmReferenceCouple* rc : reference_couples) {
        if (rc->reference == nullptr || rc->couple == nullptr) continue;
        if (const std::uint32_t r = reference_at.find(rc->reference); r != PositionIndex::kNone) {
            couple_owner.push_back(r);
            couples.push_back(rc->couple);
        }
    }

    std::vector<std::uint32_t> first;
    group(column_owner, positions, m.tables.size(), m.positions, first);
    group(column_owner, columns, m.tables.size(), m.columns, first);
    for (std::size_t t = 0; t < m.tables.size(); ++t) {
        m.tables[t].first_column = first[t];
        m.tables[t].columns = first[t + 1] - first[t];
    }

    std::vector<PdmIndex*> grouped_indexes;
    std::vector<std::uint32_t> index_where;
    group(index_owner, indexes, m.tables.size(), grouped_indexes, first, &index_where);
    for (std::size_t t = 0; t < m.tables.size(); ++t) {
        m.tables[t].first_index = first[t];
        m.tables[t].indexes = first[t + 1] - first[t];
    }
    m.indexes.reserve(grouped_indexes.size());
    for (PdmIndex* x : grouped_indexes) m.indexes.push_back(IndexEntry{x});

    std::vector<std::uint32_t> held_owner;
    std::vector<PdmColumn*> held;
    for (const PdmIndexColumn* ic : index_columns) {
        if (ic->index == nullptr || ic->column == nullptr) continue;
        if (const std::uint32_t x = index_at.find(ic->index); x != PositionIndex::kNone) {
            held_owner.push_back(index_where[x]);
            held.push_back(ic->column);
        }
    }
    group(held_owner, held, m.indexes.size(), m.index_columns, first);
    for (std::size_t x = 0; x < m.indexes.size(); ++x) {
        m.indexes[x].first = first[x];
        m.indexes[x].count = first[x + 1] - first[x];
    }

    group(couple_owner, couples, m.references.size(), m.couples, first);
    for (std::size_t r = 0; r < m.references.size(); ++r) {
        m.references[r].first = first[r];
        m.references[r].count = first[r + 1] - first[r];
    }
    return m;
}

}  // namespace unf
