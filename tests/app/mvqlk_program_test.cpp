// The mvqlk program as a modelling tool and a user meet it: started with a command line (batch
// mode) or without one (the main window), driven by an input script, its log, exit code, output
// files and settings file checked. Each case runs the program of this tree in a fresh Windows
// directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/support/tools_model.h"
#include "platform/support/programs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kModel = std::string(MVQLK_TEST_DATA) + "/app/progress/orders.pdm";
const std::string kCompleted = "box  Morvanta / Quorlink - Message  | Generation completed | ok";
const std::string kGolden = std::string(MVQLK_TEST_DATA) + "/app/progress/default/";
const std::string kTerminated = "box  Morvanta / Quorlink - Error  | Generation terminated with error | ok";

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kShop = std::string(MVQLK_TEST_DATA) + "/app/gen/shop.pdm";

// How often the words stand in the text.
std::size_t count(const std::string& text, const std::string& words) {
    std::size_t n = 0;
    for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + words.size())) ++n;
    return n;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("mvqlk_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs mvqlk with the words and the script; the exit code. The log's lines land in log.
    // More MVQLK_ settings may be given in env.
    int run(const std::vector<std::string>& words, const std::string& script, std::vector<std::string> env = {}) {
        {
            std::ofstream(dir / "script.txt") << script;
        }
        env.push_back("MVQLK_SCRIPT=" + (dir / "script.txt").string());
        env.push_back("MVQLK_LOG=" + (dir / "log.txt").string());
        const int code = start(words, env);
        log.clear();
        std::istringstream lines(read_text(dir / "log.txt"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("beep ", 0) != 0) log.push_back(line);
        return code;
    }

    // Runs mvqlk as typed in a terminal: no display, no script, no log file. Its standard error
    // lands in terminal.
    int run_in_terminal(const std::vector<std::string>& words) {
        const int code = start(words, {}, {"DISPLAY=", "WAYLAND_DISPLAY="});
        terminal = read_text(dir / "stderr.txt");
        return code;
    }

    // Starts mvqlk in dir with the words and the environment (MVQLK_HOME and the settings given
    // here in place of the caller's MVQLK_ ones and those named in left_out), standard error
    // into dir/stderr.txt; the exit code.
    int start(const std::vector<std::string>& words, std::vector<std::string> env_text,
              const std::vector<std::string>& left_out = {}) {
        env_text.push_back("MVQLK_HOME=" + (dir / "home").string());
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            bool keep = v.rfind("MVQLK_", 0) != 0;
            for (const std::string& name : left_out) keep = keep && v.rfind(name, 0) != 0;
            if (keep) env_text.push_back(v);
        }
        std::vector<char*> env;
        for (std::string& v : env_text) env.push_back(v.data());
        env.push_back(nullptr);
        std::vector<std::string> arg_text = {MVQLK_PROGRAM};
        arg_text.insert(arg_text.end(), words.begin(), words.end());
        std::vector<char*> args;
        for (std::string& a : arg_text) args.push_back(a.data());
        args.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string cwd = dir.string();
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        const std::string err = (dir / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, MVQLK_PROGRAM, &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string settings() const { return read_text(dir / "home" / "MVQLK.INI"); }
    std::string file(const std::string& name) const { return read_text(dir / name); }

    fs::path dir;
    std::vector<std::string> log;
    std::string terminal;
};

// The modelling tool's call: the model field shows the display name, locked; the model read is
// the -f file; the calling window is given back when the dialog ends. Progress writes the .df file.
TEST_F(Program, BatchRunWritesTheDefinitionFile) {
    const int code = run({"-m", "PRG", "-f", kModel, "-n", "Orders", "-w", "1234"},
                         "dialog 10000\n"
                         "set 10003 orders.df\n"
                         "click 1\n"
                         "answer ok\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{kCompleted, "window 1234 | enabled raised"}));
    EXPECT_EQ(file("orders.df"), read_text(kGolden + "orders.df"));
    EXPECT_EQ(file("ccolo1.v"), read_text(kGolden + "ccolo1.v"));
    EXPECT_EQ(settings(), "");  // the hidden main window saves no position
}

// File names in UTF-8, as a desktop gives them: the model named on the command line and the
// output named in the (UTF-8) script are found and written under those names.
TEST_F(Program, BatchRunOnUtf8NamesWritesUtf8Names) {
    fs::create_directories(dir / "mod\xC3\xA8les");
    fs::copy_file(kModel, dir / "mod\xC3\xA8les" / "commandes \xC3\xA9t\xC3\xA9.pdm");
    const int code = run({"-m", "PRG", "-f", (dir / "mod\xC3\xA8les" / "commandes \xC3\xA9t\xC3\xA9.pdm").string()},
                         "dialog 10000\n"
                         "set 10003 mod\xC3\xA8les/sortie \xE2\x82\xAC.df\n"
                         "click 1\n"
                         "answer ok\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{kCompleted}));
    EXPECT_EQ(file("mod\xC3\xA8les/sortie \xE2\x82\xAC.df"), read_text(kGolden + "orders.df"));
}

// Uniface in batch mode: dialog 17000 shows the -n name, reads the -f file and ends through the
// common ending (the calling window given back).
TEST_F(Program, BatchUnifaceRunWritesTheCifFile) {
    const int code = run({"-m", "UNF", "-f", kModel, "-n", "Orders", "-w", "1234"},
                         "dialog 17000\n"
                         "set 17003 orders.cif\n"
                         "click 1\n"
                         "answer ok\n");
    EXPECT_EQ(code, 0);
    const std::vector<std::string> expected = {kCompleted, "window 1234 | enabled raised"};
    EXPECT_EQ(log, expected);
    const std::string cif = file("orders.cif");
    EXPECT_EQ(cif.rfind("; Uniface CASE Interface Format file; conceptual schema ", 0), 0u);
    EXPECT_NE(cif.find("\r\nEX CUSTOMER  #Z DEF"), std::string::npos);
}

// The model field is locked: what a script sets there is not what is read; an empty .df field
// is refused with its message and the dialog stays.
TEST_F(Program, BatchModelFieldIsLockedAndFieldsAreRequired) {
    const int code = run({"-m", "prg", "-f", kModel},
                         "dialog 10000\n"
                         "click 1\n"
                         "answer ok\n"
                         "set 10003 out.df\n"
                         "click 1\n"
                         "answer ok\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"box  Morvanta / Quorlink - Error  | Value must be entered. | ok",
                                             kCompleted}));
    EXPECT_EQ(file("out.df"), read_text(kGolden + "orders.df"));
}

// Exit codes: a cancel is 0 and gives the caller's window back; a run that ended with an error
// and was then cancelled is 1; a script that runs out is 3.
TEST_F(Program, BatchExitCodes) {
    EXPECT_EQ(run({"-m", "PRG", "-f", kModel, "-w", "77"}, "dialog 10000\nclick 2\n"), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"window 77 | enabled raised"}));

    // A full disk: the write error, "Generation terminated with error", the dialog stays open (the
    // Messages window, which shows the include file written, is closed first).
    EXPECT_EQ(run({"-m", "PRG", "-f", kModel, "-w", "77"},
                  "dialog 10000\nset 10003 /dev/full\nclick 1\nanswer yes\nanswer ok\nanswer ok\nclose\n"
                  "dialog 10000\nclick 2\n"),
              1);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(log[0].find("already exists"), std::string::npos);
    EXPECT_EQ(log[1], "box  Morvanta / Quorlink - Error  | Unable to write this file to disk ! | ok");
    EXPECT_EQ(log[2], kTerminated);
    EXPECT_EQ(log[3], "window 77 | enabled raised");

    // A model that cannot be opened: the opener's message, no "terminated" box, exit 1.
    EXPECT_EQ(run({"-m", "PRG", "-f", (dir / "missing.pdm").string()},
                  "dialog 10000\nset 10003 x.df\nclick 1\nanswer ok\nclick 2\n"),
              1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Can't open the file"), std::string::npos);

    EXPECT_EQ(run({"-m", "PRG", "-f", kModel}, "dialog 10000\n"), 3);
}

// Models from outside that are not whole: a file cut inside a table (inside a row, right after its
// data head, inside a multi-line value, in the attribute tables) or a table that lost its data head
// fails the read, and the run ends "terminated with error" instead of generating from the part
// read. A name that is no regular file (a named pipe, a device, a directory) is refused before it
// is opened, as a missing file is. Each run then ends with exit code 1.
TEST_F(Program, ModelsCutOrNotRegularFilesFailTheRun) {
    std::vector<std::string> lines;  // the model's lines, each with its CR LF
    {
        std::istringstream in(read_text(kModel));
        for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    }
    const auto find = [&](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(text, 0) == 0) return i;
        ADD_FAILURE() << text;
        return std::size_t{0};
    };
    const auto first = [&](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i];
        return text;
    };
    const std::size_t columns_data = find("/BEGIN_DATA KUVCOLN");
    const std::size_t attributes_data = find("/BEGIN_DATA KUVEXAT");
    std::string without_data_head;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i != columns_data) without_data_head += lines[i];
    const struct {
        const char* what;
        std::string bytes;
    } cut[] = {
        {"inside a row", first(columns_data + 1 + 7)},
        {"right after the data head", first(columns_data + 1)},
        {"inside a multi-line value", first(columns_data + 1 + 15) + "first line\\\r\n"},
        {"inside the attribute tables", first(attributes_data + 1 + 3)},
        {"a table without its data head", without_data_head},
    };
    const std::string script = "dialog 10000\nset 10003 out.df\nclick 1\nanswer ok\nclick 2\n";
    for (const auto& c : cut) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "cut.pdm", std::ios::binary) << c.bytes;
        fs::remove(dir / "out.df");
        EXPECT_EQ(run({"-m", "PRG", "-f", (dir / "cut.pdm").string()}, script), 1);
        EXPECT_EQ(log, std::vector<std::string>{kTerminated});
    }

    ASSERT_EQ(::mkfifo((dir / "pipe.pdm").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.pdm");
    for (const std::string& name : {(dir / "pipe.pdm").string(), std::string("/dev/zero"), (dir / "folder.pdm").string()}) {
        SCOPED_TRACE(name);
        fs::remove(dir / "out.df");
        EXPECT_EQ(run({"-m", "PRG", "-f", name}, script), 1);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("Can't open the file '" + name + "'"), std::string::npos);
    }
}

