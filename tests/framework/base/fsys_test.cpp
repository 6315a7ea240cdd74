// File system and file dialogs: copies and their refusals, rename, tree copy, confirmations,
// directories, the last-used directory, the choosers answered by the script, text files.
#include "framework/base/fsys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/support/base_env.h"
#include "platform/comdlg/comdlg.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace fs = std::filesystem;

namespace {

class FsysTest : public BaseEnv {
protected:
    void SetUp() override {
        BaseEnv::SetUp();
        char cwd[PATH_BUF_SIZE];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        start_dir_ = cwd;
        work_ = windows_dir + "/work";
        fs::create_directory(work_);
        ASSERT_EQ(chdir(work_.c_str()), 0);
    }
    void TearDown() override {
        fsys_install_window_services(nullptr);
        filedlg_set_help(0);
        filedlg_set_hook(nullptr);
        platform_user_reset();
        ASSERT_EQ(chdir(start_dir_.c_str()), 0);
        BaseEnv::TearDown();
    }

    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string cwd() {
        char buf[PATH_BUF_SIZE];
        return getcwd(buf, sizeof buf) ? buf : "";
    }
    // The text of the boxes logged so far.
    std::string boxes() const {
        std::string all;
        for (const auto& line : log())
            if (line.rfind("box ", 0) == 0) all += line + "\n";
        return all;
    }

