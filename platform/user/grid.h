// The grid control, window class "MVDataTbl": a table of rows and typed cells that the model
// dictionary's dialogs edit in place. Rows are virtual: the grid knows their number and asks its
// parent for the image of each row it needs (GRQ_* requests with a GridRowRequest); it keeps the
// images it was given or fetched until the view is reset.
//
// A row image packs the cells of the columns in column order:
//     GRID_TEXT             size bytes of text (terminated when shorter), then one zero byte
//     GRID_SHORT..REAL      size bytes of the binary value
//     GRID_CHAR             1 byte
//     GRID_FLAG             a 32-bit 0 or 1
// Cell values in GM_GETCELL / GM_SETCELL have the same form as in the image.
//
// A user's move from one row to another notifies the parent with WM_COMMAND (the grid's id, the
// code in the high word), sent synchronously in this order: GN_CELLCHANGED when an edit ended
// with a new value, GN_CHECKROW before the row is left, GN_APPENDROW when the move went past the
// last row (the new, empty row is already in the grid), GN_ROWLEAVE once the current row changed
// (GM_GETEVENTROW: the row left), GN_SETTLED at the end. GM_REFUSEMOVE sent during GN_CHECKROW or
// GN_ROWLEAVE stops the move and keeps (or puts back) the user on the row. Moves asked by the
// parent (GM_SETCURCELL) end an edit and report GN_CELLCHANGED and GN_ROWLEAVE only.
#pragma once

#include <cstdint>

#include "platform/user/constants.h"

inline constexpr const char* kGridClassName = "MVDataTbl";

// Messages to the grid (WM_USER-relative).
inline constexpr UINT GM_GETCOLUMNKIND = WM_USER + 11;   // 1035 (col) -> kind
inline constexpr UINT GM_GETCOLUMNNAME = WM_USER + 19;   // 1043 (col, char[36])
inline constexpr UINT GM_GETROWCOUNT = WM_USER + 30;     // 1054
inline constexpr UINT GM_GETVIEW = WM_USER + 32;         // 1056 -> top row
inline constexpr UINT GM_SETVIEW = WM_USER + 33;         // 1057 (0, top row): rows reordered, fetched again
inline constexpr UINT GM_GETCURROW = WM_USER + 36;       // 1060 -> row, -3 = none
inline constexpr UINT GM_GETCURCOL = WM_USER + 37;       // 1061
inline constexpr UINT GM_SETCURCELL = WM_USER + 38;      // 1062 (col, row)
inline constexpr UINT GM_SETCURSOR = WM_USER + 41;       // 1065 (col, row | GRID_AFTER_LAST | GRID_HEADER)
inline constexpr UINT GM_SETROWDATA = WM_USER + 43;      // 1067 (1 current row / 0 cursor row, image)
inline constexpr UINT GM_INSERTROW = WM_USER + 44;       // 1068 (0, image) at the cursor
inline constexpr UINT GM_DELETEROW = WM_USER + 45;       // 1069 (1 current row / 0 cursor row)
inline constexpr UINT GM_GETCELL = WM_USER + 53;         // 1077 (1 edited cell / 0 cursor cell, buffer)
inline constexpr UINT GM_SETCELL = WM_USER + 54;         // 1078 (0, value) into the cursor cell
inline constexpr UINT GM_GETPAGEROWS = WM_USER + 81;     // 1105
inline constexpr UINT GM_GETEVENTROW = WM_USER + 83;     // 1107
inline constexpr UINT GM_GETEVENTCOL = WM_USER + 84;     // 1108
inline constexpr UINT GM_EDITMODE = WM_USER + 95;        // 1119 (0 query, 1 on, 2 off)
inline constexpr UINT GM_SETROWCOUNT = WM_USER + 106;    // 1130 (0, count)
inline constexpr UINT GM_SETFONT = WM_USER + 121;        // 1145 (0, LOGFONTA*)
inline constexpr UINT GM_GETROWMEASURE = WM_USER + 140;  // 1164 height of the cursor row
inline constexpr UINT GM_SETROWMEASURE = WM_USER + 141;  // 1165 (0, height)
inline constexpr UINT GM_SHOWCELL = WM_USER + 147;       // 1171 (col, row): scrolled into view
inline constexpr UINT GM_REFUSEMOVE = WM_USER + 171;     // 1195 (0, 1)
// Ours: appends a column (lParam: const GridColumnDef*). Answers its index, or -1.
inline constexpr UINT GM_ADDCOLUMN = WM_USER + 180;      // 1204
inline constexpr UINT GM_RESETCOLUMNS = WM_USER + 183;   // removes every column (and the rows' images)
// Ours, for scripts and tests: a user's actions. GM_USERMOVE (col, row) moves as a click does;
// GM_USERTYPE (col, text) types a text into that cell of the current row and ends the edit.
inline constexpr UINT GM_USERMOVE = WM_USER + 181;
inline constexpr UINT GM_USERTYPE = WM_USER + 182;

// Row requests, sent to the parent (wParam: the grid's id, lParam: GridRowRequest*).
inline constexpr UINT GRQ_ROW = WM_USER + 107;      // 1131
inline constexpr UINT GRQ_FIRST = WM_USER + 108;    // 1132
inline constexpr UINT GRQ_LAST = WM_USER + 109;     // 1133
inline constexpr UINT GRQ_PREV = WM_USER + 110;     // 1134
inline constexpr UINT GRQ_NEXT = WM_USER + 111;     // 1135
inline constexpr UINT GRQ_PERCENT = WM_USER + 112;  // 1136

inline constexpr int GRQ_OUTSIDE = -28;  // GridRowRequest::result: no such row

// Notification codes (high word of WM_COMMAND).
inline constexpr WORD GN_FORWARD10 = 10;  // Ctrl+Enter in a cell
inline constexpr WORD GN_CELLCHANGED = 12;
inline constexpr WORD GN_SETTLED = 19;
inline constexpr WORD GN_ROWLEAVE = 28;
inline constexpr WORD GN_NOP = 31;
inline constexpr WORD GN_APPENDROW = 32;
inline constexpr WORD GN_CHECKROW = 34;
inline constexpr WORD GN_FORWARD40 = 40;  // double click on a cell, or F4

inline constexpr int GRID_AFTER_LAST = -2;  // GM_SETCURSOR row: after the last row
inline constexpr int GRID_NO_ROW = -3;      // GM_GETCURROW: no current row
inline constexpr int GRID_HEADER = -4;      // GM_SETCURSOR row: the header row

// Cell types (the same codes as the dataset's column types).
inline constexpr int GRID_TEXT = 1;
inline constexpr int GRID_SHORT = 2;
inline constexpr int GRID_INT = 3;
inline constexpr int GRID_LONG = 4;
inline constexpr int GRID_REAL = 5;
inline constexpr int GRID_CHAR = 6;
inline constexpr int GRID_FLAG = 7;

struct GridColumnDef {
    const char* caption;  // header text
    int width;            // pixels
    int type;             // GRID_*
    int size;             // bytes of the value (text: characters without the terminator)
    int kind;             // answered by GM_GETCOLUMNKIND
    const char* name;     // answered by GM_GETCOLUMNNAME (at most 35 characters)
};

struct GridRowRequest {
    std::int16_t result;    // 0 supplied, GRQ_OUTSIDE
    std::uint16_t reserved;
    std::int32_t index;     // the row; first/last/prev/next/percent: the row used, written back
    std::uint8_t* buffer;   // receives the row image
};
