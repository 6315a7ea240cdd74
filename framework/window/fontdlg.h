// The framework's font chooser (dialog 20013): the current face list, the chosen face's sizes, a
// size field, five style boxes and a live example drawn in a graph view (class KuvView, the graph
// editor's) that shows "ABC abc" in the font being chosen. It answers with a FontSpec that callers
// turn into a table font (font_get, framework/draw/font.h).
#pragma once

#include "framework/draw/font.h"
#include "platform/types.h"

inline constexpr int FONTDLG_DIALOG = 20013;
// Controls of dialog 20013.
inline constexpr int FONTDLG_FACES = 100;    // list box of faces
inline constexpr int FONTDLG_SIZES = 101;    // list box of the face's sizes
inline constexpr int FONTDLG_SIZE = 102;     // the size field
inline constexpr int FONTDLG_PLAIN = 103;    // style boxes: plain, then bold, italic, underline,
inline constexpr int FONTDLG_BOLD = 104;     // strike-out (style bits 2, 4, 8, 16)
inline constexpr int FONTDLG_ITALIC = 105;
inline constexpr int FONTDLG_UNDERLINE = 106;
inline constexpr int FONTDLG_STRIKEOUT = 107;
inline constexpr int FONTDLG_EXAMPLE = 108;  // the example view

// 1 when the dialog ends with OK, else 0. The view class is registered first (through the graph
// editor) and the dialog is not shown when that fails. The spec, when given, is the choice shown
// at the start; it must live until the dialog ends.
int fontdlg_run(HWND parent, const FontSpec* initial);
// 1 and a copy of the last font accepted with OK (empty face, size 0, style 0 before the first);
// 0 for a null out.
int font_last_chosen(FontSpec* out);
// Lets the user replace *font, starting from its spec (an empty one for a font not in the table).
// 1 when another table font was chosen: a reference is taken on it, the old font is released when
// the release flag is set, and the new one stored. 0 for a null pointer, Cancel, a font that
// cannot be made or the same font again (the font and its references are then left alone).
int fontdlg_choose_font(HWND parent, HFONT* font, int release);
LRESULT fontdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The faces of the current face list, in list order.
void fontdlg_fill_faces(HWND dialog, int list_id);
// The face's sizes as decimal texts, replacing the list's items; nothing for a null face, a face
// not in the current list or one without sizes.
void fontdlg_fill_sizes(HWND dialog, int list_id, const char* face);
// The sizes of the face selected in the face list.
void fontdlg_fill_sizes_for_selection(HWND dialog, int face_list_id, int size_list_id);

// The example in view view_id: an empty graph holding the text symbol, on a white background.
void fontdlg_preview_create(HWND dialog, int view_id);
// The text symbol gets the face, size and style chosen now; nothing while the face or the size
// field is empty or the size is not above 0.
void fontdlg_preview_update(HWND dialog, int view_id);
// The text symbol and the graph destroyed; the view shows no graph any more.
void fontdlg_preview_destroy(HWND dialog, int view_id);
