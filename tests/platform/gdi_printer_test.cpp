// The layer's printers: devices from WIN.INI, their capabilities, the set-up service, the escapes
// of a job, banding, the abort procedure and the files the PDF and PNG drivers write.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/support/printer_env.h"

namespace {

using Printers = PrinterEnv;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int escape_int(HDC dc, int escape, int value, int* out = nullptr) {
    return Escape(dc, escape, sizeof value, reinterpret_cast<LPCSTR>(&value), out);
}

int start_doc(HDC dc, const char* title) { return Escape(dc, STARTDOC, static_cast<int>(std::strlen(title)), title, nullptr); }

// A job of the pages, each drawn once per band on a banding device and ended with NEWFRAME
// otherwise; answers the last escape's answer.
int print_pages(HDC dc, const std::vector<const char*>& pages) {
    int r = start_doc(dc, "Test document");
    for (const char* words : pages) {
        if (r <= 0) return r;
        if (GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING) {
            RECT band{};
            while ((r = Escape(dc, NEXTBAND, 0, nullptr, &band)) > 0 && !IsRectEmpty(&band)) draw_test_page(dc, words);
        } else {
            draw_test_page(dc, words);
            r = Escape(dc, NEWFRAME, 0, nullptr, nullptr);
        }
    }
    return r <= 0 ? r : Escape(dc, ENDDOC, 0, nullptr, nullptr);
}

TEST_F(Printers, DevicesAnswerTheirCapabilities) {
    const HDC pdf = CreateICA("PDF", "Office PDF", "PDF:", nullptr);
    const HDC draft = CreateDCA(nullptr, "Draft", "LPT1:", nullptr);
    ASSERT_NE(pdf, 0u);
    ASSERT_NE(draft, 0u);
    struct Case {
        int index, pdf, draft;
    };
    // A4 at 300 dpi without margins; A4 at 150 dpi less 30 and 20 dots on each side.
    const Case cases[] = {
        {TECHNOLOGY, DT_RASPRINTER, DT_RASPRINTER},
        {HORZRES, 2480, 1240 - 60}, {VERTRES, 3508, 1754 - 40},
        {PHYSICALWIDTH, 2480, 1240}, {PHYSICALHEIGHT, 3508, 1754},
        {PHYSICALOFFSETX, 0, 30}, {PHYSICALOFFSETY, 0, 20},
        {LOGPIXELSX, 300, 150}, {LOGPIXELSY, 300, 150},
        {HORZSIZE, 210, 200}, {VERTSIZE, 297, 290},
        {RASTERCAPS, GetDeviceCaps(pdf, RASTERCAPS) & ~RC_BANDING, GetDeviceCaps(pdf, RASTERCAPS) | RC_BANDING},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDeviceCaps(pdf, c.index), c.pdf) << c.index;
        EXPECT_EQ(GetDeviceCaps(draft, c.index), c.draft) << c.index;
    }
    POINT p{};
    EXPECT_EQ(Escape(draft, GETPHYSPAGESIZE, 0, nullptr, &p), 1);
    EXPECT_EQ(p.x, 1240);
    EXPECT_EQ(p.y, 1754);
    EXPECT_EQ(Escape(draft, GETPRINTINGOFFSET, 0, nullptr, &p), 1);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(Escape(draft, GETSCALINGFACTOR, 0, nullptr, &p), 1);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(escape_int(draft, QUERYESCSUPPORT, NEXTBAND), 1);
    EXPECT_EQ(escape_int(draft, QUERYESCSUPPORT, 4242), 0);
    // An information context draws nothing and starts no job.
    EXPECT_EQ(start_doc(pdf, "x"), SP_ERROR);
    EXPECT_TRUE(DeleteDC(pdf));
    EXPECT_TRUE(DeleteDC(draft));
    EXPECT_EQ(gdi_object_count(), 0);
}

