// The text view: a multi-line text window not limited by the system's edit control. The whole text
// lives in one growable global block, with a table of lines that records where each line starts
// and how wide it is in pixels. The view appends and inserts text (optionally keeping the end in
// sight, as a log does), keeps a selection drawn by inversion and a caret, cuts, copies, clears,
// pastes and replaces the selection, and scrolls by pixels horizontally and by lines vertically,
// its scroll bars scaled to at most 1000 steps.
//
// The text holds every line followed by CR LF, except the last; a lone CR or LF is an ordinary
// character. Lines are measured with the tab stops in the font of the view's parent (WM_GETFONT).
// The text area runs from x 3, y 3 to the client's right and bottom edges; row j shows line
// first + j. Offsets below are character offsets into the text.
//
// Every operation answers 0 for a window without a record. On running out of memory an operation
// shows "Out of Memory!" (error icon, system-modal, owned by the view's parent) and answers
// TEXTVIEW_NO_MEMORY; what was done before stays.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr char TEXTVIEW_CLASS[] = "KuvTextView";
inline constexpr int TEXTVIEW_NO_MEMORY = 1280;
inline constexpr int TEXTVIEW_TAB_STOPS = 16;  // room for tab stop positions

// One line of the line table.
struct TextViewLine {
    std::int32_t offset;  // of its first character in the text
    std::int32_t width;   // of its characters without the line break, in pixels
};

// The record in window word 0 (zero-filled).
struct TextViewRecord {
    std::int32_t hbar_max;          // range given to the horizontal bar: the range below 1000, else 1000
    std::int32_t vbar_max;          // likewise for the vertical bar: the line range up to 999, else 1000
    std::int32_t tab_count;         // tab stops handed to the tabbed text measuring
    std::int32_t last_line_length;  // characters of the last line (which has no line break)
    std::int32_t hrange;            // a whole multiple of the text area width; offset runs -3 .. hrange - 3
    std::int32_t last_first_line;   // largest allowed first visible line, a multiple of the rows
    std::int32_t offset;            // horizontal offset: screen x = text x - offset (-3 shows line starts)
    std::int32_t first;             // first visible line
    std::int32_t count;             // lines
    std::int32_t anchor;            // where the selection was started, -1 for none
    std::int32_t sel_start;         // -1 for no selection
    std::int32_t sel_end;           // last selected character; sel_start - 1: empty (a caret)
    std::int32_t start_line, end_line;
    std::int32_t start_x, end_x;    // text x of the start and of the point just after the end
    std::int32_t widest;            // widest line in pixels
    std::int32_t tabs[TEXTVIEW_TAB_STOPS];
    HGLOBAL text_block;
    HGLOBAL line_block;
    std::int32_t full_repaint;      // horizontal scrolling repaints instead of shifting pixels
    std::int32_t vtracking, htracking;  // the thumb of that bar is being dragged
    std::int32_t caret_shown;
    char* text;                     // the locked text block
    RECT* rows;                     // one rectangle per visible row (top and bottom used)
    TextViewLine* lines;            // the locked line block
    std::int32_t line_step;         // horizontal line step in pixels
    std::int32_t row_height;
    std::int32_t right_edge, bottom_edge;  // of the text area, client coordinates
    std::int32_t visible_rows;
};

// Appends the text at the end, splitting lines at CR LF pairs and measuring each completed line.
// 1, TEXTVIEW_NO_MEMORY, or 0 when no device context can be had.
int textview_append(HWND window, const char* text);
// textview_append, then textview_update_scroll with the lines touched (the new lines plus the old
// last line when there was one); the append's answer.
int textview_insert(HWND window, const char* text, int follow_end);
// 1: scroll ranges and bars brought up to date, the touched rows repainted; with follow_end the
// view moves so that the last line is in sight.
int textview_update_scroll(HWND window, int lines_touched, int follow_end);
// Selects first..last (last -1: to the end; first - 1: an empty selection, a caret at first).
// 1 when set; 0 when refused, the selection then cleared.
int textview_set_selection(HWND window, int first, int last);
// The selection becomes the span between the anchor and the offset, which lies on that line at
// that text x. 1; 0 without a record or device context.
int textview_extend_selection(HWND window, int offset, int line, int x);
// WM_CUT, WM_COPY, WM_CLEAR, WM_PASTE, or for any other message the selection replaced by the
// text. The caret then follows the replacement. 0 without a selection.
int textview_edit(HWND window, UINT message, WPARAM wparam, const char* text);
// WM_HSCROLL or WM_VSCROLL with a scroll code (SB_*) and the thumb position. 1.
int textview_scroll(HWND window, UINT message, int code, int thumb);
// Flips the full-repaint flag and repaints with erasing. 1.
int textview_toggle_full_repaint(HWND window);

// The window class: the record, the layout of the rows, painting, and mouse and key input.
int textview_register_class(HINSTANCE instance);
TextViewRecord* textview_record(HWND window);
int textview_text_length(const TextViewRecord* record);
LRESULT textview_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
