// Naming rules: defaults, settings, character lists, checks and conversions.
#include "model/naming.h"

#include <cstdio>
#include <cstring>

#include "framework/base/settings.h"
#include "framework/base/str.h"

namespace {

constexpr int kNameMax = 30;

struct RuleKeys {
    const char* use_defaults;
    const char* length;
    const char* upper;
    const char* lower;
    const char* case_sensitive;
    const char* allow_all;
    const char* allowed;
    const char* invalid;
    const char* no_accent;
};

constexpr RuleKeys kNameKeys{"DefCheckName", "LengthName",  "UpprCaseName", "LowrCaseName", "CaseSensName",
                             "AllowAllName", "AllowChrName", "InvldChrName", "NoAccentName"};
constexpr RuleKeys kCodeKeys{"DefCheckCode", "LengthCode",  "UpprCaseCode", "LowrCaseCode", "CaseSensCode",
                             "AllowAllCode", "AllowChrCode", "InvldChrCode", "NoAccentCode"};

NamingRule make_rule(bool upper, bool allow_all, const char* allowed, const char* invalid, bool no_accent) {
    NamingRule r{};
    r.use_defaults = 0;
    r.max_length = kNameMax;
    r.upper_case = upper;
    r.lower_case = 0;
    r.case_sensitive = 1;
    r.allow_all = allow_all;
    std::snprintf(r.allowed, sizeof r.allowed, "%s", allowed);
    std::snprintf(r.invalid, sizeof r.invalid, "%s", invalid);
    r.no_accent = no_accent;
    return r;
}

const NamingRule kNameDefault = make_rule(false, true, "", "\"+-*/\\.,!:;\"", false);
const NamingRule kCodeDefault = make_rule(true, false, "'a'-'z', 'A'-'Z', '0'-'9', \"_\"", "", true);

NamingRule g_name = kNameDefault;
NamingRule g_code = kCodeDefault;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Scans a list item by item: kHeld at the first item that holds the character (unless the whole
// list is to be checked), kEnd at the end of the list, kError at the first syntax error.
enum class Scan { kHeld, kEnd, kError };

Scan scan_list(const char* list, unsigned char c, bool whole_list = false) {
    size_t i = 0;
    const size_t n = std::strlen(list);
    for (;;) {
        while (i < n && (is_blank(list[i]) || list[i] == ',')) ++i;
        if (i >= n) return Scan::kEnd;
        if (list[i] == '\'') {
            // A range: 'x'-'y', exactly seven characters.
            if (i + 7 > n) return Scan::kError;
            if (list[i + 2] != '\'' || list[i + 3] != '-' || list[i + 4] != '\'' || list[i + 6] != '\'') {
                return Scan::kError;
            }
            const auto low = static_cast<unsigned char>(list[i + 1]);
            const auto high = static_cast<unsigned char>(list[i + 5]);
            if (!whole_list && c >= low && c <= high) return Scan::kHeld;
            i += 7;
        } else if (list[i] == '"') {
            ++i;
            bool empty = true;
            bool held = false;
            bool closed = false;
            while (i < n) {
                if (list[i] == '"') {
                    if (i + 1 < n && list[i + 1] == '"') {
                        // A doubled quote stands for the quote; the scan goes on at the second one.
                        empty = false;
                        if (c == '"') held = true;
                        ++i;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                empty = false;
                if (static_cast<unsigned char>(list[i]) == c) held = true;
                ++i;
            }
            if (!closed) return Scan::kError;
            if (!whole_list && (empty || held)) return Scan::kHeld;
        } else {
            return Scan::kError;
        }
    }
}

// Restores a rule set to its defaults for one call.
class DefaultsForCall {
public:
    explicit DefaultsForCall(NamingRule& rule, const NamingRule& defaults) : rule_(rule), saved_(rule) {
        if (rule.use_defaults) {
            rule_ = defaults;
            active_ = true;
        }
    }
    ~DefaultsForCall() {
        if (active_) rule_ = saved_;
    }
    DefaultsForCall(const DefaultsForCall&) = delete;
    DefaultsForCall& operator=(const DefaultsForCall&) = delete;

private:
    NamingRule& rule_;
    NamingRule saved_;
    bool active_ = false;
};

void load_rule(NamingRule& rule, const NamingRule& defaults, const RuleKeys& keys) {
    rule.use_defaults = settings_get_bool(keys.use_defaults, defaults.use_defaults);
    rule.max_length = settings_get_int(keys.length, defaults.max_length);
    rule.upper_case = settings_get_bool(keys.upper, defaults.upper_case);
    rule.lower_case = settings_get_bool(keys.lower, defaults.lower_case);
    rule.case_sensitive = settings_get_bool(keys.case_sensitive, defaults.case_sensitive);
    rule.allow_all = settings_get_bool(keys.allow_all, defaults.allow_all);
    settings_get_string(keys.allowed, rule.allowed, sizeof rule.allowed, defaults.allowed);
    naming_quote_list(rule.allowed);
    settings_get_string(keys.invalid, rule.invalid, sizeof rule.invalid, defaults.invalid);
    naming_quote_list(rule.invalid);
    rule.no_accent = settings_get_bool(keys.no_accent, defaults.no_accent);
}

void save_rule(const NamingRule& rule, const RuleKeys& keys) {
    settings_set_bool(keys.use_defaults, rule.use_defaults);
    settings_set_int(keys.length, rule.max_length);
    settings_set_bool(keys.upper, rule.upper_case);
    settings_set_bool(keys.lower, rule.lower_case);
    settings_set_bool(keys.case_sensitive, rule.case_sensitive);
    settings_set_bool(keys.allow_all, rule.allow_all);
    settings_set_string(keys.allowed, rule.allowed);
    settings_set_string(keys.invalid, rule.invalid);
    settings_set_bool(keys.no_accent, rule.no_accent);
}

int copy_and_convert(char* out, const char* text, int is_name) {
    if (out == nullptr || text == nullptr) return 0;
    std::snprintf(out, kNameMax + 1, "%s", text);
    naming_apply(out, is_name, 1);
    return 1;
}

}  // namespace

NamingRule* naming_name_rule() { return &g_name; }
NamingRule* naming_code_rule() { return &g_code; }

NamingRule* naming_name_defaults() {
    g_name = kNameDefault;
    return &g_name;
}

NamingRule* naming_code_defaults() {
    g_code = kCodeDefault;
    return &g_code;
}

void naming_load() {
    load_rule(g_name, kNameDefault, kNameKeys);
    load_rule(g_code, kCodeDefault, kCodeKeys);
}

void naming_save() {
    save_rule(g_name, kNameKeys);
    save_rule(g_code, kCodeKeys);
}

void naming_quote_list(char* list) {
    if (list == nullptr) return;
    str_normalize_spaces(list);
    if (list[0] == '\0' || list[0] == '"' || list[0] == '\'') return;
    // A plain list longer than the field leaves room for the quotes by losing its end.
    const size_t n = strnlen(list, NAMING_LIST_MAX - 2);
    std::memmove(list + 1, list, n);
    list[0] = '"';
    list[n + 1] = '"';
    list[n + 2] = '\0';
}

int naming_list_valid(const char* list) {
    if (list == nullptr) return 0;
    return scan_list(list, 0, true) == Scan::kError ? 0 : 1;
}

int naming_char_ok(char c, const char* list, int allowed) {
    if (c == '\0' || list == nullptr) return 0;
    switch (scan_list(list, static_cast<unsigned char>(c))) {
    case Scan::kHeld: return allowed ? 1 : 0;
    case Scan::kEnd: return allowed ? 0 : 1;
    default: return 0;
    }
}

int naming_check_chars(char* text, const char* list, int allowed, int convert) {
    if (text == nullptr || list == nullptr) return 0;
    if (list[0] == '\0') return 1;
    for (char* p = text; *p != '\0'; ++p) {
        if (naming_char_ok(*p, list, allowed)) continue;
        if (!convert) return 0;
        *p = '_';
    }
    return 1;
}

int naming_apply(char* text, int is_name, int convert) {
    if (text == nullptr) return 0;
    NamingRule& rule = is_name ? g_name : g_code;
    DefaultsForCall defaults(rule, is_name ? kNameDefault : kCodeDefault);
    const int length = rule.max_length >= 1 && rule.max_length <= kNameMax ? rule.max_length : kNameMax;
    str_cut(text, length);
    if (rule.no_accent) str_fold_accents(text);
    if (rule.upper_case) str_upper_folded(text);
    if (rule.lower_case) str_lower(text);
    int ok = 1;
    if (!rule.allow_all) ok = naming_check_chars(text, rule.allowed, 1, convert);
    if (ok) ok = naming_check_chars(text, rule.invalid, 0, convert);
    return ok;
}

int naming_check_name(char* text) { return naming_apply(text, 1, 0); }
int naming_check_code(char* text) { return naming_apply(text, 0, 0); }
int naming_convert_name(char* text) { return naming_apply(text, 1, 1); }
int naming_convert_code(char* text) { return naming_apply(text, 0, 1); }
int naming_name_from_text(char* out, const char* text) { return copy_and_convert(out, text, 1); }
int naming_code_from_text(char* out, const char* text) { return copy_and_convert(out, text, 0); }
int naming_name_uses_defaults() { return g_name.use_defaults; }
int naming_code_uses_defaults() { return g_code.use_defaults; }
int naming_code_upper() { return g_code.upper_case; }
