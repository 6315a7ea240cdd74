// Print jobs: a job of pages or bands on the printers of WIN.INI, the abort dialog and its
// cancel question answered by the script, copies, progress counters and the windows a job
// disables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs_env.h"
#include "framework/base/appval.h"
#include "framework/draw/printer.h"
#include "framework/window/prnjob.h"
#include "platform/gdi/printer.h"
#include "platform/support/programs.h"
#include "framework/window/prndlg.h"

namespace {

// Runs print jobs on a printer that takes whole pages and on one that takes bands, then judges
// them by the files left, the logged message boxes, the module's error and abort flags and the
// state of the frame window. The fixture writes the ini files first and opens the printer module
// on them afterwards. Most jobs go through print(), which creates a device context, starts the
// document, puts out pages, ends the document and releases the context. Dialogs are answered by
// script lines, which have to be loaded before the call that opens the dialog.
LRESULT plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class PrintJob : public DialogsEnv {
protected:
    void SetUp() override {
        DialogsEnv::SetUp();
        write_file("WIN.INI",
                   "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n"
                   "[devices]\r\nOffice PDF=PDF,PDF:\r\nDraft=PNG,LPT1:\r\n");
        write_file("PRINTERS.INI", "[Draft]\r\nResolution=100\r\nBanding=1\r\n");
        // Reset and opened again only after both ini files are written, so the module starts from
        // these two printers and not from the state of an earlier test.
        prn_reset();
        prn_init();
        WNDCLASSA wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "PrnJobTest";
        RegisterClassA(&wc);
        // Serves as the owner window of the jobs; the tests read its enabled state to see whether
        // a job gave it back as it was.
        frame = CreateWindowExA(0, "PrnJobTest", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
        const HWND client = CreateWindowExA(0, "PrnJobTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame, 0, 0, nullptr);
        mdi_set_client(client);
    }
    void TearDown() override {
        // The printer state goes before the base class takes down the environment it was opened
        // in.
        prn_reset();
        DialogsEnv::TearDown();
    }
    void use_printer(const char* setting) {
        // Replaces the whole ini file, so the setting is its only entry. It has the form
        // name,driver,port, as in "Draft,PNG,LPT1:", and counts only after the reset and the new
        // opening below.
        write_file("MVQLK.INI", std::string("[Morvanta/QLK]\r\nPrinter=") + setting + "\r\n");
        prn_reset();
        prn_init();
    }
    std::vector<std::string> spool() const { return test_programs::file_names(platform_spool_directory()); }
    // A job as the report writer runs one: answers the number of pages put out.
    int print(int pages) {
        DrawContext* c = prn_create_dc(1);
        // -1 tells a missing device context from a job that started badly or printed nothing,
        // which answers 0.
        if (!c) return -1;
        int done = 0;
        if (prn_start_document(frame, c, "Job test")) {
            // Both flags are asked again before each page, so a cancel or an error during one page
            // keeps the next from starting.
            for (int page = 1; page <= pages && !prn_aborted() && !prn_error(); ++page) {
                // The order is total, remaining, pages, page, copies, copy: page 2 of 3 passes 3,
                // 1, 3, 2, 1, 1.
                prn_show_progress(pages, pages - page, pages, page, 1, 1);
                const std::string words = "page " + std::to_string(page);
                if (prn_uses_banding()) {
                    Rect band{};
                    // The page's text is put out again for every band, since each band is a
                    // separate piece of the same page.
                    while (prn_next_band(c, &band)) {
                        TextOutA(c->dc, 100, 100, words.c_str(), static_cast<int>(words.size()));
                        // Gives the abort dialog its turn between bands; a Cancel handled here is
                        // seen by the test on the next line.
                        prn_pump_messages(c);
                        if (prn_aborted() || prn_error()) break;
                    }
                    // A page counts once, after its last band, and not at all if the band loop was
                    // left by a cancel or an error.
                    if (!prn_aborted() && !prn_error()) ++done;
                } else {
                    TextOutA(c->dc, 100, 100, words.c_str(), static_cast<int>(words.size()));
                    if (prn_new_frame(c) == 1) ++done;
                }
            }
        }
        // Reached after a refused start, a cancel and an error too, because ending the document is
        // also what clears the flags for the next job.
        prn_end_document(frame, c);
        prn_release_dc(c);
        return done;
    }
    // The message boxes of the log.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        for (const std::string& line : log())
            if (line.rfind("box ", 0) == 0) out.push_back(line);
        return out;
    }
    HWND frame = 0;
};

TEST_F(PrintJob, PagesAndBandsReachTheSpool) {
    EXPECT_EQ(print(3), 3);
    EXPECT_EQ(spool(), std::vector<std::string>{"job-1.pdf"});
    EXPECT_EQ(prn_error(), 0);
    EXPECT_EQ(prn_aborted(), 0);
    EXPECT_TRUE(IsWindowEnabled(frame));
    use_printer("Draft,PNG,LPT1:");
    ASSERT_EQ(prn_uses_banding(), 1);
    EXPECT_EQ(print(2), 2);
    // The PDF of the first job is still in the directory. The second job, also numbered 1 after
    // the module was opened again, adds one PNG for each of its two pages.
    EXPECT_EQ(spool(), (std::vector<std::string>{"job-1-1.png", "job-1-2.png", "job-1.pdf"}));
}

TEST_F(PrintJob, CancelFromTheScript) {
    for (const char* printer : {"Office PDF,PDF,PDF:", "Draft,PNG,LPT1:"}) {
        SCOPED_TRACE(printer);
        use_printer(printer);
        // No leaves the job running; Yes cancels it and nothing is left behind.
        script("dialog 20009\nclick 2\nanswer no\ndialog 20009\nclick 2\nanswer yes\n");
        // Twenty pages leave room for both clicks: the job goes on after the first answer and must
        // stop before its last page after the second.
        EXPECT_LT(print(20), 20);
        // Loading the script emptied the log, so the two questions counted here belong to this
        // printer's job alone.
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_NE(boxes()[1].find("Do you want to cancel printing ? | yes"), std::string::npos);
        EXPECT_EQ(spool(), std::vector<std::string>{});
        EXPECT_EQ(prn_aborted(), 0);
        EXPECT_EQ(prn_error(), 0);
        EXPECT_TRUE(IsWindowEnabled(frame));
    }
}

TEST_F(PrintJob, OneJobAtATime) {
    DrawContext* first = prn_create_dc(1);
    DrawContext* second = prn_create_dc(1);
    ASSERT_EQ(prn_start_document(frame, first, "first"), 1);
    // A refused start is not an error of the running job: the error flag stays 0 and the first
    // document can still be finished.
    EXPECT_EQ(prn_start_document(frame, second, "second"), 0);
    EXPECT_EQ(prn_error(), 0);
    EXPECT_EQ(prn_end_document(frame, second), 1);  // not the running job: nothing ends
    EXPECT_EQ(prn_job_running(), 1);
    EXPECT_EQ(prn_new_frame(first), 1);
    prn_end_document(frame, first);
    EXPECT_EQ(prn_job_running(), 0);
    prn_release_dc(second);
    prn_release_dc(first);
    EXPECT_EQ(spool(), std::vector<std::string>{"job-1.pdf"});
}

TEST_F(PrintJob, AFailedStartShowsAPrintingError) {
    // A plain file takes the name, so no directory called spool can be made or opened there.
    write_file("spool", "not a directory");
    script("answer ok\n");
    // 0 and not -1: the device context is still created, and it is the start of the document that
    // fails.
    EXPECT_EQ(print(1), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("The document could not be printed."), std::string::npos);
    EXPECT_EQ(prn_error(), 0);  // cleared by the end of the job
}

TEST_F(PrintJob, CopiesProgressAndDisabledWindows) {
    DrawContext* c = prn_create_dc(1);
    // A null context is answered with one copy, whatever number is asked for.
    EXPECT_EQ(prn_set_copies(nullptr, 5), 1);
    EXPECT_EQ(prn_set_copies(c, 150), 99);
    EXPECT_EQ(prn_set_copies(c, 2), 2);
    EXPECT_EQ(prn_show_progress(0, 0, 0, 5, 1, 0), 0);  // no abort dialog
    // A frame disabled before the job stays disabled.
    EnableWindow(frame, FALSE);
    ASSERT_EQ(prn_start_document(frame, c, "progress"), 1);
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(platform_dialog_template_name(dialog), "#20009");
    char text[64];
    GetDlgItemTextA(dialog, PRN_ABORT_DOCUMENT, text, sizeof text);
    EXPECT_STREQ(text, "progress");
    GetDlgItemTextA(dialog, PRN_ABORT_PRINTER, text, sizeof text);
    EXPECT_STREQ(text, "Office PDF on PDF:");
    // Four sheets in total with one remaining, page 2 of 2, copy 1 of 2; the table below expects
    // each number in its own field.
    EXPECT_EQ(prn_show_progress(4, 1, 2, 2, 2, 1), 1);
    const std::pair<int, const char*> shown[] = {{PRN_ABORT_PAGE, "2 / 2"}, {PRN_ABORT_COPY, "1 / 2"},
                                                 {PRN_ABORT_TOTAL, "4"}, {PRN_ABORT_REMAINING, "1"}};
    for (const auto& [id, value] : shown) {
        GetDlgItemTextA(dialog, id, text, sizeof text);
        EXPECT_STREQ(text, value) << id;
    }
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, PRN_ABORT_FIRST_LABEL)));
    // With no page count given, the page stands alone as "5" instead of "2 / 2", and the labels of
    // the counters are hidden.
    EXPECT_EQ(prn_show_progress(0, 0, 0, 5, 1, 0), 1);
    GetDlgItemTextA(dialog, PRN_ABORT_PAGE, text, sizeof text);
    EXPECT_STREQ(text, "5");
    for (int id = PRN_ABORT_FIRST_LABEL; id <= PRN_ABORT_LAST_LABEL; ++id)
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, id))) << id;
    prn_new_frame(c);
    prn_end_document(frame, c);
    EXPECT_FALSE(IsWindowEnabled(frame));
    EXPECT_FALSE(IsWindow(dialog));
    prn_release_dc(c);
}

