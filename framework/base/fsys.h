// Whole-file and directory operations with their confirmations, the file and directory choosers,
// the last-used directory in the settings, and the saving and loading of plain text files.
//
// Names are Linux paths in the caller's buffers of PATH_BUF_SIZE bytes (path.h). Operations that
// check a name rewrite the buffer to its full path; nothing is shortened, upper-cased or has its
// blanks replaced. Every box names its file or directory through @FILENAME or @DIRNAME, set just
// before it is shown.
//
// The choosers run the system's open-file dialog with a hook procedure; the directory chooser is
// the same dialog with its file controls hidden. Both change the program's current directory as a
// side effect, and so does dir_ensure.
#pragma once

#include "platform/types.h"

// String resources of this module.
inline constexpr UINT IDS_FILE_EXISTS_REPLACE = 22101;   // "The file '%@FILENAME%' already exists..."
inline constexpr UINT IDS_FILE_DELETE_ASK = 22102;       // "Do you really want to delete the file..."
inline constexpr UINT IDS_CHOOSE_DIRECTORY = 22103;      // "Choose a directory"
inline constexpr UINT IDS_DIR_CREATE_ASK = 22104;        // "The directory '%@DIRNAME%' doesn't exist..."
inline constexpr UINT IDS_CHOOSE_SAVE_FILE = 22105;      // "Choose the name of the file to be saved"
inline constexpr UINT IDS_CHOOSE_LOAD_FILE = 22106;      // "Choose the name of the file to be loaded"
inline constexpr UINT IDS_CHOOSE_FILE = 22107;           // "Choose a file"
inline constexpr UINT IDS_INVALID_DIR_NAME = 22153;      // "Invalid directory name '%@DIRNAME%'..."
inline constexpr UINT IDS_CANT_CREATE_DIR = 22154;       // "Can't create the directory '%@DIRNAME%'..."

// The command of every framework dialog's Help button (the dialog message hook posts it for F1).
inline constexpr int FSYS_HELP_COMMAND = 20008;

// Pieces of at most this many bytes are copied by file_copy and file_append.
inline constexpr DWORD FSYS_COPY_PIECE = 32767;

// ---- What the choosers need from the window framework ----------------------------------------
// The window framework sits above this module; it installs these at start. Every entry may be
// missing: help then shows nothing, no message hook is installed, the dialog colouring is left to
// the dialog, and there is no frame window.

struct WindowServices {
    int (*show_help)(HWND owner, int context);  // opens the help file at the context
    int (*dialog_hook_install)();               // the framework's dialog message hook (counted)
    int (*dialog_hook_remove)();
    // The colour requests of a dialog: 1 when handled (*result is then the dialog's answer).
    int (*dialog_ctl_color)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    HWND (*frame_window)();                     // the application's frame window, or null
};

