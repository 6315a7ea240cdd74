// The command line of batch mode: one table of command lines and what the parser makes of them
// (the command to run or the message that refuses them, and the request), and the splitting of a
// command line's text into words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/cmdline.h"
#include "app/shell/commands.h"
#include "framework/base/appval.h"
#include "framework/base/mem.h"
#include "framework/window/framectl.h"
#include "model/support/model_env.h"
#include "platform/kernel/resource.h"

namespace {

struct Case {
    std::vector<std::string> words;
    UINT command;          // 0: refused
    UINT message;          // the refusal's message, 0 for none
    const char* model;     // the request after parsing (null: not given)
    const char* display;
    std::uint32_t window;
    int batch;
};

const Case kCases[] = {
    // The modelling tool's usual call: Progress on a file with a display name and its window.
    {{"-m", "PRG", "-f", "/m/SHOP.PDM", "-n", "Shop", "-w", "1234"}, 11048, 0, "/m/SHOP.PDM", "Shop", 1234, 1},
    // Switches and module codes without regard to case; the code's first three characters count.
    {{"-M", "prg", "-F", "x.pdm"}, 11048, 0, "x.pdm", nullptr, 0, 1},
    {{"-m", "PRGX", "-f", "x.pdm"}, 11048, 0, "x.pdm", nullptr, 0, 1},
    // A path holding blanks is one word, as the shell split it.
    {{"-m", "PRG", "-f", "/my models/shop.pdm"}, 11048, 0, "/my models/shop.pdm", nullptr, 0, 1},
    // A switch given twice keeps its last value.
    {{"-m", "PRG", "-f", "a.pdm", "-f", "b.pdm"}, 11048, 0, "b.pdm", nullptr, 0, 1},
    // No model file, an empty one, no module code.
    {{"-m", "PRG"}, 0, IDS_ARG_INVALID, nullptr, nullptr, 0, 1},
    {{"-m", "PRG", "-f", ""}, 0, IDS_ARG_INVALID, "", nullptr, 0, 1},
    {{"-f", "a.pdm"}, 0, IDS_ARG_INVALID, "a.pdm", nullptr, 0, 1},
    {{"-m", "", "-f", "a.pdm"}, 0, IDS_ARG_INVALID, "a.pdm", nullptr, 0, 1},
    // Unknown codes, a code too short to name a module, and slashes for dashes.
    {{"-m", "XYZ", "-f", "a.pdm"}, 0, IDS_ARG_MODULE, "a.pdm", nullptr, 0, 1},
    {{"-m", "PR", "-f", "a.pdm"}, 0, IDS_ARG_MODULE, "a.pdm", nullptr, 0, 1},
    {{"/m", "OBV", "/f", "a.pdm"}, 11044, 0, "a.pdm", nullptr, 0, 1},
    {{"/m", "PBG", "/f", "a.pdm"}, 11045, 0, "a.pdm", nullptr, 0, 1},
    // An unknown switch stops the parse where it stands.
    {{"-x", "1", "-m", "PRG"}, 0, IDS_ARG_INVALID, nullptr, nullptr, 0, 1},
    // An odd number of words is refused before the batch flag is set.
    {{"-m", "PRG", "-f"}, 0, IDS_ARG_COUNT, nullptr, nullptr, 0, 0},
    // The window: a number read from its first 15 characters; no number, and no number a 32-bit
    // handle can be, is none. A window read before the refusal stays known.
    {{"-w", "abc", "-m", "PRG", "-f", "a.pdm"}, 11048, 0, "a.pdm", nullptr, 0, 1},
    {{"-w", "  +42", "-m", "PRG", "-f", "a.pdm"}, 11048, 0, "a.pdm", nullptr, 42, 1},
    {{"-w", "4294967295", "-m", "PRG", "-f", "a.pdm"}, 11048, 0, "a.pdm", nullptr, 4294967295u, 1},
    {{"-w", "1234567890123456789", "-m", "PRG", "-f", "a.pdm"}, 11048, 0, "a.pdm", nullptr, 0, 1},
    {{"-w", "-5", "-m", "PRG", "-f", "a.pdm"}, 11048, 0, "a.pdm", nullptr, 0, 1},
    {{"-w", "99", "-x", "1"}, 0, IDS_ARG_INVALID, nullptr, nullptr, 99, 1},
    // The imports take the second file as their model and an .exa display name; others ignore it.
    {{"-m", "PRG", "-c", "B.EXA", "-f", "a.pdm"}, 11048, 0, "a.pdm", nullptr, 0, 1},
    {{"-m", "PBR", "-c", "B.EXA", "-n", "MODEL.PDM"}, 11046, 0, "B.EXA", "MODEL.exa", 0, 1},
    {{"-m", "SWR", "-c", "B.EXA", "-n", "dir.v2/MODEL"}, 11050, 0, "B.EXA", "dir.v2/MODEL.exa", 0, 1},
    {{"-m", "PBR", "-c", "B.EXA"}, 11046, 0, "B.EXA", nullptr, 0, 1},
    // A control character in any word refuses the command line.
    {{"-m", "PRG", "-f", "a.pdm", "-n", "Shop\r\nProgram=x"}, 0, IDS_ARG_INVALID, "a.pdm", nullptr, 0, 1},
    {{"-m", "PRG", "-f", "a\x1b.pdm"}, 0, IDS_ARG_INVALID, nullptr, nullptr, 0, 1},
    // No words at all: refused without a message.
    {{}, 0, 0, nullptr, nullptr, 0, 0},
};

std::string shown(const char* text) { return text ? std::string("\"") + text + "\"" : "null"; }

TEST(CommandLine, TableOfCommandLines) {
    for (const Case& c : kCases) {
        std::string line;
        for (const std::string& w : c.words) line += "[" + w + "] ";
        SCOPED_TRACE(line);
        batch_reset();
        const BatchParse parsed = batch_parse(c.words);
        EXPECT_EQ(parsed.command, c.command);
        EXPECT_EQ(parsed.message, c.message);
        const BatchRequest& r = batch_request();
        EXPECT_EQ(shown(r.model_file), shown(c.model));
        EXPECT_EQ(shown(r.display_name), shown(c.display));
        EXPECT_EQ(r.calling_window, c.window);
        EXPECT_EQ(r.batch, c.batch);
    }
    batch_reset();
}

TEST(CommandLine, TheModelFieldAndTheCopiesOfTheRequest) {
    char out[16];
    batch_reset();
    EXPECT_EQ(batch_copy_model_file(out, sizeof out), 0);  // interactive: nothing copied
    EXPECT_STREQ(out, "");

    batch_parse({"-m", "PRG", "-f", "a.pdm"});
    EXPECT_EQ(batch_copy_display_name(out, sizeof out), 1);
    EXPECT_STREQ(out, "a.pdm");  // without -n the model file stands for the name

    batch_parse({"-m", "PRG", "-f", "a-rather-long-name.pdm", "-n", "Shop"});
    EXPECT_EQ(batch_copy_display_name(out, sizeof out), 1);
    EXPECT_STREQ(out, "Shop");
    // A model file longer than the buffer is left out, not cut into another file's name.
    EXPECT_EQ(batch_copy_model_file(out, sizeof out), 1);
    EXPECT_STREQ(out, "");
    batch_reset();
}

TEST(CommandLine, SplitAtBlanks) {
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"    ", {}},
        {"-m PRG", {"-m", "PRG"}},
        {"  -m   PRG  -f x.pdm ", {"-m", "PRG", "-f", "x.pdm"}},
        {"a\tb \"c d\"", {"a\tb", "\"c", "d\""}},  // tabs and quotes are plain characters
    };
    for (const auto& c : cases) {
        char** words = nullptr;
        const int n = cmdline_split(c.text, &words);
        ASSERT_EQ(n, static_cast<int>(c.words.size())) << c.text;
        EXPECT_EQ(words == nullptr, n == 0);
        for (int i = 0; i < n; ++i) EXPECT_EQ(words[i], c.words[static_cast<std::size_t>(i)]);
        cmdline_free(words, n);
    }
}

