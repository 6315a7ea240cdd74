// Editing multi-line texts (descriptions, annotations) in an external editor: the text goes to a
// temporary file whose first line is a marker, the editor (settings TextEditorExe, started with
// the file name as its last argument) runs while a wait box is shown, and the file is read back
// when the editor has ended. The editor settings are read once per run.
//
// The file, written and read without OEM conversion, CR LF line ends:
//     $QVT$EDIT_TEXT$TEMP_FILE$        the marker: a first line that differs is a format error
//     the text's lines                 lines longer than 240 characters broken at a blank or a mark
#pragma once

#include "platform/types.h"

inline constexpr char TEXTEDIT_MARKER[] = "$QVT$EDIT_TEXT$TEMP_FILE$";
inline constexpr int TEXTEDIT_WAIT_DIALOG = 20023;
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
// 1 when the editor ran and ended; 0 when it could not be started or the user stopped waiting.
int textedit_wait_for_editor(HWND owner);
int textedit_edit_file(HWND owner, const char* name);
LRESULT textedit_wait_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
