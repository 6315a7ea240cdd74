// The model's objects by owner, made in one pass over the object list.
#pragma once

#include <unordered_map>
#include <vector>

#include "app/pdmodel/pdmodel.h"

struct GenModelIndex {
    std::vector<PdmTable*> tables;                      // in list order
    std::vector<PdmColumn*> columns;                    // in list order
    std::unordered_map<const PdmTable*, std::vector<PdmColumn*>> table_columns;
    std::unordered_map<const PdmTable*, std::vector<PdmIndex*>> table_indexes;
    std::unordered_map<const PdmIndex*, std::vector<PdmIndexColumn*>> index_columns;
    std::vector<PdmIndexColumn*> orphan_index_columns;  // without their index

    // The lists of the loaded model; the list's cursor is not moved.
    static GenModelIndex build();
    const std::vector<PdmColumn*>& columns_of(const PdmTable* table) const;
    const std::vector<PdmIndex*>& indexes_of(const PdmTable* table) const;
    const std::vector<PdmIndexColumn*>& index_columns_of(const PdmIndex* index) const;
};
