// Extended-attribute settings: values read once per run or again per prefix, what is written
// back, and the standard attribute type names.
#include <cstring>
#include <string>

#include "framework/base/settings.h"
#include "model/support/model_env.h"
#include "model/xattr_settings.h"

namespace {

class ModelXattrSettings : public ModelEnv {};

// The module reads its settings once per run: this one test walks through them in order, starting
// from a program that has read nothing and a settings file that does not exist.
TEST_F(ModelXattrSettings, SettingsAreReadOncePerRunAndAgainPerPrefix) {
    // A first run without settings: by name, no definition file.
    EXPECT_EQ(xattr_sort_by_name(), 1);
    EXPECT_EQ(xattr_show_names(), 1);
    EXPECT_EQ(xattr_use_def_file("Pdm"), 0);
    EXPECT_STREQ(xattr_def_file("Pdm"), "");

    // Changes in the file are seen when they are read: the booleans only on request, the
    // per-prefix values when another prefix is asked for.
    settings_set_bool("ExaSortName", 0);
    settings_set_string("PdmExaDefFile", "/defs/pdm.exa");
    settings_set_string("AbExaDefFile", "/defs/ab.exa");
    EXPECT_EQ(xattr_sort_by_name(), 1);
    EXPECT_EQ(xattr_read_sort_name(), 0);
    EXPECT_EQ(xattr_sort_by_name(), 0);
    EXPECT_STREQ(xattr_def_file("Pdm"), "");
    EXPECT_STREQ(xattr_def_file("Ab"), "/defs/ab.exa");
    EXPECT_STREQ(xattr_def_file("Pdm"), "/defs/pdm.exa");

    // Setting writes the key of the prefix; without a prefix the bare key.
    xattr_set_disp_name(0);
    EXPECT_EQ(settings_get_bool("ExaDispName", 1), 0);
    EXPECT_EQ(xattr_show_names(), 0);
    xattr_set_use_def_file("Pdm", 1);
    EXPECT_EQ(settings_get_bool("PdmExaUseDefFile", 0), 1);
    xattr_set_def_file(nullptr, "/defs/any.exa");
    char text[64];
    settings_get_string("ExaDefFile", text, sizeof text, "");
    EXPECT_STREQ(text, "/defs/any.exa");
    EXPECT_STREQ(xattr_def_file("Pdm"), "/defs/any.exa");  // held: the prefix did not change

    // A prefix without its own key takes the value held so far.
    EXPECT_EQ(xattr_use_def_file("Xy"), 1);
    settings_set_bool("AbExaUseDefFile", 0);
    EXPECT_EQ(xattr_use_def_file("Ab"), 0);
    EXPECT_EQ(xattr_use_def_file("Xy"), 0);
    EXPECT_EQ(xattr_read_use_def_file("Pdm"), 1);

    // A path too long for a path buffer is refused, never cut.
    settings_set_string("LongExaDefFile", ("/" + std::string(1100, 'd')).c_str());
    EXPECT_STREQ(xattr_def_file("Long"), "");
}

TEST_F(ModelXattrSettings, StandardTypeNamesAreMatchedWithoutCase) {
    struct Case {
        const char* text;
        unsigned id;
        const char* after;
    } const cases[] = {
        {"(text)", 26701, "(Text)"},
        {"  (FONT \t  name)\r\n", 26709, "(Font name)"},
        {"( Text )", 0, "( Text )"},  // blanks inside the parentheses must match the name's
        {"Text", 0, "Text"},
        {"(Text", 0, "(Text"},
        {"   ", 0, ""},
        {"(Unknown)", 0, "(Unknown)"},
    };
    for (const Case& c : cases) {
        char text[32];
        std::strcpy(text, c.text);
        EXPECT_EQ(xattr_std_type_id(text), c.id) << c.text;
        EXPECT_STREQ(text, c.after) << c.text;
    }
}

}  // namespace
