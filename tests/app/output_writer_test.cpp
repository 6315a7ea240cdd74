// The generators' one output writer: the line rule of a piece, OEM conversion, blocks across the
// buffer's size, a borrowed room, and the first failure sticky.
#include "app/gen/kit/output_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/support/app_env.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"

namespace {

using gen::OutputWriter;

class OutputWriterTest : public AppEnv {
protected:
    // What the writer put into a new file, flushed and closed.
    std::string written(bool oem, const std::function<void(OutputWriter&)>& write) {
        Stream* s = create("out.txt");
        {
            OutputWriter out(s, oem);
            write(out);
            EXPECT_TRUE(out.flush());
        }
        EXPECT_EQ(stream_close(s), 1);
        return read_file("out.txt");
    }
};

TEST_F(OutputWriterTest, PiecesFollowTheLineRuleAndTheCodePage) {
    const std::string x300(300, 'x');
    const std::string x252(STREAM_LINE_MAX, 'x');
    struct Case {
        const char* what;
        bool oem;
        std::function<void(OutputWriter&)> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a model text: CR and LF made blanks", false, [](OutputWriter& o) { (o << std::string_view("a\rb\nc")).eol(); },
         "a b c\r\n"},
        {"a model text ends at its zero", false, [](OutputWriter& o) { (o << std::string_view("ab\0cd", 5)).eol(); },
         "ab\r\n"},
        {"a model text cut at 252", false, [&](OutputWriter& o) { (o << x300).eol(); }, x252 + "\r\n"},
        {"a literal piece cut at 252, its zero kept", false,
         [&](OutputWriter& o) {
             const std::size_t at = o.begin();
             o.lit(std::string_view("\0", 1)).lit(x300).end(at).eol();
         },
         std::string(1, '\0') + std::string(STREAM_LINE_MAX - 1, 'x') + "\r\n"},
        {"each piece cut on its own", false,
         [&](OutputWriter& o) {
             o << x300;
             (o << "tail").eol();
         },
         x252 + "tail\r\n"},
        {"a piece of text and literal parts, cleaned as a whole", false,
         [](OutputWriter& o) {
             const std::size_t at = o.begin();
             o.lit("[").text("a\r\n").number(7).number(-12).number(123456).lit("]").end(at).eol();
         },
         "[a  7-12123456]\r\n"},
        {"a field copied to its zero, CR made blank", false,
         [](OutputWriter& o) {
             const char field[8] = "ab\rc";
             o.field(field).eol();
         },
         "ab c\r\n"},
        {"a whole line is neither cut nor cleaned", false, [&](OutputWriter& o) { o.line(x300 + "\r"); },
         x300 + "\r\r\n"},
        {"a piece dropped", false,
         [](OutputWriter& o) {
             o.lit("kept");
             const std::size_t at = o.begin();
             o.text("gone");
             o.drop_from(at);
             (o << "\n").eol();
         },
         "kept \r\n"},
        {"an empty view first, with no address", false,
         [](OutputWriter& o) { o.lit(std::string_view()).text(std::string_view()).line("x"); }, "x\r\n"},
        {"OEM: converted to CP850", true, [](OutputWriter& o) { (o << "caf\xE9 \xC4").eol(); }, "caf\x82 \x8E\r\n"},
        {"ANSI: as it stands", false, [](OutputWriter& o) { (o << "caf\xE9").eol(); }, "caf\xE9\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.oem, c.write), c.expected) << c.what;
}

// Lines well past the block the writer hands over, and one line longer than its buffer: every
// byte in order, converted across every block boundary.
TEST_F(OutputWriterTest, BlocksAcrossTheBufferSize) {
    std::string expected;
    const std::string huge(300 * 1024, '\xE9');
    const std::string text = written(true, [&](OutputWriter& o) {
        for (int i = 0; i < 20000; ++i) {
            const std::string line = "line " + std::to_string(i) + " \xE9";
            (o << line).eol();
            expected += "line " + std::to_string(i) + " \x82\r\n";
            if (i == 9000) {
                o.line(huge);
                expected += std::string(huge.size(), '\x82') + "\r\n";
            }
        }
    });
    ASSERT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
}

// Full blocks reach the stream while the writer goes on, whether the lines end through eol() or
// come whole through lines(): the writer never holds much more than a block.
TEST_F(OutputWriterTest, FullBlocksGoToTheStreamOnTheWay) {
    constexpr std::size_t kHeld = 68 * 1024;  // a block and the longest lines beyond it
    const std::vector<std::function<void(OutputWriter&)>> ways = {
        [](OutputWriter& o) { o.lit("a line of a file").eol(); },
        [](OutputWriter& o) { o.lines("a line of a file\r\nand another one\r\n"); },
    };
    for (const auto& way : ways) {
        Stream* s = create("blocks.txt");
        OutputWriter out(s, true);
        std::size_t most = 0;
        for (int i = 0; i < 40000; ++i) {
            way(out);
            most = std::max(most, out.begin());
        }
        EXPECT_LT(most, kHeld);
        EXPECT_GT(stream_tell(s), 0);
        EXPECT_TRUE(out.flush());
        EXPECT_EQ(stream_close(s), 1);
    }
}

// A writer made for one short job gives its buffer back; the next one takes it, bytes intact.
TEST_F(OutputWriterTest, BorrowedRoomIsKept) {
    gen::OutputRoom room;
    Stream* s = create("room.txt");
    {
        OutputWriter out(s, false, room);
        out.line("one");
    }
    ASSERT_NE(room.data, nullptr);
    const char* kept = room.data.get();
    {
        OutputWriter out(s, false, room);
        out.line("two");
    }
    EXPECT_EQ(room.data.get(), kept);
    {
        // Borrowed again while lent: the inner writer finds the room empty and makes its own.
        OutputWriter outer(s, false, room);
        outer.lit("three ");
        {
            OutputWriter inner(s, false, room);
            inner.line(std::string(100, 'y'));
        }
        outer.line("four");
    }
    EXPECT_EQ(stream_close(s), 1);
    EXPECT_EQ(read_file("room.txt"), "one\r\ntwo\r\n" + std::string(100, 'y') + "\r\nthree four\r\n");
}

// On a full disk the first failed block is the last write: one box, ok() false from then on,
// also for what another writer reports, and a restart gives a new outcome.
TEST_F(OutputWriterTest, FirstFailureIsSticky) {
    script("answer ok\nanswer ok\nanswer ok\n");
    char name[PATH_BUF_SIZE] = "/dev/full";
    Stream* full = stream_open(0, name, FM_CREATE);
    ASSERT_NE(full, nullptr);
    OutputWriter out(full, true);
    for (int i = 0; i < 50000 && out.ok(); ++i) (out << "a line of text").eol();
    EXPECT_FALSE(out.ok());
    (out << "more").eol();
    EXPECT_FALSE(out.flush());
    EXPECT_FALSE(out.also(1).ok());
    EXPECT_EQ(stream_close(full), 0);
    int boxes = 0;
    for (const std::string& line : log()) boxes += line.rfind("box ", 0) == 0;
    EXPECT_EQ(boxes, 1);

    Stream* s = create("again.txt");
    out.restart(s);
    EXPECT_TRUE(out.line("fresh").flush());
    EXPECT_FALSE(out.also(0).ok());
    EXPECT_EQ(stream_close(s), 1);
    EXPECT_EQ(read_file("again.txt"), "fresh\r\n");
}

}  // namespace
