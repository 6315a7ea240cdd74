// A report host: KORDAX's output of the bundled example databases is read as plain tables and
// written as a report (a title, a table of the tables and their columns across page breaks, the
// logo picture, a table of contents) in every output kind, and each file is handed to readers
// that know nothing of the report writer: pdftotext for the printer's PDF, iconv for the text
// file, and for RTF a reader of the tests, unrtf (the picture's bits come back byte for byte and
// wmf2svg draws them), pandoc (the table's rows and cells) and LibreOffice (pages and words).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/base/stream.h"
#include "framework/base/path.h"
#include "framework/draw/printer.h"
#include "framework/draw/wmf.h"
#include "model/dataset.h"
#include "model/pdm.h"
#include "platform/gdi/printer.h"
#include "platform/support/programs.h"
#include "report/report.h"
#include "report/state.h"
#include "report/support/report_env.h"
#include "report/toc.h"

namespace {

using test_programs::have_program;
using test_programs::run;

const std::string kData = MVQLK_TEST_DATA;
const std::string kLogo = kData + "/../../resources/wmf/logo.wmf";
const std::string kChecker = kData + "/../report/support/rtf_check.py";

// One table of the model file: each row as column name -> text.
using Row = std::map<std::string, std::string>;

std::vector<Row> read_table(const std::string& file, const char* wanted) {
    std::vector<Row> rows;
    char path[PATH_BUF_SIZE];
    std::snprintf(path, sizeof path, "%s", file.c_str());
    Stream* stream = stream_open(0, path, FM_READ);
    if (stream == nullptr) return rows;
    char name[PDM_NAME_BUF];
    while (pdm_next_table(stream, name)) {
        if (std::string(name) != wanted) continue;
        PdmTableReader table([] { return ds_create(nullptr, 0); }, stream, name);
        while (table.ok && table.next(stream, name)) {
            Row r;
            for (int c = 0; c < ds_column_count(table.ds.get()); ++c) {
                char text[PDM_LINE_MAX + 1] = "";
                ds_row_get_text(table.row.get(), c, text, PDM_LINE_MAX);
                r[ds_column(table.ds.get(), c)->name] = text;
            }
            rows.push_back(r);
        }
        break;
    }
    stream_close(stream);
    return rows;
}

class ReportHost : public ReportEnv {
protected:
    void SetUp() override {
        ReportEnv::SetUp();
        const std::string model = path("examples.pdm");
        const std::string program = KORDAX_PROGRAM;
        const std::string files = std::string(KORDAX_EXAMPLES) + "/*.*";
        int status = -1;
        run(program + " " + model + " " + files, &status);
        ASSERT_EQ(status, 0);
        tables = read_table(model, "KUVTABL");
        columns = read_table(model, "KUVCOLN");
        ASSERT_EQ(tables.size(), 4u);
        ASSERT_GT(columns.size(), 15u);
    }
    void TearDown() override {
        prn_reset();
        ReportEnv::TearDown();
    }

    void use_printer() {
        std::ofstream(path("WIN.INI"), std::ios::binary)
            << "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:\r\n";
        prn_reset();
        prn_init();
    }

    // The report of the model in the kind (1 printer, 2 text, 3-6 RTF) on a page of half A4's
    // height, so that the table of columns breaks across pages.
    void write_report(int kind, const std::string& name) {
        script("answer ok\n");
        use_kind(kind);
        PageGeometry g = *rpt_geometry();
        g.paper_height /= 2;
        ASSERT_EQ(rpt_set_geometry(&g), 1);
        if (kind == RPT_PRINTER) {
            rpt_set_destination_print();
        } else {
            rpt_set_destination_file();
            rpt_set_output_file(path(name).c_str());
        }
        rpt_set_header_text("%RPTNAME%\\t\\tPage %PAGE%");
        rpt_set_footer_text("\\tKORDAX examples");
        ASSERT_EQ(rpt_begin(0, "Model kordax"), 1);
        rpt_begin_item(1);
        rpt_set_page_header("%RPTNAME%\\t\\tPage %PAGE%");
        rpt_set_page_footer("\\tKORDAX examples");
        rpt_paragraph("\nTables and columns of the model\n", 1440, 1440, 0, 2, RUN_BOLD, RB_BOX);
        rpt_toc_add("Tables and columns", 1);

        ReportFrame table{};
        rpt_table_frame_init(&table);
        rpt_table_add_column(&table, "Table", 12, 12 * 144, 0, 0);
        rpt_table_add_column(&table, "Column", 12, 12 * 144, 0, 0);
        rpt_table_add_column(&table, "Type", 8, 8 * 144, 0, 0);
        rpt_table_add_column(&table, "Length", 6, 6 * 144, 0, 0);
        rpt_table_fit_columns(&table, 0, 4);
        ASSERT_EQ(rpt_table_frame_open(&table), 1);
        for (const Row& t : tables) {
            for (const Row& c : columns) {
                if (c.at("TABL") != t.at("TABL")) continue;
                rpt_table_add_row(t.at("NAME").c_str(), c.at("NAME").c_str(), c.at("DTTP").c_str(), c.at("MLEN").c_str(),
                                  nullptr);
            }
        }
        rpt_table_frame_close();

        rpt_begin_item(1);
        rpt_toc_add("Picture", 1);
        rpt_paragraph("The logo", 0, 0, 0, 0, 0, 0);
        ReportFrame picture{};
        const MetafilePict logo = wmf_file_load(0, kLogo.c_str());
        ASSERT_NE(logo, 0u);
        rpt_add_metafile(&picture, logo);
        rpt_toc_write();
        ASSERT_EQ(rpt_end(0), 1);
        EXPECT_EQ(rpt_aborted(), 0);
    }

