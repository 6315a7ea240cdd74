// File names at the file system's boundary: ANSI (CP1252) names in memory, UTF-8 names on disk.
// One table of names is created, listed (the layer's listing, LB_DIR and the file chooser) and
// reopened through the layer; the disk is looked at with the standard library, which sees the
// bytes as they are.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/comdlg/comdlg.h"
#include "platform/kernel/filename.h"
#include "platform/kernel/process.h"
#include "platform/kernel/profile.h"
#include "user_fixture.h"

namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* on_disk;  // the bytes of the name on disk
    const char* in_ansi;  // the name as the program holds it
    bool opens;           // false: CP1252 cannot hold it; it shows '?' and is refused
};

constexpr NameCase kNames[] = {
    {"plain.txt", "plain.txt", true},
    {"mod\xC3\xA8le.cif", "mod\xE8le.cif", true},      // e grave, 0xE8
    {"caf\xC3\xA9.pdm", "caf\xE9.pdm", true},          // e acute, 0xE9
    {"\xE2\x82\xAC" "uro.txt", "\x80uro.txt", true},   // the euro sign, one of CP1252's 0x80-0x9F
    {"\xCE\xA9mega.pdm", "?mega.pdm", false},          // Greek Omega: not in CP1252
    {"raw\xE8.txt", "raw?.txt", false},                // not UTF-8 at all (another program's name)
};

class FileNames : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        dir_ = fs::path(::testing::TempDir()) / ("filenames_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        UserTest::TearDown();
    }
    // The ANSI path of a name in the test's directory (the directory itself is ASCII).
    std::string ansi(const char* name) const { return dir_.string() + "/" + name; }
    std::set<std::string> on_disk() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
    fs::path dir_;
};

// Names the program makes land on disk in UTF-8 and are found again by the same ANSI name.
TEST_F(FileNames, CreatedInAnsiStoredInUtf8AndReopened) {
    std::set<std::string> expected;
    for (const NameCase& c : kNames) {
        if (!c.opens) continue;
        SCOPED_TRACE(c.on_disk);
        const int fd = platform_file_open(ansi(c.in_ansi).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, c.on_disk, 3), 3);
        ::close(fd);
        expected.insert(c.on_disk);

        struct stat st;
        EXPECT_EQ(platform_file_stat(ansi(c.in_ansi).c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 3);
        std::FILE* f = platform_file_fopen(ansi(c.in_ansi).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char head[4] = {};
        EXPECT_EQ(std::fread(head, 1, 3, f), 3u);
        std::fclose(f);
        EXPECT_EQ(std::string(head), std::string(c.on_disk, 3));
    }
    EXPECT_EQ(on_disk(), expected);

    // Renamed and removed under ANSI names too.
    EXPECT_EQ(platform_file_rename(ansi("mod\xE8le.cif").c_str(), ansi("mod\xE8le2.cif").c_str()), 0);
    EXPECT_TRUE(fs::exists(dir_ / "mod\xC3\xA8le2.cif"));
    EXPECT_EQ(platform_file_remove(ansi("mod\xE8le2.cif").c_str()), 0);
    EXPECT_FALSE(fs::exists(dir_ / "mod\xC3\xA8le2.cif"));
    EXPECT_EQ(platform_dir_make(ansi("r\xE9pertoire").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "r\xC3\xA9pertoire"));
}

// Names other programs made are listed in ANSI by every listing of the layer; one that CP1252
// cannot hold shows '?' and is refused when opened, never taken for another file.
TEST_F(FileNames, ListedInAnsiAndRefusedWhenCp1252CannotHoldThem) {
    for (const NameCase& c : kNames) std::ofstream(dir_ / c.on_disk) << "x";
    std::vector<std::string> expected;
    for (const NameCase& c : kNames) expected.push_back(c.in_ansi);
    std::sort(expected.begin(), expected.end());

    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(platform_dir_list(dir_.string().c_str(), entries));
    std::vector<std::string> listed;
    for (const DirectoryEntry& e : entries) listed.push_back(e.name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);

    // A list box's LB_DIR, as the directory lists of the dialogs fill it.
    const HWND list = CreateWindowExA(0, "ListBox", "", WS_POPUP | LBS_SORT, 0, 0, 100, 100, 0, 0, 0, nullptr);
    const std::string pattern = ansi("*.*");
    ASSERT_NE(SendMessageA(list, LB_DIR, 0, reinterpret_cast<LPARAM>(pattern.c_str())), LB_ERR);
    listed.clear();
    char text[256];
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        listed.push_back(text);
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    DestroyWindow(list);

    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.in_ansi);
        struct stat st;
        EXPECT_EQ(platform_file_stat(ansi(c.in_ansi).c_str(), &st) == 0, c.opens);
        const int fd = platform_file_open(ansi(c.in_ansi).c_str(), O_RDONLY);
        const int error = errno;
        EXPECT_EQ(fd >= 0, c.opens);
        if (fd >= 0) {
            ::close(fd);
        } else {
            EXPECT_EQ(error, EINVAL);
        }
    }
}

