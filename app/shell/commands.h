// The main window's commands: the Development menu's generators, the options, the help and the
// About box, and the application hooks through which framework windows ask about file, edit and
// help commands.
#pragma once

#include "app/gen/kit/help.h"
#include "platform/types.h"
#include "platform/user/constants.h"

struct EventRecord;

// The generator commands and their module codes.
inline constexpr UINT CMD_GEN_FIRST = 11041;
inline constexpr UINT CMD_GEN_LAST = 11052;
inline constexpr UINT CMD_GEN_PROGRESS = 11048;
inline constexpr UINT CMD_EXIT = 21038;
inline constexpr UINT CMD_STATUS_BAR = 21284;
inline constexpr UINT CMD_GRAYED_DIALOGS = 21288;
inline constexpr UINT CMD_HELP_INDEX = 21341;
inline constexpr UINT CMD_HELP_USING = 21342;
inline constexpr UINT CMD_ABOUT = 21343;

struct GenCommand {
    UINT command;
    const char* code;         // the module code of batch mode
    INT_PTR (*open)(HWND parent);  // runs the dialog
    int help_context;         // of the dialog's Help button; 0 for none
};

// The command of the module code (its first three characters, case ignored), or null.
const GenCommand* gen_command_by_code(const char* code);
const GenCommand* gen_command_by_id(UINT command);
// Runs the generator dialog of the command modally; ids outside 11041-11052 and generators not
// built do nothing. 1 always.
int gen_dispatch_command(HWND parent, UINT command);

// Handler slots of the main window's class.
int app_on_menu_init(HWND window, EventRecord* event);
int app_on_command(HWND window, EventRecord* event);

// The application hooks (framework/window/hooks.h): the help file at a context (shell_show_help,
// app/gen/kit/help.h), and the desk-top frame's file, edit and help commands, which this program
// leaves alone (the help commands are claimed). 1, 0, 0, 1.
int shell_file_command(HWND window, int command);
int shell_edit_command(HWND window, int command);
int shell_help_command(HWND window, int command);

// The About box, dialog 20001: it ends only by OK.
INT_PTR about_show(HWND parent);
LRESULT about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
