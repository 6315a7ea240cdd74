// Build switches and the Windows version.
#include "framework/base/build.h"

#include "platform/kernel/kernel.h"

int build_english_texts() { return 1; }
int build_marks_deletions() { return 0; }
int build_diagram_windows() { return 1; }
int build_graphic_synonyms() { return 1; }
int build_confirm_delete_option() { return 1; }
int build_display_options_dialog() { return 1; }

// The program is built with its English texts (build_english_texts).
const char* build_exa_file_filter() { return "Extended attributes (*.exa)|*.exa|All (*.*)|*.*|"; }

int winver_query(int* major, int* minor) {
    const DWORD version = GetVersion();
    int maj = static_cast<int>(version & 0xFF);
    int min = static_cast<int>((version >> 8) & 0xFF);
    if (maj == 3 && min >= 95) {
        maj = 4;
        min = 0;
    }
    if (major) *major = maj;
    if (minor) *minor = min;
    switch (version >> 16) {
        case 0: return 2;
        case 1: return 3;
        default: return 1;
    }
}

int winver_major() {
    int major = 0;
    winver_query(&major, nullptr);
    return major;
}

int winver_minor() {
    int minor = 0;
    winver_query(nullptr, &minor);
    return minor;
}

int winver_is_class1() { return winver_query(nullptr, nullptr) == 1 ? 1 : 0; }
int winver_is_class2() { return winver_query(nullptr, nullptr) == 2 ? 1 : 0; }
int winver_is_class3() { return winver_query(nullptr, nullptr) == 3 ? 1 : 0; }
