// The model tables of a PDM file as the generators read them.
//
// The file: the header table KUVHEAD first (its contents are not read); then the model tables,
// each after the tables it refers to:
//   KUVMODL  the model, one row, into the run's PdmModel
//   KUVDOMN  domains                    KUVTABL  tables
//   KUVCOLN  columns -> table, domain   KUVREFR  references -> parent table, child table
//   KUVCCOL  column couples -> parent column, child column
//   KUVCREF  reference couples -> reference, column couple
//   KUVINDX  indexes -> table           KUVCIDX  index columns -> index, column
// with the tables of the skip list anywhere among them. The first table of any other tag ends the
// model tables; the extended-attribute tables follow from there (after at most the two sub-model
// tables). The diagrams' graph tables come last: when they stand before the attribute tables the
// attribute reader stops at them, as it stops at any other table, and the Messages window says that
// the attributes were left unread.
//
// A link names another object by its own id and resolves only against objects of its class read
// before it. A row flagged deleted, or whose required link is not found, is dropped, and with it
// whatever refers to it further down the chain (column -> column couple -> reference couple,
// index -> index column). Dropped rows are not reported.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "app/pdmodel/pdmodel.h"
#include "framework/base/bytes.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/stream.h"
#include "framework/window/msgwin.h"
#include "model/dataset.h"
#include "model/idmap.h"
#include "model/pdm.h"
#include "model/xattr.h"
#include "model/xattr_file.h"