    std::string start_dir_;
    std::string work_;
};

TEST_F(FsysTest, CopyAndAppendWholeFiles) {
    std::string big(70000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 300);
    put(work_ + "/big", big);
    put(work_ + "/empty", "");
    put(work_ + "/target", "old contents");
    EXPECT_EQ(file_copy((work_ + "/copy").c_str(), (work_ + "/big").c_str()), 1);
    EXPECT_EQ(get(work_ + "/copy"), big);  // more than two pieces
    EXPECT_EQ(file_copy((work_ + "/target").c_str(), (work_ + "/empty").c_str()), 1);
    EXPECT_TRUE(fs::exists(work_ + "/target"));
    EXPECT_EQ(get(work_ + "/target"), "");

    put(work_ + "/head", "head:");
    EXPECT_EQ(file_append((work_ + "/head").c_str(), (work_ + "/big").c_str()), 1);
    EXPECT_EQ(get(work_ + "/head"), "head:" + big);
    EXPECT_EQ(boxes(), "");
}

TEST_F(FsysTest, CopyAndAppendOntoTheSameFileAreRefused) {
    put(work_ + "/data", "precious");
    fs::create_symlink(work_ + "/data", work_ + "/alias");
    fs::create_hard_link(work_ + "/data", work_ + "/twin");
    const std::string others[] = {work_ + "/data", work_ + "/./data", work_ + "/alias", work_ + "/twin", "data"};
    for (const auto& other : others) {
        script("answer ok\nanswer ok\n");
        EXPECT_EQ(file_copy(other.c_str(), (work_ + "/data").c_str()), 0) << other;
        EXPECT_EQ(file_append(other.c_str(), (work_ + "/data").c_str()), 0) << other;
        EXPECT_EQ(get(work_ + "/data"), "precious") << other;
        EXPECT_NE(boxes().find("Can't open the file '"), std::string::npos) << other;
    }
}

TEST_F(FsysTest, CopyFailuresLeaveTheFilesAlone) {
    put(work_ + "/source", "keep me");
    script("answer ok\nanswer ok\nanswer ok\n");
    // Missing source: nothing is created.
    EXPECT_EQ(file_copy((work_ + "/dest").c_str(), (work_ + "/missing").c_str()), 0);
    EXPECT_FALSE(fs::exists(work_ + "/dest"));
    // A destination that cannot be opened: the source is untouched.
    EXPECT_EQ(file_copy((work_ + "/no/such/dir/dest").c_str(), (work_ + "/source").c_str()), 0);
    EXPECT_EQ(get(work_ + "/source"), "keep me");
    // Appending needs an existing destination.
    EXPECT_EQ(file_append((work_ + "/dest").c_str(), (work_ + "/source").c_str()), 0);
    EXPECT_FALSE(fs::exists(work_ + "/dest"));
    const std::string b = boxes();
    EXPECT_NE(b.find("Can't open the file '" + work_ + "/missing'"), std::string::npos) << b;
    EXPECT_NE(b.find("Can't open the file '" + work_ + "/no/such/dir/dest'"), std::string::npos) << b;
    EXPECT_NE(b.find("Can't open the file '" + work_ + "/dest'"), std::string::npos) << b;
}

TEST_F(FsysTest, RenameReplacesTheTargetAndKeepsItOnFailure) {
    put(work_ + "/old", "new data");
    put(work_ + "/target", "target data");
    EXPECT_EQ(file_rename((work_ + "/missing").c_str(), (work_ + "/target").c_str()), 0);
    EXPECT_EQ(get(work_ + "/target"), "target data");
    EXPECT_EQ(file_rename((work_ + "/old").c_str(), (work_ + "/target").c_str()), 1);
    EXPECT_EQ(get(work_ + "/target"), "new data");
    EXPECT_FALSE(fs::exists(work_ + "/old"));
}

TEST_F(FsysTest, TreeCopy) {
    const std::string src = work_ + "/src";
    fs::create_directories(src + "/sub/deeper");
    put(src + "/a.txt", "a");
    put(src + "/sub/b.txt", "b");
    put(src + "/sub/deeper/c.txt", "c");
    fs::create_directory_symlink(src, src + "/sub/loop");  // would recurse without end
    const std::string dst = work_ + "/dst";
    EXPECT_EQ(dir_copy_tree((dst + "/").c_str(), (src + "/").c_str()), 3);
    EXPECT_EQ(get(dst + "/a.txt"), "a");
    EXPECT_EQ(get(dst + "/sub/b.txt"), "b");
    EXPECT_EQ(get(dst + "/sub/deeper/c.txt"), "c");
    EXPECT_FALSE(fs::exists(dst + "/sub/loop"));
    // Copying again over the existing tree is fine.
    EXPECT_EQ(dir_copy_tree(dst.c_str(), src.c_str()), 3);

    // Into itself: refused before anything is created.
    EXPECT_EQ(dir_copy_tree((src + "/sub/inner").c_str(), src.c_str()), 0);
    EXPECT_FALSE(fs::exists(src + "/sub/inner"));
    EXPECT_EQ(dir_copy_tree(src.c_str(), src.c_str()), 0);
    EXPECT_EQ(dir_copy_tree("src/sub", (src + "/").c_str()), 0);  // relative spelling
    EXPECT_EQ(dir_copy_tree((work_ + "/x").c_str(), (work_ + "/nothing").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(work_ + "/x"));  // the destination is made first
    // A sibling whose name only begins like the source is not inside it.
    EXPECT_EQ(dir_copy_tree((src + "2").c_str(), src.c_str()), 3);
}

TEST_F(FsysTest, ConfirmOverwriteAndDelete) {
    char name[PATH_BUF_SIZE] = "out.txt";
    EXPECT_EQ(file_confirm_overwrite(0, name), 1);  // missing: no question
    EXPECT_EQ(boxes(), "");
    put(work_ + "/out.txt", "x");
    script("answer no\nanswer yes\n");
    std::strcpy(name, "out.txt");
    EXPECT_EQ(file_confirm_overwrite(0, name), 0);
    EXPECT_STREQ(name, (work_ + "/out.txt").c_str());  // rewritten to the full path
    EXPECT_EQ(file_confirm_overwrite(0, name), 1);
    EXPECT_NE(boxes().find("The file '" + work_ + "/out.txt' already exists.Do you want to replace it ? | no"),
              std::string::npos)
        << boxes();
    EXPECT_TRUE(fs::exists(work_ + "/out.txt"));  // asking leaves the file alone

    script("answer no\nanswer yes\n");
    file_delete(0, name, 1);
    EXPECT_TRUE(fs::exists(name));
    file_delete(0, name, 1);
    EXPECT_FALSE(fs::exists(name));
    EXPECT_NE(boxes().find("Do you really want to delete the file '" + work_ + "/out.txt' ?"), std::string::npos);
}

TEST_F(FsysTest, EnsureDirectory) {
    char dir[PATH_BUF_SIZE];
    // An existing directory becomes current, without a box.
    std::strcpy(dir, windows_dir.c_str());
    EXPECT_EQ(dir_ensure(0, dir, 1), 1);
    EXPECT_EQ(cwd(), windows_dir);
    ASSERT_EQ(chdir(work_.c_str()), 0);

    // A file of that name: the error, no question.
    put(work_ + "/plain", "");
    script("answer ok\n");
    std::strcpy(dir, "plain");
    EXPECT_EQ(dir_ensure(0, dir, 1), 0);
    EXPECT_NE(boxes().find("Invalid directory name 'plain'"), std::string::npos) << boxes();
    EXPECT_EQ(boxes().find("doesn't exist"), std::string::npos);

    // A missing one is created after Yes (a trailing "/" is fine), and not after No.
    script("answer no\nanswer yes\n");
    std::strcpy(dir, "made/");
    EXPECT_EQ(dir_ensure(0, dir, 1), 0);
    EXPECT_FALSE(fs::exists(work_ + "/made"));
    std::strcpy(dir, "made/");
    EXPECT_EQ(dir_ensure(0, dir, 1), 1);
    EXPECT_EQ(cwd(), work_ + "/made");
    EXPECT_NE(boxes().find("The directory 'made/' doesn't exist.Do you want to create it ? | yes"), std::string::npos)
        << boxes();
    EXPECT_EQ(boxes().find("Invalid"), std::string::npos) << boxes();
    // Without asking it is created at once.
    std::strcpy(dir, (work_ + "/quiet").c_str());
    EXPECT_EQ(dir_ensure(0, dir, 0), 1);
    EXPECT_EQ(cwd(), work_ + "/quiet");
}

TEST_F(FsysTest, LastUsedDirectory) {
    fs::create_directories(work_ + "/Models/Sub");
    settings_save_dir((work_ + "/Models/Sub/model.pdm").c_str(), "LastDir");
    settings_save_dir("/model.pdm", "RootDir");
    settings_save_dir((work_ + "/x.pdm").c_str(), "");  // no key: nothing
    const std::string ini = read_file("MVQLK.INI");
    EXPECT_NE(ini.find("LastDir=" + work_ + "/Models/Sub/\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("RootDir=/\r\n"), std::string::npos) << ini;
    settings_restore_dir("LastDir");
    EXPECT_EQ(cwd(), work_ + "/Models/Sub");  // case kept
    settings_restore_dir("Missing");
    EXPECT_EQ(cwd(), work_ + "/Models/Sub");
}

TEST_F(FsysTest, TemporaryName) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", work_.c_str(), 1);
    char name[PATH_BUF_SIZE];
    EXPECT_EQ(file_temp_name(name, "pdm"), 1);
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(std::string(name).rfind(work_ + "/pdm", 0), 0u) << name;
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(fs::file_size(name), 0u);
    EXPECT_EQ(file_temp_name(nullptr, "x"), 0);
    EXPECT_EQ(file_temp_name(name, nullptr), 0);
}

// The name proposed to the dialog, seen by a replacement hook at its opening.
std::string g_proposed;
UINT_PTR recording_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        char text[PATH_BUF_SIZE] = {};
        GetDlgItemTextA(dialog, edt1, text, sizeof text);
        g_proposed = text;
    }
    return filedlg_hook(dialog, message, wparam, lparam);
}

TEST_F(FsysTest, FileChooserAnsweredByTheScript) {
    fs::create_directory(work_ + "/models");
    const char* filter = "Models (*.pdm)|*.pdm|All files (*.*)|*.*|";
    char path[PATH_BUF_SIZE];
    std::strcpy(path, (work_ + "/models/my file,new.pdm").c_str());
    filedlg_set_hook(recording_hook);
    script(("choose-file " + work_ + "/models/chosen.pdm\nchoose-file\n").c_str());
    EXPECT_EQ(filedlg_open(0, 0, filter, path), 1);
    EXPECT_STREQ(path, (work_ + "/models/chosen.pdm").c_str());
    EXPECT_EQ(g_proposed, "my file,new.pdm");  // blanks and commas are kept
    EXPECT_EQ(cwd(), work_ + "/models");       // the proposed name's directory
    // Cancel empties the path; the replacement hook was for one dialog only.
    g_proposed = "unused";
    EXPECT_EQ(filedlg_open(0, 0, filter, path), 0);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(g_proposed, "unused");
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[0], "file Choose a file | " + work_ + "/models/chosen.pdm");
    EXPECT_EQ(log()[1], "file Choose a file | cancel");
    EXPECT_EQ(filedlg_open(0, 0, "", path), 0);
    EXPECT_EQ(filedlg_open(0, 0, filter, nullptr), 0);
}

