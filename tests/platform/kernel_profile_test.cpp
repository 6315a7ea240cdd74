#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("profile_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        platform_set_windows_directory(dir_.c_str());
    }
    void TearDown() override {
        platform_set_windows_directory(nullptr);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// A settings file as users and other programs leave them: LF and CR LF lines, comments, blanks,
// a quoted value, keys in other cases.
constexpr const char* kSample =
    "; settings\r\n"
    "[Morvanta/QLK]\r\n"
    "ShowStatBar = yes \r\n"
    "HelpFile=MORVANTA.HLP\n"
    ";Hidden=1\n"
    "Quoted=\"  a b  \"\r\n"
    "Number=-42abc\r\n"
    "Empty=\r\n"
    "\r\n"
    "[intl]\n"
    "sDate=.\n";

TEST_F(ProfileTest, ReadingFollowsTheProfileRules) {
    fs::create_directories(dir_);
    write_bytes(dir_ / "MVQLK.INI", kSample);

    struct Case {
        const char* section;
        const char* key;
        const char* def;
        DWORD size;
        std::string expected;  // buffer contents up to the answer's terminator(s)
        DWORD answer;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"Morvanta/QLK", "ShowStatBar", "no", 64, "yes", 3},            // trimmed value
        {"MORVANTA/qlk", "showstatbar", "no", 64, "yes", 3},            // names ignore case
        {"Morvanta/QLK", "HelpFile", nullptr, 64, "MORVANTA.HLP", 12},  // LF-only line
        {"Morvanta/QLK", "HelpFile", nullptr, 5, "MORV", 4},            // cut to size - 1
        {"Morvanta/QLK", "Hidden", "dflt  ", 64, "dflt", 4},            // comment; default trimmed
        {"Morvanta/QLK", "Quoted", nullptr, 64, "  a b  ", 7},          // quotes removed
        {"Morvanta/QLK", "Empty", "x", 64, "", 0},                      // present but empty
        {"Morvanta/QLK", "Missing", nullptr, 64, "", 0},
        {"Nowhere", "HelpFile", "d", 64, "d", 1},
        {"intl", "sDate", "/", 64, ".", 1},
        {nullptr, nullptr, nullptr, 64, "Morvanta/QLK\0intl\0\0"s, 18},  // section list
        {nullptr, nullptr, nullptr, 10, "Morvanta\0\0"s, 8},             // list cut: size - 2
        {"Morvanta/QLK", nullptr, nullptr, 64, "ShowStatBar\0HelpFile\0Quoted\0Number\0Empty\0\0"s, 41},
        {"Morvanta/QLK", nullptr, nullptr, 14, "ShowStatBar\0\0"s, 12},
        {"Nowhere", nullptr, nullptr, 64, "\0\0"s, 0},                   // empty list
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        DWORD answer = GetPrivateProfileStringA(c.section, c.key, c.def, buffer, c.size, "MVQLK.INI");
        SCOPED_TRACE(std::string(c.section ? c.section : "(null)") + " / " + (c.key ? c.key : "(null)") +
                     " size " + std::to_string(c.size));
        EXPECT_EQ(answer, c.answer);
        std::size_t shown = c.key && c.section ? c.expected.size() + 1 : c.expected.size();
        EXPECT_EQ(std::string(buffer, shown), c.key && c.section ? c.expected + '\0' : c.expected);
    }

    EXPECT_EQ(GetPrivateProfileIntA("Morvanta/QLK", "Number", 7, "MVQLK.INI"), static_cast<UINT>(-42));
    EXPECT_EQ(GetPrivateProfileIntA("Morvanta/QLK", "Missing", 7, "MVQLK.INI"), 7u);
    EXPECT_EQ(GetPrivateProfileIntA("Morvanta/QLK", "Empty", 7, "MVQLK.INI"), 7u);
    EXPECT_EQ(GetPrivateProfileIntA("Morvanta/QLK", "HelpFile", 7, "MVQLK.INI"), 0u);

    char section[64];
    DWORD n = GetPrivateProfileSectionA("intl", section, sizeof section, "MVQLK.INI");
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(std::string(section, n + 1), std::string("sDate=.\0\0", 9));

    // A missing file reads as an empty one; a path name is used as it stands.
    char value[16];
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "none", value, sizeof value, "NOFILE.INI"), 4u);
    EXPECT_STREQ(value, "none");
    std::string full = (dir_ / "MVQLK.INI").string();
    EXPECT_EQ(GetPrivateProfileStringA("intl", "sDate", "", value, sizeof value, full.c_str()), 1u);
}