TEST_F(Printers, UnknownDevicesAndDriversAreRefused) {
    EXPECT_EQ(CreateDCA("PDF", "Nobody", "PDF:", nullptr), 0u);
    EXPECT_EQ(CreateDCA("PNG", "Office PDF", "PDF:", nullptr), 0u);  // not the device's driver
    write_file("WIN.INI", "[devices]\r\nOld=HPPCL,LPT1:\r\nPortless=PDF\r\n");
    EXPECT_EQ(CreateDCA(nullptr, "Old", "LPT1:", nullptr), 0u);  // no such driver in the layer
    EXPECT_EQ(CreateDCA(nullptr, "Portless", nullptr, nullptr), 0u);
    EXPECT_EQ(DeviceCapabilitiesA("Old", "LPT1:", DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(Escape(0, NEWFRAME, 0, nullptr, nullptr), -1);
}

TEST_F(Printers, DeviceCapabilitiesListThePapers) {
    const int count = DeviceCapabilitiesA("Office PDF", "PDF:", DC_PAPERS, nullptr, nullptr);
    ASSERT_GE(count, 2);
    std::vector<WORD> ids(count);
    std::vector<char> names(64 * count, 'x');
    std::vector<POINT> sizes(count);
    EXPECT_EQ(DeviceCapabilitiesA("Office PDF", "PDF:", DC_PAPERS, reinterpret_cast<LPSTR>(ids.data()), nullptr), count);
    EXPECT_EQ(DeviceCapabilitiesA("Office PDF", "PDF:", DC_PAPERNAMES, names.data(), nullptr), count);
    EXPECT_EQ(DeviceCapabilitiesA("Office PDF", "PDF:", DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), nullptr), count);
    const auto a4 = std::find(ids.begin(), ids.end(), DMPAPER_A4) - ids.begin();
    ASSERT_LT(a4, count);
    EXPECT_STREQ(&names[64 * a4], "A4");
    EXPECT_EQ(sizes[a4].x, 2100);
    EXPECT_EQ(sizes[a4].y, 2970);
    EXPECT_EQ(DeviceCapabilitiesA("Office PDF", nullptr, DC_SIZE, nullptr, nullptr), 156);
    EXPECT_EQ(DeviceCapabilitiesA("Office PDF", nullptr, 999, nullptr, nullptr), -1);
}

TEST_F(Printers, SetUpPromptsThroughTheScriptAndPersists) {
    ASSERT_EQ(DocumentPropertiesA(0, 0, "Office PDF", nullptr, nullptr, 0), static_cast<LONG>(sizeof(DEVMODEA)));
    DEVMODEA mode{};
    script_load_text("printer-setup cancel paper 11\nprinter-setup ok paper 11 orientation landscape\n");
    EXPECT_EQ(DocumentPropertiesA(0, 0, "Office PDF", &mode, &mode, DM_PROMPT | DM_COPY), IDCANCEL);
    EXPECT_EQ(mode.dmSize, 0);  // nothing copied after a cancel
    EXPECT_EQ(DocumentPropertiesA(0, 0, "Office PDF", &mode, &mode, DM_PROMPT | DM_COPY), IDOK);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_STREQ(reinterpret_cast<const char*>(mode.dmDeviceName), "Office PDF");
    const std::vector<std::string> expected{"printer-setup Office PDF | paper 11 A5 | portrait | cancel",
                                            "printer-setup Office PDF | paper 11 A5 | landscape | ok"};
    EXPECT_EQ(script_log_lines(), expected);

    // Not saved until updated: a DC still gets A4 portrait, or the record handed to it.
    HDC dc = CreateICA(nullptr, "Office PDF", nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2480);
    DeleteDC(dc);
    dc = CreateICA(nullptr, "Office PDF", nullptr, &mode);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2480);  // A5 landscape: 210 mm wide
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 1748);
    DeleteDC(dc);
    EXPECT_EQ(DocumentPropertiesA(0, 0, "Office PDF", nullptr, &mode, DM_MODIFY | DM_UPDATE), IDOK);
    dc = CreateICA(nullptr, "Office PDF", nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 1748);
    DeleteDC(dc);

    // A record that claims to be shorter than its fields is not read.
    mode.dmSize = 20;
    mode.dmPaperSize = DMPAPER_A3;
    dc = CreateICA(nullptr, "Office PDF", nullptr, &mode);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 1748);
    DeleteDC(dc);
}

