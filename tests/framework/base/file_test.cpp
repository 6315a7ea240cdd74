// Plain files: modes, block access, whole-file reads and writes, and failures reported.
#include "framework/base/file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/support/base_env.h"
#include "platform/script/script.h"

namespace {

using FileTest = BaseEnv;

TEST_F(FileTest, BlockAccess) {
    char name[1024];
    std::snprintf(name, sizeof name, "%s/./data.bin", windows_dir.c_str());
    FileHandle f = file_open(0, name, FM_CREATE | FM_BINARY);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(std::string(name), path("data.bin"));  // the buffer holds the full path opened
    EXPECT_EQ(file_write(f, "0123456789", 10), 1);
    EXPECT_EQ(file_size(f), 10u);
    EXPECT_EQ(file_seek(f, 2, FILE_SEEK_START), 2);
    char buf[16] = {};
    EXPECT_EQ(file_read(f, buf, 3), 3u);
    EXPECT_STREQ(buf, "234");
    EXPECT_EQ(file_seek(f, -1, FILE_SEEK_END), 9);
    EXPECT_EQ(file_read(f, buf, 16), 1u);
    EXPECT_EQ(file_read(f, buf, 16), 0u);
    EXPECT_EQ(file_flush(f), 1);
    file_close(f);

    // Closed and unknown handles are refused quietly.
    EXPECT_EQ(file_write(f, "x", 1), 0);
    EXPECT_EQ(file_read(f, buf, 1), 0u);
    EXPECT_EQ(file_size(f), 0u);
    EXPECT_EQ(file_read(12345, buf, 1), 0u);
    file_close(0);

    f = file_open(0, name, FM_WRITE);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(file_write(f, "AB", 2), 1);
    EXPECT_EQ(file_read(f, buf, 1), 0u);  // write only
    file_close(f);
    EXPECT_EQ(read_file("data.bin"), "AB23456789");
}

TEST_F(FileTest, OpenFailures) {
    script_load_text("answer ok\n");
    char name[1024];
    std::snprintf(name, sizeof name, "%s", path("none").c_str());
    EXPECT_EQ(file_open(0, name, FM_READ), 0u);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Can't open the file '" + path("none") + "'"), std::string::npos);
    EXPECT_EQ(file_open(0, name, 12), 0u);  // unknown mode: no message
    std::snprintf(name, sizeof name, "%s", windows_dir.c_str());
    script_load_text("answer ok\n");
    EXPECT_EQ(file_open(0, name, FM_READ), 0u);  // a directory is no file
    EXPECT_EQ(boxes().size(), 2u);
}

// Names in ANSI reach their UTF-8 files, and the current directory comes back in ANSI. A name
// that CP1252 could not hold was listed with '?': opening it is refused with the invalid-name
// box, not taken for another file.
TEST_F(FileTest, AnsiNamesReachUtf8Files) {
    write_file("mod\xC3\xA8le.cif", "abc");
    DWORD size = 0;
    char* block = static_cast<char*>(file_read_all(0, path("mod\xE8le.cif").c_str(), &size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, size), "abc");
    mem_free(block);
    EXPECT_EQ(file_write_all(0, path("caf\xE9.pdm").c_str(), "pdm", 3), 1);
    EXPECT_EQ(read_file("caf\xC3\xA9.pdm"), "pdm");

    ASSERT_EQ(::mkdir(path("r\xC3\xA9pertoire").c_str(), 0755), 0);
    char cwd[PATH_BUF_SIZE];
    ASSERT_NE(path_current_dir(cwd), nullptr);
    ASSERT_EQ(path_change_dir(path("r\xE9pertoire").c_str()), 1);
    char here[PATH_BUF_SIZE];
    ASSERT_NE(path_current_dir(here), nullptr);
    EXPECT_EQ(std::string(here), path("r\xE9pertoire"));
    char relative[PATH_BUF_SIZE] = "inside.txt";
    const FileHandle f = file_open(0, relative, FM_CREATE);
    EXPECT_NE(f, 0u);
    file_close(f);
    EXPECT_EQ(std::string(relative), path("r\xE9pertoire/inside.txt"));
    path_change_dir(cwd);

    script_load_text("answer ok\n");
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", path("?mega.pdm").c_str());
    EXPECT_EQ(file_open(/*owner*/ 1, name, FM_READ), 0u);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Invalid file name '" + path("?mega.pdm") + "'.Please change the name of file."),
              std::string::npos)
        << boxes()[0];
}

TEST_F(FileTest, WholeFiles) {
    const std::string name = path("whole.bin");
    const char data[] = "line\r\n\0binary";
    EXPECT_EQ(file_write_all(0, name.c_str(), data, sizeof data - 1), 1);
    DWORD size = 0;
    char* block = static_cast<char*>(file_read_all(0, name.c_str(), &size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, sizeof data - 1);
    EXPECT_EQ(std::memcmp(block, data, size), 0);
    EXPECT_EQ(block[size], '\0');
    mem_free(block);

    EXPECT_EQ(file_write_all(0, name.c_str(), data, 0), 1);  // an empty file
    EXPECT_EQ(file_read_all(0, name.c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(file_write_all(0, nullptr, data, 1), 0);

    // A write that the disk refuses is reported, never taken for success.
    script_load_text("answer ok\n");
    EXPECT_EQ(file_write_all(0, "/dev/full", data, sizeof data - 1), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Unable to write this file to disk !"), std::string::npos);
}

}  // namespace
