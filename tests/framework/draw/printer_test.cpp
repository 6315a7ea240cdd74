// Printer set-up: the default printer from the settings and WIN.INI, the values queried from the
// printer, the paper list, conversions, printer contexts and the printer's own set-up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framework/base/settings.h"
#include "framework/draw/printer.h"
#include "framework/draw/support/temp_dir.h"
#include "platform/win.h"
#include "resources/resources.h"

namespace {

// Throwing leaves the running test at once, and gtest reports the exception as a failure. A null
// text is replaced first, because std::runtime_error must not be built from a null pointer.
[[noreturn]] void throw_exhausted(const char* what) { throw std::runtime_error(what ? what : "script"); }

// Puts a WIN.INI and a PRINTERS.INI in a temporary Windows directory, so that a test begins with
// Office PDF as its default and Draft as a second device. Tests that need another printer
// overwrite WIN.INI or add MVQLK.INI before prn_init.
class PrinterSetupTest : public ::testing::Test {
protected:
    // The files are written before the closing prn_reset, and prn_init is left to the tests, which
    // may still change the files first. Script and log lines are cleared here, so that counts in a
    // test are its own.
    void SetUp() override {
        platform_clear_resources();
        resources_install();
        script_clear();
        script_clear_log_lines();
        old_ = script_set_exhausted_handler(throw_exhausted);
        write("WIN.INI",
              "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n"
              "[devices]\r\nOffice PDF=PDF,PDF:,FILE:\r\nDraft=PNG,LPT1:\r\n");
        write("PRINTERS.INI", "[Draft]\r\nResolution=150\r\nBanding=1\r\nOffsetX=59\r\nOffsetY=59\r\n");
        prn_reset();
    }
    // The handler found in SetUp is put back, so that the throwing one does not outlive the test.
    void TearDown() override {
        prn_reset();
        script_clear();
        script_set_exhausted_handler(old_);
    }
    // Binary mode keeps the \r\n pairs as given. The temporary stream closes at the end of the
    // statement, so the text is in the file before the next call reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_.file(name), std::ios::binary) << text; }

