// The back ends of the output kinds and the table of contents, as the layout engine calls them.
#pragma once

// Printer (kind 1).
int rptprn_begin();
int rptprn_end();
int rptprn_page();
// Width in twips of the first length characters in the body font on the printer context; 0
// without a printer context.
int rptprn_text_width_n(const char* text, int length);
// Height of one body line on the printer context in twips (factor 1.0); falls back to the body
// font size without one.
int rptprn_line_height(float factor);

// Plain text file (kind 2).

// RTF file (kinds 3 to 6, rtfout.h).
int rtf_begin();
int rtf_end();
int rtf_page();
