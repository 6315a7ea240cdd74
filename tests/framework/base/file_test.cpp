// Plain files: modes, block access, whole-file reads and writes, and failures reported.
#include "framework/base/file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/base/mem.h"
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