TEST_F(Printers, CopyCountIsLimited) {
    const HDC dc = CreateDCA(nullptr, "Office PDF", "PDF:", nullptr);
    int granted = 0;
    EXPECT_EQ(escape_int(dc, SETCOPYCOUNT, 150, &granted), 1);
    EXPECT_EQ(granted, 99);
    EXPECT_EQ(escape_int(dc, SETCOPYCOUNT, 0, &granted), 1);
    EXPECT_EQ(granted, 1);
    DeleteDC(dc);
}

TEST_F(Printers, PngJobsGoToTheSpoolByNumber) {
    HDC dc = CreateDCA(nullptr, "Draft", "LPT1:", nullptr);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);  // no job yet
    ASSERT_GT(print_pages(dc, {"one", "two"}), 0);
    EXPECT_EQ(spool_files(), (std::vector<std::string>{"job-1-1.png", "job-1-2.png"}));
    EXPECT_EQ(platform_last_job_files().size(), 2u);
    int two = 2;
    ASSERT_GT(print_pages(dc, {}), 0);  // an empty job leaves nothing
    escape_int(dc, SETCOPYCOUNT, two);
    ASSERT_GT(print_pages(dc, {"three"}), 0);
    EXPECT_EQ(spool_files(), (std::vector<std::string>{"job-1-1.png", "job-1-2.png", "job-2-1.png", "job-2-2.png"}));  // the empty job kept no number
    EXPECT_EQ(read_file(path("spool/job-2-1.png")), read_file(path("spool/job-2-2.png")));
    DeleteDC(dc);
}

TEST_F(Printers, BandedPagesEqualWholePages) {
    write_file("PRINTERS.INI", "[Draft]\r\nResolution=150\r\nOffsetX=30\r\nOffsetY=20\r\n");
    HDC dc = CreateDCA(nullptr, "Draft", "LPT1:", nullptr);
    ASSERT_GT(print_pages(dc, {"same words"}), 0);
    DeleteDC(dc);
    write_file("PRINTERS.INI", "[Draft]\r\nResolution=150\r\nBanding=1\r\nOffsetX=30\r\nOffsetY=20\r\n");
    dc = CreateDCA(nullptr, "Draft", "LPT1:", nullptr);
    int bands = 0;
    ASSERT_GT(start_doc(dc, "banded"), 0);
    RECT band{};
    while (Escape(dc, NEXTBAND, 0, nullptr, &band) > 0 && !IsRectEmpty(&band)) {
        ++bands;
        draw_test_page(dc, "same words");
    }
    EXPECT_GT(bands, 1);
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    const std::string whole = read_file(path("spool/job-1-1.png"));
    EXPECT_FALSE(whole.empty());
    EXPECT_EQ(whole, read_file(path("spool/job-2-1.png")));
}

// The abort procedure of the tests: answers what the test says, counting its calls.
int g_abort_calls = 0;
int g_abort_after = 1 << 30;
BOOL test_abort_proc(HDC, int) { return ++g_abort_calls < g_abort_after; }

TEST_F(Printers, AbortedJobsLeaveNoFile) {
    for (const char* device : {"Draft", "Office PDF"}) {
        SCOPED_TRACE(device);
        const HDC dc = CreateDCA(nullptr, device, nullptr, nullptr);
        g_abort_calls = 0;
        g_abort_after = GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING ? 6 : 2;  // in the second page
        EXPECT_EQ(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&test_abort_proc), nullptr), 1);
        EXPECT_EQ(print_pages(dc, {"one", "two", "three"}), SP_APPABORT);
        EXPECT_EQ(g_abort_calls, g_abort_after);
        EXPECT_EQ(spool_files(), std::vector<std::string>{});
        EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);  // the job is gone
        // ABORTDOC drops a job too; so does deleting its DC.
        ASSERT_GT(start_doc(dc, "dropped"), 0);
        EXPECT_EQ(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 1);
        ASSERT_GT(start_doc(dc, "dropped with its DC"), 0);
        DeleteDC(dc);
        EXPECT_EQ(spool_files(), std::vector<std::string>{});
    }
}

