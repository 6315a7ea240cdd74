// Report types: named sets of report settings kept in rpt.ini (rpttypes.cpp).
//
// rpt.ini: [Report Types] holds Number, Type1..TypeN and Default; each type has a section of its
// own name with RptFont, RptHeadFont, RptFootFont ("face,size in half points"), RptLeft,
// RptRight, RptTop, RptBottom (twips), RptPageBreak, RptWithHeader, RptWithFooter (yes/no),
// RptListMode (integer) and RptSortByName (yes/no).
#pragma once

#include "platform/types.h"

inline constexpr int RPT_TYPE_NAME_MAX = 30;
inline constexpr int RPT_TYPES_DIR_MAX = 23;

struct ReportTypeSetup {
    char directory[RPT_TYPES_DIR_MAX + 1];  // with its final "/"
    int flag;                                // kept, not used here
    void (*after_read)(const char* ini_path, const char* type);
    void (*after_write)(const char* ini_path, const char* type);
    void (*type_changed)(HWND dialog);
};

void rpt_types_setup(const ReportTypeSetup* setup);
void rpt_types_clear_setup();
// The directory followed by "rpt.ini" (the bare name without a directory); out holds 1024 bytes.
int rpt_ini_path(char* out);
int rpt_ini_read_default_type(const char* path);
const char* rpt_current_type();
// 1 when the name can be a section of rpt.ini: 1 to 30 characters, none of "[ ] = ;" or a
// control character, and not the list's own section "Report Types".
int rpt_type_name_valid(const char* name);
int rpt_type_load(const char* name);
int rpt_type_load_default();
int rpt_type_save(const char* name);
int rpt_type_save_current();
void rpt_set_current_type(const char* name);
// The setup given by the host (empty before rpt_types_setup).
const ReportTypeSetup* rpt_types_current_setup();

// The combo box of a report dialog (rpttypes_combo.cpp). The list of [Report Types] holds at
// most 256 types; a Number above that is read as 256.
int rpt_types_fill_combo(HWND dialog, int id);
int rpt_types_write_combo(HWND dialog, int id);
int rpt_type_choose(HWND dialog, int id);
// Adds, renames or deletes a type by the name typed into the combo box (questions 22320 and
// 22321); a question whose text is missing answers as Cancel, and a typed name that cannot be a
// section of rpt.ini is refused.
int rpt_type_edit(HWND dialog, int id);