TEST(CommandLine, ModuleCodesAndTheirCommands) {
    const struct {
        const char* code;
        UINT command;
    } cases[] = {{"AXN", 11041}, {"nsa", 11042}, {"NSD", 11043}, {"OBV", 11044}, {"PBG", 11045},
                 {"PBR", 11046}, {"PHS", 11047}, {"PRG", 11048}, {"SWG", 11049}, {"SWR", 11050},
                 {"UNF", 11051}, {"vwpx", 11052}};
    for (const auto& c : cases) {
        const GenCommand* g = gen_command_by_code(c.code);
        ASSERT_NE(g, nullptr) << c.code;
        EXPECT_EQ(g->command, c.command) << c.code;
    }
    // Axiant and PowerHouse open the same dialog.
    EXPECT_EQ(gen_command_by_id(11041)->open, gen_command_by_id(11047)->open);
}

// Every generator's dialog answers alike: 0 when cancelled, and -1 when it cannot be made, which
// batch mode's exit code reports as a failure rather than as a completed run.
class GeneratorDialogs : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        ASSERT_TRUE(framectl_register_class(PLATFORM_INSTANCE));  // the dialogs' own controls
    }
};

TEST_F(GeneratorDialogs, EveryDialogAnswersCancelAndFailureAlike) {
    const struct {
        UINT command;
        int dialog;
    } generators[] = {{11041, 11000}, {11042, 15000}, {11043, 16000}, {11044, 18000},
                      {11045, 13000}, {11046, 13100}, {11048, 10000}, {11049, 14000},
                      {11050, 14100}, {11051, 17000}, {11052, 19500}};
    batch_reset();
    for (const auto& g : generators) {
        const GenCommand* command = gen_command_by_id(g.command);
        ASSERT_NE(command, nullptr) << g.command;
        script(("dialog " + std::to_string(g.dialog) + "\nclick 2\n").c_str());
        EXPECT_EQ(command->open(0), 0) << g.command;
    }
    const HINSTANCE instance = app_instance();
    app_set_instance(static_cast<HINSTANCE>(0x5A5A));  // holds no dialog templates
    for (const auto& g : generators) {
        batch_reset();
        EXPECT_EQ(gen_command_by_id(g.command)->open(0), -1) << g.command;
        gen_dispatch_command(0, g.command);
        EXPECT_EQ(batch_exit_code(), 1) << g.command;
    }
    app_set_instance(instance);
    batch_reset();
}

}  // namespace