TEST_F(Printers, PrintToFileWritesOnlyTheChosenFile) {
    const std::string chosen = path("my document.pdf");
    const HDC dc = CreateDCA(nullptr, "Office PDF", chosen.c_str(), nullptr);
    ASSERT_GT(print_pages(dc, {"to a file"}), 0);
    DeleteDC(dc);
    EXPECT_EQ(read_file(chosen).substr(0, 5), "%PDF-");
    EXPECT_EQ(spool_files(), std::vector<std::string>{});
    // The PNG printer puts the pages one below the other into the one image.
    const std::string image = path("pages.png");
    const HDC png = CreateDCA(nullptr, "Draft", image.c_str(), nullptr);
    const int page_height = GetDeviceCaps(png, PHYSICALHEIGHT);
    ASSERT_GT(print_pages(png, {"one", "two"}), 0);
    DeleteDC(png);
    const std::string bytes = read_file(image);
    ASSERT_GT(bytes.size(), 24u);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23), 2u * page_height);  // IHDR height
    EXPECT_EQ(spool_files(), std::vector<std::string>{});
    // A port never becomes a path.
    const HDC port = CreateDCA(nullptr, "Office PDF", "FILE:", nullptr);
    ASSERT_GT(print_pages(port, {"to the spool"}), 0);
    DeleteDC(port);
    EXPECT_FALSE(std::filesystem::exists(path("FILE:")));
    EXPECT_EQ(spool_files(), std::vector<std::string>{"job-1.pdf"});
}

TEST_F(Printers, PdfJobsAreValidDocumentsOfThePaperSize) {
    if (!have_program("qpdf") || !have_program("pdfinfo") || !have_program("pdftotext")) GTEST_SKIP() << "qpdf and poppler-utils are needed";
    const HDC dc = CreateDCA(nullptr, "Office PDF", "PDF:", nullptr);
    const char title[] = "R\xE9sum\xE9 of the model";
    ASSERT_GT(Escape(dc, STARTDOC, static_cast<int>(std::strlen(title)), title, nullptr), 0);
    for (const char* words : {"alpha", "beta", "gamma"}) {
        draw_test_page(dc, words);
        ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    }
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    const std::string pdf = path("spool/job-1.pdf");
    int status = -1;
    run("qpdf --check " + pdf, &status);
    EXPECT_EQ(status, 0);
    const std::string info = run("pdfinfo " + pdf);
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("R\xC3\xA9sum\xC3\xA9 of the model"), std::string::npos) << info;
    // The words are real text, page after page.
    // Blanks are left out: how pdftotext spaces glyphs depends on the font's advances.
    std::string text = run("pdftotext " + pdf + " -");
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    const std::size_t alpha = text.find("alpha"), beta = text.find("beta"), gamma = text.find("gamma");
    EXPECT_NE(alpha, std::string::npos) << text;
    EXPECT_LT(alpha, beta);
    EXPECT_LT(beta, gamma);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
}

}  // namespace

