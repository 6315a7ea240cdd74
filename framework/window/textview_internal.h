// What the text view's source files share: measuring, positions, inversion and the caret.
#pragma once

#include "framework/window/textview.h"

namespace textview {

inline constexpr int kMargin = 3;  // the text area starts at x 3, y 3

// A device context of the view with its parent's font selected, released at the end of scope.
class MeasureDc {
public:
    explicit MeasureDc(HWND window);
    ~MeasureDc();
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != 0; }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ old_font_ = 0;
};

// Width of n characters of the text with the record's tab stops.
int measure(HDC dc, const TextViewRecord& r, const char* text, int n);
// Characters of a line without its line break.
int line_chars(const TextViewRecord& r, int line);
// The last line whose offset is at most the text offset.
int line_of(const TextViewRecord& r, int offset);
// Text x of an offset on its line: the line's width beyond its characters, else the prefix width.
int x_of(HDC dc, const TextViewRecord& r, int offset, int line);
// Inverts the span from (line1, x1) to (line2, x2) over the visible rows, inside the text area.
void invert_span(HWND window, HDC dc, const TextViewRecord& r, int line1, int x1, int line2, int x2);
// Un-inverts a non-empty selection or hides a shown caret (the view has the focus).
void hide_selection(HWND window, HDC dc, TextViewRecord& r);
// Shows the caret at the selection start when it is in view; records whether it is shown.
void show_caret_at_start(HWND window, TextViewRecord& r);
bool has_focus(HWND window);
// Repaints the row of a visible line from text x on (x < 0: the whole row).
void invalidate_line(HWND window, const TextViewRecord& r, int line, int from_x);
// The out-of-memory box owned by the view's parent; answers TEXTVIEW_NO_MEMORY.
int out_of_memory(HWND window);
// Room in the text block for that many more characters, and in the line table for that many more
// lines, keeping the blocks' growth rules; false when the memory runs out.
bool reserve_text(TextViewRecord& r, int characters);
bool reserve_lines(TextViewRecord& r, int lines);
// Frees both blocks and empties the store.
void free_store(TextViewRecord& r);

}  // namespace textview
