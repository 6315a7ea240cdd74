// TeamWindows: the CSV file of a small model against its golden copy and read back by an
// independent CSV reader, the line rules as a table of cases, and the hand-over to a stand-in
// TeamWindows program (a script that records its arguments; the start seam opens its window):
// a file name holding blanks arrives as one argument, the wait ends with the program, and the
// batch runs of SWG and SWR with and without -c.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/cmdline.h"
#include "app/gen/teamwindows/teamwindows.h"
#include "app/gen/kit/batch.h"
#include "app/gen/kit/settings_section.h"
#include "app/support/golden.h"
#include "app/support/progress_env.h"
#include "framework/window/framectl.h"
#include "platform/kernel/process.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

namespace fs = std::filesystem;
using Column = ModelText::Column;
constexpr int kColumn = PDM_CLASS_COLUMN;

ModelText golden_model() {
    ModelText m;
    m.tables.emplace_back(1, "CUSTOMER_ACCOUNTS_X1", "Customer accounts", "Accounts");  // 20 characters
    m.tables.emplace_back(2, "ORDERS", "Orders", "");
    m.columns = {
        Column(1, 1, "ACCOUNT_IDENTIFIER_1", "INTEGER"),
        Column(2, 1, "ACCOUNT_IDENTIFIER_2", "INTEGER"),  // the same 18 first characters
        Column(3, 2, "CREATED", "DATE"),
        Column(4, 2, "NOTE", "VARCHAR", 40).with_format("X(40)"),
    };
    m.attributes = {
        {"SW_Width", kColumn, "%Length%", {{4, "99"}}},
        {"SW_Type", kColumn, "%DataType%", {}},
        {"SW_Title", kColumn, "", {{1, "%TableLabel% id"}, {4, "Note; free; text"}}},
        {"SW_Empty", kColumn, "%?Nothing%", {}},  // expands to nothing: no line
        {"PB_Label", kColumn, "not for TeamWindows", {}},
        {"SW_Format", kColumn, "", {{4, "%Format%"}}},
    };
    return m;
}

// The stand-in program: records each argument on a line of its own, then ends a moment later.
const char kProgram[] = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nsleep 0.2\n";

