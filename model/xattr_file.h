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

// The window framework's file services that the import and export use, installed by the layer
// that has them (the file and directory choosers, the overwrite question, the directory memory
// and the wait cursor). A slot left null is passed over; without a chooser the dialogs answer 0.
struct XattrFileServices {
    void (*filedlg_set_help)(int help_context);
    int (*filedlg_open)(HWND owner, UINT title_id, const char* filter, char* path);
    int (*file_confirm_overwrite)(HWND owner, char* path);
    void (*settings_save_dir)(const char* path, const char* key);
    void (*settings_restore_dir)(const char* key);
    HANDLE (*wait_cursor)();           // shows the wait cursor, answers the previous one
    void (*restore_cursor)(HANDLE previous);
};
void xattr_set_file_services(const XattrFileServices* services);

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
int xattr_import_dialog(HWND owner, ExtAttrStore* store);
int xattr_export_dialog(HWND owner, ExtAttrStore* store);
