// The Uniface generator: the model as a CASE Interface Format (CIF) file, the text form in which
// Uniface imports a conceptual schema.
//
// One run (gen_unf_run) opens the model and the CIF file, reads the model and writes the schema
// record, a domain record per domain, per table an entity record with its field and key records,
// and a relationship record per reference (with the subtype entities that self-references and
// parallel references need); it ends with "Generation completed" or "Generation terminated with
// error". The field pieces that domain and field records share are in unf_fields.cpp.
//
// The run's writer (gen_unf_write_cif) keeps the model's index and its UN_ extended-attribute
// look-ups for the run; a record writer called outside a run finds no attribute.
#pragma once

#include <cstdint>

#include "framework/base/path.h"
#include "platform/types.h"

struct GenModelIndex;
struct PdmColumn;
struct PdmDomain;
struct PdmModel;
struct PdmReference;
struct Stream;

inline constexpr int UNF_PATH_MAX = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path field: used whole or refused
inline constexpr int UNF_DBMS_MAX = 30;   // characters of the DBMS code

// The options of one run, as the dialog leaves them.
struct UnifaceOptions {
    char model_file[PATH_BUF_SIZE];  // the PDM file
    char cif_file[PATH_BUF_SIZE];    // the CIF file
    char dbms[UNF_DBMS_MAX + 1];        // accents folded, upper case
    std::int32_t keep_accents;          // EnableAccent, read by each run
};

// ---- Strings of the generator ----
inline constexpr UINT IDS_UNF_COMPLETED = 17002;   // "Generation completed"
inline constexpr UINT IDS_UNF_TERMINATED = 17003;  // "Generation terminated with error"

// ---- Run (unf_run.cpp) ----

// Writes the CIF file; 1 when it was written completely.
int gen_unf_run(HWND parent, UnifaceOptions* options);
// The records of the model already read; 1 when every record was written, 0 at the first failed
// write or when a column lacks its table. Reads EnableAccent into the options.
int gen_unf_write_cif(HWND parent, Stream* cif, UnifaceOptions* options, PdmModel* model);
// 1 when the parent column of each column pair of the reference is a column of the parent table
// flagged primary (a service for callers; the writer itself does not need it).
int gen_unf_reference_on_primary(const GenModelIndex& index, const PdmReference* reference);

// ---- Field pieces (unf_fields.cpp) ----

// The Uniface type code and interface (packing) code of a data type, by the first row of the type
// table it begins with (case ignored); 14 and 11 when no row matches.
int gen_unf_type_code(const char* data_type);
int gen_unf_interface_code(const char* data_type);

// Each writes its piece for the column, or for the domain when the column is null, without a line
// end of its own except where the piece is a continuation line ("- #S ", "- #L ", the check
// trigger). 1 when written; 0 for a failed write or when both objects are null.
int gen_unf_write_type(HWND parent, Stream* cif, const UnifaceOptions* options, PdmColumn* column, PdmDomain* domain);
int gen_unf_write_interface(HWND parent, Stream* cif, const UnifaceOptions* options, PdmColumn* column,
                            PdmDomain* domain);
int gen_unf_write_syntax(HWND parent, Stream* cif, const UnifaceOptions* options, PdmColumn* column,
                         PdmDomain* domain);
int gen_unf_write_layout(HWND parent, Stream* cif, const UnifaceOptions* options, PdmColumn* column,
                         PdmDomain* domain);
int gen_unf_write_checks(HWND parent, Stream* cif, const UnifaceOptions* options, PdmColumn* column,
                         PdmDomain* domain);
