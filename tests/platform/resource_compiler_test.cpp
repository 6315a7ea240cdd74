#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "resources/tool/rc.h"

namespace {

const std::string kDataDir = MVQLK_TEST_DATA "/platform/rc";

rc::CompiledResources compile(const std::string& source) { return rc::compile(source, kDataDir, "test.rc"); }

std::string compile_error(const std::string& source) {
    try {
        compile(source);
    } catch (const rc::Error& e) {
        return e.what();
    }
    return "(no error)";
}

std::string bytes(const std::vector<std::uint8_t>& data) { return std::string(data.begin(), data.end()); }

TEST(ResourceCompiler, StringTables) {
    rc::CompiledResources res = compile(
        "// comment\n"
        "#define FIRST 20000\n"
        "STRINGTABLE DISCARDABLE\n"
        "BEGIN\n"
        "  FIRST + 1, \"Morvanta/QLK\"\n"
        "  20002 \"two \" \"parts\"   /* no comma, joined */\n"
        "END\n"
        "STRINGTABLE {\n"
        "  5, \"Mod\xC3\xA8le \xE2\x82\xAC\"\n"                    // UTF-8 in the file
        "  6, \"tab\\there\\n\\\\ \\\"q\\\" \"\"q\"\" \\xE9t\\351\"\n"  // escapes, "" quote
        "  7, \"%@FILENAME%.Please\"\n"
        "  8, \"\"\n"
        "}\n");
    ASSERT_EQ(res.strings.size(), 6u);
    EXPECT_EQ(res.strings.at(20001), "Morvanta/QLK");
    EXPECT_EQ(res.strings.at(20002), "two parts");
    EXPECT_EQ(res.strings.at(5), "Mod\xE8le \x80");
    EXPECT_EQ(res.strings.at(6), "tab\there\n\\ \"q\" \"q\" \xE9t\xE9");
    EXPECT_EQ(res.strings.at(7), "%@FILENAME%.Please");
    EXPECT_EQ(res.strings.at(8), "");
    EXPECT_TRUE(res.resources.empty());
}

TEST(ResourceCompiler, FileAndRawDataResources) {
    rc::CompiledResources res = compile(
        "1 LONGSTRING \"long.txt\"\n"
        "BTN_New BITMAP DISCARDABLE \"red.bmp\"\n"
        "20013 \"Custom\" BEGIN \"ab\", 0x0102, 3L, -1 END\n"
        "7 RCDATA { }\n"
        "20013 RCDATA { 1 | 4 }\n");  // same name, other type: its own namespace
    ASSERT_EQ(res.resources.size(), 5u);

    const rc::Resource& longstring = res.resources[0];
    EXPECT_EQ(longstring.type, rc::ResourceId::named("LONGSTRING"));
    EXPECT_EQ(longstring.name, rc::ResourceId::of(1));
    EXPECT_EQ(bytes(longstring.data), "line one\r\nline two\r\n");

    const rc::Resource& bitmap = res.resources[1];
    EXPECT_EQ(bitmap.type, rc::ResourceId::of(2));
    EXPECT_EQ(bitmap.name, rc::ResourceId::named("BTN_NEW"));
    ASSERT_EQ(bitmap.data.size(), 44u);  // the file without its 14-byte header
    EXPECT_EQ(bitmap.data[0], 40);       // starts with the info header

    EXPECT_EQ(res.resources[2].type, rc::ResourceId::named("CUSTOM"));
    EXPECT_EQ(bytes(res.resources[2].data), std::string("ab\x02\x01\x03\0\0\0\xFF\xFF", 10));
    EXPECT_TRUE(res.resources[3].data.empty());
    EXPECT_EQ(bytes(res.resources[4].data), std::string("\x05\0", 2));

    EXPECT_EQ(res.dependencies.size(), 2u);
    std::string dep = rc::emit_depfile("out dir/r.cpp", "mvqlk.rc", res);
    EXPECT_EQ(dep.rfind("out\\ dir/r.cpp: mvqlk.rc \\\n", 0), 0u) << dep;
}

TEST(ResourceCompiler, IconsBecomeImagesAndAGroup) {
    // An .ico file of two images (16 x 16 and 32 x 32) with image bytes "AAAA" and "BBBBBB".
    std::string ico("\0\0\1\0\2\0", 6);
    const auto entry = [](int side, std::uint32_t size, std::uint32_t offset) {
        std::string e(16, '\0');
        e[0] = e[1] = static_cast<char>(side);
        e[2] = 16;  // colours
        e[4] = 1;   // planes
        e[6] = 4;   // bits per pixel
        for (int i = 0; i < 4; ++i) {
            e[8 + i] = static_cast<char>(size >> (8 * i));
            e[12 + i] = static_cast<char>(offset >> (8 * i));
        }
        return e;
    };
    ico += entry(16, 4, 38) + entry(32, 6, 42) + "AAAA" + "BBBBBB";
    const std::string dir = testing::TempDir() + "rc_icons_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/two.ico", std::ios::binary) << ico;
    std::ofstream(dir + "/short.ico", std::ios::binary) << ico.substr(0, 40);