// The file chooser lists the UTF-8 names in ANSI and answers the chosen one in ANSI.
TEST_F(FileNames, FileChooserListsAndAnswersAnsiNames) {
    std::ofstream(dir_ / "caf\xC3\xA9.pdm") << "x";
    std::ofstream(dir_ / "plain.pdm") << "x";
    fs::create_directories(dir_ / "mod\xC3\xA8les");
    static std::vector<std::string> files, dirs;
    files.clear();
    dirs.clear();
    const auto hook = [](HWND dlg, UINT m, WPARAM, LPARAM) -> UINT_PTR {
        if (m != WM_INITDIALOG) return 0;
        char text[256];
        for (auto [id, out] : {std::pair{lst1, &files}, std::pair{lst2, &dirs}})
            for (LRESULT i = 0; i < SendDlgItemMessageA(dlg, id, LB_GETCOUNT, 0, 0); ++i) {
                SendDlgItemMessageA(dlg, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                out->push_back(text);
            }
        return 0;
    };
    char file[1024] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "Models (*.pdm)\0*.pdm\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Open";
    const std::string initial = dir_.string();
    ofn.lpstrInitialDir = initial.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
    ofn.lpfnHook = hook;
    script_load_text("choose-file caf\xE9.pdm\n");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file), ansi("caf\xE9.pdm"));
    EXPECT_EQ(files, (std::vector<std::string>{"caf\xE9.pdm", "plain.pdm"}));
    EXPECT_EQ(dirs, (std::vector<std::string>{"[..]", "[mod\xE8les]"}));
}

// Names handed on: a started program gets its words in UTF-8, and a path of the environment (the
// Windows directory of MVQLK_HOME) is taken in ANSI and reaches its UTF-8 directory again.
TEST_F(FileNames, StartedProgramsAndEnvironmentPathsSpeakUtf8) {
    const std::string target = ansi("caf\xE9 cr\xE8me.txt");
    const char* args[] = {target.c_str(), nullptr};
    std::vector<std::string> received;
    platform_set_start_seam([&](DWORD, const std::vector<std::string>& argv) { received = argv; });
    DWORD process = 0;
    ASSERT_EQ(platform_spawn("touch", args, &process), 0);
    platform_set_start_seam({});
    EXPECT_EQ(received, (std::vector<std::string>{"touch", (dir_ / "caf\xC3\xA9 cr\xC3\xA8me.txt").string()}));
    for (int i = 0; i < 200 && platform_process_running(process); ++i) ::usleep(10000);
    DWORD code = 99;
    EXPECT_TRUE(platform_process_exit_code(process, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(on_disk(), (std::set<std::string>{"caf\xC3\xA9 cr\xC3\xA8me.txt"}));

    const fs::path home = dir_ / "r\xC3\xA9glages";
    ASSERT_EQ(::setenv("MVQLK_HOME", home.c_str(), 1), 0);
    EXPECT_EQ(platform_windows_directory(), ansi("r\xE9glages"));
    EXPECT_TRUE(WritePrivateProfileStringA("Files", "Last", "mod\xE8le.cif", "MVQLK.INI"));
    ::unsetenv("MVQLK_HOME");
    EXPECT_TRUE(fs::exists(home / "MVQLK.INI"));
}

}  // namespace
