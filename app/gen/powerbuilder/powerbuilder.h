// The PowerBuilder exchange of extended attributes: the export (module PBG, dialog 13000) writes
// the model's PB_ attributes into a temporary XAD file and has PowerBuilder's DDE service import
// it; the import (module PBR, dialog 13100) has that service write its display formats,
// validation rules and edit styles into an EXA file.
#pragma once

#include <cstdint>
#include <string>

#include "app/pdmodel/pdmodel.h"
#include "framework/base/path.h"
#include "platform/types.h"
#include "platform/user/constants.h"

struct PdmColumn;
struct PdmTable;

// ---- Dialogs, controls, strings ----

inline constexpr UINT PBG_DIALOG = 13000;
inline constexpr int PBG_FIELD_MODEL = 13001;
inline constexpr int PBG_BROWSE_MODEL = 13002;
inline constexpr int PBG_FIELD_PROFILE = 13003;
inline constexpr int PBG_FIELD_CATALOG = 13004;
inline constexpr int PBG_FIELD_TABLES = 13005;
inline constexpr int PBG_CHECK_TABLES = 13006;
inline constexpr int PBG_CHECK_COLUMNS = 13007;
inline constexpr int PBG_CHECK_FORMATS = 13008;
inline constexpr int PBG_CHECK_RULES = 13009;
inline constexpr int PBG_HELP_CONTEXT = 3140;

inline constexpr UINT PBR_DIALOG = 13100;
inline constexpr int PBR_FIELD_EXA = 13101;
inline constexpr int PBR_BROWSE_EXA = 13102;
inline constexpr int PBR_FIELD_PROFILE = 13103;
inline constexpr int PBR_FIELD_CATALOG = 13104;
inline constexpr int PBR_CHECK_FORMATS = 13105;
inline constexpr int PBR_CHECK_RULES = 13106;
inline constexpr int PBR_CHECK_STYLES = 13107;
inline constexpr int PBR_HELP_CONTEXT = 3145;

inline constexpr UINT IDS_PB_COMPLETED = 13008;      // "Generation completed"
inline constexpr UINT IDS_PB_READ_ERROR = 13006;     // "Error during PDM reading"
inline constexpr UINT IDS_PB_WRITE_ERROR = 13007;    // "Error during XAD writing"
inline constexpr UINT IDS_PB_TERMINATED = 13009;     // "Generation terminated with error"
inline constexpr UINT IDS_PB_DDE_INIT = 13064;       // "Failed initialization of the DDE Client"
inline constexpr UINT IDS_PB_DDE_CONNECT = 13065;    // "Failed connection to the DDE Server"
inline constexpr UINT IDS_PB_DDE_TRANSACTION = 13066; // "Error during the DDE transaction"

// The section of MVQLK.INI and its sizes.
inline constexpr char PB_SECTION[] = "PB";
inline constexpr int PB_PROFILE_MAX = 30;
inline constexpr int PB_OWNER_MAX = 8;
// Settings texts that hold paths or command lines: longer ones are refused, never cut.
inline constexpr int PB_SETTING_MAX = 1023;
inline constexpr int PB_PROFILES_MAX = 1023;  // pb.ini's list of profiles

// ---- Option records ----

struct PbExportOptions {
    char model_file[PATH_BUF_SIZE];
    char xad_file[PATH_BUF_SIZE];   // the temporary XAD file of the run
    char profile[PB_PROFILE_MAX + 1];
    char catalog_owner[PB_OWNER_MAX + 1];
    char tables_owner[PB_OWNER_MAX + 1];
    std::int32_t replace_tables, replace_columns, replace_formats, replace_rules;
    PdmModel model;
};

struct PbImportOptions {
    char exa_file[PATH_BUF_SIZE];
    char profile[PB_PROFILE_MAX + 1];
    char catalog_owner[PB_OWNER_MAX + 1];
    std::int32_t import_formats, import_rules, import_styles;
};

// ---- Dialogs (pb_dialog.cpp) ----

INT_PTR gen_pbg_open_dialog(HWND parent);
INT_PTR gen_pbr_open_dialog(HWND parent);
LRESULT gen_pbg_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT gen_pbr_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// When the path is empty: the pb.ini beside the program that WIN.INI's [Extensions] PBL names
// (the text up to its first blank, "/" the separator), when that file exists; then also written to
// the settings key. An empty path when PBL holds no blank. The path holds PATH_BUF_SIZE bytes.
void gen_pb_find_pb_ini(HWND parent, const char* settings_file, const char* section, const char* key, char* path);
// Adds each name between a pair of single quotes to the combo box; a list that does not begin
// with a quote is one name.
void gen_pb_fill_profiles(HWND dialog, int combo, const char* list);

// ---- XAD file (pb_xad.cpp) ----

// Reads the model and writes the XAD file; 0 after a reported failure (the file deleted).
int gen_pbg_run(HWND parent, PbExportOptions* options);
// Writes every record into the open file; 0 when a record lacks what it needs or a write failed.
int gen_pbg_write(HWND parent, std::uint32_t file, PbExportOptions* options);
// The records as text (lines ending in CR LF, ANSI), for the writer and its tests.
std::string gen_pbg_table_record(PdmTable* table, const PbExportOptions& options, ExtAttrStore* store);
std::string gen_pbg_column_record(PdmColumn* column, const PbExportOptions& options, ExtAttrStore* store);

// ---- DDE conversation (pb_dde.cpp) ----

// The export's conversation: asks the service to import the XAD file. 1/0.
int gen_pbg_dde_import(HWND parent, PbExportOptions* options, const char* server_command);
// The import's conversation: asks the service to export into the EXA file. 1/0.
int gen_pbr_dde_export(HWND parent, PbImportOptions* options, const char* server_command);
HDDEDATA gen_pbg_dde_callback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                              ULONG_PTR data1, ULONG_PTR data2);
HDDEDATA gen_pbr_dde_callback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                              ULONG_PTR data1, ULONG_PTR data2);
// Dispatches messages until a reply (or a disconnection) lowers the wait flag, the wait's time
// runs out, or the quit message comes (posted again); 0 when the time ran out.
int gen_pb_dde_wait(HWND window);
// The bound of one wait for a reply, on the layer's clock.
inline constexpr DWORD PB_REPLY_TIMEOUT_MS = 30000;
// How long connecting is retried after the server program was started.
inline constexpr DWORD PB_START_TIMEOUT_MS = 10000;