// A refused command line shows its message and the program goes on with its main window.
TEST_F(Program, RefusedCommandLineGoesOnInteractively) {
    const struct {
        std::vector<std::string> words;
        const char* box;  // null: no message
    } cases[] = {
        {{"-m", "PRG", "-f"}, "Invalid number of arguments"},
        {{"-m", "XYZ", "-f", "a.pdm"}, "Invalid module name"},
        {{"-m", "PRG"}, "Invalid argument"},
        {{"-m", "PRG", "-f", "a.pdm", "-n", "Line\nBreak"}, "Invalid argument"},
        {{"   "}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        EXPECT_EQ(run(c.words, std::string(c.box ? "answer ok\n" : "") + "menu 21038\n"), 0);
        std::vector<std::string> expected;
        if (c.box) expected.push_back(std::string("box  Morvanta / Quorlink - Error  | ") + c.box + " | ok");
        EXPECT_EQ(log, expected);
        // The main window was shown and closed: it saved its position.
        EXPECT_NE(settings().find("WindowRight="), std::string::npos);
    }
}

// Started in a terminal without a display or a script: the person reads the box's caption and
// text, then how to give mvqlk a display or a script (and no beep); the exit code is 1, as for an
// error. 3 stays for a script that was given and ran out (BatchExitCodes).
TEST_F(Program, TerminalWithoutDisplayOrScriptShowsTheBoxAndExitsOne) {
    const std::string how = " needs input, and there is no display or input script to give it: run mvqlk on a desktop "
                            "(DISPLAY) or with an input script (MVQLK_SCRIPT=file)\n";
    const std::string error_box = "mvqlk: message box \" Morvanta / Quorlink - Error \"" + how;
    const struct {
        std::vector<std::string> words;
        std::string shown;
    } cases[] = {
        {{"-x", "1", "-m", "PRG"}, "Morvanta / Quorlink - Error\nInvalid argument\n" + error_box},
        {{"-h"}, "Morvanta / Quorlink - Error\nInvalid number of arguments\n" + error_box},
        {{"--help"}, "Morvanta / Quorlink - Error\nInvalid number of arguments\n" + error_box},
        {{"-m", "XYZ", "-f", "a.pdm"}, "Morvanta / Quorlink - Error\nInvalid module name\n" + error_box},
        {{}, "mvqlk: the message loop (the active window is \"Morvanta / Quorlink\")" + how},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.empty() ? std::string("no words") : c.words[0]);
        EXPECT_EQ(run_in_terminal(c.words), 1);
        EXPECT_EQ(terminal, c.shown);
    }
}