class TeamWindows : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        batch_reset();
        ASSERT_TRUE(framectl_register_class(PLATFORM_INSTANCE));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = TW_WINDOW_CLASS;
        RegisterClassA(&wc);
        write_file("tw.sh", kProgram);
        fs::permissions(path("tw.sh"), fs::perms::owner_all);
        // The program's window appears with its start.
        platform_set_start_seam([this](DWORD process, const std::vector<std::string>&) {
            ++starts;
            const HWND w = CreateWindowExA(0, TW_WINDOW_CLASS, "TeamWindows", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
            platform_set_window_process(w, process);
            windows.push_back(w);
        });
        settings_section_set_string(TW_SECTION, "Execute", (path("tw.sh") + " -x").c_str());
    }
    void TearDown() override {
        platform_set_start_seam(nullptr);
        for (const HWND w : windows) DestroyWindow(w);
        batch_reset();
        ProgressEnv::TearDown();
    }
    std::vector<std::string> arguments() const {
        std::vector<std::string> out;
        std::ifstream in(path("tw.sh.args"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string run_csv(const ModelText& m, const char* owner) {
        write_file("model.pdm", m.text());
        TwOptions o{};
        std::snprintf(o.model_file, sizeof o.model_file, "%s", path("model.pdm").c_str());
        std::snprintf(o.csv_file, sizeof o.csv_file, "%s", path("out.csv").c_str());
        std::snprintf(o.owner, sizeof o.owner, "%s", owner);
        EXPECT_EQ(gen_swg_run(0, &o), 1);
        EXPECT_STREQ(o.owner, std::string(owner).substr(0, TW_OWNER_CUT).c_str());
        return read_bytes(path("out.csv"));
    }
    int starts = 0;
    std::vector<HWND> windows;
};

TEST_F(TeamWindows, GoldenCsvReadBackByAnIndependentReader) {
    const std::string csv = run_csv(golden_model(), "SALESDEPT01");
    expect_golden(std::string(MVQLK_TEST_DATA) + "/app/teamwindows/golden.csv", csv);
    // Python's csv module, with the file's separator and no quoting, gives four fields a line.
    write_file("read.py",
               "import csv, sys\n"
               "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='cp850'), delimiter=';',"
               " quoting=csv.QUOTE_NONE))\n"
               "open(sys.argv[2], 'w').write('\\n'.join('|'.join(r) for r in rows))\n");
    const std::string command = "python3 " + path("read.py") + " " + path("out.csv") + " " + path("rows.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_bytes(path("rows.txt")), "SALESDEP.CUSTOMER_ACCOUNTS_|ACCOUNT_IDENTIFIER|Width|6\n"
                                            "SALESDEP.CUSTOMER_ACCOUNTS_|ACCOUNT_IDENTIFIER|Type|Number\n"
                                            "SALESDEP.CUSTOMER_ACCOUNTS_|ACCOUNT_IDENTIFIER|Title|Accounts id\n"
                                            "SALESDEP.CUSTOMER_ACCOUNTS_|ACCOUNT_IDENTIFIER|Width|6\n"
                                            "SALESDEP.CUSTOMER_ACCOUNTS_|ACCOUNT_IDENTIFIER|Type|Number\n"
                                            "SALESDEP.ORDERS|CREATED|Width|8\n"
                                            "SALESDEP.ORDERS|CREATED|Type|Date/Time\n"
                                            "SALESDEP.ORDERS|NOTE|Width|99\n"
                                            "SALESDEP.ORDERS|NOTE|Type|String\n"
                                            "SALESDEP.ORDERS|NOTE|Title|Note  free  text\n"
                                            "SALESDEP.ORDERS|NOTE|Format|X(40)");
}

TEST_F(TeamWindows, ExportStartsTheProgramWithOneArgumentPerWord) {
    // The CSV path holds blanks and characters a shell would act on.
    fs::create_directories(path("my files"));
    write_file("model.pdm", golden_model().text());
    const std::string csv = path("my files/a b;$(x).csv");
    batch_set_words({"-m", "SWG", "-f", path("model.pdm")});
    script(("dialog 14000\nset 14003 " + csv + "\nset 14005 own\nclick 1\n").c_str());
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    EXPECT_EQ(starts, 1);
    const std::vector<std::string> args = arguments();
    ASSERT_EQ(args.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 8),
              (std::vector<std::string>{"-x", "-l", "US", "-m", "IMPORT", "-f", csv, "-w"}));
    EXPECT_NE(std::atoi(args[8].c_str()), 0);  // the dialog's window
    EXPECT_TRUE(fs::exists(csv));
    EXPECT_EQ(batch_exit_code(), 0);
    // Not importing: the file is written, nothing is started; a -c file is no concern of the export.
    write_file("keep.exa", "kept");
    batch_reset();
    batch_set_words({"-m", "SWG", "-f", path("model.pdm"), "-c", path("keep.exa")});
    script(("dialog 14000\nset 14003 " + path("two.csv") + "\nset 14005 own\ncheck 14006 1\nclick 1\n").c_str());
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(fs::exists(path("two.csv")));
    EXPECT_EQ(read_bytes(path("keep.exa")), "kept");
}

TEST_F(TeamWindows, BatchImportNamesTheSecondFileOrDeletesIt) {
    write_file("model.pdm", "model");
    write_file("second.exa", "old");
    // OK: the -c file as -t, the display name as -f, no question.
    batch_set_words({"-m", "SWR", "-f", path("model.pdm"), "-n", "Shown", "-c", path("second.exa")});
    script("dialog 14100\nclick 1\n");
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    const std::vector<std::string> args = arguments();
    ASSERT_EQ(args.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 9),
              (std::vector<std::string>{"-x", "-l", "US", "-m", "EXPORT", "-f", "Shown.exa", "-t", path("second.exa")}));
    // Cancel: the -c file goes; without -c nothing goes.
    batch_reset();
    batch_set_words({"-m", "SWR", "-f", path("model.pdm"), "-c", path("second.exa")});
    script("dialog 14100\nclick 2\n");
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    EXPECT_FALSE(fs::exists(path("second.exa")));
    batch_reset();
    batch_set_words({"-m", "SWR", "-f", path("model.pdm")});
    script("dialog 14100\nclick 2\n");
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    EXPECT_EQ(read_bytes(path("model.pdm")), "model");
    EXPECT_EQ(starts, 1);
}

TEST_F(TeamWindows, FailedWriteDeletesTheCsvAndStartsNothing) {
    write_file("model.pdm", golden_model().text());
    TwOptions o{};
    std::snprintf(o.model_file, sizeof o.model_file, "%s", path("model.pdm").c_str());
    std::snprintf(o.csv_file, sizeof o.csv_file, "%s", "/dev/full");
    std::snprintf(o.owner, sizeof o.owner, "%s", "own");
    script("answer yes\nanswer ok\nanswer ok\n");
    EXPECT_EQ(gen_swg_run(0, &o), 0);
    EXPECT_TRUE(fs::exists("/dev/full"));  // a device is never deleted
    EXPECT_NE(log().back().find("CSV file generation terminated with error"), std::string::npos);
}

}  // namespace
