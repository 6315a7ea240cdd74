#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "resources/resources.h"

namespace {

std::string load(UINT id, int size = 512) {
    std::string buffer(static_cast<std::size_t>(size), '#');
    int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer.data(), size);
    return buffer.substr(0, static_cast<std::size_t>(n));
}

TEST(ResourceStrings, ProgramStringsAreInstalled) {
    resources_install();
    EXPECT_NE(GetModuleHandleA(nullptr), 0u);
    EXPECT_EQ(load(20001), "Morvanta/QLK");
    EXPECT_EQ(load(20002), "Morvanta / Quorlink");
    EXPECT_EQ(load(20005), "(untitled)");
    EXPECT_EQ(load(20011), "Version 1.0");
    EXPECT_EQ(load(20013), "MVQLK.INI");
    EXPECT_EQ(load(20008), " %@PROG% - Confirmation ");
    EXPECT_EQ(load(22101), "The file '%@FILENAME%' already exists.Do you want to replace it ?");
    resources_install();  // installing again is harmless
    EXPECT_EQ(load(20013), "MVQLK.INI");
}

TEST(ResourceStrings, LoadStringCopiesAtMostSizeMinusOne) {
    const PlatformString strings[] = {{7, "abcdef", 6}, {8, "x\0y", 3}};
    platform_register_strings(strings, 2);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadStringA(0, 7, buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 4), std::string("abc\0", 4));
    EXPECT_EQ(LoadStringA(0, 7, buffer, 7), 6);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(LoadStringA(0, 7, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadStringA(0, 7, buffer, 0), 0);
    EXPECT_EQ(LoadStringA(0, 7, nullptr, 8), 0);
    EXPECT_EQ(LoadStringA(0, 9999, buffer, 8), 0);          // missing
    EXPECT_EQ(LoadStringA(0x1234, 7, buffer, 8), 0);        // another module
    EXPECT_EQ(LoadStringA(0, 8, buffer, 8), 3);             // the length counts, not the terminator
}

TEST(ResourceStrings, FindLoadLockBySizeAndNamespace) {
    const char dialog[] = "dialog bytes";
    const char custom[] = "long text";
    const PlatformResource items[] = {
        {nullptr, 5, nullptr, 20013, dialog, sizeof dialog},
        {"LONGSTRING", 0, nullptr, 1, custom, 9},
        {nullptr, 2, "BTN_NEW", 0, "BM", 2},
    };
    platform_register_resources(items, 3);

    HRSRC found = FindResourceA(0, MAKEINTRESOURCE(20013), RT_DIALOG);
    ASSERT_NE(found, 0u);
    EXPECT_EQ(SizeofResource(0, found), sizeof dialog);
    HGLOBAL loaded = LoadResource(0, found);
    const void* bytes = LockResource(loaded);
    EXPECT_STREQ(static_cast<const char*>(bytes), "dialog bytes");
    EXPECT_FALSE(FreeResource(loaded));

    EXPECT_EQ(FindResourceA(0, MAKEINTRESOURCE(20013), RT_MENU), 0u);      // types are namespaces
    EXPECT_EQ(FindResourceA(0, "#20013", MAKEINTRESOURCE(5)), found);     // "#n" is the number n
    HRSRC text = FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(1), "longstring");
    ASSERT_NE(text, 0u);
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(0, text))), SizeofResource(0, text)),
              "long text");
    EXPECT_NE(FindResourceA(0, "btn_new", RT_BITMAP), 0u);
    EXPECT_EQ(FindResourceA(0, "BTN_OLD", RT_BITMAP), 0u);

    // Registering again replaces the bytes; what was handed out stays readable.
    const PlatformResource replaced[] = {{nullptr, 5, nullptr, 20013, "new", 3}};
    platform_register_resources(replaced, 1);
    EXPECT_EQ(FindResourceA(0, MAKEINTRESOURCE(20013), RT_DIALOG), found);
    EXPECT_EQ(SizeofResource(0, found), 3u);
    EXPECT_STREQ(static_cast<const char*>(bytes), "dialog bytes");
}

}  // namespace
