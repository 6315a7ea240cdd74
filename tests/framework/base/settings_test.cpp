// Settings files: strings, booleans and numbers, on any file and on the program's settings.
#include "framework/base/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/base/support/base_env.h"

namespace {

using SettingsTest = BaseEnv;

TEST_F(SettingsTest, BooleansReadByTheirFirstThreeLetters) {
    write_file("MVQLK.INI",
               "[Morvanta/QLK]\r\n"
               "A=Yes\r\nB=YES\r\nC=yes please\r\nD=y\xE9s\r\nE=Yesterday\r\n"
               "F=y\r\nG=1\r\nH=true\r\nI=on\r\nJ=no\r\nK=\r\n");
    const struct {
        const char* key;
        int def;
        int value;
    } cases[] = {
        {"A", 0, 1}, {"B", 0, 1}, {"C", 0, 1}, {"D", 0, 1}, {"E", 0, 1}, {"F", 1, 0}, {"G", 1, 0},
        {"H", 1, 0}, {"I", 1, 0}, {"J", 1, 0}, {"K", 1, 1}, {"K", 0, 0}, {"missing", 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(settings_get_bool(c.key, c.def), c.value) << c.key;
    EXPECT_EQ(settings_get_bool(nullptr, 1), 0);
}

TEST_F(SettingsTest, WritesYesNoAndNumbers) {
    EXPECT_EQ(settings_set_bool("ShowStatBar", 1), 1);
    EXPECT_EQ(settings_set_bool("ShowToolBar", 0), 1);
    EXPECT_EQ(settings_set_int("Width", -5), 1);
    EXPECT_EQ(settings_set_long("Big", -2147483647 - 1), 1);
    EXPECT_EQ(settings_set_string("HelpFile", "MORVANTA.HLP"), 1);
    EXPECT_EQ(settings_set_int(nullptr, 1), 0);
    EXPECT_EQ(settings_set_string(nullptr, "x"), 0);

    char buf[32];
    EXPECT_EQ(settings_get_string("ShowStatBar", buf, sizeof buf, nullptr), 1);
    EXPECT_STREQ(buf, "yes");
    EXPECT_EQ(settings_get_string("ShowToolBar", buf, sizeof buf, nullptr), 1);
    EXPECT_STREQ(buf, "no");
    EXPECT_EQ(settings_get_int("Width", 0), -5);
    EXPECT_EQ(settings_get_string("Width", buf, sizeof buf, nullptr), 1);
    EXPECT_STREQ(buf, "-5");
    EXPECT_EQ(settings_get_long("Big", 0), -2147483647 - 1);
    EXPECT_EQ(settings_get_bool("ShowStatBar", 0), 1);
    EXPECT_EQ(settings_get_bool("ShowToolBar", 1), 0);

    const std::string file = read_file("MVQLK.INI");
    EXPECT_NE(file.find("[Morvanta/QLK]"), std::string::npos);
    EXPECT_NE(file.find("ShowStatBar=yes"), std::string::npos);
    EXPECT_NE(file.find("Width=-5"), std::string::npos);
}

TEST_F(SettingsTest, NumbersAndDefaults) {
    write_file("MVQLK.INI", "[Morvanta/QLK]\r\nN= 42abc\r\nM=-17\r\nJunk=abc\r\nLong=123456789012345678901234\r\n");
    EXPECT_EQ(settings_get_long("N", 0), 42);
    EXPECT_EQ(settings_get_long("M", 0), -17);
    EXPECT_EQ(settings_get_long("Junk", 9), 0);  // present but no number
    EXPECT_EQ(settings_get_long("missing", 7), 7);
    EXPECT_EQ(settings_get_long(nullptr, 7), 7);
    EXPECT_EQ(settings_get_int("M", 0), -17);
    EXPECT_EQ(settings_get_int("missing", 3), 3);
    EXPECT_EQ(settings_get_int(nullptr, 3), 3);

    char buf[8] = "zzz";
    EXPECT_EQ(settings_get_string("missing", buf, sizeof buf, nullptr), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(settings_get_string("missing", buf, sizeof buf, "dflt"), 1);
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(settings_get_string("Long", buf, sizeof buf, nullptr), 1);  // cut to size - 1
    EXPECT_STREQ(buf, "1234567");
    EXPECT_EQ(settings_get_string(nullptr, buf, sizeof buf, nullptr), 0);
}

TEST_F(SettingsTest, AnyFileAndSection) {
    const std::string file = path("other.ini");
    const char* f = file.c_str();
    EXPECT_EQ(ini_set_string(f, "Cognos", "Key", "value"), 1);
    EXPECT_EQ(ini_set_string(f, "Cognos", "Other", "x"), 1);
    EXPECT_EQ(ini_set_bool(f, "Cognos", "Flag", 1), 1);
    EXPECT_EQ(ini_set_int(f, "Cognos", "Count", 12), 1);

    char buf[16];
    EXPECT_EQ(ini_get_string(f, "cognos", "KEY", buf, sizeof buf, nullptr), 1);
    EXPECT_STREQ(buf, "value");
    EXPECT_EQ(ini_get_bool(f, "Cognos", "Flag", 0), 1);
    EXPECT_EQ(ini_get_int(f, "Cognos", "Count", 0), 12);
    EXPECT_EQ(ini_get_long(f, "Cognos", "Count", 0), 12);

    EXPECT_EQ(ini_set_string(f, "Cognos", "Key", nullptr), 1);  // a null value deletes the key
    EXPECT_EQ(ini_get_string(f, "Cognos", "Key", buf, sizeof buf, nullptr), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(read_file("other.ini").find("Key="), std::string::npos);
    EXPECT_NE(read_file("other.ini").find("Other=x"), std::string::npos);

    EXPECT_EQ(ini_get_string(nullptr, "S", "K", buf, sizeof buf, nullptr), 0);
    EXPECT_EQ(ini_get_string(f, "S", "K", nullptr, 5, nullptr), 0);
    EXPECT_EQ(ini_set_string(f, nullptr, "K", "v"), 0);
    EXPECT_EQ(ini_get_bool(f, nullptr, "K", 1), 0);
    EXPECT_EQ(ini_get_int(f, "S", nullptr, 4), 4);
    EXPECT_EQ(ini_get_long(nullptr, "S", "K", 4), 4);
    EXPECT_EQ(ini_set_int(f, "S", nullptr, 1), 0);
}

}  // namespace
