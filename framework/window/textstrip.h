// Dialogs that show a multi-line text under a tool strip (the Messages window, the text editing
// and preview dialogs): their layout on sizing and the Save and Print buttons of the strip.
//
// The layout, in dialog units: the strip (control 20043) keeps its place and spans the client
// width (4 pixels beyond it, so that its right edge stays hidden) with a height of 20; each push
// button keeps its size and moves to 2 from the top and its given distance from the right edge;
// the text keeps its place and fills the rest with margins of 2 (its top 22 below the strip).
#pragma once

#include "platform/types.h"

inline constexpr int STRIP_TOOL_STRIP = 20043;
inline constexpr int STRIP_TEXT = 20022;

struct StripButton {
    int id;
    int from_right;  // dialog units from the client area's right edge to the button's left edge
};

int strip_du_x(HWND dialog, int units);
int strip_du_y(HWND dialog, int units);
// The control's rectangle in the dialog's client coordinates.
RECT strip_rect_in_dialog(HWND dialog, HWND control);
void strip_layout(HWND dialog, int width, int height, const StripButton* buttons, int count);

// A new text (mem_alloc) with the control's whole text; null after the out-of-memory box.
char* strip_copy_text(HWND dialog, int id);
int strip_text_length(HWND dialog, int id);
// Nothing for an empty control; else its text is saved to a file the user chooses, or printed
// through the report writer with or without word wrap.
void strip_save_text(HWND dialog, int id);
void strip_print_text(HWND dialog, int id, int word_wrap);
