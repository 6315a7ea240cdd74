// The graph editor window's commands, its menu state and the rest of its input (context menu,
// double-clicks, keys).
//
// Resources of the editor window (resources/graph_menu.rc): the menu and the accelerator table
// GED_MENU, the context menu "GedPopup", and one status-bar help string per command, numbered as
// the command. A host passes GED_MENU as both numbers to ged_init_window_record.
#pragma once

#include "platform/types.h"

struct EventRecord;
struct GraphWindowRecord;
struct Symbol;

inline constexpr UINT GED_MENU = 21000;         // menu and accelerator table
inline constexpr char GED_POPUP_MENU[] = "GedPopup";

// Command ids.
enum GedCommand : UINT {
    // Window, printing and help.
    GED_CMD_NEW_WINDOW = 21021, GED_CMD_CLOSE = 21025, GED_CMD_PRINT = 21030, GED_CMD_PRINT_SELECTION = 21031,
    GED_CMD_PRINTER = 21032, GED_CMD_EXIT = 21038,
    // Edit.
    GED_CMD_UNDO = 21061, GED_CMD_CUT, GED_CMD_COPY, GED_CMD_PASTE, GED_CMD_DELETE, GED_CMD_DUPLICATE,
    GED_CMD_SYNONYMS, GED_CMD_SELECT_ALL, GED_CMD_EDIT_TEXT, GED_CMD_INSERT_PICTURE, GED_CMD_EXPORT_PICTURE,
    GED_CMD_EXPORT_COLOUR,
    // Arrange.
    GED_CMD_FIT_TEXT = 21121, GED_CMD_NATURAL_SIZE, GED_CMD_ALIGN_LEFT, GED_CMD_ALIGN_RIGHT, GED_CMD_ALIGN_CENTRE,
    GED_CMD_ALIGN_CENTRE_WIDTH, GED_CMD_ALIGN_TOP, GED_CMD_ALIGN_BOTTOM, GED_CMD_ALIGN_MIDDLE,
    GED_CMD_ALIGN_MIDDLE_HEIGHT, GED_CMD_HORIZONTAL, GED_CMD_VERTICAL, GED_CMD_CENTRE_ON_NEIGHBOURS,
    GED_CMD_STRAIGHTEN, GED_CMD_REROUTE, GED_CMD_TO_FRONT, GED_CMD_TO_BACK, GED_CMD_FORWARD, GED_CMD_BACKWARD,
    GED_CMD_MIRROR_VERTICAL, GED_CMD_MIRROR_HORIZONTAL, GED_CMD_GROUP, GED_CMD_UNGROUP, GED_CMD_LOCK,
    GED_CMD_UNLOCK_ALL, GED_CMD_HIDE, GED_CMD_SHOW_ALL,
    // Format.
    GED_CMD_SHADOW = 21161, GED_CMD_PEN_NONE, GED_CMD_PEN_SOLID, GED_CMD_PEN_DASH, GED_CMD_PEN_DOT,
    GED_CMD_PEN_DASH_DOT, GED_CMD_PEN_DASH_DOT_DOT, GED_CMD_ENDS_NONE, GED_CMD_ENDS_LAST, GED_CMD_ENDS_MIDDLE,
    GED_CMD_ENDS_FIRST, GED_CMD_ENDS_BOTH, GED_CMD_RIGHT_ANGLES, GED_CMD_ROUNDED, GED_CMD_PEN_COLOUR,
    GED_CMD_FILL_COLOUR, GED_CMD_FONT, GED_CMD_PLAIN, GED_CMD_BOLD, GED_CMD_ITALIC, GED_CMD_UNDERLINE,
    GED_CMD_STRIKE_OUT, GED_CMD_ALIGN_TEXT_CENTRED, GED_CMD_ALIGN_TEXT_LEFT, GED_CMD_ALIGN_TEXT_RIGHT,
    GED_CMD_ALIGN_TEXT_CENTRE_ACROSS, GED_CMD_ALIGN_TEXT_TOP, GED_CMD_ALIGN_TEXT_BOTTOM,
    GED_CMD_ALIGN_TEXT_CENTRE_DOWN, GED_CMD_TEXT_COLOUR,
    // Settings and view.
    GED_CMD_AUTO_ADJUST = 21221, GED_CMD_SYMMETRIC, GED_CMD_PROPORTIONS, GED_CMD_PRINT_SCALE = 21225,
    GED_CMD_ZOOM_ONE = 21241, GED_CMD_ZOOM_IN, GED_CMD_ZOOM_OUT, GED_CMD_ZOOM_SELECTION, GED_CMD_ZOOM_WHOLE,
    GED_CMD_ZOOM_PAGE, GED_CMD_ZOOM_GRAPH_PAGES, GED_CMD_ZOOM_ALL_PAGES, GED_CMD_ZOOM_BACK, GED_CMD_REPAINT,
    GED_CMD_SCALE_FIRST = 21251, GED_CMD_SCALE_LAST = 21260,
    GED_CMD_PALETTE = 21281, GED_CMD_SCROLL_BARS, GED_CMD_TOOLBAR, GED_CMD_STATUS_BAR, GED_CMD_GRID,
    GED_CMD_COLOUR_DISPLAY, GED_CMD_BACKGROUND, GED_CMD_GREY_DIALOGS,
    GED_CMD_HELP_FIRST = 21341, GED_CMD_HELP_LAST = 21343,
};

// ---- Commands (ged_cmd.cpp, ged_cmd_format.cpp) ----
int ged_on_command(HWND window, EventRecord* event);
// Edits the text of a box or text symbol in the text dialog: the font and the fit follow as for a
// double-click. 1 when the dialog was confirmed.
int ged_edit_symbol_text(HWND window, GraphWindowRecord* record, Symbol* symbol);

// ---- Menu state (ged_menu.cpp) ----
int ged_on_init_menu(HWND window, EventRecord* event);
int ged_update_menus(HWND window, HMENU menu, GraphWindowRecord* record);
void ged_enable_edit_commands(HMENU menu, int flag);

// ---- Input (ged_input.cpp) ----
int ged_on_right_down(HWND window, EventRecord* event);
int ged_on_right_up(HWND window, EventRecord* event);
int ged_on_left_dblclk(HWND window, EventRecord* event);
int ged_on_right_dblclk(HWND window, EventRecord* event);
int ged_on_mouse_move(HWND window, EventRecord* event);
int ged_on_key_down(HWND window, EventRecord* event);
