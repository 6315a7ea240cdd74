// The category of a database data type, and the kind a generator's own table gives a type.
#pragma once

#include <span>

enum GenTypeCategory : int {
    GEN_TYPE_CHARACTER = 1,
    GEN_TYPE_NUMERIC = 2,
    GEN_TYPE_DATE = 3,
    GEN_TYPE_TIME = 4,
    GEN_TYPE_DATETIME = 5,
};
// The category of a data type by the first prefix of the category table it begins with (case
// ignored); character for null and for a type no prefix matches.
int gen_type_category(const char* data_type);

// A row of a generator's own table of data-type kinds.
struct GenTypeKind {
    const char* prefix;
    int kind;
};
// The kind of the first row whose prefix the data type begins with (letters compared without
// regard to case over the prefix's length); none for null and for a type no row matches.
int gen_type_kind(const char* data_type, std::span<const GenTypeKind> rows, int none);
