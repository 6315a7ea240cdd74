// Build switches: fixed answers by which the framework adapts to this program, and the Windows
// version the framework runs on.
#pragma once

// English built-in texts rather than French ones (.exa file filter, range words of object texts).
int build_english_texts();
// Deleted model objects kept and marked, and deleted rows of attribute tables loaded.
int build_marks_deletions();
// Diagram (sub-model) windows may be created and opened.
int build_diagram_windows();
// Graphic synonyms are kept when a graph is loaded and can be created.
int build_graphic_synonyms();
// The ConfirmDelete setting is read and offered in the graph display options.
int build_confirm_delete_option();
// The graph display preferences open with the general options dialog first.
int build_display_options_dialog();
// The file-dialog filter of .exa files in the language the texts are built in.
const char* build_exa_file_filter();

// The platform class (1, 2 or 3) of the running Windows; major and minor version stored where given.
// A version that presents itself as 3.95 or later counts as 4.0.
int winver_query(int* major, int* minor);
int winver_major();
int winver_minor();
int winver_is_class1();
int winver_is_class2();
int winver_is_class3();
