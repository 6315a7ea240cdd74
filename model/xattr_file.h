// The extended-attribute tables of the PDM text table format and .exa definition files.
//
// KUVCNST (named constants), KUVEXAT (attribute definitions) and KUVEXAV (values of objects). A
// model file carries them after its model tables; an .exa file carries the constants and the
// definitions, ends with the end-of-file character 26 and has no header table. While the tables
// are read, each definition is entered in the OID and object-id maps under its id plus 22,000,000
// so that values find it; objects are found in the object-id map by their own id.
#pragma once

#include "platform/types.h"

struct Dataset;
struct ExtAttrConstant;
struct ExtAttrDefinition;
struct ExtAttrStore;
struct Stream;

// String resources of the messages and titles (texts supplied by the program's resources).
inline constexpr UINT IDS_XATTR_IMPORT_TITLE = 26722;
inline constexpr UINT IDS_XATTR_EXPORT_TITLE = 26723;
inline constexpr UINT IDS_XATTR_IMPORTED = 26724;
inline constexpr UINT IDS_XATTR_REPLACE_CONSTANT = 26725;    // NAME, TYPE, OLD, NEW
inline constexpr UINT IDS_XATTR_REPLACE_DEFINITION = 26726;  // NAME
inline constexpr UINT IDS_XATTR_NO_CONSTANTS = 26758;
inline constexpr UINT IDS_XATTR_CANT_IMPORT = 26759;         // @FILENAME
// Help contexts of the file dialogs.
inline constexpr int XATTR_IMPORT_HELP = 20210;
inline constexpr int XATTR_EXPORT_HELP = 20211;
// Settings key of the directory the file dialogs remember.
inline constexpr char XATTR_DIR_KEY[] = "ExaPath";

Dataset* xattr_cnst_dataset();
Dataset* xattr_exat_dataset();
Dataset* xattr_exav_dataset();

// Fills the store from a model file's tables (after the sub-model tables); 1, or 0 when a reader
// failed (no work row, or a record that could not be had).
int xattr_load(HWND owner, Stream* file, ExtAttrStore* store);
int xattr_read_constants(HWND owner, Stream* file, ExtAttrStore* store);
int xattr_read_definitions(HWND owner, Stream* file, ExtAttrStore* store);
int xattr_read_values(HWND owner, Stream* file, ExtAttrStore* store);

// 1 with the file at the start of its KUVCNST table; 0 (position restored, error 26758 when asked).
int xattr_file_has_constants(HWND owner, Stream* file, int show_message);
// Merges an .exa file into the store. 1 when its tables were imported; 0 when it cannot be opened
// or holds no constant table (error 26759), or when the import failed or was cancelled.
int xattr_import_file(HWND owner, ExtAttrStore* store, const char* path, int with_values, int confirm,
                      int overwrite);
int xattr_import_tables(HWND owner, Stream* file, ExtAttrStore* store, int with_values, int confirm,
                        int overwrite);
int xattr_import_constants(HWND owner, Stream* file, ExtAttrStore* store, int confirm, int overwrite);
int xattr_import_definitions(HWND owner, Stream* file, ExtAttrStore* store, int confirm, int overwrite);
int xattr_import_values(HWND owner, Stream* file, ExtAttrStore* store, int confirm, int overwrite);
// 0 when the user cancels; go_on 0 when the answer is No.
int xattr_ask_replace_constant(HWND owner, const ExtAttrConstant* existing, const char* name, const char* type_name,
                               const char* value, int* go_on);
int xattr_ask_replace_definition(HWND owner, const ExtAttrDefinition* existing, const char* name,
                                 const char* type_name, const char* label, const char* default_value, int* go_on);

int xattr_write_constants(HWND owner, Stream* file, ExtAttrStore* store);
int xattr_write_definitions(HWND owner, Stream* file, ExtAttrStore* store);
int xattr_write_values(HWND owner, Stream* file, ExtAttrStore* store);
int xattr_write_all(HWND owner, Stream* file, ExtAttrStore* store);

// Imports the store's definition file when its settings ask for one: 1 when there is none to
// import or it was imported, 0 when the import failed.
int xattr_load_def_file(HWND owner, ExtAttrStore* store, int overwrite);
// The file chooser (title 26722 or 26723, help context 20210 or 20211, the .exa filter, the
// directory remembered under ExaPath), then the import with questions and overwrite on (the owner
// model marked modified, information 26724) or the export of KUVCNST and KUVEXAT after the
// question before replacing a file. 1 when done; 0 when the chooser was cancelled (or its title
// is missing) or the import or export failed.
int xattr_import_dialog(HWND owner, ExtAttrStore* store);
int xattr_export_dialog(HWND owner, ExtAttrStore* store);