    // The report's words as a reader gives them, for each table's columns.
    void expect_model(const std::string& words, const char* reader) {
        SCOPED_TRACE(reader);
        for (const char* word : {"Tables and columns of the model", "Column", "Length", "custno", "The logo"})
            EXPECT_NE(words.find(word), std::string::npos) << word << "\n" << words;
        for (const Row& c : columns) EXPECT_NE(words.find(c.at("NAME")), std::string::npos) << c.at("NAME");
    }

    std::vector<Row> tables, columns;
};

TEST_F(ReportHost, PrinterOutputIsAPdfWithTheReport) {
    if (!have_program("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    use_printer();
    write_report(RPT_PRINTER, "");
    const std::string pdf = platform_spool_directory() + "/job-1.pdf";
    const std::string words = run("pdftotext -layout " + pdf + " -");
    expect_model(words, "pdftotext");
    EXPECT_NE(words.find("Page 2"), std::string::npos);
    EXPECT_NE(words.find("Table des mati"), std::string::npos);
}

TEST_F(ReportHost, TextOutputShowsBoxDrawingInCodePage850) {
    if (!have_program("iconv")) GTEST_SKIP() << "iconv missing";
    write_report(RPT_TEXT, "model.txt");
    const std::string bytes = read_file("model.txt");
    const std::string utf8 = run("iconv -f CP850 -t UTF-8 " + path("model.txt"));
    expect_model(utf8, "iconv");
    EXPECT_NE(utf8.find("\xE2\x94\x8C"), std::string::npos);  // a box's top left corner
    EXPECT_NE(utf8.find("\xE2\x94\xBC"), std::string::npos);  // a merged cross
    // One form feed line per page, every line ending in CR LF.
    int pages = 0, bare = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.compare(i, 3, "\f\r\n") == 0) ++pages;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ++bare;
    }
    EXPECT_GE(pages, 3);
    EXPECT_EQ(bare, 0);
}

TEST_F(ReportHost, RtfOutputReadsBackInIndependentReaders) {
    for (const char* tool : {"python3", "unrtf", "wmf2svg", "pandoc", "soffice", "pdfinfo", "pdftotext"})
        if (!have_program(tool)) GTEST_SKIP() << tool << " missing";
    std::string logo = read_bytes(kLogo).substr(22);
    logo[0] = 1;  // a picture of a document holds the memory form
    const std::filesystem::path here = std::filesystem::current_path();
    for (int kind = 3; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        const std::string name = "model" + std::to_string(kind) + ".rtf";
        write_report(kind, name);
        int status = -1;
        expect_model(run("python3 " + kChecker + " " + path(name), &status), "rtf_check");
        EXPECT_EQ(status, 0);

        const std::string pictures = path("pictures" + std::to_string(kind));
        std::filesystem::create_directory(pictures);
        std::filesystem::current_path(pictures);
        const std::string html = run("unrtf --html " + path(name));
        std::filesystem::current_path(here);
        expect_model(html, "unrtf");
        EXPECT_EQ(read_bytes(pictures + "/pict001.wmf"), logo);
        EXPECT_NE(run("wmf2svg " + pictures + "/pict001.wmf").find("<svg"), std::string::npos);

        const std::string plain = run("pandoc -f rtf -t plain " + path(name));
        expect_model(plain, "pandoc");
        EXPECT_NE(plain.find("Table"), std::string::npos);

        run("soffice -env:UserInstallation=file://" + dir + "/lo --headless --convert-to pdf --outdir " + dir + " " +
            path(name));
        const std::string pdf = path("model" + std::to_string(kind) + ".pdf");
        const std::string info = run("pdfinfo " + pdf);
        EXPECT_NE(info.find("Pages:"), std::string::npos) << "LibreOffice did not convert " << name;
        expect_model(run("pdftotext " + pdf + " -"), "LibreOffice");
    }
}

}  // namespace