// The whole way: the printer chosen in dialog 20007 with printing to a file and its set-up by the
// script, then a job of three pages read back by independent PDF tools.
TEST_F(PrintJob, ChosenFileAndSetUpGiveTheDocument) {
    using test_programs::have_program;
    using test_programs::run;
    if (!have_program("qpdf") || !have_program("pdfinfo") || !have_program("pdftotext"))
        GTEST_SKIP() << "qpdf and poppler-utils are needed";
    const std::string file = path("model-report.pdf");
    // Ticks printing to a file, types its name, opens the set-up, picks paper 11 there and closes
    // the dialog with OK.
    script(("dialog 20007\nclick 102\nset 104 " + file + "\nclick 105\nprinter-setup ok paper 11\nclick 1\n").c_str());
    ASSERT_EQ(prn_choose_printer(frame), IDOK);
    EXPECT_EQ(prn_paper_width_mm(), 148);
    EXPECT_EQ(print(3), 3);
    // The pages went to the chosen file, so nothing may turn up in the spool directory.
    EXPECT_EQ(spool(), std::vector<std::string>{});
    int status = -1;
    run("qpdf --check " + file, &status);
    EXPECT_EQ(status, 0);
    const std::string info = run("pdfinfo " + file);
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // 148 mm / 25.4 * 72 gives 419.528 points, and 210 mm gives 595.276.
    EXPECT_NE(info.find("Page size:       419.528 x 595.276 pts"), std::string::npos) << info;  // A5
    EXPECT_NE(info.find("Title:           Job test"), std::string::npos) << info;
    std::string text = run("pdftotext " + file + " -");
    // Blanks, line ends and the form feeds between pages depend on the tool's layout; without them
    // "page 1" reads "page1" and only the order of the pages is compared.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    EXPECT_EQ(text, "page1page2page3");
}

}  // namespace
