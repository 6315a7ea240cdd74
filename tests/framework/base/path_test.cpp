// Paths and file names: splitting, joining, extensions, the file-name check and the 1024 limit.
#include "framework/base/path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "framework/base/support/base_env.h"
#include "framework/base/tmpl.h"
#include "platform/script/script.h"
#include "resources/resources.h"

namespace {

// Runs each test with the temporary Windows directory made current.
class PathTest : public BaseEnv {
protected:
    void SetUp() override {
        BaseEnv::SetUp();
        char old[PATH_BUF_SIZE];
        ASSERT_NE(getcwd(old, sizeof old), nullptr);
        old_dir_ = old;
        ASSERT_EQ(chdir(windows_dir.c_str()), 0);
        char cwd[PATH_BUF_SIZE];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        dir_ = cwd;
    }
    void TearDown() override {
        ASSERT_EQ(chdir(old_dir_.c_str()), 0);
        BaseEnv::TearDown();
    }
    std::string dir_;
    std::string old_dir_;
};

std::string normalized(const char* name, const char* ext, int* ok) {
    char buf[PATH_BUF_SIZE];
    std::snprintf(buf, sizeof buf, "%s", name);
    *ok = path_normalize_file_name(buf, ext);
    return buf;
}

TEST_F(PathTest, NormalizeMakesFullPathsAndKeepsNamesWhole) {
    struct Case {
        const char* name;
        const char* ext;
        std::string expected;  // relative to the temporary directory unless absolute
    };
    const Case cases[] = {
        {"REPORT.TEXT", nullptr, "/REPORT.TEXT"},            // no 8.3 cutting
        {"VERYLONGNAME.PDM", nullptr, "/VERYLONGNAME.PDM"},  // nor upper-casing or renaming
        {"a.b.c", nullptr, "/a.b.c"},
        {"model.", "pdm", "/model.pdm"},
        {"model", "pdm", "/model.pdm"},
        {"model.x", "pdm", "/model.x"},
        {"model.", nullptr, "/model."},
        {".profile", nullptr, "/.profile"},
        {"My File.Pdm", "txt", "/My File.Pdm"},
        {"./sub//f.txt", nullptr, "/sub/f.txt"},
        {"sub/../f.txt", nullptr, "/sub/../f.txt"},  // ".." is left to the file system
    };
    for (const Case& c : cases) {
        int ok = 0;
        std::string got = normalized(c.name, c.ext, &ok);
        EXPECT_EQ(ok, 1) << c.name;
        EXPECT_EQ(got, dir_ + c.expected) << c.name;
    }
    int ok = 0;
    EXPECT_EQ(normalized("/abs/Dir/x.pdm", "txt", &ok), "/abs/Dir/x.pdm");
    EXPECT_EQ(ok, 1);
}

TEST_F(PathTest, NormalizeRefusesBadNamesAndLeavesThemAlone) {
    for (const char* name : {"*.pdm", "a?b", "", "...", "dir/", "/"}) {
        int ok = 1;
        EXPECT_EQ(normalized(name, "pdm", &ok), name);
        EXPECT_EQ(ok, 0) << name;
    }
    EXPECT_EQ(path_normalize_file_name(nullptr, nullptr), 0);
}

TEST_F(PathTest, FullPathsAtTheBufferLimitAreRefusedNeverCut) {
    // The full path is dir_ + "/" + name; it may hold PATH_BUF_SIZE - 1 characters.
    const std::size_t room = PATH_BUF_SIZE - 1 - dir_.size() - 1;
    char buf[PATH_BUF_SIZE];
    std::string fits(room, 'x');
    std::snprintf(buf, sizeof buf, "%s", fits.c_str());
    ASSERT_EQ(path_normalize_file_name(buf, nullptr), 1);
    EXPECT_EQ(std::string(buf), dir_ + "/" + fits);

    std::string too_long(room + 1, 'x');
    std::snprintf(buf, sizeof buf, "%s", too_long.c_str());
    EXPECT_EQ(path_normalize_file_name(buf, nullptr), 0);
    EXPECT_EQ(std::string(buf), too_long);

    // A default extension that would pass the limit refuses the name as well.
    std::string near(room - 2, 'x');
    std::snprintf(buf, sizeof buf, "%s", near.c_str());
    EXPECT_EQ(path_normalize_file_name(buf, "pdm"), 0);
    EXPECT_EQ(std::string(buf), near);

    char out[PATH_BUF_SIZE];
    EXPECT_EQ(path_full(out, too_long.c_str()), 0);
    EXPECT_EQ(std::string(out), too_long);
}

TEST_F(PathTest, CheckFileNameReportsRefusalOverAnOwner) {
    resources_install();
    script_clear_log_lines();
    script_load_text("answer ok\n");
    char name[PATH_BUF_SIZE] = "a?b";
    EXPECT_EQ(path_check_file_name(/*owner*/ 1, name, nullptr), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Invalid file name 'a?b'"), std::string::npos)
        << boxes()[0];
    char* value = tmpl_var_text("@FILENAME");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "a?b");

    // Without an owner nothing is shown.
    script_clear_log_lines();
    EXPECT_EQ(path_check_file_name(0, name, nullptr), 0);
    EXPECT_TRUE(boxes().empty());
    char good[PATH_BUF_SIZE] = "ok.txt";
    EXPECT_EQ(path_check_file_name(1, good, nullptr), 1);
    EXPECT_EQ(std::string(good), dir_ + "/ok.txt");
    script_clear();
}

TEST_F(PathTest, SplitAndParts) {
    struct Case {
        const char* path;
        std::string dir, name;
    };
    const Case cases[] = {
        {"/A/B/c.txt", "/A/B/", "c.txt"},
        {"/c.txt", "/", "c.txt"},
        {"/A/B/", "/A/B/", ""},
        {"rel/x.pdm", "<cwd>/rel/", "x.pdm"},
        {"x.pdm", "<cwd>/", "x.pdm"},
    };
    for (const Case& c : cases) {
        std::string want_dir = c.dir;
        if (want_dir.rfind("<cwd>", 0) == 0) want_dir = dir_ + want_dir.substr(5);
        char drive = 'X', dir[PATH_BUF_SIZE], name[PATH_BUF_SIZE];
        EXPECT_EQ(path_split(c.path, &drive, dir, name), 1);
        EXPECT_EQ(drive, '\0');
        EXPECT_EQ(std::string(dir), want_dir) << c.path;
        EXPECT_EQ(std::string(name), c.name) << c.path;
        char out[PATH_BUF_SIZE];
        EXPECT_EQ(path_dir_of(out, c.path), 1);
        EXPECT_EQ(std::string(out), want_dir);
        path_name_of(out, c.path);
        EXPECT_EQ(std::string(out), c.name);
    }
}

TEST_F(PathTest, Extensions) {
    struct Case {
        const char* path;
        int has;
        const char* ext;
    };
    const Case cases[] = {
        {"a.PDM", 1, "PDM"},
        {"/x.y/file", 0, ""},
        {"archive.tar.gz", 1, "gz"},
        {"my.model.pdm", 1, "pdm"},
        {"model.html", 1, "html"},
        {".profile", 0, ""},
        {"a", 0, ""},
        {"a.", 1, ""},
    };
    for (const Case& c : cases) {
        char out[PATH_BUF_SIZE] = "junk";
        EXPECT_EQ(path_extension_of(out, c.path), c.has) << c.path;
        EXPECT_STREQ(out, c.ext) << c.path;
        EXPECT_EQ(path_has_extension(c.path, ""), c.has) << c.path;
    }
    EXPECT_EQ(path_has_extension("a.PDM", "pdm"), 1);
    EXPECT_EQ(path_has_extension("my.model.pdm", "PDM"), 1);
    EXPECT_EQ(path_has_extension("a.html", "htm"), 0);
    EXPECT_EQ(path_has_extension(nullptr, "pdm"), 0);
    char small[3];
    EXPECT_EQ(path_extension_of(small, "a.html", sizeof small), 0);  // never written past its size
    EXPECT_STREQ(small, "");

    struct Replace {
        const char* path;
        const char* ext;
        const char* expected;
    };
    const Replace replaces[] = {
        {"/X.Y/file", "txt", "/X.Y/file.txt"},
        {"a.pdm", "", "a"},
        {"archive.tar.gz", "zip", "archive.tar.zip"},
        {"report.backup", "txt", "report.txt"},
        {"dir.d/.hidden", "txt", "dir.d/.hidden.txt"},
    };
    for (const Replace& r : replaces) {
        char buf[PATH_BUF_SIZE];
        std::snprintf(buf, sizeof buf, "%s", r.path);
        EXPECT_EQ(path_replace_extension(buf, r.ext), 1);
        EXPECT_STREQ(buf, r.expected);
    }
    char empty[4] = "";
    EXPECT_EQ(path_replace_extension(empty, "txt"), 0);
}

TEST_F(PathTest, JoinBuildAndStrip) {
    char out[PATH_BUF_SIZE];
    for (const char* dir : {"/DIR/", "/DIR"}) {
        EXPECT_EQ(path_join(out, dir, "f.txt"), 1);
        EXPECT_STREQ(out, "/DIR/f.txt");
    }
    EXPECT_EQ(path_join(out, "", "f.txt"), 1);
    EXPECT_STREQ(out, "f.txt");
    EXPECT_EQ(path_join(out, "/", "f.txt"), 1);
    EXPECT_STREQ(out, "/f.txt");
    EXPECT_EQ(path_join(out, nullptr, "f"), 0);

    EXPECT_EQ(path_build(out, 0, "SUB", "f.txt"), 1);
    EXPECT_EQ(std::string(out), dir_ + "/SUB/f.txt");
    EXPECT_EQ(path_build(out, 'C', "/abs", "f.txt"), 1);
    EXPECT_STREQ(out, "/abs/f.txt");
    EXPECT_EQ(path_build(out, 0, nullptr, "f.txt"), 1);
    EXPECT_EQ(std::string(out), dir_ + "/f.txt");
    EXPECT_EQ(path_build(out, 0, "/abs/", ""), 1);
    EXPECT_STREQ(out, "/abs/");

    std::string long_dir(PATH_BUF_SIZE, 'd');
    EXPECT_EQ(path_join(out, long_dir.c_str(), "f"), 0);
    EXPECT_STREQ(out, "");

    char p[PATH_BUF_SIZE] = "/a/b/";
    path_strip_backslash(p);
    EXPECT_STREQ(p, "/a/b");
    path_strip_backslash(p);
    EXPECT_STREQ(p, "/a/b");
    char root[] = "/";
    path_strip_backslash(root);
    EXPECT_STREQ(root, "/");
}

TEST_F(PathTest, CurrentDirectoryChangeAndMake) {
    char out[PATH_BUF_SIZE];
    ASSERT_NE(path_current_dir(out), nullptr);
    EXPECT_EQ(std::string(out), dir_);

    EXPECT_EQ(path_make_dir("Sub Dir"), 1);
    EXPECT_EQ(path_make_dir("Sub Dir"), 0);  // exists already
    EXPECT_EQ(path_change_dir("Sub Dir/"), 1);
    EXPECT_EQ(std::string(path_current_dir(out)), dir_ + "/Sub Dir");  // case and blanks kept
    EXPECT_EQ(path_change_dir((dir_ + "/").c_str()), 1);
    EXPECT_EQ(std::string(path_drive_dir('D', out)), dir_);
    EXPECT_EQ(path_change_dir("missing"), 0);
    EXPECT_EQ(path_change_dir(""), 0);
    EXPECT_EQ(path_current_drive(), '\0');
    EXPECT_EQ(path_set_drive('D'), 0);
}

}  // namespace
