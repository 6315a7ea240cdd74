// Counting queries over the loaded model, walked by index.
#include "app/gen/kit/model_queries.h"

#include <cstdint>
#include <cstring>

#include "app/pdmodel/pdmodel.h"

namespace {

// The columns' key bits: 1 primary, 2 foreign.
int key_bits(const PdmColumn* column) { return (column->primary ? 1 : 0) | (column->foreign ? 2 : 0); }

bool passes(const PdmColumn* column, int include, int exclude) {
    const int bits = key_bits(column);
    if (include != 0 && (bits & include) == 0) return false;
    if (exclude != 0 && (bits & exclude) != 0) return false;
    return true;
}

// Calls each(object) for the objects of the class in list order until it answers false. Walked by
// index: the list's cursor, which the caller may be using, is not touched.
template <typename Record, typename Each>
void walk(std::int32_t class_id, Each each) {
    for (int i = 0; i < pdmodel_object_count(); ++i) {
        PdmObject* object = pdmodel_entry(i);
        if (object != nullptr && object->class_id == class_id && !each(static_cast<const Record*>(object))) return;
    }
}

}  // namespace

int pdmodel_column_code_unique(const PdmColumn* column) {
    if (column == nullptr) return 0;
    bool unique = true;
    walk<PdmColumn>(PDM_CLASS_COLUMN, [&](const PdmColumn* other) {
        unique = other->object_id == column->object_id || std::strcmp(other->code, column->work_name) != 0;
        return unique;
    });
    return unique ? 1 : 0;
}

int pdmodel_count_same_code_columns(const PdmColumn* column, int include, int exclude) {
    if (column == nullptr) return 0;
    int count = 0;
    walk<PdmColumn>(PDM_CLASS_COLUMN, [&](const PdmColumn* other) {
        if (!passes(other, include, exclude)) return true;
        if (other->object_id == column->object_id) return false;
        if (std::strcmp(other->code, column->code) == 0) ++count;
        return true;
    });
    return count;
}

int pdmodel_count_tables_with_prefix(const PdmTable* table, int length) {
    if (table == nullptr) return 0;
    const auto n = static_cast<std::size_t>(length > 0 ? length : 0);
    int count = 0;
    walk<PdmTable>(PDM_CLASS_TABLE, [&](const PdmTable* other) {
        if (other->object_id == table->object_id) return false;
        if (std::strncmp(other->code, table->code, n) == 0) ++count;
        return true;
    });
    return count;
}
