// The generators' in-memory model of a PDM file.
//
// The generators read a model file into records of their own rather than into the dictionary's
// object layer: a table of nine object classes, one record per object taken from its class's block
// pool, one program-wide list of every object kept in the order read, the run's model record and
// its extended-attribute store.
//
// Every object record begins with the dictionary's ObjectRecord (the ModelObject head, the pool
// handle and four words that stay null here), then a work name free for the running generator,
// then the class's own fields. A field's meaning is that of the PDM column of the same name; an
// id is another object's own id as the file gives it, and the link next to it is that object,
// resolved by the loader (null when none). Text handles are global multi-line texts owned by the
// record.
//
// The class table and the object list are made on first use and live for the whole program; the
// objects live until pdmodel_free_all, which every generator run calls at its end.
#pragma once

#include <cstdint>

#include "model/object.h"
#include "platform/types.h"

struct BlockPool;
struct ExtAttrStore;
struct Stream;

// ---- Classes ----

inline constexpr std::int32_t PDM_CLASS_MODEL = 33;
inline constexpr std::int32_t PDM_CLASS_TABLE = 34;
inline constexpr std::int32_t PDM_CLASS_COLUMN = 35;
inline constexpr std::int32_t PDM_CLASS_REFERENCE = 36;
inline constexpr std::int32_t PDM_CLASS_COLUMN_COUPLE = 37;
inline constexpr std::int32_t PDM_CLASS_REFERENCE_COUPLE = 38;
inline constexpr std::int32_t PDM_CLASS_INDEX = 39;
inline constexpr std::int32_t PDM_CLASS_INDEX_COLUMN = 40;
inline constexpr std::int32_t PDM_CLASS_DOMAIN = 41;

inline constexpr int PDM_CLASS_MAX = 40;
inline constexpr int PDM_TAG_MAX = 9;
// The pool of a class is keyed by its class id plus this number.
inline constexpr int PDM_POOL_ID_BASE = 512;

struct PdmObject;
using PdmDestructor = void (*)(PdmObject* object);

struct PdmClassDesc {
    std::int32_t class_id;
    std::int32_t index;              // row in the class table, -1 until registered
    char tag[PDM_TAG_MAX + 1];       // module tag, "MPD" for the nine classes
    std::int16_t record_size;
    std::int16_t pool_growth;        // blocks per chunk of the class's pool
    BlockPool* pool;                 // made with the class's first object
    std::int32_t gender;             // article flags, kept for messages; nothing here reads them
    std::int32_t initial_vowel;
    PdmDestructor destructor;        // frees the class's own text handle, or null
};

// ---- Records ----

inline constexpr int PDM_WORK_NAME_MAX = 47;

struct PdmObject : ObjectRecord {
    char work_name[PDM_WORK_NAME_MAX + 1];  // written by the running generator before it reads it
};

// The fields that domains and columns share, in their order.
struct PdmDataType {
    char data_type[30 + 1];   // DTTP, as the target database writes it
    std::int32_t length;      // MLEN, never negative
    std::int32_t precision;   // PREC (decimals), never negative
    char unit[8 + 1];         // UNIT
    char format[20 + 1];      // FRMT
    char low_value[20 + 1];   // LVAL
    char high_value[20 + 1];  // HVAL
    char default_value[30 + 1];  // DVAL
    std::int32_t upper;       // UPPR
    std::int32_t lower;       // LOWR
    std::int32_t no_modify;   // NMDF
    HGLOBAL values;           // VALS: one value a line, optionally a tab and its label
};

struct PdmDomain : PdmObject {
    PdmDataType type;
};

struct PdmTable : PdmObject {
    char label[80 + 1];       // LABL
    std::int32_t records;     // NBRC, never negative
    std::int32_t reserved;
    HGLOBAL options;          // OPTS
};

struct PdmColumn : PdmObject {
    std::int32_t table_id;    // TABL
    PdmTable* table;
    std::int32_t domain_id;   // DOMN, 0 for none
    PdmDomain* domain;        // null when none or not found
    char label[80 + 1];       // LABL
    PdmDataType type;
    std::int32_t primary;     // PRIM
    std::int32_t foreign;     // FORN
    std::int32_t mandatory;   // MAND
};

struct PdmReference : PdmObject {
    std::int32_t parent_id;   // TABL1: the table referred to
    PdmTable* parent;
    std::int32_t child_id;    // TABL2: the table that refers
    PdmTable* child;
    std::int32_t update_rule;     // URUL
    std::int32_t delete_rule;     // DRUL
    std::int32_t mandatory;       // MAND: the parent is mandatory
    std::int32_t change_parent;   // CPRT
};

struct PdmColumnCouple : PdmObject {
    std::int32_t parent_id;   // COLN1
    PdmColumn* parent;
    std::int32_t child_id;    // COLN2
    PdmColumn* child;
};

struct PdmReferenceCouple : PdmObject {
    std::int32_t couple_id;   // CCOL
    PdmColumnCouple* couple;
    std::int32_t reference_id;  // REFR
    PdmReference* reference;
};

// An index has a CODE and no NAME.
struct PdmIndex : PdmObject {
    std::int32_t table_id;    // TABL
    PdmTable* table;
    std::int32_t primary;     // PRIM
    std::int32_t foreign;     // FORN
    std::int32_t unique;      // UNIQ
    std::int32_t cluster;     // CLUS
    HGLOBAL options;          // OPTS
};

