// Printing a text as a document through the report hooks: a PDF job whose text holds the lines,
// the title in the header and the page number in the footer; a cancel leaves no file; no printer
// prints nothing and shows no box.
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/printer.h"
#include "framework/window/hooks.h"
#include "platform/gdi/printer.h"
#include "platform/support/programs.h"
#include "platform/user/user.h"
#include "report/document.h"
#include "report/report.h"
#include "report/support/report_env.h"

namespace {

// Prints plain text through prn_print_text with the report hooks installed and looks at what
// reaches the spool directory. The fixture writes a WIN.INI that names a PDF printer, has the
// printer layer start afresh from it, creates the owner window and calls report_install. The tests
// then check the return value, the spooled file names, the words pdftotext finds in the PDF and
// the report state left behind.
LRESULT plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class Print : public ReportEnv {
protected:
    void SetUp() override {
        ReportEnv::SetUp();
        use_printer(true);
        WNDCLASSA wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "ReportPrintTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "ReportPrintTest", "  Messages\tof the run ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 400, 300, 0, 0, 0, nullptr);
        report_install();
    }
    // The hooks are taken away first, while the window and the printer setup they may work with
    // still exist.
    void TearDown() override {
        hooks_install_report(nullptr);
        DestroyWindow(window);
        prn_reset();
        ReportEnv::TearDown();
    }
    void use_printer(bool present) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before prn_init runs. An empty file names no device, which gives the tests a
        // system without a printer.
        std::ofstream(path("WIN.INI"), std::ios::binary)
            << (present ? "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:\r\n" : "");
        prn_reset();
        prn_init();
    }
    std::vector<std::string> spool() const { return test_programs::file_names(platform_spool_directory()); }
    static std::string pdf_text(const std::string& pdf) {
        std::string out;
        const std::string command = "pdftotext -layout '" + pdf + "' - 2>/dev/null";
        // The deleter runs pclose on every way out once popen has succeeded; for a null pipe it is
        // not called and the result is an empty string.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        if (!pipe) return out;
        std::array<char, 4096> buffer{};
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
        return out;
    }
    HWND window = 0;
};

TEST_F(Print, MessagesPrintAsADocument) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext missing";
    std::string text;
    // Ninety lines need a second page, which the "Page 2" check below relies on. The percent signs
    // must come out as typed.
    for (int i = 1; i <= 90; ++i) text += "Generated line " + std::to_string(i) + " 10% to 20%\r\n";
    // No header is passed, so the window title serves: its outer blanks go and its tab becomes a
    // space, giving "Messages of the run".
    ASSERT_EQ(prn_print_text(window, text.c_str(), nullptr, 0), 1);
    ASSERT_EQ(spool(), std::vector<std::string>{"job-1.pdf"});
    const std::string words = pdf_text(platform_spool_directory() + "/job-1.pdf");
    EXPECT_NE(words.find("Messages of the run"), std::string::npos) << words;
    EXPECT_NE(words.find("Generated line 1 10% to 20%"), std::string::npos);
    EXPECT_NE(words.find("Generated line 90 10% to 20%"), std::string::npos);
    EXPECT_NE(words.find("Page 1"), std::string::npos);
    EXPECT_NE(words.find("Page 2"), std::string::npos);
    EXPECT_EQ(rpt_aborted(), 0);
    EXPECT_EQ(boxes(""), 0);
}

TEST_F(Print, CancelLeavesNoFile) {
    std::string text;
    for (int i = 1; i <= 400; ++i) text += "line " + std::to_string(i) + "\r\n";
    // The script presses button 2, IDCANCEL in Win32, in dialog 20009 and then gives yes as its
    // answer.
    script("dialog 20009\nclick 2\nanswer yes\n");
    EXPECT_EQ(prn_print_text(window, text.c_str(), "Header", 1), 0);  // closed, but not printed
    EXPECT_EQ(rpt_is_open(), 0);
    // The abort flag outlasts the closing of the report, so it can still be asked for afterwards.
    EXPECT_EQ(rpt_aborted(), 1);
    EXPECT_EQ(spool(), std::vector<std::string>{});
}

TEST_F(Print, NoPrinterPrintsNothingAndShowsNoBox) {
    use_printer(false);
    // Confirms that the empty WIN.INI took effect before the print calls are judged.
    ASSERT_EQ(prn_no_printer(), 1);
    EXPECT_EQ(prn_print_text(window, "text", nullptr, 0), 0);
    EXPECT_EQ(boxes(""), 0);
    EXPECT_EQ(prn_print_text(0, "text", nullptr, 0), 0);
    EXPECT_EQ(prn_print_text(window, nullptr, nullptr, 0), 0);
}

}  // namespace