// The main window: the Development menu opens the Progress dialog (its Help button and F1 open
// the help), Help > Index, Using Help, the About box that only OK closes, and Exit. No help viewer
// is set and no help file is there: each help request shows the help engine's box naming the
// file, and the program goes on.
TEST_F(Program, MenusHelpAndAboutBox) {
    const auto script = [](const std::string& after_help) {
        return "menu 11048\n"
               "dialog 10000\n"
               "click 20008\n" + after_help +
               "key F1\n" + after_help +
               "click 2\n"
               "menu 11045\n"
               "dialog 13000\n"
               "click 2\n"
               "key F1\n" + after_help +
               "menu 21342\n" + after_help +
               "menu 21343\n"
               "dialog 20001\n"
               "key Escape\n"
               "close\n"
               "dialog 20001\n"
               "click 1\n"
               "menu 21038\n";
    };
    const std::string missing = "box Windows Help | Cannot find the MORVANTA.HLP file. | ok";
    EXPECT_EQ(run({}, script("answer ok\n")), 0);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "help MORVANTA.HLP | context | 3050", missing,
                       "help MORVANTA.HLP | context | 3050", missing,
                       "help MORVANTA.HLP | context | 1", missing,
                       "help WINHELP.HLP | contents | 0", "box Windows Help | Cannot find the WINHELP.HLP file. | ok",
                   }));

    // The help files in the Windows directory: found, no box.
    std::ofstream(dir / "home" / "MORVANTA.HLP") << "help";
    std::ofstream(dir / "home" / "WINHELP.HLP") << "help";
    EXPECT_EQ(run({}, script("")), 0);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "help MORVANTA.HLP | context | 3050",
                       "help MORVANTA.HLP | context | 3050",
                       "help MORVANTA.HLP | context | 1",
                       "help WINHELP.HLP | contents | 0",
                   }));
}