// Copies the table; null removes it.
void fsys_install_window_services(const WindowServices* services);
// The calls through the table, with the neutral answers given above.
int fsys_show_help(HWND owner, int context);
int fsys_dialog_ctl_color(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
HWND fsys_frame_window();

// ---- The last-used directory --------------------------------------------------------------

// Stores the directory of the path (with its trailing "/") under the key of the program's
// settings; nothing for a null path, a null or empty key, or a path without a directory.
void settings_save_dir(const char* path, const char* key);
// Makes the directory stored under the key current, when one is stored.
void settings_restore_dir(const char* key);

// ---- Directories and files ----------------------------------------------------------------

// 1 when the directory is (now) the current one. A directory that does not exist is created after
// the question 22104 when asked (any answer but Yes: 0), and at once otherwise. A name that is an
// existing file shows 22153; a failed creation 22154; a created directory that cannot be entered
// 22153. Null or empty: 0. The buffer (PATH_BUF_SIZE bytes) may be rewritten to the full path.
int dir_ensure(HWND owner, char* directory, int ask);
// 1 when the (empty) directory was removed.
int dir_remove(const char* directory);
// A new empty file in the system's temporary directory whose name begins with (up to three
// characters of) the prefix; its full name in out (PATH_BUF_SIZE bytes). 1; 0 for null
// arguments or on failure (out empty).
int file_temp_name(char* out, const char* prefix);

// Copies the source file over the destination (created or emptied). Opening either file failing
// shows 22151 (naming that file); so does a destination that is the source itself, which is
// left untouched. A write failure shows 22155. On failure a partly written destination is
// deleted; 0. Else 1.
int file_copy(const char* destination, const char* source);
// Appends the source file to the end of the existing destination. 0 when either cannot be opened
// or both are the same file (22151, nothing written), and on a write failure (22155; what was
// written stays). Else 1.
int file_append(const char* destination, const char* source);
// Copies every file of the source directory and, recursively, of its sub-directories into the
// same-named places below the destination directory (created as needed). A destination inside
// the source (or the source itself) is refused before anything is made. Symbolic links to
// directories are not followed; only regular files (and links to them) are copied. The destination
// is made even when the source cannot be listed.
// The number of files copied successfully; 0 when the source cannot be listed or is refused.
int dir_copy_tree(const char* destination, const char* source);

// 1 when the name passes path_check_file_name (which rewrites the buffer to its full path, and
// shows 22152 over the owner when it fails and an owner is given) and something of that name
// exists.
int file_exists(HWND owner, char* name);
// When the file exists: asks 22101 (Yes / No) and answers 0 for No. Else, and on Yes, 1. The file
// itself is left alone.
int file_confirm_overwrite(HWND owner, char* name);
// Deletes the file; when asked, only after Yes to the question 22102.
void file_delete(HWND owner, char* name, int ask);
// Renames the old file to the new name, replacing a file of that name in one step: when the rename
// fails the file of the new name is still there. 1 on success.
int file_rename(const char* old_name, const char* new_name);

// ---- File and directory choosers ------------------------------------------------------------

// One-shot settings of the next chooser: a help context (0: no Help button) and, for the next file
// chooser only, a hook procedure of its own instead of filedlg_hook.
void filedlg_set_help(int context);
void filedlg_set_hook(UINT_PTR (*hook)(HWND, UINT, WPARAM, LPARAM));

// Lets the user choose a file. The filter holds pairs of display text and pattern, each followed
// by a separator character that its last character names ("*.txt|*.txt|*.*|*.*|"). The title is
// string title_id, 22107 when 0. A non-empty path makes its directory current and proposes its
// name. 1 and the full name in path (PATH_BUF_SIZE bytes) when a file was chosen; 0 and an empty
// path on Cancel or when the title cannot be loaded; 0 (path unchanged) for a null or empty filter
// or a null path.
int filedlg_open(HWND owner, UINT title_id, const char* filter, char* path);
// The hook of the file chooser (also usable as the base of a replacement hook).
UINT_PTR filedlg_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The extension of a file type's display text that the file chooser adds to a typed name without
// one ("Text (*.txt)" gives "txt", "*.*" gives "*"); 1, or 0 and an empty out when none. Out holds
// at least 4 bytes.
int filedlg_type_extension(const char* display_text, char* out);

// Lets the user choose a directory (title string title_id, 22103 when 0), starting in the given
// one when it is not empty. 1 and the chosen directory in directory (PATH_BUF_SIZE bytes); 0 and an
// empty directory on Cancel or when the title cannot be loaded.
int dirdlg_choose(HWND owner, UINT title_id, char* directory);
UINT_PTR dirdlg_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Text files -----------------------------------------------------------------------------

// Writes the text to the file (name, or when null or empty one chosen with the file chooser; the
// buffer, when given, receives the full name). Asks before replacing an existing file. Lines of
// at most 240 characters, the text's line ends kept, no OEM conversion. 1 when the whole file was
// written.
int text_save_file(HWND owner, const char* text, char* name);
// The whole text of the file (name, or one chosen with the file chooser) as a locked global-memory
// text that the caller unlocks and frees; null when nothing was chosen or the file cannot be read.
char* text_load_file(HWND owner, char* name);