    rc::CompiledResources res = rc::compile("131 ICON \"two.ico\"\nAPP ICON DISCARDABLE \"two.ico\"\n", dir, "test.rc");
    ASSERT_EQ(res.resources.size(), 6u);
    const struct {
        std::uint16_t type;
        rc::ResourceId name;
        std::string data;
    } expected[] = {
        {3, rc::ResourceId::of(1), "AAAA"},
        {3, rc::ResourceId::of(2), "BBBBBB"},
        {14, rc::ResourceId::of(131),
         std::string("\0\0\1\0\2\0", 6) + entry(16, 4, 38).substr(0, 12) + std::string("\1\0", 2) +
             entry(32, 6, 42).substr(0, 12) + std::string("\2\0", 2)},
        {3, rc::ResourceId::of(3), "AAAA"},  // numbered after the icons before
        {3, rc::ResourceId::of(4), "BBBBBB"},
        {14, rc::ResourceId::named("APP"), ""},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(res.resources[i].type, rc::ResourceId::of(expected[i].type)) << i;
        EXPECT_EQ(res.resources[i].name, expected[i].name) << i;
        if (!expected[i].data.empty()) {
            EXPECT_EQ(bytes(res.resources[i].data), expected[i].data) << i;
        }
    }
    EXPECT_EQ(res.resources[5].data[6 + 12], 3);