// A help viewer set: it is started with the help file and the context, whether the file is there
// or not, and no box is shown. (touch stands for the viewer: it makes a file of each argument.)
TEST_F(Program, HelpViewerGetsTheFileAndContext) {
    EXPECT_EQ(run({}, "key F1\nmenu 21038\n", {"MVQLK_HELP_VIEWER=touch"}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"help MORVANTA.HLP | context | 1"}));
    for (int i = 0; i < 100 && !(fs::exists(dir / "MORVANTA.HLP") && fs::exists(dir / "1")); ++i) ::usleep(50000);
    EXPECT_TRUE(fs::exists(dir / "MORVANTA.HLP"));
    EXPECT_TRUE(fs::exists(dir / "1"));
}

// F3 hides the status bar and writes ShowStatBar; the next start keeps it hidden, and F3 there
// shows it again. Exit saves the window's position, which the next start takes.
TEST_F(Program, StatusBarAndWindowPositionSurviveARestart) {
    ASSERT_EQ(run({}, "key F3\nmenu 21038\n"), 0);
    const std::string first = settings();
    EXPECT_NE(first.find("ShowStatBar=no"), std::string::npos);
    EXPECT_NE(first.find("WindowRight="), std::string::npos);

    {
        std::ofstream(dir / "home" / "MVQLK.INI", std::ios::binary)
            << "[Morvanta/QLK]\r\nShowStatBar=no\r\nWindowLeft=10\r\nWindowTop=20\r\nWindowRight=410\r\n"
               "WindowBottom=320\r\n";
    }
    ASSERT_EQ(run({}, "key F3\nmenu 21038\n"), 0);
    EXPECT_EQ(settings(),
              "[Morvanta/QLK]\r\nShowStatBar=yes\r\nWindowLeft=10\r\nWindowTop=20\r\nWindowRight=410\r\n"
              "WindowBottom=320\r\n");

    // A saved right edge without a bottom edge is ignored: the default placement stays.
    {
        std::ofstream(dir / "home" / "MVQLK.INI", std::ios::binary)
            << "[Morvanta/QLK]\r\nWindowRight=410\r\nWindowBottom=0\r\n";
    }
    ASSERT_EQ(run({}, "menu 21038\n"), 0);
    EXPECT_EQ(settings().find("WindowRight=410"), std::string::npos);
}

// Grayed dialog boxes off: the setting is written and the next start's menu shows it unchecked.
TEST_F(Program, GrayedDialogBoxesSetting) {
    ASSERT_EQ(run({}, "menu 21288\nmenu 21038\n"), 0);
    EXPECT_NE(settings().find("Dlg3DLook=no"), std::string::npos);
    ASSERT_EQ(run({}, "menu 21288\nmenu 21038\n"), 0);
    EXPECT_NE(settings().find("Dlg3DLook=yes"), std::string::npos);
}

// The PDL dialog from the menu: a failed run remembers nothing; after a successful one the next
// opening brings the files and the check box back, so OK alone runs again (replacing the file
// after the question).
TEST_F(Program, PdlDialogRemembersAfterASuccessfulRunOnly) {
    ASSERT_EQ(run({}, "menu 11047\ndialog 11000\nset 11001 missing.pdm\nset 11003 out.pdl\nclick 1\nanswer ok\n"
                      "click 2\nmenu 21038\n"),
              0);
    EXPECT_EQ(settings().find("[Cognos]"), std::string::npos);
    ASSERT_EQ(run({}, "menu 11041\ndialog 11000\nset 11001 " + kModel +
                          "\nset 11003 out.pdl\ncheck 11005 0\nclick 1\nanswer ok\n"
                          "menu 11047\ndialog 11000\nclick 1\nanswer yes\nanswer ok\nmenu 21038\n"),
              0);
    EXPECT_EQ(log.back(), "box  Morvanta / Quorlink - Message  | Generation Completed | ok");
    EXPECT_NE(settings().find("[Cognos]\r\nModelFileName=" + kModel + "\r\nPDLFileName=out.pdl\r\nNoFKColumns=no\r\n"),
              std::string::npos)
        << settings();
    EXPECT_NE(file("out.pdl").find("ELEMENT CUST_ID"), std::string::npos);
}

