// Streams: open modes and their messages, positions and the mark, reading lines of text and binary
// streams, and write failures on a full disk.
#include "framework/base/stream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/base/stream_io.h"
#include "framework/base/support/base_env.h"
#include "platform/script/script.h"

namespace {

class StreamTest : public BaseEnv {
protected:
    // Opens a file of the temporary directory; the name buffer is kept in buf_.
    Stream* open(const char* name, int mode, HWND owner = 0) {
        std::snprintf(buf_, sizeof buf_, "%s", path(name).c_str());
        return stream_open(owner, buf_, mode);
    }
    char buf_[1024];
};

bool logged(const char* text) {
    for (const std::string& line : script_log_lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(StreamTest, OpenModes) {
    write_file("f", std::string(1000, 'x'));
    // FM_CREATE empties an existing file.
    Stream* s = open("f", FM_CREATE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(buf_), path("f"));
    ASSERT_EQ(stream_write_line("0123456789", s, false, false), 1);
    EXPECT_EQ(stream_close(s), 1);
    EXPECT_EQ(read_file("f"), "0123456789");

    // FM_WRITE keeps the file and starts at 0.
    s = open("f", FM_WRITE);
    ASSERT_NE(s, nullptr);
    stream_write_line("AB", s, false, false);
    EXPECT_EQ(stream_close(s), 1);
    EXPECT_EQ(read_file("f"), "AB23456789");

    // FM_READWRITE: read, then write at the position reached.
    s = open("f", FM_READWRITE | FM_BINARY);
    ASSERT_NE(s, nullptr);
    char line[8];
    EXPECT_EQ(stream_read_line(s, line, 4, false), 3);
    EXPECT_STREQ(line, "AB2");
    EXPECT_EQ(stream_tell(s), 3);
    stream_write_line("--", s, false, false);
    EXPECT_EQ(stream_tell(s), 5);
    EXPECT_EQ(stream_read_line(s, line, 8, false), 5);
    EXPECT_STREQ(line, "56789");
    EXPECT_EQ(stream_close(s), 1);
    EXPECT_EQ(read_file("f"), "AB2--56789");

    // FM_CREATE makes a new file that can be read back through the same stream.
    s = open("new.txt", FM_CREATE);
    ASSERT_NE(s, nullptr);
    stream_write_line("hello", s, false, true);
    ASSERT_EQ(stream_seek(s, 0), 1);
    EXPECT_EQ(stream_read_line(s, line, 8, false), 5);
    stream_close(s);

    // An unknown mode is refused without a message.
    EXPECT_EQ(open("f", 4), nullptr);
    EXPECT_EQ(open("f", 5), nullptr);
    EXPECT_TRUE(boxes().empty());
}

// A replacing stream leaves exactly its own bytes, whether the file was new, longer or shorter,
// and rewrites the name to the full path as the other modes do.
TEST_F(StreamTest, ReplacingStreamsLeaveOnlyTheirBytes) {
    const struct {
        const char* before;  // null: no file
        const char* written;
    } cases[] = {{nullptr, "new\r\n"}, {"a much longer former content\r\n", "short"}, {"ab", "longer than before"},
                 {"former", ""}, {"as long", "AS LONG"}};
    for (const auto& k : cases) {
        if (k.before != nullptr) write_file("r.seg", k.before);
        else std::remove(path("r.seg").c_str());
        std::snprintf(buf_, sizeof buf_, "%s", path("r.seg").c_str());
        Stream* s = stream_open_replace(0, buf_, 1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::string(buf_), path("r.seg"));
        ASSERT_EQ(stream_write_line(k.written, s, false, false), 1);
        EXPECT_EQ(stream_close(s), 1);
        EXPECT_EQ(read_file("r.seg"), k.written) << (k.before != nullptr ? k.before : "(none)");
    }
    // Seeking back does not cut what was written further on.
    Stream* s = stream_open_replace(0, buf_, 1);
    ASSERT_NE(s, nullptr);
    stream_write_line("0123456789", s, false, false);
    ASSERT_EQ(stream_seek(s, 2), 1);
    stream_write_line("ab", s, false, false);
    EXPECT_EQ(stream_close(s), 1);
    EXPECT_EQ(read_file("r.seg"), "01ab456789");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StreamTest, OpenFailuresShowTheirMessagesOverTheOwner) {
    script_load_text("answer ok\nanswer ok\n");
    EXPECT_EQ(open("missing.pdm", FM_READ, /*owner*/ 1), nullptr);
    EXPECT_TRUE(logged(("Can't open the file '" + path("missing.pdm") + "'").c_str()));
    // A bad name: 22152 over the owner, and only then is the mode looked at.
    std::snprintf(buf_, sizeof buf_, "%s", "a*b");
    EXPECT_EQ(stream_open(1, buf_, 99), nullptr);
    EXPECT_TRUE(logged("Invalid file name 'a*b'"));
    EXPECT_STREQ(buf_, "a*b");
    // The open failure is shown even without an owner; a bad name is not.
    script_clear_log_lines();
    script_load_text("answer ok\n");
    EXPECT_EQ(open("missing.pdm", FM_READ), nullptr);
    EXPECT_EQ(boxes().size(), 1u);
    std::snprintf(buf_, sizeof buf_, "%s", "a?b");
    EXPECT_EQ(stream_open(0, buf_, FM_READ), nullptr);
    EXPECT_EQ(boxes().size(), 1u);
}

// A file read whole from outside must be a regular file: a named pipe (whose open would wait for a
// writer), a device that never ends and a directory are refused with the can't-open box before
// any open; a regular file opens, and a missing one gets the open's own box.
TEST_F(StreamTest, OnlyRegularFilesOpenForAWholeRead) {
    write_file("model.pdm", "x\r\n");
    ASSERT_EQ(::mkfifo(path("pipe.pdm").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(path("folder.pdm").c_str(), 0700), 0);
    const struct {
        std::string name;
        bool opens;
    } cases[] = {
        {path("model.pdm"), true},
        {path("pipe.pdm"), false},
        {"/dev/zero", false},
        {path("folder.pdm"), false},
        {path("missing.pdm"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script_clear_log_lines();
        script_load_text("answer ok\n");
        std::snprintf(buf_, sizeof buf_, "%s", c.name.c_str());
        Stream* s = stream_open_regular(1, buf_, FM_READ);
        EXPECT_EQ(s != nullptr, c.opens);
        EXPECT_EQ(logged(("Can't open the file '" + c.name + "'").c_str()), !c.opens);
        stream_close(s);
    }
}

TEST_F(StreamTest, TextStreamsEndAtCtrlZAndTakeCrLfOrLf) {
    write_file("t", "one\r\ntwo\nthree\r\n\x1a" "after\r\n");
    for (int mode : {FM_READ, FM_READ | FM_BINARY}) {
        Stream* s = open("t", mode);
        ASSERT_NE(s, nullptr);
        char line[64];
        EXPECT_EQ(stream_read_line(s, line, 64, false), 3);
        EXPECT_STREQ(line, "one");
        EXPECT_EQ(stream_read_line(s, line, 64, false), 3);
        EXPECT_STREQ(line, "two");
        EXPECT_EQ(stream_read_line(s, line, 64, false), 5);
        EXPECT_EQ(stream_eof(s), 0);
        const int n = stream_read_line(s, line, 64, false);
        if (mode == FM_READ) {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(stream_eof(s), 1);
            EXPECT_EQ(stream_read_line(s, line, 64, false), 0);
        } else {
            EXPECT_STREQ(line, "\x1a" "after");  // a binary stream goes on after the mark
            EXPECT_EQ(stream_read_line(s, line, 64, false), 0);
            EXPECT_EQ(stream_eof(s), 1);
        }
        stream_close(s);
    }
}

TEST_F(StreamTest, LongLinesComeBackInPieces) {
    // A text line of 254 characters read with 256 fits whole: its CR LF is one line end.
    std::string l254(254, 'a');
    write_file("l", l254 + "\r\n" + std::string(1100, 'b') + "\r\nend");
    Stream* s = open("l", FM_READ);
    ASSERT_NE(s, nullptr);
    char line[2048];
    EXPECT_EQ(stream_read_line(s, line, 256, false), 254);
    EXPECT_EQ(stream_read_line(s, line, 5000, false), 1023);  // the maximum is capped at 1024
    EXPECT_EQ(stream_read_line(s, line, 5000, false), 77);
    EXPECT_EQ(stream_read_line(s, line, 5000, false), 3);
    EXPECT_STREQ(line, "end");
    EXPECT_EQ(stream_eof(s), 1);
    stream_close(s);
}

// Lines whose ends fall on the ends of the 64 KB read buffer: a CR LF split between two fills, a
// line longer than the maximum across a fill, and the byte 26 just after one. Every line comes
// back as it would from a short file.
TEST_F(StreamTest, LinesAcrossTheEndsOfTheReadBuffer) {
    constexpr std::size_t kFill = 64 * 1024;
    // Filler lines of 99 characters and CR LF, then a line whose given byte lands at the offset.
    auto padded_to = [](std::string& file, std::size_t offset, const std::string& line, std::size_t at) {
        while (file.size() + at + 103 <= offset) file += std::string(99, 'f') + "\r\n";
        file += std::string(offset - at - file.size() - 2, 'g') + "\r\n";
        file += line;
    };
    std::string file;
    padded_to(file, kFill - 1, "split\r\n", 5);         // CR last byte of a fill, LF first of the next
    padded_to(file, 2 * kFill, std::string(300, 'L') + "\n", 100);  // a long line across a fill
    padded_to(file, 3 * kFill, "end\r\n\x1a" "hidden\r\n", 5);  // the byte 26 just after a fill
    write_file("b", file);

    // The lines expected, from the bytes: cut at LF, trimmed, the text before the byte 26 only.
    std::vector<std::string> expected;
    const std::string text = file.substr(0, file.find('\x1a'));
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.pop_back();
        while (line.size() > 255) {  // read with a maximum of 256
            expected.push_back(line.substr(0, 255));
            line.erase(0, 255);
        }
        expected.push_back(line);
        start = end + 1;
    }

    Stream* s = open("b", FM_READ);
    ASSERT_NE(s, nullptr);
    char line[256];
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(stream_read_line(s, line, 256, false), static_cast<int>(expected[i].size())) << "line " << i;
        ASSERT_EQ(std::string(line), expected[i]) << "line " << i;
    }
    EXPECT_EQ(stream_eof(s), 0);
    EXPECT_EQ(stream_read_line(s, line, 256, false), 0);
    EXPECT_EQ(stream_eof(s), 1);
    stream_close(s);
}

TEST_F(StreamTest, MarkAndReturn) {
    write_file("m", "/BEGIN_TABLE A\r\nx\r\n/BEGIN_TABLE B\r\n");
    Stream* s = open("m", FM_READ);
    ASSERT_NE(s, nullptr);
    char line[64];
    stream_read_line(s, line, 64, false);
    stream_read_line(s, line, 64, false);
    EXPECT_EQ(stream_mark(s), 19);
    stream_read_line(s, line, 64, false);
    EXPECT_EQ(stream_read_line(s, line, 64, false), 0);
    EXPECT_EQ(stream_eof(s), 1);
    ASSERT_EQ(stream_return_to_mark(s), 1);
    EXPECT_EQ(stream_eof(s), 0);
    EXPECT_EQ(stream_read_line(s, line, 64, false), 14);
    EXPECT_STREQ(line, "/BEGIN_TABLE B");
    stream_close(s);
}

TEST_F(StreamTest, WriteFailuresOnAFullDiskAreReported) {
    // A short write stays in the buffer: the failure shows when the stream is closed.
    script_load_text("answer ok\n");
    std::snprintf(buf_, sizeof buf_, "%s", "/dev/full");
    Stream* s = stream_open(0, buf_, FM_WRITE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(stream_write_line("data", s, false, true), 1);
    EXPECT_EQ(stream_close(s), 0);
    EXPECT_TRUE(logged("Unable to write this file to disk !"));
    EXPECT_EQ(boxes().size(), 1u);

    // Enough lines to fill the buffer: the line that meets the failure answers 0 with the box,
    // and every later write fails as well and shows it again; close answers 0 without a box of
    // its own, since nothing new failed there.
    script_clear_log_lines();
    script_load_text("answer ok\nanswer ok\nanswer ok\nanswer ok\n");
    s = stream_open(0, buf_, FM_WRITE);
    ASSERT_NE(s, nullptr);
    const std::string text(250, 'x');
    int failed_at = -1;
    for (int i = 0; i < 4000 && failed_at < 0; ++i)
        if (!stream_write_line(text.c_str(), s, false, true)) failed_at = i;
    EXPECT_GT(failed_at, 0);
    EXPECT_EQ(stream_error(s), 1);
    EXPECT_EQ(stream_write_line("more", s, false, true), 0);
    EXPECT_EQ(stream_write_eof(s), 0);
    const char bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(stream_write_hex(s, bytes, 4, true), 0);
    EXPECT_EQ(boxes().size(), 4u);
    EXPECT_EQ(stream_close(s), 0);
    EXPECT_EQ(boxes().size(), 4u);

    // The wrapped writer goes on after a failing line: each of its lines shows the box.
    script_clear_log_lines();
    script_load_text("answer ok\nanswer ok\nanswer ok\nanswer ok\n");
    s = stream_open(0, buf_, FM_WRITE);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 4000 && stream_write_line(text.c_str(), s, false, true); ++i) {
    }
    script_clear_log_lines();
    char three_lines[] = "one\r\ntwo\r\nthree";
    EXPECT_EQ(stream_write_wrapped(three_lines, s, false, true), 0);
    EXPECT_EQ(boxes().size(), 3u);
    EXPECT_EQ(stream_close(s), 0);

    // Bytes still buffered that fail when a move flushes them are shown there, once; close then
    // answers 0 without another box.
    script_clear_log_lines();
    script_load_text("answer ok\nanswer ok\n");
    s = stream_open(0, buf_, FM_WRITE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(stream_write_line("data", s, false, true), 1);
    stream_seek(s, 0);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(stream_close(s), 0);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST(StreamFindLf, FindsTheFirstLineEndAndNothingPastTheBytesGiven) {
    // Bytes that differ from a LF in one bit, around LFs at every place of the first words and of
    // the memchr part; a LF just past the bytes given is never found.
    for (const char filler : std::string("a\x0B\x8A\x09\x00\xFF\x0C", 7)) {
        for (std::size_t length = 0; length <= 40; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::string bytes(length + 1, filler);
                if (at < length) bytes[at] = '\n';
                bytes[length] = '\n';  // outside the bytes searched
                if (at + 2 < length) bytes[at + 2] = '\n';
                const char* found = stream_find_lf(bytes.data(), length);
                if (at < length) {
                    ASSERT_EQ(found, bytes.data() + at) << int(filler) << ' ' << length << ' ' << at;
                } else {
                    ASSERT_EQ(found, nullptr) << int(filler) << ' ' << length;
                }
            }
        }
    }
}

}  // namespace
