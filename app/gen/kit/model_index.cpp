// The model's tables, columns and indexes by owner.
#include "app/gen/kit/model_index.h"

GenModelIndex GenModelIndex::build() {
    GenModelIndex index;
    const int count = pdmodel_object_count();
    for (int i = 0; i < count; ++i) {
        PdmObject* o = pdmodel_entry(i);
        if (o == nullptr) continue;
        switch (o->class_id) {
            case PDM_CLASS_TABLE: index.tables.push_back(static_cast<PdmTable*>(o)); break;
            case PDM_CLASS_COLUMN: {
                auto* column = static_cast<PdmColumn*>(o);
                index.columns.push_back(column);
                index.table_columns[column->table].push_back(column);
                break;
            }
            case PDM_CLASS_INDEX: {
                auto* ix = static_cast<PdmIndex*>(o);
                index.table_indexes[ix->table].push_back(ix);
                break;
            }
            case PDM_CLASS_INDEX_COLUMN: {
                auto* ic = static_cast<PdmIndexColumn*>(o);
                if (ic->index != nullptr) index.index_columns[ic->index].push_back(ic);
                else index.orphan_index_columns.push_back(ic);
                break;
            }
            default: break;
        }
    }
    return index;
}

namespace {

template <typename Map>
const typename Map::mapped_type& entry_or_empty(const Map& map, const typename Map::key_type& key) {
    static const typename Map::mapped_type kEmpty;
    const auto found = map.find(key);
    return found != map.end() ? found->second : kEmpty;
}

}  // namespace

const std::vector<PdmColumn*>& GenModelIndex::columns_of(const PdmTable* table) const {
    return entry_or_empty(table_columns, table);
}

const std::vector<PdmIndex*>& GenModelIndex::indexes_of(const PdmTable* table) const {
    return entry_or_empty(table_indexes, table);
}

const std::vector<PdmIndexColumn*>& GenModelIndex::index_columns_of(const PdmIndex* ix) const {
    return entry_or_empty(index_columns, ix);
}