// NS-Access's DB target name is trimmed, its accents folded and upper-cased; with "Externals
// only" the tables get their EXTERNAL line alone.
TEST_F(Program, NsAccessTargetNamesAreTrimmedAndUpperCased) {
    ASSERT_EQ(run({"-m", "NSA", "-f", kModel},
                  "dialog 15000\nset 15003 out.nsa\nset 15006   b\xE4se  \ncheck 15005 1\nclick 1\nanswer ok\n"),
              0);
    const std::string nsa = file("out.nsa");
    EXPECT_NE(nsa.find("TABLE CUSTOMER EXTERNAL DB.BASE CUSTOMER '' ''\r\n"), std::string::npos) << nsa;
    EXPECT_NE(nsa.find("EXTERNALS=ON"), std::string::npos);
    EXPECT_EQ(nsa.find("TABLE CUSTOMER DESCR"), std::string::npos);
}

// A text field keeps exactly the characters its dialog states: a text of that length is written
// whole, one character more is cut back to it, in every place the output holds it. NS-Access's DB
// and UI target names (30) in the EXTERNAL lines (shop.pdm names its own DB target, so its UI
// target is the one typed), Uniface's DBMS code (30) in the entity records, ViewPoint's
// superviews owner (40) in the superview row.
TEST_F(Program, TextFieldsKeepTheirStatedLength) {
    fs::create_directories(dir / "views");
    {
        std::ofstream(dir / "tools.pdm", std::ios::binary) << tools_model().text();
    }
    const struct {
        const char* code;
        std::string model;
        std::string fields;  // the script's settings before the field under test
        int field;
        std::size_t length;
        const char* output;
        const char* before;  // what stands before the text in the output
        const char* after;   // and after it
    } cases[] = {
        {"NSA", kModel, "dialog 15000\nset 15003 out.txt\ncheck 15005 1\n", 15006, 30, "out.txt", "EXTERNAL DB.", " "},
        {"NSA", kShop, "dialog 15000\nset 15003 out.txt\n", 15007, 30, "out.txt", "EXTERNAL UI.", " "},
        {"UNF", kModel, "dialog 17000\nset 17003 out.txt\n", 17005, 30, "out.txt", " #Z ", " #C "},
        {"VWP", (dir / "tools.pdm").string(), "dialog 19500\nset 19503 views\n", 19505, 40, "views/Budget", "\n0|", "|Budget|"},
    };
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const auto& c : cases) {
        for (const std::size_t typed : {c.length, c.length + 1}) {
            SCOPED_TRACE(std::string(c.code) + " " + std::to_string(typed));
            fs::remove(dir / "out.txt");
            const std::string text = letters.substr(0, typed);
            ASSERT_EQ(run({"-m", c.code, "-f", c.model},
                          c.fields + "set " + std::to_string(c.field) + " " + text + "\nclick 1\nanswer ok\n"),
                      0);
            EXPECT_EQ(log.back(), kCompleted);
            const std::string out = file(c.output);
            const std::string kept = std::string(c.before) + letters.substr(0, c.length) + c.after;
            EXPECT_GT(count(out, c.before), 0u) << out.substr(0, 400);
            EXPECT_EQ(count(out, kept), count(out, c.before)) << out.substr(0, 400);
        }
    }
}

