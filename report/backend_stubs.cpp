// The RTF back end is not written yet: a report of an RTF kind cannot begin (rpt_begin refuses it).
#include "report/backends.h"
#include "report/state.h"

int rptrtf_begin() { return 0; }
int rptrtf_end() { return 1; }
int rptrtf_page() { return 0; }
