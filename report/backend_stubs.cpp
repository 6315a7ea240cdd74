// The RTF back end and the table of contents are not written yet: a report of an RTF kind cannot
// begin (rpt_begin refuses it), and the contents collect nothing.
#include "report/backends.h"
#include "report/state.h"

int rptrtf_begin() { return 0; }
int rptrtf_end() { return 1; }
int rptrtf_page() { return 0; }

int rpt_toc_begin() { return 1; }
int rpt_toc_end() { return 1; }
