// MVQLK's start installs the report writer's hooks: the Messages window's Print reaches a printer
// (a PDF job holding the text), and with no printer it prints nothing and shows no box.
#include <fstream>
#include <string>

#include "app/shell/shell.h"
#include "framework/draw/printer.h"
#include "framework/window/hooks.h"
#include "model/support/model_env.h"
#include "platform/gdi/printer.h"
#include "platform/support/programs.h"
#include "platform/user/user.h"

namespace {

// Prints the same window's text twice, once with a PDF device named in WIN.INI and once with an
// empty file, and compares the answers 1 and 0. The fixture installs the shell's hooks and makes a
// bare window to own the print. Each change of WIN.INI goes through printers(), so the printer
// state is built again before the next print.
LRESULT plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class ShellPrint : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        shell_install();
        WNDCLASSA wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "ShellPrintTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "ShellPrintTest", "Messages", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0,
                                 nullptr);
    }
    void TearDown() override {
        DestroyWindow(window);
        // The hooks are taken out again here so that they don't stay installed for the next test
        // in the same process.
        hooks_install_report(nullptr);
        prn_reset();
        ModelEnv::TearDown();
    }
    // The file must be in place before the reset and init, as the new printer state is meant to
    // come from it.
    void printers(const char* win_ini) {
        write_file("WIN.INI", win_ini);
        prn_reset();
        prn_init();
    }
    HWND window = 0;
};

TEST_F(ShellPrint, MessagesPrintThroughTheReportWriter) {
    printers("[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:\r\n");
    ASSERT_EQ(prn_print_text(window, "Generation completed\r\n", nullptr, 0), 1);
    const std::string pdf = platform_spool_directory() + "/job-1.pdf";
    // Where pdftotext is not installed, the answer 1 above is the sole check on the first print.
    if (test_programs::have_program("pdftotext")) {
        EXPECT_NE(test_programs::run("pdftotext " + pdf + " -").find("Generation completed"), std::string::npos);
    }

    printers("");
    EXPECT_EQ(prn_print_text(window, "text", nullptr, 0), 0);
    // rfind with position 0 matches just at the start of a line, so "box " further along does not
    // count as a message box.
    for (const std::string& line : log()) EXPECT_EQ(line.rfind("box ", 0), std::string::npos) << line;
}

}  // namespace