// Paths are used whole: an output file below a directory of 100 characters is written under its
// own name (not under a name cut at the 120th character), and a directory of 129 characters
// receives the files. A path longer than a path buffer holds is refused with the invalid-name box
// before anything is written, and the run then ends with exit code 1.
TEST_F(Program, PathsAreUsedWholeOrRefused) {
    {
        std::ofstream(dir / "tools.pdm", std::ios::binary) << tools_model().text();
    }
    const std::string deep = "sub/" + std::string(100, 'd');
    const std::string wide = "sub/" + std::string(125, 'w');  // 129 characters
    const struct {
        const char* code;
        const char* dialog;  // the script's lines before the path is set
        int field;
        std::string path;
        std::string written;  // the file that must be there afterwards
        const char* completed;
    } cases[] = {
        {"PRG", "dialog 10000\n", 10003, deep + "/out.x", deep + "/out.x", "Generation completed"},
        {"AXN", "dialog 11000\n", 11003, deep + "/out.x", deep + "/out.x", "Generation Completed"},
        {"NSA", "dialog 15000\n", 15003, deep + "/out.x", deep + "/out.x", "Generation completed"},
        {"UNF", "dialog 17000\n", 17003, deep + "/out.x", deep + "/out.x", "Generation completed"},
        {"OBV", "dialog 18000\n", 18003, deep + "/out.x", deep + "/out.x", "Generation completed"},
        {"NSD", "dialog 16000\n", 16003, wide, wide + "/DEPT.SEG", "Generation completed"},
        {"VWP", "dialog 19500\nset 19505 SYSADM\n", 19503, wide, wide + "/Budget", "Generation completed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        fs::remove_all(dir / "sub");
        fs::create_directories(dir / deep);
        fs::create_directories(dir / wide);
        const std::string set = "set " + std::to_string(c.field) + " ";
        ASSERT_EQ(run({"-m", c.code, "-f", (dir / "tools.pdm").string()},
                      c.dialog + set + c.path + "\nclick 1\nanswer ok\n"),
                  0);
        EXPECT_EQ(log.back(), "box  Morvanta / Quorlink - Message  | " + std::string(c.completed) + " | ok");
        EXPECT_TRUE(fs::is_regular_file(dir / c.written));
        std::vector<std::string> in_sub;
        for (const auto& entry : fs::directory_iterator(dir / "sub")) in_sub.push_back(entry.path().filename().string());
        std::sort(in_sub.begin(), in_sub.end());
        EXPECT_EQ(in_sub, (std::vector<std::string>{std::string(100, 'd'), std::string(125, 'w')}));

        // The same field given a path of 1100 characters: the box, no run, and Cancel exits 1.
        const std::string too_long = "sub/" + std::string(1096, 'x');
        ASSERT_EQ(run({"-m", c.code, "-f", (dir / "tools.pdm").string()},
                      c.dialog + set + too_long + "\nclick 1\nanswer ok\nclick 2\n"),
                  1);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("box  Morvanta / Quorlink - Error  | Invalid file name 'sub/xxx", 0), 0u) << log[0];
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator()), 2);
    }
}

// Saved paths come back whole: a file name of more than 120 characters in the settings is the
// file written; one longer than a path buffer holds is left out of its field, never cut, so that
// OK asks for it.
TEST_F(Program, SavedPathsComeBackWholeOrNotAtAll) {
    const std::string deep = "sub/" + std::string(100, 'd') + "/out.x";
    const std::string too_long = "sub/" + std::string(1096, 'x');
    const struct {
        const char* code;
        const char* section;
        const char* key;
        const char* others;  // the section's other settings
        const char* dialog;
        const char* ok;      // the script's answer to a completed run
    } cases[] = {
        {"AXN", "Cognos", "PDLFileName", "", "dialog 11000\n", "answer ok\n"},
        {"SWG", "TW", "CsvFileName", "Owner=OWN\r\nNotImport=yes\r\n", "dialog 14000\n", ""},
    };
    const auto save = [&](const std::string& section, const std::string& text) {
        std::ofstream(dir / "home" / "MVQLK.INI", std::ios::binary) << "[" << section << "]\r\n" << text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        fs::remove_all(dir / "sub");
        fs::create_directories((dir / deep).parent_path());
        save(c.section, std::string(c.key) + "=" + deep + "\r\n" + c.others);
        EXPECT_EQ(run({"-m", c.code, "-f", kModel}, std::string(c.dialog) + "click 1\n" + c.ok), 0);
        EXPECT_TRUE(fs::is_regular_file(dir / deep));

        save(c.section, std::string(c.key) + "=" + too_long + "\r\n" + c.others);
        EXPECT_EQ(run({"-m", c.code, "-f", kModel}, std::string(c.dialog) + "click 1\nanswer ok\nclick 2\n"), 0);
        EXPECT_EQ(log, (std::vector<std::string>{"box  Morvanta / Quorlink - Error  | Value must be entered. | ok"}));
    }
}