namespace {

constexpr UINT IDS_UNKNOWN_FORMAT = 26011;  // "Unknown file format !"
constexpr UINT IDS_GRAPH_BEFORE_XATTR = 5310;  // the attribute tables follow the graph tables: unread

// The tables of the diagrams, which the graph editor reads after the attribute tables.
constexpr const char* kGraphTables[] = {"KUVFONT", "KUVPENS", "KUVBRSH", "KUVPROP", "KUVSYMB", "KUVSUBG", "KUVSUBS"};
constexpr const char* kAttributeTables[] = {"KUVCNST", "KUVEXAT", "KUVEXAV"};

bool tag_in(const char* tag, std::span<const char* const> tags) {
    return std::any_of(tags.begin(), tags.end(), [&](const char* t) { return std::strcmp(tag, t) == 0; });
}

// After the attribute reader stopped: 1 when it stopped at a graph table and attribute tables
// follow further on. The file is left where it stood.
bool attributes_after_graph_tables(Stream* file) {
    const std::int64_t start = stream_tell(file);
    char tag[PDM_NAME_BUF];
    bool found = false;
    if (pdm_next_table(file, tag) && tag_in(tag, kGraphTables)) {
        while (!found && pdm_next_table(file, tag)) found = tag_in(tag, kAttributeTables);
    }
    stream_seek(file, start);
    return found;
}

// Tables passed over whole wherever they stand.
constexpr const char* kSkippedTables[] = {
    "KUVAKEY", "KUVCKEY", "KUVTRGR", "KUVPROC", "KUVREDO", "KUVVIEW",
    "KUVRULE", "KUVTSPC", "KUVSTOR", "KUVCUBM", "KUVSUBO",
};

// The object types of a model file's attribute store, in registration order: class, class-name
// string, the store owner's class, objects shown after their parent's name.
struct StoreType {
    std::int32_t class_id;
    unsigned name_string;
    int is_owner;
    int qualified;
};
constexpr StoreType kStoreTypes[] = {
    {PDM_CLASS_COLUMN, 3007, 0, 1},    {PDM_CLASS_TABLE, 3005, 0, 0}, {PDM_CLASS_DOMAIN, 3003, 0, 0},
    {PDM_CLASS_REFERENCE, 3009, 0, 0}, {PDM_CLASS_INDEX, 3015, 0, 1}, {PDM_CLASS_MODEL, 3001, 1, 0},
};

// ---- State of one read ----

bool g_keep_texts = true;

// The object of the class kept under the own id: the first one kept, as a walk of the object list
// in read order would find it. Every object kept is in the object-id map, and while the model
// tables are read the map holds nothing else (the maps are opened for this read, the attribute
// definitions come later) and none is freed: no entry needs a liveness check.
template <typename Record>
Record* linked(std::int32_t id, std::int32_t class_id) {
    return static_cast<Record*>(idmap_get_kept_id_of_class(id, class_id));
}

// The id maps open for one read, whichever way it ends.
class ReadScope {
public:
    ReadScope() { idmap_open_all(); }
    ~ReadScope() { idmap_close_all(); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

// ---- Cells ----

// Every cell of every row passes through these: the text and blob columns of the layouts are read
// straight from the row's values (numbers are, by ds_row_get_int), other types through the
// Dataset's conversions.
const DatasetColumn& column_of(const DatasetRow* row, int column) { return ds_columns(row->dataset)[column]; }

std::int32_t number(const DatasetRow* row, int column) { return ds_row_get_int(row, column); }

// A length, a precision or a count: a negative one read from the file is taken as 0.
std::int32_t count(const DatasetRow* row, int column) {
    const std::int32_t value = number(row, column);
    return value < 0 ? 0 : value;
}

// Control characters of a single-line text (a CR inside a value line, a form feed, an escape)
// become blanks, as the PDM writer makes CR and LF blanks: the generators write names, codes and
// labels into lines of their own files, which such a character would split or break. A tab splits
// no line and stays: the generators that make names of codes have their own rule for it.
// Most texts hold no control at all: the search for one goes a word at a time.
void blank_controls(char* text, std::size_t size) {
    for (std::size_t i = bytes::find_below(text, size, 32); i < size && text[i] != '\0';
         i += 1 + bytes::find_below(text + i + 1, size - i - 1, 32)) {
        if (text[i] != '\t') text[i] = ' ';
    }
}

// The cell's text cut at the field's width, as ds_row_get_text gives it, its controls made blanks.
template <std::size_t N>
void text(const DatasetRow* row, int column, char (&field)[N]) {
    const DatasetColumn& col = column_of(row, column);
    if (col.type != CT_TEXT) {
        ds_row_get_text(row, column, field, static_cast<int>(N - 1));
        blank_controls(field, N);
        return;
    }
    const auto limit = std::min({static_cast<std::size_t>(col.size), static_cast<std::size_t>(col.width), N - 1});
    const auto* cell = reinterpret_cast<const char*>(ds_row_values(row) + col.offset);
    const std::size_t n = strnlen(cell, limit);
    std::memcpy(field, cell, n);
    field[n] = '\0';
    blank_controls(field, n);
}

// The cell's text handle, now the caller's: the cell is cleared, so that the row's leftover
// values (those of columns the table does not have) can be freed after each row.
HGLOBAL take_text(DatasetRow* row, int column) {
    const DatasetColumn& col = column_of(row, column);
    if (!ct_is_blob(col.type)) return 0;
    static_assert(sizeof(HGLOBAL) == 4, "a blob cell holds a 32-bit handle");
    std::uint8_t* cell = ds_row_values(row) + col.offset;
    HGLOBAL handle = 0;
    std::memcpy(&handle, cell, sizeof handle);
    if (handle != 0) std::memset(cell, 0, sizeof handle);
    return handle;
}

// A text kept only with the keep-texts flag (descriptions, notes, physical options).
HGLOBAL take_optional_text(DatasetRow* row, int column) {
    const HGLOBAL handle = take_text(row, column);
    if (handle != 0 && !g_keep_texts) {
        gmem_free(handle);
        return 0;
    }
    return handle;
}

void replace_text(HGLOBAL& field, HGLOBAL handle) {
    if (field != 0) gmem_free(field);
    field = handle;
}

// ---- Table layouts (file order; the enums name the columns by position) ----

enum ModlCol { mState, mOid, mModl, mName, mCode, mLabl, mDesc, mNote, mOpts, mDbms, mFile, mHead, mFoot,
               mPoid, mPnam, mPcod, mUser, mVers, mCdat, mMdat, mAccs, mNumr };
constexpr DatasetColumnSpec kModlLayout[] = {
    {"@", CT_INT, 5},     {"OID", CT_LONG, 8},   {"MODL", CT_LONG, 8},  {"NAME", CT_TEXT, 30},
    {"CODE", CT_TEXT, 30}, {"LABL", CT_TEXT, 80}, {"DESC", CT_TXT, 0},   {"NOTE", CT_TXT, 0},
    {"OPTS", CT_TXT, 0},  {"DBMS", CT_TEXT, 30}, {"FILE", CT_TEXT, 30}, {"HEAD", CT_TXT, 5},
    {"FOOT", CT_TXT, 5},  {"POID", CT_LONG, 8},  {"PNAM", CT_TEXT, 30}, {"PCOD", CT_TEXT, 30},
    {"USER", CT_TEXT, 30}, {"VERS", CT_TEXT, 8},  {"CDAT", CT_LONG, 12}, {"MDAT", CT_LONG, 12},
    {"ACCS", CT_INT, 5},  {"NUMR", CT_LONG, 8},
};

// The data-type columns that domains and columns share, from DTTP to VALS.
enum TypeCol { tDttp, tMlen, tPrec, tUnit, tFrmt, tLval, tHval, tDval, tUppr, tLowr, tNmdf, tVals };
#define PDM_TYPE_COLUMNS                                                                              \
    {"DTTP", CT_TEXT, 30}, {"MLEN", CT_LONG, 8}, {"PREC", CT_INT, 1}, {"UNIT", CT_TEXT, 8},           \
        {"FRMT", CT_TEXT, 20}, {"LVAL", CT_TEXT, 20}, {"HVAL", CT_TEXT, 20}, {"DVAL", CT_TEXT, 30}, \
        {"UPPR", CT_INT, 1}, {"LOWR", CT_INT, 1}, {"NMDF", CT_INT, 1}, {"VALS", CT_TXT, 0}

enum DomnCol { dState, dOid, dDomn, dName, dCode, dType, dSoid = dType + tVals + 1 };
constexpr DatasetColumnSpec kDomnLayout[] = {
    {"@", CT_INT, 5}, {"OID", CT_LONG, 8}, {"DOMN", CT_LONG, 8}, {"NAME", CT_TEXT, 30}, {"CODE", CT_TEXT, 30},
    PDM_TYPE_COLUMNS, {"SOID", CT_LONG, 8},
};

enum TablCol { aState, aOid, aTabl, aModl, aName, aCode, aLabl, aDesc, aNote, aNbrc, aSoid, aTobj, aCobj, aOpts,
               aNumr };
constexpr DatasetColumnSpec kTablLayout[] = {
    {"@", CT_INT, 5},      {"OID", CT_LONG, 8},   {"TABL", CT_LONG, 8},  {"MODL", CT_LONG, 8},
    {"NAME", CT_TEXT, 30}, {"CODE", CT_TEXT, 30}, {"LABL", CT_TEXT, 80}, {"DESC", CT_TXT, 0},
    {"NOTE", CT_TXT, 0},   {"NBRC", CT_LONG, 8},  {"SOID", CT_LONG, 8},  {"TOBJ", CT_INT, 5},
    {"COBJ", CT_TEXT, 30}, {"OPTS", CT_TXT, 0},   {"NUMR", CT_LONG, 8},
};

enum ColnCol { cState, cOid, cColn, cName, cCode, cLabl, cDesc, cNote, cTabl, cDomn, cType,
               cPrim = cType + tVals + 1, cForn, cMand, cDisp, cSoid, cTobj, cCobj, cNumr };
constexpr DatasetColumnSpec kColnLayout[] = {
    {"@", CT_INT, 5},     {"OID", CT_LONG, 8},  {"COLN", CT_LONG, 8}, {"NAME", CT_TEXT, 30},
    {"CODE", CT_TEXT, 30}, {"LABL", CT_TEXT, 80}, {"DESC", CT_TXT, 0}, {"NOTE", CT_TXT, 0},
    {"TABL", CT_LONG, 8}, {"DOMN", CT_LONG, 8}, PDM_TYPE_COLUMNS,
    {"PRIM", CT_INT, 1},  {"FORN", CT_INT, 1},  {"MAND", CT_INT, 1},  {"DISP", CT_INT, 1},
    {"SOID", CT_LONG, 8}, {"TOBJ", CT_INT, 5},  {"COBJ", CT_TEXT, 30}, {"NUMR", CT_LONG, 8},
};
#undef PDM_TYPE_COLUMNS

enum RefrCol { rState, rOid, rRefr, rName, rCode, rDesc, rNote, rTabl1, rTabl2, rUrul, rDrul, rMand, rCprt,
               rSoid, rTobj, rCobj, rNumr };
constexpr DatasetColumnSpec kRefrLayout[] = {
    {"@", CT_INT, 5},     {"OID", CT_LONG, 8},   {"REFR", CT_LONG, 8},  {"NAME", CT_TEXT, 30},
    {"CODE", CT_TEXT, 30}, {"DESC", CT_TXT, 0},   {"NOTE", CT_TXT, 0},   {"TABL1", CT_LONG, 8},
    {"TABL2", CT_LONG, 8}, {"URUL", CT_INT, 1},   {"DRUL", CT_INT, 1},   {"MAND", CT_INT, 1},
    {"CPRT", CT_INT, 1},  {"SOID", CT_LONG, 8},  {"TOBJ", CT_INT, 5},   {"COBJ", CT_TEXT, 30},
    {"NUMR", CT_LONG, 8},
};

enum CcolCol { pState, pOid, pCcol, pColn1, pColn2 };
constexpr DatasetColumnSpec kCcolLayout[] = {
    {"@", CT_INT, 5}, {"OID", CT_LONG, 8}, {"CCOL", CT_LONG, 8}, {"COLN1", CT_LONG, 8}, {"COLN2", CT_LONG, 8},
};

enum CrefCol { fState, fOid, fCref, fRefr, fCcol, fNumr };
constexpr DatasetColumnSpec kCrefLayout[] = {
    {"@", CT_INT, 5},     {"OID", CT_LONG, 8},  {"CREF", CT_LONG, 8},
    {"REFR", CT_LONG, 8}, {"CCOL", CT_LONG, 8}, {"NUMR", CT_LONG, 8},
};

enum IndxCol { iState, iOid, iIndx, iCode, iTabl, iPrim, iForn, iUniq, iClus, iOpts, iCobj, iNumr };
constexpr DatasetColumnSpec kIndxLayout[] = {
    {"@", CT_INT, 5},     {"OID", CT_LONG, 8}, {"INDX", CT_LONG, 8}, {"CODE", CT_TEXT, 30},
    {"TABL", CT_LONG, 8}, {"PRIM", CT_INT, 1}, {"FORN", CT_INT, 1},  {"UNIQ", CT_INT, 1},
    {"CLUS", CT_INT, 1},  {"OPTS", CT_TXT, 0}, {"COBJ", CT_TEXT, 30}, {"NUMR", CT_LONG, 8},
};

enum CidxCol { xState, xOid, xCidx, xIndx, xColn, xAscd, xNumr };
constexpr DatasetColumnSpec kCidxLayout[] = {
    {"@", CT_INT, 5},     {"OID", CT_LONG, 8}, {"CIDX", CT_LONG, 8}, {"INDX", CT_LONG, 8},
    {"COLN", CT_LONG, 8}, {"ASCD", CT_INT, 1}, {"NUMR", CT_LONG, 8},
};

// ---- Filling the records ----

// The columns every object table begins with: state, OID and own id.
void fill_ids(PdmObject* object, const DatasetRow* row) {
    object->state = static_cast<std::uint32_t>(number(row, 0));
    object->oid = number(row, 1);
    object->object_id = number(row, 2);
}

// The texts of the object tables' records, read into them by the table reader (the fill functions
// take the rest of each row).
template <typename Record, std::size_t N>
PdmTextField text_field(const Record& probe, int column, const char (&field)[N]) {
    const auto* record = reinterpret_cast<const char*>(static_cast<const PdmObject*>(&probe));
    return {column, static_cast<int>(field - record), static_cast<int>(N)};
}

// The given fields and those of the data type whose columns begin at first.
template <typename Record>
std::vector<PdmTextField> with_type_fields(std::vector<PdmTextField> fields, const Record& probe, int first) {
    const PdmDataType& type = probe.type;
    for (const PdmTextField& field :
         {text_field(probe, first + tDttp, type.data_type), text_field(probe, first + tUnit, type.unit),
          text_field(probe, first + tFrmt, type.format), text_field(probe, first + tLval, type.low_value),
          text_field(probe, first + tHval, type.high_value), text_field(probe, first + tDval, type.default_value)}) {
        fields.push_back(field);
    }
    return fields;
}

std::span<const PdmTextField> domain_fields() {
    static const PdmDomain probe{};
    static const std::vector<PdmTextField> fields =
        with_type_fields({text_field(probe, dName, probe.name), text_field(probe, dCode, probe.code)}, probe, dType);
    return fields;
}

std::span<const PdmTextField> table_fields() {
    static const PdmTable probe{};
    static const std::vector<PdmTextField> fields{text_field(probe, aName, probe.name),
                                                  text_field(probe, aCode, probe.code),
                                                  text_field(probe, aLabl, probe.label)};
    return fields;
}

std::span<const PdmTextField> column_fields() {
    static const PdmColumn probe{};
    static const std::vector<PdmTextField> fields = with_type_fields(
        {text_field(probe, cName, probe.name), text_field(probe, cCode, probe.code),
         text_field(probe, cLabl, probe.label)},
        probe, cType);
    return fields;
}

std::span<const PdmTextField> reference_fields() {
    static const PdmReference probe{};
    static const std::vector<PdmTextField> fields{text_field(probe, rName, probe.name),
                                                  text_field(probe, rCode, probe.code)};
    return fields;
}

std::span<const PdmTextField> index_fields() {
    static const PdmIndex probe{};
    static const std::vector<PdmTextField> fields{text_field(probe, iCode, probe.code)};
    return fields;
}

std::span<const PdmTextField> no_fields() { return {}; }

// The data type's numbers and value list (its texts are fields).
void fill_type(PdmDataType& type, DatasetRow* row, int first) {
    type.length = count(row, first + tMlen);
    type.precision = count(row, first + tPrec);
    type.upper = number(row, first + tUppr);
    type.lower = number(row, first + tLowr);
    type.no_modify = number(row, first + tNmdf);
    // Value lists are kept whatever the keep-texts flag says: the generators write them.
    type.values = take_text(row, first + tVals);
}

// Each fill copies one row into its record and answers whether the record is kept: its required
// links were all found.
bool fill_domain(PdmObject* object, DatasetRow* row) {
    auto* d = static_cast<PdmDomain*>(object);
    fill_type(d->type, row, dType);
    return true;
}

bool fill_table(PdmObject* object, DatasetRow* row) {
    auto* t = static_cast<PdmTable*>(object);
    t->description = take_optional_text(row, aDesc);
    t->annotation = take_optional_text(row, aNote);
    t->records = count(row, aNbrc);
    t->options = take_optional_text(row, aOpts);
    t->number = number(row, aNumr);
    return true;
}

bool fill_column(PdmObject* object, DatasetRow* row) {
    auto* c = static_cast<PdmColumn*>(object);
    c->description = take_optional_text(row, cDesc);
    c->annotation = take_optional_text(row, cNote);
    c->table_id = number(row, cTabl);
    c->domain_id = number(row, cDomn);
    fill_type(c->type, row, cType);
    c->primary = number(row, cPrim);
    c->foreign = number(row, cForn);
    c->mandatory = number(row, cMand);
    c->number = number(row, cNumr);
    c->table = linked<PdmTable>(c->table_id, PDM_CLASS_TABLE);
    // A domain that is not found leaves the column without one.
    c->domain = linked<PdmDomain>(c->domain_id, PDM_CLASS_DOMAIN);
    return c->table != nullptr;
}

bool fill_reference(PdmObject* object, DatasetRow* row) {
    auto* r = static_cast<PdmReference*>(object);
    r->description = take_optional_text(row, rDesc);
    r->annotation = take_optional_text(row, rNote);
    r->parent_id = number(row, rTabl1);
    r->child_id = number(row, rTabl2);
    r->update_rule = number(row, rUrul);
    r->delete_rule = number(row, rDrul);
    r->mandatory = number(row, rMand);
    r->change_parent = number(row, rCprt);
    r->number = number(row, rNumr);
    r->parent = linked<PdmTable>(r->parent_id, PDM_CLASS_TABLE);
    r->child = linked<PdmTable>(r->child_id, PDM_CLASS_TABLE);
    return r->parent != nullptr && r->child != nullptr;
}

bool fill_column_couple(PdmObject* object, DatasetRow* row) {
    auto* c = static_cast<PdmColumnCouple*>(object);
    c->parent_id = number(row, pColn1);
    c->child_id = number(row, pColn2);
    c->parent = linked<PdmColumn>(c->parent_id, PDM_CLASS_COLUMN);
    c->child = linked<PdmColumn>(c->child_id, PDM_CLASS_COLUMN);
    return c->parent != nullptr && c->child != nullptr;
}

bool fill_reference_couple(PdmObject* object, DatasetRow* row) {
    auto* c = static_cast<PdmReferenceCouple*>(object);
    c->reference_id = number(row, fRefr);
    c->couple_id = number(row, fCcol);
    c->number = number(row, fNumr);
    c->reference = linked<PdmReference>(c->reference_id, PDM_CLASS_REFERENCE);
    c->couple = linked<PdmColumnCouple>(c->couple_id, PDM_CLASS_COLUMN_COUPLE);
    return c->reference != nullptr && c->couple != nullptr;
}

bool fill_index(PdmObject* object, DatasetRow* row) {
    auto* x = static_cast<PdmIndex*>(object);
    x->table_id = number(row, iTabl);
    x->primary = number(row, iPrim);
    x->foreign = number(row, iForn);
    x->unique = number(row, iUniq);
    x->cluster = number(row, iClus);
    x->options = take_optional_text(row, iOpts);
    x->table = linked<PdmTable>(x->table_id, PDM_CLASS_TABLE);
    return x->table != nullptr;
}

bool fill_index_column(PdmObject* object, DatasetRow* row) {
    auto* c = static_cast<PdmIndexColumn*>(object);
    c->index_id = number(row, xIndx);
    c->column_id = number(row, xColn);
    // KORDAX declares no ASCD: its index columns are ascending.
    c->ascending = ds_column_in_file(row->dataset, xAscd) ? number(row, xAscd) : 1;
    c->index = linked<PdmIndex>(c->index_id, PDM_CLASS_INDEX);
    c->column = linked<PdmColumn>(c->column_id, PDM_CLASS_COLUMN);
    return c->index != nullptr && c->column != nullptr;
}

// ---- Reading one table ----

struct ObjectTable {
    const char* tag;
    Dataset* (*make)();
    std::int32_t class_id;
    bool (*fill)(PdmObject*, DatasetRow*);
    std::span<const PdmTextField> (*fields)();
};

int read_objects(Stream* file, const ObjectTable& table) {
    PdmTableReader reader(table.make, file, table.tag);
    if (!reader.ds || reader.declared == 0 || !reader.ok) return 0;
    DatasetRow* row = reader.row.get();
    const std::span<const PdmTextField> fields = table.fields();
    int answer = 1;
    for (;;) {
        // The record is taken before its row is read, its texts being read into it; the one taken
        // at the table's end is given back.
        PdmObject* object = pdmodel_alloc_object(table.class_id);
        if (object == nullptr) {
            // A failure only when a row follows.
            if (reader.next(file, table.tag)) answer = 0;
            break;
        }
        if (!reader.next_into(file, table.tag, object, fields)) {
            pdmodel_free_object(object);
            break;
        }
        for (const PdmTextField& field : fields) {
            blank_controls(reinterpret_cast<char*>(object) + field.offset, static_cast<std::size_t>(field.capacity));
        }
        fill_ids(object, row);
        const bool linked_up = table.fill(object, row);
        if ((object->state & OBJ_DELETED) != 0 || !linked_up) {
            pdmodel_free_object(object);
            continue;
        }
        if (!pdmodel_append_object(object)) {
            pdmodel_free_object(object);
            answer = 0;
            break;
        }
        // Only the object-id map: the links and the attribute values find objects by their own
        // id, and nothing read with the model looks an object up by its OID.
        idmap_put_object_id(object->object_id, object);
    }
    // A table cut before its end line fails, its rows read or not: the rest of the model is gone.
    return pdm_table_failed(file) ? 0 : answer;
}

constexpr ObjectTable kDomainTable{"KUVDOMN", pdmodel_desc_domn, PDM_CLASS_DOMAIN, fill_domain, domain_fields};
constexpr ObjectTable kTableTable{"KUVTABL", pdmodel_desc_tabl, PDM_CLASS_TABLE, fill_table, table_fields};
constexpr ObjectTable kColumnTable{"KUVCOLN", pdmodel_desc_coln, PDM_CLASS_COLUMN, fill_column, column_fields};
constexpr ObjectTable kReferenceTable{"KUVREFR", pdmodel_desc_refr, PDM_CLASS_REFERENCE, fill_reference, reference_fields};
constexpr ObjectTable kColumnCoupleTable{"KUVCCOL", pdmodel_desc_ccol, PDM_CLASS_COLUMN_COUPLE,
                                         fill_column_couple, no_fields};
constexpr ObjectTable kReferenceCoupleTable{"KUVCREF", pdmodel_desc_cref, PDM_CLASS_REFERENCE_COUPLE,
                                            fill_reference_couple, no_fields};
constexpr ObjectTable kIndexTable{"KUVINDX", pdmodel_desc_indx, PDM_CLASS_INDEX, fill_index, index_fields};
constexpr ObjectTable kIndexColumnTable{"KUVCIDX", pdmodel_desc_cidx, PDM_CLASS_INDEX_COLUMN, fill_index_column, no_fields};

constexpr const ObjectTable* kObjectTables[] = {
    &kDomainTable, &kTableTable, &kColumnTable, &kReferenceTable, &kColumnCoupleTable,
    &kReferenceCoupleTable, &kIndexTable, &kIndexColumnTable,
};

bool is_skipped(const char* tag) { return tag_in(tag, kSkippedTables); }

const ObjectTable* object_table(const char* tag) {
    for (const ObjectTable* table : kObjectTables) {
        if (std::strcmp(tag, table->tag) == 0) return table;
    }
    return nullptr;
}

// The attribute store of the model, filled from the file's current position.
int read_store(HWND parent, Stream* file, PdmModel* model) {
    ExtAttrStore* store = xattr_store_create();
    if (store == nullptr) return 0;
    model->xattr = store;
    xattr_store_set_owner(store, model, "Pdm");
    for (const StoreType& type : kStoreTypes) {
        xattr_type_add_res(store, type.class_id, type.name_string, type.is_owner, type.qualified);
    }
    if (xattr_load(parent, file, store)) {
        if (attributes_after_graph_tables(file)) msgwin_show_string(parent, IDS_GRAPH_BEFORE_XATTR);
        return 1;
    }
    xattr_store_destroy(store);
    model->xattr = nullptr;
    return 0;
}

}  // namespace

// ---- Descriptors ----

Dataset* pdmodel_desc_modl() { return ds_create_layout(kModlLayout); }
Dataset* pdmodel_desc_domn() { return ds_create_layout(kDomnLayout); }
Dataset* pdmodel_desc_tabl() { return ds_create_layout(kTablLayout); }
Dataset* pdmodel_desc_coln() { return ds_create_layout(kColnLayout); }
Dataset* pdmodel_desc_refr() { return ds_create_layout(kRefrLayout); }
Dataset* pdmodel_desc_ccol() { return ds_create_layout(kCcolLayout); }
Dataset* pdmodel_desc_cref() { return ds_create_layout(kCrefLayout); }
Dataset* pdmodel_desc_indx() { return ds_create_layout(kIndxLayout); }
Dataset* pdmodel_desc_cidx() { return ds_create_layout(kCidxLayout); }

// ---- Table readers ----

int pdmodel_read_domn(HWND, Stream* file) { return read_objects(file, kDomainTable); }
int pdmodel_read_tabl(HWND, Stream* file) { return read_objects(file, kTableTable); }
int pdmodel_read_coln(HWND, Stream* file) { return read_objects(file, kColumnTable); }
int pdmodel_read_refr(HWND, Stream* file) { return read_objects(file, kReferenceTable); }
int pdmodel_read_ccol(HWND, Stream* file) { return read_objects(file, kColumnCoupleTable); }
int pdmodel_read_cref(HWND, Stream* file) { return read_objects(file, kReferenceCoupleTable); }
int pdmodel_read_indx(HWND, Stream* file) { return read_objects(file, kIndexTable); }
int pdmodel_read_cidx(HWND, Stream* file) { return read_objects(file, kIndexColumnTable); }

int pdmodel_read_modl(HWND, Stream* file, PdmModel* model) {
    if (model == nullptr) return 0;
    PdmTableReader reader(pdmodel_desc_modl, file, "KUVMODL");
    if (!reader.ds || reader.declared == 0 || !reader.ok) return 0;
    DatasetRow* row = reader.row.get();
    if (!reader.next(file, "KUVMODL")) return 0;
    model->class_id = PDM_CLASS_MODEL;
    model->state = static_cast<std::uint32_t>(number(row, mState));
    model->oid = number(row, mOid);
    model->object_id = number(row, mModl);
    text(row, mName, model->name);
    text(row, mCode, model->code);
    text(row, mLabl, model->label);
    // A second model table replaces the texts of the first.
    replace_text(model->description, take_optional_text(row, mDesc));
    replace_text(model->annotation, take_optional_text(row, mNote));
    replace_text(model->options, take_optional_text(row, mOpts));
    text(row, mDbms, model->dbms);
    text(row, mFile, model->file);
    replace_text(model->head, take_text(row, mHead));
    replace_text(model->foot, take_text(row, mFoot));
    model->parent_oid = number(row, mPoid);
    text(row, mPnam, model->parent_name);
    text(row, mPcod, model->parent_code);
    text(row, mUser, model->author);
    text(row, mVers, model->version);
    if (const std::int32_t created = number(row, mCdat); created != 0) model->created = created;
    if (const std::int32_t modified = number(row, mMdat); modified != 0) model->modified = modified;
    // Further rows are passed over, their texts given back.
    while (reader.next(file, "KUVMODL")) {
    }
    return pdm_table_failed(file) ? 0 : 1;
}

int pdmodel_check_header(HWND parent, Stream* file) {
    char tag[PDM_NAME_BUF];
    if (pdm_next_table(file, tag) && std::strcmp(tag, "KUVHEAD") == 0) return 1;
    msg_error(parent, IDS_UNKNOWN_FORMAT);
    return 0;
}

int pdmodel_read_file(HWND parent, Stream* file, int keep_texts, int with_xattr, PdmModel* model) {
    if (file == nullptr || (with_xattr && model == nullptr)) return 0;
    g_keep_texts = keep_texts != 0;
    if (model != nullptr) model->xattr = nullptr;
    if (!pdmodel_check_header(parent, file)) return 0;
    ReadScope scope;
    char tag[PDM_NAME_BUF];
    while (pdm_next_table(file, tag)) {
        int ok = 1;
        if (std::strcmp(tag, "KUVMODL") == 0) {
            if (model != nullptr) ok = pdmodel_read_modl(parent, file, model);
        } else if (const ObjectTable* table = object_table(tag); table != nullptr) {
            ok = read_objects(file, *table);
        } else if (!is_skipped(tag)) {
            pdm_unread_table(file);
            break;
        }
        if (!ok) return 0;
    }
    if (!with_xattr) return 1;
    // The id maps are still open: the attribute values find their objects in them.
    return read_store(parent, file, model);
}