TEST_F(FsysTest, TypedNameGetsTheSelectedTypesExtension) {
    const char* filter = "Models (*.pdm)|*.pdm|Lists (*.lst)|*.lst|All files (*.*)|*.*|";
    char path[PATH_BUF_SIZE] = "";
    script("set 1152 report\nclick 1\n");
    EXPECT_EQ(filedlg_open(0, 0, filter, path), 1);
    EXPECT_STREQ(path, (work_ + "/report.pdm").c_str());
    script("select 1136 Lists (*.lst)\nset 1152 report.txt\nclick 1\n");
    EXPECT_EQ(filedlg_open(0, 0, filter, path), 1);
    EXPECT_STREQ(path, (work_ + "/report.txt").c_str());  // an extension of its own is kept
    // With "*.*" the name becomes a pattern: the dialog lists and stays open.
    script("select 1136 All files (*.*)\nset 1152 report\nclick 1\nchoose-file\n");
    path[0] = '\0';
    EXPECT_EQ(filedlg_open(0, 0, filter, path), 0);
    // The name of a directory is entered, not turned into a file name of the selected type.
    fs::create_directory(work_ + "/models");
    script("set 1152 models\nclick 1\nchoose-file\n");
    EXPECT_EQ(filedlg_open(0, 0, filter, path), 0);
    EXPECT_EQ(cwd(), work_ + "/models");

    struct Case {
        const char* text;
        const char* ext;
    } const cases[] = {{"Text (*.txt)", "txt"}, {"*.pdm", "pdm"}, {"*.*", "*"},
                       {"Models (*.pdm;*.exa)", "pdm"}, {"Data (*.dbfx)", "dbf"}, {"()", ""}};
    for (const auto& c : cases) {
        char ext[8];
        EXPECT_EQ(filedlg_type_extension(c.text, ext), c.ext[0] ? 1 : 0) << c.text;
        EXPECT_STREQ(ext, c.ext) << c.text;
    }
}

