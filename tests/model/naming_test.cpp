// Naming rules: character lists, checks and conversions by the default rules, malformed lists,
// defaults for a call, and the settings.
#include <cstring>
#include <string>

#include "framework/base/settings.h"
#include "model/naming.h"
#include "model/support/model_env.h"

namespace {

class ModelNaming : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        naming_name_defaults();
        naming_code_defaults();
    }
    static std::string apply(const std::string& text, int is_name, int convert, int* result = nullptr) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s", text.c_str());
        int r = naming_apply(buf, is_name, convert);
        if (result != nullptr) *result = r;
        return buf;
    }
};

TEST_F(ModelNaming, ListSyntax) {
    struct Case {
        const char* list;
        int valid;
    } cases[] = {
        {"", 1},           {"'a'-'z'", 1},        {"\"abc\"", 1},     {" 'a'-'z' ,\t\"_\" ", 1},
        {"\"\"\"", 1},     {"\"\"", 1},           {"'0'-'9' x", 0},   {"'a'-z'", 0},
        {"'a'-'z", 0},     {"\"abc", 0},          {"\"a\"\"b\"", 0},  {"\"\" x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(naming_list_valid(c.list), c.valid) << c.list;
}

TEST_F(ModelNaming, CharactersAgainstLists) {
    struct Case {
        char c;
        const char* list;
        int allowed, ok;
    } cases[] = {
        {'m', "'a'-'z'", 1, 1},      {'M', "'a'-'z'", 1, 0},       {'M', "'a'-'z'", 0, 1},
        {'"', "\"\"\"", 1, 1},       {'x', "\"\"\"", 1, 0},        {'x', "\"\"", 1, 1},
        {'.', "\"+-*/\\.,!:;\"", 0, 0}, {'a', "\"+-*/\\.,!:;\"", 0, 1}, {'\xE9', "'\xE0'-'\xFF'", 1, 1},
        {'5', "'0'-'9' x", 1, 1},    {'a', "'0'-'9' x", 1, 0},     {'a', "'0'-'9' x", 0, 0},
        {'\0', "\"\"", 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(naming_char_ok(c.c, c.list, c.allowed), c.ok) << c.c << " in " << c.list;
    EXPECT_EQ(naming_char_ok('a', nullptr, 1), 0);
}

TEST_F(ModelNaming, DefaultRules) {
    struct Case {
        const char* text;
        int is_name, convert;
        const char* out;
        int result;
    } cases[] = {
        {"Order line-2", 0, 1, "ORDER_LINE_2", 1},
        {"Order line-2", 0, 0, "ORDER LINE-2", 0},
        {"\xC9l\xE9ment", 0, 1, "ELEMENT", 1},
        {"ORDERS", 0, 0, "ORDERS", 1},
        {"a.b", 1, 0, "a.b", 0},
        {"a.b", 1, 1, "a_b", 1},
        {"Caf\xE9 cr\xE8me", 1, 0, "Caf\xE9 cr\xE8me", 1},
    };
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_EQ(apply(c.text, c.is_name, c.convert, &result), c.out) << c.text;
        EXPECT_EQ(result, c.result) << c.text;
    }
    int result = -1;
    EXPECT_EQ(apply(std::string(35, 'C'), 0, 0, &result), std::string(30, 'C'));  // cut even when checking
    EXPECT_EQ(result, 1);
    char out[31];
    EXPECT_EQ(naming_code_from_text(out, "new table"), 1);
    EXPECT_STREQ(out, "NEW_TABLE");
}

TEST_F(ModelNaming, MalformedListsFailEveryCharacter) {
    std::strcpy(naming_code_rule()->allowed, "'0'-'9' x");
    int result = -1;
    EXPECT_EQ(apply("abc", 0, 0, &result), "ABC");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(apply("abc", 0, 1), "___");
}

TEST_F(ModelNaming, DefaultsForOneCallLeaveTheRule) {
    NamingRule* rule = naming_code_rule();
    rule->upper_case = 0;
    rule->lower_case = 1;
    rule->max_length = 3;
    rule->use_defaults = 1;
    EXPECT_EQ(apply("Order line", 0, 1), "ORDER_LINE");
    EXPECT_EQ(rule->lower_case, 1);
    EXPECT_EQ(rule->max_length, 3);
    rule->use_defaults = 0;
    EXPECT_EQ(apply("Order line", 0, 1), "ord");
    rule->max_length = 99;  // outside 1..30: used as 30
    rule->case_sensitive = 0;
    EXPECT_EQ(apply(std::string(40, 'a'), 0, 1), std::string(30, 'a'));
}

TEST_F(ModelNaming, ListsAreQuoted) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abc", "\"abc\""},
        {"  'a'-'z'  ", "'a'-'z'"},
        {"\"x\"", "\"x\""},
        {"", ""},
        {std::string(130, 'q'), "\"" + std::string(118, 'q') + "\""},
    };
    for (const Case& c : cases) {
        char buf[NAMING_LIST_MAX + 1 + 16];
        std::snprintf(buf, sizeof buf, "%.*s", NAMING_LIST_MAX, c.in.c_str());
        naming_quote_list(buf);
        EXPECT_EQ(buf, c.out.substr(0, NAMING_LIST_MAX)) << c.in;
    }
}

TEST_F(ModelNaming, RulesAreSavedAndLoaded) {
    naming_code_rule()->max_length = 12;
    naming_code_rule()->upper_case = 0;
    std::strcpy(naming_name_rule()->invalid, "\"#\"");
    naming_save();
    char value[32];
    settings_get_string("UpprCaseCode", value, sizeof value, "");
    EXPECT_STREQ(value, "no");
    settings_get_string("LengthCode", value, sizeof value, "");
    EXPECT_STREQ(value, "12");
    settings_set_string("AllowChrCode", "abc");
    settings_set_string("LengthName", "5");
    naming_code_defaults();
    naming_name_defaults();
    naming_load();
    EXPECT_EQ(naming_code_rule()->max_length, 12);
    EXPECT_EQ(naming_code_upper(), 0);
    EXPECT_STREQ(naming_code_rule()->allowed, "\"abc\"");
    EXPECT_STREQ(naming_name_rule()->invalid, "\"#\"");
    EXPECT_EQ(naming_name_rule()->max_length, 5);
    EXPECT_EQ(naming_name_uses_defaults(), 0);
}

}  // namespace
