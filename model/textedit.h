// Editing multi-line texts (descriptions, annotations, free texts): in the internal text dialogs
// (a resizable multi-line edit under a small tool strip) or, when the settings say so, in an
// external editor. For the external editor the text goes to a temporary file whose first line is
// a marker, the editor (settings TextEditorExe, started with the file name as its last argument)
// runs while a wait box is shown, and the file is read back when the editor has ended. The editor
// settings are read once per run. Also here: the editor settings dialog, the script font (the
// font of script and preview texts, setting ScriptFont) and the read-only preview.
//
// The file, written and read without OEM conversion, CR LF line ends:
//     $QVT$EDIT_TEXT$TEMP_FILE$        the marker: a first line that differs is a format error
//     the text's lines                 lines longer than 240 characters broken at a blank or a mark
#pragma once

#include "platform/types.h"

inline constexpr char TEXTEDIT_MARKER[] = "$QVT$EDIT_TEXT$TEMP_FILE$";
inline constexpr int TEXTEDIT_WAIT_DIALOG = 20023;
inline constexpr int TEXTEDIT_DESCRIPTION_DIALOG = 20004;  // the edit wraps words
inline constexpr int TEXTEDIT_TEXT_DIALOG = 20005;         // the edit scrolls horizontally
inline constexpr int TEXTEDIT_SMALL_DIALOG = 20006;        // only undo and the clipboard buttons
inline constexpr int TEXTEDIT_SETTINGS_DIALOG = 20022;
inline constexpr int TEXTEDIT_PREVIEW_DIALOG = 20024;

// Controls of the text dialogs (20004 to 20006, 20024).
inline constexpr int TEXTEDIT_OPEN = 20016;
inline constexpr int TEXTEDIT_SAVE = 20017;
inline constexpr int TEXTEDIT_PRINT = 20038;
inline constexpr int TEXTEDIT_UNDO = 20044;
inline constexpr int TEXTEDIT_CUT = 20018;
inline constexpr int TEXTEDIT_COPY = 20019;
inline constexpr int TEXTEDIT_PASTE = 20020;
inline constexpr int TEXTEDIT_CLEAR = 20021;
inline constexpr int TEXTEDIT_OK = 20001;  // OK of the strip; 1 is the hidden default button
inline constexpr int TEXTEDIT_EDIT = 20022;

// Controls of the settings dialog 20022.
inline constexpr int TEXTEDIT_INTERNAL = 100;
inline constexpr int TEXTEDIT_EXTERNAL = 101;
inline constexpr int TEXTEDIT_EDITOR_NAME = 102;
inline constexpr int TEXTEDIT_EDITOR_EXE = 103;
inline constexpr int TEXTEDIT_EDITOR_BROWSE = 104;
inline constexpr int TEXTEDIT_FILE_EDITOR_NAME = 105;
inline constexpr int TEXTEDIT_FILE_EDITOR_EXE = 106;
inline constexpr int TEXTEDIT_FILE_EDITOR_BROWSE = 107;
inline constexpr int TEXTEDIT_DEFAULT = 108;

inline constexpr unsigned IDS_TEXTEDIT_CHOOSE_EDITOR = 22108;  // "Choose a Text Editor"
inline constexpr char TEXTEDIT_SCRIPT_FONT_KEY[] = "ScriptFont";
inline constexpr char TEXTEDIT_SCRIPT_FONT_DEFAULT[] = "Courier New,20,N";  // 10 points, plain
// The smallest size of the text dialogs, in pixels.
inline constexpr int TEXTEDIT_MIN_WIDTH = 340;
inline constexpr int TEXTEDIT_MIN_HEIGHT = 160;
inline constexpr unsigned IDS_TEXTEDIT_DEFAULT_NAME = 20404;  // "Notepad"
inline constexpr unsigned IDS_TEXTEDIT_DEFAULT_EXE = 20424;   // "notepad.exe"
inline constexpr unsigned IDS_TEXTEDIT_FORMAT_ERROR = 22156;
inline constexpr unsigned IDS_TEXTEDIT_STOP_WAITING = 26530;
inline constexpr int TEXTEDIT_NAME_MAX = 30;
inline constexpr int TEXTEDIT_EXE_MAX = 120;

struct EditorSettings {
    bool loaded;
    bool use_external;
    char text_editor_name[TEXTEDIT_NAME_MAX + 1];
    char text_editor_exe[TEXTEDIT_EXE_MAX + 1];
    char file_editor_name[TEXTEDIT_NAME_MAX + 1];
    char file_editor_exe[TEXTEDIT_EXE_MAX + 1];
    UINT_PTR timer;
};

int textedit_load_settings();
const EditorSettings* textedit_settings();
void textedit_forget_settings();  // tests: the next use reads the settings again
int textedit_default_editor_name(char* buffer);  // TEXTEDIT_NAME_MAX + 1 bytes
int textedit_default_editor_exe(char* buffer);   // TEXTEDIT_EXE_MAX + 1 bytes

// 1 when a new text was stored in the handle (which may become null), else 0.
int textedit_edit_external(HWND owner, HGLOBAL* text);
int textedit_edit_description(HWND owner, HGLOBAL* text, unsigned caption);
int textedit_edit_annotation(HWND owner, HGLOBAL* text, unsigned caption);
int textedit_edit_text(HWND owner, HGLOBAL* text, unsigned caption);
// The small text dialog 20006, never the external editor.
int textedit_run_text_dialog(HWND owner, HGLOBAL* text);
// The internal dialog behind the operations above: the caption string id (0 keeps the template's)
// and the word wrap of its Print.
int textedit_run_internal(HWND owner, HGLOBAL* text, int resource, unsigned caption, int print_wrap);
LRESULT textedit_text_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Editor settings dialog (20022) ----
// 1 on OK (every value written to the settings), 0 on Cancel.
int textedit_run_settings_dialog(HWND owner);
int textedit_fill_default_editor(HWND dialog, int name_id, int exe_id);
LRESULT textedit_settings_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Script font (control id 0 means 20022) ----
void textedit_apply_script_font(HWND dialog, int id);
void textedit_refresh_script_font(HWND dialog, int id);
// The result of writing the setting; 0 when the font dialog was cancelled.
int textedit_choose_script_font(HWND dialog, int id);

// ---- Preview (20024): a plain text shown read-only in the script font; 1 when closed ----
int textedit_run_preview(HWND owner, unsigned caption, const char* text);
LRESULT textedit_preview_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void textedit_preview_layout(HWND dialog, int width, int height);
// 1 when the editor ran and ended; 0 when it could not be started or the user stopped waiting.
int textedit_wait_for_editor(HWND owner);
int textedit_edit_file(HWND owner, const char* name);
LRESULT textedit_wait_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
