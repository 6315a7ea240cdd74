// The data-type categories and kinds of the generators.
#include "app/gen/kit/data_types.h"

#include <iterator>

#include "framework/base/str.h"

namespace {

// Sorts database type names by how they begin, so that a generator can treat VARCHAR2(30) and
// varchar alike. Both lookups walk a table from the top, compare just as many characters as the
// row's prefix has, and stop at the first match, so lengths and precisions after the name play no
// part. One uses the fixed table here and falls back to character; the other takes its rows and
// its fallback from the caller. Neither keeps state between calls.
struct TypePrefix {
    const char* prefix;
    int category;
};

// First match wins: a longer prefix stands before the shorter ones that begin it (DATETIME before
// DATE, INTEGER4 before INT, TIMESTAMP before TIME before T), and the one-letter rows take every
// other type that begins with their letter.
constexpr TypePrefix kTypePrefixes[] = {
    {"A", GEN_TYPE_CHARACTER},           {"BINARY", GEN_TYPE_CHARACTER},     {"BIT", GEN_TYPE_CHARACTER},
    {"BLOB", GEN_TYPE_CHARACTER},        {"BYTE", GEN_TYPE_NUMERIC},         {"B", GEN_TYPE_CHARACTER},
    {"CHARACTER", GEN_TYPE_CHARACTER},   {"CHAR", GEN_TYPE_CHARACTER},       {"C", GEN_TYPE_CHARACTER},
    {"DATETIME", GEN_TYPE_DATETIME},     {"DATE", GEN_TYPE_DATE},            {"DECIMAL", GEN_TYPE_NUMERIC},
    {"DEC", GEN_TYPE_NUMERIC},           {"DOUBLE PRECISION", GEN_TYPE_NUMERIC}, {"FLOAT8", GEN_TYPE_NUMERIC},
    {"FLOAT4", GEN_TYPE_NUMERIC},        {"FLOAT", GEN_TYPE_NUMERIC},        {"F", GEN_TYPE_NUMERIC},
    {"H", GEN_TYPE_CHARACTER},           {"IMAGE", GEN_TYPE_CHARACTER},      {"INTEGER4", GEN_TYPE_NUMERIC},
    {"INTEGER2", GEN_TYPE_NUMERIC},      {"INTEGER1", GEN_TYPE_NUMERIC},     {"INTEGER", GEN_TYPE_NUMERIC},
    {"INT", GEN_TYPE_NUMERIC},           {"LOGICAL", GEN_TYPE_CHARACTER},    {"LONG RAW", GEN_TYPE_CHARACTER},
    {"LONG", GEN_TYPE_CHARACTER},        {"L", GEN_TYPE_DATE},               {"MONEY", GEN_TYPE_NUMERIC},
    {"NUMBER", GEN_TYPE_NUMERIC},        {"NUMERIC", GEN_TYPE_NUMERIC},      {"P", GEN_TYPE_NUMERIC},
    {"RAW", GEN_TYPE_CHARACTER},         {"REAL", GEN_TYPE_NUMERIC},         {"SERIAL", GEN_TYPE_NUMERIC},
    {"SMALLFLOAT", GEN_TYPE_NUMERIC},    {"SMALL DATETIME", GEN_TYPE_DATETIME}, {"SMALL MONEY", GEN_TYPE_NUMERIC},
    {"SMALLINT", GEN_TYPE_NUMERIC},      {"S", GEN_TYPE_NUMERIC},            {"TEXT", GEN_TYPE_CHARACTER},
    {"TIMESTAMP", GEN_TYPE_DATETIME},    {"TIME", GEN_TYPE_TIME},            {"TINYINT", GEN_TYPE_NUMERIC},
    {"T", GEN_TYPE_TIME},                {"VARBINARY", GEN_TYPE_CHARACTER},  {"VARCHAR2", GEN_TYPE_CHARACTER},
    {"VARCHAR", GEN_TYPE_CHARACTER},     {"Z", GEN_TYPE_DATETIME},
};
// Adding or dropping a row stops the build until this count follows. It checks the count alone: a
// row in the wrong order still compiles.
static_assert(std::size(kTypePrefixes) == 50);

}  // namespace

int gen_type_category(const char* data_type) {
    if (data_type == nullptr) return GEN_TYPE_CHARACTER;
    for (const TypePrefix& row : kTypePrefixes) {
        // "decimal(8,2)" passes the A, B and C rows, fails on DATETIME and DATE, and matches
        // DECIMAL over seven characters: numeric.
        if (str_compare_n_nocase(data_type, row.prefix, str_length(row.prefix)) == 0) return row.category;
    }
    // Reached, for example, by NCHAR: N has no one-letter row, and neither NUMBER nor NUMERIC
    // fits.
    return GEN_TYPE_CHARACTER;
}

// The order of the caller's rows decides: with INT ahead of INTEGER, the INTEGER row is never
// reached. A caller that must tell "no match" apart needs a none that no row uses as its kind.
int gen_type_kind(const char* data_type, std::span<const GenTypeKind> rows, int none) {
    if (data_type == nullptr) return none;
    for (const GenTypeKind& row : rows)
        if (str_compare_n_nocase(data_type, row.prefix, str_length(row.prefix)) == 0) return row.kind;
    return none;
}
