// KORDAX record lists: chunked lists of fixed-size records that never move once stored, walked
// with a cursor that nested code saves and restores on one program-wide cursor stack; and the
// record of every table, column, index and index column found (ScanItem).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kordax {

// Kinds of ScanItem records.
enum ItemKind : std::int16_t {
    kKindAny = 0,  // only as a search argument: any kind
    kKindTable = 1,
    kKindColumn = 2,
    kKindIndex = 5,
    kKindIndexColumn = 6,
};

inline constexpr std::size_t kNameSize = 31;      // 30 characters and the terminating zero
inline constexpr std::size_t kTypeTextSize = 20;  // 19 characters and the terminating zero

// One table, column, index or index column. Trivially copyable: lists store it by value.
struct ScanItem {
    std::int16_t kind;
    // A table's file base name; a column's field name; an index's file base name, tag name, or
    // file base name and tag name joined by "_"; a compound index column's column name; empty for a
    // single index's column.
    char name[kNameSize];
    std::int32_t oid;               // object id, given while the PDM file is written
    char type_text[kTypeTextSize];  // a column's type text
    // An index's key expression, owned by the record; null elsewhere and in copies of an index.
    char* expression;
    std::uint16_t expression_size;  // bytes of the expression with its terminating zero
    std::uint32_t count;            // a table's record count; a column's length; an index's unique flag
    std::int16_t decimals;          // a column's decimal count
    std::int16_t position;          // a column's ordinal (from 1); an index column's position in its key
    // A column: 1 when a unique index covers it. An index column being staged: 1 when its tag is
    // unique.
    std::int16_t flag;
    ScanItem* link;  // a column's table; an index's table (null while unlinked); an index column's index
    // An index column's column; an index record in a compound index's staging list: its master copy.
    ScanItem* link2;
};

// A list of records of one size stored by value in blocks of `growth` records. Growing adds a
// block and lengthens only the table of block pointers, so stored records never move.
struct RecList {
    std::size_t record_size = 0;  // 0 while the list is not created
    std::size_t growth = 0;       // records per block
    std::size_t capacity = 0;     // blocks x growth
    std::size_t count = 0;        // records stored
    std::ptrdiff_t cursor = -1;   // index of the current record; -1 before the first
    unsigned char** blocks = nullptr;
    std::size_t block_slots = 0;  // entries allocated in the block table
};

// 1, or 0 for a null list or a record size of 0. An initial count of 0 becomes 1, a growth of 0
// becomes 10.
int reclist_create(RecList* list, std::size_t record_size, std::size_t initial, std::size_t growth);
// 1 (0 for a null list): the cursor goes before the first record.
int reclist_rewind(RecList* list);
// The record after the cursor, or null at the end (the cursor then stays on the last record).
void* reclist_next(RecList* list);
// The record before the cursor, or null at the start.
void* reclist_prev(RecList* list);
// The stored copy of `record`, or null for a null list or record.
void* reclist_append(RecList* list, const void* record);
// 0: releases the blocks (not what the records point to) and clears the list.
int reclist_destroy(RecList* list);
// The record at index `i` (no cursor change), or null past the end.
void* reclist_at(const RecList* list, std::size_t i);
// The next ScanItem after the cursor whose kind equals `kind` (any kind for 0) and whose name
// equals `name` exactly; null at the end, and at once for a null list or an empty or null name.
ScanItem* reclist_find_next(RecList* list, const char* name, int kind);

// The program-wide cursor stack (20 saved cursors, strictly nested pairs). A push beyond 20 is
// refused and so is its matching pop.
void reclist_push_cursor(RecList* list);
void reclist_pop_cursor(RecList* list);
int reclist_cursor_depth();
void reclist_reset_cursor_stack();

// The 32-bit unsigned value of the first `count` bytes (at most 4), least significant first.
constexpr std::uint32_t le_bytes_to_uint(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// Typed helpers over the untyped list functions.
template <class T>
T* reclist_next_as(RecList* list) {
    return static_cast<T*>(reclist_next(list));
}
template <class T>
T* reclist_at_as(const RecList* list, std::size_t i) {
    return static_cast<T*>(reclist_at(list, i));
}

// Destroys a list when it goes out of scope (staging lists living for one call).
class RecListGuard {
public:
    explicit RecListGuard(RecList& list) : list_(list) {}
    ~RecListGuard() { reclist_destroy(&list_); }
    RecListGuard(const RecListGuard&) = delete;
    RecListGuard& operator=(const RecListGuard&) = delete;

private:
    RecList& list_;
};

}  // namespace kordax