namespace {

// Share of the pixels (0 to 1) whose grey levels differ by more than a third between two images
// of the same size (a rasteriser may round a side up by one pixel); 1 for other sizes.
constexpr char kCompareScript[] =
    "import sys\n"
    "from PIL import Image, ImageChops\n"
    "a = Image.open(sys.argv[1]).convert('L')\n"
    "b = Image.open(sys.argv[2]).convert('L')\n"
    "w, h = min(a.size[0], b.size[0]), min(a.size[1], b.size[1])\n"
    "if max(a.size[0], b.size[0]) - w > 1 or max(a.size[1], b.size[1]) - h > 1:\n"
    "    print(1.0)\n"
    "else:\n"
    "    a, b = a.crop((0, 0, w, h)), b.crop((0, 0, w, h))\n"
    "    d = ImageChops.difference(a, b).point(lambda v: 255 if v > 85 else 0)\n"
    "    print(d.histogram()[255] / (w * h))\n";

TEST_F(Printers, PdfPagesLookLikeTheRasterPages) {
    // The Debian interpreter, which python3-pil serves.
    const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    if (!have_program("pdftoppm")) GTEST_SKIP() << "poppler-utils are needed";
    write_file("probe.py", "import PIL\nprint(1)\n");
    if (run(python + " " + path("probe.py")).empty()) GTEST_SKIP() << "python3-pil is needed";
    write_file("WIN.INI", "[devices]\r\nOffice PDF=PDF,PDF:\r\nProof=PNG,LPT2:\r\n");
    write_file("PRINTERS.INI", "[Office PDF]\r\nResolution=100\r\n[Proof]\r\nResolution=100\r\n");
    write_file("compare.py", kCompareScript);
    for (const char* device : {"Office PDF", "Proof"}) {
        const HDC dc = CreateDCA(nullptr, device, nullptr, nullptr);
        ASSERT_GT(print_pages(dc, {"first page", "second page"}), 0);
        DeleteDC(dc);
    }
    run("pdftoppm -r 100 -png " + path("spool/job-1.pdf") + " " + path("pdf"));
    for (int page = 1; page <= 2; ++page) {
        const std::string out = run(python + " " + path("compare.py") + " " + path("pdf-" + std::to_string(page) + ".png") +
                                    " " + path("spool/job-1-" + std::to_string(page) + ".png"));
        ASSERT_FALSE(out.empty());
        EXPECT_LT(std::stod(out), 0.01) << "page " << page;
    }
}

}  // namespace

namespace {

// What a page begins with is the DC's state, whatever page set it: mapping, colours, objects and
// clipping carry over to the next pages.
TEST_F(Printers, EveryPageStartsFromTheStateOfTheDc) {
    write_file("PRINTERS.INI", "[Draft]\r\nResolution=100\r\n");
    const HDC dc = CreateDCA(nullptr, "Draft", "LPT1:", nullptr);
    ASSERT_GT(start_doc(dc, "state"), 0);
    SetMapMode(dc, MM_LOMETRIC);
    IntersectClipRect(dc, 0, 0, 500, -500);  // 50 x 50 mm from the corner
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    for (int page = 0; page < 2; ++page) {
        Rectangle(dc, 0, 0, 1000, -1000);
        ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    }
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteDC(dc);
    const std::string first = read_file(path("spool/job-1-1.png"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, read_file(path("spool/job-1-2.png")));
}

}  // namespace

namespace {

// A pie goes onto a PDF page as the raster code draws it: a pen far wider than the page (8000
// units of 40 pixels) costs what the page costs, about what a narrow pen does.
TEST_F(Printers, AWidePenOnAPdfPageCostsWhatThePageShows) {
    write_file("PRINTERS.INI", "[Office PDF]\r\nResolution=72\r\n");
    auto pie_job = [&](int pen_width) {
        const HDC dc = CreateDCA(nullptr, "Office PDF", "PDF:", nullptr);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_GT(start_doc(dc, "pie"), 0);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 1, 1, nullptr);
        SetViewportExtEx(dc, 40, 40, nullptr);
        const HPEN pen = CreatePen(PS_SOLID, pen_width, RGB(0, 0, 255));
        const HGDIOBJ old = SelectObject(dc, pen);
        Pie(dc, 2, 2, 10, 10, 10, 6, 6, 2);
        SelectObject(dc, old);
        DeleteObject(pen);
        EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
        EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        DeleteDC(dc);
        return took.count();
    };
    const double narrow = pie_job(1), wide = pie_job(8000);
    EXPECT_LT(wide, 4 * narrow + 0.1) << wide << " s against " << narrow << " s";
    EXPECT_EQ(spool_files(), (std::vector<std::string>{"job-1.pdf", "job-2.pdf"}));
}

}  // namespace
