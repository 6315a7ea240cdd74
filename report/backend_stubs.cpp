// The printer and RTF back ends and the table of contents are not written yet: a report of the
// printer or an RTF kind cannot begin (rpt_begin refuses it), and the contents collect nothing.
#include "report/backends.h"
#include "report/state.h"

int rptprn_begin() { return 0; }
int rptprn_end() { return 1; }
int rptprn_page() { return 0; }
int rptprn_text_width_n(const char*, int) { return 0; }
int rptprn_line_height(float factor) {
    return static_cast<int>(static_cast<float>(rpt_body_font_size()) * factor * 20.0f);
}

int rptrtf_begin() { return 0; }
int rptrtf_end() { return 1; }
int rptrtf_page() { return 0; }

int rpt_toc_begin() { return 1; }
int rpt_toc_end() { return 1; }