int g_help_context = -1;
int g_hooks_installed = 0;
int g_hooks_removed = 0;

TEST_F(FsysTest, HelpButtonOpensTheOneShotContext) {
    WindowServices services{};
    services.show_help = [](HWND, int context) {
        g_help_context = context;
        return 1;
    };
    services.dialog_hook_install = [] { return ++g_hooks_installed; };
    services.dialog_hook_remove = [] { return ++g_hooks_removed; };
    fsys_install_window_services(&services);
    char path[PATH_BUF_SIZE] = "";
    filedlg_set_help(4711);
    script("click 1038\nchoose-file\n");  // the Help button, then Cancel
    EXPECT_EQ(filedlg_open(0, 0, "*.*|*.*|", path), 0);
    EXPECT_EQ(g_help_context, 4711);
    EXPECT_EQ(g_hooks_installed, 1);
    EXPECT_EQ(g_hooks_removed, 1);
    // The context was for one dialog: the next one runs without the message hook.
    script("choose-file\n");
    dirdlg_choose(0, 0, path);
    EXPECT_EQ(g_hooks_installed, 1);
}

TEST_F(FsysTest, DirectoryChooser) {
    const std::string chosen = work_ + "/Output Dir";
    fs::create_directory(chosen);
    char dir[PATH_BUF_SIZE];
    std::strcpy(dir, (work_ + "/").c_str());
    script(("choose-file " + chosen + "\nchoose-file\n").c_str());
    EXPECT_EQ(dirdlg_choose(0, 0, dir), 1);
    EXPECT_STREQ(dir, chosen.c_str());  // as the file system spells it
    EXPECT_EQ(cwd(), chosen);
    EXPECT_EQ(dirdlg_choose(0, 0, dir), 0);
    EXPECT_STREQ(dir, "");
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[0], "file Choose a directory | " + chosen);
    EXPECT_EQ(log()[1], "file Choose a directory | cancel");
}

TEST_F(FsysTest, TextSaveAndLoad) {
    const char* text = "line one\r\nline two\r\n";
    char name[PATH_BUF_SIZE] = "notes.txt";
    EXPECT_EQ(text_save_file(0, text, name), 1);
    EXPECT_STREQ(name, (work_ + "/notes.txt").c_str());
    EXPECT_EQ(get(name), "line one\r\nline two\r\n");

    char* loaded = text_load_file(0, name);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded, "line one\r\nline two");
    const HGLOBAL h = GlobalHandle(loaded);
    GlobalUnlock(h);
    gmem_free(h);

    // Without a name the chooser asks; an existing file is replaced only after Yes.
    script(("choose-file " + work_ + "/notes.txt\nanswer no\n").c_str());
    EXPECT_EQ(text_save_file(0, "other", nullptr), 0);
    EXPECT_EQ(get(work_ + "/notes.txt"), "line one\r\nline two\r\n");
    EXPECT_EQ(log()[0], "file Choose the name of the file to be saved | " + work_ + "/notes.txt");
    script("choose-file\n");
    EXPECT_EQ(text_load_file(0, nullptr), nullptr);
}

}  // namespace
