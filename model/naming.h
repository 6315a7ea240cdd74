// Naming rules for the names and codes of dictionary objects: a maximum length, case conversion,
// accent removal and two character lists (allowed characters and invalid characters).
//
// Character lists are sequences of items separated by blanks or commas. An item is a range of the
// form 'a'-'z' (exactly seven characters, codes compared as unsigned bytes) or a quoted set "...";
// inside a set, a double quote followed by a second one stands for the double quote, and the scan
// goes on at the second one, which closes the set unless a third follows (so a double quote can
// only be the last character of a set). An empty set "" matches every character. Anything else is a
// syntax error.
#pragma once

#include <cstdint>

inline constexpr int NAMING_LIST_MAX = 120;

struct NamingRule {
    std::int32_t use_defaults;    // checks and conversions use the defaults instead
    std::int32_t max_length;      // 1 to 30 (anything else is used as 30)
    std::int32_t upper_case;
    std::int32_t lower_case;
    std::int32_t case_sensitive;  // kept, shown and saved; consulted by no check
    std::int32_t allow_all;       // every character is allowed (the allowed list is not used)
    char allowed[NAMING_LIST_MAX + 1];
    char invalid[NAMING_LIST_MAX + 1];
    std::int32_t no_accent;       // replace accented letters
};

// The program-wide rules.
NamingRule* naming_name_rule();
NamingRule* naming_code_rule();
// The rule set to its defaults.
NamingRule* naming_name_defaults();
NamingRule* naming_code_defaults();
void naming_load();
void naming_save();

// Normalises blanks; a non-empty list that begins with neither quote becomes one quoted set (a
// plain list is first cut to 118 characters so that it keeps within NAMING_LIST_MAX). The buffer
// must hold NAMING_LIST_MAX + 1 characters.
void naming_quote_list(char* list);
int naming_list_valid(const char* list);
int naming_char_ok(char c, const char* list, int allowed);
int naming_check_chars(char* text, const char* list, int allowed, int convert);
// Applies the name (is_name 1) or code rule to the text in place; 1 when the text obeys it (always
// 1 when converting). The text is cut to the rule's length even when only checking.
int naming_apply(char* text, int is_name, int convert);
int naming_check_name(char* text);
int naming_check_code(char* text);
int naming_convert_name(char* text);
int naming_convert_code(char* text);
// The text copied to out (31 characters) and converted by the rule.
int naming_name_from_text(char* out, const char* text);
int naming_code_from_text(char* out, const char* text);
int naming_name_uses_defaults();
int naming_code_uses_defaults();
int naming_code_upper();