    for (const char* source : {"X ICON \"short.ico\"", "X ICON BEGIN 0, 2, 1 END", "X ICON BEGIN 0, 1, 0 END"}) {
        try {
            rc::compile(source, dir, "test.rc");
            ADD_FAILURE() << source;
        } catch (const rc::Error& e) {
            EXPECT_STREQ(e.what(), "test.rc:1: not an .ico file") << source;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ResourceCompiler, CursorsBecomeImagesWithTheirHotSpotAndAGroup) {
    // A .cur file of one 32 x 32 image, hot spot (5, 7), whose image is a DIB header's first 16
    // bytes (bits per pixel 1 at offset 14) and two more bytes.
    std::string image(18, '\0');
    image[0] = 40;
    image[14] = 1;
    std::string cur("\0\0\2\0\1\0", 6);
    std::string entry(16, '\0');
    entry[0] = entry[1] = 32;
    entry[4] = 5;  // hot spot x
    entry[6] = 7;  // and y
    entry[8] = static_cast<char>(image.size());
    entry[12] = 22;
    cur += entry + image;
    const std::string dir = testing::TempDir() + "rc_cursors_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/one.cur", std::ios::binary) << cur;
    std::ofstream(dir + "/icon.cur", std::ios::binary) << std::string("\0\0\1\0", 4) + cur.substr(4);

    rc::CompiledResources res = rc::compile("20001 CURSOR \"one.cur\"\nGRAB CURSOR \"one.cur\"\n", dir, "test.rc");
    ASSERT_EQ(res.resources.size(), 4u);
    const std::string with_hotspot = std::string("\5\0\7\0", 4) + image;
    const auto group = [&](char id) {
        return std::string("\0\0\2\0\1\0", 6) + std::string("\x20\0\x40\0\1\0\1\0", 8) +
               std::string("\x16\0\0\0", 4) + std::string(1, id) + std::string(1, '\0');
    };
    const struct {
        std::uint16_t type;
        rc::ResourceId name;
        std::string data;
    } expected[] = {
        {1, rc::ResourceId::of(1), with_hotspot},
        {12, rc::ResourceId::of(20001), group(1)},
        {1, rc::ResourceId::of(2), with_hotspot},  // numbered after the cursors before
        {12, rc::ResourceId::named("GRAB"), group(2)},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(res.resources[i].type, rc::ResourceId::of(expected[i].type)) << i;
        EXPECT_EQ(res.resources[i].name, expected[i].name) << i;
        EXPECT_EQ(bytes(res.resources[i].data), expected[i].data) << i;
    }
    for (const char* source : {"X CURSOR \"icon.cur\"", "X CURSOR BEGIN 0, 2, 0 END"}) {
        try {
            rc::compile(source, dir, "test.rc");
            ADD_FAILURE() << source;
        } catch (const rc::Error& e) {
            EXPECT_STREQ(e.what(), "test.rc:1: not a .cur file") << source;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ResourceCompiler, ErrorsNameTheLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"STRINGTABLE BEGIN\n 1, \"open\n END", "test.rc:2: unterminated string"},
        {"STRINGTABLE BEGIN\n 1, \"a\"\n 1, \"b\"\nEND", "test.rc:3: string 1 is defined twice"},
        {"STRINGTABLE BEGIN\n 70000, \"a\"\nEND", "test.rc:2: number 70000 does not fit 16 bits"},
        {"STRINGTABLE BEGIN\n 1, \"\xE4\xB8\xAD\"\nEND", "test.rc:2: a character of this string has no code in code page 1252"},
        {"STRINGTABLE BEGIN\n 1, \"\\q\"\nEND", "test.rc:2: unknown escape \\q"},
        {"STRINGTABLE BEGIN\n 1, \"a\"\n", "test.rc:3: END of the STRINGTABLE expected"},
        {"STRINGTABLE BEGIN\n UNKNOWN, \"a\"\nEND", "test.rc:2: unknown name UNKNOWN where a number is expected"},
        {"\n\nX RCDATA { 1 }\nX RCDATA { 2 }", "test.rc:4: resource X of type 10 is defined twice (first on line 3)"},
        {"X BITMAP \"long.txt\"", "test.rc:1: not a .BMP file"},
        {"X LONGSTRING \"missing.txt\"", "test.rc:1: cannot read the file"},
        {"#include \"x.h\"", "test.rc:1: unknown directive #include"},
        {"/* open comment", "test.rc:1: unterminated comment"},
        {"X", "test.rc:1: resource type expected after the name X"},
    };
    for (const Case& c : cases) {
        std::string error = compile_error(c.source);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "source: " << c.source << "\nerror: " << error;
    }
}

TEST(ResourceCompiler, ScriptsOfSeveralModulesMakeOneSet) {
    rc::CompiledResources all = rc::compile("STRINGTABLE BEGIN\n 1, \"a\"\nEND\nX RCDATA { 1 }", kDataDir, "a.rc");
    rc::merge(all, rc::compile("STRINGTABLE BEGIN\n 2, \"b\"\nEND\nY RCDATA { 2 }", kDataDir, "b.rc"), "b.rc");
    EXPECT_EQ(all.strings.size(), 2u);
    EXPECT_EQ(all.resources.size(), 2u);

    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"STRINGTABLE BEGIN\n 1, \"again\"\nEND", "c.rc: string 1 is defined by an earlier script"},
        {"\nX RCDATA { 3 }", "c.rc:2: resource 10 X is defined by an earlier script"},
    };
    for (const Case& c : cases) {
        rc::CompiledResources copy = all;
        try {
            rc::merge(copy, rc::compile(c.source, kDataDir, "c.rc"), "c.rc");
            ADD_FAILURE() << "merged: " << c.source;
        } catch (const rc::Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(ResourceCompiler, GeneratedSourceEscapesEveryByte) {
    rc::CompiledResources res = compile("STRINGTABLE BEGIN 9, \"a\\\"b\\\\?\\xE9\\0\\x31\" END\n1 RCDATA { \"z\" }");
    std::string cpp = rc::emit_cpp(res, "test.rc");
    // Octal escapes of three digits cannot run into the digit that follows.
    EXPECT_NE(cpp.find("{9, \"a\\042b\\134\\077\\351\\0001\", 8},"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("{nullptr, 10, nullptr, 1, kData0, sizeof kData0},"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("void resources_install()"), std::string::npos);
}

}  // namespace
