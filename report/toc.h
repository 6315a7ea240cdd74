// The report's table of contents (toc.cpp); rpt_begin starts it and rpt_end frees it.
#pragma once

int rpt_toc_begin();
int rpt_toc_end();
// Records the expanded title at level 1 to 4 with the current page; 1 without an entry for any
// other level, 0 for a null title or a failed expansion.
int rpt_toc_add(const char* title, int level);
int rpt_toc_count();
// The number as a Roman numeral followed by ". " (empty for 0 and below); out holds 72 bytes.
int rpt_roman_numeral(char* out, int number);
// Writes the contents page into the open report.
int rpt_toc_write();
