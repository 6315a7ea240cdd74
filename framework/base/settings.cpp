// Settings files through the profile functions.
#include "framework/base/settings.h"

#include <climits>
#include <cstdlib>

#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr UINT kSettingsFile = 20013;  // "MVQLK.INI"
constexpr UINT kMainSection = 20001;   // "Morvanta/QLK"

// The settings file and main section names, loaded anew for each access.
class SettingsNames {
public:
    SettingsNames() : file_(res_load_string(kSettingsFile)), section_(file_ ? res_load_string(kMainSection) : nullptr) {}
    ~SettingsNames() {
        mem_free(file_);
        mem_free(section_);
    }
    SettingsNames(const SettingsNames&) = delete;
    SettingsNames& operator=(const SettingsNames&) = delete;

    bool ok() const { return file_ && section_; }
    const char* file() const { return file_; }
    const char* section() const { return section_; }

private:
    char* file_;
    char* section_;
};

// The run-time library's text-to-long rule, in 32 bits.
LONG text_to_long(const char* text) {
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<LONG>(v);
}

}  // namespace

// ---- Any file --------------------------------------------------------------------------------

int ini_get_string(const char* file, const char* section, const char* key, char* buffer, int size,
                   const char* def) {
    if (!file || !section || !key || !buffer || size <= 0) return 0;
    GetPrivateProfileStringA(section, key, def ? def : "", buffer, static_cast<DWORD>(size), file);
    return buffer[0] != '\0' ? 1 : 0;
}

int ini_set_string(const char* file, const char* section, const char* key, const char* value) {
    if (!file || !section || !key) return 0;
    WritePrivateProfileStringA(section, key, value, file);
    return 1;
}

int ini_get_bool(const char* file, const char* section, const char* key, int def) {
    if (!file || !section || !key) return 0;
    char value[4] = {};  // the first three characters decide
    GetPrivateProfileStringA(section, key, "", value, sizeof value, file);
    if (value[0] == '\0') return def;
    return str_is_yes(value);
}

int ini_set_bool(const char* file, const char* section, const char* key, int flag) {
    return ini_set_string(file, section, key, flag ? "yes" : "no");
}

int ini_get_int(const char* file, const char* section, const char* key, int def) {
    if (!file || !section || !key) return def;
    return static_cast<int>(GetPrivateProfileIntA(section, key, def, file));
}

int ini_set_int(const char* file, const char* section, const char* key, LONG value) {
    char text[12];
    return ini_set_string(file, section, key, str_from_long(value, text));
}

LONG ini_get_long(const char* file, const char* section, const char* key, LONG def) {
    if (!file || !section || !key) return def;
    char def_text[12];
    char value[21] = {};
    GetPrivateProfileStringA(section, key, str_from_long(def, def_text), value, sizeof value, file);
    return text_to_long(value);
}

// ---- The program's settings ------------------------------------------------------------------

int settings_get_string(const char* key, char* buffer, int size, const char* def) {
    if (buffer && size > 0) buffer[0] = '\0';
    if (!key || !buffer) return 0;
    const SettingsNames names;
    if (!names.ok()) return 0;
    return ini_get_string(names.file(), names.section(), key, buffer, size, def);
}

int settings_set_string(const char* key, const char* value) {
    if (!key) return 0;
    const SettingsNames names;
    if (names.ok()) ini_set_string(names.file(), names.section(), key, value);
    return 1;
}

int settings_get_bool(const char* key, int def) {
    if (!key) return 0;
    const SettingsNames names;
    if (!names.ok()) return def;
    return ini_get_bool(names.file(), names.section(), key, def);
}

int settings_set_bool(const char* key, int flag) { return settings_set_string(key, flag ? "yes" : "no"); }

int settings_get_int(const char* key, int def) {
    if (!key) return def;
    const SettingsNames names;
    if (!names.ok()) return def;
    return ini_get_int(names.file(), names.section(), key, def);
}

int settings_set_int(const char* key, LONG value) {
    char text[12];
    return settings_set_string(key, str_from_long(value, text));
}

LONG settings_get_long(const char* key, LONG def) {
    if (!key) return def;
    const SettingsNames names;
    if (!names.ok()) return def;
    return ini_get_long(names.file(), names.section(), key, def);
}

int settings_set_long(const char* key, LONG value) { return settings_set_int(key, value); }
