// Printing a text as a document, and the report writer's entries of the window framework's
// report hooks.
#pragma once

#include "platform/types.h"

// Prints the text as one boxed paragraph with the owner's caption (or the header given) in the
// page header and the date and page number in the footer. 1 when the report was printed and
// closed; 0 after a cancel in the printing dialog or a failed job (the report is still closed),
// for a null owner or text, with no printer configured, or when the print job could not start.
int rptdoc_print_text(HWND owner, const char* text, const char* header, int word_wrap);
// The sunken one-pixel frame around the rectangle, which grows by one on every side. 1; 0 when the
// pen cannot be made. Nothing is drawn while the 3-D look is off.
int rptdoc_draw_sunken_frame(HDC dc, RECT* rect);

// Fills the framework's report hooks with the two operations above (MVQLK's start calls it).
void report_install();
