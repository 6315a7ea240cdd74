// The in-memory dialog template: what a DIALOG resource holds (the resource compiler writes these
// as constant data; tests build them in place) and what DialogBoxIndirectParamA and
// CreateDialogIndirectParamA take. A RT_DIALOG resource's data is one DialogTemplate.
//
// Positions and sizes are in dialog units: x / 4 and y / 8 of the dialog font's average character
// width and height (MapDialogRect).
#pragma once

#include "platform/types.h"

struct DialogItemTemplate {
    LPCSTR class_name;  // "Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar" or a
                        // registered class of the program
    LPCSTR text;        // initial text (null: empty)
    int id;             // control id
    short x, y, cx, cy;
    DWORD style;        // WS_CHILD is implied; WS_VISIBLE shows the control
    DWORD ex_style;
};

struct DialogTemplate {
    DWORD style;           // DS_*, WS_*; DS_SETFONT when a font is given
    DWORD ex_style;
    short x, y, cx, cy;    // the dialog's window rectangle, in dialog units
    LPCSTR caption;        // null: no caption text
    LPCSTR menu;           // menu resource name or MAKEINTRESOURCE number, null: none
    LPCSTR class_name;     // null: the standard dialog class
    WORD point_size;       // font size (DS_SETFONT)
    LPCSTR font_face;      // font face (DS_SETFONT), e.g. "MS Sans Serif"
    const DialogItemTemplate* items;
    int item_count;
};
