#include "kordax/settings.h"

#include <cstdarg>

namespace kordax {

ScanSettings g_settings;

void settings_defaults(FILE* err, FILE* out) {
    g_settings.std_err = err;
    g_settings.std_out = out;
    settings_set_foxpro();
    g_settings.clever = 1;
    g_settings.overwrite = 0;
    g_settings.verbose = 0;
    g_settings.msg = err;
    g_settings.out = nullptr;
    g_settings.out_name.clear();
}

void settings_set_foxpro() {
    g_settings.mode = kModeFoxPro;
    g_settings.dbms_name = "FoxPro pour Windows 2.5";
    g_settings.def_file = "FOXPROW.DEF";
    g_settings.type_prefix = "(";
    g_settings.type_suffix = ")";
}

void settings_set_clipper() {
    g_settings.mode = kModeClipper;
    g_settings.dbms_name = "NANTUCKET Clipper 5.01";
    g_settings.def_file = "CLIPPER.DEF";
    g_settings.type_prefix = "";
    g_settings.type_suffix = "";
}

void settings_set_dbase4() {
    // The type-text prefix and suffix stay as they are.
    g_settings.mode = kModeDBase4;
    g_settings.dbms_name = "dBASE IV (SQL)";
    g_settings.def_file = "DBASE4.DEF";
}

void msg_printf(const char* format, ...) {
    FILE* stream = g_settings.msg ? g_settings.msg : stderr;
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
}

}  // namespace kordax
