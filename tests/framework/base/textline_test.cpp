// The text-line layer: cut lines, wrapped texts with their continuation marks and the continued
// reader, hexadecimal lines, OEM conversion, and the rest reader.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "framework/base/support/base_env.h"
#include "platform/kernel/kernel.h"

namespace {

class TextLineTest : public BaseEnv {
protected:
    // The bytes that the writer puts into a new file.
    std::string written(const std::function<void(Stream*)>& writer) {
        char buf[1024];
        std::snprintf(buf, sizeof buf, "%s", path(kName).c_str());
        Stream* s = stream_open(0, buf, FM_CREATE);
        EXPECT_NE(s, nullptr);
        writer(s);
        EXPECT_EQ(stream_close(s), 1);
        return read_file(kName);
    }
    // A text stream reading the bytes.
    Stream* reading(const std::string& bytes) {
        write_file(kName, bytes);
        char buf[1024];
        std::snprintf(buf, sizeof buf, "%s", path(kName).c_str());
        return stream_open(0, buf, FM_READ);
    }
    static constexpr const char* kName = "f.txt";
};

std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
    return lines;
}

std::string global_text(HGLOBAL h) {
    if (h == 0) return "<null>";
    std::string text(static_cast<const char*>(GlobalLock(h)));
    GlobalUnlock(h);
    gmem_free(h);
    return text;
}

TEST_F(TextLineTest, WriteLineCutsAndEnds) {
    const std::string text(300, 'a');
    EXPECT_EQ(written([&](Stream* s) { stream_write_line(text.c_str(), s, false, true); }),
              std::string(252, 'a') + "\r\n");
    EXPECT_EQ(written([](Stream* s) {
                  stream_write_line("no end", s, false, false);
                  stream_write_line(nullptr, s, false, true);
                  stream_write_char('c', s, false, true);
                  stream_write_long(-2147483647 - 1, s, true);
                  stream_write_eof(s);
              }),
              "no end\r\nc\r\n-2147483648\r\n\x1a");
    EXPECT_EQ(stream_write_line("x", nullptr, false, true), 0);
}

TEST_F(TextLineTest, OemConversionOnWriteAndRead) {
    // "Symbole group\xE9" in ANSI: e acute is 0x82 in CP850.
    char text[] = "Symbole group\xE9";
    std::string bytes = written([&](Stream* s) {
        stream_write_line(text, s, true, true);
        stream_write_line(text, s, false, true);
    });
    EXPECT_EQ(bytes, "Symbole group\x82\r\nSymbole group\xE9\r\n");
    EXPECT_STREQ(text, "Symbole group\xE9");  // the caller's text is not converted
    Stream* s = reading(bytes);
    char line[64];
    EXPECT_EQ(stream_read_line(s, line, 64, true), 14);
    EXPECT_STREQ(line, "Symbole group\xE9");
    EXPECT_EQ(stream_read_line(s, line, 64, false), 14);
    EXPECT_STREQ(line, "Symbole group\xE9");
    stream_close(s);
}

// Lines of every length up to 300 and beyond, an accented letter in each, fill the write buffer
// many times over: lines and line ends that cross its end are converted and kept whole.
TEST_F(TextLineTest, OemLinesAcrossTheWriteBuffer) {
    std::string want;
    const std::string bytes = written([&](Stream* s) {
        for (std::size_t n = 0; want.size() < 400 * 1024; n = (n + 37) % 700) {
            std::string line(n, 'x');
            if (n > 0) line[n * 3 / 4] = '\xE9';
            ASSERT_EQ(stream_write_text(line.data(), line.size(), s, true, n % 5 != 0), 1);
            for (char& c : line) c = c == '\xE9' ? '\x82' : c;
            want += line;
            if (n % 5 != 0) want += "\r\n";
        }
    });
    EXPECT_EQ(bytes.size(), want.size());
    EXPECT_TRUE(bytes == want);
}

