#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "platform/script/script.h"

namespace {

struct Exhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void throw_exhausted(const char* what) { throw Exhausted(what); }

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_handler_ = script_set_exhausted_handler(throw_exhausted);
        script_clear_log_lines();
    }
    void TearDown() override {
        script_clear();
        script_set_exhausted_handler(old_handler_);
        script_set_log_file(nullptr);
    }
    ScriptExhaustedHandler old_handler_ = nullptr;
};

TEST_F(ScriptTest, ParsesWordsRestAndLineNumbers) {
    script_load_text(
        "# a comment\r\n"
        "dialog 10000\r\n"
        "\n"
        "   SET 10001   my model.pdm  \n"
        "\t# indented comment\n"
        "answer yes\n"
        "close");
    ASSERT_TRUE(script_active());

    struct Expected {
        const char* verb;
        std::vector<std::string> args;
        const char* rest;
        int line;
    };
    const Expected expected[] = {
        {"dialog", {"10000"}, "10000", 2},
        {"set", {"10001", "my", "model.pdm"}, "10001   my model.pdm", 4},
        {"answer", {"yes"}, "yes", 6},
        {"close", {}, "", 7},
    };
    for (const Expected& e : expected) {
        ScriptCommand cmd;
        ASSERT_TRUE(script_next(cmd)) << e.verb;
        EXPECT_EQ(cmd.verb, e.verb);
        EXPECT_EQ(cmd.args, e.args);
        EXPECT_EQ(cmd.rest, e.rest);
        EXPECT_EQ(cmd.line, e.line);
    }
    ScriptCommand cmd;
    EXPECT_FALSE(script_next(cmd));
    EXPECT_TRUE(script_active()) << "a used-up script is still loaded";
}

TEST_F(ScriptTest, TextAfterWords) {
    script_load_text("set 10001   my  model.pdm\nset 7\n");
    ScriptCommand cmd;
    ASSERT_TRUE(script_next(cmd));
    EXPECT_EQ(script_text_after(cmd, 0), "10001   my  model.pdm");
    EXPECT_EQ(script_text_after(cmd, 1), "my  model.pdm");
    EXPECT_EQ(script_text_after(cmd, 5), "");
    ASSERT_TRUE(script_next(cmd));
    EXPECT_EQ(script_text_after(cmd, 1), "") << "set with an empty text";
}

TEST_F(ScriptTest, TakeConsumesOnlyAMatchingVerb) {
    script_load_text("answer no\nmenu 11048\n");
    ScriptCommand cmd;
    EXPECT_FALSE(script_take("menu", cmd));
    ASSERT_TRUE(script_peek(cmd));
    EXPECT_EQ(cmd.verb, "answer");
    ASSERT_TRUE(script_take("ANSWER", cmd));
    EXPECT_EQ(cmd.args.at(0), "no");
    ASSERT_TRUE(script_take("menu", cmd));
    EXPECT_EQ(cmd.rest, "11048");
    EXPECT_FALSE(script_take("menu", cmd));
    EXPECT_FALSE(script_peek(cmd));

    script_load_text("close\n");  // a new script replaces the old one
    EXPECT_TRUE(script_take("close", cmd));
    script_clear();
    EXPECT_FALSE(script_active());
    EXPECT_FALSE(script_peek(cmd));
}

TEST_F(ScriptTest, LogKeepsLinesAndWritesUtf8ToTheLogFile) {
    std::string path = ::testing::TempDir() + "script_log_test_" + std::to_string(::getpid()) + ".log";
    script_set_log_file(path.c_str());
    script_log("box  Morvanta / Quorlink - Message  | Mod\xE8le | ok");
    script_log("help 20104");
    ASSERT_EQ(script_log_lines().size(), 2u);
    EXPECT_EQ(script_log_lines()[0], "box  Morvanta / Quorlink - Message  | Mod\xE8le | ok");
    script_set_log_file(nullptr);

    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "box  Morvanta / Quorlink - Message  | Mod\xC3\xA8le | ok\nhelp 20104\n");
    script_clear_log_lines();
    EXPECT_TRUE(script_log_lines().empty());
    std::remove(path.c_str());
}

TEST_F(ScriptTest, FileInUtf8IsReadAsAnsi) {
    std::string path = ::testing::TempDir() + "script_utf8_test_" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "set 101 Mod\xC3\xA8le \xE2\x82\xAC \xE4\xB8\xAD\n";  // e grave, euro sign, a CJK sign
    }
    ASSERT_TRUE(script_load_file(path.c_str()));
    ScriptCommand cmd;
    ASSERT_TRUE(script_next(cmd));
    EXPECT_EQ(script_text_after(cmd, 1), "Mod\xE8le \x80 ?");
    std::remove(path.c_str());
    EXPECT_FALSE(script_load_file((path + ".missing").c_str()));
}

TEST_F(ScriptTest, ExhaustionCallsTheHandlerWithWhatWasNeeded) {
    script_load_text("answer yes\n");
    ScriptCommand cmd;
    ASSERT_TRUE(script_next(cmd));
    try {
        script_exhausted("message box \"Fatal Error\"");
        FAIL() << "the handler must not return";
    } catch (const Exhausted& e) {
        EXPECT_STREQ(e.what(), "message box \"Fatal Error\"");
    }
}

using ScriptDeathTest = ScriptTest;

TEST_F(ScriptDeathTest, DefaultExhaustionEndsWithExitCodeThree) {
    script_set_exhausted_handler(nullptr);
    script_load_text("dialog 10000\nclick 1\n");
    ScriptCommand cmd;
    script_next(cmd);
    EXPECT_EXIT(script_exhausted("message box"), ::testing::ExitedWithCode(3),
                "message box.*line 2.*click 1");
    script_next(cmd);
    EXPECT_EXIT(script_exhausted("file chooser"), ::testing::ExitedWithCode(3), "file chooser.*used up after line 2");
}

}  // namespace
