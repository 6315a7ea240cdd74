// Build switches and the Windows version classes.
#include "framework/base/build.h"

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"

namespace {

TEST(BuildSwitches, FixedAnswers) {
    EXPECT_EQ(build_english_texts(), 1);
    EXPECT_EQ(build_marks_deletions(), 0);
    EXPECT_EQ(build_diagram_windows(), 1);
    EXPECT_EQ(build_graphic_synonyms(), 1);
    EXPECT_EQ(build_confirm_delete_option(), 1);
    EXPECT_EQ(build_display_options_dialog(), 1);
    EXPECT_STREQ(build_exa_file_filter(), "Extended attributes (*.exa)|*.exa|All (*.*)|*.*|");
}

class WinVersion : public ::testing::Test {
protected:
    void SetUp() override { saved_ = GetVersion(); }
    void TearDown() override { platform_set_version(saved_); }
    DWORD saved_ = 0;
};

TEST_F(WinVersion, MajorMinorAndClass) {
    const struct {
        DWORD version;
        int major, minor, cls;
    } cases[] = {
        {0x00005F03u, 4, 0, 2},            // 3.95 counts as 4.0
        {0x0000FF03u, 4, 0, 2},            // anything from 3.95 up
        {0x00005E03u, 3, 94, 2},
        {0x00000A03u, 3, 10, 2},           // 3.10
        {0x00000004u, 4, 0, 2},
        {0x00010A03u, 3, 10, 3},           // high word 1
        {0x80000004u, 4, 0, 1},            // high word 0x8000
        {(1057u << 16) | 0x0004u, 4, 0, 1},  // a build number
    };
    for (const auto& c : cases) {
        platform_set_version(c.version);
        int major = -1, minor = -1;
        EXPECT_EQ(winver_query(&major, &minor), c.cls) << std::hex << c.version;
        EXPECT_EQ(major, c.major) << std::hex << c.version;
        EXPECT_EQ(minor, c.minor) << std::hex << c.version;
        EXPECT_EQ(winver_query(nullptr, nullptr), c.cls);
        EXPECT_EQ(winver_major(), c.major);
        EXPECT_EQ(winver_minor(), c.minor);
        EXPECT_EQ(winver_is_class1(), c.cls == 1);
        EXPECT_EQ(winver_is_class2(), c.cls == 2);
        EXPECT_EQ(winver_is_class3(), c.cls == 3);
    }
}

}  // namespace