    TempDir dir_{"mvqlk-prn", TempDir::Use::WindowsDirectory};
    ScriptExhaustedHandler old_ = nullptr;
};

// prn_init returns 1 here too; the lack of a printer shows in prn_no_printer. The default dots are
// not those of the default paper: 2400 x 3300 is 8 x 11 inches at 300 dpi, while 210 x 297 mm is
// A4.
TEST_F(PrinterSetupTest, DefaultsWithoutAPrinter) {
    write("WIN.INI", "");
    EXPECT_EQ(prn_init(), 1);
    EXPECT_EQ(prn_no_printer(), 1);
    EXPECT_EQ(prn_paper_width_mm(), 210);
    EXPECT_EQ(prn_paper_height_mm(), 297);
    EXPECT_EQ(prn_page_width_dots(), 2400);
    EXPECT_EQ(prn_page_height_dots(), 3300);
    EXPECT_EQ(prn_dpi_x(), 300);
    EXPECT_EQ(prn_effective_dpi(), 300);
    EXPECT_EQ(prn_setup_word1(), 1);
    EXPECT_EQ(prn_setup_word2(), 0);
    EXPECT_EQ(prn_paper_count(), 0);
    EXPECT_EQ(prn_paper_ids(), nullptr);
    EXPECT_EQ(prn_create_dc(1), nullptr);
}

TEST_F(PrinterSetupTest, DefaultPrinterSources) {
    struct Case {
        const char* settings;  // Printer= in MVQLK.INI
        const char* win_ini;
        const char* device;
        const char* driver;
        const char* port;
        int no_printer;
    };
    const Case cases[] = {
        {"", "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n", "Office PDF", "PDF", "PDF:", 0},
        {"", "[windows]\r\ndevice=Office PDF,PDF\r\n", "", "", "", 1},  // no second comma
        {"", "[devices]\r\nDraft=PNG,LPT1:\r\n", "Draft", "PNG", "LPT1:", 0},  // first device
        {"Draft,PNG,LPT1:", "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n", "Draft", "PNG", "LPT1:", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win_ini);
        // Without the reset, a case could see the printer chosen by the case before it.
        prn_reset();
        write("WIN.INI", c.win_ini);
        // An empty Printer= counts as no choice, and WIN.INI decides. The file is rewritten for
        // each case, so the last one's Draft wins over the Office PDF in its WIN.INI.
        write("MVQLK.INI", std::string("[Morvanta/QLK]\r\nPrinter=") + c.settings + "\r\n");
        prn_init();
        EXPECT_EQ(prn_no_printer(), c.no_printer);
        if (c.no_printer) continue;
        EXPECT_STREQ(prn_device_name(), c.device);
        EXPECT_STREQ(prn_driver_name(), c.driver);
        EXPECT_STREQ(prn_port(), c.port);
        EXPECT_EQ(prn_to_port(), 1);
    }
}

TEST_F(PrinterSetupTest, QueryGivesThePageValues) {
    ASSERT_EQ(prn_init(), 1);
    // A4 at 300 dpi: 2480 x 3508 dots.
    EXPECT_EQ(prn_page_width_dots(), 2480);
    // 297 mm / 25.4 x 300 = 3507.9, rounded to 3508.
    EXPECT_EQ(prn_page_height_dots(), 3508);
    EXPECT_EQ(prn_paper_width_mm(), 210);
    EXPECT_EQ(prn_paper_height_mm(), 297);
    EXPECT_EQ(prn_dpi_x(), 300);
    EXPECT_EQ(prn_dpi_y(), 300);
    EXPECT_EQ(prn_effective_dpi(), 300);
    EXPECT_EQ(prn_uses_banding(), 0);
    EXPECT_EQ(prn_is_landscape(), 0);
    EXPECT_NEAR(prn_paper_width_in(), 210 / 25.4, 1e-4);
    char text[256];
    EXPECT_STREQ(prn_description(text), "Office PDF on PDF:");
    EXPECT_STREQ(prn_orientation_name(text), "portrait");
    Rect r{};
    prn_printable_mm(&r);
    // In millimetres the rectangle is measured from the corner of the printable area, so it starts
    // at 5 and not at 8 + 5. Its right side is 210 - 8 - 11 = 191 less 5, which is 186.
    EXPECT_EQ(r.x0, 5);
    EXPECT_EQ(r.x1, 210 - 8 - 11 - 5);
    EXPECT_EQ(r.y1, 297 - 9 - 9 - 5);
    // Without offsets the shifts are the margins: 8 + 5 mm = 154 dots, 9 + 5 mm = 165 dots.
    prn_printable_dots(&r);
    EXPECT_EQ(r.x0, 154);
    EXPECT_EQ(r.y0, 165);
    // Conversions at 300 dpi.
    EXPECT_EQ(prn_mm_to_dots_x(25), 295);
    EXPECT_EQ(prn_dots_to_mm_x(300), 25);
    EXPECT_EQ(prn_inches_to_dots_y(1.5f), 450);
    EXPECT_FLOAT_EQ(prn_dots_to_inches_x(600), 2.0f);
    // The paper list: all three arrays.
    ASSERT_GT(prn_paper_count(), 0);
    ASSERT_NE(prn_paper_ids(), nullptr);
    ASSERT_NE(prn_paper_sizes(), nullptr);
    EXPECT_EQ(prn_paper_ids()[0], DMPAPER_A4);
    // The comparison stops at the first terminator, so it covers the first name of the list.
    EXPECT_STREQ(prn_paper_names(), "A4");
    // Paper sizes are in tenths of a millimetre: 2970 is 297 mm.
    EXPECT_EQ(prn_paper_sizes()[0].y, 2970);
}

TEST_F(PrinterSetupTest, OffsetsShiftsAndBanding) {
    // The saved choice leads to Draft although WIN.INI still names Office PDF. The resolution,
    // banding and offsets checked below are those of the [Draft] section written in SetUp.
    write("MVQLK.INI", "[Morvanta/QLK]\r\nPrinter=Draft,PNG,LPT1:\r\n");
    ASSERT_EQ(prn_init(), 1);
    EXPECT_EQ(prn_dpi_x(), 150);
    EXPECT_EQ(prn_uses_banding(), 1);
    EXPECT_EQ(prn_offset_x_mm(), 10);  // 59 dots at 150 dpi
    EXPECT_EQ(prn_offset_y_mm(), 10);
    Rect r{};
    prn_printable_dots(&r);
    // (5 + 8 - 10) mm and (5 + 9 - 10) mm in the printable region's dots.
    EXPECT_EQ(r.x0, prn_mm_to_dots_x(3));
    EXPECT_EQ(r.y0, prn_mm_to_dots_y(4));
}

TEST_F(PrinterSetupTest, PrinterContexts) {
    ASSERT_EQ(prn_init(), 1);
    DrawContext* c = prn_create_dc(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->printer, 1);
    EXPECT_EQ(c->screen, 0);
    EXPECT_EQ(c->colour_mode, 0);
    // The screen's resolution is read at run time, so the expected zoom holds on a display of any
    // dpi. An information context is enough for GetDeviceCaps and is released with DeleteDC.
    const HDC screen = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(c->zoom, 300.0f / static_cast<float>(GetDeviceCaps(screen, LOGPIXELSY)));
    DeleteDC(screen);
    EXPECT_EQ(GetDeviceCaps(c->dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(prn_delete_dc(c), 1);
    EXPECT_EQ(prn_delete_dc(nullptr), 0);
}

TEST_F(PrinterSetupTest, SavedFileChoiceComesBackAsAFile) {
    ASSERT_EQ(prn_init(), 1);
    const std::string file = dir_.file("out.pdf");
    // The file takes the place of the port as the third part of the saved value. After the reset
    // the choice can come only from the settings, and that third part must be recognised as a
    // file, leaving the port empty.
    prn_set_output(0, file.c_str());
    ASSERT_EQ(prn_save_choice(), 1);
    char saved[256];
    settings_get_string("Printer", saved, sizeof saved, "");
    EXPECT_EQ(std::string(saved), "Office PDF,PDF," + file);
    prn_reset();
    ASSERT_EQ(prn_init(), 1);
    EXPECT_EQ(prn_to_port(), 0);
    EXPECT_EQ(std::string(prn_output_file()), file);
    EXPECT_STREQ(prn_port(), "");
    // The printer context writes that file and no port becomes one.
    DrawContext* c = prn_create_dc(1);
    ASSERT_NE(c, nullptr);
    // The three escapes must run in this order, and each gives a positive value on success. The
    // file is looked for after the context is deleted.
    ASSERT_GT(Escape(c->dc, STARTDOC, 1, "x", nullptr), 0);
    ASSERT_GT(Escape(c->dc, NEWFRAME, 0, nullptr, nullptr), 0);
    ASSERT_GT(Escape(c->dc, ENDDOC, 0, nullptr, nullptr), 0);
    prn_delete_dc(c);
    EXPECT_TRUE(std::ifstream(file).good());
}

TEST_F(PrinterSetupTest, DriverSetupConfirmedOrCancelled) {
    ASSERT_EQ(prn_init(), 1);
    // The two script lines answer the two set-up calls in order: the first is cancelled and gives
    // 0, the second is confirmed and gives 1.
    script_load_text("printer-setup cancel paper 5\nprinter-setup ok orientation landscape\n");
    EXPECT_EQ(prn_driver_setup(0), 0);
    EXPECT_EQ(prn_driver_setup(0), 1);
    // The choice is the device's default from now on: the next query sees a landscape page.
    ASSERT_EQ(prn_query(0), 1);
    EXPECT_EQ(prn_is_landscape(), 1);
    EXPECT_EQ(prn_paper_width_mm(), 297);
    // The margins turn with the page: the portrait left margin of 8 mm is now at the top, the
    // right one of 11 mm at the bottom, and one of 9 mm at the left.
    EXPECT_EQ(prn_margin_left_mm(), 9);
    EXPECT_EQ(prn_margin_top_mm(), 8);
    EXPECT_EQ(prn_margin_bottom_mm(), 11);
    char text[64];
    EXPECT_STREQ(prn_orientation_name(text), "landscape");
    EXPECT_EQ(script_log_lines().size(), 2u);
}

}  // namespace