// A name a dialog refuses with the invalid-name box counts as a failed run: after Cancel the exit
// code is 1, as with every other dialog. The imports without -c find the model's name in their
// locked field and never hand it over; the export to TeamWindows passes its CSV file to the
// program through a template variable of 160 characters, so a longer name is refused there.
TEST_F(Program, RefusedNamesEndInExitCodeOne) {
    const std::string model = (dir / "m.pdm").string();
    fs::copy_file(kModel, model);
    {
        std::ofstream(dir / "pb.ini", std::ios::binary) << "[DBMS_PROFILES]\r\nPROFILES='P1'\r\n";
    }
    const std::string csv = "sub/" + std::string(200, 'c') + ".csv";
    const struct {
        const char* code;
        std::string script;
        std::string name;  // the name the box shows
    } cases[] = {
        {"PBR", "dialog 13100\nselect 13103 P1\nclick 1\nanswer ok\nclick 2\n", model},
        {"SWR", "dialog 14100\nclick 1\nanswer ok\nclick 2\n", model},
        {"SWG", "dialog 14000\nset 14003 " + csv + "\nset 14005 OWN\nclick 1\nanswer ok\nclick 2\n", csv.substr(0, 160)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        {
            std::ofstream(dir / "home" / "MVQLK.INI", std::ios::binary)
                << "[PB]\r\nPBInit=" << (dir / "pb.ini").string() << "\r\n";
        }
        EXPECT_EQ(run({"-m", c.code, "-f", model, "-n", model}, c.script), 1);
        EXPECT_EQ(log, (std::vector<std::string>{"box  Morvanta / Quorlink - Error  | Invalid file name '" + c.name +
                                                 "'.Please change the name of file. | ok"}));
        EXPECT_TRUE(fs::is_regular_file(model));
    }
}

// The Messages window printed on the printer of WIN.INI. A run that cannot write its .df file
// keeps its dialog open, and the Messages window, which shows the include file written, comes up
// after the error boxes; its Print button prints the text as a document headed by the window's
// title, a page number in the footer. Cancelling in the printing dialog leaves no file, and with
// no printer Print does nothing and shows no box.
TEST_F(Program, MessagesWindowPrintsOnThePdfPrinter) {
    const std::vector<std::string> words = {"-m", "PRG", "-f", kModel};
    const std::string run_progress = "dialog 10000\nset 10003 /dev/full\nclick 1\nanswer yes\nanswer ok\nanswer ok\n";
    const std::string exit_program = "dialog 20003\nclick 20004\ndialog 10000\nclick 2\n";
    const fs::path spool = dir / "home" / "spool";
    const auto write_printers = [&](const std::string& win_ini) {
        std::ofstream(dir / "home" / "WIN.INI", std::ios::binary) << win_ini;
    };
    const std::string pdf_printer = "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:\r\n";

    write_printers(pdf_printer);
    ASSERT_EQ(run(words, run_progress + "dialog 20003\nclick 20038\n" + exit_program), 1);
    // The run's three boxes (the replace question, the write error, "terminated") and none more.
    const std::vector<std::string> failed = log;
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[2], kTerminated);
    ASSERT_EQ(test_programs::file_names(spool.string()), (std::vector<std::string>{"job-1.pdf"}));
    if (test_programs::have_program("pdftotext")) {
        const std::string text = test_programs::run("pdftotext -layout " + (spool / "job-1.pdf").string() + " -");
        for (const char* expected : {"FIELD : ITEM.COLOUR", "Validation expression in file 'ccolo1.v'", "Messages", "Page 1"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }

    // Cancel in the printing dialog, confirmed: no job is left behind. The printing dialog is the
    // active window while the job runs, and the script takes one step at each page the job puts
    // out: the one page of this text leaves room for the Cancel alone.
    fs::remove_all(spool);
    ASSERT_EQ(run(words, run_progress + "dialog 20003\nclick 20038\nclick 2\nanswer yes\n" + exit_program), 1);
    std::vector<std::string> cancelled = failed;
    cancelled.push_back("box  Morvanta / Quorlink - Confirmation  | Do you want to cancel printing ? | yes");
    EXPECT_EQ(log, cancelled);
    EXPECT_TRUE(test_programs::file_names(spool.string()).empty());

    // No printer: nothing printed, no box.
    fs::remove_all(spool);
    write_printers("");
    ASSERT_EQ(run(words, run_progress + "dialog 20003\nclick 20038\n" + exit_program), 1);
    EXPECT_EQ(log, failed);
    EXPECT_TRUE(test_programs::file_names(spool.string()).empty());
}

#ifdef KORDAX_PROGRAM
// KORDAX's PDM file of the bundled example databases, out/example.pdm; "" when KORDAX failed.
std::string kordax_examples(const fs::path& dir) {
    fs::create_directories(dir / "out");
    const std::string pdm = (dir / "out" / "example.pdm").string();
    std::vector<std::string> arg_text = {KORDAX_PROGRAM, pdm, std::string(MVQLK_EXAMPLES) + "/kordax/*.*"};
    std::vector<char*> args;
    for (std::string& a : arg_text) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, KORDAX_PROGRAM, nullptr, nullptr, args.data(), environ) != 0) return "";
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? pdm : "";
}

