// The graph editor's picture commands: inserting a metafile or bitmap file as a picture symbol,
// saving the selection as a placeable metafile (or a single bitmap symbol as a .BMP file), and
// copying, cutting and pasting through the clipboard in its standard formats (clip.h).
//
// A new picture or pasted symbol is placed at its natural size about the centre of the visible
// area, and is then the only selected symbol.
#pragma once

#include "platform/types.h"

struct GraphWindowRecord;

inline constexpr UINT GED_INSERT_PICTURE_TITLE = 24001;
inline constexpr UINT GED_EXPORT_PICTURE_TITLE = 24002;

// 1 when a picture symbol was added.
int ged_insert_picture(HWND window, GraphWindowRecord* record);
// 1 when the file was written whole; 0 on Cancel, for a name of another kind, and when the writer
// failed (it leaves no file behind).
int ged_export_picture(HWND window, GraphWindowRecord* record);
// 1 when something was put on the clipboard; with cut set the selection is then deleted.
int ged_copy_selection(HWND window, GraphWindowRecord* record, int cut);
// 1 when a symbol was made of the clipboard's first standard format.
int ged_paste(HWND window, GraphWindowRecord* record);