TEST_F(ProfileTest, WritingKeepsTheRestOfTheFile) {
    fs::create_directories(dir_);
    write_bytes(dir_ / "MVQLK.INI", kSample);

    EXPECT_TRUE(WritePrivateProfileStringA("morvanta/qlk", "SHOWSTATBAR", "no", "MVQLK.INI"));  // replaced
    EXPECT_TRUE(WritePrivateProfileStringA("Morvanta/QLK", "DlgSortName", "yes", "MVQLK.INI"));  // added
    EXPECT_TRUE(WritePrivateProfileStringA("Morvanta/QLK", "HelpFile", nullptr, "MVQLK.INI"));   // deleted
    EXPECT_TRUE(WritePrivateProfileStringA("intl", nullptr, nullptr, "MVQLK.INI"));              // section gone
    EXPECT_TRUE(WritePrivateProfileStringA("PB", "Owner", "dbo", "MVQLK.INI"));                  // new section
    EXPECT_TRUE(WritePrivateProfileStringA("Nowhere", "Key", nullptr, "MVQLK.INI"));             // nothing to do

    EXPECT_EQ(read_bytes(dir_ / "MVQLK.INI"),
              "; settings\r\n"
              "[Morvanta/QLK]\r\n"
              "ShowStatBar=no\r\n"
              ";Hidden=1\r\n"
              "Quoted=\"  a b  \"\r\n"
              "Number=-42abc\r\n"
              "Empty=\r\n"
              "DlgSortName=yes\r\n"
              "\r\n"
              "[PB]\r\n"
              "Owner=dbo\r\n");
}

TEST_F(ProfileTest, WinIniAndTheWindowsDirectory) {
    EXPECT_FALSE(fs::exists(dir_));
    EXPECT_TRUE(WriteProfileStringA("intl", "iTime", "0"));  // the directory is made on writing
    EXPECT_EQ(read_bytes(dir_ / "WIN.INI"), "[intl]\r\niTime=0\r\n");
    EXPECT_EQ(GetProfileIntA("intl", "iTime", 1), 0u);
    char value[8];
    EXPECT_EQ(GetProfileStringA("intl", "sTime", ":", value, sizeof value), 1u);

    char dir[1024];
    UINT n = GetWindowsDirectoryA(dir, sizeof dir);
    EXPECT_EQ(std::string(dir, n), dir_.string());
    EXPECT_EQ(GetWindowsDirectoryA(dir, 3), dir_.string().size() + 1);

    // A path too long for a path buffer is refused, not cut.
    std::string longname(1100, 'x');
    EXPECT_FALSE(WritePrivateProfileStringA("a", "b", "c", longname.c_str()));
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "d", value, sizeof value, longname.c_str()), 1u);
}

// A line break in a section, key or value would add lines to the file of its own (a display name
// "x\r\nProgram=evil" would plant a key): such writes are refused and the file stays as it was.
// The file is replaced whole, so nothing is left beside it.
TEST_F(ProfileTest, LineBreaksAreRefusedAndTheFileIsReplacedWhole) {
    fs::create_directories(dir_);
    write_bytes(dir_ / "MVQLK.INI", kSample);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"Morvanta/QLK", "Name", "x\r\nPgmName=evil.exe"},
        {"Morvanta/QLK", "Name", "x\nPgmName=evil.exe"},
        {"Morvanta/QLK", "Na\rme", "x"},
        {"Morvanta/QLK]\n[PB", "Owner", "x"},
        {"Morvanta/QLK", "Na\nme", nullptr},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, "MVQLK.INI")) << c.key;
        EXPECT_EQ(read_bytes(dir_ / "MVQLK.INI"), kSample) << c.key;
    }
    EXPECT_TRUE(WritePrivateProfileStringA("Morvanta/QLK", "Name", "x\ty", "MVQLK.INI"));  // a tab is fine
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

// Names with edge blanks or tabs are trimmed as names read from the file are: whichever spelling
// wrote a value reads it back, and a second write replaces the first instead of adding a section
// or a line beside it.
TEST_F(ProfileTest, NamesWithEdgeBlanksReadBackAndAreReplaced) {
    const struct {
        const char* written_section;
        const char* written_key;
        const char* read_section;  // another spelling of the same names
        const char* read_key;
        const char* file;          // the file after both writes
    } cases[] = {
        {"Listing ", "Key", "Listing", "Key", "[Listing]\r\nKey=2\r\n"},
        {"Listing", " Key", "listing", "KEY ", "[Listing]\r\nKey=2\r\n"},
        {"a\t", "b", " A", "b", "[a]\r\nb=2\r\n"},
        {"\tSect \t", "\tk\t", "SECT", "K", "[Sect]\r\nk=2\r\n"},
        {"two words ", " key name", "Two Words", "Key Name", "[two words]\r\nkey name=2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.written_section + "] " + c.written_key);
        fs::remove_all(dir_);
        ASSERT_TRUE(WritePrivateProfileStringA(c.written_section, c.written_key, "1", "MVQLK.INI"));
        char value[16];
        EXPECT_EQ(GetPrivateProfileStringA(c.read_section, c.read_key, "none", value, sizeof value, "MVQLK.INI"), 1u);
        EXPECT_STREQ(value, "1");
        EXPECT_EQ(GetPrivateProfileStringA(c.written_section, c.written_key, "none", value, sizeof value, "MVQLK.INI"), 1u);
        ASSERT_TRUE(WritePrivateProfileStringA(c.read_section, c.read_key, "2", "MVQLK.INI"));
        EXPECT_EQ(read_bytes(dir_ / "MVQLK.INI"), c.file);
        ASSERT_TRUE(WritePrivateProfileStringA(c.written_section, c.written_key, nullptr, "MVQLK.INI"));  // deleted
        EXPECT_EQ(GetPrivateProfileStringA(c.read_section, c.read_key, "none", value, sizeof value, "MVQLK.INI"), 4u);
    }
}

}  // namespace