TEST_F(TextLineTest, WrappedTextsAndTheirMarks) {
    struct Case {
        const char* what;
        std::string text;
        bool continuation;
        std::vector<std::string> lines;
    };
    const std::string l240(240, 'x');
    std::string spaced = std::string(200, 'a') + " " + std::string(100, 'b');  // space at 200
    std::string lead_break = "," + std::string(300, 'c');  // its only break is the first character
    const Case cases[] = {
        {"500 letters", std::string(500, 'L'), true,
         {std::string(240, 'L') + "\\\\", std::string(240, 'L') + "\\\\", std::string(20, 'L')}},
        {"line end", "first line\r\nsecond", true, {"first line\\", "second"}},
        {"line end, no marks", "first line\r\nsecond", false, {"first line", "second"}},
        {"trailing marks", "text\r\n\\\r\n", true, {"text"}},
        {"only marks", "\r\n\\", true, {""}},
        {"exactly 240", l240 + "\r\n", true, {l240}},
        {"240 then more", l240 + "\r\nnext", true, {l240 + "\\", "next"}},
        {"cut before the space", spaced, true,
         {std::string(200, 'a') + "\\\\", " " + std::string(100, 'b')}},
        {"cut before the space, no marks", spaced, false,
         {std::string(200, 'a'), " " + std::string(100, 'b')}},
        {"break at the start is not used", lead_break, true,
         {lead_break.substr(0, 240) + "\\\\", lead_break.substr(240)}},
        {"LF alone is dropped", "a\nb", true, {"ab"}},
        {"empty line inside", "a\r\n\r\nb", true, {"a\\", "\\", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<char> buf(c.text.begin(), c.text.end());
        buf.push_back('\0');
        int result = 0;
        std::string bytes = written([&](Stream* s) {
            result = stream_write_wrapped(buf.data(), s, false, c.continuation);
        });
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(lines_of(bytes), c.lines) << c.what;
    }
    EXPECT_EQ(written([](Stream* s) { stream_write_wrapped(nullptr, s, false, true); }), "\r\n");
    EXPECT_EQ(written([](Stream* s) { stream_write_wrapped_gtext(0, s, false, true); }), "\r\n");
}

TEST_F(TextLineTest, TrailingMarksAreRemovedFromTheCallersText) {
    char text[] = "abc\r\n\\";
    written([&](Stream* s) { stream_write_wrapped(text, s, false, true); });
    EXPECT_STREQ(text, "abc");
}

TEST_F(TextLineTest, ContinuedTextRoundTrip) {
    const std::string texts[] = {
        std::string(500, 'L'),
        "first line\r\nsecond",
        "a\r\n\r\nb",
        std::string(200, 'a') + " " + std::string(300, 'b') + "\r\n" + std::string(250, 'c'),
        "caf\xE9 cr\xE8me",
    };
    for (const std::string& text : texts) {
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back('\0');
        Stream* s = reading(written([&](Stream* w) {
            stream_write_wrapped(buf.data(), w, true, true);
            stream_write_line("next value", w, false, true);
        }));
        EXPECT_EQ(global_text(stream_read_continued(s, true)), text);
        char line[64];
        EXPECT_EQ(stream_read_line(s, line, 64, false), 10);  // the reader stopped at the text's end
        stream_close(s);
    }
}

TEST_F(TextLineTest, ContinuedReaderCases) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"a\\\r\n\\\r\nb\r\n", "a\r\n\r\nb"},
        {"ab\\\\\r\ncd\r\n", "abcd"},
        {"\r\nnot read\r\n", "<null>"},  // an empty first line is no text
        {"end\\", "end\r\n"},           // a mark on the last line of the file
        // A line of the text that itself ends in a backslash comes back joined to the next one.
        {"path C:\\\\\r\nnext\r\n", "path C:next"},
    };
    for (const Case& c : cases) {
        Stream* s = reading(c.bytes);
        EXPECT_EQ(global_text(stream_read_continued(s, false)), c.text) << c.bytes;
        stream_close(s);
    }
}

TEST_F(TextLineTest, HexLines) {
    std::vector<unsigned char> data(121);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 37 + 5);
    std::string hex;
    for (unsigned char b : data) {
        char d[3];
        std::snprintf(d, sizeof d, "%02x", b);
        hex += d;
    }
    // 120 bytes: one line of 240 digits; 121: a line with "\" and a line of 2 digits.
    EXPECT_EQ(lines_of(written([&](Stream* s) { stream_write_hex(s, data.data(), 120, true); })),
              std::vector<std::string>{hex.substr(0, 240)});
    const std::string bytes = written([&](Stream* s) {
        EXPECT_EQ(stream_write_hex(s, data.data(), 121, true), 1);
        stream_write_line("next", s, false, true);
    });
    EXPECT_EQ(lines_of(bytes), (std::vector<std::string>{hex.substr(0, 240) + "\\", hex.substr(240), "next"}));
    // Without continuation: one run, no line end.
    EXPECT_EQ(written([&](Stream* s) { stream_write_hex(s, data.data(), 121, false); }), hex);
    EXPECT_EQ(stream_write_hex(nullptr, data.data(), 1, true), 1);

    Stream* s = reading(bytes);
    HGLOBAL h = stream_read_hex(s);
    ASSERT_NE(h, 0u);
    ASSERT_EQ(GlobalSize(h), 121u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), data.data(), 121), 0);
    GlobalUnlock(h);
    gmem_free(h);
    char line[16];
    EXPECT_EQ(stream_read_line(s, line, 16, false), 4);
    EXPECT_EQ(stream_read_hex(s), 0u);  // at the end: no bytes
    stream_close(s);
}

TEST_F(TextLineTest, ReadLineTrimsControlCharactersOnly) {
    Stream* s = reading("abc  \t\r\n\r\n\xE9\xA0 \x01\r\n");
    char line[16];
    EXPECT_EQ(stream_read_line(s, line, 16, false), 3);
    EXPECT_STREQ(line, "abc");
    EXPECT_EQ(stream_read_line(s, line, 16, false), 0);
    EXPECT_EQ(stream_eof(s), 0);
    EXPECT_EQ(stream_read_line(s, line, 16, false), 2);  // characters of 128 and above stay
    EXPECT_STREQ(line, "\xE9\xA0");
    stream_close(s);
}

TEST_F(TextLineTest, RestOfTheStream) {
    Stream* s = reading("head\r\none\r\n\r\nthree  \nfour\r\n\x1aignored");
    char line[16];
    stream_read_line(s, line, 16, false);
    char* rest = stream_read_rest(s, false);
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "one\r\n\r\nthree\r\nfour");
    HGLOBAL h = GlobalHandle(rest);
    GlobalUnlock(h);
    gmem_free(h);
    EXPECT_EQ(stream_read_rest(s, false), nullptr);  // already at the end
    stream_close(s);
}

}  // namespace