struct PdmIndexColumn : PdmObject {
    std::int32_t column_id;   // COLN
    PdmColumn* column;
    std::int32_t index_id;    // INDX
    PdmIndex* index;
    std::int32_t ascending;   // ASCD; 1 when the file does not declare it
};

// The model of one generator run (class 33): provided by the run, not pooled, not in the list.
struct PdmModel : ModelObject {
    std::int32_t parent_oid;       // POID
    char parent_name[30 + 1];      // PNAM
    char parent_code[30 + 1];      // PCOD
    char label[80 + 1];            // LABL
    char author[30 + 1];           // USER
    std::int32_t created;          // CDAT
    std::int32_t modified;         // MDAT
    char version[8 + 1];           // VERS
    ExtAttrStore* xattr;           // null when none was read
    HGLOBAL options;               // OPTS
    char dbms[30 + 1];             // DBMS
    char file[30 + 1];             // FILE
    HGLOBAL head;                  // HEAD: header script
    HGLOBAL foot;                  // FOOT: footer script
};

// ---- Class table and object list ----

// 1 once the class table (40 rows) and the object list (200, grow 200) exist.
int pdmodel_ensure_registry();
// Registers the nine classes in the order model, domain, table, column, reference, column couple,
// reference couple, index, index column; stops at the first failure.
int pdmodel_register_classes();
void pdmodel_init_class_desc(PdmClassDesc* desc);
// 1 when registered or already there; 0 for null, without registry, or after the box "Can't
// register object" when 40 classes are registered.
int pdmodel_register_class(PdmClassDesc* desc);
PdmClassDesc* pdmodel_find_class(std::int32_t class_id);

// A zero-filled record of the class from its pool (state new), or null.
PdmObject* pdmodel_alloc_object(std::int32_t class_id);
// Frees the record's texts and gives the record back to its pool. 1 (0 for null).
int pdmodel_free_object(PdmObject* object);
int pdmodel_append_object(PdmObject* object);
// Frees every object and empties the list; then the model's store and its texts (description,
// annotation, options, head and foot), each set null.
void pdmodel_free_all(PdmModel* model);

int pdmodel_object_count();
void pdmodel_rewind();
// The next object of the class (0: any) after the cursor, cursor on it; null at the end, and the
// next call starts from the first again.
PdmObject* pdmodel_next_of_class(std::int32_t class_id);
int pdmodel_push_position();
int pdmodel_pop_position();
int pdmodel_seek(int index);
PdmObject* pdmodel_current();
// The first object of the class (0: any) with that own id; the caller's cursor is kept. Null also
// when the cursor stack is full.
PdmObject* pdmodel_find_by_id(std::int32_t object_id, std::int32_t class_id);
// The object at the index, cursor moved there; null outside the list.
PdmObject* pdmodel_object_at(int index);
// The same without moving the cursor.
PdmObject* pdmodel_entry(int index);
// The list's entries in order, pdmodel_object_count() of them, read in place (null when there are
// none); valid until the list changes.
PdmObject* const* pdmodel_entries();
int pdmodel_swap_objects(int a, int b);
// Sorts the list by NAME (flag 1) or CODE (0), accents folded and upper-cased.
int pdmodel_sort_by_name(int by_name);

// The object's value of the attribute, else its default trimmed: 1 when the object has a value of
// its own (blank or not) or the default is not empty. The store's cursors are left where the
// caller had them. out holds XA_TEXT_MAX + 1 characters.
int pdmodel_get_xattr(ExtAttrStore* store, char* out, std::int32_t class_id, const char* name,
                      const ModelObject* object, int map_constants);

// ---- Loader (pdmodel_read.cpp) ----

// Reads the model tables of an open PDM file into the object list and the model record, then,
// with the attributes flag (which needs a model), the extended-attribute tables into a new store
// of the model. On 0 whatever was read stays for pdmodel_free_all.
int pdmodel_read_file(HWND parent, Stream* file, int keep_texts, int with_xattr, PdmModel* model);
// 1 when the next table is KUVHEAD, else the error box "Unknown file format !" and 0.
int pdmodel_check_header(HWND parent, Stream* file);
// Each reads the table whose head line was just read.
int pdmodel_read_modl(HWND parent, Stream* file, PdmModel* model);
int pdmodel_read_domn(HWND parent, Stream* file);
int pdmodel_read_tabl(HWND parent, Stream* file);
int pdmodel_read_coln(HWND parent, Stream* file);
int pdmodel_read_refr(HWND parent, Stream* file);
int pdmodel_read_ccol(HWND parent, Stream* file);
int pdmodel_read_cref(HWND parent, Stream* file);
int pdmodel_read_indx(HWND parent, Stream* file);
int pdmodel_read_cidx(HWND parent, Stream* file);

struct Dataset;
// New Datasets with each table's columns in file order.
Dataset* pdmodel_desc_modl();
Dataset* pdmodel_desc_domn();
Dataset* pdmodel_desc_tabl();
Dataset* pdmodel_desc_coln();
Dataset* pdmodel_desc_refr();
Dataset* pdmodel_desc_ccol();
Dataset* pdmodel_desc_cref();
Dataset* pdmodel_desc_indx();
Dataset* pdmodel_desc_cidx();
