// The keys of a generator's own section of the settings file.
#include "app/gen/kit/settings_section.h"

#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/tmpl.h"
#include "platform/types.h"

namespace {

// Passes each read or write of a key to the ini functions, with the file's name loaded from the
// resources for that one call and released when it returns.
constexpr UINT IDS_SETTINGS_FILE = 20013;  // "MVQLK.INI"

MemPtr<> settings_file() { return MemPtr<>(res_load_string(IDS_SETTINGS_FILE)); }

}  // namespace

int settings_section_get_string(const char* section, const char* key, char* out, int size, const char* def) {
    const MemPtr<> file = settings_file();
    // out is not touched on this path and def is not copied into it, so a caller must look at the
    // result before using out.
    if (!file) return 0;
    return ini_get_string(file.get(), section, key, out, size, def);
}

int settings_section_set_string(const char* section, const char* key, const char* value) {
    const MemPtr<> file = settings_file();
    if (!file) return 0;
    return ini_set_string(file.get(), section, key, value);
}

int settings_section_get_bool(const char* section, const char* key, int def) {
    const MemPtr<> file = settings_file();
    // The default and not 0, so that an option whose default is 1 stays on when the name cannot be
    // loaded.
    if (!file) return def;
    return ini_get_bool(file.get(), section, key, def);
}

int settings_section_set_bool(const char* section, const char* key, int flag) {
    const MemPtr<> file = settings_file();
    if (!file) return 0;
    return ini_set_bool(file.get(), section, key, flag);
}