std::string example_script(const char* name) { return read_text(fs::path(MVQLK_EXAMPLES) / "mvqlk" / name); }

// The modelling tool's calls of the PDL, NS-Access and NS-Design generators on KORDAX's output of
// the bundled examples, each driven by the job's input script: Axiant and PowerHouse write the
// same PDL file, NS-Access its import file, NS-Design one segment file per table.
TEST_F(Program, BatchRunsOfTheOtherGeneratorsOnKordaxOutput) {
    fs::create_directories(dir / "out" / "segments");
    const std::string pdm = kordax_examples(dir);
    ASSERT_FALSE(pdm.empty());
    const struct {
        const char* code;
        const char* script;
        const char* completed;
    } runs[] = {{"AXN", "pdl.script", "Generation Completed"},
                {"PHS", "pdl.script", "Generation Completed"},
                {"NSA", "nsaccess.script", "Generation completed"},
                {"NSD", "nsdesign.script", "Generation completed"}};
    std::string axiant;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.code);
        fs::remove(dir / "out" / "example.pdl");
        EXPECT_EQ(run({"-m", r.code, "-f", pdm, "-n", "Example"}, example_script(r.script)), 0);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "box  Morvanta / Quorlink - Message  | " + std::string(r.completed) + " | ok");
        if (std::string(r.code) == "AXN") axiant = file("out/example.pdl");
        if (std::string(r.code) == "PHS") {
            EXPECT_EQ(file("out/example.pdl"), axiant);
            EXPECT_NE(axiant.find("\r\n; Load\r\nLOAD\r\n"), std::string::npos);
        }
    }
    EXPECT_NE(file("out/example.nsa").find(";***END OF EXPORT ***\r\n"), std::string::npos);
    std::size_t segments = 0;
    for (const auto& entry : fs::directory_iterator(dir / "out" / "segments")) {
        EXPECT_EQ(entry.path().extension(), ".SEG");
        ++segments;
    }
    EXPECT_GT(segments, 0u);
    // PDL's settings keep the PDL file but not the display name as the model file.
    EXPECT_NE(settings().find("PDLFileName=out/example.pdl"), std::string::npos) << settings();
    EXPECT_EQ(settings().find("ModelFileName"), std::string::npos) << settings();
}
// The Uniface, ObjectView and ViewPoint generators on the same output, as the modelling tool calls
// them: the display name shown, the -f file read, the calling window given back at the common
// ending. KORDAX writes no extended attributes: the ObjectView file holds the application block
// alone and no table names a superview.
TEST_F(Program, BatchRunsOfTheLastGeneratorsOnKordaxOutput) {
    fs::create_directories(dir / "out" / "superviews");
    const std::string pdm = kordax_examples(dir);
    ASSERT_FALSE(pdm.empty());
    const struct {
        const char* code;
        const char* script;
        int dialog;
    } runs[] = {{"UNF", "uniface.script", 17000}, {"OBV", "objectview.script", 18000}, {"VWP", "viewpoint.script", 19500}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.code);
        // The model field is locked on the display name: a script cannot type into it.
        const std::string locked = "dialog " + std::to_string(r.dialog) + "\nset " + std::to_string(r.dialog + 1) + " x\n";
        EXPECT_EQ(run({"-m", r.code, "-f", pdm, "-n", "Example"}, locked), 3);
        EXPECT_EQ(run({"-m", r.code, "-f", pdm, "-n", "Example", "-w", "77"}, example_script(r.script)), 0);
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], kCompleted);
        EXPECT_EQ(log.back(), "window 77 | enabled raised");
    }
    EXPECT_EQ(file("out/example.cif").rfind("; Uniface CASE Interface Format file", 0), 0u) << file("out/example.cif");
    EXPECT_NE(file("out/example.cif").find("\r\nEX "), std::string::npos);
    EXPECT_EQ(file("out/example.xad"), "/BEGIN_APPLICATION\r\nKORDAX\r\nkordax\r\n/END_APPLICATION\r\n");
    EXPECT_TRUE(fs::is_empty(dir / "out" / "superviews"));
}

// ViewPoint's three fields are required, the owner last; the dialog stays open after the complaint.
TEST_F(Program, ViewPointOwnerIsRequired) {
    fs::create_directories(dir / "out" / "superviews");
    const int code = run({"-m", "VWP", "-f", kModel},
                         "dialog 19500\n"
                         "set 19503 out/superviews\n"
                         "click 1\n"
                         "answer ok\n"
                         "set 19505 SYSADM\n"
                         "click 20008\n"
                         "click 1\n"
                         "answer ok\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"box  Morvanta / Quorlink - Error  | Value must be entered. | ok", kCompleted}));
}
#endif

}  // namespace
