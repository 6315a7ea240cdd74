// The dialog " Choose a printer " (dialog 20007), driven by the input script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_env.h"
#include "framework/base/settings.h"
#include "framework/draw/printer.h"
#include "framework/window/prndlg.h"
#include "platform/gdi/printer.h"

namespace {

// What the list of the running dialog showed, read while its loop takes its messages.
std::vector<std::string> g_lines;
int g_selected = -2;
LRESULT g_limit = 0;

LRESULT watch_hook(int code, WPARAM, LPARAM) {
    const HWND active = GetActiveWindow();
    if (code >= 0 && active && platform_dialog_template_name(active) == "#20007" && g_selected == -2) {
        const int count = static_cast<int>(SendDlgItemMessageA(active, PRN_CHOOSE_LIST, LB_GETCOUNT, 0, 0));
        char text[256];
        for (int k = 0; k < count; ++k) {
            SendDlgItemMessageA(active, PRN_CHOOSE_LIST, LB_GETTEXT, k, reinterpret_cast<LPARAM>(text));
            g_lines.emplace_back(text);
        }
        g_selected = static_cast<int>(SendDlgItemMessageA(active, PRN_CHOOSE_LIST, LB_GETCURSEL, 0, 0));
        g_limit = SendDlgItemMessageA(active, PRN_CHOOSE_FILE, EM_GETLIMITTEXT, 0, 0);
    }
    return 0;
}

class ChoosePrinter : public DialogsEnv {
protected:
    void SetUp() override {
        DialogsEnv::SetUp();
        write_file("WIN.INI",
                   "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n"
                   "[devices]\r\nOffice PDF=PDF,PDF:,FILE:\r\nLaser on desk=PNG,LPT1:\r\n");
        prn_reset();
        prn_init();
        g_lines.clear();
        g_selected = -2;
        hook = SetWindowsHookExA(WH_GETMESSAGE, watch_hook, 0, 0);
    }
    void TearDown() override {
        UnhookWindowsHookEx(hook);
        prn_reset();
        DialogsEnv::TearDown();
    }
    std::string saved_printer() {
        char text[256];
        settings_get_string("Printer", text, sizeof text, "");
        return text;
    }
    HHOOK hook = 0;
};

TEST_F(ChoosePrinter, ListsEveryPortAndTakesTheChosenLine) {
    // The device name holds the " on " text: its line is still taken back whole.
    script("dialog 20007\nselect 100 Laser on desk on LPT1:\nclick 1\n");
    EXPECT_EQ(prn_choose_printer(0), IDOK);
    const std::vector<std::string> lines{"Office PDF on PDF:", "Office PDF on FILE:", "Laser on desk on LPT1:"};
    EXPECT_EQ(g_lines, lines);
    EXPECT_EQ(g_selected, 0);
    EXPECT_EQ(g_limit, PRN_NAME_MAX);
    EXPECT_STREQ(prn_device_name(), "Laser on desk");
    EXPECT_STREQ(prn_driver_name(), "PNG");
    EXPECT_STREQ(prn_port(), "LPT1:");
    EXPECT_EQ(saved_printer(), "Laser on desk,PNG,LPT1:");
    EXPECT_EQ(prn_dpi_x(), 300);  // queried again
}

TEST_F(ChoosePrinter, PrintingToAFile) {
    const std::string file = path("report.pdf");
    script(("dialog 20007\nclick 102\nset 104\nclick 1\nanswer ok\nset 104 " + file + "\nclick 1\n").c_str());
    EXPECT_EQ(prn_choose_printer(0), IDOK);
    ASSERT_FALSE(log().empty());
    EXPECT_NE(log().back().find("| Value must be entered. | ok"), std::string::npos) << log().back();
    EXPECT_EQ(prn_to_port(), 0);
    EXPECT_EQ(std::string(prn_output_file()), file);
    EXPECT_EQ(saved_printer(), "Office PDF,PDF," + file);
    // Opening again shows the file; the port button empties and disables the field.
    script("dialog 20007\nclick 101\nclick 1\n");
    EXPECT_EQ(prn_choose_printer(0), IDOK);
    EXPECT_EQ(prn_to_port(), 1);
    EXPECT_EQ(saved_printer(), "Office PDF,PDF,PDF:");
}

// The printer keeps PRN_NAME_MAX characters of its file: a longer name is refused with the
// invalid-name box and the dialog stays; a name of that length is taken whole.
TEST_F(ChoosePrinter, AFileNameLongerThanThePrinterKeepsIsRefused) {
    const std::string longest = "/" + std::string(PRN_NAME_MAX - 1, 'f');
    script(("dialog 20007\nclick 102\nset 104 " + longest + "g\nclick 1\nanswer ok\nset 104 " + longest + "\nclick 1\n").c_str());
    EXPECT_EQ(prn_choose_printer(0), IDOK);
    ASSERT_FALSE(log().empty());
    EXPECT_NE(log().back().find("| Invalid file name '/fff"), std::string::npos) << log().back();
    EXPECT_EQ(std::string(prn_output_file()), longest);
}

TEST_F(ChoosePrinter, CancelAfterAConfirmedSetupIsOk) {
    script("dialog 20007\nclick 105\nprinter-setup ok paper 11\nclick 2\n");
    EXPECT_EQ(prn_choose_printer(0), IDOK);
    EXPECT_EQ(log().back(), "printer-setup Office PDF | paper 11 A5 | portrait | ok");
    EXPECT_EQ(prn_paper_width_mm(), 148);  // the printer was queried again
    EXPECT_EQ(saved_printer(), "");       // Cancel saves nothing
    script("dialog 20007\nclick 105\nprinter-setup cancel\nclick 2\n");
    EXPECT_EQ(prn_choose_printer(0), 0);
}

}  // namespace
