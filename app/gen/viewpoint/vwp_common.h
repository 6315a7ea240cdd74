// What the ViewPoint generator's two halves share: the run's model gathered once (tables, columns
// and references by table, column couples by reference, the VP_ attributes) and the names of its
// extended attributes, which are string resources.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/gen/genattr.h"
#include "app/genshared.h"
#include "app/pdmodel.h"

namespace vwp {

enum Attribute : int {
    MASTER_OF,      // table, mapped: the superviews the table is the root of
    COLUMN_ALIAS,   // column: the base of its alias, expanded
    COLUMN_LABEL,   // column: its label in the load file, expanded
    COLUMN_TITLE,   // column: its title in the load file, expanded
    HIDE_COLUMN,    // column, mapped: "TRUE" hides it
    TABLE_ALIAS,    // table: the base of its alias, expanded
    VIEWS_LIST,     // reference: the superviews in which it is followed
    ATTRIBUTE_COUNT,
};

struct RunModel {
    explicit RunModel(PdmModel* model);

    PdmModel* model;
    GenAttrs attrs;
    std::vector<PdmTable*> tables;  // in list order
    // What hangs from one table, in list order: its columns, and its references as parent or
    // child (a self-reference once). The columns without a table are kept under null.
    struct TableLists {
        std::vector<PdmColumn*> columns;
        std::vector<PdmReference*> references;
    };
    std::unordered_map<const PdmTable*, TableLists> of_table;
    std::unordered_map<const PdmReference*, std::vector<PdmColumnCouple*>> couples;
    std::size_t reference_count = 0;
    const GenAttrs::Attribute* handles[ATTRIBUTE_COUNT];  // each in its class, found once

    // The value (constants mapped for MASTER_OF and HIDE_COLUMN) when present.
    std::optional<std::string> get(Attribute a, const PdmObject* object) const;
    // The value expanded; nothing when absent or not expanded.
    std::optional<std::string> expanded(Attribute a, const PdmObject* object) const;
    // Whether an attribute has any value or default at all: most models give most objects none.
    bool defined(Attribute a) const { return handles[a]->definition != nullptr; }
    const std::vector<PdmColumn*>& columns_of(const PdmTable* table) const;
    const std::vector<PdmReference*>& references_of(const PdmTable* table) const;
    const std::vector<PdmColumnCouple*>& couples_of(const PdmReference* reference) const;
};

// The model of the run, or null.
RunModel* model();

// The template variables that the VP_ expansions see: TableCode, TableName and TableLabl of the
// table, ColumnCode, ColumnName and ColumnLabl of the column.
void set_table_vars(const PdmTable* table);
void set_column_vars(const PdmColumn* column);

// The text folded for comparisons without regard to case.
std::string fold(std::string text);

}  // namespace vwp
