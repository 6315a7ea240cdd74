// Benchmark of the printer drivers (not a test): prints the same job of PAGES A4 pages at 300 dpi
// (a frame, boxes, an ellipse and 60 lines of text on each) on a PDF printer and on a PNG printer,
// RUNS times each in turns, and prints the best time of each and their ratio.
//
// Usage: printer_bench WORK_DIR [PAGES] [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win.h"

namespace {

void draw_page(HDC dc, int page) {
    const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    Rectangle(dc, 100, 100, width - 100, height - 100);
    const HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
    const HGDIOBJ old_brush = SelectObject(dc, grey);
    for (int k = 0; k < 6; ++k) Rectangle(dc, 200 + k * 350, 300, 500 + k * 350, 600);
    Ellipse(dc, 400, 700, width - 400, 1100);
    SelectObject(dc, old_brush);
    DeleteObject(grey);
    const HFONT font = CreateFontA(-42, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const HGDIOBJ old_font = SelectObject(dc, font);
    char line[128];
    for (int k = 0; k < 60; ++k) {
        const int n = std::snprintf(line, sizeof line, "Page %d, line %d: TABLE CUSTOMER, column NAME CHAR(40) NOT NULL", page, k);
        TextOutA(dc, 200, 1200 + k * 36, line, n);
    }
    SelectObject(dc, old_font);
    DeleteObject(font);
}

double print_job(const char* device, int pages) {
    const auto start = std::chrono::steady_clock::now();
    const HDC dc = CreateDCA(nullptr, device, nullptr, nullptr);
    Escape(dc, STARTDOC, 5, "bench", nullptr);
    for (int page = 1; page <= pages; ++page) {
        draw_page(dc, page);
        Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    }
    Escape(dc, ENDDOC, 0, nullptr, nullptr);
    DeleteDC(dc);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ec;
    for (const std::string& f : platform_last_job_files()) std::filesystem::remove(f, ec);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 20;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    platform_set_windows_directory(argv[1]);
    std::ofstream(std::string(argv[1]) + "/WIN.INI") << "[devices]\r\nBench PDF=PDF,PDF:\r\nBench PNG=PNG,LPT1:\r\n";
    double best_pdf = 1e9, best_png = 1e9;
    for (int k = 0; k < runs; ++k) {
        best_pdf = std::min(best_pdf, print_job("Bench PDF", pages));
        best_png = std::min(best_png, print_job("Bench PNG", pages));
    }
    std::printf("%d A4 pages at 300 dpi, best of %d: PDF %.3f s, PNG %.3f s, ratio %.2f\n", pages, runs, best_pdf,
                best_png, best_pdf / best_png);
    return 0;
}
