// The Progress generator: a data definitions file (.df) from a PDM model, with its trigger
// procedures (Progress version 7) or validation include files.
//
// One run (gen_prg_run) opens the model and the .df file, reads the model, writes one ADD FILE
// statement per table with its ADD FIELD and ADD INDEX statements, and ends with "Generation
// completed" or "Generation terminated with error". Trigger files and validation include files
// are created in the current directory under the lower-case names that the .df refers to.
//
// The writers walk the run's model and look up its PG_ extended attributes through the run model
// that gen_prg_write_df makes for its run; a test that calls one writer directly makes one for
// its model.
#pragma once

#include <cstdint>

#include "framework/base/path.h"
#include "platform/types.h"

class GenRunModel;
struct PdmColumn;
struct PdmIndex;
struct PdmIndexColumn;
struct PdmModel;
struct PdmObject;
struct PdmReference;
struct PdmColumnCouple;
struct PdmTable;
struct Stream;

inline constexpr int PRG_PATH_MAX = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path field: used whole or refused

// The options of one run, as the dialog leaves them.
struct ProgressOptions {
    std::int32_t referential_integrity;   // check box 10005
    std::int32_t version7;                // check box 10006
    char model_file[PATH_BUF_SIZE];    // the PDM file
    char df_file[PATH_BUF_SIZE];       // the .df file
};

// ---- Strings of the generator ----
inline constexpr UINT IDS_PRG_COMPLETED = 10002;     // "Generation completed"
inline constexpr UINT IDS_PRG_TERMINATED = 10003;    // "Generation terminated with error"

// ---- Run (prg_run.cpp) ----

// Writes the .df file and its companions; 1 when everything was written completely.
int gen_prg_run(HWND parent, const ProgressOptions* options);
// The writer's main loop over the tables of the model already read; 1 when every table was written.
int gen_prg_write_df(HWND parent, Stream* df, const ProgressOptions* options, PdmModel* model);
// Gives every table its unique abbreviation of at most six characters (its work name).
int gen_prg_make_abbreviations(const GenRunModel& run);
int gen_prg_unique_abbreviation(const GenRunModel& run, PdmTable* table);
// The mem_alloc'd text resized for length characters and a terminator (a new zero-filled block for
// null); null when memory fails (the old block is then still the caller's).
char* gen_prg_grow_text(char* text, int length);

// ---- .df statements (prg_df.cpp, prg_viewas.cpp) ----

// The writers of a table's pieces: its statement, its fields and its indexes (and, below, its
// validation and its triggers), each with the run that holds the table.
using PrgTableWriter = int(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                           PdmTable* table);
PrgTableWriter gen_prg_write_table, gen_prg_write_fields, gen_prg_write_indexes;
int gen_prg_write_field(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                        PdmColumn* column);
int gen_prg_write_default_format(HWND parent, Stream* df, PdmColumn* column);
int gen_prg_write_index(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                        PdmIndex* index);
int gen_prg_write_index_fields(HWND parent, Stream* df, const GenRunModel& run, PdmIndex* index);
int gen_prg_write_index_field(HWND parent, Stream* df, PdmIndexColumn* index_column);

// The VIEW-AS phrase and its widgets, each with the run whose attributes it reads.
using PrgViewWriter = int(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                          PdmColumn* column);
PrgViewWriter gen_prg_write_view_as, gen_prg_view_fill_in, gen_prg_view_editor, gen_prg_view_radio_set,
    gen_prg_view_selection_list, gen_prg_view_combo_box, gen_prg_view_text, gen_prg_view_toggle_box,
    gen_prg_view_slider;

// ---- Validation expressions (prg_valid.cpp) ----

PrgTableWriter gen_prg_write_table_validation;
int gen_prg_write_field_validation(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                                   PdmColumn* column);
// The first column couple whose child column has this id (0 finds nothing), or null.
PdmColumnCouple* gen_prg_find_couple_of_child(const GenRunModel& run, std::int32_t column_id);
PdmTable* gen_prg_find_table(const GenRunModel& run, std::int32_t table_id);
// 1 when a couple of the reference joins columns whose CODEs differ.
int gen_prg_reference_renames(const GenRunModel& run, PdmReference* reference);
// A new text (mem_free) with one join line per couple of the reference, or null without couples.
char* gen_prg_join_condition(const GenRunModel& run, PdmReference* reference, const char* prefix);
// The number that the next field include file will carry (it starts at 1 with the program).
int gen_prg_include_counter();
void gen_prg_set_include_counter(int next);

// ---- Trigger procedures (prg_trigger.cpp) ----

PrgTableWriter gen_prg_write_delete_trigger, gen_prg_write_write_trigger, gen_prg_write_create_trigger;
int gen_prg_write_trigger_header(HWND parent, Stream* trigger, const char* trigger_name,
                                 const char* table_code);
int gen_prg_table_has_fixed_columns(const GenRunModel& run, PdmTable* table);
